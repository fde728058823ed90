// The level-4 dump of an IP context: util messages framed out of what it moves, secrets masked.
#include "transport/zel_msgdump.h"

#include <algorithm>
#include <string_view>

#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "transport/zel_utmsg_wire.h"

namespace zel::net {
namespace {

// The longest util message that either side sends (a code-load block); a longer length field marks
// no message.
constexpr std::size_t kMaxMessage = wire::kMaxSent;

// The password field of a login request.
constexpr std::size_t kLoginPasswordBegin = 92;
constexpr std::size_t kLoginPasswordEnd = 156;

constexpr unsigned char kMaskByte = '*';

// SML keys whose commands carry a password, a shared secret or an SNMP community. A request that names
// one of them anywhere in its text is masked, and so is its reply: a query for a community returns it.
constexpr std::string_view kSecretKeys[] = {"AddUser",         "OldPassword", "NewPassword", "Secret",
                                            "SecretSecondary", "ReadComm",    "WriteComm",   "TrapComm"};

bool namesSecret(std::span<const unsigned char> text) {
    const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                       [&](std::string_view key) { return view.find(key) != std::string_view::npos; });
}

// Where a masked range of a message of `size` bytes ends, cut to the bytes present.
std::size_t clip(std::size_t end, std::size_t size) {
    return std::min(end, size);
}

}  // namespace

void MessageDump::stream(Direction direction, std::span<const unsigned char> bytes) {
    std::lock_guard guard(lock_);
    auto& pending = pending_[static_cast<int>(direction)];
    pending.insert(pending.end(), bytes.begin(), bytes.end());
    frame(direction, pending, false);
}

void MessageDump::datagram(Direction direction, std::span<const unsigned char> bytes) {
    std::lock_guard guard(lock_);
    std::vector<unsigned char> copy(bytes.begin(), bytes.end());
    frame(direction, copy, true);
}

void MessageDump::markSecret(uint32_t sequence) {
    std::lock_guard guard(lock_);
    mark(sequence);
}

void MessageDump::endStreams() {
    std::lock_guard guard(lock_);
    for (const Direction direction : {Direction::kOutgoing, Direction::kIncoming}) {
        auto& pending = pending_[static_cast<int>(direction)];
        frame(direction, pending, true);
        pending.clear();
    }
}

void MessageDump::frame(Direction direction, std::vector<unsigned char>& bytes, bool final) {
    const std::span<const unsigned char> all(bytes);
    std::size_t pos = 0;
    std::size_t rawFrom = 0;  // the first byte not yet dumped that belongs to no message
    while (pos < all.size()) {
        const std::size_t left = all.size() - pos;
        if (all[pos] != (wire::kVersionWord >> 8) ||
            (left >= 2 && bytes::load16(&all[pos]) != wire::kVersionWord)) {
            ++pos;
            continue;
        }
        if (left < wire::kOffLength + 2) {
            if (!final) break;  // the length field is still to come
            ++pos;
            continue;
        }
        const std::size_t total = bytes::load16(&all[pos + wire::kOffLength]) + wire::kHeaderSize;
        if (total < wire::kMinMessage || total > kMaxMessage || total % 4 != 0) {
            ++pos;
            continue;
        }
        if (left < total && !final) break;
        if (rawFrom < pos) emit(direction, all.subspan(rawFrom, pos - rawFrom), false);
        const std::size_t take = std::min(left, total);
        emit(direction, all.subspan(pos, take), true);
        pos += take;
        rawFrom = pos;
    }
    if (rawFrom < pos) emit(direction, all.subspan(rawFrom, pos - rawFrom), false);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
}

void MessageDump::emit(Direction direction, std::span<const unsigned char> bytes, bool message) {
    const bool dumping = trace::at(ZEL_TRACE_MSGS);
    const int incoming = direction == Direction::kIncoming ? 1 : 0;
    const int size = static_cast<int>(bytes.size());
    if (!message) {
        if (dumping) zel__trace_msgdump(bytes.data(), size, incoming);
        return;
    }
    // A message here has at least its length field; it may be cut short at the end of a datagram or
    // of a stream, and is then masked as far as it goes.
    const std::size_t total = bytes::load16(&bytes[wire::kOffLength]) + wire::kHeaderSize;
    const uint16_t command = bytes::load16(&bytes[wire::kOffCommand]);
    const bool login = command == wire::kCmdConfig && bytes.size() >= wire::kOffSubCommand + 4 &&
                       bytes::load32(&bytes[wire::kOffSubCommand]) == wire::kSubCmdLogin;
    const std::size_t bodyEnd = clip(total - wire::kChecksumSize, bytes.size());
    bool secretBody = false;
    if (bytes.size() >= wire::kHeaderSize) {
        const uint32_t sequence = bytes::load32(&bytes[wire::kOffSequence]);
        const bool sml = command == wire::kCmdSmlQuery || command == wire::kCmdSmlSet;
        if (sml && bodyEnd > wire::kHeaderSize &&
            namesSecret(bytes.subspan(wire::kHeaderSize, bodyEnd - wire::kHeaderSize))) {
            secretBody = true;
            if (direction == Direction::kOutgoing) mark(sequence);
        }
        secretBody = secretBody || isSecret(sequence);
    }
    if (!dumping) return;

    std::array<unsigned char, kMaxMessage> shown{};
    std::copy(bytes.begin(), bytes.end(), shown.begin());
    if (login && bytes.size() > kLoginPasswordBegin) {
        std::fill(shown.begin() + kLoginPasswordBegin, shown.begin() + clip(kLoginPasswordEnd, bytes.size()),
                  kMaskByte);
    }
    if (secretBody && bodyEnd > wire::kHeaderSize) {
        std::fill(shown.begin() + wire::kHeaderSize, shown.begin() + bodyEnd, kMaskByte);
    }
    zel__trace_msgdump(shown.data(), size, incoming);
}

bool MessageDump::isSecret(uint32_t sequence) const {
    return std::find(marks_.begin(), marks_.begin() + markCount_, sequence) != marks_.begin() + markCount_;
}

void MessageDump::mark(uint32_t sequence) {
    if (isSecret(sequence)) return;
    marks_[nextMark_] = sequence;
    nextMark_ = (nextMark_ + 1) % kMarks;
    markCount_ = std::min(markCount_ + 1, kMarks);
}

}  // namespace zel::net
