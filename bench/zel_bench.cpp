// How fast and how lean the library is, measured against a bare socket talking to the same simulated
// switch in the same run. Each benchmark reports the library's figure, the bare client's, their ratio
// and the target; a table after the run says which targets were met. Nothing here fails on a time: the
// figures are for reading.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bare_client.h"
#include "process.h"
#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kSimulatorOctet = 78;
constexpr char kKey[] = "Oper.Switch.MaxPorts";
constexpr char kValue[] = "20";

constexpr int kGetIterations = 2000;
constexpr int kShortestGapUs = 200;
constexpr int kLongestGapUs = 1700;
constexpr int kGetRound = 100;  // requests of one client before the other takes its turn
constexpr double kGetLimit = 4;

constexpr int kBatchKeys = 1000;
constexpr int kBatchIterations = 100;
constexpr double kBatchLimit = 2;

constexpr auto kSettle = milliseconds(1000);
constexpr auto kIdleWindow = milliseconds(10000);  // one keep-alive period, two ping periods of the switch
constexpr double kWakeupLimit = 0.5;

constexpr int kConnectIterations = 40;

constexpr int kHandles = 1100;
constexpr double kKiBPerHandleLimit = 100;

// Keys the simulated switch answers with a value, repeated to make up a batch.
constexpr const char* kBatchKeySet[] = {
    "Oper.Switch.MaxPorts",          "Oper.Switch.DomainID",           "Oper.Switch.ActiveVer",
    "Oper.Switch.SymbolicName",      "Oper.Switch.FTFailovers",        "Oper.Switch.ZoningFeature",
    "Oper.Switch.SecurityFeature",   "Oper.Switch.NDCLAFeature",       "Oper.Switch.NSFeature",
    "Oper.Switch.FDMIFeature",       "Oper.Switch.ThresholdFeature",   "Oper.Switch.EmbeddedGUIFeature",
    "Oper.Switch.SSLFeature",        "Oper.Switch.SSHFeature",         "Oper.Switch.SNMPFeature",
    "Oper.Switch.NTPClientFeature",  "Oper.Switch.CIMFeature",         "Oper.Switch.MSFeature",
    "Oper.Switch.SymNamesFeature",   "Oper.Switch.IPFCFeature",        "Oper.Switch.RadiusFeature",
    "Oper.Switch.TempConfigFeature", "Oper.Switch.TwoImageFeature",    "Oper.Switch.BBCreditRFeature",
    "Oper.Switch.ServicesFeature",   "Oper.Switch.DefaultZoneFeature", "Oper.Switch.ExtCreditFeature",
    "Oper.Switch.FCPingFeature",     "Oper.Switch.PortBindingFeature", "Oper.Switch.MediaDDMFeature",
    "Config.Switch.SymName",         "Config.Zoning.MergeMode",        "Oper.UserPort.0.0.AsicType",
};

Simulator* gSimulator = nullptr;
bool gFailed = false;

// A target as the table after the run shows it.
struct Target {
    std::string what;
    double measured = 0;
    std::optional<double> limit;  // none: a figure to read, with no target
    std::string unit;
};
std::vector<Target> gTargets;

void fail(benchmark::State& state, const std::string& why) {
    gFailed = true;
    state.SkipWithError(why.c_str());
}

void report(benchmark::State& state, Target target) {
    if (target.limit) state.counters["limit"] = *target.limit;
    gTargets.push_back(std::move(target));
}

double seconds(Clock::duration d) {
    return duration<double>(d).count();
}

// A handle of the library on the simulated switch; closed when it goes.
class Handle {
  public:
    Handle() : rc_(zel_IPConnect(gSimulator->address().c_str(), kUser, kPassword, &handle_)) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool ok() const { return rc_ == ZEL_SUCCESS && handle_ != nullptr; }
    ZEL_RESULT_T result() const { return rc_; }
    ZEL_SWITCH_HANDLE_T get() const { return handle_; }
    ZEL_RESULT_T close() {
        ZEL_RESULT_T rc = ZEL_SUCCESS;
        if (handle_ != nullptr) rc = zel_Disconnect(handle_);
        handle_ = nullptr;
        return rc;
    }

  private:
    ZEL_SWITCH_HANDLE_T handle_ = nullptr;
    ZEL_RESULT_T rc_;
};

std::string failure(const char* what, ZEL_RESULT_T rc) {
    return std::string(what) + ": " + std::to_string(static_cast<int>(rc)) + " " + zel_strerror(rc);
}

