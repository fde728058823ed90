#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_handshake.h"
#include "session/zel_session.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_settings.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::kPassword;
using zel::sim::kUser;

class Handshake : public zel::test::FabricTest {
  protected:
    ZEL_RESULT_T open() { return zel_IPConnect(fabric.address().c_str(), kUser, kPassword, &handle); }

    // The text of the SML query that begins with `first`, as the switch received it.
    std::optional<std::string> query(const std::string& first) {
        for (const zel::sim::Received& message : fabric.received()) {
            if (message.command == 0x400 && message.text.rfind(first + ";", 0) == 0) return message.text;
        }
        return std::nullopt;
    }
};

TEST_F(Handshake, FeaturesRequestsAskTheirKeysInOrder) {
    ASSERT_EQ(open(), ZEL_SUCCESS);
    const std::string first =
        "Oper.Switch.MaxPorts;Oper.Switch.DomainID;Oper.UserPort.0.0.AsicType;Config.Zoning.MergeMode;"
        "Config.Switch.NonSW2Legacy;Config.Switch.TransparentMode;Config.Switch.HybridMode;"
        "Oper.Switch.FTFailovers;"
        "Oper.Switch.ZoningFeature;Oper.Switch.SecurityFeature;Oper.Switch.NDCLAFeature;Oper.Switch."
        "NSFeature;"
        "Oper.Switch.FDMIFeature;Oper.Switch.ThresholdFeature;Oper.Switch.EmbeddedGUIFeature;"
        "Oper.Switch.SSLFeature;Oper.Switch.SSHFeature;Oper.Switch.SNMPFeature;Oper.Switch.NTPClientFeature;"
        "Oper.Switch.CIMFeature;"
        "Oper.Switch.MSFeature;Oper.Switch.SymNamesFeature;Oper.Switch.IPFCFeature;Oper.Switch.RadiusFeature;"
        "Oper.Switch.TempConfigFeature;Oper.Switch.TwoImageFeature;Oper.Switch.BBCreditRFeature;"
        "Oper.Switch.AutoIOSGFeature;Oper.Switch.BladedFeature;Oper.Switch.TwoDirFanFeature;"
        "Oper.Switch.ServicesFeature;Oper.Switch.Interop_2Feature;Oper.Switch.DefaultZoneFeature;"
        "Oper.Switch.ExtCreditFeature;" +
        std::string(zel::settings::kTransparentModeKey) +
        ";Oper.Switch.FCPingFeature;Oper.Switch.FCTraceRouteFeature;Oper.Switch.DeleteOrphanZonesFeature;"
        "Oper.Switch.PortBindingFeature;Oper.Switch.MediaDDMFeature;Oper.Switch.Harvon239Feature;"
        "Oper.Switch.Gateway4417Feature;Oper.Switch.FTFeature;Oper.Switch.ICCFeature;"
        "Oper.Switch.EnhFaultMonFeature;Oper.Switch.IPv6Feature;Oper.Switch.FCOEFeature;"
        "Oper.Switch.EthernetPassthroughFeature;Oper.Switch.WritableSFPDataFeature;"
        "Oper.Switch.HybridModeFeature;Oper.Switch.VEPortFeature";
    EXPECT_EQ(query("Oper.Switch.MaxPorts"), first);
    const std::string second =
        "Oper.Switch.ResetFactoryFeature;Oper.Switch.DefaultVisibilityFeature;Oper.Switch.IPsecFeature;"
        "Oper.Switch.IKEFeature;Oper.Switch.NicknamesFeature;Oper.Switch.CallhomeFeature;"
        "Oper.Switch.CallhomeTechFeature;Oper.Switch.ActiveVer;Oper.Switch.ZoningContextFeature;"
        "Oper.Switch.EnhEnvMonFeature;Oper.Switch.Interop_1Feature;Oper.Switch.EnhancedDiagsFeature";
    EXPECT_EQ(second.size(), 351U);
    EXPECT_EQ(query("Oper.Switch.ResetFactoryFeature"), second);
}

TEST_F(Handshake, PlatformFromChassisTypeRefinedByTheAsic) {
    struct Case {
        uint32_t chassisType;
        const char* asic;  // nullptr: the key is answered with an SML error
        ZEL_PLATFORM_T platform;
    };
    for (const Case& c : {Case{56, nullptr, ZEL_PFM_PELLOCK}, Case{9, nullptr, ZEL_PFM_LIDOVA},
                          Case{13, nullptr, ZEL_PFM_LIDOVA}, Case{100, "Other", ZEL_PFM_LIDOVA},
                          Case{25, "Drelk", ZEL_PFM_CASTREL}, Case{8, "Drelk", ZEL_PFM_LIDOVA},
                          Case{56, "Drelk2", ZEL_PFM_PELLOCK}, Case{8, "Mirb", ZEL_PFM_KIVRA},
                          Case{43, "Bremor", ZEL_PFM_BREMOR}, Case{73, nullptr, ZEL_PFM_GRANTHORN},
                          Case{84, nullptr, ZEL_PFM_MERRIT}, Case{26, nullptr, ZEL_PFM_CASTREL}}) {
        SCOPED_TRACE(c.chassisType);
        fabric.gateway().setChassisType(c.chassisType);
        if (c.asic != nullptr) {
            fabric.gateway().unscript("Oper.UserPort.0.0.AsicType");
            fabric.gateway().set("Oper.UserPort.0.0.AsicType", c.asic);
        } else {
            fabric.gateway().fail("Oper.UserPort.0.0.AsicType", 4);
        }
        ASSERT_EQ(open(), ZEL_SUCCESS);
        EXPECT_EQ(zel_connGetPlatform(handle), c.platform);
        disconnect();
    }
}

