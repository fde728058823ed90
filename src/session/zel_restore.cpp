// The restore of a session's event registrations at the end of a re-open, in chunks of one message.
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_events.h"
#include "session/zel_session.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::Held;
using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kChunkTimeoutMs = 5000;

std::vector<ZEL_CONNECTION_T*> connectionsOf(ZEL_SESSION_T* session) {
    auto** items = reinterpret_cast<ZEL_CONNECTION_T**>(session->connectionList->items);
    return {items, items + session->connectionList->count};
}

// Appends the commands of one connection's list group to the restore group.
ZEL_RESULT_T appendGroup(ZEL_SML_MSGGROUP_T* into, ZEL_CONNECTION_T* connection, ZEL_EVENT_REGBLOCK_T* blocks,
                         int count) {
    std::vector<int> index(static_cast<std::size_t>(count));
    ZEL_SML_MSGGROUP_T* group = nullptr;
    if (const ZEL_RESULT_T rc =
            zel_smlGetEventListRegistrationMg(connection, blocks, index.data(), count, &group);
        rc != ZEL_SUCCESS) {
        return rc;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (int i = 0; i < group->cmdcount && rc == ZEL_SUCCESS; ++i)
        rc = zel_smlMgAddCommand(into, group->commands[i]);
    zel_smlMgFree(group);
    return rc;
}

// The registrations of every connection that has them: the first connection's as they stand (their
// results rewritten), then the codes that only later connections hold. Each list is read under its
// connection's lock, once; the chunks are sent from the group this builds.
ZEL_RESULT_T buildRestore(ZEL_SESSION_T* session, ZEL_SML_MSGGROUP_T** restore) {
    *restore = zel_smlMgCreate(ZEL_MGT_SMLSET, 0);
    if (*restore == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    std::set<int> covered;
    bool first = true;
    for (ZEL_CONNECTION_T* connection : connectionsOf(session)) {
        Held data(connection->dataLock);
        if (connection->eventHandlerThread == nullptr || connection->registeredEventsCount <= 0) {
            first = false;
            continue;
        }
        std::vector<ZEL_EVENT_REGBLOCK_T> blocks;
        blocks.reserve(static_cast<std::size_t>(connection->registeredEventsCount));
        for (int i = 0; i < connection->registeredEventsCount; ++i) {
            const ZEL_EVENT_REGBLOCK_T& block = connection->registeredEvents[i];
            if (covered.insert(block.eventCode).second || first) blocks.push_back(block);
        }
        ZEL_RESULT_T rc = ZEL_SUCCESS;
        if (first) {
            line(ZEL_TRACE_INFO, "zel_RestoreRegistrationReq", "Getting registered events");
            rc = appendGroup(*restore, connection, connection->registeredEvents,
                             connection->registeredEventsCount);
        } else if (!blocks.empty()) {
            rc = appendGroup(*restore, connection, blocks.data(), static_cast<int>(blocks.size()));
        }
        if (rc != ZEL_SUCCESS) return rc;
        first = false;
    }
    return ZEL_SUCCESS;
}

// The re-open is complete: the session is open again and raises ZEL_EVENT_CONNECTION_RESTORED.
void complete(ZEL_SESSION_T* session) {
    zel_smlMgFree(session->restoreGroup);
    session->restoreGroup = nullptr;
    session->rrOffset = 0;
    zel_sessionUpdateStatus(session, 1);
    zel::session::endHandshake(session, ZEL_SUCCESS);
}

// Sends the chunk that starts at rrOffset and moves rrOffset past it (0 when nothing is left after it).
ZEL_RESULT_T sendChunk(ZEL_SESSION_T* session) {
    ZEL_SML_MSGGROUP_T* group = session->restoreGroup;
    ZEL_SML_REQ_T request{};
    int dataLength = 0;
    const int packed = zel_smlMgPackCommands(group, session->rrOffset, &request, &dataLength);
    if (packed < 1) return ZEL_ERR_FAILED;
    session->rrOffset = session->rrOffset + packed < group->cmdcount ? session->rrOffset + packed : 0;
    ZEL_SML_REQ_T* message = nullptr;
    int size = 0;
    ZEL_RESULT_T rc = zel_smlCreateMessage(&message, &size, reinterpret_cast<const char*>(request.data),
                                           ZEL_MGT_SMLSET, session->fcAddress);
    if (rc == ZEL_SUCCESS) {
        rc = zel_SendMsg(session, session->asyncConnection, message, static_cast<unsigned int>(size),
                         kChunkTimeoutMs, 0, ZEL_XT_RESTORE);
    }
    std::free(message);
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_RestoreRegistrationReq(ZEL_SESSION_T* pSession) {
    line(ZEL_TRACE_INFO, __func__, "entry");
    if (pSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held data(pSession->dataLock);
    zel_smlMgFree(pSession->restoreGroup);
    pSession->restoreGroup = nullptr;
    pSession->rrOffset = 0;
    ZEL_SML_MSGGROUP_T* group = nullptr;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    try {
        rc = buildRestore(pSession, &group);
    } catch (const std::bad_alloc&) {
        rc = ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    if (rc != ZEL_SUCCESS) {
        zel_smlMgFree(group);
        return rc;
    }
    pSession->restoreGroup = group;
    if (group->cmdcount == 0) {
        complete(pSession);
        return ZEL_SUCCESS;
    }
    return sendChunk(pSession);
}

ZEL_API void zel_RestoreRegistrationRsp(ZEL_SESSION_T* pSession, const char* responseMsg,
                                        int responseMsgLen) {
    static constexpr const char* kName = "zel_RestoreRegistrationRsp";
    line(ZEL_TRACE_INFO, kName, "entry");
    // A refused chunk does not stop the restore.
    if (responseMsgLen < static_cast<int>(zel::wire::kHeaderSize)) {
        error(ZEL_ERR_INVALID_RESPONSE, kName, "short reply");
    } else if (const ZEL_RESULT_T status = zel_umCheckHeader1(responseMsg, ZEL_FALSE);
               status != ZEL_SUCCESS) {
        error(status, kName, "zel_umCheckHeader1 failed");
    }
    Held data(pSession->dataLock);
    if (pSession->rrOffset == 0 || pSession->restoreGroup == nullptr) {
        complete(pSession);
        return;
    }
    if (const ZEL_RESULT_T rc = sendChunk(pSession); rc != ZEL_SUCCESS) {
        zel_smlMgFree(pSession->restoreGroup);
        pSession->restoreGroup = nullptr;
        pSession->rrOffset = 0;
        zel::session::endHandshake(pSession, rc);
    }
}

}  // extern "C"
