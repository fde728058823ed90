// The SML text on the wire: request packing, reply items, single-text messages and notifications.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/zel_bytes.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::trace::error;
using zel::trace::line;
namespace wire = zel::wire;

constexpr std::size_t kDataCapacity = zel::sml::kMaxMessage - wire::kHeaderSize;
constexpr std::size_t kMaxTag = 1395;
constexpr std::size_t kMaxEventText = 1396;

static_assert(offsetof(ZEL_SML_REQ_T, data) == wire::kHeaderSize, "the body follows the header");
static_assert(sizeof(ZEL_SML_REQ_T::hdr) + sizeof(ZEL_SML_REQ_T::data) == zel::sml::kMaxMessage + 1,
              "a buffer holds the longest message and a terminator");

constexpr std::size_t roundUp4(std::size_t n) {
    return (n + 3) / 4 * 4;
}

// The section sign that quotes a value, compared as unsigned bytes whatever the signedness of char.
bool markerAt(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) == 0xA7;
}

// Where the closing marker of a quoted item begins, searched from the second byte of the opening one;
// npos when there is none.
std::size_t closingMarker(std::string_view text) {
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (markerAt(text, at)) return at;
    }
    return std::string_view::npos;
}

// The text of a received message: its data part, up to its first NUL. Empty when the header's length
// field is below 4 or reaches past the `held` bytes.
bool messageText(const unsigned char* message, std::size_t held, std::string_view* text) {
    if (held < wire::kHeaderSize) return false;
    const std::size_t length = zel::bytes::load16(message + wire::kOffLength);
    if (length < wire::kChecksumSize || wire::kHeaderSize + length > held) return false;
    const auto* data = reinterpret_cast<const char*>(message + wire::kHeaderSize);
    const std::size_t dataLength = length - wire::kChecksumSize;
    *text = std::string_view(data, strnlen(data, dataLength));
    return true;
}

// Parses one item that is already terminated at item[length] and appends it.
ZEL_RESULT_T addResponse(ZEL_SML_MSGGROUP_T* mg, char* item, std::size_t length) {
    if (length == 0) {
        error(ZEL_ERR_INVALID_SML_CMD_LEN, "zel_smlMgAddResponse", "Response string of zero length");
        return ZEL_ERR_INVALID_SML_CMD_LEN;
    }
    const std::string_view text(item, length);
    const bool quoted = markerAt(text, 0);
    const std::size_t closing = quoted ? closingMarker(text) : 0;
    if (closing == std::string_view::npos) {
        error(ZEL_ERR_INVALID_RESPONSE, "zel_smlMgAddResponse",
              "Did not find expected markers in response message");
        return ZEL_ERR_INVALID_RESPONSE;
    }
    // Without "#" the whole item is the value, markers included, and the command succeeded.
    std::size_t valueStart = 0;
    std::size_t valueEnd = length;
    int errorCode = 0;
    const std::size_t hash = text.find('#', closing);
    if (hash != std::string_view::npos) {
        errorCode = zel::numbers::scan(text.substr(hash + 1), 16).asInt32();
        valueStart = quoted ? 2 : 0;
        valueEnd = quoted ? closing : hash;
    }
    if (mg->rspcount >= mg->rspAllocated) {
        void* grown = mg->rspAllocated == std::numeric_limits<int>::max()
                          ? nullptr
                          : std::realloc(mg->responses, sizeof(ZEL_SML_RESPONSE_T) *
                                                            (static_cast<std::size_t>(mg->rspAllocated) + 1));
        if (grown == nullptr) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_smlMgAddResponse",
                  "Failed reallocating response array in mg");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        mg->responses = static_cast<ZEL_SML_RESPONSE_T*>(grown);
        ++mg->rspAllocated;
    }
    item[valueEnd] = '\0';
    mg->responses[mg->rspcount] = ZEL_SML_RESPONSE_T{item + valueStart, errorCode};
    ++mg->rspcount;
    return ZEL_SUCCESS;
}

void linkReply(ZEL_SML_MSGGROUP_T* mg, ZEL_SML_RET_T* retmsg) {
    retmsg->next = mg->rspHead;
    mg->rspHead = retmsg;
}

