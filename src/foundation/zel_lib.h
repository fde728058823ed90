// Library services that the library's own components share: company IDs and the maker test of a WWN,
// firmware version order, and small number and text conversions. The public library calls are in
// zel/library.h.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "zel/base.h"
#include "zel/library.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

// The WWN's company ID as a 24-bit number, first byte highest; 0 when zel_wwnToOui fails.
ZEL_API int zel_CalcCompanyID(const unsigned char* wwn);
// ZEL_TRUE when the WWN's company ID is one of the two of the maker of the switches the library manages
// (build settings). A company ID of 0, or a setting of 0, never matches.
ZEL_API ZEL_BOOLEAN_T zel_IsVarnelSwitch(const unsigned char* wwn);

// Orders two 5-byte firmware versions, most significant byte first: -1, 0 or 1. A missing (NULL)
// version orders below every version, so a gate that needs a version refuses it.
ZEL_API int zel_fwVersionCmp(const unsigned char* first, const unsigned char* second);

// The value with its four bytes in reverse order, whatever the host's byte order.
ZEL_API uint32_t zel_libFlipInt(uint32_t val);

// The whole text as a C integer literal (blanks before it, a sign, "0x" hexadecimal, leading 0 octal),
// saturated to 32 bits; default_rsp for a NULL or empty text and when any character is left over.
ZEL_API int zel_libStrToInt32(const char* str, int default_rsp);
// The same as strtoul reads it: "-1" is 0xFFFFFFFF, and so is anything beyond 32 bits.
ZEL_API unsigned int zel_libStrToUInt32(const char* str, unsigned int default_rsp);
// The whole text as a C floating-point literal, read in the C locale and narrowed to float; dflt for a
// NULL or empty text and when any character is left over.
ZEL_API float zel_libStrToFloat(const char* str, float dflt);

// Copies min(destsize - 1, srclen) bytes of src, zero bytes included, and terminates dest after them;
// returns dest. Nothing is written for a NULL dest or a destsize below 1; a NULL src or a negative srclen
// copies nothing.
ZEL_API char* zel_charcpy(char* dest, int destsize, const char* src, int srclen);

ZEL_EXTERN_C_END

namespace zel::wwn {

// Whether `companyId` is one of `makerIds`. 0 is what a WWN without a company ID gives, so it names no
// maker, even where a setting is left 0.
bool isMakerCompanyId(int companyId, std::span<const int> makerIds);

}  // namespace zel::wwn

namespace zel {

// Copies `text` into a fixed character field of a public record: cut to the field and terminated.
inline void copyText(char* field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    zel_charcpy(field, static_cast<int>(std::min<std::size_t>(size, INT32_MAX)), text.data(),
                static_cast<int>(std::min(text.size(), size - 1)));
}

template <std::size_t N>
void copyText(char (&field)[N], std::string_view text) {
    copyText(field, N, text);
}

}  // namespace zel
