// Number parsers of 32 bits that do not read the process locale.
#include "foundation/zel_numbers.h"

#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace zel::numbers {

namespace {

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kInt32MinMagnitude = uint32_t{1} << 31;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The character at `at`, or a NUL past the end, so that the end of a view reads as a terminator.
char charAt(std::string_view text, std::size_t at) {
    return at < text.size() ? text[at] : '\0';
}

bool hasHexPrefix(std::string_view text, std::size_t at) {
    return charAt(text, at) == '0' && (charAt(text, at + 1) == 'x' || charAt(text, at + 1) == 'X') &&
           isHexDigit(charAt(text, at + 2));
}

// The C locale made once; strtod_l reads with it whatever the client has set.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

int32_t Integer::asInt32() const {
    if (negative) {
        if (overflow || magnitude >= kInt32MinMagnitude) return std::numeric_limits<int32_t>::min();
        return -static_cast<int32_t>(magnitude);
    }
    if (overflow || magnitude > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(magnitude);
}

uint32_t Integer::asUInt32() const {
    if (overflow) return std::numeric_limits<uint32_t>::max();
    return negative ? 0U - magnitude : magnitude;
}

Integer scan(std::string_view text, int base, Sign sign) {
    Integer result;
    if (base < 0 || base == 1 || base > 36) return result;
    std::size_t at = 0;
    while (isBlank(charAt(text, at))) ++at;
    const char front = charAt(text, at);
    const bool hasSign = sign == Sign::Allowed && (front == '-' || front == '+');
    const bool negative = hasSign && front == '-';
    if (hasSign) ++at;
    if ((base == 0 || base == 16) && hasHexPrefix(text, at)) {
        at += 2;
        base = 16;
    } else if (base == 0) {
        base = charAt(text, at) == '0' ? 8 : 10;
    }
    const std::size_t digits = at;
    uint64_t magnitude = 0;
    for (int digit = digitValue(charAt(text, at)); digit < base; digit = digitValue(charAt(text, ++at))) {
        // Past 32 bits the value is settled; the remaining digits are only read over, as strtol does.
        if (magnitude > kMax32) continue;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    if (at == digits) return result;
    result.length = at;
    result.negative = negative;
    result.overflow = magnitude > kMax32;
    result.magnitude = result.overflow ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(magnitude);
    return result;
}

Integer scan(const char* text, int base, Sign sign) {
    if (text == nullptr) return Integer{};
    return scan(std::string_view(text), base, sign);
}

std::optional<int32_t> toInt32(const char* text, int base) {
    const Integer number = scan(text, base);
    if (number.length == 0 || text[number.length] != '\0') return std::nullopt;
    return number.asInt32();
}

std::optional<uint32_t> toUInt32(const char* text, int base) {
    const Integer number = scan(text, base);
    if (number.length == 0 || text[number.length] != '\0') return std::nullopt;
    return number.asUInt32();
}

std::optional<double> toDouble(const char* text) {
    if (text == nullptr || text[0] == '\0' || cLocale() == locale_t{}) return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text, &end, cLocale());
    if (end == text || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace zel::numbers
