#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "session/fabric_fixture.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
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

// Supervision is not known before identification: the unanswered get-version is sent three times, 5 s
// apart, and its drop ends the open with 37 before the opener's own 22.4 s.
TEST_F(Handshake, UnansweredIdentificationIsTriedThreeTimes) {
    constexpr int kFaster = 50;
    zel::test::FastClock fast(kFaster);
    fabric.gateway().fault(zel::sim::Match::util(7), zel::sim::Fault::drop(-1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(open(), ZEL_ERR_NO_RESPONSE);
    const long libraryMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count() *
        kFaster;
    EXPECT_GE(libraryMs, 15000);
    EXPECT_LT(libraryMs, 22400);
    int tries = 0;
    for (const zel::sim::Received& message : fabric.received()) {
        if (message.command == 7 && message.transport == zel::sim::Transport::Tcp) ++tries;
    }
    EXPECT_EQ(tries, 3);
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

// A switch in this mode answers from its domain plus 0x60; when it moves to another domain the session
// follows it to the true domain and the address that carries it.
TEST_F(Handshake, HarvonSessionFollowsTheSwitchToAnotherDomain) {
    // Pings come often; the next keep-alive, which would still go to the old address, comes only after
    // ten seconds.
    fabric.setPingPeriod(100ms);
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Config.Zoning.MergeMode", "Interop_2");
    sw.set("Oper.Switch.Colour", "Teal");
    ASSERT_EQ(open(), ZEL_SUCCESS);
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);  // after the first one
    zel_libFreeMemory(value);
    const ZEL_DOMAINID_T before = zel_connGetDomainID(handle);
    ASSERT_EQ(before, sw.domain());
    const auto moved = static_cast<ZEL_DOMAINID_T>(before + 6);
    sw.setDomain(moved);
    // The next ping comes from the new address.
    ASSERT_TRUE(zel::test::eventually([&] { return zel_connGetDomainID(handle) != before; }, 3000ms));
    EXPECT_EQ(zel_connGetDomainID(handle), moved);
    ZEL_FCADDR_T address;
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_EQ(address[0], static_cast<unsigned char>(moved + 0x60));
}

class OpenerGone : public zel::test::FabricTest {
  protected:
    OpenerGone() : FabricTest(1) {}
};

// The opener gives up while the switch still works on a handshake step: the step that stays queued
// names no connection any more, so that nothing is posted to the opener's freed one.
TEST_F(OpenerGone, QueuedHandshakeStepsForgetTheOpener) {
    constexpr int kFaster = 50;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    connect();
    zel::sim::Switch target = fabric.at(1);
    // The settings are carried out, so the switch pings "Waiting" while it holds their answer.
    target.fault(zel::sim::Match::sml("Cmd.Switch.PingTimer"), zel::sim::Fault::hold());
    ZEL_COMAGENT_T* agent = handle->session->agent;
    ZEL_SESSION_T* session = nullptr;
    ASSERT_EQ(zel_sessionCreate(&session), ZEL_SUCCESS);
    ASSERT_EQ(zel_agentAddSession(agent, session), ZEL_SUCCESS);
    const zel::sim::FcAddr address = target.address();
    EXPECT_EQ(zel_sessionOpenIB(session, address.data(), target.wwn().data(), kUser, kPassword),
              ZEL_ERR_NO_RESPONSE);
    ASSERT_TRUE(zel_mtCloseLock(&session->dataLock) != 0);
    EXPECT_EQ(session->asyncConnection, nullptr);
    ASSERT_EQ(session->exchangeList->count, 1);
    const auto* step = static_cast<const ZEL_EXCHANGE_T*>(session->exchangeList->items[0]);
    EXPECT_EQ(step->exchangeType, static_cast<unsigned int>(ZEL_XT_SETTINGS));
    EXPECT_EQ(step->connection, nullptr);
    zel_mtOpenLock(&session->dataLock);
    target.discardHeld();
    EXPECT_EQ(zel_agentDeleteSession(agent, session), ZEL_SUCCESS);
}

}  // namespace
