// zel_Disconnect while eight other threads wait in zel_smlGet on the handle, against a switch that answers
// each of them after 3 s: the release may take 1 s more than that of an idle handle (its own exchanges,
// measured in the same run), and every request not yet on the wire fails with ZEL_ERR_CONNECTION_LOST.
// The figures are for reading: nothing fails on a time, only on a request not on the wire that was not
// failed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kOctet = 82;
constexpr char kSlowKey[] = "Config.Switch.SymName";
constexpr auto kAnswerDelay = milliseconds(3000);
constexpr auto kReleaseAfter = milliseconds(1000);
constexpr int kWaiting = 8;
constexpr double kLimitMs = 1000;  // beyond the release of an idle handle
constexpr int kIterations = 5;

double millisecondsOf(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One release of a fresh handle, behind `waiting` threads in zel_smlGet; its time in milliseconds, or a
// negative one when the connect or the release failed. `lost` counts the requests that failed with
// ZEL_ERR_CONNECTION_LOST, `other` those that ended otherwise but with success.
double release(const Simulator& simulator, int waiting, int& lost, int& other) {
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    if (zel_IPConnect(simulator.address().c_str(), kUser, kPassword, &handle) != ZEL_SUCCESS) return -1;
    std::array<std::atomic<ZEL_RESULT_T>, kWaiting> results{};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(waiting));
    for (int i = 0; i < waiting; ++i) {
        threads.emplace_back([&, i] {
            char* value = nullptr;
            results[static_cast<size_t>(i)] = zel_smlGet(handle, kSlowKey, &value, nullptr);
            zel_libFreeMemory(value);
        });
    }
    if (waiting > 0) std::this_thread::sleep_for(kReleaseAfter);
    const Clock::time_point start = Clock::now();
    const ZEL_RESULT_T rc = zel_Disconnect(handle);
    const Clock::duration took = Clock::now() - start;
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < waiting; ++i) {
        const ZEL_RESULT_T result = results[static_cast<size_t>(i)].load();
        if (result == ZEL_ERR_CONNECTION_LOST) ++lost;
        if (result != ZEL_ERR_CONNECTION_LOST && result != ZEL_SUCCESS) ++other;
    }
    return rc == ZEL_SUCCESS ? millisecondsOf(took) : -1;
}

void DisconnectBehindWaitingRequests(benchmark::State& state) {
    Simulator simulator(kOctet, {"--slow-key", kSlowKey, std::to_string(kAnswerDelay.count())});
    double idleTotal = 0;
    double behindTotal = 0;
    double slowest = 0;
    int lost = 0;
    int other = 0;
    while (state.KeepRunning()) {
        int unused = 0;
        const double idle = release(simulator, 0, unused, unused);
        const double behind = release(simulator, kWaiting, lost, other);
        if (idle < 0 || behind < 0) {
            state.SkipWithError("connect or disconnect failed");
            return;
        }
        idleTotal += idle;
        behindTotal += behind;
        slowest = std::max(slowest, behind - idle);
        state.SetIterationTime(behind / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    const double beyondIdle = (behindTotal - idleTotal) / n;
    // Of each handle's eight requests one is on the wire when the release begins; it may still be
    // answered. The others must all fail.
    const int notOnWire = (kWaiting - 1) * static_cast<int>(state.iterations());
    state.counters["idle_ms"] = idleTotal / n;
    state.counters["behind_8_ms"] = behindTotal / n;
    state.counters["beyond_idle_ms"] = beyondIdle;
    state.counters["slowest_beyond_idle_ms"] = slowest;
    state.counters["failed_40"] = lost;
    state.counters["limit"] = kLimitMs;
    std::printf("\n%-48s %10s %8s\n", "disconnect behind 8 waiting requests", "measured", "limit");
    std::printf("%-48s %10.2f %8.2f  %-20s %s\n", "release beyond that of an idle handle", beyondIdle,
                kLimitMs, "ms", beyondIdle <= kLimitMs ? "met" : "NOT MET");
    std::printf("%-48s %10d %8d  %-20s %s\n", "requests not on the wire failed with 40", lost, notOnWire,
                "requests (at least)", lost >= notOnWire && other == 0 ? "met" : "NOT MET");
    if (lost < notOnWire || other != 0) state.SkipWithError("a waiting request was not failed");
}
BENCHMARK(DisconnectBehindWaitingRequests)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zel::bench