TEST_F(Handshake, OperatingModeFromMergeLegacyTransparentAndHybrid) {
    struct Case {
        const char* merge;
        const char* legacy;  // nullptr: no value
        const char* transparent;
        const char* hybrid;
        ZEL_OPERATING_MODE_T mode;
    };
    zel::sim::Switch sw = fabric.gateway();
    for (const Case& c : {Case{"NonSW2", "True", "False", "False", ZEL_OM_BROCADE_B},
                          Case{"NonSW2", nullptr, "False", "False", ZEL_OM_BROCADE},
                          Case{"SW2", "True", "False", "False", ZEL_OM_VARNEL},
                          Case{"SW2", "False", "True", "False", ZEL_OM_TRANSPARENT},
                          Case{"SW2", "False", "True", "Auto", ZEL_OM_HYBRID_AUTO},
                          Case{"SW2", "False", "False", "True", ZEL_OM_HYBRID}}) {
        SCOPED_TRACE(std::string(c.merge) + "/" + (c.legacy ? c.legacy : "-") + "/" + c.transparent + "/" +
                     c.hybrid);
        sw.set("Config.Zoning.MergeMode", c.merge);
        sw.unscript("Config.Switch.NonSW2Legacy");
        if (c.legacy != nullptr) {
            sw.set("Config.Switch.NonSW2Legacy", c.legacy);
        } else {
            sw.fail("Config.Switch.NonSW2Legacy", 4);
        }
        sw.set("Config.Switch.TransparentMode", c.transparent);
        sw.set("Config.Switch.HybridMode", c.hybrid);
        ASSERT_EQ(open(), ZEL_SUCCESS);
        EXPECT_EQ(zel_connGetOperatingMode(handle), c.mode);
        disconnect();
    }
}

TEST_F(Handshake, FirmwareVersionFromTheVersionTextOrTheRevision) {
    struct Case {
        const char* text;  // nullptr: the key is answered with an SML error
        std::vector<unsigned char> version;
    };
    zel::sim::Switch sw = fabric.gateway();
    sw.setRevision(0x06060100);
    for (const Case& c : {Case{"V6.6.1.0", {6, 6, 1, 0, 0}}, Case{"V10.1.2.3.4.5", {10, 1, 2, 3, 4}},
                          Case{nullptr, {6, 6, 1, 0, 0}}, Case{"V0.9", {6, 6, 1, 0, 0}},
                          Case{"V7..300", {7, 44, 0, 0, 0}}, Case{"7.1", {6, 6, 1, 0, 0}},
                          // A number beyond a 32-bit long is a range error: the revision stands in.
                          Case{"V7.3000000000.1", {6, 6, 1, 0, 0}}}) {
        SCOPED_TRACE(c.text ? c.text : "no value");
        sw.unscript("Oper.Switch.ActiveVer");
        if (c.text != nullptr) {
            sw.set("Oper.Switch.ActiveVer", c.text);
        } else {
            sw.fail("Oper.Switch.ActiveVer", 4);
        }
        ASSERT_EQ(open(), ZEL_SUCCESS);
        unsigned char version[5];
        ASSERT_EQ(zel_connGetFWVersion(handle, version, sizeof version), ZEL_SUCCESS);
        EXPECT_EQ(std::vector<unsigned char>(version, version + 5), c.version);
        EXPECT_EQ(zel_connGetRevision(handle), 0x06060100U);
        disconnect();
    }
}

TEST_F(Handshake, ACapabilityAnsweredWithAnErrorKeepsItsPreset) {
    zel::sim::Switch sw = fabric.gateway();
    sw.fail("Oper.Switch.ZoningFeature", 4);       // preset 1
    sw.fail("Oper.Switch.SecurityFeature", 4);     // preset 0
    sw.set("Oper.Switch.NSFeature", "False");      // preset 1, cleared
    sw.set("Oper.Switch.SSLFeature", "True");      // preset 0, set
    sw.set("Oper.Switch.EnhEnvMonFeature", "no");  // any text but "True" clears
    ASSERT_EQ(open(), ZEL_SUCCESS);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_ZONING), ZEL_SUCCESS);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_SECURITY), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_NS), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_SSL), ZEL_SUCCESS);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_ENH_ENV_MON), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_connCheckFeature(handle, ZEL_SF_UTIL), ZEL_SUCCESS);  // never asked
}

