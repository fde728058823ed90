// Switch configuration: the read of the configuration or its defaults, and the write of only what
// differs, end to end against the simulated switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "switch/switch_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::test::Chassis;

// The settings among the commands the switch received, in order.
std::vector<std::string> settings(const std::vector<std::string>& all) {
    std::vector<std::string> found;
    for (const std::string& command : all) {
        // A read sends the bare key and a write appends the value as one more part, so the dots
        // tell them apart: "Config.Switch.R_A_TOV" has two and is skipped,
        // "Config.Switch.R_A_TOV.9000" has three and is kept.
        if (command.rfind("Config.Switch.", 0) == 0 && std::count(command.begin(), command.end(), '.') > 2) {
            found.push_back(command);
        }
    }
    return found;
}

// Tests take a record from current(), alter the fields under test and hand it to write(). The
// record has to start as a fresh read: the write sends what differs from the switch, so a stale or
// blank field would go out as a change of its own.
class Config : public zel::test::SwitchTest {
  protected:
    ZEL_SWITCH_CONFIG_T current() {
        ZEL_SWITCH_CONFIG_T config;
        // Filled with a pattern first, so that a field the call leaves alone shows up as garbage
        // and can't pass for a zero or a ZEL_FALSE that was really stored.
        std::memset(&config, 0x5A, sizeof config);
        // EXPECT and not ASSERT, since the fatal form returns without a value and doesn't compile
        // in a function that returns one.
        EXPECT_EQ(zel_swSwitchGetConfig(handle, ZEL_FALSE, &config), ZEL_SUCCESS);
        return config;
    }

    // Writes `config` and tells which settings went out.
    std::vector<std::string> write(const ZEL_SWITCH_CONFIG_T& config, ZEL_RESULT_T expected = ZEL_SUCCESS) {
        // Drops the reads that came before, so both the returned settings and a later sent() in
        // the test speak of this write alone.
        fabric.clearLog();
        EXPECT_EQ(zel_swSwitchSetConfig(handle, config), expected);
        // Checked after refused writes as well as accepted ones: neither outcome may leave admin
        // mode held or an edit open on the switch.
        EXPECT_FALSE(sw.adminHeld());
        EXPECT_THAT(sw.openEdits(), IsEmpty());
        return settings(commands());
    }
};

TEST_F(Config, CurrentConfigurationOfAFixedSwitch) {
    open();
    const ZEL_SWITCH_CONFIG_T config = current();
    // The match is exact, in order and number. The three FCoE keys are missing because this switch
    // lacks the feature, yet their fields are still stored, as the last three checks of this test
    // show against the 0x5A fill.
    EXPECT_THAT(commands(),
                ElementsAre("Config.Switch.SymName", "Config.Switch.AdminState", "Config.Switch.R_A_TOV",
                            "Config.Switch.R_T_TOV", "Config.Switch.E_D_TOV", "Config.Switch.FS_TOV",
                            "Config.Switch.DS_TOV", "Config.Switch.DomainID", "Config.Switch.DomainIDLock",
                            "Config.Switch.PriPriority", "Config.Switch.FdmiEnable",
                            "Config.Switch.BcastEnable", "Config.Switch.MFSHardEnable",
                            "Config.Switch.NonSW2Legacy", "Config.Switch.AutoLoopInhibit",
                            "Config.Switch.DNSRouteDelay", "Config.Switch.EnforceMediaSpeeds"));
    EXPECT_STREQ(config.SymbolicName, "sim-1");
    EXPECT_EQ(config.SwitchState, ZEL_SS_ONLINE);
    EXPECT_EQ(config.RATimeout, 10000u);
    EXPECT_EQ(config.EDTimeout, 2000u);
    EXPECT_EQ(config.DomainID, 1);
    EXPECT_EQ(config.PriPriority, 254);
    EXPECT_EQ(config.FDMIEnable, ZEL_TRUE);
    EXPECT_EQ(config.LegacyAddrEnable, ZEL_TRUE) << "the switch says non-legacy is False";
    EXPECT_EQ(config.DNSRouteDelay, 0);
    EXPECT_EQ(config.AutoBalanceTOV, 0u);
    EXPECT_EQ(config.RequireEnodeMacConfig, ZEL_FALSE);
    EXPECT_EQ(config.MACRedirectMode, ZEL_MAC_REDIRECT_UNKNOWN);
}

