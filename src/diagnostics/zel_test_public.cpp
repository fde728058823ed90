// The public test calls: handle, firmware revision, arguments and deferred mode, then the worker.
#include "diagnostics/zel_test.h"

namespace {

using zel::Call;

constexpr const char* kPortRevisionText = "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x01030000";
constexpr const char* kUnitRevisionText = "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x06000000";

// ZEL_ERR_COMMAND_NOT_SUPPORTED below the first firmware of a family of tests.
ZEL_RESULT_T revisionFrom(const Call& call, unsigned int from, const char* text) {
    return call.check(zel_connGetRevision(call.connection()) >= from, ZEL_ERR_COMMAND_NOT_SUPPORTED, text);
}

ZEL_RESULT_T portRevision(const Call& call) {
    return revisionFrom(call, zel::diag::kPortTestsFrom, kPortRevisionText);
}

ZEL_RESULT_T unitRevision(const Call& call) {
    return revisionFrom(call, zel::diag::kBladeAndSwitchTestsFrom, kUnitRevisionText);
}

ZEL_RESULT_T counters(const Call& call, unsigned int* pLoopCount, unsigned int* pErrCount) {
    ZEL_TRY(call.notNull(pLoopCount, "pLoopCount"));
    return call.notNull(pErrCount, "pErrCount");
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_AsyncPortTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                            ZEL_PORTTEST_TYPE_T testType, unsigned int loopCount,
                                            ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError,
                                            ZEL_BOOLEAN_T resetLog) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(portRevision(call));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncPortTestStart(hSwitch, portNo, testType, loopCount, &testFrame, stopOnError,
                                         resetLog);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncPortTestStop(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(portRevision(call));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncPortTestStop(hSwitch, portNo);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncPortTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              unsigned int* pLoopCount, unsigned int* pErrCount) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(portRevision(call));
        ZEL_TRY(counters(call, pLoopCount, pErrCount));
        ZEL_TRY(call.notDeferred());
        *pLoopCount = 0;
        *pErrCount = 0;
        return zel_smlAsyncPortTestResults(hSwitch, portNo, pLoopCount, pErrCount);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncPortTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORTTEST_STATUS_T* pStatus) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        // This call's refusal has a trace text of its own.
        ZEL_TRY(revisionFrom(call, zel::diag::kPortTestsFrom,
                             "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev. < 0x01030000"));
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        ZEL_TRY(call.notDeferred());
        *pStatus = ZEL_PTS_UNKNOWN;
        return zel_smlAsyncPortTestStatus(hSwitch, portNo, pStatus);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                             ZEL_BLADETEST_TYPE_T testType, unsigned int loopCount,
                                             ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncBladeTestStart(hSwitch, slotNo, testType, loopCount, &testFrame, stopOnError);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStop(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncBladeTestStop(hSwitch, slotNo);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                              ZEL_TEST_STATUS_T* pStatus) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        ZEL_TRY(call.notDeferred());
        *pStatus = ZEL_TS_UNKNOWN;
        return zel_smlAsyncBladeTestStatus(hSwitch, slotNo, pStatus);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncBladeTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                               unsigned int* pLoopCount, unsigned int* pErrCount) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(counters(call, pLoopCount, pErrCount));
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncBladeTestResults(hSwitch, slotNo, pLoopCount, pErrCount);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStart(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCHTEST_TYPE_T testType,
                                              unsigned int loopCount, ZEL_TESTFRAME_T testFrame,
                                              ZEL_BOOLEAN_T stopOnError) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncSwitchTestStart(hSwitch, testType, loopCount, &testFrame, stopOnError);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStop(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncSwitchTestStop(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEST_STATUS_T* pStatus) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        ZEL_TRY(call.notDeferred());
        *pStatus = ZEL_TS_UNKNOWN;
        return zel_smlAsyncSwitchTestStatus(hSwitch, pStatus);
    });
}

ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestResults(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pLoopCount,
                                                unsigned int* pErrCount) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(unitRevision(call));
        ZEL_TRY(counters(call, pLoopCount, pErrCount));
        ZEL_TRY(call.notDeferred());
        return zel_smlAsyncSwitchTestResults(hSwitch, pLoopCount, pErrCount);
    });
}

ZEL_API ZEL_RESULT_T zel_OnlineTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned int loopCount,
                                         ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError,
                                         ZEL_BOOLEAN_T resetLog) {
    return zel_AsyncPortTestStart(hSwitch, portNo, ZEL_PORTTEST_ONLINE, loopCount, testFrame, stopOnError,
                                  resetLog);
}

ZEL_API ZEL_RESULT_T zel_OnlineTestStop(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel_AsyncPortTestStop(hSwitch, 0);
}

ZEL_API ZEL_RESULT_T zel_OnlineTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned int* pLoopCount,
                                           unsigned int* pErrCount) {
    return zel_AsyncPortTestResults(hSwitch, portNo, pLoopCount, pErrCount);
}

ZEL_API ZEL_RESULT_T zel_OnlineTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                          ZEL_PORTTEST_STATUS_T* pStatus) {
    return zel_AsyncPortTestStatus(hSwitch, portNo, pStatus);
}

}  // extern "C"
