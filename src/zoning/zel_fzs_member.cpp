// Zone members, the text form of their identifiers, the key check of every zoning handle and the name
// rule of zones, aliases and zone sets.
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"
#include "zoning/zel_fzs_model.h"

namespace {

using zel::trace::line;

constexpr uint32_t kUnknownIdentSize = 80;  // the whole record is what an UNKNOWN member compares
constexpr std::size_t kWwnDigits = 16;
constexpr std::size_t kDomainPortDigits = 4;
constexpr std::size_t kPortIdDigits = 6;

bool allBytes(const ZEL_WWN_T wwn, unsigned char value) {
    for (std::size_t i = 0; i < sizeof(ZEL_WWN_T); ++i) {
        if (wwn[i] != value) return false;
    }
    return true;
}

bool allHex(std::string_view text) {
    for (const char c : text) {
        if (!zel::numbers::isHexDigit(c)) return false;
    }
    return true;
}

ZEL_RESULT_T invalidText(const char* functionName, const char* text) {
    if (zel::trace::at(ZEL_TRACE_ERRS))
        zel__trace_errorstring(ZEL_TRACE_ERRS, functionName, "Invalid Zone Member Name", text);
    return ZEL_ERR_INVALID_PARAMETER;
}

// The text rules of the member types. `strictHex` refuses a character that is no hexadecimal digit,
// which a client's text must not hold; what the switch sends is read as it always was.
ZEL_RESULT_T convertText(ZEL_FZS_ZONEMEMBER_TYPE_T type, ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* id,
                         const char* text, bool strictHex, const char* functionName) {
    const std::string_view view(text);
    const auto digits = [&](std::size_t count) {
        return view.size() == count && (!strictHex || allHex(view));
    };
    switch (type) {
        case ZEL_ZMT_NODEPORTNAME:
            if (!digits(kWwnDigits)) return invalidText(functionName, text);
            zel_StrToByte(id->NodePortName, text, static_cast<int>(kWwnDigits));
            return ZEL_SUCCESS;
        case ZEL_ZMT_DOMAIN_PORT: {
            if (!digits(kDomainPortDigits)) return invalidText(functionName, text);
            ZEL_FCADDR_T address{};
            zel_smlCnvToZELFCAddr(&address, text);
            id->DomainPortID.DomainId = address[1];
            id->DomainPortID.PortNo = address[2];
            return ZEL_SUCCESS;
        }
        case ZEL_ZMT_NODEPORTID:
            if (!digits(kPortIdDigits)) return invalidText(functionName, text);
            zel_smlCnvToZELFCAddr(&id->NodePortID, text);
            return ZEL_SUCCESS;
        case ZEL_ZMT_ALIASNAME:
            if (!zel::fzs::validName(view)) return invalidText(functionName, text);
            zel::fzs::storeName(id->AliasName, view);
            return ZEL_SUCCESS;
        default:
            return invalidText(functionName, text);
    }
}

}  // namespace

int isValidObject(const void* object, uint32_t key) {
    if (object == nullptr) return 0;
    uint32_t first = 0;
    std::memcpy(&first, object, sizeof first);
    return first == key ? 1 : 0;
}

namespace zel::fzs {

bool validName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxName &&
           name.find_first_not_of(zel_ValidZoneChars) == std::string_view::npos;
}

