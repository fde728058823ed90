// Numbers inside switch texts: error numbers, event sources, date fields, address digits.
//
// They are read as the C library's integer conversions read them (leading blanks, an optional sign,
// digits up to the first character that is none), but over a bounded piece of text, without the locale,
// and with the result held to 32 bits: a number too large for its type gives the type's limit, never a
// wrapped value ("100000000" in hexadecimal is no success).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace zel::sml {

inline int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

inline bool isHexDigit(char c) {
    return digitValue(c) < 16;
}

namespace detail {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The magnitude of the digits at the start of `text`, held at `limit`. A hexadecimal "0x" counts only
// when a digit follows it, as in the C library.
inline uint64_t readMagnitude(std::string_view text, int base, uint64_t limit) {
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        digitValue(text[2]) < 16) {
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    for (char c : text) {
        const int digit = digitValue(c);
        if (digit >= base) break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > limit) return limit;
    }
    return value;
}

inline std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace detail

// A signed number in base 10 or 16.
inline int32_t toInt32(std::string_view text, int base) {
    text = detail::skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    const uint64_t magnitude = detail::readMagnitude(text, base, kMax + 1);
    if (negative)
        return magnitude > kMax ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(magnitude);
    return magnitude > kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

// An unsigned number in base 10 or 16; a sign ends it.
inline uint32_t toUInt32(std::string_view text, int base) {
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(detail::readMagnitude(detail::skipBlanks(text), base, kMax));
}

}  // namespace zel::sml