// An answer as the handshake reads it: header, data part and checksum, nothing after.
std::vector<char> answer(const std::string& data, const std::string& checksum = std::string(4, '\0')) {
    std::vector<char> message(16, '\0');
    message.insert(message.end(), data.begin(), data.end());
    message.insert(message.end(), checksum.begin(), checksum.end());
    return message;
}

std::vector<std::optional<std::string>> items(const std::vector<char>& message, int count) {
    zel::handshake::Items reader(message.data(), static_cast<int>(message.size()));
    std::vector<std::optional<std::string>> out(static_cast<std::size_t>(count));
    for (std::optional<std::string>& item : out) item = reader.next();
    return out;
}

TEST(HandshakeItems, OnlyAWhollyZeroErrorGivesAValueAndTheTextEndsWithItsDataPart) {
    using Values = std::vector<std::optional<std::string>>;
    // No NUL: the text runs to the end of the data part.
    EXPECT_EQ(items(answer("True#0;False#04;x#00"), 4), (Values{"True", std::nullopt, "x", std::nullopt}));
    EXPECT_EQ(items(answer("a#1;b#;c#100000000;d#0"), 4),
              (Values{std::nullopt, std::nullopt, std::nullopt, "d"}));
    // The checksum is not text, and a NUL ends the text early.
    EXPECT_EQ(items(answer("v#0;", "w#0;"), 2), (Values{"v", std::nullopt}));
    EXPECT_EQ(items(answer(std::string("a#0;\0b#0", 8)), 2), (Values{"a", std::nullopt}));
    // A key without an answer consumes nothing.
    EXPECT_EQ(items(answer("no items"), 1), (Values{std::nullopt}));
    EXPECT_EQ(items(std::vector<char>(10, '#'), 1), (Values{std::nullopt}));
}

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
    // Slow enough that the end may come 370 ms of real time late on a loaded machine.
    constexpr int kFaster = 20;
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
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    // The first keep-alive goes out just after the open; it too must reach the switch at its old address.
    ASSERT_TRUE(fabric.waitFor([&] {
        const std::vector<std::string> commands = fabric.commands();
        return std::find(commands.begin(), commands.end(), "Oper.Switch.Nop") != commands.end();
    }));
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

    // Opens a new in-band session to the fabric's second switch on the connected handle's agent.
    ZEL_RESULT_T openTarget() {
        agent = handle->session->agent;
        if (zel_sessionCreate(&session) != ZEL_SUCCESS || zel_agentAddSession(agent, session) != ZEL_SUCCESS)
            return ZEL_ERR_FAILED;
        const zel::sim::FcAddr address = fabric.at(1).address();
        return zel_sessionOpenIB(session, address.data(), fabric.at(1).wwn().data(), kUser, kPassword);
    }

    ZEL_COMAGENT_T* agent = nullptr;
    ZEL_SESSION_T* session = nullptr;
};

// The opener gives up while the switch still works on a handshake step: the step that stays queued
// names no connection any more, so that nothing is posted to the opener's freed one.
TEST_F(OpenerGone, QueuedHandshakeStepsForgetTheOpener) {
    constexpr int kFaster = 50;
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    connect();  // at the real pace: only the target's handshake runs at the fast clock
    zel::test::FastClock fast(kFaster);
    zel::sim::Switch target = fabric.at(1);
    // The settings are carried out, so the switch pings "Waiting" while it holds their answer.
    target.fault(zel::sim::Match::sml("Cmd.Switch.PingTimer"), zel::sim::Fault::hold());
    ASSERT_EQ(openTarget(), ZEL_ERR_NO_RESPONSE);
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

// The opener gives up while the identification is still unanswered: its late answer ends the
// handshake there, and no features query follows.
TEST_F(OpenerGone, ALateIdentificationStartsNoFeaturesQuery) {
    constexpr int kFaster = 50;
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    connect();  // at the real pace: only the target's handshake runs at the fast clock
    zel::test::FastClock fast(kFaster);
    zel::sim::Switch target = fabric.at(1);
    // Three lost logins bring the identification close to the opener's deadline; its answers wait.
    target.fault(zel::sim::Match::util(48), zel::sim::Fault::drop(3));
    target.fault(zel::sim::Match::util(7), zel::sim::Fault::hold(-1));
    ASSERT_EQ(openTarget(), ZEL_ERR_NO_RESPONSE);
    const auto identifications = [&] {
        int count = 0;
        for (const zel::sim::Received& message : fabric.received()) {
            if (message.switchIndex == 1 && message.command == 7) ++count;
        }
        return count;
    };
    ASSERT_GE(identifications(), 1);
    target.releaseHeld();
    // The platform is learnt from the late answer, whether or not the handshake goes on.
    ASSERT_TRUE(zel::test::eventually([&] { return zel_sessionGetPlatform(session) != ZEL_PFM_INITIALIZING; },
                                      2000ms));
    std::this_thread::sleep_for(100ms);
    for (const zel::sim::Received& message : fabric.received()) {
        EXPECT_FALSE(message.switchIndex == 1 && message.command == 0x400) << message.text;
    }
    EXPECT_EQ(zel_agentDeleteSession(agent, session), ZEL_SUCCESS);
}

}  // namespace
