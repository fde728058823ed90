// The raw SML calls: texts the client composes itself, with the switch's raw SML numbers beside the
// result, against the simulated switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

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

class RawSml : public zel::test::FabricTest {};

TEST_F(RawSml, RawSingleCallsCarryTheClientsText) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.A", "a");
    sw.set("Oper.Switch.B", "b");
    fabric.clearLog();
    char* value = nullptr;
    int smlerror = 7;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.A;Oper.Switch.B", &value, &smlerror), ZEL_SUCCESS);
    EXPECT_STREQ(value, "a");
    EXPECT_EQ(smlerror, 0);
    zel_libFreeMemory(value);
    sw.answers("Cmd.Switch.X", {Answer::of("")});
    sw.answers("Cmd.Switch.Y", {Answer::of("")});
    EXPECT_EQ(zel_smlSet(handle, "Cmd.Switch.X;Cmd.Switch.Y", &smlerror), ZEL_SUCCESS);
    EXPECT_THAT(messages(), ElementsAre("Oper.Switch.A;Oper.Switch.B", "Cmd.Switch.X;Cmd.Switch.Y"));

    // 0x60 maps to success: a text is handed out all the same, and the raw number beside it.
    sw.fail("Oper.Switch.NotInAdmin", 0x60);
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.NotInAdmin", &value, &smlerror), ZEL_SUCCESS);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(smlerror, 0x60);
    zel_libFreeMemory(value);
}

TEST_F(RawSml, RawSingleCallsCheckTheirArguments) {
    connect();
    fabric.clearLog();
    char* value = reinterpret_cast<char*>(1);
    int smlerror = 7;
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_smlGet(handle, std::string(256, 'k').c_str(), &value, &smlerror), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(smlerror, -1);
    EXPECT_EQ(zel_smlGet(handle, nullptr, &value, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: command was NULL"));
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.A", nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: response was NULL"));
    EXPECT_EQ(zel_smlSet(handle, std::string(256, 'k').c_str(), &smlerror), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: command"));
    EXPECT_EQ(zel_smlSet(handle, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());

    // 255 characters are sent.
    const std::string longest = "Oper.Switch." + std::string(243, 'k');
    EXPECT_EQ(zel_smlGet(handle, longest.c_str(), &value, &smlerror), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(smlerror, 4);
    EXPECT_THAT(commands(), ElementsAre(longest));
    value = reinterpret_cast<char*>(1);
    smlerror = 7;
    EXPECT_EQ(zel_smlGet(nullptr, "Oper.Switch.A", &value, &smlerror), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(value, nullptr);  // a caller may free it whatever the result
    EXPECT_EQ(smlerror, -1);
    smlerror = 7;
    EXPECT_EQ(zel_smlSet(nullptr, "Cmd.Switch.X", &smlerror), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(smlerror, -1);
}

TEST_F(RawSml, BatchResults) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Long", std::string(300, 'v'));
    sw.fail("Oper.Switch.Refused", 5);
    ZEL_SML_TRANSACTION_T items[3] = {};
    std::strcpy(items[0].command, "Oper.Switch.Long");
    std::strcpy(items[1].command, "Oper.Switch.Refused");
    std::strcpy(items[2].command, "Oper.Switch.Long");
    EXPECT_EQ(zel_smlGetBatch(handle, items, 3), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(std::string(items[0].response), std::string(255, 'v'));
    EXPECT_EQ(items[0].smlerror, 0);
    EXPECT_EQ(items[1].smlerror, 5);  // an item's SML error is the client's to read
    EXPECT_EQ(items[2].smlerror, 0);

    // A setting batch fills only the SML errors.
    sw.answers("Cmd.Switch.X", {Answer::of("ignored")});
    ZEL_SML_TRANSACTION_T settings[2] = {};
    std::strcpy(settings[0].command, "Cmd.Switch.X");
    std::strcpy(settings[1].command, "Oper.Switch.Refused");
    std::strcpy(settings[0].response, "stale");
    EXPECT_EQ(zel_smlSetBatch(handle, settings, 2), ZEL_SUCCESS);
    EXPECT_EQ(settings[0].smlerror, 0);
    EXPECT_EQ(settings[1].smlerror, 5);
    EXPECT_EQ(std::string(settings[0].response, sizeof settings[0].response),
              std::string(sizeof settings[0].response, '\0'));
}

TEST_F(RawSml, BatchArgumentsAreCheckedBeforeAnythingIsSent) {
    connect();
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_SML_TRANSACTION_T items[2] = {};
    std::strcpy(items[0].command, "Oper.Switch.A");
    EXPECT_EQ(zel_smlGetBatch(handle, nullptr, 1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: transactionList was NULL"));
    EXPECT_EQ(zel_smlGetBatch(handle, items, 0), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: command count <= 0"));
    EXPECT_EQ(zel_smlSetBatch(handle, items, -1), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_smlGetBatch(handle, items, 2), ZEL_ERR_INVALID_VALUE);  // the second is empty
    std::memset(items[1].command, 'k', sizeof items[1].command);          // unterminated
    EXPECT_EQ(zel_smlSetBatch(handle, items, 2), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
}

// The switch answers three of five items; the second message, which carries the other two, fails.
TEST_F(RawSml, BatchWhoseSecondMessageFailsFillsNoItem) {
    // The library's clock runs 20 times as fast; the switch pings every five seconds of it.
    FastClock fast(20);
    fabric.setPingPeriod(250ms);
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.setItemCap(3);
    ZEL_SML_TRANSACTION_T items[5] = {};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(items[i].command, sizeof items[i].command, "Oper.Switch.Item%d", i);
        sw.set(items[i].command, "value");
    }
    sw.fault(Match::sml("Oper.Switch.Item3"), Fault::pass(std::nullopt, std::nullopt));  // the first message
    sw.fault(Match::sml("Oper.Switch.Item3"), Fault::drop(-1));
    fabric.clearLog();
    EXPECT_EQ(zel_smlGetBatch(handle, items, 5), ZEL_ERR_NO_RESPONSE);
    ASSERT_GE(messages().size(), 2u);
    EXPECT_EQ(messages()[1], "Oper.Switch.Item3;Oper.Switch.Item4");
    for (const ZEL_SML_TRANSACTION_T& item : items) {
        EXPECT_EQ(item.smlerror, -1);
        EXPECT_STREQ(item.response, "");
    }
}

}  // namespace
