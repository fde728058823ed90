// The zoning object model: the records behind the four handles and what the zone server code shares
// of them.
//
// Every record begins with its key word, so that one check (`as<T>`) tells a handle's kind before
// anything else of it is touched. Zones and aliases are one record shape, told apart by their key and
// served by one set of operations over a row of their differences. A zone set holds plain pointers to
// its zones and aliases and each of them lists its zone sets, so that either side can let go of the
// other; a zone or alias owns its members.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/zel_hash.h"
#include "zel/zoning.h"

struct zel_zoneset_s;

namespace zel::fzs {

struct Group;

// Names come from the switch and are looked up as views, so that a search or a removal never allocates
// (and never throws), and under the process's keyed hash, so that no switch can choose names that collide.
template <typename T>
using NameIndex = std::unordered_map<std::string, T*, zel::hash::Keyed, std::equal_to<>>;

// Makes room for one more entry of a list, doubling its room when it is full, so that adding an entry
// costs the same however long the list is; throws std::bad_alloc with the list unchanged.
template <typename List>
void roomForOne(List& list) {
    if (list.size() == list.capacity()) list.reserve(2 * list.size() + 1);
}

template <typename T>
void eraseName(NameIndex<T>& index, std::string_view name) noexcept {
    if (const auto at = index.find(name); at != index.end()) index.erase(at);
}

}  // namespace zel::fzs

// One member.
struct zel_zonemember_s {
    static constexpr uint32_t kKey = 1;
    uint32_t Key = kKey;
    ZEL_FZS_ZONEMEMBER_TYPE_T Type = ZEL_ZMT_UNKNOWN;
    uint32_t IdentSize = 0;  // the identifier bytes the type uses; the text form writes that many
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T Identifier{};
    zel::fzs::Group* Holder = nullptr;  // the zone or alias that owns the member, whose index names it
};

namespace zel::fzs {

// What a member is found by: its type and the identifier bytes that `Rule::kFind` compares, the rest
// cleared, so that two identities are equal exactly when that rule finds one member by the other.
using Identity = std::array<char, 1 + sizeof(ZEL_FZS_ZONEMEMBER_IDENTIFIER_T)>;
struct IdentityHash {
    std::size_t operator()(const Identity& identity) const noexcept {
        return zel::hash::Keyed{}(std::string_view(identity.data(), identity.size()));
    }
};
// None for a type outside the enumeration, which is never found.
std::optional<Identity> identityOf(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id);

// What a zone and an alias have: a name, members in the order added, and the zone sets holding it.
struct Group {
    explicit Group(uint32_t key) : Key(key) {}
    uint32_t Key;
    char Name[sizeof(ZEL_FZS_ZONE_NAME_T)] = {};
    ZEL_FZS_ZONE_TYPE_T Type = ZEL_ZT_SOFT;  // zones only
    std::vector<std::unique_ptr<zel_zonemember_s>> MemberList;
    std::vector<zel_zoneset_s*> OwnerList;
    // How many members hold each identity, kept with the list and with a held member's new attributes,
    // so that adding a member to a large zone or alias finds its equal at once.
    std::unordered_map<Identity, std::size_t, IdentityHash> memberIndex;
};

// Moves a held member's entry in its holder's index to the identity of (type, id), before the member
// takes them; ZEL_ERR_MEMORY_ALLOC_ERROR, with nothing changed, when the index cannot grow.
ZEL_RESULT_T reindexMember(Group& group, const zel_zonemember_s& member, ZEL_FZS_ZONEMEMBER_TYPE_T type,
                           const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id);

}  // namespace zel::fzs

struct zel_zone_s : zel::fzs::Group {
    static constexpr uint32_t kKey = 2;
    zel_zone_s() : Group(kKey) {}
};

struct zel_zonealias_s : zel::fzs::Group {
    static constexpr uint32_t kKey = 4;
    zel_zonealias_s() : Group(kKey) {}
};

struct zel_zoneset_s {
    static constexpr uint32_t kKey = 3;
    uint32_t Key = kKey;
    char Name[sizeof(ZEL_FZS_ZONESET_NAME_T)] = {};
    std::vector<zel_zonealias_s*> AliasList;
    std::vector<zel_zone_s*> ZoneList;
    // By name, kept with the lists and with renames, so that large sets find a name at once.
    zel::fzs::NameIndex<zel_zonealias_s> aliasIndex;
    zel::fzs::NameIndex<zel_zone_s> zoneIndex;
};

