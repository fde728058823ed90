// A port's transceiver: its identity, its diagnostics and its memory pages, read twice to be sure and
// written under admin mode in one setup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "port/port_fixture.h"

namespace {

using testing::ElementsAre;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::kUnknownKey;

// Gives the lower-case hex text of consecutive byte values, two digits to a byte, so the default
// of 32 bytes makes 64 characters. The mask wraps the values past 0xFF: chunkText(254, 3) is
// "feff00".
std::string chunkText(int first, int bytes = 32) {
    std::string text;
    // Two digits and the terminating zero; the mask below keeps a value from needing a third
    // digit.
    char digits[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", (first + i) & 0xFF);
        text += digits;
    }
    return text;
}

// The tests work on port 3: the keys seeded under "Oper.UserPort.0.3." and the port number passed
// to the library must stay in step.
class Transceiver : public zel::test::PortTest {
  protected:
    // Leaves out SFPPartNumber and EthMediaSpeeds on purpose: Attributes checks what the library
    // makes of keys the switch does not know.
    void describeModule() {
        seed({{"Oper.UserPort.0.3.GBICType", "8Gb/s SWL LC"},
              {"Oper.UserPort.0.3.SFPVendor", "OPTICO"},
              {"Oper.UserPort.0.3.SFPVendorID", "0x00c0dd"},
              {"Oper.UserPort.0.3.SFPRev", "A"},
              {"Oper.UserPort.0.3.MediaModuleType", "SFPWithSerialID"},
              {"Oper.UserPort.0.3.MediaSpeeds", "2Gb/s,4Gb/s,8Gb/s"}});
    }

    // Seeds one 128-byte page as four keys, SFPData0_31 to SFPData96_127. Without a prefix byte i
    // holds the value i; with one it holds i + 0x80, so a read of the wrong page shows in its
    // first byte.
    void describePages(const std::string& prefix = "") {
        for (int first = 0; first < 128; first += 32) {
            sw.set("Oper.UserPort.0.3." + prefix + "SFPData" + std::to_string(first) + "_" +
                       std::to_string(first + 31),
                   chunkText(first + (prefix.empty() ? 0 : 0x80)));
        }
    }

