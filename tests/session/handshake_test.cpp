#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "session/fabric_fixture.h"
#include "session/zel_connection.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::kPassword;
using zel::sim::kUser;

class Handshake : public zel::test::FabricTest {
  protected:
    ZEL_RESULT_T open() { return zel_IPConnect(fabric.address().c_str(), kUser, kPassword, &handle); }
};

TEST_F(Handshake, SessionLimitIsRetriedSixTimes) {
    fabric.gateway().refuseLogins(6);
    ASSERT_EQ(open(), ZEL_SUCCESS);
    EXPECT_EQ(fabric.gateway().loginAttempts(), 7);
}

TEST_F(Handshake, SeventhSessionLimitEndsInNoResponse) {
    zel::test::FastClock fast(50);
    fabric.gateway().refuseLogins(7);
    EXPECT_EQ(open(), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(fabric.gateway().loginAttempts(), 7);
}

TEST_F(Handshake, UnsupportedSwitchesEndInNoResponse) {
    zel::test::FastClock fast(50);
    fabric.gateway().setChassisType(34);
    EXPECT_EQ(open(), ZEL_ERR_NO_RESPONSE);
    fabric.gateway().setChassisType(8);
    fabric.gateway().setRevision(0x03FFFFFF);
    EXPECT_EQ(open(), ZEL_ERR_NO_RESPONSE);
    fabric.gateway().setRevision(0x04000000);
    EXPECT_EQ(open(), ZEL_SUCCESS);
}

TEST_F(Handshake, LearnsVersionFeaturesAndModes) {
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.ActiveVer", "V6.6.1.0");
    sw.set("Oper.Switch.FCOEFeature", "True");
    sw.set("Oper.Switch.ZoningFeature", "False");
    sw.set("Config.Zoning.MergeMode", "NonSW2");
    sw.set("Config.Switch.NonSW2Legacy", "True");
    sw.set("Oper.Switch.MaxPorts", "20");
    ASSERT_EQ(open(), ZEL_SUCCESS);
    unsigned char version[8];
    ASSERT_EQ(zel_connGetFWVersion(handle, version, sizeof version), ZEL_SUCCESS);
    EXPECT_EQ(std::vector<unsigned char>(version, version + 8),
              (std::vector<unsigned char>{6, 6, 1, 0, 0, 0, 0, 0}));
    ZEL_SWITCH_FEATURES_T features;
    ASSERT_EQ(zel_connGetFeatures(handle, &features), ZEL_SUCCESS);
    EXPECT_EQ(features.FCOE, ZEL_TRUE);
    EXPECT_EQ(features.Zoning, ZEL_FALSE);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_FCOE), ZEL_SUCCESS);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_MAX), ZEL_ERR_FAILED);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_BROCADE_B);
    EXPECT_EQ(zel_connGetMaxPorts(handle), 20);
    EXPECT_EQ(zel_connGetPlatform(handle), ZEL_PFM_BREMOR);
    EXPECT_EQ(zel_connGetConnectMethod(handle), ZEL_CM_OUTBAND);
    ZEL_FCADDR_T address;
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_EQ(address[0], fabric.gateway().domain());
}

TEST_F(Handshake, HarvonModeAddressesTheDomainPlus60) {
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Config.Zoning.MergeMode", "Interop_2");
    ASSERT_EQ(open(), ZEL_SUCCESS);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_HARVON);
    ZEL_FCADDR_T address;
    zel_connGetFCAddr(handle, &address);
    EXPECT_EQ(address[0], static_cast<unsigned char>(sw.domain() + 0x60));
    EXPECT_EQ(zel_connGetDomainID(handle), sw.domain());
    char* value = nullptr;
    sw.set("Oper.Switch.Colour", "Teal");
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    // The answer comes from domain + 0x60; the session keeps its true domain.
    EXPECT_EQ(zel_connGetDomainID(handle), sw.domain());
}

}  // namespace
