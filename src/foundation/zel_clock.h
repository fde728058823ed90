// The one clock that every wait and deadline of the library reads.
//
// It runs at the speed of the monotonic clock unless a test speeds it up: a test that links the objects
// directly can make minutes of the library's time pass in seconds, without changing any constant.
#pragma once

#include <time.h>

#include <chrono>

namespace zel::clock {

using Duration = std::chrono::nanoseconds;

// The library's time since an arbitrary origin (system start); never goes backwards.
Duration now();

// The real time to wait for a span of the library's time.
Duration toReal(Duration span);

inline Duration toReal(std::chrono::milliseconds span) {
    return toReal(Duration(span));
}

// A span or a point of time as the POSIX calls take it.
inline timespec toTimespec(Duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((span - seconds).count())};
}

// Tests only: the library's time passes `factor` times as fast as real time from now on.
void setSpeed(unsigned factor);

}  // namespace zel::clock
