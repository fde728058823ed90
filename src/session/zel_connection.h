// The connection: the client's switch handle. It checks itself, carries one request at a time to its
// session and back, and hands events to its event-handler thread and its internal listener.
#pragma once

#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_connCheckStatus(ZEL_CONNECTION_T* connection);
ZEL_API ZEL_RESULT_T zel_connCreate(ZEL_CONNECTION_T** ppConnection);
ZEL_API ZEL_RESULT_T zel_connDestroy(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connStartDataTransferMode(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connStopDataTransferMode(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connExchangeMsgs(ZEL_CONNECTION_T* pConnection, void* sendbuf, unsigned int sendcnt,
                                          void* recvbuf, unsigned int recvcnt, unsigned int timeout,
                                          int maxretries);
ZEL_API ZEL_RESULT_T zel_connHandleResponse(ZEL_CONNECTION_T* pConnection, const char* rspMsg, int rspMsgLen,
                                            ZEL_RESULT_T rspMsgStatus);
ZEL_API ZEL_RESULT_T zel_connHandleEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENTOBJ_T* pEvent);
ZEL_API int zel_connCompareEvents(void* item, void* searchval);
ZEL_API ZEL_RESULT_T zel_connStartEventHandler(ZEL_CONNECTION_T* pConnection, ZEL_THREADCALLBACK_T* callback);
ZEL_API ZEL_RESULT_T zel_connStopEventHandler(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connIsRegisteredForEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENTCODE_T eventCode,
                                                  ZEL_FLAG_T* registrationStatus);
ZEL_API ZEL_RESULT_T zel_connWaitForEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENT_T** ppEvent,
                                          int timeout_ms);
ZEL_API ZEL_RESULT_T zel_connAddInternalListener(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_LISTEN_CALLBACK_T* pListener, void* pListenerData);
ZEL_API ZEL_RESULT_T zel_connRemoveInternalListener(ZEL_CONNECTION_T* pConnection,
                                                    ZEL_LISTEN_CALLBACK_T* pListener);

// Accessors: they expect a connection that belongs to a session and do not check the handle.
ZEL_API ZEL_CONN_METHOD_T zel_connGetConnectMethod(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connGetFCAddr(ZEL_CONNECTION_T* pConnection, ZEL_FCADDR_T* pFCAddr);
ZEL_API ZEL_DOMAINID_T zel_connGetDomainID(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connSetDomainID(ZEL_CONNECTION_T* pConnection, ZEL_DOMAINID_T domainID);
ZEL_API ZEL_OPERATING_MODE_T zel_connGetOperatingMode(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connSetOperatingMode(ZEL_CONNECTION_T* pConnection, ZEL_OPERATING_MODE_T mode);
ZEL_API struct sockaddr_storage zel_connGetIPAddr(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connSetIPAddr(ZEL_CONNECTION_T* pConnection, struct sockaddr_storage ipAddr);
ZEL_API ZEL_RESULT_T zel_connGetFWVersion(ZEL_CONNECTION_T* pConnection, unsigned char* buf, size_t bufsz);
ZEL_API unsigned int zel_connGetRevision(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connGetFeatures(ZEL_CONNECTION_T* pConnection, ZEL_SWITCH_FEATURES_T* features);
ZEL_API ZEL_RESULT_T zel_connCheckFeature(ZEL_CONNECTION_T* pConnection, ZEL_SWITCHFEATURE_T feature);
ZEL_API int zel_connGetMaxPorts(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_PLATFORM_T zel_connGetPlatform(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_connGetWWN(ZEL_CONNECTION_T* pConnection, ZEL_WWN_T* pWWN);
ZEL_API ZEL_RESULT_T zel_connGetSlotCount(ZEL_CONNECTION_T* pConnection, int* pSlotCount);

ZEL_EXTERN_C_END

namespace zel::conn {

// The most events a connection keeps waiting for its event-handler thread, whatever limit its session
// sets: past it the oldest waiting event is dropped. Well above the limit of a real switch's port count
// (4 events a port and 4 more with zoning: 2,058 at 256 ports), and about 6 MiB of events at most.
constexpr int kMaxWaitingEvents = 4096;

// zel_connExchangeMsgs, with the request and its answer masked in message dumps when `secret` is set;
// `received` (may be NULL) gets the size of the answer.
ZEL_RESULT_T exchange(ZEL_CONNECTION_T* connection, void* sendbuf, unsigned int sendcnt, void* recvbuf,
                      unsigned int recvcnt, unsigned int timeout, int maxretries, bool secret,
                      unsigned int* received = nullptr);

// Whether the connection's last request was answered with a header that refused it: a request that
// ended with ZEL_ERR_NO_RESPONSE was then refused rather than left unanswered.
inline bool lastAnswerRefused(const ZEL_CONNECTION_T* connection) {
    return connection->lastAnswerRefused;
}

// ZEL_ERR_FAILED, traced as a warning, on the connection's own event-handler thread: a release or a
// deregistration made there would have the thread join itself.
ZEL_RESULT_T notOnOwnEventThread(ZEL_CONNECTION_T* connection, const char* functionName);

// zel_connWaitForEvent that also ends when the event-handler thread is asked to stop.
ZEL_RESULT_T waitForEvent(ZEL_CONNECTION_T* connection, ZEL_EVENT_T** event, int timeout_ms);

}  // namespace zel::conn
