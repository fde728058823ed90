// Big-endian loads and stores over bytes, and the one little-endian load. Wire integers are read and written
// by shifts, whatever the host's byte order; no record is ever laid over received bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::bytes {

inline uint16_t load16(const unsigned char* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t load32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The one little-endian layout: the header of one of the two firmware image layouts.
inline uint32_t loadLittle32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void store16(unsigned char* p, uint16_t value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

inline void store32(unsigned char* p, uint32_t value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

// Clears memory that held a secret; the compiler may not leave the stores out.
inline void wipe(void* p, std::size_t size) {
    volatile auto* bytes = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

}  // namespace zel::bytes
