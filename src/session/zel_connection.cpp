// The connection record, its one-at-a-time request exchange, and the hand-off of events.
#include "session/zel_connection.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_session.h"

namespace {

using zel::Held;
using zel::HeldSignal;
using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kMaxRequest = 1472;
constexpr unsigned int kTimeoutCap = 60000;
constexpr int kEventQueueLimit = 128;
constexpr unsigned int kTryMarginMs = 100;      // added to each try's time-out
constexpr unsigned int kAnswerMarginMs = 2000;  // for the last answer to come in
// How often the release of a connection looks again whether the threads inside its exchange have left,
// should a wake-up go astray; each leaves at once once its requests have failed.
constexpr unsigned int kDrainStepMs = 1000;

// The most a caller waits: every try of its request and a margin for the answer to come in.
unsigned int deadlineMs(unsigned int timeout, int maxretries) {
    return (timeout + kTryMarginMs) * static_cast<unsigned int>(maxretries) + kAnswerMarginMs;
}

// What a new connection is built of, in the order it is built; a failure undoes the parts before it.
struct Part {
    bool (*create)(ZEL_CONNECTION_T*);
    void (*destroy)(ZEL_CONNECTION_T*);
    ZEL_RESULT_T failure;
    const char* text;
};

constexpr Part kParts[] = {
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateLock(&c->exchangeLock) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroyLock(&c->exchangeLock); }, ZEL_ERR_SYNCH_FAILURE,
     "Init Exchange Lock Failed"},
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateLock(&c->dataLock) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroyLock(&c->dataLock); }, ZEL_ERR_SYNCH_FAILURE,
     "Init Data Lock Failed"},
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateSignal(&c->eventSignal) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroySignal(c->eventSignal); }, ZEL_ERR_SYNCH_FAILURE,
     "Init Event Signal Failed"},
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateSignal(&c->recvMsgSignal) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroySignal(c->recvMsgSignal); }, ZEL_ERR_SYNCH_FAILURE,
     "Init Message Signal Failed"},
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateLock(&c->adminLock) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroyLock(&c->adminLock); }, ZEL_ERR_SYNCH_FAILURE,
     "Creating admin lock"},
    {[](ZEL_CONNECTION_T* c) { return zel_FIFOCreate(&c->eventStack, kEventQueueLimit, ZEL_FALSE) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_FIFODestroy(c->eventStack, 1); }, ZEL_ERR_MEMORY_ALLOC_ERROR,
     "Create eventStack Failed"},
    {[](ZEL_CONNECTION_T* c) { return zel_mtCreateSignal(&c->drainSignal) != 0; },
     [](ZEL_CONNECTION_T* c) { zel_mtDestroySignal(c->drainSignal); }, ZEL_ERR_SYNCH_FAILURE,
     "Init Drain Signal Failed"},
};

// Counts the calling thread inside the connection's exchange for as long as it lives, so that the
// connection is not freed while the thread waits for the exchange lock or for its answer.
class Inside {
  public:
    explicit Inside(ZEL_CONNECTION_T* connection) : connection_(connection) {
        HeldSignal drain(connection_->drainSignal);
        counted_ = drain.ok();
        if (counted_) ++connection_->threadsInside;
    }
    // The thread's last touch of the record: once the mutex is released, the connection may be freed.
    ~Inside() {
        if (!counted_) return;
        HeldSignal drain(connection_->drainSignal);
        if (--connection_->threadsInside == 0) zel_mtBroadCastSignal(connection_->drainSignal);
    }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

  private:
    ZEL_CONNECTION_T* connection_;
    bool counted_ = false;
};

// Returns once no client thread is inside the connection's exchange any more.
void awaitThreadsInside(ZEL_CONNECTION_T* connection) {
    HeldSignal drain(connection->drainSignal);
    if (!drain.ok()) return;
    while (connection->threadsInside > 0) zel_mtWaitForSignal(connection->drainSignal, kDrainStepMs);
}

