// The one clock: the monotonic clock, sped up only by tests that ask for it.
#include "foundation/zel_clock.h"

#include <mutex>

namespace zel::clock {
namespace {

using Real = std::chrono::steady_clock;

struct State {
    std::mutex lock;
    Real::time_point realBase = Real::now();
    Duration virtualBase = realBase.time_since_epoch();
    unsigned speed = 1;
};

State& state() {
    static State instance;
    return instance;
}

Duration nowLocked(const State& s) {
    return s.virtualBase + (Real::now() - s.realBase) * s.speed;
}

}  // namespace

Duration now() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return nowLocked(s);
}

Duration toReal(Duration span) {
    State& s = state();
    std::lock_guard guard(s.lock);
    return span / s.speed;
}

void setSpeed(unsigned factor) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.virtualBase = nowLocked(s);
    s.realBase = Real::now();
    s.speed = factor == 0 ? 1 : factor;
}

}  // namespace zel::clock
