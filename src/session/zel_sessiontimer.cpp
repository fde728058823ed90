// A session's timer: resends, ping supervision, keep-alive, loss and re-open, and the session's own
// reactions to the switch's notifications.
#include <optional>
#include <string_view>

#include "foundation/zel_locks.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "session/zel_handshake.h"
#include "session/zel_session.h"

namespace {

using zel::after;
using zel::expired;
using zel::Held;
using zel::session::armPing;
using zel::session::queueHead;
using zel::session::removeHead;
using zel::trace::error;
using zel::trace::line;

constexpr int kPingPeriodMs = 5200;
constexpr int kKeepAlivePeriodMs = 10000;
constexpr int kReOpenPeriodMs = 10000;
constexpr int kLoginRetryDelayMs = 500;
constexpr unsigned int kPingExpiriesToDrop = 2;
constexpr unsigned int kPingExpiriesToClose = 3;  // closed when the count goes beyond it
constexpr unsigned int kMaxBusyPings = 100;

// Gives up the head request: a handshake step ends the handshake, and whoever waits gets `result`.
void dropHead(ZEL_SESSION_T* session, ZEL_RESULT_T result, const char* failedPostText) {
    ZEL_EXCHANGE_T* first = queueHead(session);
    if (first->exchangeType != ZEL_XT_NOANSWER) {
        session->asyncProcess = ZEL_SAP_NONE;
        if (first->connection != nullptr) {
            line(ZEL_TRACE_INFO, "zel_sessionHandleTimer", "Sending error response to connection object");
            if (zel_connHandleResponse(first->connection, nullptr, 0, result) != ZEL_SUCCESS) {
                line(ZEL_TRACE_WARNINGS, "zel_sessionHandleTimer", "%s", failedPostText);
            }
        }
    }
    removeHead(session);
}

void resendHead(ZEL_EXCHANGE_T* first) {
    --first->resendCount;
    first->sendNow = 1;
}

// Without ping supervision: the head's own time-out decides.
void headTimeout(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now) {
    ZEL_EXCHANGE_T* first = queueHead(session);
    if (first == nullptr || first->sendNow != 0 || !expired(now, first->expires, first->timeout_ms)) return;
    if (first->resendCount > 0) {
        resendHead(first);
        line(ZEL_TRACE_INFO, "zel_sessionHandleTimer", "Marking record for resend");
        return;
    }
    error(ZEL_ERR_NO_RESPONSE, "zel_sessionHandleTimer", "ResendCount = 0, No Response from switch");
    line(ZEL_TRACE_INFO, "zel_sessionHandleTimer", "Resetting reOpenTimeout");
    session->reOpenTimeout = after(now, kReOpenPeriodMs);
    dropHead(session, ZEL_ERR_NO_RESPONSE, "zel_connHandleResponse Failed");
}

// With ping supervision: the pings decide, and their absence drops the head and then the session.
void pingTimeout(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now) {
    if (!expired(now, session->pingTimeout, kPingPeriodMs)) return;
    ZEL_EXCHANGE_T* first = queueHead(session);
    if (first != nullptr && first->sendNow == 0 && ++first->noRespCounter >= kPingExpiriesToDrop) {
        line(ZEL_TRACE_INFO, "zel_sessionHandleTimer", "noRespCounter >= 2, No Response from switch");
        dropHead(session, ZEL_ERR_CONNECTION_LOST, "zel_connHandleResponse Failed");
    }
    if (++session->pingTOCounter > kPingExpiriesToClose) {
        session->pingTOCounter = 0;
        if (session->status.load() != 0) {
            line(ZEL_TRACE_WARNINGS, "zel_sessionHandleTimer", "Session closed due to PING timeout");
            zel_sessionUpdateStatus(session, 0);
        }
    }
    session->pingTimeout = after(now, kPingPeriodMs);
}

bool proxyOpen(ZEL_SESSION_T* session) {
    return session->isProxy != 0 || zel_agentProxyEnabled(session->agent) != 0;
}

// Whether the timer pass re-opens a closed session once its re-open time has come. Only a session that
// has been open once is re-opened; a first open tries its login again only while its opener waits.
bool reOpenWanted(ZEL_SESSION_T* session) {
    if (session->status.load() != 0 || session->exchangeList->count != 0 || !proxyOpen(session)) return false;
    if (session->asyncProcess == ZEL_SAP_OPEN) return true;
    return session->asyncProcess == ZEL_SAP_NONE && session->everOpened != 0;
}

bool reOpenDue(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now) {
    return expired(now, session->reOpenTimeout, kReOpenPeriodMs) && reOpenWanted(session);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_sessionHandleTimer(ZEL_SESSION_T* pSession) {
    const ZEL_REALTIME_T now = zel::now();
    bool reOpen = false;
    {
        Held data(pSession->dataLock);
        if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
        if (pSession->pingEnabled == ZEL_FALSE) {
            headTimeout(pSession, now);
        } else {
            pingTimeout(pSession, now);
        }
        if (pSession->status.load() != 0 && expired(now, pSession->keepAliveTimeout, kKeepAlivePeriodMs)) {
            zel_SendNoOpToSwitch(pSession);
            pSession->keepAliveTimeout = after(now, kKeepAlivePeriodMs);
        }
        reOpen = reOpenDue(pSession, now);
        if (reOpen && pSession->asyncProcess == ZEL_SAP_NONE) {
            line(ZEL_TRACE_INFO, __func__, "Reopening inband session");
        }
    }
    if (reOpen) zel_sessionHandleReOpen(pSession);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionHandleReOpen(ZEL_SESSION_T* pSession) {
    {
        Held data(pSession->dataLock);
        if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
        const bool firstOpen = pSession->asyncProcess == ZEL_SAP_OPEN;
        // Only a session that has been open once is re-opened, whether the timer or a reconnect asks:
        // a first open that was given up must not log in again with what the switch refused.
        if (!firstOpen && pSession->everOpened == 0) return ZEL_SUCCESS;
        line(ZEL_TRACE_INFO, __func__, "Opening handle for session 0x%X", pSession->fcAddress[0]);
        if (!firstOpen) {
            pSession->asyncLoginRetries = 0;
            pSession->asyncProcess = ZEL_SAP_REOPEN;
        }
        pSession->reOpenTimeout = after(zel::now(), firstOpen ? kLoginRetryDelayMs : kReOpenPeriodMs);
    }
    const ZEL_RESULT_T rc = zel_LoginReq(pSession);
    if (rc != ZEL_SUCCESS) {
        error(rc, __func__, "zel_LoginReq failed");
        Held data(pSession->dataLock);
        pSession->asyncLoginRetries = 0;
        zel::session::endHandshake(pSession, rc);
    }
    return rc;
}

ZEL_API ZEL_RESULT_T zel_sessionUpdateStatus(ZEL_SESSION_T* pSession, int status) {
    const ZEL_EVENTCODE_T code = status != 0 ? ZEL_EVENT_CONNECTION_RESTORED : ZEL_EVENT_CONNECTION_LOST;
    if (status != 0) {
        line(ZEL_TRACE_INFO, __func__, "new status is 1 (ZEL_EVENT_CONNECTION_RESTORED)");
    } else {
        line(ZEL_TRACE_ERRS, __func__, "new status is 0 (ZEL_EVENT_CONNECTION_LOST)");
    }
    ZEL_EVENTOBJ_T event = zel::events::libraryEvent(code);
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    const int previous = pSession->status.load();
    // The new status stands before any connection hears of it: a client that acts on the restored
    // event at once must find its handle open.
    pSession->status.store(status != 0 ? 1 : 0);
    if ((previous != 0) != (status != 0)) {
        if (pSession->asyncProcess != ZEL_SAP_OPEN) {
            for (int i = 0; i < pSession->connectionList->count; ++i) {
                zel_connHandleEvent(static_cast<ZEL_CONNECTION_T*>(pSession->connectionList->items[i]),
                                    &event);
            }
        }
        if (status == 0) {
            zel_ClearExchangeList(pSession, 1);
            // A re-open whose requests were just cleared would wait for them for ever.
            if (pSession->asyncProcess == ZEL_SAP_REOPEN) pSession->asyncProcess = ZEL_SAP_NONE;
            pSession->reOpenTimeout = zel::now();
        }
    } else if (status == 0) {
        zel_ClearExchangeList(pSession, 0);
        if (pSession->asyncProcess == ZEL_SAP_REOPEN) pSession->asyncProcess = ZEL_SAP_NONE;
    }
    if (status != 0) pSession->everOpened = 1;
    return ZEL_SUCCESS;
}

ZEL_API void zel_HandleSessionEvent(ZEL_SESSION_T* pSession, ZEL_EVENTOBJ_T* pEventObj) {
    static constexpr const char* kName = "zel_HandleSessionEvent";
    const ZEL_EVENT_T& event = pEventObj->Event;
    if (event.Code == ZEL_EVENT_DOMAINID_CHANGE && event.Source.Chassis <= 1) {
        line(ZEL_TRACE_INFO, kName, "Received DomainID change event");
        const int32_t domain = zel::numbers::scan(event.Text, 10).asInt32();
        zel_sessionSetDomainID(pSession, static_cast<ZEL_DOMAINID_T>(domain & 0xFF));
        return;
    }
    if (event.Code == ZEL_EVENT_NETWORK_CFG_CHANGE) {
        line(ZEL_TRACE_INFO, kName, "Received network config event.  Checking IPADDR");
        zel_SystemConfigReq(pSession);
        return;
    }
    Held data(pSession->dataLock);
    armPing(pSession, zel::now());
    if (!zel::events::isPing(pSession, pEventObj->Tag)) return;
    line(ZEL_TRACE_INFO, kName, "PING");
    ZEL_EXCHANGE_T* first = queueHead(pSession);
    if (first == nullptr || first->sendNow != 0) return;
    const std::string_view holds(event.Text);
    if (holds == "None") {
        ++first->idleCounter;
        first->noRespCounter = 0;
        // The first ping after a send may predate the request's arrival; the second tells.
        if (first->idleCounter + first->busyCounter > 1) {
            line(ZEL_TRACE_INFO, kName, "idleCounter > 1, Response was dropped");
            if (first->resendCount > 0) {
                resendHead(first);
            } else {
                dropHead(pSession, ZEL_ERR_NO_RESPONSE, "zel_connHandleResponse failed");
            }
        }
    } else if (holds == "Waiting" || holds == "Busy") {
        ++first->busyCounter;
        first->noRespCounter = 0;
        if (first->busyCounter > kMaxBusyPings) {
            error(ZEL_ERR_NO_RESPONSE, kName, "busyCounter > 100, Timeout anyway");
            dropHead(pSession, ZEL_ERR_NO_RESPONSE, "zel_connHandleResponse failed");
        }
    }
}

}  // extern "C"

namespace zel::session {

void armPing(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now) {
    session->pingTimeout = after(now, kPingPeriodMs);
    session->pingTOCounter = 0;
}

std::optional<ZEL_REALTIME_T> nextDeadline(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now) {
    Held data(session->dataLock);
    std::optional<ZEL_REALTIME_T> next;
    const auto consider = [&](const ZEL_REALTIME_T& deadline, unsigned int period) {
        const ZEL_REALTIME_T due = expired(now, deadline, period) ? now : deadline;
        if (!next || zel_CompRTime(&due, &*next) < 0) next = due;
    };
    ZEL_EXCHANGE_T* first = queueHead(session);
    if (first != nullptr && first->sendNow != 0) consider(now, 0);
    if (session->pingEnabled == ZEL_FALSE) {
        if (first != nullptr && first->sendNow == 0) consider(first->expires, first->timeout_ms);
    } else {
        consider(session->pingTimeout, kPingPeriodMs);
    }
    if (session->status.load() != 0) {
        consider(session->keepAliveTimeout, kKeepAlivePeriodMs);
    } else if (reOpenWanted(session)) {
        // Only a re-open that can start counts: one waiting for its proxy would be due in every pass,
        // and the proxy's opening wakes the thread anyway.
        consider(session->reOpenTimeout, kReOpenPeriodMs);
    }
    return next;
}

void endHandshake(ZEL_SESSION_T* session, ZEL_RESULT_T result) {
    Held data(session->dataLock);
    session->asyncProcess = ZEL_SAP_NONE;
    if (session->asyncConnection != nullptr) {
        zel_connHandleResponse(session->asyncConnection, nullptr, 0, result);
    }
}

}  // namespace zel::session
