// The switch's one-byte codes in binary util messages and the library's enumerations: one table each.
#include <array>
#include <cstring>
#include <optional>

#include "transport/zel_utmsg.h"

namespace {

using zel::um::lookup;
using zel::um::Row;

constexpr Row<unsigned char, ZEL_PORTSTATE_T> kPortStates[] = {
    {1, ZEL_PS_ONLINE},
    {2, ZEL_PS_OFFLINE},
    {3, ZEL_PS_DIAGNOSTICS},
    {4, ZEL_PS_DOWNED},
};

// A port's kind by whether it is logged in. A port configured as G reports GL while it may run a loop.
struct PortKind {
    ZEL_PORTTYPE_T idle;
    ZEL_PORTTYPE_T loggedIn;
};

constexpr Row<unsigned char, PortKind> kPortTypes[] = {
    {1, {ZEL_PORTTYPE_G, ZEL_PORTTYPE_F}},      {2, {ZEL_PORTTYPE_GL, ZEL_PORTTYPE_FL}},
    {3, {ZEL_PORTTYPE_G, ZEL_PORTTYPE_E}},      {6, {ZEL_PORTTYPE_Donor, ZEL_PORTTYPE_Donor}},
    {7, {ZEL_PORTTYPE_G, ZEL_PORTTYPE_E}},      {8, {ZEL_PORTTYPE_G, ZEL_PORTTYPE_OTHER}},
    {9, {ZEL_PORTTYPE_GL, ZEL_PORTTYPE_OTHER}},
};

constexpr Row<unsigned char, ZEL_ISOLATION_REASON_T> kIsolationReasons[] = {
    {0, ZEL_IR_NONE},
    {1, ZEL_IR_RDIREJECT},
    {2, ZEL_IR_RDIBADDOMAIN},
    {3, ZEL_IR_ESCINCOMPATABILITY},
    {4, ZEL_IR_EFPDOMAINOVERLAP},
    {5, ZEL_IR_EFPBADDOMAIN},
    {6, ZEL_IR_ELPINCOMPATABILITY},
    {7, ZEL_IR_ZONEMERGEFAILURE},
    {8, ZEL_IR_DOMAINLOCKED},
};

constexpr Row<unsigned char, ZEL_MEDIATYPE_T> kMediaTypes[] = {
    {1, ZEL_MEDIA_LL}, {2, ZEL_MEDIA_SN}, {3, ZEL_MEDIA_EL}, {5, ZEL_MEDIA_EL}, {7, ZEL_MEDIA_UNKNOWN},
};

constexpr Row<unsigned char, ZEL_PORTTYPE_T> kNameServerPortTypes[] = {
    {0x01, ZEL_PORTTYPE_N}, {0x02, ZEL_PORTTYPE_NL}, {0x03, ZEL_PORTTYPE_F},
    {0x81, ZEL_PORTTYPE_F}, {0x82, ZEL_PORTTYPE_FL}, {0x84, ZEL_PORTTYPE_E},
};

constexpr Row<unsigned char, const char*> kChassisModels[] = {
    {0, "Vantix K"},   {1, "Vantix 20KM"}, {2, "Vantix 20P"},
    {3, "Vantix 20R"}, {4, "Tarsel 1"},    {64, "Vantix 90"},
};
constexpr const char* kOtherModel = "Other";

constexpr Row<unsigned char, ZEL_SWITCHSTATE_T> kSwitchStates[] = {
    {1, ZEL_SS_ONLINE},
    {2, ZEL_SS_OFFLINE},
    {3, ZEL_SS_DIAGNOSTICS},
    {4, ZEL_SS_DOWNED},
};

// The hardware states before and from the switch's renumbering.
struct HardwareStatus {
    ZEL_HW_STATUS_T before;
    ZEL_HW_STATUS_T from;
};
constexpr uint32_t kRenumberedHardwareStatus = 0x40119;

constexpr Row<unsigned char, HardwareStatus> kHardwareStates[] = {
    {1, {ZEL_HS_NOTINSTALLED, ZEL_HS_NOTINSTALLED}},
    {2, {ZEL_HS_GOOD, ZEL_HS_OTHER}},
    {3, {ZEL_HS_GOOD, ZEL_HS_GOOD}},
    {4, {ZEL_HS_BAD, ZEL_HS_GOOD}},
    {5, {ZEL_HS_UNKNOWN, ZEL_HS_BAD}},
};

constexpr Row<unsigned char, ZEL_MFS_MODE_T> kMfsModes[] = {
    {0, ZEL_MFS_NORMAL},
    {1, ZEL_MFS_FULL_LOCK},
    {2, ZEL_MFS_PARTIAL_LOCK},
};

constexpr Row<uint32_t, ZEL_IP_ADDR_MODE_T> kIpAddrModes[] = {
    {0, ZEL_IAM_STATIC},
    {1, ZEL_IAM_BOOTP},
    {2, ZEL_IAM_RARP},
};

// The same tables read from the enumeration back to the code.
template <typename Code, typename Value, std::size_t N>
constexpr auto reversed(const Row<Code, Value> (&table)[N]) {
    std::array<Row<Value, Code>, N> back{};
    for (std::size_t i = 0; i < N; ++i) back[i] = {table[i].value, table[i].key};
    return back;
}

constexpr auto kPortStateCodes = reversed(kPortStates);
constexpr auto kSwitchStateCodes = reversed(kSwitchStates);
constexpr auto kMfsModeCodes = reversed(kMfsModes);
constexpr auto kIpAddrModeCodes = reversed(kIpAddrModes);

constexpr unsigned char kNoPortStateCode = 255;
constexpr unsigned char kNoSwitchStateCode = 0;
constexpr unsigned char kNoMfsModeCode = 9;
constexpr uint32_t kRevisionBits = 0xFFFFF;

}  // namespace