ZEL_EVENT_T* popEvent(ZEL_CONNECTION_T* connection) {
    void* event = nullptr;
    zel_FIFOPop(connection->eventStack, &event);
    return static_cast<ZEL_EVENT_T*>(event);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_connCheckStatus(ZEL_CONNECTION_T* connection) {
    if (connection == nullptr || connection->session == nullptr) return ZEL_ERR_INVALID_HANDLE;
    return connection->session->status.load() == 0 ? ZEL_ERR_CONNECTION_LOST : ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connCreate(ZEL_CONNECTION_T** ppConnection) {
    if (ppConnection == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    *ppConnection = nullptr;
    auto* connection = new (std::nothrow) ZEL_CONNECTION_T{};
    if (connection == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    std::memset(connection->portSlots, 0xFF, sizeof connection->portSlots);
    for (std::size_t built = 0; built < std::size(kParts); ++built) {
        const Part& part = kParts[built];
        if (part.create(connection)) continue;
        error(part.failure, __func__, "%s", part.text);
        while (built > 0) kParts[--built].destroy(connection);
        delete connection;
        return part.failure;
    }
    *ppConnection = connection;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connDestroy(ZEL_CONNECTION_T* pConnection) {
    if (pConnection == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    zel_connStopEventHandler(pConnection);
    // The release of the handle has failed the requests of threads still inside its exchange; they leave
    // before anything they touch is freed.
    awaitThreadsInside(pConnection);
    if (zel_mtCloseLock(&pConnection->dataLock) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Failed to lock datalock - can't destroy connection!");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    zel_mtDestroyLock(&pConnection->exchangeLock);
    zel_mtDestroySignal(pConnection->eventSignal);
    zel_FIFODestroy(pConnection->eventStack, 1);
    zel_mtDestroyLock(&pConnection->adminLock);
    zel_mtDestroySignal(pConnection->recvMsgSignal);
    zel_mtDestroySignal(pConnection->drainSignal);
    std::free(pConnection->registeredEvents);
    zel_mtOpenLock(&pConnection->dataLock);
    zel_mtDestroyLock(&pConnection->dataLock);
    std::free(pConnection->recvMsg);
    delete pConnection;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connStartDataTransferMode(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionStartDataTransferMode(pConnection->session);
}

ZEL_API ZEL_RESULT_T zel_connStopDataTransferMode(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionStopDataTransferMode(pConnection->session);
}

ZEL_API ZEL_RESULT_T zel_connExchangeMsgs(ZEL_CONNECTION_T* pConnection, void* sendbuf, unsigned int sendcnt,
                                          void* recvbuf, unsigned int recvcnt, unsigned int timeout,
                                          int maxretries) {
    return zel::conn::exchange(pConnection, sendbuf, sendcnt, recvbuf, recvcnt, timeout, maxretries, false);
}

ZEL_API ZEL_RESULT_T zel_connHandleResponse(ZEL_CONNECTION_T* pConnection, const char* rspMsg, int rspMsgLen,
                                            ZEL_RESULT_T rspMsgStatus) {
    HeldSignal slot(pConnection->recvMsgSignal);
    if (!slot.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Lock Msg Signal Failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    std::free(pConnection->recvMsg);
    pConnection->recvMsg = nullptr;
    pConnection->recvMsgStatus = rspMsgStatus;
    pConnection->recvMsgSize = rspMsgLen > 0 ? static_cast<unsigned int>(rspMsgLen) : 0;
    if (rspMsg != nullptr) {
        auto* copy = static_cast<char*>(std::malloc(pConnection->recvMsgSize + 1));
        if (copy == nullptr) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Malloc failed");
            pConnection->recvMsgStatus = ZEL_ERR_MEMORY_ALLOC_ERROR;
            pConnection->recvMsgSize = 0;
        } else {
            std::memcpy(copy, rspMsg, pConnection->recvMsgSize);
            copy[pConnection->recvMsgSize] = '\0';  // an SML answer reads as a string
            pConnection->recvMsg = copy;
        }
    }
    zel_mtBroadCastSignal(pConnection->recvMsgSignal);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connHandleEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENTOBJ_T* pEvent) {
    if (zel_traceGetLevel() == ZEL_TRACE_INFO) {
        line(ZEL_TRACE_INFO, __func__, "pEvent->Tag=%s Text='%s'", pEvent->Tag, pEvent->Event.Text);
    }
    // The registration list is read under the connection's lock, which registration and the stop of the
    // event handler change it under; the queue under the event mutex, taken after it.
    Held data(pConnection->dataLock);
    bool queue = false;
    for (int i = 0; i < pConnection->registeredEventsCount && pConnection->registeredEvents != nullptr; ++i) {
        if (pConnection->registeredEvents[i].eventCode == pEvent->Event.Code) {
            queue = true;
            break;
        }
    }
    HeldSignal events(pConnection->eventSignal);
    if (!events.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Failed to lock eventSignal");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (pConnection->listenerCompareFunc != nullptr) {
        auto* copy = static_cast<ZEL_EVENTOBJ_T*>(std::malloc(sizeof(ZEL_EVENTOBJ_T)));
        if (copy == nullptr) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Failed to create event copy for internal listener");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        *copy = *pEvent;
        pConnection->listenerCompareFunc(copy, pConnection->listenerData);
    }
    if (queue) {
        if (zel_FIFOFind(pConnection->eventStack, zel_connCompareEvents, &pEvent->Event) != 0) {
            line(ZEL_TRACE_WARNINGS, __func__, "Duplicate event, possibly blocked.");
        } else {
            auto* copy = static_cast<ZEL_EVENT_T*>(std::calloc(1, sizeof(ZEL_EVENT_T)));
            if (copy == nullptr) {
                error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "calloc failed to create consumer event copy");
                return ZEL_ERR_MEMORY_ALLOC_ERROR;
            }
            *copy = pEvent->Event;
            if (zel_FIFOPush(pConnection->eventStack, copy) == 0) std::free(copy);
        }
        zel_mtBroadCastSignal(pConnection->eventSignal);
    }
    return ZEL_SUCCESS;
}

ZEL_API int zel_connCompareEvents(void* item, void* searchval) {
    return std::memcmp(item, searchval, sizeof(ZEL_EVENT_T));
}

ZEL_API ZEL_RESULT_T zel_connStartEventHandler(ZEL_CONNECTION_T* pConnection,
                                               ZEL_THREADCALLBACK_T* callback) {
    Held data(pConnection->dataLock);
    if (!data.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "CloseLock (dataLock) failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (pConnection->eventHandlerThread != nullptr) return ZEL_SUCCESS;
    pConnection->eventThreadStopping.store(false);
    if (zel_mtCreateThread(&pConnection->eventHandlerThread, callback, pConnection) == 0) {
        error(ZEL_ERR_FAILED, __func__, "Start Thread Failed");
        return ZEL_ERR_FAILED;
    }
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connStopEventHandler(ZEL_CONNECTION_T* pConnection) {
    ZEL_THREAD_T* thread = nullptr;
    {
        Held data(pConnection->dataLock);
        if (!data.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, __func__, "CloseLock (dataLock) failed");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        thread = pConnection->eventHandlerThread;
        if (thread == nullptr) return ZEL_SUCCESS;
        pConnection->eventHandlerThread = nullptr;
        pConnection->eventCallbackFunc = nullptr;
    }
    // Wake the thread from its wait for events, then join it; a callback that runs completes first.
    pConnection->eventThreadStopping.store(true);
    {
        HeldSignal events(pConnection->eventSignal);
        zel_mtBroadCastSignal(pConnection->eventSignal);
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (zel_mtDestroyThread(thread) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Cancel Thread Failed");
        rc = ZEL_ERR_SYNCH_FAILURE;
    }
    // The list goes first, so that no event for it can be queued after the queue is drained.
    {
        Held data(pConnection->dataLock);
        if (!data.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, __func__, "CloseLock (dataLock) failed");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        pConnection->registeredEventsCount = 0;
        std::free(pConnection->registeredEvents);
        pConnection->registeredEvents = nullptr;
    }
    HeldSignal events(pConnection->eventSignal);
    if (!events.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "LockSignalData failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    while (ZEL_EVENT_T* event = popEvent(pConnection)) std::free(event);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_connIsRegisteredForEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENTCODE_T eventCode,
                                                  ZEL_FLAG_T* registrationStatus) {
    if (registrationStatus == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *registrationStatus = ZEL_FLAG_UNKNOWN;
    Held data(pConnection->dataLock);
    if (!data.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "CloseLock (dataLock) failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    *registrationStatus = ZEL_FLAG_FALSE;
    if (pConnection->eventHandlerThread == nullptr) return ZEL_SUCCESS;
    for (int i = 0; i < pConnection->registeredEventsCount; ++i) {
        const ZEL_EVENT_REGBLOCK_T& block = pConnection->registeredEvents[i];
        if (block.eventCode == eventCode && block.result == ZEL_SUCCESS) {
            *registrationStatus = ZEL_FLAG_TRUE;
            break;
        }
    }
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connWaitForEvent(ZEL_CONNECTION_T* pConnection, ZEL_EVENT_T** ppEvent,
                                          int timeout_ms) {
    if (pConnection == nullptr || ppEvent == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    return zel::conn::waitForEvent(pConnection, ppEvent, timeout_ms);
}

ZEL_API ZEL_RESULT_T zel_connAddInternalListener(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_LISTEN_CALLBACK_T* pListener, void* pListenerData) {
    HeldSignal events(pConnection->eventSignal);
    if (!events.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Failed to obtain lock for events");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    line(ZEL_TRACE_INFO, __func__, "checking for internal listener...");
    if (pConnection->listenerCompareFunc != nullptr) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Internal event listener already in use");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    line(ZEL_TRACE_INFO, __func__, "Attaching to internal listener...");
    pConnection->listenerCompareFunc = pListener;
    pConnection->listenerData = pListenerData;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connRemoveInternalListener(ZEL_CONNECTION_T* pConnection, ZEL_LISTEN_CALLBACK_T*) {
    HeldSignal events(pConnection->eventSignal);
    if (!events.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Failed to obtain lock for events");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (pConnection->listenerCompareFunc == nullptr) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Disconnecting but was not attached!");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    line(ZEL_TRACE_INFO, __func__, "Disconnecting internal listener...");
    pConnection->listenerCompareFunc = nullptr;
    pConnection->listenerData = nullptr;
    return ZEL_SUCCESS;
}

}  // extern "C"

namespace zel::conn {

ZEL_RESULT_T exchange(ZEL_CONNECTION_T* connection, void* sendbuf, unsigned int sendcnt, void* recvbuf,
                      unsigned int recvcnt, unsigned int timeout, int maxretries, bool secret,
                      unsigned int* received) {
    static constexpr const char* kName = "zel_connExchangeMsgs";
    if (received != nullptr) *received = 0;
    if (const ZEL_RESULT_T rc = zel_connCheckStatus(connection); rc != ZEL_SUCCESS) return rc;
    if (sendbuf == nullptr || recvbuf == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, kName, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    if (sendcnt == 0 || sendcnt > kMaxRequest || recvcnt == 0 || maxretries < 0) {
        error(ZEL_ERR_INVALID_VALUE, kName, "Invalid Parameter");
        return ZEL_ERR_INVALID_VALUE;
    }
    if (timeout > kTimeoutCap) timeout = kTimeoutCap;

    const Inside inside(connection);
    Held exchange(connection->exchangeLock);
    if (!exchange.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, kName, "CloseLock (exchangelock) failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    {
        HeldSignal slot(connection->recvMsgSignal);
        if (!slot.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "LockSignalData failed");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        std::free(connection->recvMsg);
        connection->recvMsg = nullptr;
        connection->recvMsgStatus = ZEL_ERR_FAILED;
    }
    connection->lastAnswerRefused = false;
    ZEL_SESSION_T* session = connection->session;
    if (const ZEL_RESULT_T rc =
            session::sendRequest(session, connection, sendbuf, sendcnt, timeout, maxretries, secret);
        rc != ZEL_SUCCESS) {
        error(rc, kName, "zel_sessionSendRequest failed");
        return rc;
    }

    const ZEL_REALTIME_T start = zel::now();
    const unsigned int budget = deadlineMs(timeout, maxretries);
    ZEL_RESULT_T result = ZEL_SUCCESS;
    {
        HeldSignal slot(connection->recvMsgSignal);
        if (!slot.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "LockSignalData failed");
            session::detachRequests(session, connection);
            return ZEL_ERR_SYNCH_FAILURE;
        }
        while (connection->recvMsgStatus != ZEL_SUCCESS &&
               connection->recvMsgStatus != ZEL_ERR_CONNECTION_LOST) {
            const ZEL_REALTIME_T current = zel::now();
            const unsigned int spent = zel_MSDiffRTime(&current, &start);
            const int rc =
                spent >= budget ? ETIMEDOUT : zel_mtWaitForSignal(connection->recvMsgSignal, budget - spent);
            const ZEL_REALTIME_T woken = zel::now();
            if (rc == ETIMEDOUT || zel_MSDiffRTime(&woken, &start) >= budget) {
                connection->recvMsgStatus = ZEL_ERR_NO_RESPONSE;
                error(ZEL_ERR_NO_RESPONSE, kName, "Wait timed out, no response from switch");
                break;
            }
            if (rc != 0) {
                connection->recvMsgStatus = ZEL_ERR_SYNCH_FAILURE;
                error(ZEL_ERR_SYNCH_FAILURE, kName, "Wait returned an error");
                break;
            }
            if (connection->recvMsgStatus == ZEL_SUCCESS ||
                connection->recvMsgStatus == ZEL_ERR_CONNECTION_LOST)
                break;
            if (zel_connCheckStatus(connection) != ZEL_SUCCESS) break;
            // Only an answer refuses: the session's own 37 after its last try, or a wake-up without a post,
            // leaves the request unanswered.
            if (connection->recvMsg != nullptr) connection->lastAnswerRefused = true;
            error(connection->recvMsgStatus, kName, "Wait succeeded, but we received unexpected return code");
        }
        result = connection->recvMsgStatus;
        if (result == ZEL_SUCCESS) {
            if (connection->recvMsgSize > recvcnt) {
                line(ZEL_TRACE_WARNINGS, kName, "Incoming data is larger than allocated.");
                result = ZEL_ERR_INVALID_RESPONSE;
            } else {
                std::memcpy(recvbuf, connection->recvMsg, connection->recvMsgSize);
                if (received != nullptr) *received = connection->recvMsgSize;
            }
        }
        std::free(connection->recvMsg);
        connection->recvMsg = nullptr;
    }
    // A request given up on may still be queued: its late answer must not become the next request's.
    if (result != ZEL_SUCCESS) session::detachRequests(session, connection);
    return result;
}

ZEL_RESULT_T notOnOwnEventThread(ZEL_CONNECTION_T* connection, const char* functionName) {
    Held data(connection->dataLock);
    if (connection->eventHandlerThread == nullptr ||
        zel_mtThreadIsCurrent(connection->eventHandlerThread) == 0)
        return ZEL_SUCCESS;
    line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_FAILED: can't call from eventHandlerThread");
    return ZEL_ERR_FAILED;
}

ZEL_RESULT_T waitForEvent(ZEL_CONNECTION_T* connection, ZEL_EVENT_T** event, int timeout_ms) {
    static constexpr const char* kName = "zel_connWaitForEvent";
    *event = nullptr;
    HeldSignal events(connection->eventSignal);
    if (!events.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, kName, "LockSignalData failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if ((*event = popEvent(connection)) != nullptr || timeout_ms <= 0) return ZEL_SUCCESS;
    const ZEL_REALTIME_T start = zel::now();
    const auto budget = static_cast<unsigned int>(timeout_ms);
    while (!connection->eventThreadStopping.load()) {
        const ZEL_REALTIME_T current = zel::now();
        const unsigned int spent = zel_MSDiffRTime(&current, &start);
        if (spent >= budget) break;
        const int rc = zel_mtWaitForSignal(connection->eventSignal, budget - spent);
        if ((*event = popEvent(connection)) != nullptr || rc == ETIMEDOUT) break;
        if (rc != 0) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "Wait returned an error");
            return ZEL_ERR_SYNCH_FAILURE;
        }
    }
    return ZEL_SUCCESS;
}

}  // namespace zel::conn