    ZEL_TRANSCEIVER_ATTRIBUTES_T attributes(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_TRANSCEIVER_ATTRIBUTES_T attrs;
        // The fill makes a field the library leaves untouched differ from the empty strings and
        // zero counts the tests expect.
        std::memset(&attrs, 0x5A, sizeof attrs);
        // The record is returned after a failure too, so that a test can check which fields were
        // written before the refusal.
        EXPECT_EQ(zel_swTransceiverGetAttributes(handle, 3, &attrs), expected);
        return attrs;
    }
};

TEST_F(Transceiver, Attributes) {
    describeModule();
    open();
    ZEL_TRANSCEIVER_ATTRIBUTES_T attrs = attributes();
    // The list is exact, so it also shows that each key is read once and that the unknown part
    // number, fourth in order, does not end the read.
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.GBICType", "Oper.UserPort.0.3.SFPVendor",
                                        "Oper.UserPort.0.3.SFPVendorID", "Oper.UserPort.0.3.SFPPartNumber",
                                        "Oper.UserPort.0.3.SFPRev", "Oper.UserPort.0.3.MediaModuleType",
                                        "Oper.UserPort.0.3.MediaSpeeds", "Oper.UserPort.0.3.EthMediaSpeeds"));
    EXPECT_STREQ(attrs.TransceiverCode, "8Gb/s SWL LC");
    EXPECT_EQ(attrs.TransceiverType, ZEL_PMT_SFP);
    EXPECT_STREQ(attrs.Vendor, "OPTICO");
    // The text "0x00c0dd" is read as a hexadecimal number.
    EXPECT_EQ(attrs.VendorID, 0xc0ddu);
    EXPECT_STREQ(attrs.PartNumber, "");  // unreadable, and no error
    EXPECT_STREQ(attrs.Revision, "A");
    // Only the first SupportedSpeedsCount entries are compared; the test says nothing about the
    // rest of the array.
    EXPECT_THAT(std::vector<ZEL_LINKSPEED_T>(attrs.SupportedSpeeds,
                                             attrs.SupportedSpeeds + attrs.SupportedSpeedsCount),
                ElementsAre(ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_8GIG));
    // The key for the Ethernet speeds is unknown, which counts as no speeds and not as an error.
    EXPECT_EQ(attrs.SupportedEthSpeedsCount, 0);

    // An unknown module without FC speeds is no module.
    sw.answers("Oper.UserPort.0.3.MediaModuleType", {Answer::of("Unknown")});
    // Both answers are needed for this case: the type is "Unknown" and the speeds key is not
    // there. The call itself still succeeds.
    sw.answers("Oper.UserPort.0.3.MediaSpeeds", {Answer::fail(kUnknownKey)});
    EXPECT_EQ(attributes().TransceiverType, ZEL_PMT_NOT_INSTALLED);
    // Unlike an unknown key, a refusal ends the call with its own error. The vendor name is read
    // before the vendor ID and so is already in the record.
    sw.answers("Oper.UserPort.0.3.SFPVendorID", {Answer::fail(kNotAllowed)});
    attrs = attributes(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_STREQ(attrs.Vendor, "OPTICO");  // what came before stays
    EXPECT_EQ(zel_swTransceiverGetAttributes(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(Transceiver, AnEmptyPortReportsItsTypeOnly) {
    describeModule();
    // Must follow describeModule(), whose value for the same key it replaces.
    sw.set("Oper.UserPort.0.3.GBICType", "NotInstalled");
    // A trap: reading the vendor would fail the call, so success shows that the read stops at the
    // module type.
    sw.fail("Oper.UserPort.0.3.SFPVendor", kNotAllowed);
    open();
    const ZEL_TRANSCEIVER_ATTRIBUTES_T attrs = attributes();
    // The answer comes from GBICType alone, as MediaModuleType still says "SFPWithSerialID".
    EXPECT_EQ(attrs.TransceiverType, ZEL_PMT_NOT_INSTALLED);
    EXPECT_STREQ(attrs.TransceiverCode, "NotInstalled");
    // Empty in spite of the 0x5A fill, so the record is cleared even where no key is read.
    EXPECT_STREQ(attrs.Vendor, "");
    EXPECT_EQ(attrs.SupportedSpeedsCount, 0);
}

TEST_F(Transceiver, DiagnosticsOfTheReportedSensors) {
    // Temp is reported and has all its keys, one of them not a number. Vcc has a reading but is
    // marked not valid, so that reading must not reach the record.
    seed({{"Oper.UserPort.0.3.DDM.Supported", "True"},
          {"Oper.UserPort.0.3.DDM.Calibration", "Internal"},
          {"Oper.UserPort.0.3.DDM.PowerMeasurementType", "Average"},
          {"Oper.UserPort.0.3.DDM.TempValid", "True"},
          {"Oper.UserPort.0.3.DDM.Temp", "41.5"},
          {"Oper.UserPort.0.3.DDM.TempHighAlarm", "90"},
          {"Oper.UserPort.0.3.DDM.TempLowAlarm", "-5.25"},
          {"Oper.UserPort.0.3.DDM.TempHighWarn", "n/a"},
          {"Oper.UserPort.0.3.DDM.TempLowWarn", "0"},
          {"Oper.UserPort.0.3.DDM.TempFlags", "HighWarning"},
          {"Oper.UserPort.0.3.DDM.VccValid", "False"},
          {"Oper.UserPort.0.3.DDM.Vcc", "3.3"}});
    // The other sensors' keys are unknown: not reported, they are not looked at.
    sw.set("Oper.UserPort.0.3.DDM.TxBiasValid", "True");
    // TxBias is marked valid, so it gets its reading and its four limits here and its flags below.
    for (const char* part :
         {"TxBias", "TxBiasHighAlarm", "TxBiasLowAlarm", "TxBiasHighWarn", "TxBiasLowWarn"}) {
        sw.set(std::string("Oper.UserPort.0.3.DDM.") + part, "7");
    }
    sw.set("Oper.UserPort.0.3.DDM.TxBiasFlags", "Normal");
    open();
    ZEL_TRANSCEIVER_DIAGNOSTICS_T d;
    std::memset(&d, 0x5A, sizeof d);
    ASSERT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, &d), ZEL_SUCCESS);
    const std::vector<std::string> asked = commands();
    // The support question comes first, then calibration and power type, then five sensors with
    // seven keys each: valid, reading, four limits, flags. That is 1 + 2 + 5 * 7 = 38. Sensors
    // therefore start at index 3, 10, 17, 24 and 31. Keys of unreported sensors are sent as well;
    // just their answers are ignored.
    ASSERT_EQ(asked.size(), 1u + 37u);
    EXPECT_EQ(asked[3], "Oper.UserPort.0.3.DDM.TempValid");
    EXPECT_EQ(asked[10], "Oper.UserPort.0.3.DDM.VccValid");
    EXPECT_EQ(asked.back(), "Oper.UserPort.0.3.DDM.RxPowerFlags");
    EXPECT_EQ(d.CalibrationMethod, ZEL_DDMC_INTERNAL);
    EXPECT_EQ(d.PowerMeasurementType, ZEL_DDMP_AVERAGE);
    EXPECT_EQ(d.TempValid, ZEL_TRUE);
    EXPECT_FLOAT_EQ(d.Temp, 41.5F);
    EXPECT_FLOAT_EQ(d.TempLowAlarm, -5.25F);
    EXPECT_FLOAT_EQ(d.TempHighWarn, 0.0F);  // not a number
    EXPECT_EQ(d.TempStatus, ZEL_DDMS_HIGHWARNING);
    EXPECT_EQ(d.VoltageValid, ZEL_FALSE);
    // The switch holds 3.3 here, but VccValid is "False", so the field is zero.
    EXPECT_FLOAT_EQ(d.Voltage, 0.0F);
    EXPECT_EQ(d.TxBiasStatus, ZEL_DDMS_NORMAL);
    // An unknown valid key means the sensor is not reported; it does not fail the call.
    EXPECT_EQ(d.RxPowerValid, ZEL_FALSE);

    // A reported sensor whose reading is refused fails the call.
    sw.answers("Oper.UserPort.0.3.DDM.TxBiasLowWarn", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, &d), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    // Calibration belongs to no sensor, so its refusal does not depend on a valid flag.
    sw.answers("Oper.UserPort.0.3.DDM.Calibration", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, &d), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(Transceiver, DiagnosticsNeedTheSwitchAndThePort) {
    sw.set("Oper.UserPort.0.3.DDM.Supported", "False");
    open();
    // The port is asked before the record is looked at.
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.DDM.Supported"));
    // A refused question is passed on as the switch's error and is not turned into "not
    // supported".
    sw.answers("Oper.UserPort.0.3.DDM.Supported", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, nullptr), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    // The feature is changed between two connections. With it off the call is turned down without
    // asking the port.
    disconnect();
    feature("MediaDDM", false);
    open();
    EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, 3, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), ElementsAre());
}

