// Zone types and members as the switch's texts, the zoning context, and the name check of the zoning
// calls on the switch.
#include "zoning/zel_fzs_wire.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "sml/zel_texttable.h"
#include "zel/convert.h"

namespace {

using zel::text::Row;
using zel::trace::line;

constexpr const char* kInvalid = "Invalid";
constexpr std::size_t kActiveWwnLength = 16;
constexpr std::size_t kActivePortIdLength = 6;
constexpr std::size_t kActiveDomainPortLength = 4;

constexpr auto kZoneTypes = zel::text::table(
    ZEL_ZT_UNKNOWN, ZEL_ZT_OTHER, kInvalid,
    {Row<ZEL_FZS_ZONE_TYPE_T>{"Soft", ZEL_ZT_SOFT}, Row<ZEL_FZS_ZONE_TYPE_T>{"HardVPF", ZEL_ZT_HARD_VPF},
     Row<ZEL_FZS_ZONE_TYPE_T>{"HardACL", ZEL_ZT_HARD_ACL}});

// The member type of a configured item's type character.
ZEL_FZS_ZONEMEMBER_TYPE_T itemType(char c) {
    switch (c) {
        case '1':
            return ZEL_ZMT_NODEPORTNAME;
        case '2':
            return ZEL_ZMT_DOMAIN_PORT;
        case '3':
            return ZEL_ZMT_NODEPORTID;
        case '4':
            return ZEL_ZMT_ALIASNAME;
        default:
            return ZEL_ZMT_UNKNOWN;
    }
}

}  // namespace

namespace zel::fzs {

ZEL_RESULT_T memberText(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id,
                        MemberText& text, const char* functionName) {
    if (type == ZEL_ZMT_DOMAIN_PORT && (id.DomainPortID.PortNo < 0 || id.DomainPortID.PortNo > kMaxPort)) {
        line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_INVALID_VALUE: port number out of range");
        return ZEL_ERR_INVALID_VALUE;
    }
    if (type == ZEL_ZMT_ALIASNAME &&
        zel_ZoneAliasTestName(std::string(nameOf(id.AliasName)).c_str()) != ZEL_SUCCESS) {
        line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_INVALID_VALUE: invalid alias name");
        return ZEL_ERR_INVALID_VALUE;
    }
    zel_smlCnvFromZELZoneMember(text, type, id);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readItem(std::string_view item, bool byLength, ZEL_FZS_ZONEMEMBER_TYPE_T& type,
                      ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    const std::string text(byLength ? itemValue(item) : item);
    if (byLength && text.empty()) return ZEL_ERR_FAILED;
    return byLength ? zel_smlCnvToZELZoneMemberByLen(&type, &id, text.c_str())
                    : zel_smlCnvToZELZoneMember(&type, &id, text.c_str());
}

ZEL_RESULT_T nameArgument(const Call& call, const char* name, const char* what) {
    ZEL_TRY(call.text(name, what, kMaxName));
    return call.keyComponent(name, what);
}

}  // namespace zel::fzs

extern "C" {

ZEL_API const char* zel_smlCnvFromZELZoneType(ZEL_FZS_ZONE_TYPE_T zoneType) {
    return zel::text::write(kZoneTypes, zoneType);
}

ZEL_API ZEL_FZS_ZONE_TYPE_T zel_smlCnvToZELZoneType(const char* sml) {
    return zel::text::read(kZoneTypes, sml);
}

ZEL_API char* zel_smlCnvFromZELZoneMember(char* dest, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                          ZEL_FZS_ZONEMEMBER_IDENTIFIER_T memberID) {
    constexpr std::size_t kSize = sizeof(zel::fzs::MemberText);
    std::memset(dest, 0, kSize);
    switch (memberType) {
        case ZEL_ZMT_NODEPORTNAME:
            zel_ByteToStr(dest, memberID.NodePortName, sizeof memberID.NodePortName);
            break;
        case ZEL_ZMT_DOMAIN_PORT:
            std::snprintf(dest, kSize, "%2.2x%2.2x", memberID.DomainPortID.DomainId,
                          static_cast<unsigned int>(memberID.DomainPortID.PortNo));
            break;
        case ZEL_ZMT_NODEPORTID:
            zel_ByteToStr(dest, memberID.NodePortID, sizeof memberID.NodePortID);
            break;
        case ZEL_ZMT_ALIASNAME: {
            const std::string_view name = zel::fzs::nameOf(memberID.AliasName);
            std::memcpy(dest, name.data(), name.size());
            break;
        }
        default:
            std::snprintf(dest, kSize, "%s", kInvalid);
            break;
    }
    return dest;
}

ZEL_API ZEL_RESULT_T zel_smlCnvToZELZoneMember(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID, const char* name) {
    if (pMemberType == nullptr || pMemberID == nullptr || name == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (std::strlen(name) < zel::fzs::kItemPrefix) {
        if (zel::trace::at(ZEL_TRACE_ERRS))
            zel__trace_errorstring(ZEL_TRACE_ERRS, __func__, "Invalid Zone Member Name", name);
        return ZEL_ERR_INVALID_PARAMETER;
    }
    *pMemberType = itemType(name[0]);
    return zel_CnvStrToZELZoneMember(pMemberType, pMemberID, name + zel::fzs::kItemPrefix);
}

ZEL_API ZEL_RESULT_T zel_smlCnvToZELZoneMemberByLen(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                                    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID,
                                                    const char* name) {
    if (pMemberType == nullptr || pMemberID == nullptr || name == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    ZEL_FZS_ZONEMEMBER_TYPE_T type = ZEL_ZMT_UNKNOWN;
    switch (std::strlen(name)) {
        case kActiveWwnLength:
            type = ZEL_ZMT_NODEPORTNAME;
            break;
        case kActivePortIdLength:
            type = ZEL_ZMT_NODEPORTID;
            break;
        case kActiveDomainPortLength:
            type = ZEL_ZMT_DOMAIN_PORT;
            break;
        default:
            if (zel::trace::at(ZEL_TRACE_ERRS))
                zel__trace_errorstring(ZEL_TRACE_ERRS, __func__, "Invalid Zone Member Name", name);
            return ZEL_ERR_FAILED;
    }
    *pMemberType = type;
    return zel_CnvStrToZELZoneMember(pMemberType, pMemberID, name);
}

ZEL_API ZEL_RESULT_T setZoningContext(ZEL_CONNECTION_T* pConnection, ZEL_ZONING_CONTEXT_T newContext,
                                      ZEL_ZONING_CONTEXT_T* oldContext) {
    if (oldContext != nullptr) {
        std::array<char, zel::sml::kMaxCommand + 1> value{};
        ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Zoning.Context", value.data()));
        *oldContext = zel_smlCnvToZELZoningContext(value.data());
    }
    const std::string command =
        std::string("Cmd.Zoning.Context.") + zel_smlCnvFromZELZoningContext(newContext);
    return zel_smlSetAttribute(pConnection, command.c_str());
}

}  // extern "C"