extern "C" {

ZEL_API ZEL_PORTSTATE_T zel_umCnvToZELPortState(unsigned char portstate) {
    return lookup(kPortStates, portstate, ZEL_PS_OTHER);
}

ZEL_API unsigned char zel_umCnvFromZELPortState(ZEL_PORTSTATE_T portstate) {
    return lookup(kPortStateCodes, portstate, kNoPortStateCode);
}

ZEL_API ZEL_PORTTYPE_T zel_umCnvToZELPortType(unsigned char porttype, unsigned char loggedin,
                                              unsigned char aldisabled) {
    const PortKind kind = lookup(kPortTypes, porttype, PortKind{ZEL_PORTTYPE_OTHER, ZEL_PORTTYPE_OTHER});
    if (loggedin != 0) return kind.loggedIn;
    if (kind.idle == ZEL_PORTTYPE_G && aldisabled == 0) return ZEL_PORTTYPE_GL;
    return kind.idle;
}

ZEL_API ZEL_ISOLATION_REASON_T zel_umCnvToZELIsoReason(unsigned char isolationReason) {
    return lookup(kIsolationReasons, isolationReason, ZEL_IR_OTHER);
}

ZEL_API ZEL_MEDIATYPE_T zel_umCnvToZELMediaType(unsigned char gbicType) {
    return lookup(kMediaTypes, gbicType, ZEL_MEDIA_OTHER);
}

ZEL_API ZEL_PORTTYPE_T zel_umCnvNSToZELPortType(unsigned char portType) {
    return lookup(kNameServerPortTypes, portType, ZEL_PORTTYPE_OTHER);
}

ZEL_API char* zel_umCnvFromUMChassisModel(char* dest, unsigned char model) {
    if (dest == nullptr) return nullptr;
    const char* name = lookup(kChassisModels, model, kOtherModel);
    std::memcpy(dest, name, std::strlen(name) + 1);
    return dest;
}

ZEL_API ZEL_SWITCHSTATE_T zel_umCnvToZELSwitchState(unsigned char switchstate) {
    return lookup(kSwitchStates, switchstate, ZEL_SS_OTHER);
}

ZEL_API unsigned char zel_umCnvFromZELSwitchState(ZEL_SWITCHSTATE_T switchstate) {
    return lookup(kSwitchStateCodes, switchstate, kNoSwitchStateCode);
}

ZEL_API ZEL_HW_STATUS_T zel_umCnvToZELHardwareStatus(uint32_t revision, unsigned char status) {
    const HardwareStatus states =
        lookup(kHardwareStates, status, HardwareStatus{ZEL_HS_UNKNOWN, ZEL_HS_UNKNOWN});
    return revision < kRenumberedHardwareStatus ? states.before : states.from;
}

ZEL_API ZEL_MFS_MODE_T zel_umCnvToZELMFSMode(unsigned char mode) {
    return lookup(kMfsModes, mode, ZEL_MFS_OTHER);
}

ZEL_API unsigned char zel_umCnvFromZELMFSMode(ZEL_MFS_MODE_T mode) {
    return lookup(kMfsModeCodes, mode, kNoMfsModeCode);
}

ZEL_API ZEL_IP_ADDR_MODE_T zel_umCnvToZELIPAddrMode(uint32_t mode) {
    return lookup(kIpAddrModes, mode, ZEL_IAM_OTHER);
}

ZEL_API ZEL_RESULT_T zel_umCnvFromZELIPAddrMode(uint32_t* dest, ZEL_IP_ADDR_MODE_T mode) {
    if (dest == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const auto code = lookup(kIpAddrModeCodes, mode, std::optional<uint32_t>{});
    if (!code) return ZEL_ERR_INVALID_VALUE;
    *dest = *code;
    return ZEL_SUCCESS;
}

ZEL_API uint32_t zel_umCleanRevision(uint32_t flash_revision) {
    // A last hexadecimal digit above 9 is a letter that the revision number does not include.
    const uint32_t revision = (flash_revision & 0xF) > 9 ? flash_revision >> 4 : flash_revision;
    return revision & kRevisionBits;
}

}  // extern "C"
