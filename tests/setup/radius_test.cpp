// The RADIUS configuration: the read with its server count, the write of the used slots, secrets only
// for servers that sign and never in the trace, and the admin mode of another operation left alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "message_dump.h"
#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the RADIUS configuration from both ends: what a read makes of the switch's keys, and what
// a write sends for the slots in use. The fixture opens the session at the end of SetUp, so the
// test that needs the feature missing disconnects and connects again. Tests of the write take a
// configuration from read(), may alter it, pass it on and then compare the command log or the
// stored values. read() accepts an expected failure, because the partly filled structure it leaves
// is checked too.
constexpr char kSecretHex[] = "00112233445566778899AABBCCDDEEFF";

class Radius : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        sw.set("Config.Radius.AuthOrder", "RadiusLocal");
        sw.set("Config.Radius.UserAuthOrder", "Odd");
        sw.set("Config.Radius.Servers", "2");
        // Five slots are seeded although the count is 2, so a read that ignored the count would
        // show in slots 2 to 4.
        for (int i = 0; i < 5; ++i) {
            const std::string p = "Config.Radius.Server." + std::to_string(i) + ".";
            sw.set(p + "IPAddr", i == 0 ? "0a000005" : "0a000006");
            sw.set(p + "UDPPort", "1645");
            sw.set(p + "Timeout", "7");
            sw.set(p + "Retries", "3");
            sw.set(p + "AuthServer", "True");
            sw.set(p + "UserAuthServer", i == 0 ? "False" : "True");
            sw.set(p + "SignPackets", "True");
            // 32 digits make the 16 bytes of a secret; the 4 digits given to the others do not.
            sw.set(p + "Secret", i == 0 ? kSecretHex : "0011");
        }
        ready();
    }

    ZEL_RADIUS_CONFIG_T read(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_RADIUS_CONFIG_T config;
        // The pattern also shows that a failed read clears the structure: server fields it did not
        // reach are expected to be 0.
        std::memset(&config, 0x5A, sizeof config);
        EXPECT_EQ(zel_swGetRadiusServerConfig(handle, &config), expected);
        return config;
    }
};

