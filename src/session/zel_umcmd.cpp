// The three binary util-message exchanges: get version, a configuration sub-command, a bare command.
#include "session/zel_umcmd.h"

#include <cstring>

#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "session/zel_connection.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"

namespace {

namespace wire = zel::wire;

constexpr unsigned int kPingTimeoutMs = 800;
constexpr int kPingRetries = 3;
constexpr unsigned int kVersionTimeoutMs = 5000;
constexpr int kRetries = 2;
constexpr int kConfigReplySize = 24;

// The request is built only for a handle that is usable, and not sent when its header cannot be.
ZEL_RESULT_T exchange(ZEL_CONNECTION_T* connection, void* request, int size, uint16_t command, void* reply,
                      unsigned int replySize, unsigned int timeout, int retries, const char* name) {
    ZEL_TRY(zel_connCheckStatus(connection));
    ZEL_FCADDR_T address;
    zel_connGetFCAddr(connection, &address);
    ZEL_TRY(zel_umInitMsgHdr(request, size, address, command));
    const ZEL_RESULT_T rc = zel_connExchangeMsgs(connection, request, static_cast<unsigned int>(size), reply,
                                                 replySize, timeout, retries);
    if (rc != ZEL_SUCCESS) zel::trace::line(ZEL_TRACE_WARNINGS, name, "coExchange failed");
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_umLoadVersion(ZEL_CONNECTION_T* pConnection, ZEL_GET_VER_RET_T* rspmsg,
                                       ZEL_BOOLEAN_T bPing) {
    ZEL_GET_VER_REQ_T request{};
    // A missing record is refused by the exchange's own check.
    if (rspmsg != nullptr) std::memset(rspmsg, 0, sizeof *rspmsg);
    const bool ping = bPing == ZEL_TRUE;
    return exchange(pConnection, &request, sizeof request, wire::kCmdGetVersion, rspmsg, sizeof *rspmsg,
                    ping ? kPingTimeoutMs : kVersionTimeoutMs, ping ? kPingRetries : kRetries, __func__);
}

ZEL_API ZEL_RESULT_T zel_umSimpleConfigCommand(ZEL_CONNECTION_T* pConnection, unsigned int command,
                                               unsigned int timeout) {
    ZEL_GEN_CFG_REQ_T request{};
    unsigned char reply[kConfigReplySize] = {};
    zel::bytes::store32(request.sub_cmd, command);
    return exchange(pConnection, &request, sizeof request, wire::kCmdConfig, reply, sizeof reply, timeout,
                    kRetries, __func__);
}

ZEL_API ZEL_RESULT_T zel_umSimpleCommand(ZEL_CONNECTION_T* pConnection, uint16_t command,
                                         unsigned int timeout) {
    ZEL_GEN_CMD_REQ_T request{};
    ZEL_GEN_CMD_RET_T reply{};
    return exchange(pConnection, &request, sizeof request, command, &reply, sizeof reply, timeout, kRetries,
                    __func__);
}

}  // extern "C"
