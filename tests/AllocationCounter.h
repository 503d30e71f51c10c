#pragma once

#include <cstddef>

namespace vexolot::test
{
/** Counts heap allocations made by the current thread while alive. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    /** Allocations counted so far. */
    size_t count() const noexcept;

private:
    bool wasCounting = false;
    size_t start = 0;
};
} // namespace vexolot::test