TEST_F(Radius, ReadsTheServersTheSwitchCounts) {
    // Pins the layout that callers compile against: five servers of 296 bytes are 1480, and 8
    // bytes remain for the rest.
    static_assert(sizeof(ZEL_RADIUS_CONFIG_T) == 1488);
    static_assert(sizeof(ZEL_RADIUS_SERVER_CONFIG_T) == 296);
    const ZEL_RADIUS_CONFIG_T c = read();
    EXPECT_EQ(c.DeviceAuthenticationServer, ZEL_AS_RADIUSLOCAL);
    EXPECT_EQ(c.UserAuthenticationServer, ZEL_AS_OTHER);
    const ZEL_RADIUS_SERVER_CONFIG_T& first = c.RadiusServers[0];
    EXPECT_STREQ(first.ServerIPAddress, "10.0.0.5");
    EXPECT_EQ(first.ServerUDPPort, 1645);
    EXPECT_EQ(first.Timeout, 7);
    EXPECT_EQ(first.Retries, 3);
    EXPECT_EQ(first.DeviceAuthentication, ZEL_TRUE);
    EXPECT_EQ(first.UserAuthentication, ZEL_FALSE);
    EXPECT_EQ(first.SignPackets, ZEL_TRUE);
    const unsigned char secret[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                      0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(std::memcmp(first.Secret, secret, 16), 0);
    const unsigned char zero[16] = {};
    EXPECT_EQ(std::memcmp(c.RadiusServers[1].Secret, zero, 16), 0) << "a secret of 4 digits was decoded";
    // Slots beyond the count get presets, port 1812 and timeout 2, not the values seeded on the
    // switch.
    for (int i = 2; i < 5; ++i) {
        EXPECT_STREQ(c.RadiusServers[i].ServerIPAddress, "");
        EXPECT_EQ(c.RadiusServers[i].ServerUDPPort, 1812);
        EXPECT_EQ(c.RadiusServers[i].Timeout, 2);
    }
    // The two sources are read once before the count and again after it, then eight keys for each
    // of the two servers: 5 + 2*8 = 21 commands.
    std::vector<std::string> expected = {"Config.Radius.AuthOrder", "Config.Radius.UserAuthOrder",
                                         "Config.Radius.Servers", "Config.Radius.AuthOrder",
                                         "Config.Radius.UserAuthOrder"};
    for (int i = 0; i < 2; ++i) {
        for (const char* word : {"IPAddr", "UDPPort", "Timeout", "Retries", "AuthServer", "UserAuthServer",
                                 "SignPackets", "Secret"}) {
            expected.push_back("Config.Radius.Server." + std::to_string(i) + "." + word);
        }
    }
    EXPECT_EQ(commands(), expected);
}

TEST_F(Radius, ServerCountIsKeptWithinFive) {
    // 7 is cut to 5, so slot 4 is the last one read.
    sw.set("Config.Radius.Servers", "7");
    EXPECT_STREQ(read().RadiusServers[4].ServerIPAddress, "10.0.0.6");
    sw.set("Config.Radius.Servers", "0");
    const ZEL_RADIUS_CONFIG_T none = read();
    for (const ZEL_RADIUS_SERVER_CONFIG_T& server : none.RadiusServers) {
        EXPECT_EQ(server.ServerUDPPort, 1812);
        EXPECT_EQ(server.Timeout, 2);
    }
    EXPECT_EQ(none.DeviceAuthenticationServer, ZEL_AS_RADIUSLOCAL);
    // The first pass over the sources comes before the count, so they are filled even when the
    // count is refused. Which slots get presets depends on the count, so without it none do.
    sw.fail("Config.Radius.Servers", 0x1B);
    const ZEL_RADIUS_CONFIG_T failed = read(ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(failed.DeviceAuthenticationServer, ZEL_AS_RADIUSLOCAL);
    EXPECT_EQ(failed.RadiusServers[0].ServerUDPPort, 0) << "only the sources are read without a count";
    EXPECT_EQ(failed.RadiusServers[4].Timeout, 0);
    // A refused server key still leaves the unused slots their presets.
    sw.unscript("Config.Radius.Servers");
    sw.set("Config.Radius.Servers", "2");
    sw.fail("Config.Radius.Server.0.Retries", 0x1B);
    const ZEL_RADIUS_CONFIG_T partly = read(ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    // The read stops at the refused key: Timeout comes before Retries and is there, server 1 was
    // not reached and stays 0, and slot 2 has its preset.
    EXPECT_EQ(partly.RadiusServers[0].Timeout, 7);
    EXPECT_EQ(partly.RadiusServers[1].ServerUDPPort, 0);
    EXPECT_EQ(partly.RadiusServers[2].ServerUDPPort, 1812);
}

TEST_F(Radius, WriteSendsTheUsedSlotsAndSecretsOnlyForSigners) {
    ZEL_RADIUS_CONFIG_T c = read();
    // Makes a gap in the middle: slots 0 and 2 go out as servers 0 and 1 with a count of 2. A
    // slot's index in the structure is therefore not its index on the switch.
    std::memset(&c.RadiusServers[1], 0, sizeof c.RadiusServers[1]);  // slot 1 unused
    c.RadiusServers[2] = c.RadiusServers[0];
    std::strcpy(c.RadiusServers[2].ServerIPAddress, "10.0.0.8");
    c.RadiusServers[2].SignPackets = ZEL_FALSE;
    c.UserAuthenticationServer = ZEL_AS_LOCAL;
    fabric.clearLog();
    ASSERT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_SUCCESS);
    // Server 1 gets no Secret command because it does not sign, though its slot still holds the
    // copied bytes. The secret of server 0 goes out in lower case although it was seeded in upper
    // case.
    EXPECT_THAT(
        commands(),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Radius.StartSetup", "Config.Radius.AuthOrder.RadiusLocal",
                    "Config.Radius.UserAuthOrder.Local", "Config.Radius.Servers.2",
                    "Config.Radius.Server.0.AuthServer.True", "Config.Radius.Server.0.UserAuthServer.False",
                    "Config.Radius.Server.0.IPAddr.0a000005", "Config.Radius.Server.0.UDPPort.1645",
                    "Config.Radius.Server.0.Timeout.7", "Config.Radius.Server.0.Retries.3",
                    "Config.Radius.Server.0.SignPackets.True",
                    "Config.Radius.Server.0.Secret.00112233445566778899aabbccddeeff",
                    "Config.Radius.Server.1.AuthServer.True", "Config.Radius.Server.1.UserAuthServer.False",
                    "Config.Radius.Server.1.IPAddr.0a000008", "Config.Radius.Server.1.UDPPort.1645",
                    "Config.Radius.Server.1.Timeout.7", "Config.Radius.Server.1.Retries.3",
                    "Config.Radius.Server.1.SignPackets.False", "Cmd.Radius.SaveSetup", "Cmd.Radius.ActSetup",
                    "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Radius.Server.1.IPAddr"), "0a000008");
    EXPECT_EQ(sw.value("Config.Radius.Servers"), "2");
}

TEST_F(Radius, RefusedWriteIsCancelledWithItsOwnResult) {
    ZEL_RADIUS_CONFIG_T c = read();
    // By the time this key is refused, the new address of server 0 has already been sent; the
    // cancel is what keeps it from taking effect.
    sw.fail("Config.Radius.Server.1.Retries", 0x1B);
    std::strcpy(c.RadiusServers[0].ServerIPAddress, "10.0.0.9");
    fabric.clearLog();
    EXPECT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(std::vector(sent.end() - 2, sent.end()),
                ElementsAre("Cmd.Radius.CancelSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Radius.Server.0.IPAddr"), "0a000005");
    EXPECT_FALSE(sw.adminHeld());
}

// A refused edit has nothing to cancel; a refused save is cancelled, and either way admin mode goes.
TEST_F(Radius, RefusedEditOrSave) {
    struct Case {
        const char* refused;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"Cmd.Radius.StartSetup", {"Cmd.Switch.ReqAdmin", "Cmd.Radius.StartSetup", "Cmd.Switch.RelAdmin"}},
        {"Cmd.Radius.SaveSetup", {"Cmd.Radius.SaveSetup", "Cmd.Radius.CancelSetup", "Cmd.Switch.RelAdmin"}},
    };
    const ZEL_RADIUS_CONFIG_T c = read();
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.refused);
        // The answer is used once, so the second row gets past the setup start without any
        // clean-up.
        sw.answers(refusal.refused, {zel::sim::Answer::fail(0x1B)});
        fabric.clearLog();
        EXPECT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
        EXPECT_EQ(tail(refusal.tail.size()), refusal.tail);
        EXPECT_FALSE(sw.adminHeld());
        EXPECT_THAT(sw.openEdits(), IsEmpty());
    }
}

