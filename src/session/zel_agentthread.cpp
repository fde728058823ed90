// The agent thread: one pass after another, each running the sessions' timers and requests, then
// sleeping in poll until the link has bytes, a wake-up arrives or the next deadline comes, then
// receiving, routing and sending.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/zel_bytes.h"
#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "session/zel_comagent.h"
#include "session/zel_events.h"
#include "session/zel_session.h"
#include "transport/zel_ipconn.h"
#include "transport/zel_socket.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"
#include "zel/convert.h"

namespace {

using zel::after;
using zel::expired;
using zel::Held;
using zel::session::isDirectAddress;
using zel::trace::error;
using zel::trace::line;
namespace wire = zel::wire;

constexpr int kReconnectPeriodMs = 5000;
constexpr int kReadChunk = 2048;
constexpr int kReadsPerPass = 4;  // 8 KiB, five and a half of the longest message

bool isStream(const ZEL_COMAGENT_T* agent) {
    return agent->ipMode == ZEL_IPM_TCP;
}
bool linkUp(const ZEL_COMAGENT_T* agent) {
    return agent->ipContext->connected != 0;
}

void drainWakeups(ZEL_COMAGENT_T* agent) {
    char bytes[64];
    while (::read(agent->wakeRead, bytes, sizeof bytes) > 0) {
    }
}

// Sleeps until the wake pipe or (when given) the link is ready, at most `timeoutMs`.
zel::net::Ready sleepOn(ZEL_COMAGENT_T* agent, bool link, bool write, int timeoutMs) {
    pollfd fds[2] = {
        {agent->wakeRead, POLLIN, 0},
        {link ? agent->ipContext->hsocket : -1, static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0}};
    zel::net::Ready ready;
    if (zel::net::wait(std::span(fds, link ? 2 : 1), timeoutMs) < 0) {
        if (errno != EINTR) error(ZEL_ERR_SOCKET_SELECT_FAILURE, "AgentThreadFunction", "poll failed");
        ready.except = true;
        return ready;
    }
    if ((fds[0].revents & POLLIN) != 0) drainWakeups(agent);
    if (link) ready = zel::net::readiness(fds[1]);
    return ready;
}

// Applies an address a client changed to the link, before it is used for a connect or a datagram.
void applyRemote(ZEL_COMAGENT_T* agent) {
    Held lock(agent->dataLock);
    sockaddr_storage& remote = agent->ipContext->sin_remote;
    if (agent->remoteChanged != 0) {
        zel::net::Address wanted = zel::net::Address::of(agent->remote);
        wanted.setPort(zel::net::Address::of(remote).port());
        remote = wanted.storage;
        agent->remoteChanged = 0;
    }
    agent->remote = remote;
    agent->secure.store(agent->ipContext->ssl_context != nullptr);
}

// A pass while the stream link is down: reconnect every 5000 ms and re-open the proxy once it is back.
void linkDownPass(ZEL_COMAGENT_T* agent) {
    const ZEL_REALTIME_T now = zel::now();
    if (expired(now, agent->reconnectTimer, kReconnectPeriodMs)) {
        line(ZEL_TRACE_INFO, "AgentThreadFunction", "ReConnecting");
        applyRemote(agent);
        agent->reconnecting = zel_ipReconnect(agent->ipContext) == ZEL_SUCCESS ? 1 : 0;
        agent->reconnectTimer = after(now, kReconnectPeriodMs);
    }
    if (agent->reconnecting != 0) {
        const ZEL_RESULT_T rc = zel_ipCheckReconnect(agent->ipContext);
        applyRemote(agent);
        if (rc == ZEL_SUCCESS) {
            agent->reconnecting = 0;
            ZEL_SESSION_T* proxy = nullptr;
            {
                Held lock(agent->dataLock);
                proxy = agent->proxySession;
            }
            if (proxy != nullptr) zel_sessionHandleReOpen(proxy);
        } else if (rc != ZEL_ERR_NO_RESPONSE) {
            agent->reconnecting = 0;
        }
        return;
    }
    const ZEL_REALTIME_T current = zel::now();
    const ZEL_REALTIME_T due = agent->reconnectTimer;
    const int wait =
        expired(current, due, kReconnectPeriodMs) ? 0 : static_cast<int>(zel_MSDiffRTime(&due, &current));
    sleepOn(agent, false, false, wait);
}

std::vector<ZEL_SESSION_T*> sessionsInOrder(ZEL_COMAGENT_T* agent) {
    std::vector<ZEL_SESSION_T*> sessions;
    if (agent->proxySession != nullptr) sessions.push_back(agent->proxySession);
    for (int i = 0; i < agent->sessionList->count; ++i) {
        auto* session = static_cast<ZEL_SESSION_T*>(agent->sessionList->items[i]);
        if (session != agent->proxySession) sessions.push_back(session);
    }
    return sessions;
}

// The whole milliseconds from `now` until `due`, rounded up so that the thread never wakes before it.
int msUntil(const ZEL_REALTIME_T& due, const ZEL_REALTIME_T& now) {
    if (zel_CompRTime(&due, &now) <= 0) return 0;
    const unsigned int whole = zel_MSDiffRTime(&due, &now);
    const ZEL_REALTIME_T reached = after(now, static_cast<int>(whole));
    return static_cast<int>(whole) + (zel_CompRTime(&reached, &due) < 0 ? 1 : 0);
}

// Step 1 of a normal pass, under the agent's lock; returns how long the thread may sleep: until the
// earliest timer of its sessions, or -1 when none runs (a byte or a wake-up ends the sleep then).
int runSessions(ZEL_COMAGENT_T* agent) {
    Held lock(agent->dataLock);
    const std::vector<ZEL_SESSION_T*> sessions = sessionsInOrder(agent);
    for (ZEL_SESSION_T* session : sessions) zel_sessionHandleTimer(session);
    if (agent->reset != 0) {
        line(ZEL_TRACE_INFO, "AgentThreadFunction", "Resetting IP Context");
        agent->reset = 0;
        agent->ipContext->connected = 0;
    }
    if (agent->writeBufferSize == 0) {
        for (ZEL_SESSION_T* session : sessions) zel_sessionHandleRequest(session);
    }
    const ZEL_REALTIME_T now = zel::now();
    std::optional<ZEL_REALTIME_T> next;
    for (ZEL_SESSION_T* session : sessions) {
        const std::optional<ZEL_REALTIME_T> due = zel::session::nextDeadline(session, now);
        if (due && (!next || zel_CompRTime(&*due, &*next) < 0)) next = due;
    }
    return next ? msUntil(*next, now) : -1;
}

void dropFront(unsigned char* buffer, int& size, int count) {
    if (count <= 0) return;
    if (count > size) count = size;
    std::memmove(buffer, buffer + count, static_cast<std::size_t>(size - count));
    size -= count;
}

void sendStream(ZEL_COMAGENT_T* agent) {
    const int sent = zel_ipSendData(agent->ipContext, agent->writeBuffer, agent->writeBufferSize);
    if (sent > 0) {
        dropFront(agent->writeBuffer, agent->writeBufferSize, sent);
        return;
    }
    // The bytes wait for the next pass while the link stays up: dropping them could leave half a message.
    if (linkUp(agent)) return;
    error(ZEL_ERR_SOCKET_SEND_FAILURE, "AgentThreadFunction", "zel_ipSendData failed due to closed socket");
    agent->writeBufferSize = 0;
}

// Each queued message goes as one datagram of its own size.
void sendDatagrams(ZEL_COMAGENT_T* agent) {
    int offset = 0;
    while (!agent->datagrams.empty()) {
        const int size = agent->datagrams.front();
        if (zel_ipSendData(agent->ipContext, agent->writeBuffer + offset, size) != size) break;
        offset += size;
        agent->datagrams.pop_front();
    }
    dropFront(agent->writeBuffer, agent->writeBufferSize, offset);
}

void sendPending(ZEL_COMAGENT_T* agent) {
    Held lock(agent->dataLock);
    if (agent->writeBufferSize <= 0 || !linkUp(agent)) return;
    if (isStream(agent)) {
        sendStream(agent);
    } else {
        sendDatagrams(agent);
    }
}

void linkLost(ZEL_COMAGENT_T* agent) {
    std::free(agent->readBuffer);
    agent->readBuffer = nullptr;
    agent->readBufferSize = agent->readBufferAllocated = 0;
    agent->readMore = false;
    Held lock(agent->dataLock);
    std::free(agent->writeBuffer);
    agent->writeBuffer = nullptr;
    agent->writeBufferSize = agent->writeBufferAllocated = 0;
    line(ZEL_TRACE_INFO, "AgentThreadFunction", "Socket Closed - marking sessions inactive");
    for (ZEL_SESSION_T* session : sessionsInOrder(agent)) zel_sessionUpdateStatus(session, 0);
}

// The next received message, within what is left of the pass's `reads`.
ZEL_RESULT_T receive(ZEL_COMAGENT_T* agent, void** msgbuf, int* msglen, int& reads);

void normalPass(ZEL_COMAGENT_T* agent) {
    applyRemote(agent);
    const int sleepMs = runSessions(agent);
    const bool connected = linkUp(agent);
    bool writing = false;
    {
        Held lock(agent->dataLock);
        writing = agent->writeBufferSize > 0;
    }
    // A stream that the reset has just marked down goes to its link-down pass now, not after a sleep.
    if (!connected && isStream(agent)) return;
    const bool readMore = agent->readMore;
    const zel::net::Ready ready = sleepOn(agent, connected, writing, readMore ? 0 : sleepMs);
    if (!connected || ready.except) return;
    const bool readable = ready.read && zel_ipCheckTCPRead(agent->ipContext) == ZEL_SUCCESS;
    agent->readMore = false;
    if ((readable || readMore) && linkUp(agent)) {
        // A link that brings bytes faster than they are routed is read again in the next pass, after
        // its timers and its sending.
        int reads = kReadsPerPass;
        void* message = nullptr;
        int length = 0;
        while (receive(agent, &message, &length, reads) == ZEL_SUCCESS) {
            zel_RouteReceivedMsg(agent, static_cast<char*>(message), length);
        }
    }
    if (ready.write) sendPending(agent);
    if (isStream(agent) && !linkUp(agent)) linkLost(agent);
}

bool growReadBuffer(ZEL_COMAGENT_T* agent, const char* failureText) {
    const int wanted = (agent->readBufferSize / kReadChunk + 2) * kReadChunk;
    if (agent->readBufferAllocated >= wanted) return true;
    void* grown = std::realloc(agent->readBuffer, static_cast<std::size_t>(wanted));
    if (grown == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_ReceiveMsg", "%s", failureText);
        return false;
    }
    agent->readBuffer = static_cast<unsigned char*>(grown);
    agent->readBufferAllocated = wanted;
    return true;
}

// Cuts the next message out of the read buffer: 0 with a copy, 37 when none is complete, 2.
ZEL_RESULT_T takeMessage(ZEL_COMAGENT_T* agent, void** msgbuf, int* msglen) {
    int length = 0;
    int offset = 0;
    const int found = zel_FindUtilMsgInBuffer(agent->readBuffer, agent->readBufferSize, &length, &offset);
    if (found == 0) {
        dropFront(agent->readBuffer, agent->readBufferSize, offset);
        return ZEL_ERR_NO_RESPONSE;
    }
    void* copy = std::malloc(static_cast<std::size_t>(length));
    if (copy == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_ReceiveMsg", "malloc Failed");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    std::memcpy(copy, agent->readBuffer + offset, static_cast<std::size_t>(length));
    dropFront(agent->readBuffer, agent->readBufferSize, offset + length);
    *msgbuf = copy;
    *msglen = length;
    return ZEL_SUCCESS;
}

// What one read brings is framed before the next read, so that the buffer holds no more than an
// unfinished message and one read. `reads` is what is left of the caller's reads: once they are used up
// only the messages already read are delivered, so that a link pouring bytes cannot keep the pass from
// its timers and its sending; readMore tells the next pass that a full read may have left more.
ZEL_RESULT_T receiveStream(ZEL_COMAGENT_T* agent, void** msgbuf, int* msglen, int& reads) {
    ZEL_RESULT_T rc = takeMessage(agent, msgbuf, msglen);
    for (bool first = true; rc == ZEL_ERR_NO_RESPONSE && reads > 0; first = false) {
        if (!growReadBuffer(agent, first ? "realloc 1 Failed" : "realloc 2 Failed"))
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        --reads;
        const int got =
            zel_ipRecvData(agent->ipContext, agent->readBuffer + agent->readBufferSize, kReadChunk);
        if (got > 0) agent->readBufferSize += got;
        agent->readMore = got == kReadChunk;
        rc = takeMessage(agent, msgbuf, msglen);
        if (got < kReadChunk) break;  // the link has nothing more for now
    }
    return rc;
}

ZEL_RESULT_T receiveDatagram(ZEL_COMAGENT_T* agent, void** msgbuf, int* msglen, int& reads) {
    if (!linkUp(agent)) return ZEL_ERR_CONNECTION_LOST;
    if (reads <= 0) {
        agent->readMore = true;  // a datagram that may wait is read in the next pass
        return ZEL_ERR_NO_RESPONSE;
    }
    --reads;
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    if (const ZEL_RESULT_T rc = zel_ipSelect(agent->ipContext, 0, &readable, nullptr, nullptr);
        rc != ZEL_SUCCESS) {
        return rc;
    }
    if (readable == ZEL_FALSE) return ZEL_ERR_NO_RESPONSE;
    auto* datagram = static_cast<unsigned char*>(std::malloc(kReadChunk));
    if (datagram == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_ReceiveMsg", "realloc Failed");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    const int got = zel_ipRecvData(agent->ipContext, datagram, kReadChunk);
    // The datagram is the message, but one shorter than a message or than its own length is none.
    if (got < static_cast<int>(wire::kMinMessage) ||
        got < zel::bytes::load16(datagram + wire::kOffLength) + static_cast<int>(wire::kHeaderSize)) {
        std::free(datagram);
        return ZEL_ERR_NO_RESPONSE;
    }
    *msgbuf = datagram;
    *msglen = got;
    return ZEL_SUCCESS;
}

// The next received message, within what is left of `reads`.
ZEL_RESULT_T receive(ZEL_COMAGENT_T* agent, void** msgbuf, int* msglen, int& reads) {
    *msgbuf = nullptr;
    *msglen = 0;
    return isStream(agent) ? receiveStream(agent, msgbuf, msglen, reads)
                           : receiveDatagram(agent, msgbuf, msglen, reads);
}

// The WWN named after the first '_' of an event's tag: up to 16 hex digits, missing bytes zero.
bool wwnOfTag(const char* tag, ZEL_WWN_T wwn) {
    const char* underscore = std::strchr(tag, '_');
    if (underscore == nullptr) return false;
    const std::size_t digits = std::strlen(underscore + 1);
    constexpr std::size_t kDigits = 2 * sizeof(ZEL_WWN_T);
    zel_StrToByte(wwn, underscore + 1, static_cast<int>(digits < kDigits ? digits : kDigits));
    return true;
}

void traceSendTo(const ZEL_EVENTOBJ_T& event, const ZEL_WWN_T wwn) {
    if (!zel::trace::at(ZEL_TRACE_INFO)) return;
    zel::events::WwnText text;
    zel::events::wwnText(wwn, text);
    line(ZEL_TRACE_INFO, "findSessionHandleResponse", "Send %s to session for %s",
         zel_streventcode(event.Event.Code), text);
}

ZEL_RESULT_T routeEvent(ZEL_COMAGENT_T* agent, char* msgbuf, int msglen, bool receivedAsDefault) {
    static constexpr const char* kName = "findSessionHandleResponse";
    ZEL_EVENTOBJ_T event;
    if (const ZEL_RESULT_T rc = zel_enParseEvent(msgbuf, msglen, &event); rc != ZEL_SUCCESS) {
        error(rc, kName, "error parsing msg as event");
        return rc;
    }
    ZEL_WWN_T wwn{};
    if (!wwnOfTag(event.Tag, wwn)) {
        error(ZEL_ERR_FAILED, kName, "Failed to parse Event Tag - bad string format?");
        return ZEL_ERR_FAILED;
    }
    ZEL_SESSION_T* session = nullptr;
    if (zel_agentFindSession(agent, wwn, &session) != ZEL_SUCCESS) {
        error(ZEL_ERR_FAILED, kName, "unable to route to unknown Switch name");
        return ZEL_ERR_FAILED;
    }
    traceSendTo(event, wwn);
    return zel::session::handleResponse(session, msgbuf, msglen, receivedAsDefault);
}

// Routing by sequence number, and of notifications by the WWN in their tag.
ZEL_RESULT_T findSessionHandleResponse(ZEL_COMAGENT_T* agent, char* msgbuf, int msglen,
                                       const unsigned char* fcaddr, uint16_t cmd) {
    static constexpr const char* kName = "findSessionHandleResponse";
    const bool receivedAsDefault = isDirectAddress(fcaddr);
    uint32_t sequence = 0;
    if (zel_umGetSequenceNo(msgbuf, msglen, &sequence) != ZEL_SUCCESS) {
        error(ZEL_ERR_INVALID_RESPONSE, kName, "error getting sequence number from msgbuf");
        return ZEL_ERR_INVALID_RESPONSE;
    }
    // A notification belongs to the switch its tag names: one switch's event never reaches another's
    // session, nor teaches the proxy an address.
    if (cmd == wire::kCmdSmlNotify) {
        ZEL_EVENTOBJ_T event;
        ZEL_WWN_T wwn{};
        if (zel_enParseEvent(msgbuf, msglen, &event) == ZEL_SUCCESS && wwnOfTag(event.Tag, wwn)) {
            ZEL_SESSION_T* named = nullptr;
            if (zel_agentFindSession(agent, wwn, &named) == ZEL_SUCCESS) {
                traceSendTo(event, wwn);
                return zel::session::handleResponse(named, msgbuf, msglen, receivedAsDefault);
            }
        }
    } else if (sequence == wire::kProbeSequence && !receivedAsDefault) {
        line(ZEL_TRACE_INFO, kName, "updating proxy fcaddr from retry with fffffd");
        zel_sessionUpdateFCAddr(agent->proxySession, fcaddr);
    }
    ZEL_SESSION_T* session = nullptr;
    if (zel_FindSessionBySeqNumber(agent, sequence, &session) == ZEL_SUCCESS) {
        return zel::session::handleResponse(session, msgbuf, msglen, receivedAsDefault);
    }
    if (cmd == wire::kCmdSmlNotify) return routeEvent(agent, msgbuf, msglen, receivedAsDefault);
    error(ZEL_ERR_FAILED, kName, "Failed to find session with sequence# 0x%X", sequence);
    return ZEL_ERR_FAILED;
}

}  // namespace

extern "C" {

ZEL_API int AgentThreadFunction(ZEL_THREAD_T*, void* pData, int* pDone) {
    auto* agent = static_cast<ZEL_COMAGENT_T*>(pData);
    if (agent->stopping.load()) return 0;
    agent->passes.fetch_add(1, std::memory_order_relaxed);
    // A pass that runs out of memory is given up, not the process: the next pass tries again.
    const ZEL_RESULT_T rc = zel::guarded([agent] {
        if (isStream(agent) && !linkUp(agent)) {
            linkDownPass(agent);
        } else {
            normalPass(agent);
        }
        return ZEL_SUCCESS;
    });
    if (rc != ZEL_SUCCESS) error(rc, "AgentThreadFunction", "pass given up");
    *pDone = 0;
    return 0;
}

ZEL_API ZEL_RESULT_T zel_ReceiveMsg(ZEL_COMAGENT_T* pAgent, void** msgbuf, int* msglen) {
    int reads = kReadsPerPass;
    return receive(pAgent, msgbuf, msglen, reads);
}

ZEL_API int zel_RouteReceivedMsg(ZEL_COMAGENT_T* pAgent, char* msgbuf, int msglen) {
    static constexpr const char* kName = "zel_RouteReceivedMsg";
    ZEL_FCADDR_T received;
    uint16_t command = 0;
    int taken = 0;
    if (zel_umGetFCAddr(msgbuf, msglen, &received) != ZEL_SUCCESS) {
        error(ZEL_ERR_INVALID_RESPONSE, kName, "call to zel_umGetFCAddr failed");
    } else if (zel_umGetCommand(msgbuf, msglen, &command) != ZEL_SUCCESS) {
        error(ZEL_ERR_INVALID_RESPONSE, kName, "call to zel_umGetCommand failed");
    } else {
        Held lock(pAgent->dataLock);
        ZEL_FCADDR_T proxyAddress;
        if (!lock.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "error closing dataLock");
        } else if (pAgent->proxySession == nullptr) {
            error(ZEL_ERR_FAILED, kName, "proxySession not assigned");
        } else if (zel_sessionGetFCAddr(pAgent->proxySession, &proxyAddress) != ZEL_SUCCESS) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "Failed to get FCAddr from session");
        } else {
            if (isDirectAddress(received)) zel_umSetFCAddr(msgbuf, msglen, proxyAddress);
            if (isDirectAddress(proxyAddress)) {
                line(ZEL_TRACE_INFO, kName, "to proxy");
                taken = zel::session::handleResponse(pAgent->proxySession, msgbuf, msglen,
                                                     isDirectAddress(received)) == ZEL_SUCCESS;
            } else {
                taken = findSessionHandleResponse(pAgent, msgbuf, msglen, received, command) == ZEL_SUCCESS;
            }
        }
    }
    std::free(msgbuf);
    return taken;
}

}  // extern "C"
