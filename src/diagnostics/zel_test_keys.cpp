// The keys of each test target, the test parameters, and the polls and stops every target shares.
#include <array>

#include "client/zel_admin.h"
#include "client/zel_query.h"
#include "diagnostics/zel_test.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"

namespace zel::diag {

const TestKeys kPortEnhanced{
    .numbered = true,
    .state = "Oper.UserPort.0.%i.OperState",
    .cancel = "Cmd.UserPort.0.%i.TestCancel",
    .status = "Oper.UserPort.0.%i.TestStatus",
    .loops = "Oper.UserPort.0.%i.TestLoops",
    .failures = "Oper.UserPort.0.%i.TestFailures",
    .stopOnError = "Config.UserPort.0.%i.Test.StopOnError.%s",
    .loopCount = "Config.UserPort.0.%i.Test.FrameCount.%i",
    .frameSize = "Config.UserPort.0.%i.Test.FrameSize.%i",
    .pattern = "Config.UserPort.0.%i.Test.Pattern.%s",
    .loopForever = "Config.UserPort.0.%i.Test.LoopForever.%s",
    .defaultFrameSize = "Default.UserPort.0.%i.Test.FrameSize",
};

// Without enhanced diagnostics a port's status and counters are the switch's.
const TestKeys kPortNotEnhanced{
    .numbered = true,
    .state = "Oper.UserPort.0.%i.OperState",
    .cancel = "Cmd.UserPort.0.%i.TestCancel",
    .status = "Oper.Switch.TestStatus",
    .loops = "Oper.Switch.TestFrames",
    .failures = "Oper.Switch.TestFailures",
    .stopOnError = "Config.UserPort.0.%i.Test.StopOnError.%s",
    .loopCount = "Config.UserPort.0.%i.Test.FrameCount.%i",
    .frameSize = "Config.UserPort.0.%i.Test.FrameSize.%i",
    .pattern = "Config.UserPort.0.%i.Test.Pattern.%s",
    .loopForever = "Config.UserPort.0.%i.Test.LoopForever.%s",
    .defaultFrameSize = "Default.UserPort.0.%i.Test.FrameSize",
};

const TestKeys kBlade{
    .numbered = true,
    .state = "Oper.Blade.%i.OperState",
    .cancel = "Cmd.Blade.%i.TestCancel",
    .status = "Oper.Blade.%i.TestStatus",
    .loops = "Oper.Blade.%i.TestLoops",
    .failures = "Oper.Blade.%i.TestFailures",
    .stopOnError = "Config.Blade.%i.Test.StopOnError.%s",
    .loopCount = "Config.Blade.%i.Test.LoopCount.%i",
    .frameSize = "Config.Blade.%i.Test.FrameSize.%i",
    .pattern = "Config.Blade.%i.Test.Pattern.%s",
    .loopForever = "Config.Blade.%i.Test.LoopForever.%s",
    .defaultFrameSize = "Default.Blade.%i.Test.FrameSize",
};

const TestKeys kSwitch{
    .numbered = false,
    .state = "Oper.Switch.OperState",
    .cancel = "Cmd.Switch.TestCancel",
    .status = "Oper.Switch.TestStatus",
    .loops = "Oper.Switch.TestFrames",
    .failures = "Oper.Switch.TestFailures",
    .stopOnError = "Config.Switch.Test.StopOnError.%s",
    .loopCount = "Config.Switch.Test.LoopCount.%i",
    .frameSize = "Config.Switch.Test.FrameSize.%i",
    .pattern = "Config.Switch.Test.Pattern.%s",
    .loopForever = "Config.Switch.Test.LoopForever.%s",
    .defaultFrameSize = "Default.Switch.Test.FrameSize",
};

std::string fill(const TestKeys& keys, const char* format, int number,
                 std::initializer_list<std::string> values) {
    std::vector<std::string> arguments;
    if (keys.numbered) arguments.push_back(std::to_string(number));
    arguments.insert(arguments.end(), values.begin(), values.end());
    std::string text;
    std::size_t next = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        if (c[0] == '%' && (c[1] == 'i' || c[1] == 's') && next < arguments.size()) {
            text += arguments[next++];
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

bool enhancedDiagnostics(ZEL_CONNECTION_T* connection) {
    return zel_connGetPlatform(connection) == ZEL_PFM_PELLOCK ||
           zel_connCheckFeature(connection, ZEL_SF_ENHANCED_DIAGS) == ZEL_SUCCESS;
}

ZEL_RESULT_T sendParameters(ZEL_CONNECTION_T* connection, const Parameters& p,
                            const ParameterTraces& traces) {
    const TestKeys& k = p.keys;
    Query settings{connection, ZEL_MGT_SMLSET};
    const auto accepted = [](const Answer&) { return ZEL_SUCCESS; };
    settings.read({fill(k, k.stopOnError, p.number, {zel_smlCnvFromZELBoolean(p.stopOnError)})}, accepted);
    settings.read({fill(k, k.loopCount, p.number, {std::to_string(p.loopCount)})}, accepted);
    settings.read({fill(k, k.frameSize, p.number, {std::to_string(p.frameSize)})}, accepted);
    settings.read({fill(k, k.pattern, p.number, {p.pattern})}, accepted);
    if (p.loopForever) {
        settings.read({fill(k, k.loopForever, p.number, {p.loopCount == 0 ? "True" : "False"})}, accepted);
    }
    const auto traced = [&](ZEL_RESULT_T rc, const char* text) {
        if (rc != ZEL_SUCCESS && text != nullptr && traces.functionName != nullptr) {
            trace::error(rc, traces.functionName, "%s", text);
        }
        return rc;
    };
    if (const ZEL_RESULT_T rc = settings.exchange(); rc != ZEL_SUCCESS) {
        return traced(rc, rc == ZEL_ERR_MEMORY_ALLOC_ERROR ? "Failed to allocate message group"
                                                           : traces.exchangeFailed);
    }
    return traced(settings.verify(), traces.refused);
}

ZEL_RESULT_T readText(ZEL_CONNECTION_T* connection, const std::string& key, std::string& text) {
    std::array<char, sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(connection, key.c_str(), value.data()));
    text = value.data();
    return ZEL_SUCCESS;
}

namespace {

ZEL_RESULT_T stop(ZEL_CONNECTION_T* connection, const TestKeys& keys, int number) {
    return withAdmin(
        connection, [&] { return zel_smlSetAttribute(connection, fill(keys, keys.cancel, number).c_str()); });
}

ZEL_RESULT_T results(ZEL_CONNECTION_T* connection, const TestKeys& keys, int number, unsigned int* pLoopCount,
                     unsigned int* pErrCount, bool traced) {
    const char* name = "zel_smlAsyncPortTestResults";
    // A refused counter is the result, and the outputs after it stay as they are.
    const auto counter = [traced, name](unsigned int* out, const char* failed) {
        return [out, traced, name, failed](const Answer& answer) {
            if (const ZEL_RESULT_T rc = zel_smlCnvToZELError(answer.smlError); rc != ZEL_SUCCESS) {
                if (traced) trace::error(rc, name, "%s", failed);
                return rc;
            }
            *out = numbers::scan(answer.value, 10).asUInt32();
            return ZEL_SUCCESS;
        };
    };
    Query query{connection};
    query.answer({fill(keys, keys.loops, number)}, counter(pLoopCount, "Failed parsing loop counts"));
    query.answer({fill(keys, keys.failures, number)}, counter(pErrCount, "Failed parsing error counts"));
    if (const ZEL_RESULT_T rc = query.exchange(); rc != ZEL_SUCCESS) {
        if (traced) {
            trace::error(rc, name,
                         rc == ZEL_ERR_MEMORY_ALLOC_ERROR ? "Failed to allocate message group"
                                                          : "Failed exchanging request with switch");
        }
        return rc;
    }
    return query.readAll();
}

template <typename Status, typename Convert>
ZEL_RESULT_T status(ZEL_CONNECTION_T* connection, const TestKeys& keys, int number, Status* pStatus,
                    Convert convert, const char* failed) {
    std::string text;
    if (const ZEL_RESULT_T rc = readText(connection, fill(keys, keys.status, number), text);
        rc != ZEL_SUCCESS) {
        if (failed != nullptr) trace::error(rc, "zel_smlAsyncPortTestStatus", "%s", failed);
        return rc;
    }
    *pStatus = convert(text.c_str());
    return ZEL_SUCCESS;
}

const TestKeys& portKeys(ZEL_CONNECTION_T* connection) {
    return enhancedDiagnostics(connection) ? kPortEnhanced : kPortNotEnhanced;
}

bool pellock(ZEL_CONNECTION_T* connection) {
    return zel_connGetPlatform(connection) == ZEL_PFM_PELLOCK;
}

}  // namespace
}  // namespace zel::diag

using zel::diag::kBlade;
using zel::diag::kSwitch;

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStop(ZEL_CONNECTION_T* pConnection, int portNo) {
    return zel::diag::stop(pConnection, zel::diag::kPortEnhanced, portNo);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestResults(ZEL_CONNECTION_T* pConnection, int portNo,
                                                 unsigned int* pLoopCount, unsigned int* pErrCount) {
    return zel::diag::results(pConnection, zel::diag::portKeys(pConnection), portNo, pLoopCount, pErrCount,
                              true);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStatus(ZEL_CONNECTION_T* pConnection, int portNo,
                                                ZEL_PORTTEST_STATUS_T* pStatus) {
    return zel::diag::status(pConnection, zel::diag::portKeys(pConnection), portNo, pStatus,
                             zel_smlCnvToZELPortTestStatus, "Failed getting test status from switch");
}

ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStop(ZEL_CONNECTION_T* pConnection, int slotNo) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::stop(pConnection, kBlade, slotNo);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStatus(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                 ZEL_TEST_STATUS_T* pStatus) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::status(pConnection, kBlade, slotNo, pStatus, zel_smlCnvToZELTestStatus, nullptr);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestResults(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                  unsigned int* pLoopCount, unsigned int* pErrCount) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::results(pConnection, kBlade, slotNo, pLoopCount, pErrCount, false);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStop(ZEL_CONNECTION_T* pConnection) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::stop(pConnection, kSwitch, 0);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStatus(ZEL_CONNECTION_T* pConnection, ZEL_TEST_STATUS_T* pStatus) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::status(pConnection, kSwitch, 0, pStatus, zel_smlCnvToZELTestStatus, nullptr);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestResults(ZEL_CONNECTION_T* pConnection, unsigned int* pLoopCount,
                                                   unsigned int* pErrCount) {
    if (!zel::diag::pellock(pConnection)) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    return zel::diag::results(pConnection, kSwitch, 0, pLoopCount, pErrCount, false);
}

}  // extern "C"
