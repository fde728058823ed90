// A received SML reply unpacked into a message group and read back as the services read it, and the same
// bytes read as a notification. The first byte chooses how many commands the group asked (1 to 16) and
// how many reply bytes were received is the rest of the input, cut to one message.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_target.h"
#include "session/zel_events.h"
#include "sml/zel_smlmsg.h"

namespace {

void readResponses(ZEL_SML_MSGGROUP_T* mg) {
    zel_smlMgVerifyResponseList(mg);
    for (int i = 0; i < mg->rspcount; ++i) {
        char* value = nullptr;
        if (zel_smlMgResponseVal(zel_smlMgGetResponse(mg, i), &value) == ZEL_SUCCESS && value != nullptr) {
            char field[64];
            for (std::size_t component = 1; component <= 3; ++component) {
                zel_smlGetField(field, sizeof field, value, component);
            }
        }
    }
}

}  // namespace

ZEL_FUZZ_TARGET(smlreply) {
    if (size == 0) return 0;
    const int commands = 1 + (data[0] & 0x0f);
    const std::size_t held = std::min(size - 1, sizeof(ZEL_SML_RET_T::hdr) + sizeof(ZEL_SML_RET_T::data) - 1);

    ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreate(ZEL_MGT_SMLGET, commands);
    if (mg == nullptr) return 0;
    for (int i = 0; i < commands; ++i) {
        const std::string command = "Oper.Switch.Key" + std::to_string(i);
        zel_smlMgAddCommand(mg, command.c_str());
    }
    auto* reply = static_cast<ZEL_SML_RET_T*>(std::calloc(1, sizeof(ZEL_SML_RET_T)));
    if (reply == nullptr) {
        zel_smlMgFree(mg);
        return 0;
    }
    std::memcpy(reply, data + 1, held);
    zel::sml::unpackResponses(mg, reply, held, commands);
    readResponses(mg);
    zel_smlMgFree(mg);

    // The notification reader takes the message as received, of exactly its length.
    std::string message(reinterpret_cast<const char*>(data + 1), size - 1);
    ZEL_EVENTOBJ_T event;
    zel_enParseEvent(message.data(), static_cast<int>(message.size()), &event);
    return 0;
}
