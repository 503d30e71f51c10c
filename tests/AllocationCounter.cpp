/*
 * Replaces the global new and delete operators so every heap allocation goes through malloc. While
 * the current thread's counting flag is set, each allocation also bumps a thread-local tally.
 * ScopedAllocationCounter sets the flag, records the tally at construction and restores the
 * previous flag when destroyed, so counters can nest.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local size_t allocations = 0;

void* allocate (size_t size)
{
    if (counting)
        ++allocations;
    // A zero-byte request asks malloc for one byte. A failed throwing allocation raises bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }

namespace vexolot::test
{
ScopedAllocationCounter::ScopedAllocationCounter() : wasCounting (counting), start (allocations) { counting = true; }
ScopedAllocationCounter::~ScopedAllocationCounter() { counting = wasCounting; }
size_t ScopedAllocationCounter::count() const noexcept { return allocations - start; }
} // namespace vexolot::test