// One value read through the library; the result, and the value when there is one.
ZEL_RESULT_T get(ZEL_SWITCH_HANDLE_T handle, const char* key, std::string* value = nullptr) {
    char* response = nullptr;
    int smlerror = 0;
    const ZEL_RESULT_T rc = zel_smlGet(handle, key, &response, &smlerror);
    if (rc == ZEL_SUCCESS && value != nullptr) *value = response;
    zel_libFreeMemory(response);
    return rc;
}

// The number of items in a reply text that holds no quoted value.
size_t items(const std::string& reply) {
    return reply.empty() ? 0 : static_cast<size_t>(std::count(reply.begin(), reply.end(), ';')) + 1;
}

// 1,100 handles open at once, each answering one zel_smlGet, and the resident memory they take.
void ManyHandles(benchmark::State& state) {
    while (state.KeepRunning()) {
        ::malloc_trim(0);
        const long residentBefore = residentKiB();
        std::vector<std::unique_ptr<Handle>> handles;
        handles.reserve(kHandles);
        const Clock::time_point start = Clock::now();
        int connected = 0;
        for (int i = 0; i < kHandles; ++i) {
            handles.push_back(std::make_unique<Handle>());
            if (handles.back()->ok()) ++connected;
        }
        const double connectSeconds = seconds(Clock::now() - start);
        int answered = 0;
        for (const auto& handle : handles) {
            if (handle->ok() && get(handle->get(), kKey) == ZEL_SUCCESS) ++answered;
        }
        const long residentAfter = residentKiB();
        const Clock::time_point closing = Clock::now();
        handles.clear();
        const double closeSeconds = seconds(Clock::now() - closing);
        state.SetIterationTime(connectSeconds);
        const double perHandle = static_cast<double>(residentAfter - residentBefore) / kHandles;
        state.counters["connected"] = connected;
        state.counters["answered"] = answered;
        state.counters["connect_ms_each"] = connectSeconds * 1e3 / kHandles;
        state.counters["disconnect_ms_each"] = closeSeconds * 1e3 / kHandles;
        state.counters["rss_before_MiB"] = static_cast<double>(residentBefore) / 1024;
        state.counters["KiB_per_handle"] = perHandle;
        report(state, {"1,100 handles open, " + std::to_string(answered) + " answered", perHandle,
                       kKiBPerHandleLimit, "KiB resident each"});
        if (answered != kHandles)
            fail(state, std::to_string(kHandles - answered) + " handles did not answer");
    }
}
// First, while no earlier handle has left memory or thread stacks behind for these to reuse.
BENCHMARK(ManyHandles)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One zel_smlGet against one bare query, each client's requests 0.2 to 1.7 ms apart. The two take turns
// in rounds, so that both meet the machine in the same state.
void SingleGet(benchmark::State& state) {
    Handle handle;
    if (!handle.ok()) return fail(state, failure("connect", handle.result()));
    std::optional<BareClient> bare;
    try {
        bare.emplace(gSimulator->address(), kUser, kPassword);
    } catch (const std::exception& e) {
        return fail(state, e.what());
    }
    std::minstd_rand random(1);
    std::uniform_int_distribution<int> gapUs(kShortestGapUs, kLongestGapUs);
    auto pause = [&] { std::this_thread::sleep_for(microseconds(gapUs(random))); };
    const std::string expected = std::string(kValue) + "#0";
    Clock::duration bareTotal{};
    Clock::duration libraryTotal{};
    int bareCount = 0;
    int done = 0;
    while (state.KeepRunning()) {
        if (done++ % kGetRound == 0) {
            for (int i = 0; i < kGetRound; ++i) {
                pause();
                const Clock::time_point start = Clock::now();
                std::string reply;
                try {
                    reply = bare->query(kKey);
                } catch (const std::exception& e) {
                    return fail(state, e.what());
                }
                bareTotal += Clock::now() - start;
                ++bareCount;
                if (reply != expected) return fail(state, "unexpected bare answer " + reply);
            }
        }
        pause();
        std::string value;
        const Clock::time_point start = Clock::now();
        const ZEL_RESULT_T rc = get(handle.get(), kKey, &value);
        const Clock::duration libraryTime = Clock::now() - start;
        if (rc != ZEL_SUCCESS) return fail(state, failure("zel_smlGet", rc));
        if (value != kValue) return fail(state, "unexpected answer " + value);
        libraryTotal += libraryTime;
        state.SetIterationTime(seconds(libraryTime));
    }
    const double bareUs = seconds(bareTotal) * 1e6 / bareCount;
    const double ratio = seconds(libraryTotal) * 1e6 / static_cast<double>(state.iterations()) / bareUs;
    state.counters["bare_us"] = bareUs;
    state.counters["x_bare"] = ratio;
    report(state, {"one zel_smlGet, requests 0.2-1.7 ms apart", ratio, kGetLimit, "x bare round trip"});
}
BENCHMARK(SingleGet)->UseManualTime()->Iterations(kGetIterations)->Unit(benchmark::kMicrosecond);

