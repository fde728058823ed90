// Addresses in the switch's texts: FC port IDs and IP addresses.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/zel_numbers.h"
#include "sml/zel_smlcnv.h"

namespace {

constexpr std::size_t kIPv4Digits = 8;
constexpr std::size_t kIPv6Digits = 32;
constexpr std::size_t kIPv6Bytes = 16;

enum class Kind { IPv4, IPv6, Text };

// The hexadecimal number at the front of a field of bare digits; a sign is no digit, so "-1" reads as 0.
uint32_t hexDigits(std::string_view text) {
    return zel::numbers::scan(text, 16, zel::numbers::Sign::Refused).asUInt32();
}

bool allHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), zel::numbers::isHexDigit);
}

char* formatAddress(int family, const unsigned char* address, char* dest, std::size_t destSz) {
    const auto size =
        static_cast<socklen_t>(std::min<std::size_t>(destSz, std::numeric_limits<socklen_t>::max()));
    return inet_ntop(family, address, dest, size) == nullptr ? nullptr : dest;
}

// Each pair of digits is one byte, read up to its first character that is no digit; digits missing at
// the end give zero bytes.
void readIPv6(std::string_view digits, unsigned char* address) {
    std::memset(address, 0, kIPv6Bytes);
    for (std::size_t i = 0; i < kIPv6Bytes && 2 * i < digits.size(); ++i) {
        unsigned value = 0;
        for (char c : digits.substr(2 * i, 2)) {
            if (!zel::numbers::isHexDigit(c)) break;
            value = value * 16 + static_cast<unsigned>(zel::numbers::digitValue(c));
        }
        address[i] = static_cast<unsigned char>(value);
    }
}

}  // namespace

extern "C" {

ZEL_API void zel_smlCnvToZELFCAddr(ZEL_FCADDR_T* dest, const char* portID) {
    if (dest == nullptr || portID == nullptr) return;
    const uint32_t id = hexDigits(portID);
    (*dest)[0] = static_cast<unsigned char>(id >> 16);
    (*dest)[1] = static_cast<unsigned char>(id >> 8);
    (*dest)[2] = static_cast<unsigned char>(id);
}

ZEL_API char* zel_smlCnvToIPString(char* dest, size_t destSz, const char* smladdr) {
    if (dest == nullptr || smladdr == nullptr || destSz == 0) return nullptr;
    std::string_view digits(smladdr);
    Kind kind = Kind::Text;
    if (digits.size() >= 2 && digits[1] == '-') {
        kind = digits[0] == '1' ? Kind::IPv4 : digits[0] == '2' ? Kind::IPv6 : Kind::Text;
        digits.remove_prefix(2);
    } else if (allHex(digits)) {
        // Only digits make an address: a host name of 8 or 32 letters stays a name.
        kind = digits.size() == kIPv4Digits   ? Kind::IPv4
               : digits.size() == kIPv6Digits ? Kind::IPv6
                                              : Kind::Text;
    }
    switch (kind) {
        case Kind::IPv4: {
            const uint32_t number = hexDigits(digits);
            const unsigned char address[4] = {
                static_cast<unsigned char>(number >> 24), static_cast<unsigned char>(number >> 16),
                static_cast<unsigned char>(number >> 8), static_cast<unsigned char>(number)};
            return formatAddress(AF_INET, address, dest, destSz);
        }
        case Kind::IPv6: {
            unsigned char address[kIPv6Bytes];
            readIPv6(digits, address);
            return formatAddress(AF_INET6, address, dest, destSz);
        }
        case Kind::Text:
            break;
    }
    const std::size_t n = std::min(digits.size(), destSz - 1);
    std::memmove(dest, digits.data(), n);
    dest[n] = '\0';
    return dest;
}

}  // extern "C"
