// The wire layout of a util message: a 16-byte big-endian header, a body padded to a multiple of 4 and a
// 32-bit checksum, the plain sum of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::wire {

inline constexpr uint16_t kVersionWord = 0x1100;  // ver_hlen_hlink; a receiver finds a message by it

inline constexpr std::size_t kOffVersion = 0;
inline constexpr std::size_t kOffFlags = 2;  // the status byte of a reply is the first of the two
inline constexpr std::size_t kOffStage = 4;
inline constexpr std::size_t kOffDestAddr = 5;
inline constexpr std::size_t kOffCommand = 8;
inline constexpr std::size_t kOffLength = 10;  // total length minus the header
inline constexpr std::size_t kOffSequence = 12;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kOffSubCommand = 16;  // command 48 only
inline constexpr std::size_t kChecksumSize = 4;
inline constexpr std::size_t kMinMessage = kHeaderSize + kChecksumSize;

inline constexpr std::size_t kMaxReceived = 1470;  // ZEL_GENERIC_UTMSG_T
inline constexpr std::size_t kMaxSent = 1472;      // a code-load block

inline constexpr uint16_t kCmdGetVersion = 7;  // also the no-op
inline constexpr uint16_t kCmdCodeLoad = 14;
inline constexpr uint16_t kCmdConfig = 48;
inline constexpr uint32_t kSubCmdLogin = 0x502;
inline constexpr uint16_t kCmdSmlQuery = 0x400;
inline constexpr uint16_t kCmdSmlSet = 0x401;
inline constexpr uint16_t kCmdSmlNotify = 0x402;

inline constexpr uint32_t kProbeSequence = 2;  // the connection probe and a re-routed request

}  // namespace zel::wire
