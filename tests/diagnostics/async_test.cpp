// Port, blade and switch tests against the simulated switch: what is checked, sent and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr ZEL_TESTFRAME_T kDefaultFrame{ZEL_TRUE, 0, 0};
constexpr uint32_t kDirector = 56;

class Tests : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        zel::sim::Switch sw = fabric.gateway();
        if (director) {
            sw.setChassisType(kDirector);
            sw.set("Oper.UserPort.0.0.AsicType", "Drelk");
        }
        if (revision != 0) sw.setRevision(revision);
        sw.set("Oper.UserPort.0.3.OperState", "Diagnostics");
        sw.set("Oper.UserPort.0.4.OperState", "Online");
        sw.set("Default.UserPort.0.3.Test.FrameSize", "128");
        sw.set("Default.UserPort.0.4.Test.FrameSize", "128");
        sw.set("Oper.Blade.2.OperState", "Diagnostics");
        sw.set("Oper.Switch.OperState", "Online");
        connect();
        fabric.clearLog();
    }

    // The commands between the admin request and its release.
    std::vector<std::string> underAdmin() const {
        std::vector<std::string> sent = commands();
        EXPECT_FALSE(sent.empty());
        if (sent.empty()) return sent;
        EXPECT_EQ(sent.front(), "Cmd.Switch.ReqAdmin");
        EXPECT_EQ(sent.back(), "Cmd.Switch.RelAdmin");
        return std::vector<std::string>(sent.begin() + 1, sent.end() - 1);
    }

    bool director = false;
    uint32_t revision = 0;
};

class DirectorTests : public Tests {
  protected:
    DirectorTests() { director = true; }
};

TEST_F(Tests, APortTestSetsItsParametersAndStartsWithoutAnEdit) {
    const ZEL_TESTFRAME_T frame{ZEL_FALSE, 40, 0xA5};
    ASSERT_EQ(zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_INTERNAL, 0, frame, ZEL_TRUE, ZEL_FALSE),
              ZEL_SUCCESS);
    // Without enhanced diagnostics there is no loop-forever setting.
    EXPECT_THAT(underAdmin(),
                ElementsAre("Oper.UserPort.0.3.OperState", "Config.UserPort.0.3.Test.StopOnError.True",
                            "Config.UserPort.0.3.Test.FrameCount.0", "Config.UserPort.0.3.Test.FrameSize.40",
                            "Config.UserPort.0.3.Test.Pattern.000000a5", "Cmd.UserPort.0.3.TestInternal"));
    ZEL_PORTTEST_STATUS_T status = ZEL_PTS_OTHER;
    ASSERT_EQ(zel_AsyncPortTestStatus(handle, 3, &status), ZEL_SUCCESS);
    EXPECT_EQ(status, ZEL_PTS_RUNNING);
    EXPECT_EQ(commands().back(), "Oper.Switch.TestStatus");

    fabric.clearLog();
    ASSERT_EQ(zel_AsyncPortTestStop(handle, 3), ZEL_SUCCESS);
    EXPECT_THAT(underAdmin(), ElementsAre("Cmd.UserPort.0.3.TestCancel"));
    EXPECT_EQ(zel_AsyncPortTestStop(handle, 3), ZEL_ERR_NO_TEST_TO_CANCEL);
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

TEST_F(Tests, FrameSizesOutsideTheRangeSendNothing) {
    for (const int size : {39, 293}) {
        const ZEL_TESTFRAME_T frame{ZEL_FALSE, size, 0};
        EXPECT_EQ(zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_INTERNAL, 1, frame, ZEL_FALSE, ZEL_FALSE),
                  ZEL_ERR_INVALID_FRAME_SIZE);
    }
    EXPECT_THAT(commands(), IsEmpty());
    const ZEL_TESTFRAME_T largest{ZEL_FALSE, 292, 0};
    EXPECT_EQ(zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_EXTERNAL, 1, largest, ZEL_FALSE, ZEL_FALSE),
              ZEL_SUCCESS);
}

TEST_F(Tests, TheDefaultFrameTakesTheSwitchsSizeAndPattern) {
    ASSERT_EQ(
        zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_EXTERNAL, 5, kDefaultFrame, ZEL_FALSE, ZEL_FALSE),
        ZEL_SUCCESS);
    const std::vector<std::string> sent = underAdmin();
    EXPECT_THAT(sent, Contains("Default.UserPort.0.3.Test.FrameSize"));
    EXPECT_THAT(sent, Contains("Config.UserPort.0.3.Test.FrameSize.128"));
    EXPECT_THAT(sent, Contains("Config.UserPort.0.3.Test.Pattern.Default"));
    EXPECT_EQ(sent.back(), "Cmd.UserPort.0.3.TestExternal");
}

