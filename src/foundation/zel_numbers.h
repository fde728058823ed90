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

namespace zel::numbers {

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

// Reads the number at the front of `text` in `base` (0, or 2 to 36). A null text, another base, or a
// text without digits gives length 0.
Integer scan(const char* text, int base);

// The whole text as one number. Nothing for a null or empty text, a text that is no number, or any
// character left over, trailing blanks included.
std::optional<int32_t> toInt32(const char* text, int base = 0);
std::optional<uint32_t> toUInt32(const char* text, int base = 0);
// As strtod reads the text in the C locale: "1.5" and never "1,5", whatever the client's locale.
std::optional<double> toDouble(const char* text);

}  // namespace zel::numbers
