// One value or one command at a time, and message groups exchanged whole, against the simulated switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "foundation/zel_clock.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Answer;
using zel::sim::Fault;
using zel::sim::Match;
using zel::test::FastClock;
using zel::test::TraceCapture;

class SmlAccess : public zel::test::FabricTest {
  protected:
    // The library's clock runs 20 times as fast; the switch pings every five seconds of it.
    void connectFast() {
        fabric.setPingPeriod(250ms);
        connect();
    }
};

std::size_t linesWith(const TraceCapture& trace, const std::string& part) {
    const auto lines = trace.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

TEST_F(SmlAccess, BusySwitchIsTriedTwentyTimesTwoHundredMillisecondsApart) {
    FastClock fast(20);
    connectFast();
    fabric.gateway().fail("Cmd.Switch.Busy", 21);  // admin mode held by another session
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_INFO);
    const auto start = zel::clock::now();
    EXPECT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.Busy"), ZEL_ERR_ADMIN_LOCKED);
    EXPECT_GE(zel::clock::now() - start, 4000ms);  // twenty sleeps, the last one too
    EXPECT_EQ(commands(), std::vector<std::string>(20, "Cmd.Switch.Busy"));
    EXPECT_EQ(linesWith(trace, "Got admin locked; retrying operation"), 20u);
}

TEST_F(SmlAccess, ActivationInProgressIsRetriedUntilTheValueComes) {
    FastClock fast(20);
    connectFast();
    fabric.gateway().answers("Cmd.Switch.Busy", {Answer::fail(51), Answer::fail(118), Answer::of("done")});
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_INFO);
    char value[1397] = "stale";
    EXPECT_EQ(zel_smlSetAttributeR(handle, "Cmd.Switch.Busy", value), ZEL_SUCCESS);
    EXPECT_STREQ(value, "done");
    EXPECT_EQ(commands().size(), 3u);
    EXPECT_EQ(linesWith(trace, "Got switch mode incompatible; retrying operation"), 2u);
}

