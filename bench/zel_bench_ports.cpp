// The batched attribute read of many ports (zel_swPortAttrsGet) against the bare exchange of the same
// messages: the commands packed as a message group packs them, and a reply the switch had to cut
// followed by a message for the commands it left out. It reports the library's time against the bare
// one, the messages each side needed, and the cost per port, which should not grow with the list.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bare_client.h"
#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSimulatorOctet = 79;
constexpr char kMostPorts[] = "256";
constexpr int kIterations = 40;
constexpr double kBareLimit = 2;
constexpr double kGrowthLimit = 1;
constexpr size_t kMaxRequestText = 1396;
constexpr long kTraceFileSize = 524288;  // the library's own default

// The keys of one port on a switch in its native mode without FCoE, in the order the library asks them.
constexpr const char* kAttributeKeys[] = {
    "Oper.UserPort.0.%d.WWN",
    "Oper.UserPort.0.%d.PortID",
    "Oper.UserPort.0.%d.GBICType",
    "Oper.UserPort.0.%d.OperState",
    "Oper.UserPort.0.%d.RunningType",
    "Oper.UserPort.0.%d.LoginStatus",
    "Oper.UserPort.0.%d.SyncStatus",
    "Oper.UserPort.0.%d.LinkState",
    "Oper.UserPort.0.%d.LinkSpeed",
    "Oper.UserPort.0.%d.EpConnState",
    "Oper.UserPort.0.%d.IsoReason",
    "Oper.UserPort.0.%d.MaxCredit",
    "Oper.UserPort.0.%d.DonatedToPort",
    "Config.UserPort.0.%d.RSCNEnable",
    "Oper.UserPort.0.%d.DiagStatus",
    "Oper.UserPort.0.%d.DonorGroup",
    "Oper.UserPort.0.%d.CreditsToDonate",
    "Oper.UserPort.0.%d.PerfTuningMode",
    "Oper.UserPort.0.%d.IOStreamGuardMode",
    "Oper.UserPort.0.%d.HWType",
    "Oper.UserPort.0.%d.LinkedPort",
    "Oper.UserPort.0.%d.MediaModuleType",
};

// The cost per port of the shortest list measured, to compare the longer ones with.
std::optional<double> gShortestPerPortUs;

Simulator& simulator() {
    static Simulator simulated(kSimulatorOctet, {"--port-attributes", kMostPorts});
    return simulated;
}

size_t items(const std::string& reply) {
    return reply.empty() ? 0 : static_cast<size_t>(std::count(reply.begin(), reply.end(), ';')) + 1;
}

