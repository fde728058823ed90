// The calls the fault loops run: one of each kind of exchange the library makes.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "zel_api.h"

namespace zel::test {

// What a call returned: its result and a text of what it handed out, to compare with the run without
// fault.
struct Outcome {
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    std::string digest;
};

struct FaultCase {
    const char* name = "";
    std::function<void(sim::Switch&)> prepare{};                     // the switch before the connect
    std::function<void(ZEL_SWITCH_HANDLE_T, sim::Switch&)> setUp{};  // through the handle, before the call
    std::function<void(sim::Switch&)> arm{};                         // scripts that the call's run needs
    std::function<Outcome(ZEL_SWITCH_HANDLE_T)> call{};
    // What the call left on the switch, read after it (empty: the call changes nothing).
    std::function<std::string(ZEL_SWITCH_HANDLE_T, sim::Switch&)> state{};
};

std::vector<FaultCase> faultCases();
void PrintTo(const FaultCase& c, std::ostream* out);
// The case of that name from faultCases().
FaultCase faultCase(const std::string& name);

// The library's clock runs this much faster in the fault loops (a FastClock of the test), and the switch
// pings at the same pace, so that a wait whose answer never comes ends in a fraction of a second.
constexpr unsigned kFaster = 20;

// One fabric and handle for one run of a case: the switch prepared, the handle connected and set up,
// the log cleared; the handle is disconnected at the end.
struct Attempt {
    std::unique_ptr<sim::Fabric> fabric;
    ZEL_SWITCH_HANDLE_T handle = nullptr;

    explicit Attempt(const FaultCase& c);
    ~Attempt();
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
};

// The handle answers again; after a dropped link that takes its reconnect.
bool handleWorks(ZEL_SWITCH_HANDLE_T handle);

}  // namespace zel::test
