// The agent thread seen from outside: how it routes what arrives, how it sends, and that it sleeps while
// it has nothing to do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "session/fabric_fixture.h"
#include "session/zel_comagent.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::kPassword;
using zel::sim::kUser;

// The CPU time the whole process has used.
std::chrono::nanoseconds processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class Agent : public zel::test::FabricTest {
  protected:
    Agent() : FabricTest(1) {}
};

// An in-band session whose re-open waits for the proxy must not keep the thread busy meanwhile.
TEST_F(Agent, SleepsWhileAReopenWaitsForTheProxy) {
    connect();
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    ASSERT_EQ(zel_FabricConnect(handle, fabric.at(1).wwn().data(), kUser, kPassword, &inband), ZEL_SUCCESS);
    zel::sim::Switch gateway = fabric.gateway();
    const int logins = gateway.loginAttempts();
    gateway.refuseLogins(1000, zel::sim::status::kLoginRefused);
    fabric.closeLinks();
    // The link comes back at once; the proxy's login is refused, and it tries again only in ten seconds.
    ASSERT_TRUE(fabric.waitFor([&] { return gateway.loginAttempts() > logins; }));
    std::this_thread::sleep_for(100ms);
    const auto before = processTime();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(processTime() - before, 250ms);
    gateway.refuseLogins(0);
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
}

// A reset leads straight to a reconnect; the sessions keep their status and are opened again on it.
TEST_F(Agent, AResetReconnectsAtOnce) {
    fabric.setPingPeriod(1s);
    connect();
    const auto pings = [&] {
        int count = 0;
        for (const zel::sim::Sent& sent : fabric.sent()) count += sent.command == 0x402 ? 1 : 0;
        return count;
    };
    // Just after a ping the thread has a second to sleep, and no message is due to wake it.
    const int seen = pings();
    ASSERT_TRUE(fabric.waitFor([&] { return pings() > seen; }));
    const int accepted = fabric.linksAccepted();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(zel_agentReset(handle->session->agent), ZEL_SUCCESS);
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.linksAccepted() > accepted; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);
    fabric.gateway().set("Oper.Switch.Colour", "Teal");
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
}

}  // namespace