TEST_F(Config, FcoeSwitchDefaultsHaveNoFcoeKeys) {
    sw.set("Oper.Switch.FCOEFeature", "True");
    open(Chassis::Fixed, 0x09010000);
    ZEL_SWITCH_CONFIG_T config{};
    ASSERT_EQ(zel_swSwitchGetConfig(handle, ZEL_TRUE, &config), ZEL_SUCCESS);
    // Asking for the defaults moves every key from "Config." to "Default." and stops at the
    // seventeen common ones, even though the feature and the revision would allow the FCoE keys in
    // the current configuration.
    EXPECT_EQ(commands().size(), 17u);
    EXPECT_EQ(commands().front(), "Default.Switch.SymName");
    EXPECT_FALSE(sent("Config.Switch.AutoBalanceTOV"));
    EXPECT_STREQ(config.SymbolicName, "switch");
    EXPECT_EQ(config.AutoBalanceTOV, 0u);
    EXPECT_EQ(config.RequireEnodeMacConfig, ZEL_FALSE);
    EXPECT_EQ(config.MACRedirectMode, ZEL_MAC_REDIRECT_UNKNOWN);

    fabric.clearLog();
    sw.set("Config.Switch.AutoBalanceTOV", "30");
    config = current();
    // With the same session the current configuration does go on to the FCoE keys, the redirect
    // mode being the last one asked.
    EXPECT_THAT(commands().back(), "Config.Switch.MACRedirectMode");
    EXPECT_TRUE(sent("Config.Switch.RequireEnodeMacConfig"));
    EXPECT_EQ(config.AutoBalanceTOV, 30u);
    EXPECT_EQ(config.MACRedirectMode, ZEL_MAC_REDIRECT_BALANCE);

    // Only ZEL_TRUE itself selects the defaults. The value 2, which a plain truth test would take
    // for true, reads the current configuration just as ZEL_FALSE does.
    for (const ZEL_BOOLEAN_T notDefaults : {ZEL_FALSE, static_cast<ZEL_BOOLEAN_T>(2)}) {
        fabric.clearLog();
        ASSERT_EQ(zel_swSwitchGetConfig(handle, notDefaults, &config), ZEL_SUCCESS);
        EXPECT_EQ(commands().front(), "Config.Switch.SymName");
    }
}

TEST_F(Config, ChangedFieldIsTheOnlySettingAndReadsBack) {
    open();
    ZEL_SWITCH_CONFIG_T config = current();
    config.RATimeout = 9000;
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.R_A_TOV.9000"));
    EXPECT_TRUE(sent("Cmd.Switch.RelAdmin"));
    EXPECT_EQ(current().RATimeout, 9000u);
    // The inner current() runs before write() clears the log, so its reads don't count. Writing
    // back what was just read must find no difference.
    EXPECT_THAT(write(current()), IsEmpty());
    EXPECT_FALSE(sent("Cmd.Switch.ReqAdmin")) << "nothing to change, no transaction";
}

// A name of 32 characters, which the record holds, is read back whole.
TEST_F(Config, NameOfThirtyTwoCharactersRoundTrips) {
    open();
    const std::string name(32, 'n');
    ZEL_SWITCH_CONFIG_T config = current();
    // 32 characters and the terminator make 33 bytes, which fill the field exactly.
    std::memcpy(config.SymbolicName, name.c_str(), name.size() + 1);
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.SymName." + name));
    const ZEL_SWITCH_CONFIG_T back = current();
    EXPECT_EQ(std::string(back.SymbolicName), name);
    EXPECT_THAT(write(back), IsEmpty());
}

