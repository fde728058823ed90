// The session: the library's login to one switch, the switch's identity as learnt at login, the
// connections that share the login, and the queue of requests in flight, of which only the head is on
// the wire.
#pragma once

#include <optional>

#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

// Record and connections
ZEL_API ZEL_RESULT_T zel_sessionCreate(ZEL_SESSION_T** ppSession);
ZEL_API ZEL_RESULT_T zel_sessionDestroy(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionOpenOB(ZEL_SESSION_T* pSession, const char* userName,
                                       const char* userPassword);
ZEL_API ZEL_RESULT_T zel_sessionOpenIB(ZEL_SESSION_T* pSession, const unsigned char* switchAddr,
                                       const unsigned char* switchName, const char* userName,
                                       const char* userPassword);
ZEL_API ZEL_RESULT_T zel_sessionClose(ZEL_SESSION_T* pSession);
// Closes the session on the switch through one of its connections.
ZEL_API ZEL_RESULT_T zel_smlCloseSession(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_sessionAddConnection(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_sessionDeleteConnection(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_sessionGetConnectionCount(ZEL_SESSION_T* pSession, int* connectionCount);
ZEL_API int zel_getSessionEventQueueSize(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionLockAdmin(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_sessionReleaseAdmin(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionStartDataTransferMode(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionStopDataTransferMode(ZEL_SESSION_T* pSession);

// Accessors, each under the session's dataLock
ZEL_API ZEL_RESULT_T zel_sessionGetSwitchWWN(ZEL_SESSION_T* pSession, ZEL_WWN_T* pWWN);
ZEL_API ZEL_RESULT_T zel_sessionGetFCAddr(ZEL_SESSION_T* pSession, ZEL_FCADDR_T* fcAddr);
ZEL_API ZEL_RESULT_T zel_sessionUpdateFCAddr(ZEL_SESSION_T* pSession, const unsigned char* fcAddr);
ZEL_API ZEL_RESULT_T zel_sessionGetIPAddr(ZEL_SESSION_T* pSession, struct sockaddr_storage* ip_addr);
ZEL_API ZEL_RESULT_T zel_sessionUpdateIPAddr(ZEL_SESSION_T* pSession, struct sockaddr_storage ip_addr);
ZEL_API ZEL_RESULT_T zel_sessionGetIsProxy(ZEL_SESSION_T* pSession, int* isProxy);
ZEL_API ZEL_RESULT_T zel_sessionGetStatus(ZEL_SESSION_T* pSession, int* status);
ZEL_API ZEL_RESULT_T zel_sessionGetFWVersion(ZEL_SESSION_T* pSession, unsigned char* buf, size_t bufsz);
ZEL_API unsigned int zel_sessionGetRevision(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionGetFeatures(ZEL_SESSION_T* pSession, ZEL_RAWFEATURES_T* rawfeatures);
ZEL_API ZEL_RESULT_T zel_sessionCheckFeature(ZEL_SESSION_T* pSession, ZEL_SWITCHFEATURE_T feature);
ZEL_API ZEL_PLATFORM_T zel_sessionGetPlatform(ZEL_SESSION_T* pSession);
ZEL_API ZEL_OPERATING_MODE_T zel_sessionGetOperatingMode(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionSetOperatingMode(ZEL_SESSION_T* pSession, ZEL_OPERATING_MODE_T mode);
ZEL_API int zel_sessionGetMaxPorts(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionSetMaxPorts(ZEL_SESSION_T* pSession, int maxPorts);
ZEL_API ZEL_DOMAINID_T zel_sessionGetDomainID(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionSetDomainID(ZEL_SESSION_T* pSession, ZEL_DOMAINID_T domainID);

// Requests, timers, keep-alive and re-open (run on the agent thread, but for the queuing)
ZEL_API ZEL_RESULT_T zel_SendMsg(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection, void* sendbuf,
                                 unsigned int sendcnt, unsigned int timeout_ms, int maxretries,
                                 int exchangeType);
ZEL_API ZEL_RESULT_T zel_PrepareMessage(ZEL_SESSION_T* pSession, void* sendbuf, unsigned int sendSize);
ZEL_API ZEL_RESULT_T zel_sessionSendRequest(ZEL_SESSION_T* pSession, ZEL_CONNECTION_T* pConnection,
                                            void* sendbuf, unsigned int sendcnt, unsigned int timeout_ms,
                                            int maxretries);
ZEL_API ZEL_RESULT_T zel_sessionHandleRequest(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionHandleResponse(ZEL_SESSION_T* pSession, char* rspMsg, int rspMsgLen);
ZEL_API ZEL_RESULT_T zel_sessionHandleTimer(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionHandleReOpen(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_sessionUpdateStatus(ZEL_SESSION_T* pSession, int status);
ZEL_API void zel_ClearExchangeList(ZEL_SESSION_T* pSession, int bSignal);
ZEL_API void zel_HandleSessionEvent(ZEL_SESSION_T* pSession, ZEL_EVENTOBJ_T* pEventObj);
ZEL_API ZEL_RESULT_T zel_SendNoOpToSwitch(ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_SystemConfigReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_SystemConfigRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);

ZEL_EXTERN_C_END

namespace zel::session {

// The FC address of the switch reached directly, which a proxy session uses until it learns its own.
inline constexpr unsigned char kDirectAddress[sizeof(ZEL_FCADDR_T)] = {0xFF, 0xFF, 0xFD};

inline bool isDirectAddress(const unsigned char* address) {
    return address[0] == kDirectAddress[0] && address[1] == kDirectAddress[1] &&
           address[2] == kDirectAddress[2];
}

// How long the opener of a session waits for its handshake's result.
inline constexpr unsigned int kOpenBudgetMs = 22400;

// In ZEL_OM_HARVON a domain stands in FC addresses raised by this much (modulo 256).
inline constexpr ZEL_DOMAINID_T kHarvonDomainOffset = 0x60;

// The most event acknowledgements that one session keeps on its exchange list. Each distinct tag is
// acknowledged once while its acknowledgement waits, and a session's tags are its registered codes: at
// most the 111 rows of the notification table, some tens in practice. Past it a notification is handed
// on unacknowledged, so that a switch that varies its tags, or notifies faster than the acknowledgements
// leave, grows neither the list nor the agent thread's search of it.
inline constexpr int kMaxWaitingAcknowledgements = 256;
// The most address queries asked by network changes that one session keeps on its exchange list. Each
// holds every request behind it until it is answered, so a switch that floods network changes could
// otherwise stall the session's handles and fill its queue. One change needs one query; a few cover the
// changes that come while one is on its way.
inline constexpr int kMaxWaitingAddressQueries = 4;

// zel_SendMsg for an event acknowledgement (exchange type ZEL_XT_NOANSWER, no connection, no time-out,
// no retries), counted in the session's `waiting` until it leaves the list.
ZEL_RESULT_T queueAcknowledgement(ZEL_SESSION_T* session, void* sendbuf, unsigned int sendcnt);

// zel_sessionSendRequest for a request whose text and answer are masked in message dumps.
ZEL_RESULT_T sendRequest(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection, void* sendbuf,
                         unsigned int sendcnt, unsigned int timeout_ms, int maxretries, bool secret);

// zel_sessionHandleResponse for a message the agent received addressed to the gateway (FFFFFD) and
// re-addressed to the proxy.
ZEL_RESULT_T handleResponse(ZEL_SESSION_T* session, char* rspMsg, int rspMsgLen, bool receivedAsDefault);

// Forgets `connection` in every queued request, so that nothing is posted to it any more.
void detachRequests(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection);

// The release of a handle begins: every request of `connection` still queued, the one on the wire
// included, fails with ZEL_ERR_CONNECTION_LOST and is dropped, and from now on the session queues only
// the calling thread's requests of it (the release's own exchanges). ZEL_ERR_SYNCH_FAILURE when the
// session's lock cannot be taken.
ZEL_RESULT_T beginRelease(ZEL_SESSION_T* session, ZEL_CONNECTION_T* connection);
// Whether the connection is being released by another thread, so that a request of it is refused;
// under the session's dataLock.
bool refusesRequestsOf(const ZEL_CONNECTION_T* connection);

// The earliest moment at which the session's timer pass has work, for the agent thread's sleep; none
// while no timer of the session runs.
std::optional<ZEL_REALTIME_T> nextDeadline(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now);

// The request at the head of the session's queue, the one on the wire; null when the queue is empty.
// This, removeHead, removeExchange and armPing run with the session's dataLock held.
ZEL_EXCHANGE_T* queueHead(ZEL_SESSION_T* session);
void removeHead(ZEL_SESSION_T* session);
// Takes a request off the queue and frees it: every record leaves so, but those of a cleared queue.
void removeExchange(ZEL_SESSION_T* session, ZEL_EXCHANGE_T* exchange);
// Frees a request, with its message, that no list holds any more.
void freeExchange(ZEL_EXCHANGE_T* exchange);
// A sign of life from the switch: the ping timer starts again and its expiries are forgotten.
void armPing(ZEL_SESSION_T* session, const ZEL_REALTIME_T& now);

// Ends the running handshake: nothing runs it any more, and a waiting opener gets `result`.
void endHandshake(ZEL_SESSION_T* session, ZEL_RESULT_T result);

}  // namespace zel::session