TEST_F(Transceiver, PagesAreReadTwiceAndFollowedByZeros) {
    describePages();
    describePages("A2_");
    open();
    // Filled with 0xEE so that the zeros expected in the second half must have been written by the
    // call.
    std::vector<unsigned char> page(256, 0xEE);
    ASSERT_EQ(zel_swPortGetSFPData(handle, 3, page.data(), 256), ZEL_SUCCESS);
    const std::vector<std::string> asked = commands();
    // Two copies of four chunks. Index 3 is the last chunk of the first copy, so a whole page is
    // read before the second copy starts; chunks are not repeated one by one.
    ASSERT_EQ(asked.size(), 8u);
    EXPECT_EQ(asked[0], "Oper.UserPort.0.3.SFPData0_31");
    EXPECT_EQ(asked[3], "Oper.UserPort.0.3.SFPData96_127");
    EXPECT_EQ(asked[7], "Oper.UserPort.0.3.SFPData96_127");
    for (int i = 0; i < 128; ++i) EXPECT_EQ(page[static_cast<std::size_t>(i)], i);
    for (int i = 128; i < 256; ++i) EXPECT_EQ(page[static_cast<std::size_t>(i)], 0);

    fabric.clearLog();
    ASSERT_EQ(zel_swPortGetSFPA2Data(handle, 3, page.data(), 128), ZEL_SUCCESS);
    EXPECT_EQ(commands()[3], "Oper.UserPort.0.3.A2_SFPData96_127");
    // 0x80 is the first byte of the A2_ page; the buffer held 0 there from the read before.
    EXPECT_EQ(page[0], 0x80);

    unsigned char small[128];
    fabric.clearLog();
    // Each call has one bad argument, and all four get the same code, unlike the write call, which
    // tells them apart. 127 is one byte short of a page.
    EXPECT_EQ(zel_swPortGetSFPData(nullptr, 3, small, 128), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortGetSFPData(handle, -1, small, 128), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortGetSFPA2Data(handle, 3, small, 127), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortGetSFPData(handle, 3, nullptr, 128), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), ElementsAre());
}

