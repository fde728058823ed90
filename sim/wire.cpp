// The util-message frame on the switch side: field access, building replies, and framing what came in.
#include "sim/wire.h"

#include <algorithm>

namespace zel::sim::wire {

uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t get32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void put16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

void put32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

uint32_t byteSum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes) sum += b;
    return sum;
}

Header readHeader(std::span<const uint8_t> message) {
    const uint8_t* p = message.data();
    Header header;
    header.status = p[kOffStatus];
    std::copy_n(p + kOffDest, 3, header.dest.begin());
    header.command = get16(p + kOffCommand);
    header.length = get16(p + kOffLength);
    header.sequence = get32(p + kOffSequence);
    return header;
}

// The checksum goes in last, since it also covers the header and the padding.
Bytes build(uint16_t command, const FcAddr& dest, uint32_t sequence, uint8_t status,
            std::span<const uint8_t> body) {
    size_t padded = (body.size() + 3) / 4 * 4;
    Bytes message(kHeaderSize + padded + kChecksumSize, 0);
    uint8_t* p = message.data();
    put16(p, kVersionWord);
    p[kOffStatus] = status;
    std::copy(dest.begin(), dest.end(), p + kOffDest);
    put16(p + kOffCommand, command);
    // Counts the padded body and the checksum but not the header: a 5-byte body is padded to 8 and
    // gives 12, in a message of 28 bytes.
    put16(p + kOffLength, static_cast<uint16_t>(message.size() - kHeaderSize));
    put32(p + kOffSequence, sequence);
    std::copy(body.begin(), body.end(), p + kHeaderSize);
    size_t end = message.size() - kChecksumSize;
    put32(p + end, byteSum({p, end}));
    return message;
}

// Needs a complete message, because it takes the last four bytes for the checksum; the status is
// part of the sum, so both change together.
void setStatus(Bytes& message, uint8_t status) {
    message[kOffStatus] = status;
    size_t end = message.size() - kChecksumSize;
    put32(message.data() + end, byteSum({message.data(), end}));
}

namespace {

constexpr uint8_t kVersionHigh = kVersionWord >> 8;
constexpr uint8_t kVersionLow = kVersionWord & 0xFF;

// Garbage runs up to the next byte pair that could start a message.
size_t garbageBefore(std::span<const uint8_t> buffer) {
    // Starts at 1 because scan() has already ruled out offset 0, so at least one byte is dropped
    // and scanning moves on.
    for (size_t i = 1; i + 1 < buffer.size(); ++i) {
        if (buffer[i] == kVersionHigh && buffer[i + 1] == kVersionLow) return i;
    }
    // A final first byte of the version word may begin a message still on its way.
    return buffer.back() == kVersionHigh ? buffer.size() - 1 : buffer.size();
}

}  // namespace

// An empty result means Incomplete: keep the bytes and scan again when more have come. The length
// is judged before the whole message is waited for, so an impossible length does not hold up the
// stream.
Scan scan(std::span<const uint8_t> buffer) {
    if (buffer.size() < 2) return {};
    if (get16(buffer.data()) != kVersionWord) {
        return {Scan::Kind::Garbage, garbageBefore(buffer), "bytes without a message start"};
    }
    if (buffer.size() < kOffLength + 2) return {};
    size_t total = get16(buffer.data() + kOffLength) + kHeaderSize;
    if (total < kMinMessage || total % 4 != 0 || total > kMaxRequest) {
        // Drops the version word alone, not the declared length, so a real message that begins
        // inside these bytes is still found by the next scan.
        return {Scan::Kind::Garbage, 2, "message length " + std::to_string(total)};
    }
    if (buffer.size() < total) return {};
    size_t end = total - kChecksumSize;
    if (get32(buffer.data() + end) != byteSum(buffer.first(end))) {
        return {Scan::Kind::Garbage, 2, "checksum of a " + std::to_string(total) + "-byte message"};
    }
    return {Scan::Kind::Message, total, {}};
}

Bytes pourChunk(Flow flow) {
    constexpr size_t kBlock = 1464;
    constexpr size_t kBlocks = 44;
    Bytes chunk(kBlock * kBlocks, 0);
    if (flow == Flow::Zeros) return chunk;
    if (flow == Flow::Messages) {
        constexpr uint32_t kNoRequest = 1;      // never handed out to a request
        constexpr size_t kAnswer = kBlock / 6;  // 244 bytes
        // The body of 244 - 20 = 224 bytes needs no padding, so six answers fill a block exactly.
        const Bytes answer = build(kCmdVersion, kDirect, kNoRequest, 0, Bytes(kAnswer - kMinMessage, 0));
        for (size_t at = 0; at < chunk.size(); at += kAnswer) {
            std::copy(answer.begin(), answer.end(), chunk.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return chunk;
    }
    // Every fourth byte begins a version word, and each start with enough room declares a message
    // that runs to the block's end: 1464 bytes from offset 0, 20 from offset 1444. A length field
    // lies 10 bytes after its start, in the second half of a four-byte group, so it overwrites no
    // version word.
    for (size_t block = 0; block < chunk.size(); block += kBlock) {
        for (size_t start = 0; start < kBlock; start += 4) put16(&chunk[block + start], kVersionWord);
        // A start too near the block's end to hold a message keeps the length 0 of a bare header.
        for (size_t start = 0; start + kMinMessage <= kBlock; start += 4) {
            put16(&chunk[block + start + kOffLength], static_cast<uint16_t>(kBlock - start - kHeaderSize));
        }
    }
    return chunk;
}

// A datagram has to be exactly one message, while scan() lets more bytes follow. The size test
// comes first because the reads after it need those bytes.
std::string checkDatagram(std::span<const uint8_t> datagram) {
    if (datagram.size() < kMinMessage) return "datagram of " + std::to_string(datagram.size()) + " bytes";
    if (get16(datagram.data()) != kVersionWord) return "datagram without a message start";
    size_t total = get16(datagram.data() + kOffLength) + kHeaderSize;
    if (total != datagram.size() || total % 4 != 0) {
        return "datagram of " + std::to_string(datagram.size()) + " bytes declaring " + std::to_string(total);
    }
    size_t end = total - kChecksumSize;
    if (get32(datagram.data() + end) != byteSum(datagram.first(end))) return "checksum of a datagram";
    return {};
}

}  // namespace zel::sim::wire