typedef zel_zonemember_s ZEL_ZONEMEMBER_T;
typedef zel_zone_s ZEL_ZONE_T;
typedef zel_zonealias_s ZEL_ZONEALIAS_T;
typedef zel_zoneset_s ZEL_ZONESET_T;

static_assert(sizeof(ZEL_FZS_DOMAINPORTID_T) == 8, "a domain and port is 8 bytes on every host");
static_assert(sizeof(ZEL_FZS_ZONEMEMBER_IDENTIFIER_T) == 68, "an identifier is 68 bytes on every host");

ZEL_EXTERN_C_BEGIN

// The owner links, kept by the zone set operations; they do not check keys.
ZEL_API ZEL_RESULT_T zel_ZoneAddOwner(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONESET_T owner);
ZEL_API ZEL_RESULT_T zel_ZoneDelOwner(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONESET_T owner, int* ownerCount);
ZEL_API ZEL_RESULT_T zel_ZoneAliasAddOwner(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONESET_T owner);
ZEL_API ZEL_RESULT_T zel_ZoneAliasDelOwner(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONESET_T owner,
                                           int* ownerCount);

// The identifier of a typed text into *pMemberID; 0, or 3 traced "Invalid Zone Member Name".
ZEL_API ZEL_RESULT_T zel_CnvStrToZELZoneMember(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID, const char* name);

ZEL_EXTERN_C_END

// 1 when `object` is not null and its first word is `key`.
int isValidObject(const void* object, uint32_t key);

namespace zel::fzs {

inline constexpr std::size_t kMaxName = 64;
inline constexpr char zel_ValidZoneChars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$^-_";

// The record behind a handle when the handle is of kind T, else null.
template <typename T>
T* as(void* handle) {
    return isValidObject(handle, T::kKey) != 0 ? static_cast<T*>(handle) : nullptr;
}

// The name rule: 0, 3 for null, ZEL_ERR_INVALID_NAME (traced under `functionName`) otherwise.
ZEL_RESULT_T testName(const char* name, const char* functionName);
// The same without a trace, for texts read from elsewhere.
bool validName(std::string_view name);

// The identifier bytes a member type uses.
uint32_t identSize(ZEL_FZS_ZONEMEMBER_TYPE_T type);

// Whether two identifiers of one type name the same device or port. `Rule::kCompare` is the member
// comparison (UNKNOWN over the whole record, an unnamed type always equal); `Rule::kFind` the search of
// a zone or alias (UNKNOWN over the identifier, an unnamed type never equal).
enum class Rule { kCompare, kFind };
bool sameIdentifier(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& a,
                    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& b, Rule rule);

// Whether two identifiers hold the same 68 bytes, padding included: what the switch repeating itself
// and an UNKNOWN member are judged by.
inline bool sameBytes(const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& a, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& b) {
    unsigned char left[sizeof a];
    unsigned char right[sizeof b];
    std::memcpy(left, &a, sizeof a);
    std::memcpy(right, &b, sizeof b);
    return std::memcmp(left, right, sizeof left) == 0;
}

// A name of at most 64 characters copied out of a fixed array that may lack its terminator.
inline std::string_view nameOf(const char (&name)[sizeof(ZEL_FZS_ZONE_NAME_T)]) {
    return {name, strnlen(name, kMaxName)};
}

// Stores `text` cut to 64 characters and terminated.
inline void storeName(char (&name)[sizeof(ZEL_FZS_ZONE_NAME_T)], std::string_view text) {
    const std::size_t length = text.size() < kMaxName ? text.size() : kMaxName;
    std::memcpy(name, text.data(), length);
    std::memset(name + length, 0, sizeof name - length);
}

// A zone set's zone or alias by exact name, or null.
zel_zone_s* findZone(const zel_zoneset_s& set, std::string_view name);
zel_zonealias_s* findAlias(const zel_zoneset_s& set, std::string_view name);

}  // namespace zel::fzs
