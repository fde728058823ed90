#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "client/zel_connect.h"
#include "session/zel_connection.h"
#include "sim/wire.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using zel::sim::Fault;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::sim::Match;

class Inband : public zel::test::FabricTest {
  protected:
    Inband() : FabricTest(1) {}

    ZEL_SWITCH_HANDLE_T fabricConnect(const zel::sim::Wwn& wwn, const char* user = kUser,
                                      const char* password = kPassword) {
        ZEL_SWITCH_HANDLE_T inband = nullptr;
        EXPECT_EQ(zel_FabricConnect(handle, wwn.data(), user, password, &inband), ZEL_SUCCESS);
        return inband;
    }
};

TEST_F(Inband, ReachesTheSwitchByWwnAndSharesItsLogin) {
    connect();
    zel::sim::Switch target = fabric.at(1);
    target.set("Oper.Switch.Colour", "Violet");
    ZEL_SWITCH_HANDLE_T first = fabricConnect(target.wwn());
    ASSERT_NE(first, nullptr);
    ZEL_SWITCH_HANDLE_T second = fabricConnect(target.wwn());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(target.loginAttempts(), 1);
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(second, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Violet");
    zel_libFreeMemory(value);

    ZEL_SWITCH_HANDLE_T stranger = nullptr;
    EXPECT_EQ(zel_FabricConnect(handle, target.wwn().data(), kUser, "other-pass", &stranger),
              ZEL_ERR_INVALID_LOGIN);
    EXPECT_EQ(stranger, nullptr);

    EXPECT_EQ(zel_Disconnect(first), ZEL_SUCCESS);
    EXPECT_EQ(target.sessionCount(), 1);
    EXPECT_EQ(zel_Disconnect(second), ZEL_SUCCESS);
    EXPECT_TRUE(fabric.waitFor([&] { return target.sessionCount() == 0; }));
    EXPECT_THAT(target.commands(), Contains("Cmd.Switch.CloseSession"));
}

TEST_F(Inband, UnknownWwnIsInvalidTarget) {
    connect();
    const zel::sim::Wwn unknown = {0x10, 0, 0, 0, 0, 0, 0x99, 0x99};
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    EXPECT_EQ(zel_FabricConnect(handle, unknown.data(), kUser, kPassword, &inband), ZEL_ERR_INVALID_TARGET);
    EXPECT_EQ(inband, nullptr);
}

TEST_F(Inband, GatewayWwnJoinsTheProxySessionAndOutlivesTheDirectHandle) {
    connect();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T own = fabricConnect(fabric.gateway().wwn());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(zel_connGetConnectMethod(own), ZEL_CM_OUTBAND);
    ZEL_SWITCH_HANDLE_T inband = fabricConnect(target.wwn());
    ASSERT_NE(inband, nullptr);
    EXPECT_EQ(fabric.gateway().loginAttempts(), 1);
    disconnect();
    EXPECT_EQ(zel_Disconnect(own), ZEL_SUCCESS);
    char* value = nullptr;
    target.set("Oper.Switch.Colour", "Amber");
    EXPECT_EQ(zel_smlGet(inband, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
    EXPECT_TRUE(
        fabric.waitFor([&] { return fabric.gateway().sessionCount() == 0 && target.sessionCount() == 0; }));
}

// In the Interop_2 mode a switch's management address is its domain plus 0x60.
TEST_F(Inband, HarvonModeRaisesTheManagementDomain) {
    zel::sim::Switch target = fabric.at(1);
    fabric.gateway().set("Config.Zoning.MergeMode", "Interop_2");
    target.set("Config.Zoning.MergeMode", "Interop_2");
    connect();
    ZEL_FCADDR_T address = {1, 2, 3};
    ASSERT_EQ(zel_cnGetFCAddrFromWWN(handle, target.wwn().data(), &address), ZEL_SUCCESS);
    const ZEL_FCADDR_T raised = {static_cast<unsigned char>(target.domain() + 0x60), 0, 0};
    EXPECT_EQ(std::memcmp(address, raised, sizeof address), 0);
    const zel::sim::Wwn unknown = {0x10, 0, 0, 0, 0, 0, 0x99, 0x99};
    EXPECT_EQ(zel_cnGetFCAddrFromWWN(handle, unknown.data(), &address), ZEL_ERR_INVALID_TARGET);
    const ZEL_FCADDR_T zero = {};
    EXPECT_EQ(std::memcmp(address, zero, sizeof address), 0);
    std::memset(address, 0xA5, sizeof address);
    EXPECT_EQ(zel_cnGetFCAddrFromWWN(nullptr, target.wwn().data(), &address), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(std::memcmp(address, zero, sizeof address), 0);

    ZEL_SWITCH_HANDLE_T inband = fabricConnect(target.wwn());
    ASSERT_NE(inband, nullptr);
    target.set("Oper.Switch.Colour", "Saffron");
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(inband, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Saffron");
    zel_libFreeMemory(value);
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
}

// The proxy session joined again after its direct handle went is the agent's again: releasing the last
// in-band handle leaves the agent to the joined one.
TEST_F(Inband, AProxySessionJoinedAgainKeepsTheAgent) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    ZEL_SWITCH_HANDLE_T inband = fabricConnect(fabric.at(1).wwn());
    ASSERT_NE(inband, nullptr);
    disconnect();
    ZEL_SWITCH_HANDLE_T own = nullptr;
    ASSERT_EQ(zel_FabricConnect(inband, gateway.wwn().data(), kUser, kPassword, &own), ZEL_SUCCESS);
    EXPECT_EQ(gateway.loginAttempts(), 1);
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
    gateway.set("Oper.Switch.Colour", "Indigo");
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(own, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Indigo");
    zel_libFreeMemory(value);
    EXPECT_EQ(zel_Disconnect(own), ZEL_SUCCESS);
    EXPECT_TRUE(fabric.waitFor([&] { return gateway.sessionCount() == 0; }));
}

// The library's own connect joins whatever session there is; a client never joins the library's login
// but waits until it has closed, then logs in with its own.
TEST_F(Inband, OnlyTheLibraryJoinsAnyLogin) {
    connect();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T client = fabricConnect(target.wwn());
    ASSERT_NE(client, nullptr);
    ZEL_CONNECTION_T* internal = nullptr;
    ASSERT_EQ(zel_cnInternalConnect(handle, target.wwn().data(), &internal), ZEL_SUCCESS);
    EXPECT_EQ(target.loginAttempts(), 1);
    EXPECT_EQ(zel_Disconnect(internal), ZEL_SUCCESS);
    EXPECT_EQ(zel_Disconnect(client), ZEL_SUCCESS);
    ASSERT_TRUE(fabric.waitFor([&] { return target.sessionCount() == 0; }));

    ASSERT_EQ(zel_cnInternalConnect(handle, target.wwn().data(), &internal), ZEL_SUCCESS);
    EXPECT_EQ(target.loginAttempts(), 2);
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(zel_Disconnect(internal), ZEL_SUCCESS);
    });
    client = fabricConnect(target.wwn());
    release.join();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(target.loginAttempts(), 3);
    std::string lastUser;
    for (const zel::sim::Received& received : fabric.received()) {
        if (received.command == 48 && received.subCommand == 0x502) lastUser = received.user;
    }
    EXPECT_EQ(lastUser, kUser);
    EXPECT_EQ(zel_Disconnect(client), ZEL_SUCCESS);

    ZEL_CONNECTION_T* untouched = handle;
    EXPECT_EQ(zel_cnInternalConnect(handle, nullptr, &untouched), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(zel_cnInternalConnect(handle, target.wwn().data(), nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// A session is joined without a login only with the credentials it was opened with; the proxy session
// too. Any other pair is refused and leaves the output alone.
TEST_F(Inband, AJoinWithOtherCredentialsIsRefused) {
    connect();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T client = fabricConnect(target.wwn());
    ASSERT_NE(client, nullptr);
    for (const zel::sim::Wwn& wwn : {target.wwn(), fabric.gateway().wwn()}) {
        for (const auto& [user, password] :
             {std::pair{kUser, "other-one"}, std::pair{"someone", kPassword}}) {
            ZEL_SWITCH_HANDLE_T untouched = handle;
            EXPECT_EQ(zel_FabricConnect(handle, wwn.data(), user, password, &untouched),
                      ZEL_ERR_INVALID_LOGIN);
            EXPECT_EQ(untouched, handle);
        }
    }
    EXPECT_EQ(target.loginAttempts(), 1);
    EXPECT_EQ(zel_Disconnect(client), ZEL_SUCCESS);
}

// A connect that meets the release of the session's last handle either joins it before the release
// counts it or opens a session of its own after it: it never lands on the session being closed.
TEST_F(Inband, AJoinMeetingTheLastReleaseGetsAWorkingHandle) {
    connect();
    zel::sim::Switch target = fabric.at(1);
    target.set("Oper.Switch.Colour", "Plum");
    // The connect starts a little later each round, so that one round meets the close on the switch.
    for (int round = 0; round < 40; ++round) {
        ZEL_SWITCH_HANDLE_T last = fabricConnect(target.wwn());
        ASSERT_NE(last, nullptr);
        std::atomic<int> ready{0};
        const auto together = [&] {
            ++ready;
            while (ready.load() < 2) {
            }
        };
        std::thread release([&] {
            together();
            EXPECT_EQ(zel_Disconnect(last), ZEL_SUCCESS);
        });
        together();
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        ZEL_SWITCH_HANDLE_T joined = fabricConnect(target.wwn());
        release.join();
        ASSERT_NE(joined, nullptr);
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(joined, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS) << round;
        zel_libFreeMemory(value);
        EXPECT_EQ(zel_Disconnect(joined), ZEL_SUCCESS);
        ASSERT_TRUE(fabric.waitFor([&] { return target.sessionCount() == 0; }));
    }
}

// A message that came addressed to the gateway (FFFFFD) does not teach an in-band session the gateway's
// address.
TEST_F(Inband, AMessageToTheDefaultAddressLeavesTheInbandAddressAlone) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T remote = fabricConnect(target.wwn());
    ASSERT_NE(remote, nullptr);
    gateway.set("Oper.Switch.Colour", "Grey");
    target.set("Oper.Switch.Colour", "Indigo");
    const std::string text = "PING_" + zel::sim::wwnText(target.wwn()) + ";1;0;0;0;None";
    const zel::sim::Bytes ping =
        zel::sim::wire::build(zel::sim::wire::kCmdNotify, zel::sim::wire::kDirect, 0, zel::sim::status::kOk,
                              {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    gateway.fault(Match::sml("Oper.Switch.Colour"), Fault::garbage(ping));
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Grey");
    zel_libFreeMemory(value);
    ZEL_FCADDR_T address;
    ASSERT_EQ(zel_connGetFCAddr(remote, &address), ZEL_SUCCESS);
    EXPECT_TRUE(std::equal(address, address + 3, target.address().begin()));
    ASSERT_EQ(zel_smlGet(remote, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Indigo");
    zel_libFreeMemory(value);
    EXPECT_EQ(zel_Disconnect(remote), ZEL_SUCCESS);
}

// The link breaks again while the in-band session logs in anew: the session is re-opened later all the
// same.
TEST_F(Inband, ALinkLostDuringAReopenIsReopenedLater) {
    zel::test::FastClock fast(10);
    fabric.setPingPeriod(500ms);
    connect();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T remote = fabricConnect(target.wwn());
    ASSERT_NE(remote, nullptr);
    target.set("Oper.Switch.Colour", "Sand");
    target.fault(Match::util(48), Fault::close());
    fabric.clearLog();
    fabric.closeLinks();
    const auto logins = [&] {
        int count = 0;
        for (const zel::sim::Received& message : fabric.received()) {
            if (message.switchIndex == 1 && message.command == 48 && message.subCommand == 0x502) ++count;
        }
        return count;
    };
    ASSERT_TRUE(fabric.waitFor([&] { return logins() >= 1; }, 5000ms));
    ASSERT_TRUE(zel::test::eventually([&] { return zel_connCheckStatus(remote) == ZEL_SUCCESS; }, 10000ms));
    EXPECT_EQ(logins(), 2);  // the one that broke the link, and the one that worked
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(remote, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Sand");
    zel_libFreeMemory(value);
    EXPECT_EQ(zel_Disconnect(remote), ZEL_SUCCESS);
}

}  // namespace
