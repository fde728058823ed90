// Many threads on shared and separate handles, connecting, asking, registering and disconnecting while
// the switch drops replies and links. Every answer must reach the request that asked for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::kPassword;
using zel::sim::kUser;

constexpr int kEnoughAnswers = 10;  // requests answered for the run to mean something

constexpr int kLibraryFaster = 10;

class Stress : public zel::test::FabricTest {
  protected:
    Stress() : FabricTest(1) {
        // The library's time runs ten times as fast; the switch's pings keep their five library seconds.
        fabric.setPingPeriod(500ms);
    }

    zel::test::FastClock fast{kLibraryFaster};
    std::atomic<int> mismatches{0};
    std::atomic<int> answered{0};
    std::atomic<bool> stop{false};

    // Asks a key whose value names this request; an answer must be this request's own.
    void ask(ZEL_SWITCH_HANDLE_T on, zel::sim::Switch target, const std::string& who, int i) {
        const std::string key = "Oper.Stress." + who + "." + std::to_string(i);
        const std::string expected = who + "-" + std::to_string(i);
        target.set(key, expected);
        char* value = nullptr;
        if (zel_smlGet(on, key.c_str(), &value, nullptr) == ZEL_SUCCESS) {
            if (expected != value) ++mismatches;
            ++answered;
        }
        zel_libFreeMemory(value);
    }
};

void ignoreEvents(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}

TEST_F(Stress, AnswersReachTheirOwnRequests) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    zel::sim::Switch inband = fabric.at(1);
    std::vector<std::thread> threads;
    // Four threads share the direct handle.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) ask(handle, gateway, "shared" + std::to_string(t), i);
        });
    }
    // Two threads connect, register, ask and disconnect, directly and in-band.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; !stop; ++round) {
                ZEL_SWITCH_HANDLE_T own = nullptr;
                if (zel_IPConnect(fabric.address().c_str(), kUser, kPassword, &own) != ZEL_SUCCESS) continue;
                ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS}};
                zel_enRegisterForEventList(own, ignoreEvents, nullptr, blocks, 1);
                ZEL_SWITCH_HANDLE_T remote = nullptr;
                if (zel_FabricConnect(own, inband.wwn().data(), kUser, kPassword, &remote) == ZEL_SUCCESS) {
                    for (int i = 0; i < 3; ++i)
                        ask(remote, inband, "remote" + std::to_string(t) + "-" + std::to_string(round), i);
                    zel_Disconnect(remote);
                }
                for (int i = 0; i < 3; ++i)
                    ask(own, gateway, "own" + std::to_string(t) + "-" + std::to_string(round), i);
                zel_Disconnect(own);
            }
        });
    }
    // The switch misbehaves meanwhile: every 100 ms at most, one gateway query goes unanswered and one
    // in-band query is answered twice. The faults not yet used are cleared first: while the links are
    // down, or the askers sit out the time-outs of dropped answers, they would pile up and then drop
    // every answer, leaving the run with nothing to check.
    threads.emplace_back([&] {
        for (int i = 0; !stop; ++i) {
            gateway.clearFaults();
            inband.clearFaults();
            gateway.fault(zel::sim::Match::util(0x400), zel::sim::Fault::drop(1));
            inband.fault(zel::sim::Match::util(0x400), zel::sim::Fault::duplicate(1));
            if (i % 5 == 4) fabric.closeLinks();
            std::this_thread::sleep_for(100ms);
        }
    });
    // At least 4 s of it, and on while too few answers came to mean something: an emulated or sanitized
    // build is slower. A minute at most.
    std::this_thread::sleep_for(4s);
    for (int i = 0; i < 560 && answered.load() <= kEnoughAnswers; ++i) std::this_thread::sleep_for(100ms);
    stop = true;
    for (std::thread& thread : threads) thread.join();
    gateway.clearFaults();
    inband.clearFaults();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_GT(answered.load(), kEnoughAnswers);
}

}  // namespace