// Admin mode held by another operation on the same handle (a firmware load) stays with it.
TEST_F(Radius, FailedAdminRequestReleasesNothing) {
    ZEL_RADIUS_CONFIG_T c = read();
    sw.answers("Cmd.Switch.ReqAdmin", {zel::sim::Answer::fail(0x1B)});
    fabric.clearLog();
    EXPECT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin"));
}

TEST_F(Radius, SecretsStayOutOfTheTrace) {
    zel::test::TraceCapture trace(ZEL_TRACE_MSGS);
    ZEL_RADIUS_CONFIG_T c = read();
    ASSERT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_SUCCESS);
    const std::string dumped = zel::test::dumpedText(trace.lines());
    // Without this, a dump that could not be decoded would pass the searches below for lack of
    // text.
    ASSERT_NE(dumped.find("Cmd.Radius.StartSetup"), std::string::npos) << "no readable dump";
    const std::string text = trace.text();
    // Upper case is the form the read receives, lower case the form the write sends, so both
    // directions are covered.
    for (const char* secret : {kSecretHex, "00112233445566778899aabbccddeeff"}) {
        EXPECT_EQ(dumped.find(secret), std::string::npos) << secret;
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Shows that the secret was really sent and not merely left out: the stored value has turned
    // to lower case.
    EXPECT_EQ(sw.value("Config.Radius.Server.0.Secret"), "00112233445566778899aabbccddeeff");
}

TEST_F(Radius, NeedsTheFeatureAndNoDeferredActivation) {
    ZEL_RADIUS_CONFIG_T c = read();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    disconnect();
    sw.set("Oper.Switch.RadiusFeature", "False");
    connect();
    fabric.clearLog();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // Both calls are refused without asking the switch, so the session already knows from its
    // login that the feature is missing.
    EXPECT_EQ(zel_swSetRadiusServerConfig(handle, c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swGetRadiusServerConfig(handle, &c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_RADIUS not supported"));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