std::vector<std::string> keysOf(int ports) {
    std::vector<std::string> keys;
    for (int port = 0; port < ports; ++port) {
        for (const char* format : kAttributeKeys) {
            std::string key = format;
            key.replace(key.find("%d"), 2, std::to_string(port));
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

// Exchanges every key over the bare client; the number of messages it took.
size_t bareExchange(BareClient& bare, const std::vector<std::string>& keys) {
    size_t messages = 0;
    size_t offset = 0;
    while (offset < keys.size()) {
        // As a message group packs: a message's text holds at most 1396 characters, the ';' included.
        std::string text = keys[offset];
        size_t packed = 1;
        while (offset + packed < keys.size() &&
               text.size() + 1 + keys[offset + packed].size() <= kMaxRequestText) {
            text += ';';
            text += keys[offset + packed];
            ++packed;
        }
        const size_t answered = items(bare.query(text));
        if (answered == 0) throw std::runtime_error("bare reply without items");
        offset += std::min(answered, packed);
        ++messages;
    }
    return messages;
}

// The SML messages the library sends for one read, counted in its message dump (keep-alives aside).
size_t libraryMessages(ZEL_SWITCH_HANDLE_T handle, std::vector<ZEL_PORTATTRS_T*>& list,
                       std::vector<ZEL_RESULT_T>& rc) {
    char path[] = "/tmp/zel_bench_ports_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return 0;
    ::close(fd);
    // The whole dump in one file: no copy to ".0" halfway.
    zel_traceSetMaxFileSize(0);
    zel_traceSetFile(path);
    zel_traceSetLevel(ZEL_TRACE_MSGS);
    zel_swPortAttrsGet(handle, list.size(), list.data(), rc.data());
    zel_traceSetLevel(ZEL_TRACE_NONE);
    zel_traceSetFile(nullptr);
    zel_traceSetMaxFileSize(kTraceFileSize);
    std::ifstream dump(path);
    size_t messages = 0;
    for (std::string line; std::getline(dump, line);) {
        const bool firstRow = line.find(" O> 0000 ") != std::string::npos;
        if (firstRow && line.find("UserPort") != std::string::npos) ++messages;
    }
    ::unlink(path);
    return messages;
}

void PortAttributes(benchmark::State& state) {
    const int ports = static_cast<int>(state.range(0));
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    std::optional<BareClient> bare;
    try {
        Simulator& simulated = simulator();
        bare.emplace(simulated.address(), kUser, kPassword);
        if (zel_IPConnect(simulated.address().c_str(), kUser, kPassword, &handle) != ZEL_SUCCESS) {
            state.SkipWithError("connect");
            return;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<ZEL_PORTATTRS_T*> list;
    list.reserve(static_cast<size_t>(ports));
    for (int port = 0; port < ports; ++port) list.push_back(zel_PortAttrsCreate(static_cast<uint16_t>(port)));
    std::vector<ZEL_RESULT_T> rc(list.size());
    const std::vector<std::string> keys = keysOf(ports);
    const size_t ownMessages = libraryMessages(handle, list, rc);
    Clock::duration bareTotal{};
    Clock::duration libraryTotal{};
    size_t bareMessages = 0;
    while (state.KeepRunning()) {
        Clock::time_point start = Clock::now();
        try {
            bareMessages = bareExchange(*bare, keys);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const Clock::duration bareTime = Clock::now() - start;
        start = Clock::now();
        const ZEL_RESULT_T result = zel_swPortAttrsGet(handle, list.size(), list.data(), rc.data());
        const Clock::duration libraryTime = Clock::now() - start;
        if (result != ZEL_SUCCESS || zel_PortAttrsWWPNReadOK(list.back()) != 1) {
            state.SkipWithError(("zel_swPortAttrsGet: " + std::to_string(static_cast<int>(result))).c_str());
            break;
        }
        bareTotal += bareTime;
        libraryTotal += libraryTime;
        state.SetIterationTime(std::chrono::duration<double>(libraryTime).count());
    }
    for (ZEL_PORTATTRS_T* obj : list) zel_PortAttrsDestroy(obj);
    zel_Disconnect(handle);
    if (state.iterations() == 0 || bareTotal.count() == 0) return;
    const double n = static_cast<double>(state.iterations());
    const double libraryUs = std::chrono::duration<double, std::micro>(libraryTotal).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTotal).count() / n;
    const double perPortUs = libraryUs / ports;
    if (!gShortestPerPortUs) gShortestPerPortUs = perPortUs;
    state.counters["ports"] = ports;
    state.counters["messages"] = static_cast<double>(ownMessages);
    state.counters["bare_messages"] = static_cast<double>(bareMessages);
    state.counters["bare_ms"] = bareUs / 1e3;
    state.counters["x_bare"] = libraryUs / bareUs;
    state.counters["x_bare_limit"] = kBareLimit;
    state.counters["us_per_port"] = perPortUs;
    state.counters["per_port_growth"] = perPortUs / *gShortestPerPortUs;
    state.counters["growth_limit"] = kGrowthLimit;
}
BENCHMARK(PortAttributes)
    ->Arg(16)
    ->Arg(256)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zel::bench
