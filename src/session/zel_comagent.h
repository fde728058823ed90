// The communication agent: one link to one switch address, its thread, and the sessions that talk over
// it. Client threads never touch the link; they queue requests on a session and the agent thread moves
// them.
#pragma once

#include <cstddef>

#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_agentCreate(struct zel_ip_contex_s* pContext, ZEL_COMAGENT_T** ppAgent);
ZEL_API ZEL_RESULT_T zel_agentDestroy(ZEL_COMAGENT_T* pAgent);
ZEL_API ZEL_RESULT_T zel_agentAddSession(ZEL_COMAGENT_T* pAgent, ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_agentDeleteSession(ZEL_COMAGENT_T* pAgent, ZEL_SESSION_T* pSession);
ZEL_API ZEL_RESULT_T zel_agentFindSession(ZEL_COMAGENT_T* pAgent, const unsigned char* searchWWN,
                                          ZEL_SESSION_T** ppSession);
ZEL_API ZEL_RESULT_T zel_agentGetSessionCount(ZEL_COMAGENT_T* pAgent, int* sessionCount);
ZEL_API ZEL_RESULT_T zel_FindSessionBySeqNumber(ZEL_COMAGENT_T* pAgent, unsigned int seqNumber,
                                                ZEL_SESSION_T** ppSession);
ZEL_API int zel_CompareSessionWWN(void* item, void* searchval);
ZEL_API int zel_CompareSessionSeqNumber(void* item, void* searchval);
ZEL_API ZEL_RESULT_T zel_agentStartDataTransferMode(ZEL_COMAGENT_T* pAgent);
ZEL_API ZEL_RESULT_T zel_agentStopDataTransferMode(ZEL_COMAGENT_T* pAgent);
ZEL_API ZEL_RESULT_T zel_agentSendMsg(ZEL_COMAGENT_T* pAgent, const void* message, int messageSize);
ZEL_API ZEL_RESULT_T zel_agentReset(ZEL_COMAGENT_T* pAgent);
ZEL_API ZEL_RESULT_T zel_agentGetIPAddr(ZEL_COMAGENT_T* pAgent, struct sockaddr_storage* ip_addr);
ZEL_API ZEL_RESULT_T zel_agentUpdateIPAddr(ZEL_COMAGENT_T* pAgent, struct sockaddr_storage ip_addr);
ZEL_API int zel_agentProxyEnabled(ZEL_COMAGENT_T* pAgent);
ZEL_API int zel_agentIsConnectionSecure(ZEL_COMAGENT_T* pAgent);

// The framing scan: 1 with the first complete util message's length and offset, else 0 with the offset
// of the first byte that may still start one.
ZEL_API int zel_FindUtilMsgInBuffer(const unsigned char* buffer, int buflen, int* pMessageLen,
                                    int* pMessageOffset);
ZEL_API ZEL_RESULT_T zel_ReceiveMsg(ZEL_COMAGENT_T* pAgent, void** msgbuf, int* msglen);
ZEL_API int zel_RouteReceivedMsg(ZEL_COMAGENT_T* pAgent, char* msgbuf, int msglen);

ZEL_EXTERN_C_END

namespace zel::framing {

// What one framing scan found, as zel_FindUtilMsgInBuffer reports it, and the bytes it added up to test
// checksums: its work, which stays within the bytes it scanned whatever message starts they hold.
struct Scan {
    bool found = false;
    int length = 0;
    int offset = 0;
    std::size_t summed = 0;
};
Scan find(const unsigned char* buffer, int buflen);

}  // namespace zel::framing

namespace zel::agent {

// The next sequence number of the agent's link: never 0, 1 or 2; 0 when its lock cannot be taken.
unsigned int nextSequence(ZEL_COMAGENT_T* agent);

// Ends the agent thread's current wait, so that it looks at its sessions now.
void wake(ZEL_COMAGENT_T* agent);

// Masks the request of this sequence number, and its answer, in the link's message dumps.
void markSecret(ZEL_COMAGENT_T* agent, unsigned int sequence);

}  // namespace zel::agent
