#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "session/fabric_fixture.h"
#include "session/zel_connection.h"
#include "sim/wire.h"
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
