// Setup capabilities from what the session learned, and the services of the Services database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"
#include "zel_settings.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Calls the C API against a simulated switch and checks the returned records, the result codes and
// the commands the switch received. Feature keys and the revision go onto the switch before the
// connect, because the library judges what is possible by what it learned at login; a test that
// changes them afterwards disconnects and connects again. The connect's own commands are dropped
// from the log, so what a test finds there was caused by the calls under test. The services tests
// build on the same fixture, with ten flags stored under a current and a default prefix, and
// compare records as plain lists of numbers.
class Setup : public zel::test::SetupTest {
  protected:
    // Connects to a switch with these feature keys and revision, and clears the log of the connect.
    void connectWith(const std::vector<std::pair<const char*, const char*>>& features,
                     unsigned revision = 0x08010200) {
        // Values set here stay on the switch after a disconnect, so a second connectWith() in one
        // test adds to the earlier keys instead of starting from a fresh set.
        for (const auto& [key, value] : features) sw.set(key, value);
        sw.setRevision(revision);
        ready();
    }

    ZEL_SWITCH_SETUP_CAPS_T caps() {
        ZEL_SWITCH_SETUP_CAPS_T out;
        // The fill pattern makes a field that the library leaves unwritten read as 0x5A5A5A5A
        // instead of 0, so the tests can tell a cleared array slot from a forgotten one.
        std::memset(&out, 0x5A, sizeof out);
        EXPECT_EQ(zel_swGetSetupCapabilities(handle, &out), ZEL_SUCCESS);
        return out;
    }
};

// Copies as many entries as the record's own count claims. Slots behind the count do not show up
// here and have to be checked on the array itself.
std::vector<int> modes(const ZEL_SWITCH_SETUP_CAPS_T& caps) {
    return std::vector<int>(caps.SupportedOperatingModes,
                            caps.SupportedOperatingModes + caps.SupportedOperatingModesCount);
}

TEST_F(Setup, CapabilitiesComeFromTheLoginWithoutTraffic) {
    connectWith({{"Oper.Switch.ServicesFeature", "True"}, {"Oper.Switch.IPv6Feature", "True"}});
    const ZEL_SWITCH_SETUP_CAPS_T c = caps();
    // caps() has already run at this point, so the empty log proves that the record was filled
    // without asking the switch.
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(c.ReadServices, ZEL_TRUE);
    EXPECT_EQ(c.EditServices, ZEL_TRUE);
    EXPECT_EQ(c.SupportedNetworkDiscoveryTypesCount, 4);
    // The array has eight slots for four types. The last four must be 0, which the 0x5A fill in
    // caps() would expose if the library skipped them.
    EXPECT_THAT(std::vector<int>(c.SupportedNetworkDiscoveryTypes, c.SupportedNetworkDiscoveryTypes + 8),
                ElementsAre(ZEL_IAM_STATIC, ZEL_IAM_BOOTP, ZEL_IAM_RARP, ZEL_IAM_DHCP, 0, 0, 0, 0));
    EXPECT_EQ(c.SupportedSecurityModesCount, 1);
    EXPECT_EQ(c.SupportedSecurityModes[0], ZEL_SM_FABRIC);
    EXPECT_EQ(c.SupportedSecurityModes[1], 0);
    EXPECT_EQ(c.EthernetPortCount, 1);
    // No key for these flags is set in this test, so they show what the simulated switch offers by
    // itself at revision 0x08010200. FeaturesOffGiveFalse turns several of them off by key.
    EXPECT_EQ(c.ConfigSNMP, ZEL_TRUE);
    EXPECT_EQ(c.ConfigTempMon, ZEL_TRUE);
    EXPECT_EQ(c.ConfigNTPClient, ZEL_TRUE);
    EXPECT_EQ(c.ReadDateTime, ZEL_TRUE);
    EXPECT_EQ(c.EditDateTime, ZEL_TRUE);
    EXPECT_EQ(c.ConfigTimeZone, ZEL_TRUE);
    EXPECT_EQ(c.ConfigRadius, ZEL_TRUE);
    EXPECT_EQ(c.FirmwareFallbackSupported, ZEL_TRUE);
    EXPECT_EQ(c.HotResetSupported, ZEL_TRUE);
    EXPECT_EQ(c.FetchFirmwareSupported, ZEL_TRUE);
    EXPECT_EQ(c.Harvon239DomainsSupported, ZEL_FALSE);
    EXPECT_EQ(c.IPV6Supported, ZEL_TRUE);
    EXPECT_THAT(modes(c), ElementsAre(ZEL_OM_VARNEL));
    EXPECT_EQ(c.SupportedOperatingModes[1], 0);
}

