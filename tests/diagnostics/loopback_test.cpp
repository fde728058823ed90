// The loop-back test: the port's state, the registration, the test's start and the wait for its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "client/zel_eventwait.h"
#include "session/zel_connection.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::Not;
using zel::sim::Fault;
using zel::sim::Match;

class LoopBack : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        zel::sim::Switch sw = fabric.gateway();
        if (enhanced) sw.set("Oper.Switch.EnhancedDiagsFeature", "True");
        sw.set("Oper.UserPort.0.3.OperState", "Diagnostics");
        sw.set("Oper.UserPort.0.4.OperState", "Online");
        connect();
        wwn = zel::sim::wwnText(sw.wwn());
        fabric.clearLog();
    }

    zel::sim::Event done(const std::string& text) const {
        zel::sim::Event event;
        event.code = enhanced ? 60 : 19;
        event.port = 3;
        event.text = text;
        return event;
    }
    // The switch reports the test done right after answering `command`.
    void doneAfter(const std::string& command, const std::string& text) {
        fabric.gateway().fault(Match::sml(command), Fault::pass(std::nullopt, done(text)));
    }
    std::string tag() const { return std::string(enhanced ? "60_" : "19_") + wwn; }
    std::string key() const {
        return enhanced ? "Notify.UserPort.TestDone." : "Notify.UserPort.LoopbackDone.";
    }
    std::string registration() const { return key() + tag() + ".Ack.True.Reg.True"; }
    std::string withdrawal() const { return key() + tag() + ".Ack.False.Reg.False"; }

    bool enhanced = false;
    std::string wwn;
};

class EnhancedLoopBack : public LoopBack {
  protected:
    EnhancedLoopBack() { enhanced = true; }
};

TEST_F(LoopBack, APassedTestIsReportedAndEverythingIsUndone) {
    doneAfter("Cmd.UserPort.0.3.TestInternal", "PASSED");
    ZEL_BOOLEAN_T passed = ZEL_FALSE;
    ASSERT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_SUCCESS);
    EXPECT_EQ(passed, ZEL_TRUE);
    // The session acknowledges the event, at its own time, with the registration's own text.
    std::vector<std::string> sent = commands();
    const auto ack =
        std::find(std::find(sent.begin(), sent.end(), registration()) + 1, sent.end(), registration());
    ASSERT_NE(ack, sent.end());
    sent.erase(ack);
    EXPECT_THAT(
        sent,
        ElementsAre("Oper.UserPort.0.3.OperState", registration(), "Cmd.Switch.ReqAdmin",
                    "Config.UserPort.0.3.Test.StopOnError.True", "Config.UserPort.0.3.Test.FrameCount.100",
                    "Config.UserPort.0.3.Test.FrameSize.256", "Config.UserPort.0.3.Test.Pattern.Default",
                    "Cmd.UserPort.0.3.TestInternal", "Cmd.Switch.RelAdmin", withdrawal()));
    EXPECT_EQ(handle->listenerCompareFunc, nullptr);
    EXPECT_THAT(fabric.gateway().registrations(), Not(testing::Contains(tag())));
}

TEST_F(LoopBack, APassedTestWhoseWithdrawalFailsReturnsTheWithdrawalsError) {
    doneAfter("Cmd.UserPort.0.3.TestInternal", "Passed");
    fabric.gateway().fail(withdrawal(), zel::sim::smlerr::kBadValue);
    ZEL_BOOLEAN_T passed = ZEL_FALSE;
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(passed, ZEL_TRUE);
    EXPECT_EQ(handle->listenerCompareFunc, nullptr);
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

TEST_F(LoopBack, AFailedTestIsNoErrorAndEveryOtherTypeIsExternal) {
    for (const ZEL_LOOPBACK_TEST_T type : {ZEL_LOOPBACK_EXTERNAL, ZEL_LOOPBACK_OTHER}) {
        doneAfter("Cmd.UserPort.0.3.TestExternal", "Failed");
        ZEL_BOOLEAN_T passed = ZEL_TRUE;
        EXPECT_EQ(zel_LoopBackTestRun(handle, type, 3, &passed), ZEL_SUCCESS);
        EXPECT_EQ(passed, ZEL_FALSE);
        fabric.gateway().clearFaults();
        // The sim's test stays running until cancelled.
        ASSERT_EQ(zel_AsyncPortTestStop(handle, 3), ZEL_SUCCESS);
    }
}

TEST_F(LoopBack, APortThatIsNotInDiagnosticsIsRefusedBeforeAnyRegistration) {
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 4, &passed), ZEL_ERR_INVALID_PORT_STATE);
    EXPECT_EQ(passed, ZEL_FALSE);
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.4.OperState"));
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, -1, &passed), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(LoopBack, ARefusedParameterStartsNoTestAndUndoesEverything) {
    fabric.gateway().fail("Config.UserPort.0.3.Test.FrameSize", 139);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_INVALID_FRAME_SIZE);
    EXPECT_TRUE(trace.has("One or more commands in group have failed"));
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Not(testing::Contains("Cmd.UserPort.0.3.TestInternal")));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "Cmd.Switch.RelAdmin");
    EXPECT_EQ(sent.back(), withdrawal());
}

