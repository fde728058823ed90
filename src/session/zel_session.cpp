// The session record: creation, destruction, its connections and the accessors of what it learnt.
#include "session/zel_session.h"

#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/zel_bytes.h"
#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"

namespace {

using zel::Held;
using zel::trace::error;
using zel::trace::line;

constexpr int kFirstLoginDelayMs = 500;
constexpr int kMinEventQueue = 128;
// Room in a connection's event queue: events per port, twice as many with zoning, and a few more.
constexpr int kEventsPerPort = 4;
constexpr int kEventsBesidesPorts = 10;

unsigned int magicNumber() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return (static_cast<unsigned int>(now.tv_sec) << 20) | (static_cast<unsigned int>(now.tv_usec) & 0xFFFFF);
}

// Frees the partial or whole session record with what it holds but its connections.
void freeRecord(ZEL_SESSION_T* session) {
    if (session->exchangeList != nullptr) zel_PtrListDestroy(session->exchangeList, 0);
    if (session->connectionList != nullptr) zel_PtrListDestroy(session->connectionList, 0);
    zel_smlMgFree(session->restoreGroup);
    // The password and the login's form of it leave no copy behind.
    zel::bytes::wipe(session->password, sizeof session->password);
    zel::bytes::wipe(session->pwHash, sizeof session->pwHash);
    delete session;
}

// The FC address of a domain in the session's mode.
void addressOfDomain(const ZEL_SESSION_T* session, ZEL_DOMAINID_T domain, unsigned char* address) {
    address[0] = session->operatingMode == ZEL_OM_HARVON
                     ? static_cast<ZEL_DOMAINID_T>(domain + zel::session::kHarvonDomainOffset)
                     : domain;
    address[1] = 0;
    address[2] = 0;
}

// Answers every queued request of the connection, the one on the wire included, with
// ZEL_ERR_CONNECTION_LOST and drops it, newest first; the caller holds the session's lock. A request
// behind a removed head is due now, and the agent thread sleeps until told.
void failRequests(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection) {
    ZEL_PTRLIST_T* list = session->exchangeList;
    bool removed = false;
    for (int i = list->count - 1; i >= 0; --i) {
        auto* exchange = static_cast<ZEL_EXCHANGE_T*>(list->items[i]);
        if (exchange->connection != connection) continue;
        zel_connHandleResponse(connection, nullptr, 0, ZEL_ERR_CONNECTION_LOST);
        zel::session::removeExchange(session, exchange);
        removed = true;
    }
    if (removed) zel::agent::wake(session->agent);
}

