// The diagnostic tests: one routine over a descriptor per target (port, blade, switch) for starting,
// stopping, polling and reading results, and the workers the public calls hand over to.
#pragma once

#include <initializer_list>
#include <string>

#include "client/zel_entry.h"
#include "session/zel_records.h"
#include "zel/diagnostics.h"

namespace zel::diag {

inline constexpr unsigned int kPortTestsFrom = 0x01030000;
inline constexpr unsigned int kLoopbackParametersFrom = 0x01040000;
inline constexpr unsigned int kBladeAndSwitchTestsFrom = 0x06000000;
inline constexpr int kMinFrameSize = 40;
inline constexpr int kMaxFrameSize = 292;

// Where a target's tests are set up, started, polled and cancelled. Keys are written whole; "%i" stands
// for the port or slot number (absent for the switch), "%s" for a value.
struct TestKeys {
    bool numbered;
    const char* state;
    const char* cancel;
    const char* status;
    const char* loops;
    const char* failures;
    const char* stopOnError;
    const char* loopCount;
    const char* frameSize;
    const char* pattern;
    const char* loopForever;
    const char* defaultFrameSize;
};

extern const TestKeys kPortEnhanced;
extern const TestKeys kPortNotEnhanced;
extern const TestKeys kBlade;
extern const TestKeys kSwitch;

// A key of the descriptor with its placeholders filled in order: the number (for a numbered target),
// then `values`.
std::string fill(const TestKeys& keys, const char* format, int number,
                 std::initializer_list<std::string> values = {});

// Whether the connection's switch has enhanced diagnostics: the two-CPU director, or the feature.
bool enhancedDiagnostics(ZEL_CONNECTION_T* connection);

// The test parameters of a start: one group of settings, exchanged and verified.
struct Parameters {
    const TestKeys& keys;
    int number;
    ZEL_BOOLEAN_T stopOnError;
    unsigned int loopCount;
    int frameSize;
    std::string pattern;
    bool loopForever;  // whether the loop-forever setting is sent
};
// The caller's trace texts (error level) for a group that could not be exchanged or was refused; none when
// null.
struct ParameterTraces {
    const char* functionName = nullptr;
    const char* exchangeFailed = nullptr;
    const char* refused = nullptr;
};
ZEL_RESULT_T sendParameters(ZEL_CONNECTION_T* connection, const Parameters& parameters,
                            const ParameterTraces& traces = {});

// Reads a state key into `text`.
ZEL_RESULT_T readText(ZEL_CONNECTION_T* connection, const std::string& key, std::string& text);

}  // namespace zel::diag

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStart(ZEL_CONNECTION_T* pConnection, int portNo,
                                               ZEL_PORTTEST_TYPE_T testType, unsigned int loopCount,
                                               const ZEL_TESTFRAME_T* testFrame, ZEL_BOOLEAN_T stopOnError,
                                               ZEL_BOOLEAN_T resetLog);
ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStop(ZEL_CONNECTION_T* pConnection, int portNo);
ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestResults(ZEL_CONNECTION_T* pConnection, int portNo,
                                                 unsigned int* pLoopCount, unsigned int* pErrCount);
ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStatus(ZEL_CONNECTION_T* pConnection, int portNo,
                                                ZEL_PORTTEST_STATUS_T* pStatus);
ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStart(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                ZEL_BLADETEST_TYPE_T testType, unsigned int loopCount,
                                                const ZEL_TESTFRAME_T* testFrame, ZEL_BOOLEAN_T stopOnError);
ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStop(ZEL_CONNECTION_T* pConnection, int slotNo);
ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStatus(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                 ZEL_TEST_STATUS_T* pStatus);
ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestResults(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                  unsigned int* pLoopCount, unsigned int* pErrCount);
ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStart(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_SWITCHTEST_TYPE_T testType, unsigned int loopCount,
                                                 const ZEL_TESTFRAME_T* testFrame, ZEL_BOOLEAN_T stopOnError);
ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStop(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStatus(ZEL_CONNECTION_T* pConnection, ZEL_TEST_STATUS_T* pStatus);
ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestResults(ZEL_CONNECTION_T* pConnection, unsigned int* pLoopCount,
                                                   unsigned int* pErrCount);
ZEL_API ZEL_RESULT_T zel_smlLoopBackTestRun(ZEL_CONNECTION_T* pConnection, ZEL_LOOPBACK_TEST_T testType,
                                            int portNo, ZEL_BOOLEAN_T* pPassed);

ZEL_EXTERN_C_END
