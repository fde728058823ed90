// Text forms of port, MAC, WWN, byte and FC-address lists, in both directions.
//
// Every converter to text writes through one bounded appender and every converter from text counts
// through one sink, so that the rules on cutting and counting hold alike for all of them.
#include "zel/convert.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/zel_numbers.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned long kMaxPort = 0xFFFF;
constexpr unsigned long kMaxFcAddr = 0xFFFFFF;

// The characters the C library's number readers skip in the C locale; the list readers take the same
// ones for blanks, so that what a number read skips and what the reader skips after it agree.
constexpr bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ---- To text ----

// A text assembled piece by piece into a caller's buffer of `buflen` bytes. Every piece counts towards
// the length of the whole text; a piece is copied only while the text up to and including it leaves room
// for the terminator, so the copy ends at a piece boundary and never passes buflen.
class BoundedText {
  public:
    BoundedText(char* buf, std::size_t buflen) : buf_(buflen > 0 ? buf : nullptr), buflen_(buflen) {}

    void put(std::string_view piece) {
        if (buf_ != nullptr && copied_ == length_ && length_ + piece.size() < buflen_) {
            std::memcpy(buf_ + copied_, piece.data(), piece.size());
            copied_ += piece.size();
        }
        length_ += piece.size();
    }

    void putByte(unsigned char byte) {
        const char digits[2] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        put({digits, sizeof digits});
    }

    // Terminates the copy; the length of the whole text, which the callers keep within an int.
    int finish() {
        if (buf_ != nullptr) buf_[copied_] = '\0';
        return static_cast<int>(length_);
    }

  private:
    char* buf_;
    std::size_t buflen_;
    std::size_t length_ = 0;
    std::size_t copied_ = 0;
};

bool missingArray(const void* array, std::size_t count) {
    if (array != nullptr || count == 0) return false;
    errno = EINVAL;
    return true;
}

// Whether `count` items of `itemLength` characters, `separatorLength` between each two, make a text too
// long for the int result. Checked before anything is written, as no failure writes the buffer.
bool tooLong(std::size_t count, std::size_t itemLength, std::size_t separatorLength) {
    const std::size_t limit =
        (static_cast<std::size_t>(INT_MAX) + separatorLength) / (itemLength + separatorLength);
    if (count <= limit) return false;
    errno = EOVERFLOW;
    return true;
}

template <std::size_t N>
int addressesToText(char* buf, unsigned int buflen, const unsigned char (*array)[N], uint16_t arraylen,
                    int delimited) {
    if (missingArray(array, arraylen)) return -1;
    BoundedText text(buf, buflen);
    for (std::size_t i = 0; i < arraylen; ++i) {
        // The joining ',' travels with the item after it, so that a cut list never ends with one.
        char item[1 + 3 * N];
        std::size_t length = 0;
        if (i > 0) item[length++] = ',';
        for (std::size_t b = 0; b < N; ++b) {
            if (b > 0 && delimited != 0) item[length++] = ':';
            item[length++] = kHexDigits[array[i][b] >> 4];
            item[length++] = kHexDigits[array[i][b] & 0xF];
        }
        text.put({item, length});
    }
    return text.finish();
}

// ---- From text ----

// The items of a text: all are counted, the first `room` stored. The count goes on past the array so
// that a caller can learn the size it needs.
template <typename Item>
class CountedItems {
  public:
    CountedItems(Item* array, std::size_t room) : array_(array), room_(array != nullptr ? room : 0) {}

    // Counts one more item; where to store it, or null when it lies beyond the array.
    Item* next() {
        Item* slot = count_ < room_ ? array_ + count_ : nullptr;
        ++count_;
        return slot;
    }

    bool full() const { return count_ >= room_; }
    void skip(std::uint64_t items) { count_ += items; }

    // A count beyond an int (a text of many long port ranges) cannot be reported, so it reads as -1.
    int result() const { return count_ <= INT_MAX ? static_cast<int>(count_) : -1; }

  private:
    Item* array_;
    std::size_t room_;
    std::uint64_t count_ = 0;
};

// A number as the C library reads one (leading blanks, a sign, "0x" hexadecimal or a leading 0 for
// octal in base 0), saturated at 32 bits: a negated nonzero number reads as a large value.
struct Number {
    const char* end;  // the text itself when nothing could be read
    unsigned long value;
};