TEST_F(Setup, FeaturesOffGiveFalse) {
    // Five keys are switched off and one is switched on. Harvon239DomainsSupported is false in the
    // test above, so setting its key to True shows that the flag really follows the key.
    connectWith({{"Oper.Switch.ServicesFeature", "False"},
                 {"Oper.Switch.TempConfigFeature", "False"},
                 {"Oper.Switch.NTPClientFeature", "False"},
                 {"Oper.Switch.RadiusFeature", "False"},
                 {"Oper.Switch.TwoImageFeature", "False"},
                 {"Oper.Switch.Harvon239Feature", "True"}});
    const ZEL_SWITCH_SETUP_CAPS_T c = caps();
    EXPECT_EQ(c.EditServices, ZEL_FALSE);
    EXPECT_EQ(c.ConfigTempMon, ZEL_FALSE);
    EXPECT_EQ(c.ConfigNTPClient, ZEL_FALSE);
    EXPECT_EQ(c.ConfigRadius, ZEL_FALSE);
    EXPECT_EQ(c.FirmwareFallbackSupported, ZEL_FALSE);
    EXPECT_EQ(c.Harvon239DomainsSupported, ZEL_TRUE);
    // The IPv6 key is not named in this test. The flag is true in the first test because that one
    // sets the key.
    EXPECT_EQ(c.IPV6Supported, ZEL_FALSE);
}

TEST_F(Setup, RevisionThresholds) {
    struct Case {
        unsigned revision;
        int securityModes;
        ZEL_BOOLEAN_T timeZone;
        ZEL_BOOLEAN_T fetch;
    };
    // The rows sit on both sides of each limit. The second security mode disappears at 0x05000000
    // itself, while the time zone needs more than 0x05000000 and the firmware fetch more than
    // 0x06000000, so each of those two is still off at the round number and on one step above it.
    const Case cases[] = {
        {0x04FFFFFF, 2, ZEL_FALSE, ZEL_FALSE}, {0x05000000, 1, ZEL_FALSE, ZEL_FALSE},
        {0x05000001, 1, ZEL_TRUE, ZEL_FALSE},  {0x06000000, 1, ZEL_TRUE, ZEL_FALSE},
        {0x06000001, 1, ZEL_TRUE, ZEL_TRUE},
    };
    for (const Case& c : cases) {
        // The trace prints the revision in decimal: a failure in the 0x05000000 row is reported as
        // 83886080.
        SCOPED_TRACE(c.revision);
        connectWith({}, c.revision);
        const ZEL_SWITCH_SETUP_CAPS_T got = caps();
        EXPECT_EQ(got.SupportedSecurityModesCount, c.securityModes);
        EXPECT_EQ(got.SupportedSecurityModes[1], c.securityModes == 2 ? ZEL_SM_NONE : ZEL_SM_UNKNOWN);
        EXPECT_EQ(got.ConfigTimeZone, c.timeZone);
        EXPECT_EQ(got.FetchFirmwareSupported, c.fetch);
        // The revision is learned at login, so the next row needs a new session to be seen.
        disconnect();
    }
}

