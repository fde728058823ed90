// Firmware images that the tests make themselves, in both header layouts, with a CRC computed bit by bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zel::test {

enum class Layout { kBremor, kLidova };  // 228-byte little-endian header, 604-byte big-endian header

inline constexpr uint32_t kDefaultMagic = 0xDEADF00F;

struct ImageSpec {
    Layout layout = Layout::kLidova;
    uint32_t magic = kDefaultMagic;
    std::string payload = "image payload";
    int versionSlot = 0;  // 0 to 7; -1 for none
    unsigned char version[4] = {6, 2, 0, 1};
    int32_t fifth = 5;
    uint32_t buildTime = 0;
    std::size_t trailing = 0;  // bytes after the CRC
};

inline uint32_t crcMpeg2(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = ((crc >> 31) & 1U) != ((byte >> bit) & 1U);
            crc <<= 1;
            if (top) crc ^= 0x04C11DB7;
        }
    }
    return crc;
}

inline void put32(std::string& image, std::size_t at, uint32_t value, Layout layout) {
    for (int i = 0; i < 4; ++i) {
        const int shift = layout == Layout::kBremor ? 8 * i : 24 - 8 * i;
        image[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
    }
}

inline std::size_t headerSize(Layout layout) {
    return layout == Layout::kBremor ? 228 : 604;
}

inline std::string makeImage(const ImageSpec& wanted) {
    const std::size_t header = headerSize(wanted.layout);
    std::string image(header + wanted.payload.size() + 4 + wanted.trailing, '\0');
    put32(image, 0, wanted.magic, wanted.layout);
    put32(image, 16, static_cast<uint32_t>(wanted.payload.size()), wanted.layout);
    if (wanted.layout == Layout::kLidova) {
        put32(image, 28, wanted.buildTime, wanted.layout);
        if (wanted.versionSlot >= 0) {
            const std::size_t slot = 40 + 64 * static_cast<std::size_t>(wanted.versionSlot);
            put32(image, slot, 1, wanted.layout);
            for (std::size_t i = 0; i < 4; ++i) image[slot + 4 + i] = static_cast<char>(wanted.version[i]);
        }
        put32(image, 552, static_cast<uint32_t>(wanted.fifth), wanted.layout);
    }
    image.replace(header, wanted.payload.size(), wanted.payload);
    put32(image, header + wanted.payload.size(), crcMpeg2(wanted.payload), wanted.layout);
    for (std::size_t i = 0; i < wanted.trailing; ++i) image[image.size() - 1 - i] = static_cast<char>(0xA5);
    return image;
}

// A payload of `size` bytes that differ from block to block.
inline std::string payloadOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 1442) & 0xFF);
    return bytes;
}

}  // namespace zel::test
