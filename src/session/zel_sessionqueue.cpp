// A session's queue of requests: numbering and queuing, sending the head, matching answers to it, the
// keep-alive and the IP address query that the session queues itself.
#include <netinet/in.h>
#include <sys/socket.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "session/zel_handshake.h"
#include "session/zel_session.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::after;
using zel::Held;
using zel::session::freeExchange;
using zel::session::queueHead;
using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kIpQueryTimeoutMs = 5000;

using AnswerHandler = void (*)(ZEL_SESSION_T*, const char*, int);

// The handshake steps' answers, by exchange type.
AnswerHandler handlerOf(unsigned int exchangeType) {
    switch (exchangeType) {
        case ZEL_XT_LOGIN:
            return zel_LoginRsp;
        case ZEL_XT_IDENTIFY:
            return zel_IdentifySwitchRsp;
        case ZEL_XT_FEATURES:
            return zel_FeaturesRsp;
        case ZEL_XT_SETTINGS:
            return zel_SessionSettingsRsp;
        case ZEL_XT_RESTORE:
            return zel_RestoreRegistrationRsp;
        case ZEL_XT_IPADDRESS:
            return zel_SystemConfigRsp;
        case ZEL_XT_FEATURES2:
            return zel_FeaturesRsp2;
        default:
            return nullptr;
    }
}

// What a queued request is besides its exchange type.
struct Kind {
    bool secret = false;                       // masked in message dumps
    bool onlyWhenOpen = false;                 // refused on a closed session and for a handle being released
    ZEL_COUNTED_T counted = ZEL_COUNTED_NONE;  // the kind it counts as on the session
};

