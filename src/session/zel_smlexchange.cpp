// The exchange of a message group: its commands packed into as many util messages as they need, each
// one a request and answer of its own, the unanswered commands sent again at the start of the next.
#include <cstdlib>

#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::trace::error;

constexpr unsigned int kOldSettingRevision = 0x01030010;  // below it a setting is tried twice only

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlMgExchange(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                       unsigned int timeout) {
    static constexpr const char* kName = "zel_smlMgExchange";
    if (pConnection == nullptr || mg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (mg->cmdcount == 0) return ZEL_SUCCESS;
    // A command that can never be packed would leave the group unsent after its earlier settings went.
    if (!zel::sml::allPackable(mg)) return ZEL_ERR_INVALID_SML_CMD_LEN;
    const bool setting = mg->cmdtype == ZEL_MGT_SMLSET;
    const uint16_t command = setting ? zel::wire::kCmdSmlSet : zel::wire::kCmdSmlQuery;
    const int retries = setting && zel_connGetRevision(pConnection) < kOldSettingRevision ? 1 : 2;
    int offset = 0;
    while (offset < mg->cmdcount) {
        ZEL_SML_REQ_T request{};
        int dataLength = 0;
        const int packed = zel_smlMgPackCommands(mg, offset, &request, &dataLength);
        const int size = dataLength + static_cast<int>(zel::wire::kMinMessage);
        ZEL_FCADDR_T address;
        zel_connGetFCAddr(pConnection, &address);
        if (const ZEL_RESULT_T rc =
                zel_umInitMsgHdr(zel::sml::messageBytes(&request), size, address, command);
            rc != ZEL_SUCCESS) {
            return rc;
        }
        auto* reply = static_cast<ZEL_SML_RET_T*>(std::calloc(1, sizeof(ZEL_SML_RET_T)));
        if (reply == nullptr) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "creating retmsg");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        // One secret command masks every message of its group.
        const bool secret = mg->secret != 0;
        unsigned int held = 0;
        const ZEL_RESULT_T rc = zel::conn::exchange(
            pConnection, zel::sml::messageBytes(&request), static_cast<unsigned int>(size),
            zel::sml::messageBytes(reply), zel::sml::kMaxMessage, timeout, retries, secret, &held);
        if (rc != ZEL_SUCCESS) {
            std::free(reply);
            return rc;
        }
        const zel::sml::Unpacked unpacked = zel::sml::unpackResponses(mg, reply, held, packed);
        if (unpacked.result != ZEL_SUCCESS) return unpacked.result;
        if (unpacked.count == 0) {
            error(ZEL_ERR_FAILED, kName, "Unpacking failed");
            return ZEL_ERR_FAILED;
        }
        offset += unpacked.count < packed ? unpacked.count : packed;
    }
    return ZEL_SUCCESS;
}

}  // extern "C"
