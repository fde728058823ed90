// The name server read of a domain of 5,000 devices against one of 500: the cost per device may grow to
// at most twice as much. The figures are for reading; nothing fails on a time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOctet = 76;
constexpr int kSmall = 500;
constexpr int kLarge = 5000;
constexpr double kPerDeviceLimit = 2;
constexpr int kIterations = 5;

// One read of a domain's records; its time, or a negative one when it failed or came back short.
double readDomain(ZEL_SWITCH_HANDLE_T handle, ZEL_DOMAINID_T domain, int expected) {
    int count = 0;
    ZEL_UNS_RECORD_T* records = nullptr;
    const auto start = Clock::now();
    const ZEL_RESULT_T rc = zel_unsGetDomainNameserverData(handle, domain, -1, &count, &records);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    zel_libFreeMemory(records);
    return rc == ZEL_SUCCESS && count == expected ? seconds : -1;
}

void NameServerRead(benchmark::State& state) {
    Simulator simulator(kOctet, {"1", "--ns-devices", std::to_string(kSmall) + "," + std::to_string(kLarge)});
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    if (zel_IPConnect(simulator.address().c_str(), kUser, kPassword, &handle) != ZEL_SUCCESS) {
        state.SkipWithError("connect failed");
        return;
    }
    // The gateway holds the small domain, the in-band switch the large one.
    int switches = 0;
    ZEL_FCS_SWITCH_T* list = nullptr;
    if (zel_fcsGetSwitchList(handle, &switches, &list) != ZEL_SUCCESS || switches != 2) {
        zel_libFreeMemory(list);
        zel_Disconnect(handle);
        state.SkipWithError("no switch list of two switches");
        return;
    }
    const ZEL_DOMAINID_T small = list[0].DomainID;
    const ZEL_DOMAINID_T large = list[1].DomainID;
    zel_libFreeMemory(list);

    double smallTotal = 0;
    double largeTotal = 0;
    while (state.KeepRunning()) {
        const double smallRead = readDomain(handle, small, kSmall);
        const double largeRead = readDomain(handle, large, kLarge);
        if (smallRead < 0 || largeRead < 0) {
            state.SkipWithError("a name server read failed");
            break;
        }
        smallTotal += smallRead;
        largeTotal += largeRead;
        state.SetIterationTime(largeRead);
    }
    zel_Disconnect(handle);
    if (state.iterations() == 0 || smallTotal <= 0) return;
    const double reads = static_cast<double>(state.iterations());
    const double smallPerDevice = smallTotal / reads / kSmall * 1e6;
    const double largePerDevice = largeTotal / reads / kLarge * 1e6;
    const double ratio = largePerDevice / smallPerDevice;
    state.counters["us_per_device_500"] = smallPerDevice;
    state.counters["us_per_device_5000"] = largePerDevice;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = kPerDeviceLimit;
    std::printf(
        "name server read: %.2f us a device of 500, %.2f us a device of 5,000: ratio %.2f (limit %.2f) %s\n",
        smallPerDevice, largePerDevice, ratio, kPerDeviceLimit, ratio <= kPerDeviceLimit ? "met" : "NOT MET");
}
BENCHMARK(NameServerRead)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zel::bench