Number readNumber(const char* text, int base) {
    const zel::numbers::Integer number = zel::numbers::scan(text, base);
    if (number.length == 0) return {text, 0};
    return {text + number.length, number.asUInt32()};
}

// Byte text: pairs of hexadecimal digits, with ':' after each pair but the last when the text holds a
// ':' anywhere. Reading ends at the end of `text` or at a blank.
int readBytes(std::string_view text, unsigned char* array, std::size_t arraylen) {
    const bool delimited = text.find(':') != std::string_view::npos;
    CountedItems<unsigned char> bytes(array, arraylen);
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    while (at < text.size() && !isBlank(text[at])) {
        if (text.size() - at < 2) return -1;
        const int high = hexValue(text[at]);
        const int low = hexValue(text[at + 1]);
        if (high < 0 || low < 0) return -1;
        if (unsigned char* slot = bytes.next()) *slot = static_cast<unsigned char>((high << 4) | low);
        at += 2;
        if (delimited && at < text.size() && !isBlank(text[at])) {
            if (text[at] != ':') return -1;
            ++at;
        }
    }
    return bytes.result();
}

template <std::size_t N>
int textToAddresses(unsigned char (*array)[N], unsigned int arraylen, const char* str) {
    if (str == nullptr) return 0;
    // An item is read from at most the delimited form and one more character; a longer one is split.
    constexpr std::size_t kItemLimit = 3 * N;
    CountedItems<unsigned char[N]> addresses(array, arraylen);
    std::string_view rest(str);
    while (!rest.empty()) {
        const std::string_view item = rest.substr(0, std::min(rest.find(','), kItemLimit));
        unsigned char bytes[N];
        const int read = readBytes(item, bytes, N);
        if (read == 0) break;
        if (read != static_cast<int>(N)) return -1;
        if (auto* slot = addresses.next()) std::memcpy(*slot, bytes, N);
        rest.remove_prefix(item.size());
        while (!rest.empty() && (isBlank(rest.front()) || rest.front() == ',')) rest.remove_prefix(1);
    }
    return addresses.result();
}

// Appends the ports after `first` up to `last`; only as many as fit are produced one by one.
void appendRange(CountedItems<uint16_t>& ports, unsigned long first, unsigned long last) {
    unsigned long port = first + 1;
    for (; port <= last && !ports.full(); ++port) *ports.next() = static_cast<uint16_t>(port);
    if (port <= last) ports.skip(last - port + 1);
}

}  // namespace