TEST_F(SmlAccess, RetriesAreTracedAsInformationOnly) {
    FastClock fast(20);
    connectFast();
    fabric.gateway().answers("Cmd.Switch.Busy", {Answer::fail(21), Answer::fail(51), Answer::of("")});
    TraceCapture warnings(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.Busy"), ZEL_SUCCESS);
    EXPECT_FALSE(warnings.has("retrying"));
}

TEST_F(SmlAccess, OtherFailuresEndTheSettingAtOnce) {
    connect();
    fabric.gateway().fail("Cmd.Switch.Refused", 5);
    fabric.clearLog();
    TraceCapture info(ZEL_TRACE_INFO);
    char value[1397] = "stale";
    EXPECT_EQ(zel_smlSetAttributeR(handle, "Cmd.Switch.Refused", value), ZEL_ERR_INVALID_VALUE);
    EXPECT_STREQ(value, "");
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.Refused"));
    EXPECT_FALSE(info.has("retrying"));

    fabric.clearLog();
    EXPECT_EQ(zel_smlSetAttribute(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlSetAttributeR(handle, "Cmd.Switch.A;Cmd.Switch.Reset", value), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(SmlAccess, AttributeReadsItsValueOrTheMappedError) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Long", std::string(1400, 'v'));
    sw.fail("Oper.Switch.NotInAdmin", 0x60);
    sw.fail("Oper.Switch.Unknown", 4);
    char value[1397];
    EXPECT_EQ(zel_smlGetAttribute(handle, "Oper.Switch.Long", value), ZEL_SUCCESS);
    EXPECT_EQ(std::string(value), std::string(1396, 'v'));
    // An error number that maps to success comes with the empty text.
    std::strcpy(value, "stale");
    EXPECT_EQ(zel_smlGetAttribute(handle, "Oper.Switch.NotInAdmin", value), ZEL_SUCCESS);
    EXPECT_STREQ(value, "");
    std::strcpy(value, "stale");
    EXPECT_EQ(zel_smlGetAttribute(handle, "Oper.Switch.Unknown", value), ZEL_ERR_BAD_SML_CMD);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(zel_smlGetAttribute(handle, nullptr, value), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlGetAttribute(handle, "Oper.Switch.Long", nullptr), ZEL_ERR_INVALID_PARAMETER);

    sw.set("Oper.Switch.ConfigContext", "Edit");
    ZEL_SWITCH_CONTEXT_T context = ZEL_SCONTEXT_UNKNOWN;
    EXPECT_EQ(zel_smlGetSwitchConfigContext(handle, &context), ZEL_SUCCESS);
    EXPECT_EQ(context, ZEL_SCONTEXT_EDIT);
    sw.fail("Oper.Switch.ConfigContext", 4);
    EXPECT_EQ(zel_smlGetSwitchConfigContext(handle, &context), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(context, ZEL_SCONTEXT_EDIT);  // untouched
    EXPECT_EQ(zel_smlGetSwitchConfigContext(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(SmlAccess, NotificationSwitchesAreSingleSettings) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.answers("Notify.Switch.Test", {Answer::of(""), Answer::of("")});
    fabric.clearLog();
    EXPECT_EQ(zel_smlRegisterForNotification(handle, "Notify.Switch.Test", "7_100000c0dd00aa01"),
              ZEL_SUCCESS);
    EXPECT_EQ(zel_smlDeRegisterForNotification(handle, "Notify.Switch.Test", "7_100000c0dd00aa01"),
              ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Notify.Switch.Test.7_100000c0dd00aa01.Ack.True.Reg.True",
                                        "Notify.Switch.Test.7_100000c0dd00aa01.Ack.False.Reg.False"));

    // A composition beyond one command is refused unsent.
    fabric.clearLog();
    const std::string longTag(1396 - std::strlen("Notify.Switch.Test..Ack.True.Reg.True") + 1, 't');
    EXPECT_EQ(zel_smlRegisterForNotification(handle, "Notify.Switch.Test", longTag.c_str()),
              ZEL_ERR_INVALID_SML_CMD_LEN);
    EXPECT_EQ(zel_smlRegisterForNotification(handle, nullptr, "7_x"), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlDeRegisterForNotification(handle, "Notify.Switch.Test", nullptr),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

// The switch writes addresses with a type prefix only when it knows IPv6 addresses.
TEST_F(SmlAccess, AddressesAreWrittenAsTheSwitchKnowsThem) {
    connect();
    char text[35] = "stale";
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, "10.0.0.1"), "0a000001");
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, "2001:db8::1"), "20010db8000000000000000000000001");
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, nullptr), "");
    disconnect();

    fabric.gateway().set("Oper.Switch.IPv6Feature", "True");
    connect();
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, "10.0.0.1"), "1-0a000001");
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, "2001:db8::1"), "2-20010db8000000000000000000000001");
    EXPECT_STREQ(zel_smlCnvFromIPString(handle, text, "255.255.255.255"), "");
}

// A command that can be added but never packed fails the whole group before its first message, so no
// earlier setting of the group goes out alone.
TEST_F(SmlAccess, UnpackableCommandFailsTheGroupUnsent) {
    connect();
    ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreate(ZEL_MGT_SMLSET, 2);
    ASSERT_EQ(zel_smlMgAddCommand(mg, "Config.Switch.SymbolicName.x"), ZEL_SUCCESS);
    ASSERT_EQ(zel_smlMgAddCommand(mg, std::string(1396, 'k').c_str()), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_smlMgExchange(handle, mg, 5000), ZEL_ERR_INVALID_SML_CMD_LEN);
    EXPECT_EQ(mg->rspcount, 0);
    zel_smlMgFree(mg);
    EXPECT_THAT(commands(), IsEmpty());
}

// A reply with more items than its message carried commands must not move later answers.
TEST_F(SmlAccess, ItemsBeyondTheCommandsSentAreDropped) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    ZEL_SML_TRANSACTION_T items[6] = {};
    for (int i = 0; i < 6; ++i) {
        const std::string key = "Oper.Switch.Item" + std::to_string(i) + "." + std::string(230, 'k');
        std::snprintf(items[i].command, sizeof items[i].command, "%s", key.c_str());
        sw.set(key, "value" + std::to_string(i));
    }
    // Five commands fit the first message; its reply brings a sixth item.
    sw.fault(Match::sml(items[0].command), Fault::withText("w0#0;w1#0;w2#0;w3#0;w4#0;extra#0"));
    fabric.clearLog();
    ASSERT_EQ(zel_smlGetBatch(handle, items, 6), ZEL_SUCCESS);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_STREQ(items[4].response, "w4");
    EXPECT_STREQ(items[5].response, "value5");
}

}  // namespace
