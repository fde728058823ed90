// Helpers of the SML tests: reply buffers as the switch would send them.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "sml/zel_smlmsg.h"

namespace zel::test {

inline const std::string kMarker = "\xC2\xA7";  // the section sign that quotes a value

// A zeroed reply buffer holding `text` as its data part, with the header's length field set for it
// (data padded to a multiple of 4, plus the checksum) unless `lengthField` is given.
inline ZEL_SML_RET_T* makeReply(const std::string& text, int lengthField = -1) {
    if (text.size() > 1452) std::abort();  // more than one message holds
    auto* reply = static_cast<ZEL_SML_RET_T*>(std::calloc(1, sizeof(ZEL_SML_RET_T)));
    std::memcpy(reply->data, text.data(), text.size());
    const std::size_t length =
        lengthField >= 0 ? static_cast<std::size_t>(lengthField) : (text.size() + 3) / 4 * 4 + 4;
    reply->hdr[0] = 0x11;
    reply->hdr[10] = static_cast<unsigned char>(length >> 8);
    reply->hdr[11] = static_cast<unsigned char>(length);
    return reply;
}

// The size of the whole message that makeReply(text) holds: header, padded data and checksum.
inline std::size_t heldBytes(const std::string& text) {
    return 16 + (text.size() + 3) / 4 * 4 + 4;
}

// A group owned by the test.
struct Group {
    explicit Group(ZEL_MSGGROUP_TYPE_T type = ZEL_MGT_SMLGET, int size = 4)
        : mg(zel_smlMgCreate(type, size)) {}
    ~Group() { zel_smlMgFree(mg); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    ZEL_RESULT_T add(const std::string& command) { return zel_smlMgAddCommand(mg, command.c_str()); }
    // Appends the responses of one reply holding `text`.
    int answer(const std::string& text) { return zel_smlMgUnPackResponses(mg, makeReply(text)); }
    std::string value(int index) const { return zel_smlMgGetResponse(mg, index)->value; }
    int error(int index) const { return zel_smlMgGetResponse(mg, index)->errorCode; }

    ZEL_SML_MSGGROUP_T* mg;
};

}  // namespace zel::test
