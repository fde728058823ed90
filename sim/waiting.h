// How a test waits for a state of a server's: the server counts every change of its state under its
// mutex and signals it, and the waiter tests its predicate again after each one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zel::sim {

// Waits until `predicate` holds, or `timeout` has passed and it still does not. `generation` counts the
// changes, guarded by `mutex` and signalled through `changed`; the predicate takes the mutex itself.
bool waitForChange(std::mutex& mutex, std::condition_variable& changed, const uint64_t& generation,
                   const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

}  // namespace zel::sim
