// World wide names: a switch's node and port names, the name formats and their company IDs.
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/zel_lib.h"
#include "foundation/zel_trace.h"
#include "zel_settings.h"

namespace {

using zel::trace::nullArgument;

constexpr std::size_t kWwnSize = sizeof(ZEL_WWN_T);
constexpr unsigned char kNoOffset = 255;

// One name format, chosen by the high nibble of byte 0 (NAA); the company ID starts at a nibble offset.
struct WwnFormat {
    unsigned char naa;
    bool is_valid;
    bool has_oui;
    unsigned char oui_nybble_offset;
};

constexpr std::array<WwnFormat, 16> kWwnFormats = {{
    {0, false, false, kNoOffset},
    {1, true, true, 4},
    {2, true, true, 4},
    {3, true, false, kNoOffset},
    {4, true, false, kNoOffset},
    {5, true, true, 1},
    {6, true, true, 1},
    {7, false, false, kNoOffset},
    {8, false, false, kNoOffset},
    {9, false, false, kNoOffset},
    {10, false, false, kNoOffset},
    {11, false, false, kNoOffset},
    {12, true, true, 0},
    {13, true, true, 0},
    {14, true, true, 0},
    {15, true, true, 0},
}};

const WwnFormat& formatOf(const unsigned char* wwn) {
    return kWwnFormats[wwn[0] >> 4];
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_libCalcNodeNameFromPortName(const unsigned char* portName, ZEL_WWN_T* pNodeName,
                                                     int* pPortNo) {
    if (pNodeName != nullptr) std::memset(*pNodeName, 0, kWwnSize);
    if (pPortNo != nullptr) *pPortNo = 0;
    if (portName == nullptr) return nullArgument(__func__, "portName");
    if (pNodeName == nullptr) return nullArgument(__func__, "pNodeName");
    if (pPortNo == nullptr) return nullArgument(__func__, "pPortNo");

    ZEL_WWN_T name;
    std::memcpy(name, portName, kWwnSize);  // the output may be the input
    int portNo = 0;
    switch (name[0] >> 4) {
        case 0x2:
            portNo = name[1];
            name[0] = 0x10;
            name[1] = 0x00;
            break;
        case 0x3:
            portNo = name[2] * 16 + (name[3] >> 4);
            name[0] = 0x50;
            name[1] = 0x00;
            name[2] = 0x00;
            name[3] &= 0x0F;
            break;
        default:
            zel::trace::line(ZEL_TRACE_WARNINGS, __func__, "Unknown Node WWN format");
            return ZEL_ERR_FAILED;
    }
    std::memcpy(*pNodeName, name, kWwnSize);
    *pPortNo = portNo;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_libCalcPortNameFromNodeName(const unsigned char* nodeName, int portNo,
                                                     ZEL_WWN_T* portName) {
    if (portName == nullptr) return nullArgument(__func__, "portName");
    if (nodeName == nullptr) {
        std::memset(*portName, 0, kWwnSize);
        return nullArgument(__func__, "nodeName");
    }
    ZEL_WWN_T name;
    std::memcpy(name, nodeName, kWwnSize);
    const auto port = static_cast<unsigned char>(portNo);  // the formats hold 8 bits of it
    switch (name[0] >> 4) {
        case 0x1:
            name[0] = 0x20;
            name[1] = port;
            break;
        case 0x5:
            name[0] = 0x30;
            name[1] = 0x00;
            name[2] = static_cast<unsigned char>(port >> 4);
            name[3] = static_cast<unsigned char>(((port & 0x0F) << 4) | (name[3] & 0x0F));
            break;
        default:
            std::memset(*portName, 0, kWwnSize);
            return ZEL_ERR_INVALID_WWN;
    }
    std::memcpy(*portName, name, kWwnSize);
    return ZEL_SUCCESS;
}

ZEL_API int zel_wwnIsValid(const unsigned char* wwn) {
    return wwn == nullptr ? -1 : static_cast<int>(formatOf(wwn).is_valid);
}

ZEL_API int zel_wwnHasOUI(const unsigned char* wwn) {
    return wwn == nullptr ? -1 : static_cast<int>(formatOf(wwn).has_oui);
}

ZEL_API ZEL_RESULT_T zel_wwnToOui(const unsigned char* wwn, unsigned char* oui) {
    if (wwn == nullptr || oui == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const WwnFormat& format = formatOf(wwn);
    if (!format.is_valid) return ZEL_ERR_INVALID_PARAMETER;
    if (!format.has_oui) return ZEL_ERR_NO_DATA;
    const int b = format.oui_nybble_offset / 2;
    for (int k = 0; k < 3; ++k) {
        oui[k] = format.oui_nybble_offset % 2 == 0
                     ? wwn[b + k]
                     : static_cast<unsigned char>(((wwn[b + k] & 0x0F) << 4) | (wwn[b + k + 1] >> 4));
    }
    // The two-bit name formats keep only 22 bits of the company ID, without its two lowest bits.
    if (format.naa >= 12) oui[0] = static_cast<unsigned char>((oui[0] & 0x3F) << 2);
    return ZEL_SUCCESS;
}

ZEL_API int zel_CalcCompanyID(const unsigned char* wwn) {
    unsigned char oui[3];
    if (zel_wwnToOui(wwn, oui) != ZEL_SUCCESS) return 0;
    return (oui[0] << 16) | (oui[1] << 8) | oui[2];
}

ZEL_API ZEL_BOOLEAN_T zel_IsVarnelSwitch(const unsigned char* wwn) {
    return zel::wwn::isMakerCompanyId(zel_CalcCompanyID(wwn), zel::settings::kCompanyIds) ? ZEL_TRUE
                                                                                          : ZEL_FALSE;
}

}  // extern "C"

namespace zel::wwn {

bool isMakerCompanyId(int companyId, std::span<const int> makerIds) {
    if (companyId == 0) return false;
    return std::find(makerIds.begin(), makerIds.end(), companyId) != makerIds.end();
}

}  // namespace zel::wwn
