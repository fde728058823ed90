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

inline std::string makeImage(const ImageSpec& spec) {
    const std::size_t header = headerSize(spec.layout);
    std::string image(header + spec.payload.size() + 4 + spec.trailing, '\0');
    put32(image, 0, spec.magic, spec.layout);
    put32(image, 16, static_cast<uint32_t>(spec.payload.size()), spec.layout);
    if (spec.layout == Layout::kLidova) {
        put32(image, 28, spec.buildTime, spec.layout);
        if (spec.versionSlot >= 0) {
            const std::size_t slot = 40 + 64 * static_cast<std::size_t>(spec.versionSlot);
            put32(image, slot, 1, spec.layout);
            for (std::size_t i = 0; i < 4; ++i) image[slot + 4 + i] = static_cast<char>(spec.version[i]);
        }
        put32(image, 552, static_cast<uint32_t>(spec.fifth), spec.layout);
    }
    image.replace(header, spec.payload.size(), spec.payload);
    put32(image, header + spec.payload.size(), crcMpeg2(spec.payload), spec.layout);
    for (std::size_t i = 0; i < spec.trailing; ++i) image[image.size() - 1 - i] = static_cast<char>(0xA5);
    return image;
}

// A payload of `size` bytes that differ from block to block.
inline std::string payloadOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 1442) & 0xFF);
    return bytes;
}

}  // namespace zel::test
