// Firmware image checks: the two header layouts, each with its magic number, payload length and a
// CRC-32/MPEG-2 of the payload; and the version and build time of an image.
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/zel_entry.h"
#include "firmware/zel_firmware.h"
#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlcnv.h"

namespace {

using zel::trace::error;

enum class ByteOrder : unsigned char { kLittle, kBig };

// What tells the two layouts apart; everything else about their check is the same.
struct Layout {
    const char* checkName;
    uint32_t headerSize;  // the payload starts here
    ByteOrder order;
    const char* sizeMessage;
};

constexpr Layout kBremor{"zel_ValidateBremorChecksum", 228, ByteOrder::kLittle, "Invalid buffer size"};
constexpr Layout kLidova{"zel_ValidateLidovaChecksum", 604, ByteOrder::kBig, "Invalid buffer Size"};

constexpr uint32_t kBremorMagic = 0xDEADF00F;
constexpr uint32_t kKivraMagic = 0x4D697262;    // "Mirb"
constexpr uint32_t kPellockMagic = 0x47775258;  // "GwRX"

constexpr std::size_t kLengthOffset = 16;
constexpr std::size_t kCrcSize = 4;
constexpr std::size_t kBuildTimeOffset = 28;
constexpr std::size_t kFirstSlot = 40;
constexpr std::size_t kSlotSize = 64;
constexpr std::size_t kSlots = 8;
constexpr uint32_t kVersionRecordTag = 1;
constexpr std::size_t kFifthVersionOffset = 552;
constexpr std::size_t kAsctimeLength = 24;

// CRC-32/MPEG-2: polynomial 0x04C11DB7, most significant bit first, start 0xFFFFFFFF, no final XOR.
constexpr uint32_t kCrcPolynomial = 0x04C11DB7;
constexpr uint32_t kCrcStart = 0xFFFFFFFF;

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000U) != 0 ? (value << 1) ^ kCrcPolynomial : value << 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

uint32_t crc(const unsigned char* bytes, std::size_t size) {
    uint32_t value = kCrcStart;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) ^ kCrcTable[((value >> 24) ^ bytes[i]) & 0xFF];
    return value;
}

uint32_t load32(const unsigned char* p, ByteOrder order) {
    return order == ByteOrder::kLittle ? zel::bytes::loadLittle32(p) : zel::bytes::load32(p);
}