// Re-addresses every queued request; the caller holds the session's lock.
void readdressQueue(ZEL_SESSION_T* session) {
    for (int i = 0; i < session->exchangeList->count; ++i) {
        auto* exchange = static_cast<ZEL_EXCHANGE_T*>(session->exchangeList->items[i]);
        const int size = static_cast<int>(exchange->messageSize);
        zel_umSetFCAddr(exchange->message, size, session->fcAddress);
        zel_umSetChksum(exchange->message, size);
    }
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_sessionCreate(ZEL_SESSION_T** ppSession) {
    if (ppSession == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    *ppSession = nullptr;
    auto* session = new (std::nothrow) ZEL_SESSION_T{};
    if (session == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    session->magicNum = magicNumber();
    if (zel_PtrListCreate(&session->connectionList) == 0) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Create connectionList Failed");
        freeRecord(session);
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    if (zel_PtrListCreate(&session->exchangeList) == 0) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Create exchangeList Failed");
        freeRecord(session);
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    if (zel_mtCreateLock(&session->dataLock) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Init dataLock Failed");
        freeRecord(session);
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (zel_mtCreateLock(&session->adminLock) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Init adminLock Failed");
        zel_mtDestroyLock(&session->dataLock);
        freeRecord(session);
        return ZEL_ERR_SYNCH_FAILURE;
    }
    session->status.store(0);
    session->platform = ZEL_PFM_INITIALIZING;
    session->reOpenTimeout = zel::after(zel::now(), kFirstLoginDelayMs);
    *ppSession = session;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionDestroy(ZEL_SESSION_T* pSession) {
    zel_ClearExchangeList(pSession, 0);
    std::vector<ZEL_CONNECTION_T*> connections;
    {
        Held data(pSession->dataLock);
        for (int i = 0; i < pSession->connectionList->count; ++i) {
            connections.push_back(static_cast<ZEL_CONNECTION_T*>(pSession->connectionList->items[i]));
        }
        pSession->connectionList->count = 0;
        if (pSession->asyncConnection != nullptr) connections.push_back(pSession->asyncConnection);
        pSession->asyncConnection = nullptr;
    }
    // Connections are destroyed without the session's lock: that joins their event threads, which take it.
    for (ZEL_CONNECTION_T* connection : connections) zel_connDestroy(connection);
    zel_mtDestroyLock(&pSession->dataLock);
    zel_mtDestroyLock(&pSession->adminLock);
    freeRecord(pSession);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionAddConnection(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection) {
    Held data(pSession->dataLock);
    if (!data.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Close dataLock failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    Held connectionData(pConnection->dataLock);
    if (!connectionData.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Close connection dataLock failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (zel_PtrListAddItem(pSession->connectionList, pConnection) == 0) return ZEL_ERR_FAILED;
    pConnection->session = pSession;
    zel_FIFOSetLimit(pConnection->eventStack, zel_getSessionEventQueueSize(pSession));
    std::memcpy(pConnection->fwVersion, pSession->fwVersion, sizeof pConnection->fwVersion);
    pConnection->revision = pSession->revision;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionDeleteConnection(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection) {
    {
        Held data(pSession->dataLock);
        if (!data.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, __func__, "Close dataLock failed");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        failRequests(pSession, pConnection);
        zel_PtrListRemoveItem(pSession->connectionList, pConnection);
    }
    // Destroyed without the session's lock: that joins the connection's event thread, which takes it.
    zel_connDestroy(pConnection);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetConnectionCount(ZEL_SESSION_T* pSession, int* connectionCount) {
    if (connectionCount == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Close dataLock failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    *connectionCount = pSession->connectionList->count;
    return ZEL_SUCCESS;
}

ZEL_API int zel_getSessionEventQueueSize(ZEL_SESSION_T* pSession) {
    // The port count is the switch's word: in 64 bits no int of it overflows, and no limit passes the
    // connection's own bound.
    const long long ports = pSession->maxPorts;
    if (ports < 1) line(ZEL_TRACE_ERRS, __func__, "Bad value for maxPorts");
    long long size = ports * kEventsPerPort + kEventsBesidesPorts;
    if (pSession->features.enabled[ZEL_SF_ZONING] == 1) size += ports * kEventsPerPort;
    if (size <= kMinEventQueue - 1) {
        line(ZEL_TRACE_ERRS, __func__, "Unduly small event queue: %lld", size);
        return kMinEventQueue;
    }
    return size < zel::conn::kMaxWaitingEvents ? static_cast<int>(size) : zel::conn::kMaxWaitingEvents;
}

ZEL_API ZEL_RESULT_T zel_sessionLockAdmin(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection) {
    Held admin(pSession->adminLock);
    if (!admin.ok()) return ZEL_ERR_SYNCH_FAILURE;
    if (pSession->adminConnection != nullptr && pSession->adminConnection != pConnection)
        return ZEL_ERR_FAILED;
    pSession->adminConnection = pConnection;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionReleaseAdmin(ZEL_SESSION_T* pSession) {
    Held admin(pSession->adminLock);
    if (!admin.ok()) return ZEL_ERR_SYNCH_FAILURE;
    pSession->adminConnection = nullptr;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionStartDataTransferMode(ZEL_SESSION_T* pSession) {
    return zel_agentStartDataTransferMode(pSession->agent);
}

ZEL_API ZEL_RESULT_T zel_sessionStopDataTransferMode(ZEL_SESSION_T* pSession) {
    return zel_agentStopDataTransferMode(pSession->agent);
}

ZEL_API ZEL_RESULT_T zel_sessionGetSwitchWWN(ZEL_SESSION_T* pSession, ZEL_WWN_T* pWWN) {
    if (pWWN == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    std::memcpy(*pWWN, pSession->switchName, sizeof(ZEL_WWN_T));
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetFCAddr(ZEL_SESSION_T* pSession, ZEL_FCADDR_T* fcAddr) {
    if (fcAddr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    std::memcpy(*fcAddr, pSession->fcAddress, sizeof(ZEL_FCADDR_T));
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionUpdateFCAddr(ZEL_SESSION_T* pSession, const unsigned char* fcAddr) {
    if (fcAddr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    std::memcpy(pSession->fcAddress, fcAddr, sizeof(ZEL_FCADDR_T));
    readdressQueue(pSession);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetIPAddr(ZEL_SESSION_T* pSession, struct sockaddr_storage* ip_addr) {
    return zel_agentGetIPAddr(pSession->agent, ip_addr);
}

ZEL_API ZEL_RESULT_T zel_sessionUpdateIPAddr(ZEL_SESSION_T* pSession, struct sockaddr_storage ip_addr) {
    int isProxy = 0;
    if (zel_sessionGetIsProxy(pSession, &isProxy) != ZEL_SUCCESS) return ZEL_ERR_SYNCH_FAILURE;
    // The agent's lock is taken without the session's: the agent thread takes them the other way round.
    return isProxy != 0 ? zel_agentUpdateIPAddr(pSession->agent, ip_addr) : ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetIsProxy(ZEL_SESSION_T* pSession, int* isProxy) {
    if (isProxy == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    *isProxy = pSession->isProxy;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetStatus(ZEL_SESSION_T* pSession, int* status) {
    if (status == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    *status = pSession->status.load();
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionGetFWVersion(ZEL_SESSION_T* pSession, unsigned char* buf, size_t bufsz) {
    if (buf == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    std::memset(buf, 0, bufsz);
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    std::memcpy(buf, pSession->fwVersion,
                bufsz < sizeof pSession->fwVersion ? bufsz : sizeof pSession->fwVersion);
    return ZEL_SUCCESS;
}

ZEL_API unsigned int zel_sessionGetRevision(ZEL_SESSION_T* pSession) {
    Held data(pSession->dataLock);
    return data.ok() ? pSession->revision : 0;
}

ZEL_API ZEL_RESULT_T zel_sessionGetFeatures(ZEL_SESSION_T* pSession, ZEL_RAWFEATURES_T* rawfeatures) {
    if (rawfeatures == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    *rawfeatures = pSession->features;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sessionCheckFeature(ZEL_SESSION_T* pSession, ZEL_SWITCHFEATURE_T feature) {
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    if (static_cast<unsigned int>(feature) >= ZEL_SF_MAX) return ZEL_ERR_FAILED;
    return pSession->features.enabled[feature] != 0 ? ZEL_SUCCESS : ZEL_ERR_COMMAND_NOT_SUPPORTED;
}

ZEL_API ZEL_PLATFORM_T zel_sessionGetPlatform(ZEL_SESSION_T* pSession) {
    Held data(pSession->dataLock);
    return data.ok() ? pSession->platform : ZEL_PFM_INITIALIZING;
}

ZEL_API ZEL_OPERATING_MODE_T zel_sessionGetOperatingMode(ZEL_SESSION_T* pSession) {
    Held data(pSession->dataLock);
    return data.ok() ? pSession->operatingMode : ZEL_OM_UNKNOWN;
}

ZEL_API ZEL_RESULT_T zel_sessionSetOperatingMode(ZEL_SESSION_T* pSession, ZEL_OPERATING_MODE_T mode) {
    Held data(pSession->dataLock);
    if (!data.ok() || pSession->operatingMode == mode) return ZEL_SUCCESS;
    pSession->operatingMode = mode;
    unsigned char address[3];
    addressOfDomain(pSession, pSession->domainID, address);
    zel_sessionUpdateFCAddr(pSession, address);
    return ZEL_SUCCESS;
}

ZEL_API int zel_sessionGetMaxPorts(ZEL_SESSION_T* pSession) {
    Held data(pSession->dataLock);
    return data.ok() ? pSession->maxPorts : -1;
}

ZEL_API ZEL_RESULT_T zel_sessionSetMaxPorts(ZEL_SESSION_T* pSession, int maxPorts) {
    Held data(pSession->dataLock);
    if (data.ok()) pSession->maxPorts = maxPorts;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_DOMAINID_T zel_sessionGetDomainID(ZEL_SESSION_T* pSession) {
    Held data(pSession->dataLock);
    return data.ok() ? pSession->domainID : 0;
}

ZEL_API ZEL_RESULT_T zel_sessionSetDomainID(ZEL_SESSION_T* pSession, ZEL_DOMAINID_T domainID) {
    Held data(pSession->dataLock);
    if (!data.ok()) return ZEL_SUCCESS;
    pSession->domainID = domainID;
    unsigned char address[3];
    addressOfDomain(pSession, domainID, address);
    zel_sessionUpdateFCAddr(pSession, address);
    return ZEL_SUCCESS;
}

}  // extern "C"

namespace zel::session {

ZEL_RESULT_T beginRelease(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection) {
    Held data(session->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    connection->releasing = true;
    connection->releaser = pthread_self();
    failRequests(session, connection);
    return ZEL_SUCCESS;
}

bool refusesRequestsOf(const ZEL_CONNECTION_T* connection) {
    return connection != nullptr && connection->releasing &&
           pthread_equal(connection->releaser, pthread_self()) == 0;
}

}  // namespace zel::session