// zel_smlGetBatch of 1,000 keys against the bare exchange of the same messages, one after another.
void Batch(benchmark::State& state) {
    Handle handle;
    if (!handle.ok()) return fail(state, failure("connect", handle.result()));
    std::optional<BareClient> bare;
    try {
        bare.emplace(gSimulator->address(), kUser, kPassword);
    } catch (const std::exception& e) {
        return fail(state, e.what());
    }
    std::vector<std::string> keys;
    keys.reserve(kBatchKeys);
    for (int i = 0; i < kBatchKeys; ++i)
        keys.emplace_back(kBatchKeySet[static_cast<size_t>(i) % std::size(kBatchKeySet)]);
    const std::vector<std::string> messages = packQueries(keys);
    std::vector<size_t> commands;
    commands.reserve(messages.size());
    for (const std::string& text : messages) commands.push_back(items(text));
    std::vector<ZEL_SML_TRANSACTION_T> list(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        std::snprintf(list[i].command, sizeof list[i].command, "%s", keys[i].c_str());
    }
    Clock::duration bareTotal{};
    Clock::duration libraryTotal{};
    while (state.KeepRunning()) {
        Clock::time_point start = Clock::now();
        try {
            for (size_t i = 0; i < messages.size(); ++i) {
                // A reply the switch had to cut would leave commands for another message.
                if (items(bare->query(messages[i])) != commands[i]) return fail(state, "bare reply was cut");
            }
        } catch (const std::exception& e) {
            return fail(state, e.what());
        }
        const Clock::duration bareTime = Clock::now() - start;
        start = Clock::now();
        const ZEL_RESULT_T rc = zel_smlGetBatch(handle.get(), list.data(), static_cast<int>(list.size()));
        const Clock::duration libraryTime = Clock::now() - start;
        if (rc != ZEL_SUCCESS) return fail(state, failure("zel_smlGetBatch", rc));
        if (list.back().smlerror != 0 || list.back().response[0] == '\0')
            return fail(state, "batch unanswered");
        bareTotal += bareTime;
        libraryTotal += libraryTime;
        state.SetIterationTime(seconds(libraryTime));
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = seconds(libraryTotal) / seconds(bareTotal);
    state.counters["messages"] = static_cast<double>(messages.size());
    state.counters["bare_ms"] = seconds(bareTotal) * 1e3 / n;
    state.counters["x_bare"] = ratio;
    report(state, {"batch of 1,000 keys (zel_smlGetBatch)", ratio, kBatchLimit, "x bare exchange"});
}
BENCHMARK(Batch)->UseManualTime()->Iterations(kBatchIterations)->Unit(benchmark::kMillisecond);

void ignoreEvent(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}

// How often the threads of one idle handle wake, counted from outside as the context switches the
// kernel records for them; the figure is that of the busiest, the total a counter beside it. A bare
// socket that nobody reads has no thread to wake. With argument 1 the handle is registered for an
// event, which gives it an event thread as well.
void IdleHandle(benchmark::State& state) {
    const bool events = state.range(0) != 0;
    std::vector<int> before = threadIds();
    std::sort(before.begin(), before.end());
    while (state.KeepRunning()) {
        Handle handle;
        if (!handle.ok()) return fail(state, failure("connect", handle.result()));
        if (events) {
            ZEL_EVENT_REGBLOCK_T block{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS};
            const ZEL_RESULT_T rc = zel_enRegisterForEventList(handle.get(), ignoreEvent, nullptr, &block, 1);
            if (rc != ZEL_SUCCESS) return fail(state, failure("register", rc));
        }
        std::this_thread::sleep_for(kSettle);
        std::map<int, long> start;
        for (int tid : threadIds()) {
            if (!std::binary_search(before.begin(), before.end(), tid)) start[tid] = contextSwitches(tid);
        }
        const Clock::time_point begin = Clock::now();
        std::this_thread::sleep_for(kIdleWindow);
        const double window = seconds(Clock::now() - begin);
        long total = 0;
        long busiest = 0;
        for (const auto& [tid, count] : start) {
            const long now = contextSwitches(tid);
            if (now < 0) continue;
            total += now - count;
            busiest = std::max(busiest, now - count);
        }
        state.SetIterationTime(window);
        state.counters["threads"] = static_cast<double>(start.size());
        state.counters["busiest_per_s"] = static_cast<double>(busiest) / window;
        state.counters["wakeups_per_s"] = static_cast<double>(total) / window;
        report(state, {events ? "idle handle with an event registration" : "idle handle",
                       static_cast<double>(busiest) / window, kWakeupLimit, "wake-ups a second, busiest"});
    }
}
BENCHMARK(IdleHandle)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// zel_IPConnect plus zel_Disconnect against a bare connect, login and close, and in bare round trips. A
// fixed sleep in either would show as milliseconds that no exchange accounts for.
void ConnectDisconnect(benchmark::State& state) {
    Clock::duration connectTotal{};
    Clock::duration disconnectTotal{};
    Clock::duration bareTotal{};
    Clock::duration roundTripTotal{};
    Clock::duration slowest{};
    while (state.KeepRunning()) {
        Clock::time_point start = Clock::now();
        try {
            BareClient bare(gSimulator->address(), kUser, kPassword);
            bareTotal += Clock::now() - start;
            start = Clock::now();
            bare.query(kKey);
            roundTripTotal += Clock::now() - start;
        } catch (const std::exception& e) {
            return fail(state, e.what());
        }
        start = Clock::now();
        Handle handle;
        const Clock::duration connectTime = Clock::now() - start;
        if (!handle.ok()) return fail(state, failure("connect", handle.result()));
        start = Clock::now();
        const ZEL_RESULT_T rc = handle.close();
        const Clock::duration disconnectTime = Clock::now() - start;
        if (rc != ZEL_SUCCESS) return fail(state, failure("disconnect", rc));
        connectTotal += connectTime;
        disconnectTotal += disconnectTime;
        slowest = std::max(slowest, connectTime + disconnectTime);
        state.SetIterationTime(seconds(connectTime + disconnectTime));
    }
    const double n = static_cast<double>(state.iterations());
    const double roundTrips = seconds(connectTotal + disconnectTotal) / seconds(roundTripTotal);
    state.counters["connect_ms"] = seconds(connectTotal) * 1e3 / n;
    state.counters["disconnect_ms"] = seconds(disconnectTotal) * 1e3 / n;
    state.counters["slowest_ms"] = seconds(slowest) * 1e3;
    state.counters["bare_login_ms"] = seconds(bareTotal) * 1e3 / n;
    state.counters["x_bare_login"] = seconds(connectTotal + disconnectTotal) / seconds(bareTotal);
    state.counters["round_trips"] = roundTrips;
    report(state, {"connect plus disconnect", roundTrips, std::nullopt, "bare round trips"});
}
BENCHMARK(ConnectDisconnect)->UseManualTime()->Iterations(kConnectIterations)->Unit(benchmark::kMillisecond);

void printTargets() {
    if (gTargets.empty()) return;
    std::printf("\n%-48s %10s %8s\n", "against a bare socket, same switch, same run", "measured", "limit");
    for (const Target& target : gTargets) {
        if (!target.limit) {
            std::printf("%-48s %10.2f %8s  %s\n", target.what.c_str(), target.measured, "-",
                        target.unit.c_str());
            continue;
        }
        const bool met = target.measured <= *target.limit;
        std::printf("%-48s %10.2f %8.2f  %-20s %s\n", target.what.c_str(), target.measured, *target.limit,
                    target.unit.c_str(), met ? "met" : "NOT MET");
    }
}

}  // namespace

}  // namespace zel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const long descriptors = zel::bench::raiseDescriptorLimit();
    if (descriptors < 4 * zel::bench::kHandles) {
        std::fprintf(stderr, "zel_bench: only %ld descriptors may be open; 1,100 handles need more\n",
                     descriptors);
    }
    try {
        zel::bench::Simulator simulator(zel::bench::kSimulatorOctet);
        zel::bench::gSimulator = &simulator;
        std::printf("simulated switch on %s\n", simulator.address().c_str());
        benchmark::RunSpecifiedBenchmarks();
        zel::bench::gSimulator = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zel_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    zel::bench::printTargets();
    return zel::bench::gFailed ? 1 : 0;
}
