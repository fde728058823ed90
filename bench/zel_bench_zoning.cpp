// A large zone set, 2,000 zones of 5 members each, against one a tenth that size: building it, saving
// and loading its text, uploading it to the simulated switch and retrieving it must each cost at most
// twice as much per member for the large set as for the small one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Times five steps on a small and a large zone set and compares their cost per member, so a ratio
// near 1 means that a step scales linearly. LargeZoneset connects once and calls measure for the
// small set, then the large one. measure builds the set, saves it as text and loads that text
// back, then uploads the set and retrieves it by name, so the retrieval depends on the upload
// before it. Each step's seconds go into a Costs, from which the table and the counters are worked
// out at the end.
constexpr int kSimulatorOctet = 79;  // a switch of its own: the uploads fill its zoning database
constexpr int kMembersPerZone = 5;
constexpr int kLargeZones = 2000;
// 200 zones make 1,000 members against 10,000 in the large set; the report relies on this factor
// of ten.
constexpr int kSmallZones = kLargeZones / 10;
// A step with quadratic cost would take 100 times as long for ten times the members, a ratio of
// 10, well over this limit.
constexpr double kPerMemberLimit = 2;

// The cost of each step for one set, in seconds.
struct Costs {
    double build = 0;
    double save = 0;
    double load = 0;
    double upload = 0;
    double retrieve = 0;
};

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns a set that the caller must destroy; the zones and members are handed over to it and not
// released here.
ZEL_FZS_ZONESET_T build(const std::string& name, int zones) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate(name.c_str());
    for (int z = 0; z < zones; ++z) {
        // The set's name is part of each zone's name, so the small and the large set never share a
        // zone name on the switch.
        ZEL_FZS_ZONE_T zone = zel_ZoneCreate((name + "_zone" + std::to_string(z)).c_str());
        for (int m = 0; m < kMembersPerZone; ++m) {
            ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
            // Numbers the members across the whole set, so that no two are alike: zone 3, member 2
            // gives 17, and the last of the large set is 9,999.
            const int n = z * kMembersPerZone + m;
            // The first five bytes are fixed and the last three hold the number, high byte first:
            // 9,999 is 0x270F and ends the name in 00 27 0f.
            const unsigned char wwn[8] = {0x21,
                                          0x00,
                                          0x00,
                                          0x1b,
                                          0x32,
                                          static_cast<unsigned char>(n >> 16),
                                          static_cast<unsigned char>(n >> 8),
                                          static_cast<unsigned char>(n)};
            std::copy(std::begin(wwn), std::end(wwn), id.NodePortName);
            zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, id));
        }
        zel_ZonesetAddZone(set, zone);
    }
    return set;
}

bool measure(benchmark::State& state, ZEL_SWITCH_HANDLE_T handle, const std::string& name, int zones,
             Costs& costs) {
    Clock::time_point start = Clock::now();
    ZEL_FZS_ZONESET_T set = build(name, zones);
    costs.build = since(start);

    int size = 0;
    char* text = nullptr;
    start = Clock::now();
    const ZEL_RESULT_T saved = zel_ZonesetSaveToXML(set, &size, &text);
    costs.save = since(start);
    start = Clock::now();
    ZEL_FZS_ZONESET_T loaded = zel_ZonesetCreateFromXML(size, text);
    costs.load = since(start);
    // The saved text belongs to the caller and is released with the C library's free, outside both
    // timings.
    std::free(text);
    // The text passes if the loaded set has as many zones as the one built; the members are not
    // compared.
    if (saved != ZEL_SUCCESS || loaded == nullptr || zel_ZonesetGetZoneCount(loaded) != zones) {
        state.SkipWithError("the zone set text did not read back");
        return false;
    }
    zel_ZonesetDestroy(&loaded);

    start = Clock::now();
    const ZEL_RESULT_T uploaded = zel_fzsAddZoneset(handle, set);
    costs.upload = since(start);
    // Released after the upload's time is taken, so that the cleanup is not part of it.
    zel_ZonesetDestroy(&set);
    ZEL_FZS_ZONESET_T read = nullptr;
    start = Clock::now();
    const ZEL_RESULT_T retrieved = zel_fzsGetZoneset(handle, name.c_str(), &read);
    costs.retrieve = since(start);
    // Worked out before the retrieved set is destroyed, because the check below needs it
    // afterwards.
    const bool whole = read != nullptr && zel_ZonesetGetZoneCount(read) == zones;
    zel_ZonesetDestroy(&read);
    // Both results are judged together, so the message shows the upload's code next to the
    // retrieval's.
    if (uploaded != ZEL_SUCCESS || retrieved != ZEL_SUCCESS || !whole) {
        state.SkipWithError(
            ("upload " + std::to_string(uploaded) + ", retrieval " + std::to_string(retrieved)).c_str());
        return false;
    }
    return true;
}

void LargeZoneset(benchmark::State& state) {
    // Static, so that one simulator serves every call of this function.
    static Simulator simulator(kSimulatorOctet);
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    if (const ZEL_RESULT_T rc = zel_IPConnect(simulator.address().c_str(), kUser, kPassword, &handle);
        rc != ZEL_SUCCESS) {
        state.SkipWithError(("connect: " + std::to_string(rc)).c_str());
        return;
    }
    // Both are overwritten by each iteration, so the table shows the last one.
    Costs small;
    Costs large;
    while (state.KeepRunning()) {
        // A failure with the small set skips the large one; measure has already reported the
        // error.
        if (!measure(state, handle, "small", kSmallZones, small) ||
            !measure(state, handle, "large", kLargeZones, large))
            break;
        // Only the large set's five steps make up the reported time.
        state.SetIterationTime(large.build + large.save + large.load + large.upload + large.retrieve);
    }
    zel_Disconnect(handle);

    const double members = static_cast<double>(kLargeZones * kMembersPerZone);
    const struct {
        const char* step;
        double small;
        double large;
    } steps[] = {{"build", small.build, large.build},
                 {"save text", small.save, large.save},
                 {"load text", small.load, large.load},
                 {"upload", small.upload, large.upload},
                 {"retrieve", small.retrieve, large.retrieve}};
    std::printf("\n%-36s %12s %12s %8s %8s\n", "zone set of 10,000 members vs 1,000", "us/member", "small",
                "ratio", "limit");
    for (const auto& step : steps) {
        // For example, 0.05 s for the large set is 5 us a member and 0.004 s for the small one is
        // 4 us, a ratio of 1.25, which meets the limit.
        const double perLarge = step.large / members * 1e6;
        const double perSmall = step.small / (members / 10) * 1e6;
        const double ratio = perLarge / perSmall;
        state.counters[std::string(step.step) + " ratio"] = ratio;
        std::printf("%-36s %12.3f %12.3f %8.2f %8.2f %s\n", step.step, perLarge, perSmall, ratio,
                    kPerMemberLimit, ratio <= kPerMemberLimit ? "met" : "NOT MET");
    }
}
BENCHMARK(LargeZoneset)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zel::bench
