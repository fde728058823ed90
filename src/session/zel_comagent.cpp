// The agent record: creation and destruction, its sessions, sequence numbers and the link's address.
#include "session/zel_comagent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_session.h"
#include "transport/zel_ipconn.h"

ZEL_EXTERN_C_BEGIN
int AgentThreadFunction(ZEL_THREAD_T* pThread, void* pData, int* pDone);
ZEL_EXTERN_C_END

namespace {

using zel::Held;
using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kFirstSequence = 3;  // 0 to 2 are never handed out; 2 is the probe's

ZEL_RESULT_T lockFailed(const char* functionName) {
    error(ZEL_ERR_SYNCH_FAILURE, functionName, "Close dataLock failed");
    return ZEL_ERR_SYNCH_FAILURE;
}

bool sameWWN(const ZEL_SESSION_T* session, const unsigned char* wwn) {
    return std::memcmp(session->switchName, wwn, sizeof(ZEL_WWN_T)) == 0;
}

// Each session's fields are read under its own lock.
template <typename Test>
bool sessionMatches(ZEL_SESSION_T* session, Test test) {
    Held data(session->dataLock);
    return data.ok() && test(session);
}

template <typename Test>
ZEL_SESSION_T* findSession(ZEL_COMAGENT_T* agent, Test test) {
    for (int i = 0; i < agent->sessionList->count; ++i) {
        auto* session = static_cast<ZEL_SESSION_T*>(agent->sessionList->items[i]);
        if (sessionMatches(session, test)) return session;
    }
    if (agent->proxySession != nullptr && sessionMatches(agent->proxySession, test))
        return agent->proxySession;
    return nullptr;
}

void closePipe(ZEL_COMAGENT_T* agent) {
    if (agent->wakeRead >= 0) ::close(agent->wakeRead);
    if (agent->wakeWrite >= 0) ::close(agent->wakeWrite);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_agentCreate(struct zel_ip_contex_s* pContext, ZEL_COMAGENT_T** ppAgent) {
    if (ppAgent != nullptr) *ppAgent = nullptr;
    if (pContext == nullptr || ppAgent == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    auto* agent = new (std::nothrow) ZEL_COMAGENT_T{};
    if (agent == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "calloc Failed");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    agent->wakeRead = agent->wakeWrite = -1;
    agent->ipMode = pContext->socket_type == ZEL_IP_SOCKET_DATAGRAM ? ZEL_IPM_UDP : ZEL_IPM_TCP;
    agent->ipContext = pContext;
    agent->remote = pContext->sin_remote;
    agent->secure.store(pContext->ssl_context != nullptr);
    int fds[2];
    if (zel_PtrListCreate(&agent->sessionList) == 0) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Create Ptr List Failed");
        delete agent;
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    if (zel_mtCreateLock(&agent->dataLock) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Init List Lock Failed");
        zel_PtrListDestroy(agent->sessionList, 0);
        delete agent;
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (zel_mtCreateLock(&agent->seqNumLock) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Init SeqNo lock failed");
        zel_mtDestroyLock(&agent->dataLock);
        zel_PtrListDestroy(agent->sessionList, 0);
        delete agent;
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        agent->wakeRead = fds[0];
        agent->wakeWrite = fds[1];
    }
    if (agent->wakeRead < 0 || zel_mtCreateThread(&agent->comThread, AgentThreadFunction, agent) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Start Thread Failed");
        closePipe(agent);
        zel_mtDestroyLock(&agent->seqNumLock);
        zel_mtDestroyLock(&agent->dataLock);
        zel_PtrListDestroy(agent->sessionList, 0);
        delete agent;
        return ZEL_ERR_SYNCH_FAILURE;
    }
    *ppAgent = agent;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentDestroy(ZEL_COMAGENT_T* pAgent) {
    if (pAgent == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Invalid Parameter");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    // The close is an exchange of its own: it needs the thread, which is stopped after it.
    if (pAgent->proxySession != nullptr) zel_sessionClose(pAgent->proxySession);
    pAgent->stopping.store(true);
    zel::agent::wake(pAgent);
    if (zel_mtDestroyThread(pAgent->comThread) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Cancel Thread Failed");
        rc = ZEL_ERR_SYNCH_FAILURE;
    }
    std::free(pAgent->writeBuffer);
    std::free(pAgent->readBuffer);
    zel_mtDestroyLock(&pAgent->seqNumLock);
    zel_mtDestroyLock(&pAgent->dataLock);
    bool proxyListed = false;
    for (int i = 0; i < pAgent->sessionList->count; ++i) {
        auto* session = static_cast<ZEL_SESSION_T*>(pAgent->sessionList->items[i]);
        proxyListed = proxyListed || session == pAgent->proxySession;
        zel_sessionDestroy(session);
    }
    if (!proxyListed && pAgent->proxySession != nullptr) zel_sessionDestroy(pAgent->proxySession);
    zel_PtrListDestroy(pAgent->sessionList, 0);
    zel_ipCloseContext(pAgent->ipContext);
    closePipe(pAgent);
    delete pAgent;
    return rc;
}

ZEL_API ZEL_RESULT_T zel_agentAddSession(ZEL_COMAGENT_T* pAgent, ZEL_SESSION_T* pSession) {
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    Held session(pSession->dataLock);
    if (!session.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Close session dataLock failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    if (zel_PtrListAddItem(pAgent->sessionList, pSession) == 0) return ZEL_ERR_FAILED;
    if (pAgent->proxySession == nullptr) pAgent->proxySession = pSession;
    pSession->agent = pAgent;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentDeleteSession(ZEL_COMAGENT_T* pAgent, ZEL_SESSION_T* pSession) {
    const bool proxy = pSession == pAgent->proxySession;
    // Closing is an exchange that needs the agent thread: not under the agent's lock.
    if (!proxy) zel_sessionClose(pSession);
    {
        Held agent(pAgent->dataLock);
        if (!agent.ok()) return lockFailed(__func__);
        zel_PtrListRemoveItem(pAgent->sessionList, pSession);
    }
    // Unlinked, the thread no longer sees it; destroyed without the lock, which its event threads take.
    if (!proxy) zel_sessionDestroy(pSession);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentFindSession(ZEL_COMAGENT_T* pAgent, const unsigned char* searchWWN,
                                          ZEL_SESSION_T** ppSession) {
    if (ppSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *ppSession = nullptr;
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    *ppSession = findSession(pAgent, [&](ZEL_SESSION_T* session) { return sameWWN(session, searchWWN); });
    return *ppSession != nullptr ? ZEL_SUCCESS : ZEL_ERR_FAILED;
}

ZEL_API ZEL_RESULT_T zel_agentGetSessionCount(ZEL_COMAGENT_T* pAgent, int* sessionCount) {
    if (sessionCount == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *sessionCount = 0;
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    *sessionCount = pAgent->sessionList->count;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_FindSessionBySeqNumber(ZEL_COMAGENT_T* pAgent, unsigned int seqNumber,
                                                ZEL_SESSION_T** ppSession) {
    if (ppSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *ppSession = nullptr;
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    *ppSession = findSession(pAgent, [&](ZEL_SESSION_T* session) {
        return zel_CompareSessionSeqNumber(session, &seqNumber) == 0;
    });
    return *ppSession != nullptr ? ZEL_SUCCESS : ZEL_ERR_FAILED;
}

ZEL_API int zel_CompareSessionWWN(void* item, void* searchval) {
    return sameWWN(static_cast<ZEL_SESSION_T*>(item), static_cast<const unsigned char*>(searchval)) ? 0 : 1;
}

ZEL_API int zel_CompareSessionSeqNumber(void* item, void* searchval) {
    const ZEL_PTRLIST_T* list = static_cast<ZEL_SESSION_T*>(item)->exchangeList;
    if (list->count == 0) return 1;
    return static_cast<ZEL_EXCHANGE_T*>(list->items[0])->sequenceNo == *static_cast<unsigned int*>(searchval)
               ? 0
               : 1;
}

ZEL_API ZEL_RESULT_T zel_agentStartDataTransferMode(ZEL_COMAGENT_T* pAgent) {
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    pAgent->isBulkTransfer = 1;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentStopDataTransferMode(ZEL_COMAGENT_T* pAgent) {
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    pAgent->isBulkTransfer = 0;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentSendMsg(ZEL_COMAGENT_T* pAgent, const void* message, int messageSize) {
    Held agent(pAgent->dataLock);
    if (!agent.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Lock failed, can't copy message");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    const int needed = pAgent->writeBufferSize + messageSize;
    if (needed > pAgent->writeBufferAllocated) {
        void* grown = std::realloc(pAgent->writeBuffer, static_cast<std::size_t>(needed));
        if (grown == nullptr) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "realloc Failed, can't copy message");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        pAgent->writeBuffer = static_cast<unsigned char*>(grown);
        pAgent->writeBufferAllocated = needed;
    }
    std::memcpy(pAgent->writeBuffer + pAgent->writeBufferSize, message,
                static_cast<std::size_t>(messageSize));
    pAgent->writeBufferSize = needed;
    if (pAgent->ipMode == ZEL_IPM_UDP) pAgent->datagrams.push_back(messageSize);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentReset(ZEL_COMAGENT_T* pAgent) {
    {
        Held agent(pAgent->dataLock);
        if (!agent.ok()) return lockFailed(__func__);
        pAgent->reset = 1;
    }
    line(ZEL_TRACE_INFO, __func__, "agent reset");
    zel::agent::wake(pAgent);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentGetIPAddr(ZEL_COMAGENT_T* pAgent, struct sockaddr_storage* ip_addr) {
    if (ip_addr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    *ip_addr = pAgent->remote;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_agentUpdateIPAddr(ZEL_COMAGENT_T* pAgent, struct sockaddr_storage ip_addr) {
    Held agent(pAgent->dataLock);
    if (!agent.ok()) return lockFailed(__func__);
    const int family = pAgent->remote.ss_family;
    // An address of the other family would be read by the link's family: refused, nothing changes.
    if ((family != AF_INET && family != AF_INET6) || ip_addr.ss_family != family)
        return ZEL_ERR_INVALID_IPADDRESS;
    if (family == AF_INET) {
        auto* current = reinterpret_cast<sockaddr_in*>(&pAgent->remote);
        const auto* wanted = reinterpret_cast<const sockaddr_in*>(&ip_addr);
        if (std::memcmp(&current->sin_addr, &wanted->sin_addr, sizeof current->sin_addr) == 0)
            return ZEL_SUCCESS;
        current->sin_addr = wanted->sin_addr;
    } else {
        auto* current = reinterpret_cast<sockaddr_in6*>(&pAgent->remote);
        const auto* wanted = reinterpret_cast<const sockaddr_in6*>(&ip_addr);
        if (std::memcmp(&current->sin6_addr, &wanted->sin6_addr, sizeof current->sin6_addr) == 0)
            return ZEL_SUCCESS;
        current->sin6_addr = wanted->sin6_addr;
    }
    pAgent->remoteChanged = 1;
    return ZEL_SUCCESS;
}

ZEL_API int zel_agentProxyEnabled(ZEL_COMAGENT_T* pAgent) {
    ZEL_SESSION_T* proxy = nullptr;
    {
        Held agent(pAgent->dataLock);
        proxy = pAgent->proxySession;
    }
    int status = 0;
    return proxy != nullptr && zel_sessionGetStatus(proxy, &status) == ZEL_SUCCESS && status != 0 ? 1 : 0;
}

ZEL_API int zel_agentIsConnectionSecure(ZEL_COMAGENT_T* pAgent) {
    return pAgent->secure.load() ? 1 : 0;
}

}  // extern "C"

namespace zel::agent {

unsigned int nextSequence(ZEL_COMAGENT_T* agent) {
    Held lock(agent->seqNumLock);
    if (!lock.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, "zel_PrepareMessage", "Close seqNumLock failed");
        return 0;
    }
    if (++agent->seqNum < kFirstSequence) agent->seqNum = kFirstSequence;
    return agent->seqNum;
}

void wake(ZEL_COMAGENT_T* agent) {
    if (agent == nullptr || agent->wakeWrite < 0) return;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost by not writing another.
    [[maybe_unused]] const ssize_t written = ::write(agent->wakeWrite, &byte, 1);
}

void markSecret(ZEL_COMAGENT_T* agent, unsigned int sequence) {
    zel::ip::markSecret(agent->ipContext, sequence);
}

}  // namespace zel::agent
