// Zone sets as text: one "zoneset" element holding its name, its aliases and its zones, each member as
// its type number and its identifier in hexadecimal (an alias member by name).
//
// Stored files are read as the writer writes them. Whatever cannot be read or built exactly fails the
// whole read: a zone set that came back short would delete the missing zones when it is uploaded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "foundation/zel_xml.h"
#include "zel/convert.h"
#include "zoning/zel_fzs_model.h"
#include "zoning/zel_fzs_wire.h"

namespace {

using zel::trace::line;
using zel::xml::appendElement;
using zel::xml::appendEndTag;
using zel::xml::appendStartTag;
using zel::xml::readElement;

constexpr std::string_view kZoneset = "zoneset";
constexpr std::string_view kAlias = "zonealias";
constexpr std::string_view kZone = "zone";
constexpr std::string_view kMember = "member";
constexpr std::string_view kName = "name";
constexpr std::string_view kType = "type";
constexpr std::string_view kId = "id";

constexpr std::size_t kMaxIdDigits = 2 * sizeof(ZEL_FZS_ZONEMEMBER_IDENTIFIER_T);
constexpr unsigned int kByteBits = 8;
constexpr unsigned int kWordBytes = 4;

// The identifier bytes that the text carries: a domain and port is its memory image with the port
// big-endian, whatever the host, so its bytes are composed by shifts.
void identifierBytes(const zel_zonemember_s& member,
                     unsigned char (&bytes)[sizeof(ZEL_FZS_ZONEMEMBER_IDENTIFIER_T)]) {
    std::memcpy(bytes, &member.Identifier, sizeof bytes);
    if (member.Type == ZEL_ZMT_DOMAIN_PORT) {
        const auto port = static_cast<uint32_t>(member.Identifier.DomainPortID.PortNo);
        for (unsigned int i = 0; i < kWordBytes; ++i)
            bytes[kWordBytes + i] = static_cast<unsigned char>(port >> (kByteBits * (kWordBytes - 1 - i)));
    }
}

ZEL_RESULT_T zel_xmlWriteMember(std::string& text, const zel_zonemember_s& member) {
    appendStartTag(text, kMember);
    appendElement(text, kType, std::to_string(static_cast<int>(member.Type)));
    if (member.Type == ZEL_ZMT_ALIASNAME) {
        const std::string name(zel::fzs::nameOf(member.Identifier.AliasName));
        if (zel_ZoneAliasTestName(name.c_str()) != ZEL_SUCCESS) return ZEL_ERR_INVALID_VALUE;
        appendElement(text, kId, name);
    } else {
        unsigned char bytes[sizeof(ZEL_FZS_ZONEMEMBER_IDENTIFIER_T)];
        identifierBytes(member, bytes);
        // An UNKNOWN member counts 80 bytes of its record, of which the identifier holds 68.
        const std::size_t size = member.IdentSize < sizeof bytes ? member.IdentSize : sizeof bytes;
        char hex[kMaxIdDigits + 1];
        zel_ByteToStr(hex, bytes, static_cast<int>(size));
        appendElement(text, kId, hex);
    }
    appendEndTag(text, kMember);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T zel_xmlWriteMembers(std::string& text, const zel::fzs::Group& group) {
    for (const auto& member : group.MemberList) ZEL_TRY(zel_xmlWriteMember(text, *member));
    return ZEL_SUCCESS;
}

void zel_xmlWriteName(std::string& text, const char (&name)[sizeof(ZEL_FZS_ZONE_NAME_T)]) {
    appendElement(text, kName, zel::fzs::nameOf(name));
}

ZEL_RESULT_T zel_xmlWriteAlias(std::string& text, const zel_zonealias_s& alias) {
    appendStartTag(text, kAlias);
    zel_xmlWriteName(text, alias.Name);
    ZEL_TRY(zel_xmlWriteMembers(text, alias));
    appendEndTag(text, kAlias);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T zel_xmlWriteZone(std::string& text, const zel_zone_s& zone) {
    appendStartTag(text, kZone);
    zel_xmlWriteName(text, zone.Name);
    appendElement(text, kType, zel_smlCnvFromZELZoneType(zone.Type));
    ZEL_TRY(zel_xmlWriteMembers(text, zone));
    appendEndTag(text, kZone);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T zel_xmlWriteZoneset(std::string& text, const zel_zoneset_s& set) {
    appendStartTag(text, kZoneset);
    zel_xmlWriteName(text, set.Name);
    for (const zel_zonealias_s* alias : set.AliasList) ZEL_TRY(zel_xmlWriteAlias(text, *alias));
    for (const zel_zone_s* zone : set.ZoneList) ZEL_TRY(zel_xmlWriteZone(text, *zone));
    appendEndTag(text, kZoneset);
    return ZEL_SUCCESS;
}

// Owners of what the reader builds, freed on every way out unless handed on.
struct MemberFree {
    void operator()(void* member) const { zel_MemberDestroy(&member); }
};
struct ZoneFree {
    void operator()(void* zone) const { zel_ZoneDestroy(&zone); }
};
struct AliasFree {
    void operator()(void* alias) const { zel_ZoneAliasDestroy(&alias); }
};
struct ZonesetFree {
    void operator()(void* set) const { zel_ZonesetDestroy(&set); }
};

// The part of `text` before the first start tag of any of `names`.
std::string_view before(std::string_view text, std::initializer_list<std::string_view> names) {
    std::size_t end = text.size();
    for (std::string_view name : names) {
        const std::size_t at = zel::xml::findStartTag(text, 0, name);
        if (at < end) end = at;
    }
    return text.substr(0, end);
}

// The first name element at or after `offset`, cut to 64 characters, as stored files may hold longer
// ones; `offset` then lies after it.
std::optional<std::string> zel_xmlReadName(std::string_view text, std::size_t& offset) {
    const std::optional<std::string_view> name = readElement(text, offset, kName);
    if (!name) return std::nullopt;
    return std::string(name->substr(0, zel::fzs::kMaxName));
}

// Exactly `digits` hexadecimal digits.
bool fixedHex(std::string_view id, std::size_t digits) {
    if (id.size() != digits) return false;
    for (const char c : id) {
        if (!zel::numbers::isHexDigit(c)) return false;
    }
    return true;
}

// One member element's text as a new member, or null when it cannot be read or built.
void* zel_xmlReadMember(std::string_view text) {
    std::size_t offset = 0;
    const std::optional<std::string_view> typeText = readElement(text, offset, kType);
    if (!typeText) return nullptr;
    const std::optional<std::string_view> id = readElement(text, offset, kId);
    if (!id) return nullptr;
    const auto type = static_cast<ZEL_FZS_ZONEMEMBER_TYPE_T>(zel::numbers::scan(*typeText, 10).asInt32());
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier{};
    if (type == ZEL_ZMT_ALIASNAME) {
        const std::string name(id->substr(0, zel::fzs::kMaxName));
        if (zel_ZoneAliasTestName(name.c_str()) != ZEL_SUCCESS) return nullptr;
        zel::fzs::storeName(identifier.AliasName, name);
        return zel_MemberCreate(type, identifier);
    }
    static constexpr std::size_t kFixed[] = {0, 2 * sizeof(ZEL_WWN_T), 2 * sizeof(ZEL_FZS_DOMAINPORTID_T),
                                             2 * sizeof(ZEL_FCADDR_T)};
    const bool fixedType =
        type == ZEL_ZMT_NODEPORTNAME || type == ZEL_ZMT_DOMAIN_PORT || type == ZEL_ZMT_NODEPORTID;
    if (fixedType && !fixedHex(*id, kFixed[type])) return nullptr;
    // The other types have no fixed length: what fits the identifier is read, so that files written
    // with 80 bytes of an UNKNOWN member still load.
    const std::string digits(id->substr(0, kMaxIdDigits));
    unsigned char bytes[sizeof identifier] = {};
    zel_StrToByte(bytes, digits.c_str(), static_cast<int>(digits.size()));
    std::memcpy(&identifier, bytes, sizeof identifier);
    if (type == ZEL_ZMT_DOMAIN_PORT) {
        uint32_t port = 0;
        for (unsigned int i = 0; i < kWordBytes; ++i) port = (port << kByteBits) | bytes[kWordBytes + i];
        identifier.DomainPortID.PortNo = static_cast<int32_t>(port);
    }
    return zel_MemberCreate(type, identifier);
}

// Reads the members of a zone or alias element into it; false when one cannot be read, built or added.
bool zel_xmlReadMembers(std::string_view text, void* group, ZEL_RESULT_T (*add)(void*, void*)) {
    std::size_t offset = 0;
    while (const std::optional<std::string_view> element = readElement(text, offset, kMember)) {
        std::unique_ptr<void, MemberFree> member(zel_xmlReadMember(*element));
        if (!member || add(group, member.get()) != ZEL_SUCCESS) return false;
        static_cast<void>(member.release());  // its zone or alias owns it now
    }
    return true;
}

bool zel_xmlReadAlias(std::string_view text, void* set) {
    std::size_t offset = 0;
    const std::optional<std::string> name = zel_xmlReadName(text, offset);
    if (!name) return false;
    std::unique_ptr<void, AliasFree> alias(zel_ZoneAliasCreate(name->c_str()));
    if (!alias || !zel_xmlReadMembers(text, alias.get(), zel_ZoneAliasAddMember)) return false;
    if (zel_ZonesetAddAlias(set, alias.get()) != ZEL_SUCCESS) return false;
    static_cast<void>(alias.release());  // the zone set owns it now
    return true;
}

bool zel_xmlReadZone(std::string_view text, void* set) {
    std::size_t offset = 0;
    const std::optional<std::string> name = zel_xmlReadName(text, offset);
    if (!name) return false;
    // The zone's type follows its name; a type inside a member is the member's.
    const std::optional<std::string_view> typeText = readElement(before(text, {kMember}), offset, kType);
    const ZEL_FZS_ZONE_TYPE_T type =
        typeText ? zel_smlCnvToZELZoneType(std::string(*typeText).c_str()) : ZEL_ZT_SOFT;
    std::unique_ptr<void, ZoneFree> zone(zel_ZoneCreate(name->c_str()));
    // Without members yet, every type is accepted.
    if (!zone || zel_ZoneSetType(zone.get(), type) != ZEL_SUCCESS) return false;
    if (!zel_xmlReadMembers(text, zone.get(), zel_ZoneAddMember)) return false;
    if (zel_ZonesetAddZone(set, zone.get()) != ZEL_SUCCESS) return false;
    static_cast<void>(zone.release());  // the zone set owns it now
    return true;
}

void* zel_xmlReadZoneset(std::string_view buffer) {
    std::size_t offset = 0;
    const std::optional<std::string_view> text = readElement(buffer, offset, kZoneset);
    if (!text) return nullptr;
    const std::string_view head = before(*text, {kAlias, kZone});
    std::size_t afterName = 0;
    const std::optional<std::string_view> name = readElement(head, afterName, kName);
    if (!name) return nullptr;
    std::unique_ptr<void, ZonesetFree> set(
        zel_ZonesetCreate(std::string(name->substr(0, zel::fzs::kMaxName)).c_str()));
    if (!set) return nullptr;
    for (std::size_t at = afterName; const auto element = readElement(*text, at, kAlias);) {
        if (!zel_xmlReadAlias(*element, set.get())) return nullptr;
    }
    // Zones are read from after the set's name, wherever the aliases stand.
    for (std::size_t at = afterName; const auto element = readElement(*text, at, kZone);) {
        if (!zel_xmlReadZone(*element, set.get())) return nullptr;
    }
    return set.release();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_ZonesetSaveToXML(ZEL_FZS_ZONESET_T zoneset, int* pBufferSize, char** ppBuffer) {
    if (zoneset == nullptr) return zel::trace::nullArgument(__func__, "zoneset");
    if (pBufferSize == nullptr) return zel::trace::nullArgument(__func__, "pBufferSize");
    if (ppBuffer == nullptr) return zel::trace::nullArgument(__func__, "ppBuffer");
    const auto* set = zel::fzs::as<zel_zoneset_s>(zoneset);
    if (set == nullptr) {
        line(ZEL_TRACE_WARNINGS, __func__, "ZEL_ERR_INVALID_VALUE: zoneset invalid");
        return ZEL_ERR_INVALID_VALUE;
    }
    std::string text;
    try {
        ZEL_TRY(zel_xmlWriteZoneset(text, *set));
    } catch (const std::bad_alloc&) {
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    const std::size_t needed = text.size() + 1;
    if (needed > static_cast<std::size_t>(INT32_MAX)) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const std::size_t held =
        *ppBuffer == nullptr || *pBufferSize < 0 ? 0 : static_cast<std::size_t>(*pBufferSize);
    if (*ppBuffer == nullptr || held < needed) {
        void* grown = std::realloc(*ppBuffer, needed);
        if (grown == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        *ppBuffer = static_cast<char*>(grown);
        *pBufferSize = static_cast<int>(needed);
    }
    std::memcpy(*ppBuffer, text.c_str(), needed);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreateFromXML(int bufferSize, const char* buffer) {
    if (buffer == nullptr || bufferSize <= 0) return nullptr;
    try {
        return zel_xmlReadZoneset(std::string_view(buffer, static_cast<std::size_t>(bufferSize)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // extern "C"
