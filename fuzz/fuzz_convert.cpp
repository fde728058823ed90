// The list converters from text; each list that reads is written back as text and read again, and must
// give the same items. The first byte chooses the converter and the room the caller gives.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "zel/convert.h"

namespace {

// An upper bound on the room; the room is taken from five bits of the first byte, so it runs from
// 0 to 31.
constexpr unsigned int kMaxItems = 64;

// Reads `text` into a list of room items, and, when all fitted, writes it back and reads that again.
template <typename Item, typename Read, typename Write>
void roundTrip(const std::string& text, unsigned int room, Read read, Write write) {
    // Exactly `room` items, so that a converter writing one more leaves the block. Both lists
    // start out zeroed, which the byte comparison at the end relies on: bytes a converter leaves
    // alone are then equal in both.
    std::vector<Item> items(room);
    const int count = read(room == 0 ? nullptr : items.data(), room, text.c_str());
    // A count above the room must stop here as well: `items` holds no more than `room` entries,
    // and writing `count` of them back would read past its end.
    if (count < 0 || static_cast<unsigned int>(count) > room) return;
    // Asked without a buffer first, for the length alone. That length leaves out the terminating
    // zero, hence the one byte more in `written`.
    const int length = write(nullptr, 0, items.data(), count);
    if (length < 0) return;
    std::vector<char> written(static_cast<std::size_t>(length) + 1);
    if (write(written.data(), static_cast<unsigned int>(written.size()), items.data(), count) != length)
        std::abort();
    std::vector<Item> again(room);
    if (read(room == 0 ? nullptr : again.data(), room, written.data()) != count) std::abort();
    // With a room of 0 the vectors may give null pointers, which memcmp must not get even for zero
    // bytes; the count check comes first for that.
    if (count > 0 &&
        std::memcmp(items.data(), again.data(), sizeof(Item) * static_cast<std::size_t>(count)) != 0) {
        std::abort();
    }
}

}  // namespace

ZEL_FUZZ_TARGET(convert) {
    if (size == 0) return 0;
    // The low three bits choose the converter and the five above them the room: 0x2B gives case 3
    // with a room of 5.
    const unsigned int room = (data[0] >> 3) % kMaxItems;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The converters take a C string and would see the text only up to a zero byte, so such inputs
    // are skipped.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return 0;
    switch (data[0] & 0x07) {
        case 0:
            roundTrip<uint16_t>(text, room, zel_strToPortArray,
                                [](char* buf, unsigned int buflen, const uint16_t* array, int count) {
                                    // The count has passed the room check, so it is at most 31 and
                                    // the narrowing loses nothing.
                                    return zel_portArrayToStr(buf, buflen, array,
                                                              static_cast<uint16_t>(count));
                                });
            break;
        case 1:
            roundTrip<ZEL_MAC_T>(text, room, zel_strToMACArray,
                                 [](char* buf, unsigned int buflen, ZEL_MAC_T* array, int count) {
                                     return zel_MACArrayToStr(buf, buflen, array,
                                                              static_cast<uint16_t>(count), 1);
                                 });
            break;
        case 2:
            roundTrip<ZEL_WWN_T>(text, room, zel_strToWWNArray,
                                 [](char* buf, unsigned int buflen, ZEL_WWN_T* array, int count) {
                                     return zel_WWNArrayToStr(buf, buflen, array,
                                                              static_cast<uint16_t>(count), 1);
                                 });
            break;
        case 3:
            roundTrip<unsigned char>(
                text, room, zel_strToByteArray,
                [](char* buf, unsigned int buflen, const unsigned char* array, int count) {
                    return zel_byteArrayToStr(buf, buflen, array, count, 0);
                });
            break;
        case 4:
            roundTrip<ZEL_FCADDR_T>(
                text, room,
                [](ZEL_FCADDR_T* array, unsigned int arraylen, const char* str) {
                    return zel_strToFcaddrArray(array, arraylen, str);
                },
                [](char* buf, unsigned int buflen, ZEL_FCADDR_T* array, int count) {
                    return zel_fcaddrArrayToStr(buf, buflen, array, static_cast<std::size_t>(count), 1);
                });
            break;
        default: {
            // Reached by 5, 6 and 7. The extra byte keeps the buffer from being empty when the
            // room is 0.
            std::vector<unsigned char> bytes(room + 1);
            zel_StrToByte(bytes.data(), text.c_str(), static_cast<int>(room));
            break;
        }
    }
    return 0;
}
