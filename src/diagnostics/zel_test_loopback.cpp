// The synchronous loop-back test: start one test on a port in the Diagnostics state and wait for the switch
// to report it done.
#include <strings.h>

#include <optional>
#include <string>

#include "client/zel_admin.h"
#include "client/zel_eventwait.h"
#include "client/zel_query.h"
#include "diagnostics/zel_test.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlcnv.h"

namespace {

constexpr int kTestDoneTimeoutMs = 90000;
constexpr unsigned int kFrames = 100;
constexpr int kFrameSize = 256;

// The wait for either notification of a finished test: the one registered for, and the other kept too.
constexpr zel::EventWaitRow testDone(const char* notification, ZEL_EVENTCODE_T code, ZEL_EVENTCODE_T other) {
    return {.notification = notification,
            .code = code,
            .alsoKept = other,
            .checkFailed = "Failed to access event registration list",
            .wwnFailed = "Failed to get WWN",
            .registerFailed = "Failed to register for event",
            .withdrawFailed = "Failed to unregister the event"};
}
constexpr zel::EventWaitRow kTestDone =
    testDone("Notify.UserPort.TestDone", ZEL_EVENT_PORT_TEST_COMPLETE_2, ZEL_EVENT_PORT_TEST_COMPLETE);
constexpr zel::EventWaitRow kLoopbackDone =
    testDone("Notify.UserPort.LoopbackDone", ZEL_EVENT_PORT_TEST_COMPLETE, ZEL_EVENT_PORT_TEST_COMPLETE_2);

ZEL_RESULT_T fail(ZEL_RESULT_T rc, const char* text) {
    zel::trace::error(rc, "zel_smlLoopBackTestRun", "%s", text);
    return rc;
}

// Up to the start command, which runs under admin mode.
ZEL_RESULT_T startTest(ZEL_CONNECTION_T* connection, zel::EventWait& wait, ZEL_LOOPBACK_TEST_T testType,
                       int portNo) {
    if (zel_connGetRevision(connection) >= zel::diag::kLoopbackParametersFrom) {
        const zel::diag::Parameters parameters{
            zel::diag::kPortEnhanced, portNo, ZEL_TRUE, kFrames, kFrameSize, "Default", false};
        const zel::diag::ParameterTraces traces{"zel_smlLoopBackTestRun", "Failed to send message group",
                                                "One or more commands in group have failed"};
        ZEL_TRY(zel::diag::sendParameters(connection, parameters, traces));
    }
    const zel::Command start =
        testType == ZEL_LOOPBACK_INTERNAL
            ? zel::key("Cmd.UserPort.0.%u.TestInternal", static_cast<unsigned int>(portNo))
            : zel::key("Cmd.UserPort.0.%u.TestExternal", static_cast<unsigned int>(portNo));
    if (const ZEL_RESULT_T rc = wait.start(start.text.c_str()); rc != ZEL_SUCCESS) {
        return fail(rc, "Error starting the requested test");
    }
    return ZEL_SUCCESS;
}

// Admin mode is given back before the wait, so that the switch stays manageable for the up to 90 seconds
// the test may take.
ZEL_RESULT_T runTest(ZEL_CONNECTION_T* connection, zel::EventWait& wait, ZEL_LOOPBACK_TEST_T testType,
                     int portNo, ZEL_BOOLEAN_T* pPassed) {
    if (!wait.registered())
        zel::trace::line(ZEL_TRACE_INFO, "zel_smlLoopBackTestRun", "Leaving event registered");
    std::optional<ZEL_RESULT_T> started;
    const ZEL_RESULT_T underAdmin = zel::withAdmin(connection, [&] {
        started = startTest(connection, wait, testType, portNo);
        return *started;
    });
    if (started == ZEL_SUCCESS && underAdmin != ZEL_SUCCESS) {
        return fail(underAdmin, "Critical Error - releasing admin failed!");
    }
    ZEL_TRY(underAdmin);
    zel::Event event;
    if (const ZEL_RESULT_T rc = wait.next(kTestDoneTimeoutMs, event); rc != ZEL_SUCCESS) {
        return fail(rc, "Error - did not receive test-complete signal");
    }
    if (!event) {
        zel::trace::line(ZEL_TRACE_ERRS, "zel_smlLoopBackTestRun", "Null event returned");
        return ZEL_SUCCESS;
    }
    if (strcasecmp(event->Event.Text, "Passed") == 0) {
        *pPassed = ZEL_TRUE;
    } else {
        zel::trace::line(ZEL_TRACE_WARNINGS, "zel_smlLoopBackTestRun", "%s", event->Event.Text);
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlLoopBackTestRun(ZEL_CONNECTION_T* pConnection, ZEL_LOOPBACK_TEST_T testType,
                                            int portNo, ZEL_BOOLEAN_T* pPassed) {
    std::string state;
    ZEL_TRY(zel::diag::readText(
        pConnection, zel::diag::fill(zel::diag::kPortEnhanced, zel::diag::kPortEnhanced.state, portNo),
        state));
    if (zel_smlCnvToZELPortState(state.c_str()) != ZEL_PS_DIAGNOSTICS) {
        return fail(ZEL_ERR_INVALID_PORT_STATE, "Port must be in diagnostics mode");
    }
    const zel::EventWaitRow& row = zel::diag::enhancedDiagnostics(pConnection) ? kTestDone : kLoopbackDone;
    return zel::waitForEvent(pConnection, row, "zel_smlLoopBackTestRun", [&](zel::EventWait& wait) {
        return runTest(pConnection, wait, testType, portNo, pPassed);
    });
}

ZEL_API ZEL_RESULT_T zel_LoopBackTestRun(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_LOOPBACK_TEST_T testType,
                                         int portNo, ZEL_BOOLEAN_T* pPassed) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pPassed, "pPassed"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        ZEL_TRY(call.notDeferred());
        *pPassed = ZEL_FALSE;
        return zel_smlLoopBackTestRun(hSwitch, testType, portNo, pPassed);
    });
}

}  // extern "C"
