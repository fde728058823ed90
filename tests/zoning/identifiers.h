// Member identifiers as the zoning tests build them: cleared first, then one field set.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zel_api.h"

namespace zel::test {

// A port WWN: `first`, 00, aa bb cc dd ee, `last`.
inline ZEL_FZS_ZONEMEMBER_IDENTIFIER_T wwn(unsigned char first, unsigned char last = 0x01) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    const unsigned char bytes[8] = {first, 0x00, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, last};
    std::memcpy(id.NodePortName, bytes, sizeof bytes);
    return id;
}

inline ZEL_FZS_ZONEMEMBER_IDENTIFIER_T port(unsigned char domain, int number) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    id.DomainPortID.DomainId = domain;
    id.DomainPortID.PortNo = number;
    return id;
}

inline ZEL_FZS_ZONEMEMBER_IDENTIFIER_T aliasNamed(const char* name) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    std::snprintf(id.AliasName, sizeof id.AliasName, "%s", name);
    return id;
}

// Whether `count` identifiers at a and at b hold the same bytes, padding included.
inline bool sameBytes(const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* a, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* b,
                      std::size_t count = 1) {
    std::vector<unsigned char> left(count * sizeof *a);
    std::vector<unsigned char> right(left.size());
    std::memcpy(left.data(), a, left.size());
    std::memcpy(right.data(), b, right.size());
    return left == right;
}

}  // namespace zel::test