ZEL_RESULT_T queue(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection, void* sendbuf, unsigned int sendcnt,
                   unsigned int timeout_ms, int maxretries, int exchangeType, Kind kind) {
    static constexpr const char* kName = "zel_SendMsg";
    if (const ZEL_RESULT_T rc = zel_PrepareMessage(session, sendbuf, sendcnt); rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_PrepareMessage failed");
        return rc;
    }
    uint32_t sequence = 0;
    if (const ZEL_RESULT_T rc = zel_umGetSequenceNo(sendbuf, static_cast<int>(sendcnt), &sequence);
        rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_umGetSequenceNo failed");
        return rc;
    }
    void* copy = std::malloc(sendcnt);
    auto* exchange = static_cast<ZEL_EXCHANGE_T*>(std::calloc(1, sizeof(ZEL_EXCHANGE_T)));
    if (copy == nullptr || exchange == nullptr) {
        std::free(copy);
        std::free(exchange);
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "calloc failed");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    std::memcpy(copy, sendbuf, sendcnt);
    exchange->exchangeType = static_cast<unsigned int>(exchangeType);
    exchange->connection = connection;
    exchange->sequenceNo = sequence;
    exchange->resendCount = exchange->maxRetries = static_cast<unsigned int>(maxretries);
    exchange->sendNow = 1;
    exchange->timeout_ms = timeout_ms;
    exchange->expires = after(zel::now(), static_cast<int>(timeout_ms));
    exchange->message = copy;
    exchange->messageSize = sendcnt;
    exchange->secret = kind.secret ? 1 : 0;
    exchange->counted = kind.counted;
    {
        Held data(session->dataLock);
        if (!data.ok()) {
            freeExchange(exchange);
            error(ZEL_ERR_SYNCH_FAILURE, kName, "Init DataLock Failed");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        // The open check and the append are one step: a request never lands on a session just lost.
        if (kind.onlyWhenOpen && session->status.load() == 0) {
            freeExchange(exchange);
            error(ZEL_ERR_CONNECTION_LOST, "zel_sessionSendRequest", "unable to send, session disabled");
            return ZEL_ERR_CONNECTION_LOST;
        }
        // Likewise for a handle being released: a thread that waited for its exchange lock sends nothing.
        if (kind.onlyWhenOpen && zel::session::refusesRequestsOf(connection)) {
            freeExchange(exchange);
            error(ZEL_ERR_CONNECTION_LOST, "zel_sessionSendRequest", "unable to send, handle released");
            return ZEL_ERR_CONNECTION_LOST;
        }
        if (zel_PtrListAddItem(session->exchangeList, exchange) == 0) {
            freeExchange(exchange);
            error(ZEL_ERR_FAILED, kName, "zel_PtrListAddItem failed");
            return ZEL_ERR_FAILED;
        }
        if (kind.counted != ZEL_COUNTED_NONE) ++session->waiting[kind.counted];
    }
    if (kind.secret) zel::agent::markSecret(session->agent, sequence);
    zel::agent::wake(session->agent);
    return ZEL_SUCCESS;
}

// Queues one SML message of a single text made by the session itself.
ZEL_RESULT_T queueText(ZEL_SESSION_T* session, const char* text, ZEL_MSGGROUP_TYPE_T type,
                       unsigned int timeout, int retries, int exchangeType, ZEL_CONNECTION_T* connection,
                       Kind kind = {}) {
    ZEL_FCADDR_T address;
    zel_sessionGetFCAddr(session, &address);
    ZEL_SML_REQ_T* message = nullptr;
    int size = 0;
    if (const ZEL_RESULT_T rc = zel_smlCreateMessage(&message, &size, text, type, address);
        rc != ZEL_SUCCESS) {
        return rc;
    }
    const ZEL_RESULT_T rc = queue(session, connection, message, static_cast<unsigned int>(size), timeout,
                                  retries, exchangeType, kind);
    std::free(message);
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_SendMsg(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection, void* sendbuf,
                                 unsigned int sendcnt, unsigned int timeout_ms, int maxretries,
                                 int exchangeType) {
    return queue(pSession, pConnection, sendbuf, sendcnt, timeout_ms, maxretries, exchangeType, {});
}

ZEL_API ZEL_RESULT_T zel_PrepareMessage(ZEL_SESSION_T* pSession, void* sendbuf, unsigned int sendSize) {
    const unsigned int sequence = zel::agent::nextSequence(pSession->agent);
    if (sequence == 0) return ZEL_ERR_SYNCH_FAILURE;
    const int size = static_cast<int>(sendSize);
    if (const ZEL_RESULT_T rc = zel_umSetSequenceNo(sendbuf, size, sequence); rc != ZEL_SUCCESS) {
        // A message too short for its header has no checksum in front of it either.
        error(rc, __func__, "zel_umSetSequenceNo failed");
        return rc;
    }
    zel_umSetChksum(sendbuf, size);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionSendRequest(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection,
                                            void* sendbuf, unsigned int sendcnt, unsigned int timeout_ms,
                                            int maxretries) {
    return zel::session::sendRequest(pSession, pConnection, sendbuf, sendcnt, timeout_ms, maxretries, false);
}

ZEL_API ZEL_RESULT_T zel_sessionHandleRequest(ZEL_SESSION_T* pSession) {
    Held agent(pSession->agent->dataLock);
    Held data(pSession->dataLock);
    if (!agent.ok() || !data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    ZEL_EXCHANGE_T* first = queueHead(pSession);
    if (first == nullptr || first->sendNow == 0) return ZEL_SUCCESS;
    if (zel_agentSendMsg(pSession->agent, first->message, static_cast<int>(first->messageSize)) !=
        ZEL_SUCCESS) {
        error(ZEL_ERR_FAILED, __func__, "send failed");
    }
    first->expires = after(zel::now(), static_cast<int>(first->timeout_ms));
    first->sendNow = 0;
    first->idleCounter = first->busyCounter = first->noRespCounter = 0;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionHandleResponse(ZEL_SESSION_T* pSession, char* rspMsg, int rspMsgLen) {
    return zel::session::handleResponse(pSession, rspMsg, rspMsgLen, false);
}

ZEL_API void zel_ClearExchangeList(ZEL_SESSION_T* pSession, int bSignal) {
    Held data(pSession->dataLock);
    ZEL_PTRLIST_T* list = pSession->exchangeList;
    for (int i = 0; i < list->count; ++i) {
        auto* exchange = static_cast<ZEL_EXCHANGE_T*>(list->items[i]);
        if (bSignal != 0 && exchange->connection != nullptr) {
            zel_connHandleResponse(exchange->connection, nullptr, 0, ZEL_ERR_CONNECTION_LOST);
        }
        freeExchange(exchange);
    }
    list->count = 0;
    std::fill(std::begin(pSession->waiting), std::end(pSession->waiting), 0);
}

ZEL_API ZEL_RESULT_T zel_SendNoOpToSwitch(ZEL_SESSION_T* pSession) {
    const ZEL_RESULT_T rc =
        queueText(pSession, "Oper.Switch.Nop", ZEL_MGT_SMLGET, 0, 0, ZEL_XT_NOANSWER, nullptr);
    if (rc != ZEL_SUCCESS) error(rc, __func__, "Failed sending keepalive to switch.");
    return rc;
}

ZEL_API ZEL_RESULT_T zel_SystemConfigReq(ZEL_SESSION_T* pSession) {
    if (pSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    // Called on the agent thread outside the session's lock. The opener is read and the query queued in
    // one hold, so that an opener that leaves meanwhile finds the query and detaches it.
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    const int waiting = pSession->waiting[ZEL_COUNTED_ADDRESSQUERY];
    if (waiting >= zel::session::kMaxWaitingAddressQueries) {
        line(ZEL_TRACE_ERRS, __func__, "%d address queries waiting: the network change asks none", waiting);
        return ZEL_SUCCESS;
    }
    const ZEL_RESULT_T rc =
        queueText(pSession, "Config.System.IPAddress;", ZEL_MGT_SMLGET, kIpQueryTimeoutMs, 0,
                  ZEL_XT_IPADDRESS, pSession->asyncConnection, {.counted = ZEL_COUNTED_ADDRESSQUERY});
    if (rc != ZEL_SUCCESS) error(rc, __func__, "zel_SendMsg failed");
    return rc;
}

ZEL_API void zel_SystemConfigRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    line(ZEL_TRACE_INFO, __func__, "entry");
    if (responseMsgLen < static_cast<int>(zel::wire::kHeaderSize) ||
        zel_umCheckHeader1(responseMsg, ZEL_FALSE) != ZEL_SUCCESS) {
        return;
    }
    zel::handshake::Items items(responseMsg, responseMsgLen);
    const std::optional<std::string> value = items.next();
    if (!value) return;
    ZEL_SML_STR printable;
    if (zel_smlCnvToIPString(printable, sizeof printable, value->c_str()) == nullptr) return;
    sockaddr_storage address{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, printable, &v4->sin_addr) == 1) {
        address.ss_family = AF_INET;
    } else if (inet_pton(AF_INET6, printable, &v6->sin6_addr) == 1) {
        address.ss_family = AF_INET6;
    } else {
        return;
    }
    zel_sessionUpdateIPAddr(pSession, address);
}

}  // extern "C"

namespace zel::session {

ZEL_EXCHANGE_T* queueHead(ZEL_SESSION_T* session) {
    ZEL_PTRLIST_T* list = session->exchangeList;
    return list->count > 0 ? static_cast<ZEL_EXCHANGE_T*>(list->items[0]) : nullptr;
}

void freeExchange(ZEL_EXCHANGE_T* exchange) {
    std::free(exchange->message);
    std::free(exchange);
}

void removeHead(ZEL_SESSION_T* session) {
    if (ZEL_EXCHANGE_T* first = queueHead(session)) removeExchange(session, first);
}

void removeExchange(ZEL_SESSION_T* session, ZEL_EXCHANGE_T* exchange) {
    zel_PtrListRemoveItem(session->exchangeList, exchange);
    if (exchange->counted != ZEL_COUNTED_NONE) --session->waiting[exchange->counted];
    freeExchange(exchange);
}

ZEL_RESULT_T queueAcknowledgement(ZEL_SESSION_T* session, void* sendbuf, unsigned int sendcnt) {
    return queue(session, nullptr, sendbuf, sendcnt, 0, 0, ZEL_XT_NOANSWER,
                 {.counted = ZEL_COUNTED_ACKNOWLEDGEMENT});
}

ZEL_RESULT_T sendRequest(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection, void* sendbuf,
                         unsigned int sendcnt, unsigned int timeout_ms, int maxretries, bool secret) {
    const ZEL_RESULT_T rc = queue(session, connection, sendbuf, sendcnt, timeout_ms, maxretries,
                                  ZEL_XT_REQUEST, {.secret = secret, .onlyWhenOpen = true});
    if (rc != ZEL_SUCCESS && rc != ZEL_ERR_CONNECTION_LOST)
        error(rc, "zel_sessionSendRequest", "zel_SendMsg failed");
    return rc;
}

void detachRequests(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection) {
    Held data(session->dataLock);
    ZEL_PTRLIST_T* list = session->exchangeList;
    for (int i = 0; i < list->count; ++i) {
        auto* exchange = static_cast<ZEL_EXCHANGE_T*>(list->items[i]);
        if (exchange->connection == connection) exchange->connection = nullptr;
    }
    if (session->asyncConnection == connection) session->asyncConnection = nullptr;
}

ZEL_RESULT_T handleResponse(ZEL_SESSION_T* session, char* rspMsg, int rspMsgLen, bool receivedAsDefault) {
    static constexpr const char* kName = "zel_sessionHandleResponse";
    ZEL_FCADDR_T address;
    uint32_t sequence = 0;
    uint16_t command = 0;
    ZEL_FCADDR_T own;
    if (const ZEL_RESULT_T rc = zel_umGetFCAddr(rspMsg, rspMsgLen, &address); rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_umGetFCAddr failed");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_umGetSequenceNo(rspMsg, rspMsgLen, &sequence); rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_umGetSequenceNo failed");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_umGetCommand(rspMsg, rspMsgLen, &command); rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_umGetCommand failed");
        return rc;
    }
    int isProxy = 0;
    if (const ZEL_RESULT_T rc = zel_sessionGetFCAddr(session, &own);
        rc != ZEL_SUCCESS || zel_sessionGetIsProxy(session, &isProxy) != ZEL_SUCCESS) {
        error(ZEL_ERR_SYNCH_FAILURE, kName, "zel_sessionGetFCAddr failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    // An in-band session keeps its address for a message that came addressed to the gateway.
    const bool adopt = !(receivedAsDefault && isProxy == 0);
    if (adopt && std::memcmp(address, own, sizeof own) != 0) {
        line(ZEL_TRACE_INFO, kName, "Received msg fcaddr different than session, changing session DomainID");
        ZEL_DOMAINID_T domain = address[0];
        // The address carries the raised domain in this mode, and the session raises it again.
        if (zel_sessionGetOperatingMode(session) == ZEL_OM_HARVON &&
            domain >= zel::session::kHarvonDomainOffset)
            domain -= zel::session::kHarvonDomainOffset;
        zel_sessionSetDomainID(session, domain);
    }
    if (command == zel::wire::kCmdSmlNotify) {
        ZEL_EVENTOBJ_T event;
        if (const ZEL_RESULT_T rc = zel_enParseEvent(rspMsg, rspMsgLen, &event); rc != ZEL_SUCCESS) {
            error(rc, kName, "zel_enParseEvent failed");
            return rc;
        }
        return zel_sessionHandleInboundEvent(session, &event);
    }

    Held data(session->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    ZEL_EXCHANGE_T* first = queueHead(session);
    if (first == nullptr) {
        line(ZEL_TRACE_INFO, kName, "No exchange records in queue");
        return ZEL_SUCCESS;
    }
    if (first->sequenceNo != sequence) {
        line(ZEL_TRACE_INFO, kName, "Exchange record doesn't match response");
        return ZEL_SUCCESS;
    }
    if (zel_umIsRoutingError(rspMsg) != 0 && session->isProxy != 0 && sequence != zel::wire::kProbeSequence) {
        line(ZEL_TRACE_INFO, kName, "attempting to recover from routing error to proxy");
        const int size = static_cast<int>(first->messageSize);
        zel_umSetFCAddr(first->message, size, zel::session::kDirectAddress);
        zel_umSetSequenceNo(first->message, size, zel::wire::kProbeSequence);
        zel_umSetChksum(first->message, size);
        first->sequenceNo = zel::wire::kProbeSequence;
        first->idleCounter = first->busyCounter = first->noRespCounter = 0;
        first->resendCount = first->maxRetries;
        first->sendNow = 1;
        first->expires = after(zel::now(), static_cast<int>(first->timeout_ms));
        return ZEL_SUCCESS;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (first->exchangeType == ZEL_XT_REQUEST) {
        const ZEL_RESULT_T status = zel_umCheckHeader1(rspMsg, ZEL_FALSE);
        if (first->connection != nullptr &&
            zel_connHandleResponse(first->connection, rspMsg, rspMsgLen, status) != ZEL_SUCCESS) {
            error(ZEL_ERR_FAILED, kName, "zel_PostResponseToConnection Failed");
        }
        if (status == ZEL_SUCCESS) armPing(session, zel::now());
    } else if (first->exchangeType != ZEL_XT_NOANSWER) {
        if (AnswerHandler handler = handlerOf(first->exchangeType)) {
            // The handler may queue the next step behind the head, which then becomes the head.
            handler(session, rspMsg, rspMsgLen);
        } else {
            line(ZEL_TRACE_WARNINGS, kName, "Unknown exchangeType");
            rc = ZEL_ERR_FAILED;
        }
    }
    // The handler may have cleared the list (a lost session): only the same record is removed.
    if (queueHead(session) == first) removeHead(session);
    return rc;
}

}  // namespace zel::session