TEST_F(LoopBack, AnEventFromBeforeTheStartDoesNotEndTheWait) {
    // A report of an earlier test reaches the connection while the test is being set up.
    zel::sim::Event early = done("Passed");
    early.tag = tag();
    fabric.gateway().fault(Match::sml("Cmd.Switch.ReqAdmin"), Fault::pass(std::nullopt, early));
    doneAfter("Cmd.UserPort.0.3.TestInternal", "Failed");
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    ASSERT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_SUCCESS);
    EXPECT_EQ(passed, ZEL_FALSE);
}

TEST_F(LoopBack, NoReportInTimeIsNoDataWithAdminAndRegistrationGiven) {
    constexpr unsigned kFaster = 100;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_NO_DATA);
    EXPECT_EQ(passed, ZEL_FALSE);
    EXPECT_FALSE(fabric.gateway().adminHeld());
    EXPECT_EQ(commands().back(), withdrawal());
    EXPECT_EQ(handle->listenerCompareFunc, nullptr);
}

// The test runs on, but a connection whose admin mode could not be given back does not wait for it: the
// fast clock makes a wait that should not happen end in ZEL_ERR_NO_DATA at once.
TEST_F(LoopBack, AReleaseThatFailsAfterTheStartEndsTheCallWithoutWaiting) {
    constexpr unsigned kFaster = 100;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    fabric.gateway().fail("Cmd.Switch.RelAdmin", zel::sim::smlerr::kBadValue);
    const zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(passed, ZEL_FALSE);
    EXPECT_TRUE(trace.has("Critical Error - releasing admin failed!"));
    const std::vector<std::string> sent = commands();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(sent.end() - 3, sent.end()),
                ElementsAre("Cmd.UserPort.0.3.TestInternal", "Cmd.Switch.RelAdmin", withdrawal()));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Cmd.Switch.RelAdmin"), 1);
    EXPECT_EQ(handle->listenerCompareFunc, nullptr);
}

TEST_F(LoopBack, AnotherWaitOnTheConnectionKeepsItsListenerAndRegistration) {
    constexpr zel::EventWaitRow kOther{.notification = "Notify.Switch.SupportComplete",
                                       .code = ZEL_EVENT_CREATE_SUPPORT_DONE};
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kOther, "other", [&](zel::EventWait&) {
        fabric.clearLog();
        ZEL_BOOLEAN_T passed = ZEL_TRUE;
        EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_SYNCH_FAILURE);
        EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.OperState"));
        EXPECT_NE(handle->listenerCompareFunc, nullptr);
        return ZEL_SUCCESS;
    });
    EXPECT_EQ(rc, ZEL_SUCCESS);
}

TEST_F(EnhancedLoopBack, AClientsOwnRegistrationIsNeitherMadeNorWithdrawn) {
    ZEL_EVENT_REGBLOCK_T block[] = {{ZEL_EVENT_PORT_TEST_COMPLETE_2, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, block, 1),
              ZEL_SUCCESS);
    fabric.clearLog();
    doneAfter("Cmd.UserPort.0.3.TestInternal", "passed");
    ZEL_BOOLEAN_T passed = ZEL_FALSE;
    ASSERT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_SUCCESS);
    EXPECT_EQ(passed, ZEL_TRUE);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Not(testing::Contains(withdrawal())));
    EXPECT_THAT(sent, testing::Contains("Cmd.UserPort.0.3.TestInternal"));
    EXPECT_THAT(fabric.gateway().registrations(), testing::Contains(tag()));
}

}  // namespace
