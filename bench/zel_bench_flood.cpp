// A notification flood against a slow callback: 5,000 different port state changes a second for 10 s,
// each taking the callback 20 ms. The handle's resident memory may grow by at most 16 MiB, every
// zel_smlGet during the flood must give 0 within 1 s, and the first one after it within 100 ms. The
// figures are for reading; nothing fails on a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "process.h"
#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Opens a handle against a simulator that floods it with port state changes, while slowCallback
// takes far longer over each event than the gap between two of them. Flood takes the memory
// baseline, registers the callback, then alternates timedGet with a memory sample until the flood
// time is over. One more read and a timed disconnect follow. The callback shares only the
// gDelivered counter with the measuring thread. The verdicts are printed and never fail the
// benchmark; only a failed connect or registration does.
constexpr int kOctet = 75;
constexpr int kRate = 5000;  // notifications a second
constexpr auto kFlood = std::chrono::seconds(10);
// Called one at a time, such a callback handles at most 50 events a second, about 500 in the ten
// seconds in which 50,000 are sent, so a backlog is certain.
constexpr auto kCallbackTime = milliseconds(20);
// Also the sampling gap for the memory peak; it allows at most 200 reads in the ten seconds.
constexpr auto kGetGap = milliseconds(50);  // between two reads during the flood
constexpr char kKey[] = "Oper.Switch.MaxPorts";
constexpr double kGrowthLimitMiB = 16;
constexpr double kSlowestLimitMs = 1000;
constexpr double kAfterLimitMs = 100;

double millisecondsOf(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One zel_smlGet; its result, and how long it took.
ZEL_RESULT_T timedGet(ZEL_SWITCH_HANDLE_T handle, Clock::duration& took) {
    // Starts as null so that the free below gets a defined pointer even if a failed read leaves it
    // alone.
    char* response = nullptr;
    int smlerror = 0;
    const Clock::time_point start = Clock::now();
    const ZEL_RESULT_T rc = zel_smlGet(handle, kKey, &response, &smlerror);
    // Taken before the response is freed, so that only the request is timed.
    took = Clock::now() - start;
    zel_libFreeMemory(response);
    return rc;
}

// Atomic because the callback may count on one thread while Flood reads on another.
std::atomic<long> gDelivered{0};

void slowCallback(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {
    // Counted on entry, so a call still asleep is already in the figure.
    ++gDelivered;
    std::this_thread::sleep_for(kCallbackTime);
}

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

void Flood(benchmark::State& state) {
    // Passed as "5000,10": the rate, then the length in seconds.
    Simulator simulator(kOctet, {"--flood", std::to_string(kRate) + "," + std::to_string(kFlood.count())});
    while (state.KeepRunning()) {
        ZEL_SWITCH_HANDLE_T handle = nullptr;
        if (zel_IPConnect(simulator.address().c_str(), kUser, kPassword, &handle) != ZEL_SUCCESS) {
            state.SkipWithError("connect failed");
            return;
        }
        // Taken after the connect and before the registration, so what the connection itself needs
        // does not count as growth.
        const long before = residentKiB();
        // Starting at the baseline keeps the reported growth from going below zero.
        long peak = before;
        // Must come before the registration, since events may arrive before that call returns.
        gDelivered = 0;
        ZEL_EVENT_REGBLOCK_T block{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS};
        // The switch starts its flood as soon as it has the registration.
        if (zel_enRegisterForEventList(handle, slowCallback, nullptr, &block, 1) != ZEL_SUCCESS) {
            zel_Disconnect(handle);
            state.SkipWithError("registration failed");
            return;
        }
        const Clock::time_point end = Clock::now() + kFlood;
        long gets = 0;
        long failed = 0;
        Clock::duration slowest{};
        while (Clock::now() < end) {
            Clock::duration took{};
            // A failed read does not stop the run; its duration still counts towards the slowest.
            if (timedGet(handle, took) != ZEL_SUCCESS) ++failed;
            ++gets;
            slowest = std::max(slowest, took);
            peak = std::max(peak, residentKiB());
            std::this_thread::sleep_for(kGetGap);
        }
        Clock::duration after{};
        // The loop's last pause may run past the end of the flood, so this read starts up to about
        // 50 ms after it.
        const ZEL_RESULT_T afterResult = timedGet(handle, after);
        peak = std::max(peak, residentKiB());
        // Read before the disconnect, so events delivered while the handle closes are left out.
        const long delivered = gDelivered.load();
        const Clock::time_point closing = Clock::now();
        zel_Disconnect(handle);
        const double disconnectMs = millisecondsOf(Clock::now() - closing);

        const double growthMiB = static_cast<double>(peak - before) / 1024;
        const double slowestMs = millisecondsOf(slowest);
        const double afterMs = millisecondsOf(after);
        // The reported time is the fixed length of the flood; the measured results are in the
        // counters.
        state.SetIterationTime(std::chrono::duration<double>(kFlood).count());
        state.counters["growth_MiB"] = growthMiB;
        state.counters["gets"] = static_cast<double>(gets);
        state.counters["gets_failed"] = static_cast<double>(failed);
        state.counters["slowest_get_ms"] = slowestMs;
        state.counters["get_after_ms"] = afterMs;
        state.counters["delivered"] = static_cast<double>(delivered);
        state.counters["disconnect_ms"] = disconnectMs;
        std::printf("flood: resident memory grew %.1f MiB (limit %.0f) %s\n", growthMiB, kGrowthLimitMiB,
                    verdict(growthMiB <= kGrowthLimitMiB));
        std::printf("flood: %ld zel_smlGet during it, %ld failed, slowest %.1f ms (limit %.0f) %s\n", gets,
                    failed, slowestMs, kSlowestLimitMs, verdict(failed == 0 && slowestMs <= kSlowestLimitMs));
        std::printf("flood: first zel_smlGet after it gave %d in %.1f ms (limit %.0f) %s\n",
                    static_cast<int>(afterResult), afterMs, kAfterLimitMs,
                    verdict(afterResult == ZEL_SUCCESS && afterMs <= kAfterLimitMs));
        std::printf("flood: %ld events delivered to the callback, disconnect took %.1f ms\n", delivered,
                    disconnectMs);
    }
}
BENCHMARK(Flood)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zel::bench
