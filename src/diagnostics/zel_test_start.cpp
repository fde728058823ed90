// Starting a port, blade or switch test: frame check, admin mode, the target's state, the test parameters
// and the start command; and what tests a switch offers.
#include <cstdio>
#include <functional>

#include "client/zel_admin.h"
#include "diagnostics/zel_test.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"

namespace zel::diag {
namespace {

constexpr int kTypes = 6;
constexpr const char* PortTestCommandsNotEnhanced[kTypes] = {nullptr, "Cmd.UserPort.0.%i.TestInternal",
                                                             "Cmd.UserPort.0.%i.TestExternal",
                                                             "Cmd.UserPort.0.%i.TestOnline"};
constexpr const char* PortTestCommandsEnhanced[kTypes] = {nullptr, "Cmd.UserPort.0.%i.Test.Offline.Internal",
                                                          "Cmd.UserPort.0.%i.Test.Offline.External",
                                                          "Cmd.UserPort.0.%i.Test.Online"};
constexpr const char* BladeTestCommands[kTypes] = {nullptr,
                                                   "Cmd.Blade.%i.Test.Online",
                                                   "Cmd.Blade.%i.Test.Offline.Internal",
                                                   "Cmd.Blade.%i.Test.Offline.External",
                                                   "Cmd.Blade.%i.Test.Connectivity.Internal",
                                                   "Cmd.Blade.%i.Test.Connectivity.External"};
constexpr const char* SwitchTestCommands[kTypes] = {nullptr,
                                                    "Cmd.Switch.Test.Online",
                                                    "Cmd.Switch.Test.Offline.Internal",
                                                    "Cmd.Switch.Test.Offline.External",
                                                    "Cmd.Switch.Test.Connectivity.Internal",
                                                    "Cmd.Switch.Test.Connectivity.External"};

ZEL_RESULT_T fail(ZEL_RESULT_T rc, const char* functionName, const char* text) {
    trace::error(rc, functionName, "%s", text);
    return rc;
}

// One start: what differs between the targets.
struct Start {
    const char* name;
    const TestKeys& keys;
    int number;
    int testType;
    bool loopForever;
    const char* const* commands;
    // Judges the type against the state text read before the start.
    std::function<ZEL_RESULT_T(const std::string& state)> check;
    const char* stateFailed;
};

ZEL_RESULT_T start(ZEL_CONNECTION_T* connection, const Start& s, unsigned int loopCount,
                   const ZEL_TESTFRAME_T& frame, ZEL_BOOLEAN_T stopOnError) {
    if (frame.UseDefault == ZEL_FALSE && (frame.Size < kMinFrameSize || frame.Size > kMaxFrameSize)) {
        return ZEL_ERR_INVALID_FRAME_SIZE;
    }
    return withAdmin(connection, [&]() -> ZEL_RESULT_T {
        std::string state;
        if (const ZEL_RESULT_T rc = readText(connection, fill(s.keys, s.keys.state, s.number), state);
            rc != ZEL_SUCCESS) {
            return fail(rc, s.name, s.stateFailed);
        }
        ZEL_TRY(s.check(state));
        int size = frame.Size;
        std::string pattern = "Default";
        if (frame.UseDefault != ZEL_FALSE) {
            std::string text;
            ZEL_TRY(readText(connection, fill(s.keys, s.keys.defaultFrameSize, s.number), text));
            size = numbers::scan(text.c_str(), 10).asInt32();
        } else {
            char hex[9];
            std::snprintf(hex, sizeof hex, "%8.8x", frame.Pattern);
            pattern = hex;
        }
        ZEL_TRY(sendParameters(connection,
                               {s.keys, s.number, stopOnError, loopCount, size, pattern, s.loopForever}));
        return zel_smlSetAttribute(connection, fill(s.keys, s.commands[s.testType], s.number).c_str());
    });
}

// Online for type 1, Diagnostics for 2 to 5, of a blade or the switch.
ZEL_RESULT_T unitState(const char* name, int testType, bool online, bool diagnostics, ZEL_RESULT_T wrongState,
                       const char* mustBeOnline, const char* mustBeDiagnostics, const char* unrecognized) {
    if (testType == 1) return online ? ZEL_SUCCESS : fail(wrongState, name, mustBeOnline);
    if (testType >= 2 && testType <= 5)
        return diagnostics ? ZEL_SUCCESS : fail(wrongState, name, mustBeDiagnostics);
    return fail(ZEL_ERR_INVALID_VALUE, name, unrecognized);
}

}  // namespace
}  // namespace zel::diag