// Copies a field cut to `limit` characters into a buffer of more than `limit` bytes, zero-filled.
void copyField(char* dest, std::size_t limit, std::string_view field) {
    const std::size_t n = std::min(field.size(), limit);
    std::memcpy(dest, field.data(), n);
    std::memset(dest + n, 0, limit + 1 - n);
}

// Splits off the text before the next ";"; false when there is none.
bool nextField(std::string_view* rest, std::string_view* field) {
    const std::size_t separator = rest->find(';');
    if (separator == std::string_view::npos) return false;
    *field = rest->substr(0, separator);
    rest->remove_prefix(separator + 1);
    return true;
}

void storeNumber(int* out, std::string_view field) {
    if (out != nullptr) *out = zel::numbers::scan(field, 10).asInt32();
}

ZEL_RESULT_T malformed(const char* what) {
    line(ZEL_TRACE_WARNINGS, "zel_smlParseNotification", "%s", what);
    return ZEL_ERR_INVALID_RESPONSE;
}

}  // namespace

namespace zel::sml {

Unpacked unpackResponses(ZEL_SML_MSGGROUP_T* mg, ZEL_SML_RET_T* retmsg, std::size_t held, int keepAtMost) {
    if (retmsg == nullptr) return {ZEL_ERR_INVALID_PARAMETER, 0};
    if (mg == nullptr) {
        std::free(retmsg);  // it was handed over; there is no group to keep it
        return {ZEL_ERR_INVALID_PARAMETER, 0};
    }
    linkReply(mg, retmsg);
    std::string_view text;
    if (!messageText(messageBytes(retmsg), std::min(held, kMaxMessage), &text)) {
        error(ZEL_ERR_INVALID_RESPONSE, "zel_smlMgUnPackResponses", "Reply length field out of bounds");
        return {ZEL_ERR_INVALID_RESPONSE, 0};
    }
    char* data = retmsg->data;
    data[text.size()] = '\0';
    Unpacked unpacked{ZEL_SUCCESS, 0};
    std::size_t start = 0;
    for (;;) {
        const std::string_view rest = text.substr(start);
        if (unpacked.count >= keepAtMost) {
            if (!rest.empty()) {
                line(ZEL_TRACE_WARNINGS, "zel_smlMgUnPackResponses",
                     "Reply holds more items than the %i commands sent; the rest is dropped", keepAtMost);
            }
            break;
        }
        std::size_t searchFrom = 0;
        if (markerAt(rest, 0)) searchFrom = std::min(closingMarker(rest), rest.size());
        const std::size_t separator = rest.find(';', searchFrom);
        const std::size_t length = separator == std::string_view::npos ? rest.size() : separator;
        data[start + length] = '\0';
        const ZEL_RESULT_T result = addResponse(mg, data + start, length);
        if (result == ZEL_SUCCESS) {
            ++unpacked.count;
        } else if (result == ZEL_ERR_MEMORY_ALLOC_ERROR) {
            // Skipping it would move every later answer onto the wrong command.
            unpacked.result = result;
            break;
        }
        if (separator == std::string_view::npos) break;
        start += separator + 1;
    }
    return unpacked;
}

}  // namespace zel::sml

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlMgAddResponse(ZEL_SML_MSGGROUP_T* mg, char* responseString) {
    if (mg == nullptr || responseString == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    return addResponse(mg, responseString, std::strlen(responseString));
}

ZEL_API int zel_smlMgPackCommands(ZEL_SML_MSGGROUP_T* mg, int offset, ZEL_SML_REQ_T* reqmsg, int* datalen) {
    if (datalen != nullptr) *datalen = 0;
    if (mg == nullptr || reqmsg == nullptr || datalen == nullptr || offset < 0) return 0;
    char* data = reqmsg->data;
    std::memset(data, 0, zel::sml::kMaxRequestText);
    std::size_t total = 0;
    int packed = 0;
    for (int i = offset; i < mg->cmdcount; ++i) {
        const char* command = mg->commands[i];
        const std::size_t length = strnlen(command, zel::sml::kMaxCommand + 1);
        // One character beyond the total is counted even for the first command.
        if (length + total + 1 > zel::sml::kMaxRequestText) break;
        if (total > 0) data[total++] = ';';
        std::memcpy(data + total, command, length);
        total += length;
        ++packed;
    }
    *datalen = static_cast<int>(roundUp4(total));
    return packed;
}

ZEL_API int zel_smlMgUnPackResponses(ZEL_SML_MSGGROUP_T* mg, ZEL_SML_RET_T* retmsg) {
    return zel::sml::unpackResponses(mg, retmsg, zel::sml::kMaxMessage, std::numeric_limits<int>::max())
        .count;
}

ZEL_API ZEL_RESULT_T zel_smlCreateMessage(ZEL_SML_REQ_T** ppMessage, int* pMessageLen, const char* cmd,
                                          ZEL_MSGGROUP_TYPE_T cmdType, const unsigned char* fcAddr) {
    if (ppMessage == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *ppMessage = nullptr;
    if (pMessageLen != nullptr) *pMessageLen = 0;
    if (pMessageLen == nullptr || cmd == nullptr || fcAddr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const std::size_t length = strnlen(cmd, zel::sml::kMaxSingleText + 1);
    if (length > zel::sml::kMaxSingleText) {
        error(ZEL_ERR_INVALID_VALUE, __func__, "Message text longer than %zu characters",
              zel::sml::kMaxSingleText);
        return ZEL_ERR_INVALID_VALUE;
    }
    // The text, its NUL and 1 to 4 further zero bytes.
    const std::size_t dataLength = ((length + 1) / 4 + 1) * 4;
    const std::size_t size = dataLength + wire::kMinMessage;
    static_assert(((zel::sml::kMaxSingleText + 1) / 4 + 1) * 4 + wire::kChecksumSize <= kDataCapacity);
    auto* message = static_cast<ZEL_SML_REQ_T*>(std::calloc(1, sizeof(ZEL_SML_REQ_T)));
    if (message == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Allocating the message");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    std::memcpy(message->data, cmd, length);
    // The sequence number and the checksum are the sender's.
    if (const ZEL_RESULT_T rc =
            zel_umInitMsgHdr(zel::sml::messageBytes(message), static_cast<int>(size), fcAddr,
                             cmdType == ZEL_MGT_SMLSET ? wire::kCmdSmlSet : wire::kCmdSmlQuery);
        rc != ZEL_SUCCESS) {
        std::free(message);
        return rc;
    }
    *ppMessage = message;
    *pMessageLen = static_cast<int>(size);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlParseNotification(const void* retmsg, int eventMsgLen, ZEL_SML_STR* tag,
                                              int* chassis, int* blade, int* port, char* text) {
    if (retmsg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    std::string_view rest;
    if (eventMsgLen < 0 || !messageText(static_cast<const unsigned char*>(retmsg),
                                        static_cast<std::size_t>(eventMsgLen), &rest)) {
        return malformed("Notification length out of bounds");
    }
    std::string_view field;
    if (!nextField(&rest, &field)) return malformed("get tag failed");
    if (tag != nullptr) copyField(*tag, kMaxTag, field);
    if (!nextField(&rest, &field)) return malformed("skip sequence no failed");
    if (!nextField(&rest, &field)) return malformed("get chassis failed");
    storeNumber(chassis, field);
    if (!nextField(&rest, &field)) return malformed("get blade failed");
    storeNumber(blade, field);
    if (!nextField(&rest, &field)) {
        storeNumber(port, rest);  // no text field: the port runs to the end
        return ZEL_SUCCESS;
    }
    storeNumber(port, field);
    if (text != nullptr) copyField(text, kMaxEventText, rest);
    return ZEL_SUCCESS;
}

ZEL_API char* zel_smlGetField(char* buf, size_t buflen, const char* smlstr, size_t idx) {
    if (buf == nullptr || smlstr == nullptr || buflen == 0) return nullptr;
    std::string_view rest(smlstr);
    for (std::size_t component = 1; component < std::max<std::size_t>(idx, 1); ++component) {
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) return nullptr;
        rest.remove_prefix(dot + 1);
    }
    const std::string_view field = rest.substr(0, rest.find('.'));
    const std::size_t n = std::min(field.size(), buflen - 1);
    std::memcpy(buf, field.data(), n);
    buf[n] = '\0';
    return buf;
}

}  // extern "C"