extern "C" {

ZEL_API int zel_portArrayToStr(char* buf, unsigned int buflen, const uint16_t* array, uint16_t arraylen) {
    if (missingArray(array, arraylen)) return -1;
    BoundedText text(buf, buflen);
    for (std::size_t i = 0; i < arraylen; ++i) {
        char item[1 + 5];
        std::size_t length = 0;
        if (i > 0) item[length++] = ',';
        const auto converted = std::to_chars(item + length, item + sizeof item, array[i]);
        text.put({item, static_cast<std::size_t>(converted.ptr - item)});
    }
    return text.finish();
}

ZEL_API int zel_strToPortArray(uint16_t* array, unsigned int arraylen, const char* str) {
    if (str == nullptr) return 0;
    CountedItems<uint16_t> ports(array, arraylen);
    bool havePrevious = false;
    bool range = false;
    unsigned long previous = 0;
    const char* at = str;
    while (*at != '\0') {
        if (*at == '-') {
            // At the start or right after a finished range there is nothing for a range to begin at. A
            // range that is open already still has its first number, so a doubled hyphen stays one range.
            if (!havePrevious) return -1;
            range = true;
            ++at;
            continue;
        }
        const Number number = readNumber(at, 0);
        if (number.end == at) return range ? -1 : ports.result();
        if (number.value > kMaxPort) return -1;
        at = number.end;
        if (range) {
            if (number.value < previous) return -1;
            appendRange(ports, previous, number.value);
            havePrevious = false;
            range = false;
        } else {
            if (uint16_t* slot = ports.next()) *slot = static_cast<uint16_t>(number.value);
            previous = number.value;
            havePrevious = true;
        }
        while (isBlank(*at)) ++at;
        if (*at == ',') ++at;
    }
    return range ? -1 : ports.result();
}

ZEL_API int zel_MACArrayToStr(char* buf, unsigned int buflen, ZEL_MAC_T* array, uint16_t arraylen,
                              int delimited) {
    return addressesToText(buf, buflen, array, arraylen, delimited);
}

ZEL_API int zel_strToMACArray(ZEL_MAC_T* array, unsigned int arraylen, const char* str) {
    return textToAddresses(array, arraylen, str);
}

ZEL_API int zel_WWNArrayToStr(char* buf, unsigned int buflen, ZEL_WWN_T* array, uint16_t arraylen,
                              int delimited) {
    return addressesToText(buf, buflen, array, arraylen, delimited);
}

ZEL_API int zel_strToWWNArray(ZEL_WWN_T* array, unsigned int arraylen, const char* str) {
    return textToAddresses(array, arraylen, str);
}

ZEL_API int zel_byteArrayToStr(char* buf, unsigned int buflen, const unsigned char* array,
                               unsigned int arraylen, int delimited) {
    if (missingArray(array, arraylen) || tooLong(arraylen, 2, delimited != 0 ? 1 : 0)) return -1;
    BoundedText text(buf, buflen);
    for (std::size_t i = 0; i < arraylen; ++i) {
        if (i > 0 && delimited != 0) text.put(":");
        text.putByte(array[i]);
    }
    return text.finish();
}

ZEL_API int zel_strToByteArray(unsigned char* array, unsigned int arraylen, const char* hexstr) {
    if (hexstr == nullptr) return 0;
    return readBytes(hexstr, array, arraylen);
}

ZEL_API int zel_fcaddrArrayToStr(char* buf, size_t buflen, ZEL_FCADDR_T* array, size_t arraylen, int prefix) {
    const std::size_t itemLength = prefix != 0 ? 8 : 6;
    if (missingArray(array, arraylen) || tooLong(arraylen, itemLength, 1)) return -1;
    BoundedText text(buf, buflen);
    for (std::size_t i = 0; i < arraylen; ++i) {
        if (i > 0) text.put(",");
        if (prefix != 0) text.put("0x");
        for (const unsigned char byte : array[i]) text.putByte(byte);
    }
    return text.finish();
}

ZEL_API int zel_strToFcaddrArray(ZEL_FCADDR_T* array, size_t arraylen, const char* str) {
    if (str == nullptr) return 0;
    CountedItems<ZEL_FCADDR_T> addresses(array, arraylen);
    const char* at = str;
    while (*at != '\0') {
        const Number number = readNumber(at, 16);
        if (number.end == at || number.value > kMaxFcAddr) return -1;
        if (auto* slot = addresses.next()) {
            (*slot)[0] = static_cast<unsigned char>(number.value >> 16);
            (*slot)[1] = static_cast<unsigned char>(number.value >> 8);
            (*slot)[2] = static_cast<unsigned char>(number.value);
        }
        at = number.end;
        while (isBlank(*at) || *at == ',') ++at;
    }
    return addresses.result();
}

ZEL_API void zel_ByteToStr(char* str, const unsigned char* bytes, int bytelen) {
    if (str == nullptr) return;
    std::size_t at = 0;
    for (int i = 0; bytes != nullptr && i < bytelen; ++i) {
        str[at++] = kHexDigits[bytes[i] >> 4];
        str[at++] = kHexDigits[bytes[i] & 0xF];
    }
    str[at] = '\0';
}

ZEL_API void zel_StrToByte(unsigned char* bytes, const char* str, int len) {
    if (bytes == nullptr || len <= 0) return;
    const auto digits = static_cast<std::size_t>(len);
    // A switch value may be shorter than its field: nothing past its terminator is read.
    const std::size_t present = str == nullptr ? 0 : strnlen(str, digits);
    for (std::size_t i = 0; i < (digits + 1) / 2; ++i) {
        // Each pair counts as far as its leading hexadecimal digits go; an odd last digit stands alone.
        unsigned int value = 0;
        for (std::size_t at = 2 * i; at < 2 * i + 2 && at < present && hexValue(str[at]) >= 0; ++at) {
            value = value * 16 + static_cast<unsigned int>(hexValue(str[at]));
        }
        bytes[i] = static_cast<unsigned char>(value);
    }
}

}  // extern "C"