TEST_F(Setup, OperatingModesByFeature) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> features;
        std::vector<int> modes;
    };
    const char* transparent = zel::settings::kTransparentModeKey;
    // Varnel leads every list. The first interop feature alone brings the two Brocade modes, but
    // together with the second it gives way to Harvon. Hybrid counts only when transparent is on
    // as well, which the last two rows show.
    const Case cases[] = {
        {"both interop features",
         {{"Oper.Switch.Interop_2Feature", "True"}, {"Oper.Switch.Interop_1Feature", "True"}},
         {ZEL_OM_VARNEL, ZEL_OM_HARVON}},
        {"the second interop feature at 8.1",
         {{"Oper.Switch.Interop_1Feature", "True"}},
         {ZEL_OM_VARNEL, ZEL_OM_BROCADE, ZEL_OM_BROCADE_B}},
        {"transparent and hybrid",
         {{transparent, "True"}, {"Oper.Switch.HybridModeFeature", "True"}},
         {ZEL_OM_VARNEL, ZEL_OM_TRANSPARENT, ZEL_OM_HYBRID}},
        {"hybrid alone", {{"Oper.Switch.HybridModeFeature", "True"}}, {ZEL_OM_VARNEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Features of the row before are still on the switch. Without this reset "hybrid alone"
        // would inherit the transparent key from the row above it and list three modes instead of
        // one.
        for (const char* key : {"Oper.Switch.Interop_1Feature", "Oper.Switch.Interop_2Feature", transparent,
                                "Oper.Switch.HybridModeFeature"}) {
            sw.set(key, "False");
        }
        connectWith(c.features);
        EXPECT_THAT(modes(caps()), ElementsAreArray(c.modes));
        disconnect();
    }
}

TEST_F(Setup, MissingRecordIsRefused) {
    connectWith({});
    // The services read would normally send ten commands, so the empty log at the end shows that
    // the missing record is noticed before the first of them.
    EXPECT_EQ(zel_swGetSetupCapabilities(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

// The order is the one in which the library reads the keys, and the expected command lists are
// built from it. Two words differ from the record: ExternalGUIEnable is the field UtilEnable, and
// CIMEnable is CIMAgentEnable.
constexpr const char* kWords[] = {"EmbeddedGUIEnable", "TelnetEnable", "ExternalGUIEnable", "SSHEnable",
                                  "SSLEnable",         "SNMPEnable",   "NTPEnable",         "CIMEnable",
                                  "FTPEnable",         "MSEnable"};

class Services : public Setup {
  protected:
    void SetUp() override {
        // The two sources hold opposite values in all ten flags, so a read that takes its value
        // from the wrong prefix is visible whichever flag it hits.
        for (const char* word : kWords) {
            sw.set(std::string("Config.Services.") + word, "False");
            sw.set(std::string("Default.Services.") + word, "True");
        }
        connectWith({{"Oper.Switch.ServicesFeature", "True"}});
    }

    // Builds the ten keys of one complete read, in the order of kWords.
    static std::vector<std::string> reads(const char* prefix) {
        std::vector<std::string> out;
        for (const char* word : kWords) out.push_back(std::string(prefix) + word);
        return out;
    }
};

// Lists the fields in the order of kWords, so position 2 is the external GUI and position 7 the
// CIM agent. The expected lists below depend on these positions.
std::vector<int> flags(const ZEL_SERVICES_CONFIG_T& c) {
    return {c.EmbeddedGUIEnable, c.TelnetEnable, c.UtilEnable,     c.SSHEnable, c.SSLEnable,
            c.SNMPEnable,        c.NTPEnable,    c.CIMAgentEnable, c.FTPEnable, c.MSEnable};
}

TEST_F(Services, ReadsCurrentOrDefaults) {
    // One flag that differs from its neighbours shows that values land in the right field:
    // SSHEnable is position 3.
    sw.set("Config.Services.SSHEnable", "True");
    ZEL_SERVICES_CONFIG_T config;
    ASSERT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, &config), ZEL_SUCCESS);
    EXPECT_THAT(flags(config), ElementsAre(0, 0, 0, 1, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(zel_swServicesGetConfig(handle, ZEL_TRUE, &config), ZEL_SUCCESS);
    EXPECT_THAT(flags(config), ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    // The log is not cleared between the two reads, so it holds twenty commands: the ten current
    // keys, then the ten defaults.
    std::vector<std::string> expected = reads("Config.Services.");
    for (const std::string& key : reads("Default.Services.")) expected.push_back(key);
    EXPECT_THAT(commands(), ElementsAreArray(expected));
}

TEST_F(Services, ReadStopsAtTheFirstRefusalWithPresetsAfterIt) {
    sw.fail("Config.Services.SSLEnable", 0x1B);
    // With everything on, the presets that are off stand out. The zeros at positions 4, 6 and 7
    // can only be presets; the ones at 5, 8 and 9 would look the same if they had been read.
    // Setting SSLEnable here does not lift its refusal.
    for (const char* word : kWords) sw.set(std::string("Config.Services.") + word, "True");
    ZEL_SERVICES_CONFIG_T config;
    EXPECT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, &config), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    // Read up to SSH; from SSL on the presets: off, on, off, off, on, on.
    EXPECT_THAT(flags(config), ElementsAre(1, 1, 1, 1, 0, 1, 0, 0, 1, 1));
}

TEST_F(Services, ChangingOneFlagSendsOnlyItUnderTheServicesEdit) {
    // An all-zero record equals what SetUp() stored, so UtilEnable is the one difference to the
    // switch.
    ZEL_SERVICES_CONFIG_T wanted{};
    wanted.UtilEnable = ZEL_TRUE;
    ASSERT_EQ(zel_swServicesSetConfig(handle, wanted), ZEL_SUCCESS);
    // The ten reads come before admin mode is requested: the library compares first and takes the
    // right to change things only when there is a change to make.
    std::vector<std::string> expected = reads("Config.Services.");
    for (const char* command :
         {"Cmd.Switch.ReqAdmin", "Cmd.Services.StartSetup", "Config.Services.ExternalGUIEnable.True",
          "Cmd.Services.SaveSetup", "Cmd.System.ActSetup", "Cmd.Switch.RelAdmin"}) {
        expected.push_back(command);
    }
    EXPECT_THAT(commands(), ElementsAreArray(expected));
    // Activation and release travel together.
    const auto received = fabric.received();
    // commands() lists the two commands separately. That they shared one message is visible only
    // in the received text, where a ";" joins them.
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const zel::sim::Received& r) {
        return r.text == "Cmd.System.ActSetup;Cmd.Switch.RelAdmin";
    }));
    EXPECT_EQ(sw.value("Config.Services.ExternalGUIEnable"), "True");
    ZEL_SERVICES_CONFIG_T now;
    ASSERT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, &now), ZEL_SUCCESS);
    EXPECT_THAT(flags(now), ElementsAre(0, 0, 1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Services, SameValuesSendOnlyTheReads) {
    ZEL_SERVICES_CONFIG_T wanted{};
    // Nothing differs, so no admin mode is requested and no edit is opened. A caller can write
    // back an unchanged record at the cost of ten reads.
    EXPECT_EQ(zel_swServicesSetConfig(handle, wanted), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAreArray(reads("Config.Services.")));
}

TEST_F(Services, RefusedSettingCancelsTheEditAndReleasesAdmin) {
    // The read and the write use the same key, so the answers are scripted in turn: the read gets
    // "False", and the write that follows is refused.
    sw.answers("Config.Services.SSHEnable", {zel::sim::Answer::of("False"), zel::sim::Answer::fail(0x1B)});
    ZEL_SERVICES_CONFIG_T wanted{};
    wanted.SSHEnable = ZEL_TRUE;
    wanted.MSEnable = ZEL_TRUE;
    EXPECT_EQ(zel_swServicesSetConfig(handle, wanted), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    const auto sent = commands();
    // MSEnable was still sent after the refused SSHEnable, so a refusal does not hold back the
    // later setting. The cancel is what keeps MSEnable off, and it goes out before admin mode is
    // given up.
    EXPECT_THAT(
        std::vector(sent.end() - 3, sent.end()),
        ElementsAre("Config.Services.MSEnable.True", "Cmd.Services.CancelSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Services.MSEnable"), "False");
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_THAT(sw.openEdits(), IsEmpty());
}

// Unlike the SNMP, temperature and mode changes, a services save that fails is cancelled.
TEST_F(Services, RefusedSaveIsCancelled) {
    sw.answers("Cmd.Services.SaveSetup", {zel::sim::Answer::fail(0x1B)});
    ZEL_SERVICES_CONFIG_T wanted{};
    wanted.MSEnable = ZEL_TRUE;
    EXPECT_EQ(zel_swServicesSetConfig(handle, wanted), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    const auto sent = commands();
    // No activation stands between the failed save and the cancel, so the refused change is not
    // put into effect.
    EXPECT_THAT(std::vector(sent.end() - 3, sent.end()),
                ElementsAre("Cmd.Services.SaveSetup", "Cmd.Services.CancelSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Services, SettingNeedsTheFeatureAndNoDeferredActivation) {
    // SetUp() connected with the feature on, and the library keeps what it learned then. Only a
    // new login makes it see the feature as off.
    disconnect();
    connectWith({{"Oper.Switch.ServicesFeature", "False"}});
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swServicesSetConfig(handle, ZEL_SERVICES_CONFIG_T{}), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_SERVICES not supported"));
    disconnect();
    connectWith({{"Oper.Switch.ServicesFeature", "True"}});
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    // Clears whatever beginning the deferral may have sent, so that the empty log below speaks for
    // the refused write alone, which does not even get as far as its reads.
    fabric.clearLog();
    EXPECT_EQ(zel_swServicesSetConfig(handle, ZEL_SERVICES_CONFIG_T{}), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

TEST_F(Setup, WithoutServicesDatabaseTwoSystemKeysOrNothing) {
    sw.set("Config.System.NTPClientEnable", "True");
    sw.set("Config.System.EmbeddedGUIEnable", "True");
    // At this revision two keys under Config.System stand in for the database. Both are set to
    // True because their presets are off, so positions 0 and 6 below can only come from the
    // switch.
    connectWith({{"Oper.Switch.ServicesFeature", "False"}}, 0x04010000);
    ZEL_SERVICES_CONFIG_T config;
    ASSERT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, &config), ZEL_SUCCESS);
    EXPECT_THAT(flags(config), ElementsAre(1, 1, 1, 0, 0, 1, 1, 0, 1, 1));
    EXPECT_THAT(commands(), ElementsAre("Config.System.NTPClientEnable", "Config.System.EmbeddedGUIEnable"));
    disconnect();
    connectWith({{"Oper.Switch.ServicesFeature", "False"}}, 0x04000000);
    // At 0x04000000 not even the two system keys are asked for. The record is filled all the same:
    // positions 0 and 6 fall from 1 back to their preset 0, so a caller gets presets together with
    // the error.
    EXPECT_EQ(zel_swServicesGetConfig(handle, ZEL_FALSE, &config), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(flags(config), ElementsAre(0, 1, 1, 0, 0, 1, 0, 0, 1, 1));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
