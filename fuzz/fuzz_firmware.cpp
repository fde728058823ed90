// A firmware image as a caller hands it over: its information, and the checks of both layouts and of
// each platform before a code load. The first byte says whether the image is taken as it is or sealed
// first, with the payload length and CRC of one layout made right, so that what lies behind the checks
// is reached too.
#include <cstdint>
#include <vector>

#include "firmware/zel_firmware.h"
#include "fuzz_target.h"
#include "zel/firmware.h"

namespace {

constexpr std::size_t kLengthOffset = 16;
constexpr std::size_t kCrcSize = 4;
constexpr std::size_t kLittleHeader = 228;
constexpr std::size_t kBigHeader = 604;

// CRC-32/MPEG-2, bit by bit: the slow form, independent of the library's table.
uint32_t crc(const unsigned char* bytes, std::size_t size) {
    uint32_t value = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        value ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000U) != 0 ? (value << 1) ^ 0x04C11DB7 : value << 1;
    }
    return value;
}

void store32(unsigned char* p, uint32_t value, bool big) {
    for (int i = 0; i < 4; ++i) {
        const int shift = big ? 24 - 8 * i : 8 * i;
        p[i] = static_cast<unsigned char>(value >> shift);
    }
}

// Makes the payload length and the CRC of the layout right for an image of this size.
void seal(std::vector<unsigned char>& image, bool big) {
    const std::size_t header = big ? kBigHeader : kLittleHeader;
    if (image.size() < header + kCrcSize) return;
    const std::size_t payload = image.size() - header - kCrcSize;
    store32(image.data() + kLengthOffset, static_cast<uint32_t>(payload), big);
    store32(image.data() + header + payload, crc(image.data() + header, payload), big);
}

}  // namespace

ZEL_FUZZ_TARGET(firmware) {
    if (size == 0) return 0;
    // Exactly the image, so that a read beyond it is caught.
    std::vector<unsigned char> image(data + 1, data + size);
    if ((data[0] & 1) != 0) seal(image, (data[0] & 2) == 0);
    const int imageSize = static_cast<int>(image.size());
    char* bytes = reinterpret_cast<char*>(image.data());
    ZEL_FW_IMAGE_INFO_T info{};
    zel_firmwareGetImageInfo(imageSize, bytes, &info);
    zel_ValidateBremorChecksum(imageSize, bytes);
    zel_ValidateLidovaChecksum(imageSize, bytes, image.empty() ? 0U : image[0]);
    for (int platform = 0; platform < 64; ++platform) {
        zel::firmware::checkForPlatform(static_cast<ZEL_PLATFORM_T>(platform), imageSize, bytes);
    }
    return 0;
}