TEST_F(Tests, TheTypeMustSuitThePortsStateAndAdminIsStillReleased) {
    struct Case {
        int port;
        ZEL_PORTTEST_TYPE_T type;
        ZEL_RESULT_T rc;
    };
    const Case cases[] = {{4, ZEL_PORTTEST_INTERNAL, ZEL_ERR_INVALID_PORT_STATE},
                          {3, ZEL_PORTTEST_ONLINE, ZEL_ERR_INVALID_PORT_STATE},
                          {3, ZEL_PORTTEST_UNKNOWN, ZEL_ERR_INVALID_VALUE},
                          {4, ZEL_PORTTEST_ONLINE, ZEL_SUCCESS}};
    for (const Case& c : cases) {
        fabric.clearLog();
        EXPECT_EQ(zel_AsyncPortTestStart(handle, c.port, c.type, 1, kDefaultFrame, ZEL_FALSE, ZEL_FALSE),
                  c.rc)
            << c.port << " " << c.type;
        EXPECT_EQ(commands().back(), "Cmd.Switch.RelAdmin");
    }
    EXPECT_EQ(fabric.gateway().value("Oper.UserPort.0.4.TestStarted"), "TestOnline");
}

TEST_F(Tests, ResultsAreTheSwitchsCountersWithoutEnhancedDiagnostics) {
    fabric.gateway().set("Oper.Switch.TestFrames", "4000000000");
    fabric.gateway().set("Oper.Switch.TestFailures", "2");
    unsigned int loops = 1, errors = 1;
    ASSERT_EQ(zel_OnlineTestResults(handle, 9, &loops, &errors), ZEL_SUCCESS);
    EXPECT_EQ(loops, 4000000000u);
    EXPECT_EQ(errors, 2u);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.TestFrames", "Oper.Switch.TestFailures"));
    fabric.gateway().remove("Oper.Switch.TestFailures");
    EXPECT_EQ(zel_AsyncPortTestResults(handle, 9, &loops, &errors), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(loops, 4000000000u);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(zel_AsyncPortTestResults(handle, 9, nullptr, &errors), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(Tests, OnlineStopAlwaysCancelsPortZero) {
    ZEL_PORTTEST_STATUS_T status{};
    EXPECT_EQ(zel_OnlineTestStop(handle), ZEL_ERR_NO_TEST_TO_CANCEL);
    EXPECT_THAT(commands(), Contains("Cmd.UserPort.0.0.TestCancel"));
    EXPECT_EQ(zel_AsyncPortTestStop(handle, -1), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_OnlineTestStatus(handle, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_OnlineTestStatus(handle, 0, &status), ZEL_ERR_BAD_SML_CMD);
}

TEST_F(Tests, BladeAndSwitchTestsNeedTheDirector) {
    unsigned int loops = 0, errors = 0;
    ZEL_TEST_STATUS_T status = ZEL_TS_OTHER;
    EXPECT_EQ(zel_AsyncBladeTestStart(handle, 2, ZEL_BTT_ONLINE, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_AsyncSwitchTestStop(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_AsyncSwitchTestStatus(handle, &status), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(status, ZEL_TS_UNKNOWN);
    EXPECT_EQ(zel_AsyncBladeTestResults(handle, 2, &loops, &errors), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());

    ZEL_TEST_CAPS_T caps{};
    ASSERT_EQ(zel_getTestCapabilities(handle, &caps), ZEL_SUCCESS);
    EXPECT_EQ(caps.LoopBackTest, ZEL_TRUE);
    EXPECT_EQ(caps.PortTest, ZEL_TRUE);
    EXPECT_EQ(caps.BladeTest, ZEL_FALSE);
    EXPECT_EQ(caps.SupportedPortTestTypesCount, 3);
    EXPECT_EQ(caps.SupportedBladeTestTypesCount, 0);
    EXPECT_EQ(zel_getTestCapabilities(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

class OlderDirectorTests : public DirectorTests {
  protected:
    OlderDirectorTests() { revision = 0x05000000; }
};

TEST_F(OlderDirectorTests, BladeAndSwitchTestsNeedTheirFirmwareRevision) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_TEST_STATUS_T status = ZEL_TS_OTHER;
    unsigned int loops = 0, errors = 0;
    EXPECT_EQ(zel_AsyncBladeTestStart(handle, 2, ZEL_BTT_ONLINE, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x06000000"));
    EXPECT_EQ(zel_AsyncBladeTestStatus(handle, 2, &status), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(status, ZEL_TS_OTHER);  // refused before the output is touched
    EXPECT_EQ(zel_AsyncSwitchTestResults(handle, &loops, &errors), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_AsyncSwitchTestStop(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
    // Port tests have a lower threshold.
    ZEL_PORTTEST_STATUS_T portStatus{};
    EXPECT_EQ(zel_AsyncPortTestStatus(handle, 3, &portStatus), ZEL_ERR_BAD_SML_CMD);
}

TEST_F(DirectorTests, EnhancedPortTestsUseTheirOwnKeysAndLoopForever) {
    ASSERT_EQ(
        zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_INTERNAL, 0, kDefaultFrame, ZEL_FALSE, ZEL_FALSE),
        ZEL_SUCCESS);
    const std::vector<std::string> sent = underAdmin();
    EXPECT_THAT(sent, Contains("Config.UserPort.0.3.Test.LoopForever.True"));
    EXPECT_EQ(sent.back(), "Cmd.UserPort.0.3.Test.Offline.Internal");
    fabric.clearLog();
    ZEL_PORTTEST_STATUS_T status{};
    ASSERT_EQ(zel_AsyncPortTestStatus(handle, 3, &status), ZEL_SUCCESS);
    EXPECT_EQ(status, ZEL_PTS_RUNNING);
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.TestStatus"));
}

TEST_F(DirectorTests, BladeAndSwitchTestsRunOnTheDirector) {
    ASSERT_EQ(zel_AsyncBladeTestStart(handle, 2, ZEL_BTT_CONNECTIVITY_EXTERNAL, 3, kDefaultFrame, ZEL_TRUE),
              ZEL_ERR_BAD_SML_CMD);  // the switch has no default frame size for the blade
    fabric.gateway().set("Default.Blade.2.Test.FrameSize", "256");
    fabric.clearLog();
    ASSERT_EQ(zel_AsyncBladeTestStart(handle, 2, ZEL_BTT_CONNECTIVITY_EXTERNAL, 3, kDefaultFrame, ZEL_TRUE),
              ZEL_SUCCESS);
    EXPECT_THAT(
        underAdmin(),
        ElementsAre("Oper.Blade.2.OperState", "Default.Blade.2.Test.FrameSize",
                    "Config.Blade.2.Test.StopOnError.True", "Config.Blade.2.Test.LoopCount.3",
                    "Config.Blade.2.Test.FrameSize.256", "Config.Blade.2.Test.Pattern.Default",
                    "Config.Blade.2.Test.LoopForever.False", "Cmd.Blade.2.Test.Connectivity.External"));
    ZEL_TEST_STATUS_T status{};
    ASSERT_EQ(zel_AsyncBladeTestStatus(handle, 2, &status), ZEL_SUCCESS);
    EXPECT_EQ(status, ZEL_TS_RUNNING);
    EXPECT_EQ(zel_AsyncBladeTestStatus(handle, -1, &status), ZEL_ERR_INVALID_VALUE);

    EXPECT_EQ(zel_AsyncSwitchTestStart(handle, ZEL_STT_OFFLINE_INTERNAL, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_INVALID_SWITCH_STATE);
    EXPECT_EQ(zel_AsyncSwitchTestStart(handle, ZEL_STT_OTHER, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_INVALID_VALUE);
    EXPECT_FALSE(fabric.gateway().adminHeld());

    ZEL_TEST_CAPS_T caps{};
    ASSERT_EQ(zel_getTestCapabilities(handle, &caps), ZEL_SUCCESS);
    EXPECT_EQ(caps.LoopBackTest, ZEL_FALSE);
    EXPECT_EQ(caps.SwitchTest, ZEL_TRUE);
    ASSERT_EQ(caps.SupportedSwitchTestTypesCount, 5);
    EXPECT_EQ(caps.SupportedSwitchTestTypes[4], ZEL_STT_CONNECTIVITY_EXTERNAL);
}

TEST_F(DirectorTests, AStateThatCannotBeReadEndsTheStartWithItsTraceAndAdminReleased) {
    fabric.gateway().remove("Oper.Blade.2.OperState");
    fabric.gateway().remove("Oper.Switch.OperState");
    const zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_AsyncBladeTestStart(handle, 2, ZEL_BTT_ONLINE, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(zel_AsyncSwitchTestStart(handle, ZEL_STT_ONLINE, 1, kDefaultFrame, ZEL_FALSE),
              ZEL_ERR_BAD_SML_CMD);
    EXPECT_FALSE(fabric.gateway().adminHeld());
    const auto traced = [&](const std::string& function, const std::string& text) {
        const std::vector<std::string> lines = trace.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(function) != std::string::npos && line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(traced("zel_smlAsyncBladeTestStart", "Failed getting switch state"));
    EXPECT_TRUE(traced("zel_smlAsyncSwitchTestStart", "Can't determine switch state"));
}

TEST_F(Tests, DeferredModeRefusesEveryTestCallButTheCapabilities) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    unsigned int loops = 0, errors = 0;
    ZEL_PORTTEST_STATUS_T status{};
    ZEL_BOOLEAN_T passed = ZEL_TRUE;
    EXPECT_EQ(
        zel_AsyncPortTestStart(handle, 3, ZEL_PORTTEST_INTERNAL, 1, kDefaultFrame, ZEL_FALSE, ZEL_FALSE),
        ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(zel_AsyncPortTestResults(handle, 3, &loops, &errors), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(zel_OnlineTestStatus(handle, 3, &status), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(zel_AsyncSwitchTestStop(handle), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, 3, &passed), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(passed, ZEL_TRUE);
    ZEL_TEST_CAPS_T caps{};
    EXPECT_EQ(zel_getTestCapabilities(handle, &caps), ZEL_SUCCESS);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

}  // namespace