TEST_F(Config, NamesTheSwitchCannotTakeAreRefusedBeforeAnythingIsSent) {
    open();
    ZEL_SWITCH_CONFIG_T config = current();
    std::memset(config.SymbolicName, 'x', sizeof config.SymbolicName);  // 33 characters, unterminated
    // A second change that could be sent by itself. The switch still holding 10000 at the end
    // shows that a refused name stops the whole record, not just its own setting.
    config.RATimeout = 1;
    write(config, ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_FALSE(sent("Cmd.Switch.ReqAdmin"));

    // A ';' would end the setting and start a command of the caller's choosing under admin mode.
    std::strcpy(config.SymbolicName, "a;Cmd.Switch.Reset");
    write(config, ZEL_ERR_INVALID_VALUE);
    EXPECT_FALSE(sent("Cmd.Switch.ReqAdmin"));
    EXPECT_EQ(sw.value("Config.Switch.R_A_TOV"), "10000");
}

TEST_F(Config, LegacyAddressingIsTheSwitchsOpposite) {
    open();
    sw.set("Config.Switch.NonSW2Legacy", "True");
    ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_EQ(config.LegacyAddrEnable, ZEL_FALSE);
    config.LegacyAddrEnable = ZEL_TRUE;
    // The inversion has to happen on the way out too: ZEL_TRUE is sent as "False". Inverting in
    // one direction only would make the next read return the opposite of what was written.
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.NonSW2Legacy.False"));
    EXPECT_EQ(current().LegacyAddrEnable, ZEL_TRUE);
}

TEST_F(Config, TransparentModeRefusesFabricSettingsOnly) {
    sw.set("Config.Switch.TransparentMode", "True");
    open();
    ZEL_SWITCH_CONFIG_T config = current();
    ZEL_SWITCH_CONFIG_T renamed = config;
    std::strcpy(renamed.SymbolicName, "edge");
    renamed.DomainID = 7;
    // Two fields differ here, and the refusal covers the record as a whole: the new name doesn't
    // go out ahead of the domain.
    EXPECT_THAT(write(renamed, ZEL_ERR_NOT_SUPPORTED_BY_MODE), IsEmpty());
    EXPECT_FALSE(sent("Cmd.Switch.ReqAdmin"));
    // The unary plus turns each lambda into a plain function pointer. Without it the three have
    // different types and the braced list has no common element type to deduce.
    for (auto change : {+[](ZEL_SWITCH_CONFIG_T& c) { c.PriPriority = 1; },
                        +[](ZEL_SWITCH_CONFIG_T& c) { c.DNSRouteDelay = 4; },
                        +[](ZEL_SWITCH_CONFIG_T& c) { c.FDMIEnable = ZEL_FALSE; }}) {
        // Each change is made on a fresh copy, so every refusal is due to one field alone.
        ZEL_SWITCH_CONFIG_T changed = config;
        change(changed);
        EXPECT_THAT(write(changed, ZEL_ERR_NOT_SUPPORTED_BY_MODE), IsEmpty());
    }
    config.EDTimeout = 2500;
    config.EnforceTransceiverSpeeds = ZEL_TRUE;
    EXPECT_THAT(write(config),
                ElementsAre("Config.Switch.E_D_TOV.2500", "Config.Switch.EnforceMediaSpeeds.True"));
}

// Revisions on both sides of the route delay's and the media speeds' gates.
TEST_F(Config, SettingsTheFirmwareLacksKeepTheirAbsentValue) {
    open(Chassis::Fixed, 0x04000000);
    ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_FALSE(sent("Config.Switch.DNSRouteDelay"));
    EXPECT_TRUE(sent("Config.Switch.AutoLoopInhibit"));
    // -1 marks a route delay the firmware doesn't have, as opposed to 0, which is a delay read
    // from the switch further down.
    EXPECT_EQ(config.DNSRouteDelay, -1);
    config.RTTimeout = 200;
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.R_T_TOV.200")) << "-1 needs no setting";
    config = current();
    config.DNSRouteDelay = 5;
    // Any value but the absent one is an error for a setting the firmware lacks; it isn't dropped
    // in silence. The delay then goes back to -1 so that the next refusal can come from the media
    // speeds alone.
    write(config, ZEL_ERR_INVALID_VALUE);
    config.DNSRouteDelay = -1;
    config.EnforceTransceiverSpeeds = ZEL_TRUE;
    write(config, ZEL_ERR_INVALID_VALUE);
    disconnect();

    open(Chassis::Fixed, 0x04010000);
    // The record has to be read again after the reconnection: the delay is now a real setting, and
    // the -1 from the older revision is no longer its value.
    config = current();
    EXPECT_TRUE(sent("Config.Switch.DNSRouteDelay"));
    EXPECT_FALSE(sent("Config.Switch.EnforceMediaSpeeds"));
    EXPECT_EQ(config.DNSRouteDelay, 0);
    config.DNSRouteDelay = 40;
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.DNSRouteDelay.40"));
}

// A setting the switch lacks takes its absent value in its turn: after a refusal before it, it stays zero.
TEST_F(Config, FailedReadLeavesZeroAfterTheFailure) {
    sw.set("Oper.Switch.FCOEFeature", "True");
    open(Chassis::Fixed, 0x04000000);
    struct Case {
        const char* refused;
        int routeDelay;
    };
    // The two refusals lie on either side of the route delay in the order of reading. When
    // AutoLoopInhibit fails, the delay's turn hasn't come and it stays 0; when
    // RequireEnodeMacConfig fails, the delay has already been given its -1.
    for (const Case& c :
         {Case{"Config.Switch.AutoLoopInhibit", 0}, Case{"Config.Switch.RequireEnodeMacConfig", -1}}) {
        SCOPED_TRACE(c.refused);
        sw.fail(c.refused, zel::test::kBadValue);
        ZEL_SWITCH_CONFIG_T config;
        std::memset(&config, 0x5A, sizeof config);
        EXPECT_EQ(zel_swSwitchGetConfig(handle, ZEL_FALSE, &config), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(config.DNSRouteDelay, c.routeDelay);
        EXPECT_EQ(config.AutoBalanceTOV, 0u);
        EXPECT_EQ(config.MACRedirectMode, 0) << "its turn is the last";
        // The refusal stays scripted until it is taken back; left in place, it would end the next
        // case's read too early, and the final current() as well.
        sw.unscript(c.refused);
    }
    // The same session without a refusal gives both absent values, so the zeros above came from
    // the early end of the read and not from the revision.
    const ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_EQ(config.DNSRouteDelay, -1);
    EXPECT_EQ(config.MACRedirectMode, ZEL_MAC_REDIRECT_UNKNOWN);
}

TEST_F(Config, WithoutFdmiOnlyFalseIsAccepted) {
    sw.set("Oper.Switch.FDMIFeature", "False");
    open();
    ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_FALSE(sent("Config.Switch.FdmiEnable"));
    EXPECT_EQ(config.FDMIEnable, ZEL_FALSE);
    config.FDMIEnable = ZEL_TRUE;
    write(config, ZEL_ERR_INVALID_VALUE);
    config.FDMIEnable = ZEL_FALSE;
    config.FSTimeout = 6000;
    // With the field back at ZEL_FALSE the record is accepted, and only the time-out goes out: no
    // FdmiEnable setting is sent to a switch without the feature.
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.FS_TOV.6000"));
}

// Hard MFS is read on one platform only but written on any.
TEST_F(Config, HardMfsReadAndWriteGatesDiffer) {
    open(Chassis::Bladed);
    ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_FALSE(sent("Config.Switch.MFSHardEnable"));
    config.MFSHardEnable = ZEL_TRUE;
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.MFSHardEnable.True"));
    // Looks into the simulated switch itself, because a read through the library doesn't ask for
    // this key on a bladed switch and couldn't confirm the write.
    EXPECT_EQ(sw.value("Config.Switch.MFSHardEnable"), "True");
}

TEST_F(Config, FcoeSettingsAfterTheOthersAndDroppedElsewhere) {
    sw.set("Oper.Switch.FCOEFeature", "True");
    open(Chassis::Fixed, 0x09000C00);
    ZEL_SWITCH_CONFIG_T config = current();
    config.PriPriority = 3;
    config.RequireEnodeMacConfig = ZEL_TRUE;
    config.MACRedirectMode = ZEL_MAC_REDIRECT_ALWAYS;
    EXPECT_THAT(write(config),
                ElementsAre("Config.Switch.PriPriority.3", "Config.Switch.RequireEnodeMacConfig.True",
                            "Config.Switch.MACRedirectMode.Always"));
    EXPECT_EQ(current().MACRedirectMode, ZEL_MAC_REDIRECT_ALWAYS);
    disconnect();

    sw.set("Oper.Switch.FCOEFeature", "False");
    open();
    config = current();
    config.RequireEnodeMacConfig = ZEL_TRUE;
    config.MACRedirectMode = ZEL_MAC_REDIRECT_NEVER;
    // Without the feature, changed FCoE fields are passed over and the call still succeeds, unlike
    // a route delay the firmware lacks, which is refused.
    EXPECT_THAT(write(config), IsEmpty());
}

TEST_F(Config, RefusedReadEndsTheCallAndSendsNoSetting) {
    open();
    sw.fail("Config.Switch.DomainID", zel::test::kUnknownKey);
    ZEL_SWITCH_CONFIG_T config;
    std::memset(&config, 0x5A, sizeof config);
    EXPECT_EQ(zel_swSwitchGetConfig(handle, ZEL_FALSE, &config), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(config.DSTimeout, 5000u) << "read before the refusal";
    EXPECT_EQ(config.PriPriority, 0) << "cleared, not read";
    EXPECT_EQ(config.MACRedirectMode, 0) << "not asked of this switch, and its turn came after the refusal";
    // Gives the write something to change. It still sends nothing, because the scripted refusal of
    // the domain also ends the write's own look at the switch, before admin mode is requested.
    config.RATimeout = 1;
    EXPECT_THAT(write(config, ZEL_ERR_BAD_SML_CMD), IsEmpty());
    EXPECT_FALSE(sent("Cmd.Switch.ReqAdmin"));
    // The refusal is still scripted, so getting the parameter error instead shows that the pointer
    // is checked before the switch is asked.
    EXPECT_EQ(zel_swSwitchGetConfig(handle, ZEL_FALSE, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// The other side of the redirect mode's and the balancing time-out's gates.
TEST_F(Config, RedirectModeAndBalancingJustBelowTheirGates) {
    sw.set("Oper.Switch.FCOEFeature", "True");
    open(Chassis::Fixed, 0x08FFFFFF);
    ZEL_SWITCH_CONFIG_T config = current();
    EXPECT_TRUE(sent("Config.Switch.RequireEnodeMacConfig"));
    EXPECT_FALSE(sent("Config.Switch.MACRedirectMode"));
    EXPECT_FALSE(sent("Config.Switch.AutoBalanceTOV"));
    EXPECT_EQ(config.MACRedirectMode, ZEL_MAC_REDIRECT_UNKNOWN);
    config.MACRedirectMode = ZEL_MAC_REDIRECT_ALWAYS;
    config.RequireEnodeMacConfig = ZEL_TRUE;
    // Two fields changed, one setting sent: below its gate the redirect mode is ignored without an
    // error.
    EXPECT_THAT(write(config), ElementsAre("Config.Switch.RequireEnodeMacConfig.True"));
    // A fresh read clears the ignored redirect mode from the record, leaving the balancing
    // time-out as the only difference. That field is treated the other way: a non-zero value below
    // its gate is an error.
    config = current();
    config.AutoBalanceTOV = 20;
    write(config, ZEL_ERR_INVALID_VALUE);
}

}  // namespace
