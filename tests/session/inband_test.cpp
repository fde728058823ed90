#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/fabric_fixture.h"

namespace {

using testing::Contains;
using zel::sim::kPassword;
using zel::sim::kUser;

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

}  // namespace