ZEL_RESULT_T testName(const char* name, const char* functionName) {
    if (name == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const std::string_view view(name);
    if (view.empty() || view.size() > kMaxName) {
        line(ZEL_TRACE_ERRS, functionName, "Invalid Name Length: %d", static_cast<int>(view.size()));
        return ZEL_ERR_INVALID_NAME;
    }
    if (const std::size_t bad = view.find_first_not_of(zel_ValidZoneChars); bad != std::string_view::npos) {
        line(ZEL_TRACE_ERRS, functionName, "Invalid Name Char:  %c", view[bad]);
        return ZEL_ERR_INVALID_NAME;
    }
    return ZEL_SUCCESS;
}

uint32_t identSize(ZEL_FZS_ZONEMEMBER_TYPE_T type) {
    switch (type) {
        case ZEL_ZMT_UNKNOWN:
            return kUnknownIdentSize;
        case ZEL_ZMT_NODEPORTNAME:
        case ZEL_ZMT_NODENAME:
            return sizeof(ZEL_WWN_T);
        case ZEL_ZMT_DOMAIN_PORT:
            return sizeof(ZEL_FZS_DOMAINPORTID_T);
        case ZEL_ZMT_NODEPORTID:
            return sizeof(ZEL_FCADDR_T);
        case ZEL_ZMT_ALIASNAME:
            return sizeof(ZEL_FZS_ALIAS_NAME_T);
    }
    return 0;
}

bool sameIdentifier(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& a,
                    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& b, Rule rule) {
    switch (type) {
        case ZEL_ZMT_NODEPORTNAME:
            return std::memcmp(a.NodePortName, b.NodePortName, sizeof a.NodePortName) == 0;
        case ZEL_ZMT_NODENAME:
            return std::memcmp(a.NodeName, b.NodeName, sizeof a.NodeName) == 0;
        case ZEL_ZMT_DOMAIN_PORT:
            // The padding between domain and port is no part of the identity.
            return a.DomainPortID.DomainId == b.DomainPortID.DomainId &&
                   a.DomainPortID.PortNo == b.DomainPortID.PortNo;
        case ZEL_ZMT_NODEPORTID:
            return std::memcmp(a.NodePortID, b.NodePortID, sizeof a.NodePortID) == 0;
        case ZEL_ZMT_ALIASNAME:
            return nameOf(a.AliasName) == nameOf(b.AliasName);
        case ZEL_ZMT_UNKNOWN:
            return sameBytes(a, b);
    }
    return rule == Rule::kCompare;
}

std::optional<Identity> identityOf(ZEL_FZS_ZONEMEMBER_TYPE_T type,
                                   const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    Identity identity{};
    identity[0] = static_cast<char>(type);
    std::size_t size = 1;
    const auto bytes = [&](const void* field, std::size_t length) {
        std::memcpy(identity.data() + size, field, length);
        size += length;
    };
    switch (type) {
        case ZEL_ZMT_NODEPORTNAME:
            bytes(id.NodePortName, sizeof id.NodePortName);
            return identity;
        case ZEL_ZMT_NODENAME:
            bytes(id.NodeName, sizeof id.NodeName);
            return identity;
        case ZEL_ZMT_DOMAIN_PORT:
            // The padding between domain and port is no part of the identity.
            bytes(&id.DomainPortID.DomainId, sizeof id.DomainPortID.DomainId);
            bytes(&id.DomainPortID.PortNo, sizeof id.DomainPortID.PortNo);
            return identity;
        case ZEL_ZMT_NODEPORTID:
            bytes(id.NodePortID, sizeof id.NodePortID);
            return identity;
        case ZEL_ZMT_ALIASNAME: {
            // A name holds no NUL, so the cleared rest tells it from every longer one.
            const std::string_view name = nameOf(id.AliasName);
            bytes(name.data(), name.size());
            return identity;
        }
        case ZEL_ZMT_UNKNOWN:
            bytes(&id, sizeof id);
            return identity;
    }
    return std::nullopt;
}

}  // namespace zel::fzs

extern "C" {

ZEL_API ZEL_FZS_ZONEMEMBER_T zel_MemberCreate(ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier) {
    if (memberType == ZEL_ZMT_NODENAME) {
        line(ZEL_TRACE_ERRS, __func__, "Nodename Member not supported.");
        return nullptr;
    }
    if (memberType == ZEL_ZMT_NODEPORTNAME &&
        (allBytes(identifier.NodePortName, 0x00) || allBytes(identifier.NodePortName, 0xFF))) {
        line(ZEL_TRACE_ERRS, __func__, "NodePortName value out of range");
        return nullptr;
    }
    auto* member = new (std::nothrow) zel_zonemember_s;
    if (member == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "calloc failed");
        return nullptr;
    }
    member->Type = memberType;
    member->Identifier = identifier;
    member->IdentSize = zel::fzs::identSize(memberType);
    return member;
}