// The calendar of an image's build time, in UTC. The time is unsigned and reaches 2106, past what a
// 32-bit time_t holds, so the date is worked out here instead of by gmtime_r.
std::tm utcCalendar(uint32_t secondsSince1970) {
    using namespace std::chrono;
    const sys_seconds at{seconds{secondsSince1970}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss clock{at - day};
    std::tm utc{};
    utc.tm_year = static_cast<int>(date.year()) - 1900;
    utc.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    utc.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    utc.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    utc.tm_hour = static_cast<int>(clock.hours().count());
    utc.tm_min = static_cast<int>(clock.minutes().count());
    utc.tm_sec = static_cast<int>(clock.seconds().count());
    return utc;
}

ZEL_RESULT_T refuse(const Layout& layout, const char* format, ...) __attribute__((format(printf, 2, 3)));

ZEL_RESULT_T refuse(const Layout& layout, const char* format, ...) {
    char message[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    error(ZEL_ERR_INVALID_FIRMWARE_IMAGE, layout.checkName, "%s", message);
    return ZEL_ERR_INVALID_FIRMWARE_IMAGE;
}

ZEL_RESULT_T check(const Layout& layout, int imageSize, const char* imageBuf, uint32_t requiredMagic) {
    if (imageBuf == nullptr || imageSize <= static_cast<int>(layout.headerSize + kCrcSize - 1)) {
        return refuse(layout, "%s %i", layout.sizeMessage, imageSize);
    }
    const auto* image = reinterpret_cast<const unsigned char*>(imageBuf);
    if (const uint32_t magic = load32(image, layout.order); magic != requiredMagic) {
        return refuse(layout, "Invalid Magic Num %x", magic);
    }
    // In 64 bits, so that no length wraps round past the buffer's end.
    const uint64_t payloadEnd = uint64_t{layout.headerSize} + load32(image + kLengthOffset, layout.order);
    if (payloadEnd + kCrcSize > static_cast<uint64_t>(imageSize)) {
        return refuse(layout, "Invalid Image Size again %i", imageSize);
    }
    const uint32_t computed = crc(image + layout.headerSize, payloadEnd - layout.headerSize);
    if (const uint32_t stored = load32(image + payloadEnd, layout.order); stored != computed) {
        return refuse(layout, "Invalid CRC %x s/b %x", computed, stored);
    }
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::firmware {

ZEL_RESULT_T checkForPlatform(ZEL_PLATFORM_T platform, int imageSize, const char* imageBuf) {
    switch (platform) {
        case ZEL_PFM_BREMOR:
        case ZEL_PFM_CASTREL:
            return zel_ValidateBremorChecksum(imageSize, imageBuf);
        case ZEL_PFM_LIDOVA:
        case ZEL_PFM_MERRIT:
            return zel_ValidateLidovaChecksum(imageSize, imageBuf, kBremorMagic);
        case ZEL_PFM_KIVRA:
            return zel_ValidateLidovaChecksum(imageSize, imageBuf, kKivraMagic);
        case ZEL_PFM_PELLOCK:
            return zel_ValidateLidovaChecksum(imageSize, imageBuf, kPellockMagic);
        default:
            return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    }
}

}  // namespace zel::firmware

extern "C" {

ZEL_API ZEL_RESULT_T zel_ValidateBremorChecksum(int imageSize, const char* imageBuf) {
    return check(kBremor, imageSize, imageBuf, kBremorMagic);
}

ZEL_API ZEL_RESULT_T zel_ValidateLidovaChecksum(int imageSize, const char* imageBuf,
                                                unsigned int req_magicnum) {
    return check(kLidova, imageSize, imageBuf, req_magicnum);
}

ZEL_API ZEL_RESULT_T zel_firmwareGetImageInfo(int imageSize, char* imageBuf, ZEL_FW_IMAGE_INFO_T* info) {
    return zel::entryWithoutHandle(__func__, [&](zel::Call& call) {
        if (imageSize <= static_cast<int>(kLidova.headerSize)) return ZEL_ERR_INVALID_FIRMWARE_IMAGE;
        ZEL_TRY(call.notNull(imageBuf, "imageBuf"));
        ZEL_TRY(call.notNull(info, "info"));
        const auto* image = reinterpret_cast<const unsigned char*>(imageBuf);
        // Any magic number will do: the image's own first word is the one required.
        ZEL_TRY(zel_ValidateLidovaChecksum(imageSize, imageBuf, load32(image, ByteOrder::kBig)));

        unsigned int numbers[4] = {};
        int fifth = 0;
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            const unsigned char* record = image + kFirstSlot + slot * kSlotSize;
            if (load32(record, ByteOrder::kBig) != kVersionRecordTag) continue;
            for (std::size_t i = 0; i < 4; ++i) numbers[i] = record[4 + i];
            fifth = static_cast<int32_t>(load32(image + kFifthVersionOffset, ByteOrder::kBig));
            break;
        }
        if (numbers[0] == 0 && fifth == 0) return ZEL_ERR_INVALID_FIRMWARE_IMAGE;
        std::snprintf(info->version, sizeof info->version, "V%u.%u.%u.%u.%d", numbers[0], numbers[1],
                      numbers[2], numbers[3], fifth);

        char text[32];
        zel::sml::asctimeText(text, sizeof text,
                              utcCalendar(load32(image + kBuildTimeOffset, ByteOrder::kBig)));
        std::snprintf(info->buildTime, sizeof info->buildTime, "%.*s", static_cast<int>(kAsctimeLength),
                      text);
        return ZEL_SUCCESS;
    });
}

}  // extern "C"
