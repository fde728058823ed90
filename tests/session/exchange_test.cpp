#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/zel_admin.h"
#include "session/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using zel::sim::Fault;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::sim::Match;

class Exchange : public zel::test::FabricTest {};

TEST_F(Exchange, ALateAnswerIsNotTakenByTheNextRequest) {
    zel::test::FastClock fast(20);
    fabric.setPingPeriod(250ms);  // five seconds of the library's time
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.First", "first");
    sw.set("Oper.Switch.Second", "second");
    // The first answer comes after its caller's deadline, while the second request waits behind it.
    sw.fault(Match::sml("Oper.Switch.First"), Fault::delayed(900ms));
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.First", &value, nullptr), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Second", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "second");
    zel_libFreeMemory(value);
}

TEST_F(Exchange, RepliesCutShortAreCompletedByFurtherMessages) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.setItemCap(2);
    ZEL_SML_TRANSACTION_T items[5] = {};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(items[i].command, sizeof items[i].command, "Oper.Switch.Item%d", i);
        sw.set(items[i].command, "value" + std::to_string(i));
    }
    ASSERT_EQ(zel_smlGetBatch(handle, items, 5), ZEL_SUCCESS);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].smlerror, 0);
        EXPECT_EQ(std::string(items[i].response), "value" + std::to_string(i));
    }
}

TEST_F(Exchange, ACommandCannotSmuggleAnother) {
    connect();
    ZEL_SML_TRANSACTION_T items[1] = {};
    std::snprintf(items[0].command, sizeof items[0].command, "Config.Switch.SymbolicName.x;Cmd.Switch.Reset");
    fabric.clearLog();
    EXPECT_EQ(zel_smlSetBatch(handle, items, 1), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), ElementsAre());
}

// Deferred activations are owed by the connection that recorded them, never by another switch's.
TEST(DeferredPerConnection, FinalizeIssuesOnlyItsOwnActivations) {
    const std::unique_ptr<zel::sim::Fabric> firstFabric = zel::test::openFabric(0, 1);
    const std::unique_ptr<zel::sim::Fabric> secondFabric = zel::test::openFabric(0, 2);
    zel::sim::Fabric& first = *firstFabric;
    zel::sim::Fabric& second = *secondFabric;
    ZEL_SWITCH_HANDLE_T a = nullptr;
    ZEL_SWITCH_HANDLE_T b = nullptr;
    ASSERT_EQ(zel_IPConnect(first.address().c_str(), kUser, kPassword, &a), ZEL_SUCCESS);
    ASSERT_EQ(zel_IPConnect(second.address().c_str(), kUser, kPassword, &b), ZEL_SUCCESS);
    first.gateway().set("Config.Switch.SymbolicName", "old");
    ASSERT_EQ(zel_beginDeferredActivation(a), ZEL_SUCCESS);
    ASSERT_EQ(zel_beginDeferredActivation(b), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtConfigTransactionSingle(a, "Config.Switch.SymbolicName.new", ZEL_MGMT_SWITCH_DB, 5000),
              ZEL_SUCCESS);
    second.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(b), ZEL_SUCCESS);
    std::vector<std::string> sentToSecond;
    for (const std::string& command : second.commands()) {
        if (command != "Oper.Switch.Nop") sentToSecond.push_back(command);
    }
    EXPECT_THAT(sentToSecond, ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.RelAdmin"));
    first.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(a), ZEL_SUCCESS);
    std::vector<std::string> sentToFirst;
    for (const std::string& command : first.commands()) {
        if (command != "Oper.Switch.Nop") sentToFirst.push_back(command);
    }
    EXPECT_THAT(sentToFirst,
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(first.gateway().value("Config.Switch.SymbolicName"), "new");
    EXPECT_EQ(zel_Disconnect(a), ZEL_SUCCESS);
    EXPECT_EQ(zel_Disconnect(b), ZEL_SUCCESS);
}

}  // namespace
