// A printable IP address or host name as the switch writes an address: typed ("1-", "2-") when the
// switch knows IPv6 addresses.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

#include "session/zel_connection.h"
#include "sml/zel_smlcnv.h"
#include "transport/zel_ipconn.h"

namespace {

constexpr std::size_t kDestSize = 35;  // "2-" and 32 digits

// The bytes as lower-case hexadecimal digits after an optional prefix.
char* writeDigits(char* dest, const char* prefix, const unsigned char* bytes, std::size_t count) {
    std::size_t at = static_cast<std::size_t>(std::snprintf(dest, kDestSize, "%s", prefix));
    for (std::size_t i = 0; i < count; ++i, at += 2) {
        std::snprintf(dest + at, kDestSize - at, "%2.2x", bytes[i]);
    }
    return dest;
}

}  // namespace

extern "C" ZEL_API char* zel_smlCnvFromIPString(struct zel_connection_s* pConnection, char* dest,
                                                const char* addrstr) {
    if (dest == nullptr) return nullptr;
    std::memset(dest, 0, kDestSize);
    sockaddr_storage address{};
    if (addrstr == nullptr || zel_ipConvIPAddrStrToSS(&address, addrstr) != ZEL_SUCCESS) return dest;
    const bool typed = zel_connCheckFeature(pConnection, ZEL_SF_IPV6) == ZEL_SUCCESS;
    if (address.ss_family == AF_INET) {
        sockaddr_in ipv4{};
        std::memcpy(&ipv4, &address, sizeof ipv4);
        return writeDigits(dest, typed ? "1-" : "", reinterpret_cast<const unsigned char*>(&ipv4.sin_addr),
                           4);
    }
    if (address.ss_family == AF_INET6) {
        sockaddr_in6 ipv6{};
        std::memcpy(&ipv6, &address, sizeof ipv6);
        return writeDigits(dest, typed ? "2-" : "", ipv6.sin6_addr.s6_addr, 16);
    }
    return dest;
}
