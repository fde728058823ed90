// Opening a session: the caller's thread starts the handshake and waits, on a connection of its own,
// for the final result that the agent thread posts. Closing: one command on the switch.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_handshake.h"
#include "session/zel_session.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"

namespace {

using zel::Held;
using zel::HeldSignal;
using zel::session::kOpenBudgetMs;
using zel::trace::error;

constexpr unsigned int kCloseTimeoutMs = 500;
constexpr int kFirstOpenLoginRetries = 6;

// The results that end the opener's wait; anything else the handshake posts leaves it waiting.
bool endsWait(ZEL_RESULT_T status) {
    switch (status) {
        case ZEL_SUCCESS:
        case ZEL_ERR_INVALID_LOGIN:
        case ZEL_ERR_NO_RESPONSE:
        case ZEL_ERR_INVALID_RESPONSE:
        case ZEL_ERR_NO_SWITCH_AT_ADDR:
            return true;
        default:
            return false;
    }
}

ZEL_RESULT_T waitForOpen(ZEL_CONNECTION_T* opener, const char* functionName) {
    const ZEL_REALTIME_T start = zel::now();
    while (true) {
        const ZEL_REALTIME_T current = zel::now();
        const unsigned int spent = zel_MSDiffRTime(&current, &start);
        const int rc = spent >= kOpenBudgetMs
                           ? ETIMEDOUT
                           : zel_mtWaitForSignal(opener->recvMsgSignal, kOpenBudgetMs - spent);
        const ZEL_REALTIME_T woken = zel::now();
        if (rc == ETIMEDOUT || zel_MSDiffRTime(&woken, &start) >= kOpenBudgetMs) {
            error(ZEL_ERR_NO_RESPONSE, functionName, "Wait timed out, no response from switch");
            return ZEL_ERR_NO_RESPONSE;
        }
        if (rc != 0) {
            error(ZEL_ERR_SYNCH_FAILURE, functionName, "Wait returned an error");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        if (endsWait(opener->recvMsgStatus)) return opener->recvMsgStatus;
        if (opener->recvMsgStatus != ZEL_ERR_FAILED) {
            error(opener->recvMsgStatus, functionName,
                  "Wait succeeded, but we received unexpected return code");
            opener->recvMsgStatus = ZEL_ERR_FAILED;
        }
    }
}

// The address fields of the session as the caller opens it.
struct Target {
    bool proxy;
    const unsigned char* address;
    const unsigned char* wwn;
};

ZEL_RESULT_T open(ZEL_SESSION_T* session, const Target& target, const char* userName,
                  const char* userPassword, const char* functionName) {
    ZEL_CONNECTION_T* opener = nullptr;
    if (const ZEL_RESULT_T rc = zel_connCreate(&opener); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Create temp connection failed");
        return rc;
    }
    ZEL_RESULT_T result = ZEL_SUCCESS;
    {
        Held data(session->dataLock);
        std::snprintf(session->userName, sizeof session->userName, "%s", userName);
        std::snprintf(session->password, sizeof session->password, "%s", userPassword);
        std::memcpy(session->fcAddress, target.proxy ? zel::session::kDirectAddress : target.address,
                    sizeof session->fcAddress);
        if (target.proxy) {
            std::memset(session->switchName, 0, sizeof session->switchName);
        } else {
            std::memcpy(session->switchName, target.wwn, sizeof session->switchName);
        }
        session->isProxy = target.proxy ? 1 : 0;
        session->asyncProcess = ZEL_SAP_OPEN;
        session->asyncLoginRetries = kFirstOpenLoginRetries;
        session->asyncConnection = opener;

        // The opener's slot is locked before the login is queued, so that no result is posted unseen.
        HeldSignal slot(opener->recvMsgSignal);
        if (!slot.ok()) {
            result = ZEL_ERR_SYNCH_FAILURE;
            error(result, functionName, "Lock Connection Signal Data failed");
        } else {
            opener->recvMsg = nullptr;
            opener->recvMsgStatus = ZEL_ERR_FAILED;
            result = zel_LoginReq(session);
            if (result != ZEL_SUCCESS) error(result, functionName, "zel_LoginReq failed");
            data.release();
            if (result == ZEL_SUCCESS) result = waitForOpen(opener, functionName);
        }
    }
    {
        Held data(session->dataLock);
        session->asyncLoginRetries = 0;
        session->asyncConnection = nullptr;
        // Queued handshake records must not post to the opener once it is gone.
        zel::session::detachRequests(session, opener);
        if (result != ZEL_SUCCESS) {
            session->asyncProcess = ZEL_SAP_NONE;
            session->status.store(0);
        }
    }
    zel_connDestroy(opener);
    return result;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_sessionOpenOB(ZEL_SESSION_T* pSession, const char* userName,
                                       const char* userPassword) {
    return open(pSession, Target{true, nullptr, nullptr}, userName, userPassword, __func__);
}

ZEL_API ZEL_RESULT_T zel_sessionOpenIB(ZEL_SESSION_T* pSession, const unsigned char* switchAddr,
                                       const unsigned char* switchName, const char* userName,
                                       const char* userPassword) {
    return open(pSession, Target{false, switchAddr, switchName}, userName, userPassword, __func__);
}

ZEL_API ZEL_RESULT_T zel_smlCloseSession(ZEL_CONNECTION_T* pConnection) {
    ZEL_SML_MSGGROUP_T* group = zel_smlMgCreate(ZEL_MGT_SMLSET, 1);
    if (group == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_RESULT_T rc = zel_smlMgAddCommand(group, "Cmd.Switch.CloseSession");
    if (rc == ZEL_SUCCESS) rc = zel_smlMgExchange(pConnection, group, kCloseTimeoutMs);
    if (rc == ZEL_SUCCESS) rc = zel_smlMgVerifyResponseList(group);
    zel_smlMgFree(group);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_sessionClose(ZEL_SESSION_T* pSession) {
    if (zel_sessionGetPlatform(pSession) == ZEL_PFM_INITIALIZING) return ZEL_SUCCESS;
    ZEL_CONNECTION_T* closer = nullptr;
    if (const ZEL_RESULT_T rc = zel_connCreate(&closer); rc != ZEL_SUCCESS) return rc;
    if (const ZEL_RESULT_T rc = zel_sessionAddConnection(pSession, closer); rc != ZEL_SUCCESS) {
        error(rc, __func__, "Add temp connection to session failed");
        zel_connDestroy(closer);
        return rc;
    }
    const ZEL_RESULT_T rc = zel_smlCloseSession(closer);
    zel_sessionDeleteConnection(pSession, closer);
    return rc;
}

}  // extern "C"
