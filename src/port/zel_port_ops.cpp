// The commands a single port takes, each under admin mode of its own: loop initialisation, reset, forced
// TF load balancing and clearing the login-limit-exceeded state.
#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "port/zel_port.h"

namespace {

using zel::key;

// Firmware from which a port takes a forced loop initialisation.
constexpr unsigned int kForceLipRevision = 0x01020009;
constexpr unsigned int kLoginLimitRevision = 0x08FFFFFF;

ZEL_RESULT_T portCommand(ZEL_CONNECTION_T* connection, const zel::Command& command) {
    return zel::guarded([&] { return zel::commandUnderAdmin(connection, command.text.c_str()); });
}

// A command of the NPIV-gateway modes.
ZEL_RESULT_T gatewayMode(const zel::Call& call, const char* refusal) {
    return call.check(zel::fields::npivGateway(zel_connGetOperatingMode(call.connection())),
                      ZEL_ERR_NOT_SUPPORTED_BY_MODE, refusal);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortForceLip(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetRevision(hSwitch) >= kForceLipRevision, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x01020009"));
        return zel_smlPortForceLip(hSwitch, portNo);
    });
}

ZEL_API ZEL_RESULT_T zel_smlPortForceLip(ZEL_CONNECTION_T* pConnection, int portNo) {
    return portCommand(pConnection, key("Cmd.UserPort.0.%d.ForceLip", portNo));
}

ZEL_API ZEL_RESULT_T zel_swPortForceReset(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_smlPortForceReset(hSwitch, portNo); });
}

ZEL_API ZEL_RESULT_T zel_smlPortForceReset(ZEL_CONNECTION_T* pConnection, int portNo) {
    return portCommand(pConnection, key("Cmd.UserPort.0.%d.Reset", portNo));
}

ZEL_API ZEL_RESULT_T zel_swPortForceLoadBalance(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        ZEL_TRY(gatewayMode(call, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: not in transparent or hybrid"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        return portCommand(hSwitch, key("Cmd.UserPort.0.%d.ForceLoadBalance", portNo));
    });
}

ZEL_API ZEL_RESULT_T zel_swPortClearLoginLimitExceeded(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(call.revisionAbove(kLoginLimitRevision) == ZEL_SUCCESS,
                           ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x09000000"));
        ZEL_TRY(gatewayMode(call, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: must be in an NPIV-gw mode"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        return portCommand(hSwitch, key("Cmd.UserPort.0.%d.ClearLoginLimitExceeded", portNo));
    });
}

}  // extern "C"
