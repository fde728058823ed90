// Switch addresses between text and socket-address form.
#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

#include "transport/zel_ipconn.h"

namespace {

bool isBroadcast(const in_addr& address) {
    return address.s_addr == htonl(INADDR_BROADCAST);
}

bool isUnspecified(const in6_addr& address) {
    return IN6_IS_ADDR_UNSPECIFIED(&address);
}

ZEL_RESULT_T storeV4(sockaddr_storage& dest, const in_addr& address) {
    if (isBroadcast(address)) return ZEL_ERR_INVALID_IPADDRESS;
    dest.ss_family = AF_INET;
    reinterpret_cast<sockaddr_in*>(&dest)->sin_addr = address;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T storeV6(sockaddr_storage& dest, const in6_addr& address) {
    if (isUnspecified(address)) return ZEL_ERR_INVALID_IPADDRESS;
    dest.ss_family = AF_INET6;
    reinterpret_cast<sockaddr_in6*>(&dest)->sin6_addr = address;
    return ZEL_SUCCESS;
}

// The first IPv4 or IPv6 answer of the resolver decides.
ZEL_RESULT_T resolve(sockaddr_storage& dest, const char* name) {
    addrinfo* answers = nullptr;
    if (::getaddrinfo(name, nullptr, nullptr, &answers) != 0) return ZEL_ERR_INVALID_IPADDRESS;
    ZEL_RESULT_T rc = ZEL_ERR_INVALID_IPADDRESS;
    for (const addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next) {
        if (answer->ai_family == AF_INET) {
            rc = storeV4(dest, reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr);
            break;
        }
        if (answer->ai_family == AF_INET6) {
            const auto* found = reinterpret_cast<const sockaddr_in6*>(answer->ai_addr);
            if (!isUnspecified(found->sin6_addr)) {
                std::memcpy(&dest, found, sizeof *found);
                rc = ZEL_SUCCESS;
            }
            break;
        }
    }
    ::freeaddrinfo(answers);
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_ipConvIPAddrStrToSS(struct sockaddr_storage* dest, const char* switchIPAddr) {
    if (switchIPAddr == nullptr) return ZEL_ERR_INVALID_IPADDRESS;
    if (dest == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    in_addr v4{};
    if (::inet_pton(AF_INET, switchIPAddr, &v4) == 1) return storeV4(*dest, v4);
    in6_addr v6{};
    if (::inet_pton(AF_INET6, switchIPAddr, &v6) == 1) return storeV6(*dest, v6);
    return resolve(*dest, switchIPAddr);
}

ZEL_API ZEL_RESULT_T zel_ipConvSSToIPAddrStr(char* dest, int len, struct sockaddr_storage switchIPAddr) {
    if (dest == nullptr || len < 1) return ZEL_ERR_INVALID_PARAMETER;
    const void* address = nullptr;
    if (switchIPAddr.ss_family == AF_INET) {
        address = &reinterpret_cast<const sockaddr_in*>(&switchIPAddr)->sin_addr;
    } else if (switchIPAddr.ss_family == AF_INET6) {
        address = &reinterpret_cast<const sockaddr_in6*>(&switchIPAddr)->sin6_addr;
    } else {
        return ZEL_ERR_INVALID_IPADDRESS;
    }
    if (::inet_ntop(switchIPAddr.ss_family, address, dest, static_cast<socklen_t>(len)) == nullptr) {
        return ZEL_ERR_INVALID_PARAMETER;
    }
    return ZEL_SUCCESS;
}

}  // extern "C"
