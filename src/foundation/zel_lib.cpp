// Library services: version texts, memory handed out, and the small conversions that many components
// share.
#include "foundation/zel_lib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_version.h"

namespace {

using zel::trace::nullArgument;

constexpr int kFwVersionBytes = 5;

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_libGetVersion(ZEL_STRING_T* pVersion) {
    if (pVersion == nullptr) return nullArgument(__func__, "pVersion");
    std::memcpy(*pVersion, zel::kVersion, sizeof zel::kVersion);
    return ZEL_SUCCESS;
}

ZEL_API const char* zel_libGetInternalVersion(void) {
    return zel::kInternalVersion;
}

ZEL_API ZEL_RESULT_T zel_libFreeMemory(void* pBuffer) {
    std::free(pBuffer);
    return ZEL_SUCCESS;
}

ZEL_API int zel_fwVersionCmp(const unsigned char* first, const unsigned char* second) {
    if (first == nullptr || second == nullptr) return first == second ? 0 : (first == nullptr ? -1 : 1);
    for (int i = 0; i < kFwVersionBytes; ++i) {
        if (first[i] != second[i]) return first[i] < second[i] ? -1 : 1;
    }
    return 0;
}

ZEL_API uint32_t zel_libFlipInt(uint32_t val) {
    return ((val & 0xFFU) << 24) | ((val & 0xFF00U) << 8) | ((val >> 8) & 0xFF00U) | (val >> 24);
}

ZEL_API int zel_libStrToInt32(const char* str, int default_rsp) {
    return zel::numbers::toInt32(str).value_or(default_rsp);
}

ZEL_API unsigned int zel_libStrToUInt32(const char* str, unsigned int default_rsp) {
    return zel::numbers::toUInt32(str).value_or(default_rsp);
}

ZEL_API float zel_libStrToFloat(const char* str, float dflt) {
    const auto value = zel::numbers::toDouble(str);
    return value ? static_cast<float>(*value) : dflt;
}

ZEL_API char* zel_charcpy(char* dest, int destsize, const char* src, int srclen) {
    if (dest == nullptr || destsize < 1) return dest;
    const int count = src == nullptr ? 0 : std::clamp(srclen, 0, destsize - 1);
    if (count > 0) std::memcpy(dest, src, static_cast<std::size_t>(count));
    dest[count] = '\0';
    return dest;
}

}  // extern "C"
