/*
 * Records the latest SIGINT or SIGTERM in a lock-free atomic that the render loop polls.
 */
#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace vexolot::render
{
namespace
{
    std::atomic<int> receivedSignal{ 0 };
    static_assert (std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

    // Only stores the number, and a later signal overwrites an earlier one.
    void onSignal (int signal) { receivedSignal.store (signal); }
} // namespace

void catchInterruptions()
{
    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);
}

bool interruptionRequested() { return receivedSignal.load() != 0; }

int interruptionExitCode() { return 128 + receivedSignal.load(); }
} // namespace vexolot::render
