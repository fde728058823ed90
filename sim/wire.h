// The util-message frame as the switch side sees it: a 16-byte big-endian header, a body padded with zero
// bytes to a multiple of four, and a checksum that is the plain sum of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sim/sim.h"

namespace zel::sim::wire {

inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kChecksumSize = 4;
inline constexpr size_t kMinMessage = kHeaderSize + kChecksumSize;
inline constexpr size_t kMaxRequest = 1472;  // a code-load block, the largest request a client sends
inline constexpr size_t kMaxReply = 1468;    // what a client's stream scan still takes as one message

inline constexpr uint16_t kVersionWord = 0x1100;
inline constexpr uint16_t kCmdVersion = 7;
inline constexpr uint16_t kCmdCodeLoad = 14;
inline constexpr uint16_t kCmdConfig = 48;
inline constexpr uint16_t kCmdQuery = 0x400;
inline constexpr uint16_t kCmdSet = 0x401;
inline constexpr uint16_t kCmdNotify = 0x402;
inline constexpr uint32_t kSubLogin = 0x502;
inline constexpr FcAddr kDirect = {0xFF, 0xFF, 0xFD};

// Byte offsets of the header fields.
inline constexpr size_t kOffStatus = 2;
inline constexpr size_t kOffDest = 5;
inline constexpr size_t kOffCommand = 8;
inline constexpr size_t kOffLength = 10;
inline constexpr size_t kOffSequence = 12;

uint16_t get16(const uint8_t* p);
uint32_t get32(const uint8_t* p);
void put16(uint8_t* p, uint16_t value);
void put32(uint8_t* p, uint32_t value);
uint32_t byteSum(std::span<const uint8_t> bytes);

struct Header {
    uint8_t status = 0;
    FcAddr dest{};
    uint16_t command = 0;
    uint16_t length = 0;
    uint32_t sequence = 0;
};

// The header of a message of at least 16 bytes.
Header readHeader(std::span<const uint8_t> message);

// A complete message: header, `body` padded to a multiple of four, checksum.
Bytes build(uint16_t command, const FcAddr& dest, uint32_t sequence, uint8_t status,
            std::span<const uint8_t> body);

// Rewrites the status byte of a built message and its checksum.
void setStatus(Bytes& message, uint8_t status);

// What the front of a stream buffer holds.
struct Scan {
    enum class Kind { Message, Incomplete, Garbage };
    Kind kind = Kind::Incomplete;
    size_t size = 0;      // bytes of the message, or of garbage to drop
    std::string problem;  // why the bytes are garbage
};
Scan scan(std::span<const uint8_t> buffer);

// The next chunk of a pour of `flow`: whole blocks of it, about 64 KiB.
Bytes pourChunk(Flow flow);

// Why a datagram is no util message, or empty when it is one.
std::string checkDatagram(std::span<const uint8_t> datagram);

}  // namespace zel::sim::wire
