// The NTP client and the temperature monitor of the System database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the NTP client and temperature monitor calls against seeded current and default values.
// Both writes run the same System edit under admin mode: start, settings, save, activate, release.
// The temperature write reads the current values first, while the NTP write goes straight to the
// edit. Features are changed before ready(), and the command log shows which path a call took.
class SystemSettings : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        sw.set("Config.System.NTPServerIP", "0a000063");
        sw.set("Default.System.NTPServerIP", "00000000");
        sw.set("Config.System.NTPClientEnable", "True");
        sw.set("Default.System.NTPClientEnable", "False");
        // Three bases on purpose: 0x3c is 3*16 + 12 = 60, the leading zero makes 0106 octal, 1*64
        // + 6 = 70, and the defaults are decimal.
        sw.set("Config.System.TempWarning", "0x3c");
        sw.set("Config.System.TempFailure", "0106");
        sw.set("Config.System.TempMonEnable", "True");
        sw.set("Default.System.TempWarning", "55");
        sw.set("Default.System.TempFailure", "65");
        sw.set("Default.System.TempMonEnable", "False");
    }
};

TEST_F(SystemSettings, NtpReadAndChange) {
    ready();
    ZEL_NTP_CONFIG_T c{};
    ASSERT_EQ(zel_swNTPGetConfig(handle, ZEL_FALSE, &c), ZEL_SUCCESS);
    // The key holds one octet in two hex digits: 0a is 10 and 63 is 99.
    EXPECT_STREQ(c.IPAddress, "10.0.0.99");
    EXPECT_EQ(c.ClientEnabled, ZEL_TRUE);
    ASSERT_EQ(zel_swNTPGetConfig(handle, ZEL_TRUE, &c), ZEL_SUCCESS);
    EXPECT_EQ(c.ClientEnabled, ZEL_FALSE);
    // The log was not cleared between the two reads, so it shows both, current before default.
    EXPECT_THAT(commands(), ElementsAre("Config.System.NTPServerIP", "Config.System.NTPClientEnable",
                                        "Default.System.NTPServerIP", "Default.System.NTPClientEnable"));
    fabric.clearLog();
    std::strcpy(c.IPAddress, "10.0.0.7");
    c.ClientEnabled = ZEL_TRUE;
    ASSERT_EQ(zel_swNTPSetConfig(handle, c), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.System.StartSetup",
                            "Config.System.NTPServerIP.0a000007", "Config.System.NTPClientEnable.True",
                            "Cmd.System.SaveSetup", "Cmd.System.ActSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.System.NTPServerIP"), "0a000007");
}

TEST_F(SystemSettings, NtpAddressTakesThePrefixOfIpv6Switches) {
    sw.set("Oper.Switch.IPv6Feature", "True");
    ready();
    ZEL_NTP_CONFIG_T c{};
    std::strcpy(c.IPAddress, "10.0.0.7");
    ASSERT_EQ(zel_swNTPSetConfig(handle, c), ZEL_SUCCESS);
    // The eight digits are the same as without the feature; only 1- is put in front.
    EXPECT_EQ(sw.value("Config.System.NTPServerIP"), "1-0a000007");
}

TEST_F(SystemSettings, NtpNeedsItsFeature) {
    sw.set("Oper.Switch.NTPClientFeature", "False");
    ready();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_NTP_CONFIG_T c{};
    // The missing feature decides before any traffic, so the zero-filled configuration is not
    // sent.
    EXPECT_EQ(zel_swNTPSetConfig(handle, c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swNTPGetConfig(handle, ZEL_FALSE, &c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_NTP not supported"));
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(SystemSettings, TemperatureReadsAnyBaseAndIsReadAgainBeforeTheChange) {
    ready();
    ZEL_TEMP_MON_CONFIG_T c{};
    ASSERT_EQ(zel_swTempMonGetConfig(handle, ZEL_FALSE, &c), ZEL_SUCCESS);
    EXPECT_EQ(c.TempWarning, 60U);
    EXPECT_EQ(c.TempFailure, 70U);
    EXPECT_EQ(c.TempMonEnable, ZEL_TRUE);
    fabric.clearLog();
    // One above the warning of 60, the smallest gap that passes, since a failure value at or below
    // the warning is refused. The values go out in decimal, whatever base they were read in.
    c.TempFailure = 61;
    ASSERT_EQ(zel_swTempMonSetConfig(handle, c), ZEL_SUCCESS);
    EXPECT_THAT(
        commands(),
        ElementsAre("Config.System.TempWarning", "Config.System.TempFailure", "Config.System.TempMonEnable",
                    "Cmd.Switch.ReqAdmin", "Cmd.System.StartSetup", "Config.System.TempWarning.60",
                    "Config.System.TempFailure.61", "Config.System.TempMonEnable.True",
                    "Cmd.System.SaveSetup", "Cmd.System.ActSetup", "Cmd.Switch.RelAdmin"));
    ASSERT_EQ(zel_swTempMonGetConfig(handle, ZEL_TRUE, &c), ZEL_SUCCESS);
    EXPECT_EQ(c.TempWarning, 55U);
}

TEST_F(SystemSettings, TemperatureChecksAndFailures) {
    ready();
    // Equal values are refused by the library itself: failure has to lie strictly above warning.
    ZEL_TEMP_MON_CONFIG_T c{60, 60, ZEL_TRUE};
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swTempMonSetConfig(handle, c), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: TempFailure <= TempWarning"));
    EXPECT_THAT(commands(), IsEmpty());

    c.TempFailure = 80;
    // The first answer serves the read that precedes the edit; the second refuses the write of the
    // same key with 0x9D.
    sw.answers("Config.System.TempFailure", {zel::sim::Answer::of("70"), zel::sim::Answer::fail(0x9D)});
    EXPECT_EQ(zel_swTempMonSetConfig(handle, c), ZEL_SMLERR_TEMP_SETTING);
    EXPECT_THAT(tail(2), ElementsAre("Cmd.System.CancelSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_STREQ(zel_strerror(ZEL_SMLERR_TEMP_SETTING),
                 "Temperature setting error - Warning must be <= Failure setting");

    // A failed save is released, not cancelled.
    fabric.clearLog();
    sw.answers("Cmd.System.SaveSetup", {zel::sim::Answer::fail(0x1B)});
    EXPECT_EQ(zel_swTempMonSetConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_THAT(tail(2), ElementsAre("Cmd.System.SaveSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());

    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_swTempMonSetConfig(handle, c), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    // The open deferred activation is what gets reported, even for a zero-filled configuration.
    // Only writes are barred, as the temperature read below shows.
    EXPECT_EQ(zel_swNTPSetConfig(handle, ZEL_NTP_CONFIG_T{}), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_swTempMonGetConfig(handle, ZEL_FALSE, &c), ZEL_SUCCESS);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

}  // namespace
