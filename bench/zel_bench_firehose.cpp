// A switch that pours bytes over the link as fast as loopback carries them: 8 s of zeros, then 8 s of
// junk made of message starts, each declaring a message of up to 1,464 bytes whose checksum never
// matches. After each flow the handle's resident memory is to be within 4 MiB of what it was before,
// and the first zel_smlGet is to be answered within 2 s (a failed one is reported as -1). A bare client
// has nothing to compare here: the figures stand against their targets alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "process.h"
#include "simulator.h"
#include "zel_api.h"

namespace zel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSimulatorOctet = 80;
constexpr auto kFlow = std::chrono::seconds(8);
constexpr double kMemoryLimitMiB = 4;
constexpr double kAnswerLimitS = 2;
constexpr char kKey[] = "Oper.Switch.MaxPorts";

Simulator& simulator() {
    static Simulator simulated(kSimulatorOctet);
    return simulated;
}

struct Flow {
    const char* command;  // the simulator's
    const char* counter;
};
constexpr Flow kFlows[] = {{"pour zeros", "zeros"}, {"pour starts", "starts"}};

ZEL_RESULT_T get(ZEL_SWITCH_HANDLE_T handle) {
    char* value = nullptr;
    const ZEL_RESULT_T rc = zel_smlGet(handle, kKey, &value, nullptr);
    zel_libFreeMemory(value);
    return rc;
}

void Firehose(benchmark::State& state) {
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    ZEL_RESULT_T rc = zel_IPConnect(simulator().address().c_str(), kUser, kPassword, &handle);
    if (rc != ZEL_SUCCESS) {
        state.SkipWithError(("connect: " + std::to_string(static_cast<int>(rc))).c_str());
        return;
    }
    state.counters["grown_limit_MiB"] = kMemoryLimitMiB;
    state.counters["answer_limit_s"] = kAnswerLimitS;
    while (state.KeepRunning()) {
        for (const Flow& flow : kFlows) {
            if (get(handle) != ZEL_SUCCESS) {
                state.SkipWithError("no answer before the flow");
                break;
            }
            const long before = residentKiB();
            if (!simulator().tell(flow.command)) {
                state.SkipWithError("the simulator is gone");
                break;
            }
            std::this_thread::sleep_for(kFlow);
            simulator().tell("stop");
            const Clock::time_point asked = Clock::now();
            rc = get(handle);
            const double answerS = std::chrono::duration<double>(Clock::now() - asked).count();
            const double grownMiB = static_cast<double>(residentKiB() - before) / 1024;
            const std::string name = flow.counter;
            state.counters[name + "_grown_MiB"] = grownMiB;
            state.counters[name + "_answer_s"] = rc == ZEL_SUCCESS ? answerS : -1;
            if (rc != ZEL_SUCCESS)
                state.SkipWithError(
                    ("no answer after the " + name + ": " + std::to_string(static_cast<int>(rc))).c_str());
        }
    }
    zel_Disconnect(handle);
}
BENCHMARK(Firehose)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

}  // namespace zel::bench
