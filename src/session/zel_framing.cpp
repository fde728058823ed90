// The framing scan: where a util message starts in a byte stream and whether all of it is there.
#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::trace::line;
namespace wire = zel::wire;

bool checksumMatches(const unsigned char* message, int total) {
    uint32_t sum = 0;
    for (int i = 0; i < total - static_cast<int>(wire::kChecksumSize); ++i) sum += message[i];
    return zel::bytes::load32(message + total - wire::kChecksumSize) == sum;
}

void traceOffset(ZEL_TRACELEVEL_T level, int total, int offset) {
    line(level, "zel_FindUtilMsgInBuffer", "offset info, len=%d, offset=%d", total, offset);
}

}  // namespace

extern "C" {

ZEL_API int zel_FindUtilMsgInBuffer(const unsigned char* buffer, int buflen, int* pMessageLen,
                                    int* pMessageOffset) {
    static constexpr const char* kName = "zel_FindUtilMsgInBuffer";
    *pMessageLen = 0;
    *pMessageOffset = 0;
    if (buffer == nullptr || buflen <= 0) return 0;
    int offset = 0;
    int total = 0;
    for (; offset < buflen; offset += 2) {
        const int remaining = buflen - offset;
        if (remaining < 2) {
            // A last byte 0x11 on an even offset may begin a message whose rest is still coming.
            if (buffer[offset] == (wire::kVersionWord >> 8)) break;
            continue;
        }
        if (zel::bytes::load16(buffer + offset) != wire::kVersionWord) continue;
        if (remaining < static_cast<int>(wire::kOffLength + 2)) break;  // the length field is not here yet
        total = zel::bytes::load16(buffer + offset + wire::kOffLength) + static_cast<int>(wire::kHeaderSize);
        // A header without room for its checksum is no message, whatever its last four bytes hold.
        if (total < static_cast<int>(wire::kMinMessage) || total > static_cast<int>(wire::kMaxReceived) ||
            total % 4 != 0) {
            continue;
        }
        if (remaining < total) break;
        if (!checksumMatches(buffer + offset, total)) {
            line(ZEL_TRACE_WARNINGS, kName, "Checksum incorrect - assuming not a UtilMsg");
            continue;
        }
        if (offset != 0 && zel::trace::at(ZEL_TRACE_WARNINGS)) {
            line(ZEL_TRACE_WARNINGS, kName, "Invalid util msg found on wire");
            traceOffset(ZEL_TRACE_WARNINGS, total, offset);
        }
        *pMessageLen = total;
        *pMessageOffset = offset;
        return 1;
    }
    if (offset > buflen) offset = buflen;
    traceOffset(ZEL_TRACE_INFO, total, offset);
    if (offset != 0) line(ZEL_TRACE_WARNINGS, kName, "Invalid util msg found on wire");
    *pMessageOffset = offset;
    return 0;
}

}  // extern "C"
