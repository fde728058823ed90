// Port and Ethernet counters: the decimal keys, the hexadecimal counter texts, the 64-bit helpers and
// the trace of a poll.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/zel_trace.h"
#include "port/port_fixture.h"
#include "port/zel_port.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::kUnknownKey;
using zel::test::TraceCapture;

// The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 0 give 4294967296.
uint64_t value(const ZEL_INT64& counter) {
    return (static_cast<uint64_t>(counter.high) << 32) | counter.low;
}

// Sixteen digits and the terminator fill the 17 bytes exactly. The zero padding gives all fields
// the same width, which the length sums in the short-text test rely on.
std::string hex16(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A counter text of `fields` fields in which field k holds k in its high and its low word.
std::string counterText(int fields) {
    // Since both words hold the index, a value taken from the wrong field or with a lost half is
    // noticed. A text of n fields is 17n - 1 characters long.
    std::string text;
    for (int k = 0; k < fields; ++k) {
        if (k != 0) text += ',';
        text += hex16((static_cast<uint64_t>(k) << 32) | static_cast<uint64_t>(k));
    }
    return text;
}

// Fields count from 1 and are written in decimal, but the library reads them as hexadecimal. Field
// 41 is the text "41" and comes back as 0x41, which is why the expectations below look like
// decimal numbers with a prefix.
std::string ethText(int fields) {
    std::string text;
    for (int k = 0; k < fields; ++k) text += (k == 0 ? "" : ",") + std::to_string(k + 1);
    return text;
}

// The seeded decimal keys hold distinct values, so a counter stored in the wrong field shows up.
// The long counter text is passed in because its length is what the tests vary.
class PortCounters : public zel::test::PortTest {
  protected:
    void describeCounters(const std::string& text) {
        seed({{"Oper.UserPort.0.3.RxFramePerf", "1"},
              {"Oper.UserPort.0.3.TxFramePerf", "2"},
              {"Oper.UserPort.0.3.RxBytePerf", "2500000000"},
              {"Oper.UserPort.0.3.TxBytePerf", "18446744073709551615"},
              {"Oper.UserPort.0.3.BBCR_FrameFailures", "5"},
              {"Oper.UserPort.0.3.BBCR_RRDYFailures", "6"},
              {"Oper.UserPort.0.3.FlowErrors", "7"},
              {"Oper.UserPort.0.3.ShortFramesIn", "8"},
              {"Oper.UserPort.0.3.LongFramesIn", "9"},
              {"Oper.UserPort.0.3.C64.Counters", text}});
    }

    ZEL_PORT_COUNTERS_T read(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_PORT_COUNTERS_T counters;
        // Counters that the switch does not supply must be set to zero by the call; the pattern
        // exposes one that is merely left alone.
        std::memset(&counters, 0x5A, sizeof counters);
        EXPECT_EQ(zel_swPortGetCounters(handle, 3, &counters), expected);
        return counters;
    }
};

TEST_F(PortCounters, DecimalKeysAndTheCounterText) {
    // The indices run from 0 to 48, so the last two fields, 47 and 48, are the hard zoning
    // counters.
    describeCounters(counterText(49));
    open();
    const ZEL_PORT_COUNTERS_T c = read();
    EXPECT_THAT(commands(),
                ElementsAre("Oper.UserPort.0.3.RxFramePerf", "Oper.UserPort.0.3.TxFramePerf",
                            "Oper.UserPort.0.3.RxBytePerf", "Oper.UserPort.0.3.TxBytePerf",
                            "Oper.UserPort.0.3.BBCR_FrameFailures", "Oper.UserPort.0.3.BBCR_RRDYFailures",
                            "Oper.UserPort.0.3.FlowErrors", "Oper.UserPort.0.3.ShortFramesIn",
                            "Oper.UserPort.0.3.LongFramesIn", "Oper.UserPort.0.3.C64.Counters"));
    // Rebuilds the value counterText() put in field k, with k in both words.
    const auto field = [](uint64_t k) { return (k << 32) | k; };
    EXPECT_EQ(value(c.RxFrameRate), 1u);
    // A byte rate beyond 31 bits keeps its value, and one beyond 64 bits stays at the largest.
    EXPECT_EQ(value(c.RxByteRate), 2500000000u);
    // The seeded text is 2^64 - 1, the largest value both words can hold together.
    EXPECT_EQ(value(c.TxByteRate), UINT64_MAX);
    EXPECT_EQ(value(c.SmoothingOverflowErrors), 7u);
    EXPECT_EQ(value(c.FramesTruncated), 8u);
    EXPECT_EQ(value(c.FramesTooLong), 9u);
    EXPECT_EQ(value(c.TotalRxFrames), field(34));
    EXPECT_EQ(value(c.TotalTxFrames), field(33));
    EXPECT_EQ(value(c.AlInitAttempts), field(2));
    EXPECT_EQ(value(c.NumberOfflineSequences), field(38));
    // Field 19 feeds two members of the record, this one and the next.
    EXPECT_EQ(value(c.InvalidTxWords), field(19));
    EXPECT_EQ(value(c.DecodeErrors), field(19));
    EXPECT_EQ(value(c.HardZoningViolations), field(47));
    EXPECT_EQ(value(c.HardZoningToss), field(48));
    // Words counted in the text become bytes.
    EXPECT_EQ(value(c.TotalRxBytes), 4 * field(36));
    EXPECT_EQ(value(c.TotalTxBytes), 4 * field(35));
    // These have no source among the keys asked for, so zero here means cleared and not measured.
    for (const ZEL_INT64* none : {&c.RxPeakFrameRate, &c.DelimiterErrors, &c.BBCredit0, &c.LossOfSignal}) {
        EXPECT_EQ(value(*none), 0u);
    }
}

// A complete text needs 39 fields, or 39 * 17 - 1 = 662 characters. The last case keeps 660: field
// 38 starts at 646, so 14 of its 16 digits are left. Those are the three numbers in the trace:
// length, whole fields and leftover digits.
TEST_F(PortCounters, ShortTextsAreTracedAndReadAsFarAsTheyGo) {
    struct Case {
        std::string text;
        bool traced;
    } cases[] = {
        {counterText(39), false},               // 662 characters
        {counterText(39) + ",", false},         // 663
        {counterText(39).substr(0, 660), true}  // 38 fields and a cut one
    };
    describeCounters("");
    open();
    for (const Case& c : cases) {
        // Created anew for each case, so a message from one text cannot satisfy the check of
        // another.
        TraceCapture trace(ZEL_TRACE_ERRS);
        sw.set("Oper.UserPort.0.3.C64.Counters", c.text);
        // A short text is traced but does not fail the call; the counters before the cut are still
        // delivered.
        const ZEL_PORT_COUNTERS_T counters = read();
        // Field 47 is missing from all three texts, so it reads as zero without a complaint.
        EXPECT_EQ(value(counters.HardZoningViolations), 0u);
        EXPECT_EQ(value(counters.TotalRxFrames), (34ull << 32) | 34u);
        if (c.traced) {
            EXPECT_THAT(trace.text(), HasSubstr("Bad C64.Counters: 660 38 14"));
            EXPECT_THAT(trace.text(), HasSubstr("Not enough counters: 38, should be 39."));
            // A cut field is dropped, not read from its remaining digits, which would give a wrong
            // count that looks plausible.
            EXPECT_EQ(value(counters.NumberOfflineSequences), 0u);  // field 38 is cut
        } else {
            EXPECT_THAT(trace.text(), Not(HasSubstr("C64")));
            EXPECT_EQ(value(counters.NumberOfflineSequences), (38ull << 32) | 38u);
        }
    }
    // A refused key, unlike a short text, does end the call with the switch's error.
    sw.answers("Oper.UserPort.0.3.FlowErrors", {Answer::fail(kNotAllowed)});
    read(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_EQ(zel_swPortGetCounters(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(PortCounters, APollKeepsItsDumpsOutButNeverTouchesTheClientsLevel) {
    describeCounters(counterText(49));
    open();
    // The client asks for the level at which dumps would normally be written, so their absence
    // comes from the poll.
    TraceCapture trace(ZEL_TRACE_MSGS);
    read();
    const std::string polled = trace.text();
    EXPECT_THAT(polled, HasSubstr("Polling port 3."));
    EXPECT_THAT(polled, Not(HasSubstr(" O> ")));
    EXPECT_EQ(zel_traceGetLevel(), ZEL_TRACE_MSGS);
    // Outside a poll the dumps come back.
    ZEL_PORT_CONFIG_CAPS_T caps{};
    // The result does not matter here; the call just has to exchange something with the switch
    // outside a poll.
    zel_swPortGetConfigCaps(handle, 3, &caps);
    EXPECT_THAT(trace.text(), HasSubstr(" O> "));
}

TEST_F(PortCounters, ClearingRunsUnderAdminAndTheSwitchStartsAgain) {
    describeCounters(counterText(49));
    open();
    // Clearing takes admin rights but no edit session, since no configuration is saved or
    // activated.
    EXPECT_EQ(zel_swPortClearCounters(handle, 3), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.ClearCounters", "Cmd.Switch.RelAdmin"));
    const ZEL_PORT_COUNTERS_T c = read();
    EXPECT_EQ(value(c.TotalRxFrames), 0u);
    // The rate was 2500000000 before, so the decimal keys are reset along with the counter text.
    EXPECT_EQ(value(c.RxByteRate), 0u);

    // Starts at 0 so that the 1 below must have been written by the call.
    unsigned int interval = 0;
    EXPECT_EQ(zel_swGetRateInterval(handle, &interval), ZEL_SUCCESS);
    EXPECT_EQ(interval, 1u);
    EXPECT_EQ(zel_swSetRateInterval(handle, 1), ZEL_SUCCESS);
    // One is the interval accepted here and two is refused, while setting the value already in
    // force succeeds.
    EXPECT_EQ(zel_swSetRateInterval(handle, 2), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swGetRateInterval(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// Quieting has to work beside the client's level and not by saving and restoring it. Otherwise
// overlapping polls could restore a wrong level or undo a change the client made meanwhile.
TEST(PollTrace, OverlappingPollsNeverWriteTheClientsLevel) {
    zel_traceSetLevel(ZEL_TRACE_MSGS);
    {
        zel::trace::QuietScope first;
        {
            zel::trace::QuietScope second;
            EXPECT_FALSE(zel::trace::at(ZEL_TRACE_MSGS));
            EXPECT_TRUE(zel::trace::at(ZEL_TRACE_INFO));
        }
        // The end of the inner scope must not lift the quiet; that waits for the last one.
        EXPECT_FALSE(zel::trace::at(ZEL_TRACE_MSGS));  // the other poll still runs
        zel_traceSetLevel(ZEL_TRACE_WARNINGS);         // the client's change during a poll holds
        // Warnings are already less detailed than a poll allows, so the client's level takes
        // effect unchanged.
        EXPECT_EQ(zel::trace::effectiveLevel(), ZEL_TRACE_WARNINGS);
        // Back to the detailed level, so the check after the scope shows that the muting has
        // ended.
        zel_traceSetLevel(ZEL_TRACE_MSGS);
    }
    EXPECT_TRUE(zel::trace::at(ZEL_TRACE_MSGS));
    EXPECT_EQ(zel_traceGetLevel(), ZEL_TRACE_MSGS);
    // The level outlives this test, so it is switched off for those that run later.
    zel_traceSetLevel(ZEL_TRACE_NONE);
}

TEST(Counter64, WordsAndTexts) {
    ZEL_INT64 sum{};
    // The words are given high first. Adding 1 to a full low word must carry, giving high 1 and
    // low 0.
    const ZEL_INT64 a{0, 0xFFFFFFFF};
    const ZEL_INT64 b{0, 1};
    zel_add64(&sum, &a, &b);
    EXPECT_EQ(sum.high, 1u);
    EXPECT_EQ(sum.low, 0u);
    const ZEL_INT64 top{0xFFFFFFFF, 0xFFFFFFFF};
    zel_add64(&sum, &top, &b);  // wraps
    EXPECT_EQ(value(sum), 0u);

    ZEL_INT64 read{};
    // A short text is aligned to the right, so two digits land in the low word.
    zel_HexToUINT64(&read, "1F");
    EXPECT_EQ(read.high, 0u);
    EXPECT_EQ(read.low, 31u);
    zel_HexToUINT64(&read, "0123456789abcdef");
    EXPECT_EQ(read.high, 0x01234567u);
    EXPECT_EQ(read.low, 0x89abcdefu);
    // The pair "12" gives 0x12, and "g4" gives 0 but still takes up its byte, so the result is
    // 0x1200 and not 0x12.
    zel_HexToUINT64(&read, "12g4");  // a pair ends at its first non-digit
    EXPECT_EQ(read.low, 0x1200u);
    // This is 2^32, the first value that needs the high word.
    zel_DecToUINT64(&read, "4294967296");
    EXPECT_EQ(read.high, 1u);
    EXPECT_EQ(read.low, 0u);
}

// Sets up the two conditions for these counters, the FCOE feature on the switch and an EXG port.
// The tests then remove them or vary the firmware version and the number of fields.
class EthCounters : public zel::test::PortTest {
  protected:
    EthCounters() {
        feature("FCOE");
        seed({{"Oper.UserPort.0.3.HWType", "EXG"}});
    }
    ZEL_ETH_PORT_COUNTERS_T read(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_ETH_PORT_COUNTERS_T counters{};
        EXPECT_EQ(zel_swPortGetEthCounters(handle, 3, &counters), expected);
        return counters;
    }
};

TEST_F(EthCounters, FieldsInRecordOrderAndFipCountersFromTheirFirmware) {
    sw.set("Oper.UserPort.0.3.EXG.Counters", ethText(57));
    open();
    ZEL_ETH_PORT_COUNTERS_T c = read();
    // The hardware type is asked for first, as it decides whether the counters may be read at all.
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.HWType", "Oper.UserPort.0.3.EXG.Counters"));
    EXPECT_EQ(value(c.Login), 1u);
    EXPECT_EQ(value(c.TotalErrors), 0x41u);
    // The text does carry 57 fields, so it is the firmware version and not the data that leaves
    // these out.
    EXPECT_EQ(value(c.SolicitationsReceived), 0u);  // firmware 8 has none
    disconnect();

    // Set between two connections, so the new session starts with the newer firmware.
    sw.set("Oper.Switch.ActiveVer", "V10.1.244.0.16");
    connect();
    c = read();
    // The FIP counters follow directly after TotalErrors, from field 42 up to field 57.
    EXPECT_EQ(value(c.SolicitationsReceived), 0x42u);
    EXPECT_EQ(value(c.VNPortFKATOVViolation), 0x57u);
    {
        TraceCapture trace(ZEL_TRACE_ERRS);
        // The newer firmware should also send the FIP fields, so 41 fields are now too few and the
        // call fails. The base counters read before the gap are still stored.
        sw.set("Oper.UserPort.0.3.EXG.Counters", ethText(41));
        c = read(ZEL_ERR_INVALID_RESPONSE);
        EXPECT_THAT(trace.text(), HasSubstr("Missing FIP Counter: SolicitationsReceived"));
        EXPECT_EQ(value(c.TotalErrors), 0x41u);
    }
    sw.set("Oper.UserPort.0.3.EXG.Counters", ethText(40));
    read(ZEL_ERR_INVALID_RESPONSE);
}

TEST_F(EthCounters, OnlyFcoePortsOfFcoeSwitches) {
    sw.set("Oper.UserPort.0.3.EXG.Counters", ethText(41));
    open();
    // The answers are used up in order, one for each of the three reads below.
    sw.answers("Oper.UserPort.0.3.HWType",
               {Answer::of("GL"), Answer::fail(kUnknownKey), Answer::fail(kNotAllowed)});
    read(ZEL_SMLERR_PORT_OPER_NOT_ALLOWED);
    // Firmware that does not know the hardware type has only FC ports; any other failure is the result.
    read(ZEL_SMLERR_PORT_OPER_NOT_ALLOWED);
    read(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_EQ(zel_swPortGetEthCounters(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
    disconnect();

    feature("FCOE", false);
    open();
    // The pointer is null here as well, yet the result differs from the one above: the feature is
    // checked first, and no query reaches the switch.
    EXPECT_EQ(zel_swPortGetEthCounters(handle, 3, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), ElementsAre());
}

}  // namespace
