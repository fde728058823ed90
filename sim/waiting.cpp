/*
 * Blocks the caller until its predicate holds or a single deadline, fixed on entry, has passed.
 */
#include "sim/waiting.h"

namespace zel::sim {

bool waitForChange(std::mutex& mutex, std::condition_variable& changed, const uint64_t& generation,
                   const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Read before the predicate runs, so a change made during that check ends the wait below
        // at once.
        uint64_t seen = 0;
        {
            std::lock_guard lock(mutex);
            seen = generation;
        }
        if (predicate()) return true;
        std::unique_lock lock(mutex);
        bool moved = changed.wait_until(lock, deadline, [&] { return generation != seen; });
        lock.unlock();
        if (!moved) return predicate();
    }
}

}  // namespace zel::sim
