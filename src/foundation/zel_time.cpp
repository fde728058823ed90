// Monotonic time with millisecond arithmetic, read from the library's one clock.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "foundation/zel_clock.h"
#include "foundation/zel_threads.h"

namespace {

constexpr long kNsPerMs = 1000000;
constexpr long kNsPerSecond = 1000000000;

}  // namespace

extern "C" {

ZEL_API void zel_RTime(ZEL_REALTIME_T* rtime) {
    if (rtime == nullptr) return;
    // microsecond resolution, as the time base gives it
    *rtime = zel::clock::toTimespec(std::chrono::floor<std::chrono::microseconds>(zel::clock::now()));
}

ZEL_API void zel_IncRTime(ZEL_REALTIME_T* rtime, int inc_ms) {
    if (rtime == nullptr) return;
    const long long ms = rtime->tv_nsec / kNsPerMs + static_cast<long long>(inc_ms);
    rtime->tv_sec += static_cast<time_t>(ms / 1000);
    rtime->tv_nsec = static_cast<long>((ms % 1000) * kNsPerMs);
    if (rtime->tv_nsec < 0) {
        rtime->tv_sec -= 1;
        rtime->tv_nsec += kNsPerSecond;
    }
}

ZEL_API int zel_CompRTime(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2) {
    if (time1 == nullptr || time2 == nullptr) return 0;
    // The difference itself, held to int so that its sign survives.
    const long long seconds = static_cast<long long>(time1->tv_sec) - time2->tv_sec;
    if (seconds != 0) return static_cast<int>(std::clamp<long long>(seconds, INT_MIN, INT_MAX));
    return static_cast<int>(time1->tv_nsec - time2->tv_nsec);
}

ZEL_API unsigned int zel_MSDiffRTime(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2) {
    if (time1 == nullptr || time2 == nullptr) return 0;
    const long long seconds = static_cast<long long>(time1->tv_sec) - time2->tv_sec;
    if (time1->tv_nsec < time2->tv_nsec) {
        return static_cast<unsigned int>(seconds * 1000 - 1000 +
                                         (time1->tv_nsec + kNsPerSecond - time2->tv_nsec) / kNsPerMs);
    }
    return static_cast<unsigned int>(seconds * 1000 + (time1->tv_nsec - time2->tv_nsec) / kNsPerMs);
}

ZEL_API int zel_IsRTimeExpired(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2, unsigned int tov) {
    // A wait that cannot tell the time has run out rather than wait for ever.
    if (time1 == nullptr || time2 == nullptr) return 1;
    if (zel_CompRTime(time1, time2) > 0) return 1;
    // A deadline further away than the whole time-out cannot have come from it: count it as passed.
    return zel_MSDiffRTime(time2, time1) > tov ? 1 : 0;
}

ZEL_API void zel_msleep(unsigned int time_ms) {
    const timespec span = zel::clock::toTimespec(zel::clock::toReal(std::chrono::milliseconds(time_ms)));
    ppoll(nullptr, 0, &span, nullptr);
}

}  // extern "C"