TEST_F(Transceiver, BadChunksAndChangingPages) {
    describePages();
    open();
    unsigned char page[128];
    // This fill has to outlast every failed read below, up to the last check of the test.
    std::memset(page, 0xEE, sizeof page);
    // 31 bytes are 62 digits, two short of a chunk. An empty text, tried next, is reported
    // differently, as no data.
    sw.answers("Oper.UserPort.0.3.SFPData64_95", {Answer::of(chunkText(64, 31))});
    EXPECT_EQ(zel_swPortGetSFPData(handle, 3, page, 128), ZEL_ERR_INVALID_RESPONSE);
    sw.answers("Oper.UserPort.0.3.SFPData64_95", {Answer::of("")});
    EXPECT_EQ(zel_swPortGetSFPData(handle, 3, page, 128), ZEL_ERR_NO_DATA);
    sw.answers("Oper.UserPort.0.3.SFPData0_31", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(zel_swPortGetSFPData(handle, 3, page, 128), ZEL_SMLERR_OPERATION_NOT_ALLOWED);

    // Every try catches the page while it changes.
    constexpr int kAnswers = 10;  // two copies on each of the five tries
    std::vector<Answer> flipping;
    flipping.reserve(kAnswers);
    // Even answers start at byte 0 and odd ones at byte 1. A try reads this chunk twice, so its
    // two copies differ in every try; an odd number of reads per try would break the pattern.
    for (int i = 0; i < kAnswers; ++i) flipping.push_back(Answer::of(chunkText(i % 2)));
    sw.answers("Oper.UserPort.0.3.SFPData0_31", flipping);
    fabric.clearLog();
    EXPECT_EQ(zel_swPortGetSFPData(handle, 3, page, 128), ZEL_ERR_INVALID_RESPONSE);
    // Five tries of two copies with four chunks each: a difference in the first chunk does not cut
    // a copy short.
    EXPECT_EQ(commands().size(), 5u * 8u);
    // The caller's buffer is left as it was when no two copies agree.
    EXPECT_EQ(page[0], 0xEE);
}

TEST_F(Transceiver, APageWrittenIsReadBack) {
    // Has to be set before open(); without it the write is turned down, as WritesNeedTheFeature
    // shows.
    feature("WritableSFPData");
    describePages();
    open();
    unsigned char page[128];
    // Runs from 0xFF down to 0x80, while the seeded page holds 0x00 to 0x7F. No byte is the same
    // in both, so reading back the seeded page could not pass. The second chunk starts at 0xFF -
    // 32 = 0xDF, hence "dfde" below.
    for (int i = 0; i < 128; ++i) page[i] = static_cast<unsigned char>(0xFF - i);
    ASSERT_EQ(zel_swPortSetSFPData(handle, 3, page, 128), ZEL_SUCCESS);
    EXPECT_THAT(
        commands(),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.StartSetupSFPData",
                    "Cmd.UserPort.0.3.SFPData0_31." +
                        std::string("fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0efeeedecebeae9e8e7e6e5e4e3e2e1e0"),
                    testing::StartsWith("Cmd.UserPort.0.3.SFPData32_63.dfde"),
                    testing::StartsWith("Cmd.UserPort.0.3.SFPData64_95."),
                    testing::StartsWith("Cmd.UserPort.0.3.SFPData96_127."), "Cmd.UserPort.0.3.WriteSFPData",
                    "Cmd.Switch.RelAdmin"));
    unsigned char back[128] = {};
    ASSERT_EQ(zel_swPortGetSFPData(handle, 3, back, 128), ZEL_SUCCESS);
    EXPECT_EQ(std::memcmp(back, page, 128), 0);

    // A refused chunk cancels the setup, releases admin mode and is the result.
    sw.fail("Cmd.UserPort.0.3.SFPData64_95", kNotAllowed);
    fabric.clearLog();
    EXPECT_EQ(zel_swPortSetSFPData(handle, 3, page, 128), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    const std::vector<std::string> sent = commands();
    // As many commands as in a successful write. The refused chunk is at index 4, yet the cancel
    // comes at index 6, where WriteSFPData would stand, so the setup does not stop right at the
    // refusal.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[6], "Cmd.UserPort.0.3.CancelSetupSFPData");
    EXPECT_EQ(sent[7], "Cmd.Switch.RelAdmin");
    EXPECT_FALSE(sw.adminHeld());

    // Here each bad argument has its own code, where the read gives one code for all.
    EXPECT_EQ(zel_swPortSetSFPData(handle, 3, nullptr, 128), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortSetSFPData(handle, -1, page, 128), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swPortSetSFPData(handle, 3, page, 127), ZEL_ERR_BUFFER_TOO_SMALL);

    fabric.clearLog();
    // Needs admin mode but no setup, so a single command stands between request and release.
    EXPECT_EQ(zel_swTransceiverRemoved(handle, 3), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.SFPRemoved", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_swTransceiverRemoved(handle, -1), ZEL_ERR_INVALID_VALUE);
}

TEST_F(Transceiver, WritesNeedTheFeature) {
    open();
    unsigned char page[128] = {};
    EXPECT_EQ(zel_swPortSetSFPData(handle, 3, page, 128), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swTransceiverRemoved(handle, 3), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    // Not even admin mode is requested when the feature is off.
    EXPECT_THAT(commands(), ElementsAre());
}

}  // namespace
