// The library's one set of number parsers: 32 bits wide whatever the width of `long`, and blind to the
// process locale, which belongs to the client.
//
// Integers are read the way strtol and strtoul read them where `long` has 32 bits: leading blanks (the C
// locale's six), an optional sign, then the digits of the base. Base 16 and base 0 skip a "0x" or "0X" that
// a hexadecimal digit follows; base 0 reads a leading 0 as octal and anything else as decimal. A magnitude
// beyond 32 bits saturates instead of wrapping. errno is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zel::numbers {

// The value of a digit in bases up to 36, or 36 for a character that is none.
constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 36;
}

constexpr bool isHexDigit(char c) {
    return digitValue(c) < 16;
}

// Whether a sign may stand before the digits. A field of bare digits (a port ID, an address) refuses
// one: there a sign is a character like any other that is no digit, so the text holds no number.
enum class Sign { Allowed, Refused };

// The number at the front of a text.
struct Integer {
    std::size_t length = 0;  // characters read, blanks and sign included; 0 when there is no number
    bool negative = false;
    bool overflow = false;  // the digits exceed 32 bits; magnitude is then UINT32_MAX
    uint32_t magnitude = 0;

    // What strtol gives: saturated at INT32_MIN and INT32_MAX.
    int32_t asInt32() const;
    // What strtoul gives: saturated at UINT32_MAX; a minus sign negates modulo 2^32, so "-1" is UINT32_MAX.
    uint32_t asUInt32() const;
};

// Reads the number at the front of `text` in `base` (0, or 2 to 36), at most text.size() characters:
// the end of the view ends the number as a terminator would, so a field inside a longer text or a buffer
// without a terminator reads on its own. Another base, or a text without digits, gives length 0.
Integer scan(std::string_view text, int base, Sign sign = Sign::Allowed);
// The same up to the terminator; a null text gives length 0.
Integer scan(const char* text, int base, Sign sign = Sign::Allowed);

// What atoi gives, in base 10 and saturated: the number at the front of the text, 0 without one.
inline int32_t decimal(const char* text) {
    return scan(text, 10).asInt32();
}

// The whole text as one number. Nothing for a null or empty text, a text that is no number, or any
// character left over, trailing blanks included.
std::optional<int32_t> toInt32(const char* text, int base = 0);
std::optional<uint32_t> toUInt32(const char* text, int base = 0);
// As strtod reads the text in the C locale: "1.5" and never "1,5", whatever the client's locale.
std::optional<double> toDouble(const char* text);

}  // namespace zel::numbers
