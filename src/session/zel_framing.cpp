// The framing scan: where a util message starts in a byte stream and whether all of it is there.
#include <array>
#include <cstdint>

#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using zel::trace::line;
namespace wire = zel::wire;

// The sums of the bytes before each even offset of the stretch the scan has read, so that testing a
// candidate's checksum is one subtraction however long the message it declares. A candidate's checksum
// lies at most the longest message behind it, so the sums reach back that far; a candidate beyond the
// stretch starts a new one, and bytes that no candidate covers are never added up.
class RunningSum {
  public:
    explicit RunningSum(const unsigned char* buffer) : buffer_(buffer) {}

    // Whether the message of `total` bytes at the even `offset` ends in the sum of the bytes before its
    // checksum. Candidates come in rising order of offset.
    bool matches(int offset, int total) {
        const int checksumAt = offset + total - static_cast<int>(wire::kChecksumSize);
        if (offset > end_) {
            end_ = offset;
            sums_[slot(offset)] = 0;
        }
        for (; end_ < checksumAt; end_ += 2) {
            sums_[slot(end_ + 2)] = sums_[slot(end_)] + buffer_[end_] + buffer_[end_ + 1];
            added_ += 2;
        }
        return zel::bytes::load32(buffer_ + checksumAt) == sums_[slot(checksumAt)] - sums_[slot(offset)];
    }

    // The bytes added up so far.
    std::size_t added() const { return added_; }

  private:
    static constexpr int kSlots = 1024;  // one a word: 2,048 bytes
    static_assert(2 * kSlots > static_cast<int>(wire::kMaxReceived));

    static int slot(int offset) { return (offset / 2) % kSlots; }

    const unsigned char* buffer_;
    int end_ = -1;  // the offset up to which the sums are kept
    std::size_t added_ = 0;
    std::array<uint32_t, kSlots> sums_{};
};

void traceOffset(ZEL_TRACELEVEL_T level, int total, int offset) {
    line(level, "zel_FindUtilMsgInBuffer", "offset info, len=%d, offset=%d", total, offset);
}

}  // namespace

namespace zel::framing {

Scan find(const unsigned char* buffer, int buflen) {
    static constexpr const char* kName = "zel_FindUtilMsgInBuffer";
    Scan scan;
    if (buffer == nullptr || buflen <= 0) return scan;
    int offset = 0;
    int total = 0;
    RunningSum sum(buffer);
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
        if (!sum.matches(offset, total)) {
            line(ZEL_TRACE_WARNINGS, kName, "Checksum incorrect - assuming not a UtilMsg");
            continue;
        }
        if (offset != 0 && zel::trace::at(ZEL_TRACE_WARNINGS)) {
            line(ZEL_TRACE_WARNINGS, kName, "Invalid util msg found on wire");
            traceOffset(ZEL_TRACE_WARNINGS, total, offset);
        }
        scan.found = true;
        scan.length = total;
        scan.offset = offset;
        scan.summed = sum.added();
        return scan;
    }
    if (offset > buflen) offset = buflen;
    traceOffset(ZEL_TRACE_INFO, total, offset);
    if (offset != 0) line(ZEL_TRACE_WARNINGS, kName, "Invalid util msg found on wire");
    scan.offset = offset;
    scan.summed = sum.added();
    return scan;
}

}  // namespace zel::framing

extern "C" {

ZEL_API int zel_FindUtilMsgInBuffer(const unsigned char* buffer, int buflen, int* pMessageLen,
                                    int* pMessageOffset) {
    const zel::framing::Scan scan = zel::framing::find(buffer, buflen);
    *pMessageLen = scan.length;
    *pMessageOffset = scan.offset;
    return scan.found ? 1 : 0;
}

}  // extern "C"