ZEL_API ZEL_RESULT_T zel_MemberGetAttr(ZEL_FZS_ZONEMEMBER_T member, ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                       ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pIdentifier) {
    if (member == nullptr) return zel::trace::nullArgument(__func__, "member");
    if (pMemberType == nullptr) return zel::trace::nullArgument(__func__, "pMemberType");
    if (pIdentifier == nullptr) return zel::trace::nullArgument(__func__, "pIdentifier");
    const auto* record = zel::fzs::as<zel_zonemember_s>(member);
    if (record == nullptr) {
        line(ZEL_TRACE_WARNINGS, __func__, "ZEL_ERR_INVALID_PARAMETER: invalid member");
        return ZEL_ERR_INVALID_VALUE;
    }
    *pMemberType = record->Type;
    *pIdentifier = record->Identifier;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_MemberSetAttr(ZEL_FZS_ZONEMEMBER_T member, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                       ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier) {
    if (member == nullptr) return zel::trace::nullArgument(__func__, "member");
    auto* record = zel::fzs::as<zel_zonemember_s>(member);
    if (record == nullptr) {
        line(ZEL_TRACE_WARNINGS, __func__, "ZEL_ERR_INVALID_PARAMETER: invalid member");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    if (memberType == ZEL_ZMT_NODENAME) {
        line(ZEL_TRACE_WARNINGS, __func__, "ZEL_ERR_INVALID_VALUE: memberType == ZEL_ZMT_NODENAME");
        return ZEL_ERR_INVALID_VALUE;
    }
    if (record->Holder != nullptr) {
        // The holder's index follows the member to its new identity.
        ZEL_TRY(zel::fzs::reindexMember(*record->Holder, *record, memberType, identifier));
    }
    record->Type = memberType;
    record->Identifier = identifier;
    record->IdentSize = zel::fzs::identSize(memberType);
    return ZEL_SUCCESS;
}

ZEL_API int zel_MemberCompare(ZEL_FZS_ZONEMEMBER_T member1, ZEL_FZS_ZONEMEMBER_T member2) {
    if (member1 == nullptr && member2 == nullptr) return 0;
    const auto* a = zel::fzs::as<zel_zonemember_s>(member1);
    const auto* b = zel::fzs::as<zel_zonemember_s>(member2);
    if (a == nullptr || b == nullptr || a->Type != b->Type) return 1;
    if (a->Type == ZEL_ZMT_NODEPORTNAME || a->Type == ZEL_ZMT_NODENAME) {
        // The byte comparison itself, so that callers may order members by it.
        return std::memcmp(a->Identifier.NodePortName, b->Identifier.NodePortName, sizeof(ZEL_WWN_T));
    }
    if (a->Type == ZEL_ZMT_UNKNOWN) {
        return a->IdentSize == b->IdentSize && zel::fzs::sameBytes(a->Identifier, b->Identifier) ? 0 : 1;
    }
    return zel::fzs::sameIdentifier(a->Type, a->Identifier, b->Identifier, zel::fzs::Rule::kCompare) ? 0 : 1;
}

ZEL_API ZEL_RESULT_T zel_MemberDestroy(ZEL_FZS_ZONEMEMBER_T* pMember) {
    if (pMember == nullptr) return zel::trace::nullArgument(__func__, "pMember");
    auto* record = zel::fzs::as<zel_zonemember_s>(*pMember);
    if (record == nullptr) {
        line(ZEL_TRACE_WARNINGS, __func__, "ZEL_ERR_INVALID_VALUE:invalid pMember");
        return ZEL_ERR_INVALID_VALUE;
    }
    record->Key = 0;
    delete record;
    *pMember = nullptr;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_CnvStrToZELZoneMember(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID, const char* name) {
    if (pMemberType == nullptr || pMemberID == nullptr || name == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    return convertText(*pMemberType, pMemberID, name, false, __func__);
}

ZEL_API ZEL_RESULT_T zel_strToMemberIdentifier(const char* memberString, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* memberID) {
    if (memberString == nullptr || memberType == ZEL_ZMT_UNKNOWN || memberID == nullptr)
        return ZEL_ERR_INVALID_PARAMETER;
    // Every text is judged before the type's field is written, so a refused one leaves it as it was.
    return convertText(memberType, memberID, memberString, true, __func__);
}

}  // extern "C"