using zel::diag::fail;

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlAsyncPortTestStart(ZEL_CONNECTION_T* pConnection, int portNo,
                                               ZEL_PORTTEST_TYPE_T testType, unsigned int loopCount,
                                               const ZEL_TESTFRAME_T* testFrame, ZEL_BOOLEAN_T stopOnError,
                                               ZEL_BOOLEAN_T /*resetLog*/) {
    const char* name = __func__;
    const bool enhanced = zel::diag::enhancedDiagnostics(pConnection);
    const int type = static_cast<int>(testType);
    const zel::diag::Start start{
        .name = name,
        .keys = enhanced ? zel::diag::kPortEnhanced : zel::diag::kPortNotEnhanced,
        .number = portNo,
        .testType = type,
        .loopForever = enhanced,
        .commands = enhanced ? zel::diag::PortTestCommandsEnhanced : zel::diag::PortTestCommandsNotEnhanced,
        .check =
            [&](const std::string& text) {
                const ZEL_PORTSTATE_T state = zel_smlCnvToZELPortState(text.c_str());
                if (type == ZEL_PORTTEST_INTERNAL || type == ZEL_PORTTEST_EXTERNAL) {
                    if (zel_connGetRevision(pConnection) < zel::diag::kLoopbackParametersFrom) {
                        return fail(ZEL_ERR_INVALID_VALUE, name, "Loopback not supported on this firmware");
                    }
                    return state == ZEL_PS_DIAGNOSTICS
                               ? ZEL_SUCCESS
                               : fail(ZEL_ERR_INVALID_PORT_STATE, name, "Port must be diagnostics");
                }
                if (type == ZEL_PORTTEST_ONLINE) {
                    return state == ZEL_PS_ONLINE
                               ? ZEL_SUCCESS
                               : fail(ZEL_ERR_INVALID_PORT_STATE, name, "Port must be online");
                }
                return fail(ZEL_ERR_INVALID_VALUE, name, "testType unrecognized");
            },
        .stateFailed = "Failed getting switch state",
    };
    return zel::diag::start(pConnection, start, loopCount, *testFrame, stopOnError);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncBladeTestStart(ZEL_CONNECTION_T* pConnection, int slotNo,
                                                ZEL_BLADETEST_TYPE_T testType, unsigned int loopCount,
                                                const ZEL_TESTFRAME_T* testFrame, ZEL_BOOLEAN_T stopOnError) {
    if (zel_connGetPlatform(pConnection) != ZEL_PFM_PELLOCK) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    const char* name = __func__;
    const int type = static_cast<int>(testType);
    const zel::diag::Start start{
        .name = name,
        .keys = zel::diag::kBlade,
        .number = slotNo,
        .testType = type,
        .loopForever = true,
        .commands = zel::diag::BladeTestCommands,
        .check =
            [&](const std::string& text) {
                const ZEL_BLADESTATE_T state = zel_smlCnvToZELBladeState(text.c_str());
                return zel::diag::unitState(name, type, state == ZEL_BLS_ONLINE, state == ZEL_BLS_DIAGNOSTICS,
                                            ZEL_ERR_INVALID_BLADE_STATE, "Blade must be online",
                                            "Blade must be diagnostics", "testType unrecognized");
            },
        // The blade start shares the port start's text for a state it cannot read.
        .stateFailed = "Failed getting switch state",
    };
    return zel::diag::start(pConnection, start, loopCount, *testFrame, stopOnError);
}

ZEL_API ZEL_RESULT_T zel_smlAsyncSwitchTestStart(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_SWITCHTEST_TYPE_T testType, unsigned int loopCount,
                                                 const ZEL_TESTFRAME_T* testFrame,
                                                 ZEL_BOOLEAN_T stopOnError) {
    if (zel_connGetPlatform(pConnection) != ZEL_PFM_PELLOCK) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    const char* name = __func__;
    const int type = static_cast<int>(testType);
    const zel::diag::Start start{
        .name = name,
        .keys = zel::diag::kSwitch,
        .number = 0,
        .testType = type,
        .loopForever = true,
        .commands = zel::diag::SwitchTestCommands,
        .check =
            [&](const std::string& text) {
                const ZEL_SWITCHSTATE_T state = zel_smlCnvToZELSwitchState(text.c_str());
                return zel::diag::unitState(name, type, state == ZEL_SS_ONLINE, state == ZEL_SS_DIAGNOSTICS,
                                            ZEL_ERR_INVALID_SWITCH_STATE, "Switch must be online",
                                            "Switch State must be diagnostics", "testType unrecognozed");
            },
        .stateFailed = "Can't determine switch state",
    };
    return zel::diag::start(pConnection, start, loopCount, *testFrame, stopOnError);
}

ZEL_API ZEL_RESULT_T zel_getTestCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEST_CAPS_T* pCapabilities) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCapabilities, "pCapabilities"));
        ZEL_TEST_CAPS_T& caps = *pCapabilities;
        const bool director = zel_connGetPlatform(hSwitch) == ZEL_PFM_PELLOCK;
        const bool portTests = director || zel_connGetRevision(hSwitch) >= zel::diag::kPortTestsFrom;
        caps.LoopBackTest = director ? ZEL_FALSE : ZEL_TRUE;
        caps.PortTest = portTests ? ZEL_TRUE : ZEL_FALSE;
        caps.BladeTest = director ? ZEL_TRUE : ZEL_FALSE;
        caps.SwitchTest = director ? ZEL_TRUE : ZEL_FALSE;
        caps.SupportedPortTestTypesCount = 0;
        caps.SupportedBladeTestTypesCount = 0;
        caps.SupportedSwitchTestTypesCount = 0;
        if (portTests) {
            for (const ZEL_PORTTEST_TYPE_T type :
                 {ZEL_PORTTEST_INTERNAL, ZEL_PORTTEST_EXTERNAL, ZEL_PORTTEST_ONLINE}) {
                caps.SupportedPortTestTypes[caps.SupportedPortTestTypesCount++] = type;
            }
        }
        if (director) {
            for (int type = ZEL_BTT_ONLINE; type <= ZEL_BTT_CONNECTIVITY_EXTERNAL; ++type) {
                caps.SupportedBladeTestTypes[caps.SupportedBladeTestTypesCount++] =
                    static_cast<ZEL_BLADETEST_TYPE_T>(type);
                caps.SupportedSwitchTestTypes[caps.SupportedSwitchTestTypesCount++] =
                    static_cast<ZEL_SWITCHTEST_TYPE_T>(type);
            }
        }
        return ZEL_SUCCESS;
    });
}

}  // extern "C"
