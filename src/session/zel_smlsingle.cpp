// Single-value access for the library's workers: read one value, send one setting or command.
#include "session/zel_smlsingle.h"

#include <cstdio>
#include <cstring>

#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "sml/zel_smlcnv.h"

namespace {

using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kQueryTimeoutMs = 5000;
constexpr unsigned int kSettingTimeoutMs = 9000;
constexpr int kSettingAttempts = 20;
constexpr unsigned int kBusyPauseMs = 200;
constexpr std::size_t kMaxValue = 1396;

void copyValue(char* rspval, const char* value) {
    if (rspval != nullptr) std::snprintf(rspval, kMaxValue + 1, "%s", value);
}

// One attempt of a setting: its result and, on success, its value copied out.
ZEL_RESULT_T settingAttempt(ZEL_CONNECTION_T* connection, const char* cmd, char* rspval, bool secret) {
    zel::sml::One one(ZEL_MGT_SMLSET, cmd, false, secret);
    ZEL_SML_RESPONSE_T* response = one.exchange(connection, kSettingTimeoutMs);
    if (response == nullptr) {
        // A group that could not be built or take the command is no failure of the exchange.
        if (one.exchanged()) {
            error(one.result(), "zel_smlSetAttributeR",
                  one.result() == ZEL_ERR_FAILED ? "Failed to get response" : "Failed to exchange messages");
        }
        return one.result();
    }
    char* value = nullptr;
    const ZEL_RESULT_T rc = zel_smlMgResponseVal(response, &value);
    if (rc == ZEL_SUCCESS) copyValue(rspval, value);
    return rc;
}

ZEL_RESULT_T notification(ZEL_CONNECTION_T* connection, const char* notifyCmd, const char* tag, bool on) {
    if (notifyCmd == nullptr || tag == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    char command[sizeof(ZEL_SML_STR) + 1];
    const int length =
        std::snprintf(command, sizeof command, on ? "%s.%s.Ack.True.Reg.True" : "%s.%s.Ack.False.Reg.False",
                      notifyCmd, tag);
    if (length < 0 || static_cast<std::size_t>(length) > zel::sml::kMaxCommand)
        return ZEL_ERR_INVALID_SML_CMD_LEN;
    return zel_smlSetAttribute(connection, command);
}

}  // namespace

namespace zel::sml {

One::One(ZEL_MSGGROUP_TYPE_T type, const char* command, bool raw, bool secret)
    : group_(zel_smlMgCreate(type, 1)) {
    if (!group_) {
        rc_ = ZEL_ERR_MEMORY_ALLOC_ERROR;
        return;
    }
    rc_ = raw ? addRawCommand(group_.get(), command) : addCommand(group_.get(), command, secret);
}

ZEL_SML_RESPONSE_T* One::exchange(ZEL_CONNECTION_T* connection, unsigned int timeout) {
    if (rc_ != ZEL_SUCCESS) return nullptr;
    exchanged_ = true;
    rc_ = zel_smlMgExchange(connection, group_.get(), timeout);
    if (rc_ != ZEL_SUCCESS) return nullptr;
    ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group_.get(), 0);
    if (response == nullptr) rc_ = ZEL_ERR_FAILED;
    return response;
}

ZEL_RESULT_T setAttribute(ZEL_CONNECTION_T* connection, const char* cmd, char* rspval, bool secret) {
    static constexpr const char* kName = "zel_smlSetAttributeR";
    if (cmd == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, kName, "Input parameter 'cmd' was null");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    if (rspval != nullptr) rspval[0] = '\0';
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (int attempt = 0; attempt < kSettingAttempts; ++attempt) {
        rc = settingAttempt(connection, cmd, rspval, secret);
        // Another configuration being activated, or another administrator: the switch is only busy.
        if (rc == ZEL_ERR_MSGHDR_INVALID_STATE) {
            line(ZEL_TRACE_INFO, kName, "Got switch mode incompatible; retrying operation");
        } else if (rc == ZEL_ERR_ADMIN_LOCKED) {
            line(ZEL_TRACE_INFO, kName, "Got admin locked; retrying operation");
        } else {
            return rc;
        }
        zel_msleep(kBusyPauseMs);
    }
    return rc;
}

}  // namespace zel::sml

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetAttribute(ZEL_CONNECTION_T* pConnection, const char* cmd, char* rspval) {
    if (cmd == nullptr || rspval == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    rspval[0] = '\0';
    zel::sml::One one(ZEL_MGT_SMLGET, cmd, false);
    ZEL_SML_RESPONSE_T* response = one.exchange(pConnection, kQueryTimeoutMs);
    if (response == nullptr) return one.result();
    char* value = nullptr;
    const ZEL_RESULT_T rc = zel_smlMgResponseVal(response, &value);
    if (rc == ZEL_SUCCESS) copyValue(rspval, value);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlSetAttribute(ZEL_CONNECTION_T* pConnection, const char* cmd) {
    return zel::sml::setAttribute(pConnection, cmd, nullptr, false);
}

ZEL_API ZEL_RESULT_T zel_smlSetAttributeR(ZEL_CONNECTION_T* pConnection, const char* cmd, char* rspval) {
    return zel::sml::setAttribute(pConnection, cmd, rspval, false);
}

ZEL_API ZEL_RESULT_T zel_smlRegisterForNotification(ZEL_CONNECTION_T* pConnection, const char* notifyCmd,
                                                    const char* tag) {
    return notification(pConnection, notifyCmd, tag, true);
}

ZEL_API ZEL_RESULT_T zel_smlDeRegisterForNotification(ZEL_CONNECTION_T* pConnection, const char* notifyCmd,
                                                      const char* tag) {
    return notification(pConnection, notifyCmd, tag, false);
}

ZEL_API ZEL_RESULT_T zel_smlGetSwitchConfigContext(ZEL_CONNECTION_T* pConnection,
                                                   ZEL_SWITCH_CONTEXT_T* context) {
    if (context == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    char value[kMaxValue + 1];
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Switch.ConfigContext", value));
    *context = zel_smlCnvToZELSwitchContext(value);
    return ZEL_SUCCESS;
}

}  // extern "C"
