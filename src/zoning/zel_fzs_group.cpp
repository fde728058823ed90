// Zones and aliases: one record shape and one set of operations, told apart by a row of what differs
// between the two (key, alias members, type, and the codes and traces of a wrong handle).
#include <algorithm>
#include <new>
#include <optional>

#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "zoning/zel_fzs_model.h"

namespace {

using zel::fzs::Group;
using zel::trace::line;
using zel::trace::nullArgument;

// A wrong handle's result and warning.
struct Refusal {
    // The code the caller gets. The text goes to the trace alone, and the code it mentions need
    // not be the one returned.
    ZEL_RESULT_T rc;
    const char* text;
};

// The rows are filled by position, so a new field has to be added at the same place in both of
// them.
struct GroupRow {
    // Beyond the wording, this flag decides whether alias members are allowed and how a null or
    // overlong name is traced.
    bool isZone;
    const char* kind;  // in the traces of create and copy
    // Also the refusal of zel_ZoneGetType, which has no entry of its own.
    Refusal getName;
    Refusal setName;
    Refusal addMember;
    Refusal deleteMember;
    Refusal destroy;
    // For a wrong member handle; deleteMember above is for a wrong zone or alias handle in the
    // same call.
    Refusal memberToDelete;
    const char* memberExists;
    const char* addMemberFailed;
    const char* nameTaken;
    ZEL_RESULT_T nameTakenCode;
};

// A wrong handle yields ZEL_ERR_INVALID_VALUE except in destroy, where it is
// ZEL_ERR_INVALID_PARAMETER.
constexpr GroupRow kZoneRow{
    true,
    "Zone",
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: zone invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: zone invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: zone invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: zone invalid"},
    {ZEL_ERR_INVALID_PARAMETER, "ZEL_ERR_INVALID_PARAMETER: pZone invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: member invalid"},
    "Member already exists in zone",
    "ZoneAddMember failed",
    "Zoneset already contains zone with that name",
    ZEL_ERR_ZONE_ALREADY_EXISTS,
};

// Here each refusal returns ZEL_ERR_INVALID_VALUE, destroy included.
constexpr GroupRow kAliasRow{
    false,
    "ZoneAlias",
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_PARAMETER: alias invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: alias invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: alias invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_PARAMETER: alias invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_PARAMETER: pAlias invalid"},
    {ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_PARAMETER: pMember invalid"},
    "Member already exists in alias",
    "ZoneAliasAddMember failed",
    "Zoneset already contains alias with that name",
    ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS,
};

// Traces a refusal and returns its code, so that a caller can do both in one return statement.
ZEL_RESULT_T refused(const Refusal& refusal, const char* functionName) {
    line(ZEL_TRACE_WARNINGS, functionName, "%s", refusal.text);
    return refusal.rc;
}

// Picks the row at compile time. Any type other than zel_zone_s gets the alias row, so a third
// record type would need a branch here.
template <typename T>
constexpr const GroupRow& rowOf() {
    if constexpr (std::is_same_v<T, zel_zone_s>) {
        return kZoneRow;
    } else {
        return kAliasRow;
    }
}

// The zone sets' view of a group: their list and index of its kind.
template <typename T>
auto& listIn(zel_zoneset_s& set) {
    if constexpr (std::is_same_v<T, zel_zone_s>) {
        return set.ZoneList;
    } else {
        return set.AliasList;
    }
}

template <typename T>
auto& indexIn(zel_zoneset_s& set) {
    // The set's index by name, which setName has to keep in step with the names of the groups.
    if constexpr (std::is_same_v<T, zel_zone_s>) {
        return set.zoneIndex;
    } else {
        return set.aliasIndex;
    }
}

template <typename T>
T* create(const char* name, const char* functionName) {
    // All checks of the name come before the allocation, so a refused name leaves nothing to free.
    // The result is null for every failure; the reason is found only in the trace.
    constexpr const GroupRow& row = rowOf<T>();
    // A null name is traced for a zone but passes silently for an alias.
    if (name == nullptr) {
        if (row.isZone) nullArgument(functionName, "name");
        return nullptr;
    }
    if (std::strlen(name) > zel::fzs::kMaxName) {
        if (row.isZone) {
            line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_STRING_TOO_LARGE: name");
        } else {
            line(ZEL_TRACE_ERRS, functionName, "Invalid value");
        }
        return nullptr;
    }
    if (zel::fzs::testName(name, functionName) != ZEL_SUCCESS) {
        line(ZEL_TRACE_ERRS, functionName, "Invalid Name");
        return nullptr;
    }
    T* group = new (std::nothrow) T;
    if (group == nullptr) {
        line(ZEL_TRACE_ERRS, functionName, "calloc failed");
        return nullptr;
    }
    zel::fzs::storeName(group->Name, name);
    return group;
}

// The first member of the group equal to (type, identifier) by the search rule.
template <typename T>
zel_zonemember_s* find(const T& group, ZEL_FZS_ZONEMEMBER_TYPE_T type,
                       const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    // An alias cannot hold another alias, so the answer is known without a search.
    if (!rowOf<T>().isZone && type == ZEL_ZMT_ALIASNAME) return nullptr;
    // The list is walked because the caller needs the member itself, and the index holds counts
    // alone. With several equal members the first in list order wins.
    for (const auto& member : group.MemberList) {
        if (member->Type == type &&
            zel::fzs::sameIdentifier(type, member->Identifier, id, zel::fzs::Rule::kFind))
            return member.get();
    }
    return nullptr;
}

// Whether the group holds a member equal to (type, identifier) by the search rule: what `find` tells,
// from the index.
template <typename T>
bool holdsEqual(const T& group, ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    // The same shortcut as in find, so that both give one answer for an alias member.
    if (!rowOf<T>().isZone && type == ZEL_ZMT_ALIASNAME) return false;
    const std::optional<zel::fzs::Identity> identity = zel::fzs::identityOf(type, id);
    // A type and identifier without an identity are never in the index and so count as not held.
    return identity && group.memberIndex.contains(*identity);
}

// Takes one member of its present identity out of the group's index.
void unindex(Group& group, const zel_zonemember_s& member) noexcept {
    const std::optional<zel::fzs::Identity> identity = zel::fzs::identityOf(member.Type, member.Identifier);
    // Such a member was never counted when it was added, so there is nothing to take out.
    if (!identity) return;
    const auto at = group.memberIndex.find(*identity);
    // The index counts members per identity. With a count of 2, one removal leaves 1 and
    // holdsEqual still says yes; the next brings it to 0 and drops the entry.
    if (at != group.memberIndex.end() && --at->second == 0) group.memberIndex.erase(at);
}

// On success the group owns the member. On any refusal it stays with the caller, who must still
// destroy it, as copy does with its twin.
template <typename T>
ZEL_RESULT_T addMember(void* handle, void* memberHandle, const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    if (handle == nullptr) return nullArgument(functionName, row.isZone ? "zone" : "alias");
    if (memberHandle == nullptr) return nullArgument(functionName, "member");
    T* group = zel::fzs::as<T>(handle);
    if (group == nullptr) return refused(row.addMember, functionName);
    auto* member = zel::fzs::as<zel_zonemember_s>(memberHandle);
    if (member == nullptr)
        return refused({ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: member invalid"}, functionName);
    // Tested before the duplicate check, since holdsEqual answers no for every alias member of an
    // alias.
    if (!row.isZone && member->Type == ZEL_ZMT_ALIASNAME) {
        line(ZEL_TRACE_ERRS, functionName, "Member can't be an alias");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    // Asks the index and not the list, so adding to a long list does not walk it each time.
    if (holdsEqual(*group, member->Type, member->Identifier)) {
        line(ZEL_TRACE_ERRS, functionName, "%s", row.memberExists);
        return ZEL_ERR_MEMBER_ALREADY_EXISTS;
    }
    // The steps that can run out of memory come first, while the member still belongs to the
    // caller. A failure here leaves it out of the list and out of the index.
    try {
        zel::fzs::roomForOne(group->MemberList);
        if (const auto identity = zel::fzs::identityOf(member->Type, member->Identifier))
            ++group->memberIndex[*identity];
    } catch (const std::bad_alloc&) {
        line(ZEL_TRACE_ERRS, functionName, "PtrListAddItem failed");
        return ZEL_ERR_FAILED;
    }
    // From here the list owns the member and frees it when the entry is erased or the list is
    // cleared.
    group->MemberList.emplace_back(member);
    // The link back to the group that now holds the member.
    member->Holder = group;
    return ZEL_SUCCESS;
}

template <typename T>
ZEL_RESULT_T destroy(void** pHandle, const char* functionName);

// Makes a new group with its own copies of the members. The zone sets that own the source are not
// carried over. The result is whole or null, never a group with some of the members.
template <typename T>
T* copy(void* original, const char* name, const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    // A wrong handle or a null name ends in null without a trace.
    const T* source = zel::fzs::as<T>(original);
    if (source == nullptr || name == nullptr) return nullptr;
    if (std::strlen(name) > zel::fzs::kMaxName) {
        line(ZEL_TRACE_ERRS, functionName, "Invalid value");
        return nullptr;
    }
    // The copy needs a name other than that of its source, compared exactly.
    if (zel::fzs::nameOf(source->Name) == name) {
        line(ZEL_TRACE_ERRS, functionName, "Duplicate Names");
        return nullptr;
    }
    T* made = create<T>(name, functionName);
    if (made == nullptr) {
        line(ZEL_TRACE_ERRS, functionName, "%sCreate failed", row.kind);
        return nullptr;
    }
    made->Type = source->Type;
    for (const auto& member : source->MemberList) {
        // A member has one holder, so the copy gets a new member of equal type and identifier
        // instead of sharing the old one.
        void* twin = zel_MemberCreate(member->Type, member->Identifier);
        ZEL_RESULT_T rc = ZEL_ERR_FAILED;
        if (twin == nullptr) {
            line(ZEL_TRACE_ERRS, functionName, "Member Create failed");
        } else if (rc = addMember<T>(made, twin, functionName); rc != ZEL_SUCCESS) {
            // The refused twin was not taken over by the group, so it is destroyed here by hand.
            zel_MemberDestroy(&twin);
            line(ZEL_TRACE_ERRS, functionName, "%s", row.addMemberFailed);
        }
        if (rc != ZEL_SUCCESS) {
            void* handle = made;
            // Destroying the unfinished copy also frees the twins added before the failure.
            destroy<T>(&handle, functionName);
            return nullptr;
        }
    }
    return made;
}

// Frees the members, takes the group out of each zone set that lists it, then frees the record and
// clears the caller's handle. The record must leave the sets first, or they would keep pointers to
// freed memory.
template <typename T>
ZEL_RESULT_T destroy(void** pHandle, const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    if (pHandle == nullptr) return nullArgument(functionName, row.isZone ? "pZone" : "pAlias");
    T* group = zel::fzs::as<T>(*pHandle);
    if (group == nullptr) return refused(row.destroy, functionName);
    // Member handles got earlier from the find and list calls are dead from this point.
    group->MemberList.clear();
    group->memberIndex.clear();
    // The list is read afresh on each round, because the removal from a set may itself shorten it.
    while (!group->OwnerList.empty()) {
        zel_zoneset_s* owner = group->OwnerList.back();
        if constexpr (std::is_same_v<T, zel_zone_s>) {
            zel_ZonesetRemoveZone(owner, group);
        } else {
            zel_ZonesetRemoveAlias(owner, group);
        }
        // A set that no longer lists the group must not keep it alive in this loop.
        if (!group->OwnerList.empty() && group->OwnerList.back() == owner) group->OwnerList.pop_back();
    }
    group->Key = 0;
    delete group;
    *pHandle = nullptr;
    return ZEL_SUCCESS;
}

template <typename T>
ZEL_RESULT_T getName(void* handle, char (*pName)[sizeof(ZEL_FZS_ZONE_NAME_T)], const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    if (handle == nullptr) return nullArgument(functionName, row.isZone ? "zone" : "alias");
    if (pName == nullptr) return nullArgument(functionName, "pName");
    const T* group = zel::fzs::as<T>(handle);
    if (group == nullptr) return refused(row.getName, functionName);
    // Copies the whole slot, terminator included. pName points to an array, so sizeof *pName is
    // the size of that array and not of a pointer.
    std::memcpy(*pName, group->Name, sizeof *pName);
    return ZEL_SUCCESS;
}

// Renames the group and its entry in every owning set. All checks come before the first change, so
// a refusal leaves the old name in force everywhere.
template <typename T>
ZEL_RESULT_T setName(void* handle, const char* name, const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    if (handle == nullptr) return nullArgument(functionName, row.isZone ? "zone" : "alias");
    if (name == nullptr) return nullArgument(functionName, "name");
    T* group = zel::fzs::as<T>(handle);
    if (group == nullptr) return refused(row.setName, functionName);
    if (std::strlen(name) > zel::fzs::kMaxName) {
        line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_STRING_TOO_LARGE: name");
        return ZEL_ERR_STRING_TOO_LARGE;
    }
    ZEL_TRY(zel::fzs::testName(name, functionName));
    const std::string_view newName(name);
    // Every owner is asked, as a name free in one set may be taken in another. The group's present
    // name counts as taken too, because its own entry is in the index.
    for (zel_zoneset_s* owner : group->OwnerList) {
        if (indexIn<T>(*owner).contains(newName)) {
            line(ZEL_TRACE_ERRS, functionName, "%s", row.nameTaken);
            return row.nameTakenCode;
        }
    }
    // Every index entry is made before any is dropped, so that running out of memory changes nothing.
    std::size_t made = 0;
    try {
        for (zel_zoneset_s* owner : group->OwnerList) {
            indexIn<T>(*owner).emplace(newName, group);
            ++made;
        }
    } catch (const std::bad_alloc&) {
        // Undoes just the entries made: if the third of five owners fails, made is 2 and the first
        // two are taken back.
        for (std::size_t i = 0; i < made; ++i) zel::fzs::eraseName(indexIn<T>(*group->OwnerList[i]), newName);
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    // The old entries are found by the name still stored in the record, so this has to come before
    // storeName.
    for (zel_zoneset_s* owner : group->OwnerList)
        zel::fzs::eraseName(indexIn<T>(*owner), zel::fzs::nameOf(group->Name));
    zel::fzs::storeName(group->Name, name);
    return ZEL_SUCCESS;
}

template <typename T>
ZEL_RESULT_T deleteMember(void* handle, void** pMember, const char* functionName) {
    constexpr const GroupRow& row = rowOf<T>();
    if (handle == nullptr) return nullArgument(functionName, row.isZone ? "zone" : "alias");
    if (pMember == nullptr) return nullArgument(functionName, "pMember");
    T* group = zel::fzs::as<T>(handle);
    if (group == nullptr) return refused(row.deleteMember, functionName);
    // The member handle is checked before the search, so a wrong handle and a member of some other
    // group give different results.
    if (zel::fzs::as<zel_zonemember_s>(*pMember) == nullptr) return refused(row.memberToDelete, functionName);
    auto& list = group->MemberList;
    // Looks for this very member by address; one that is merely equal does not match.
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const auto& member) { return member.get() == *pMember; });
    // The caller's handle is left as it was, since the member still exists.
    if (at == list.end()) {
        line(ZEL_TRACE_ERRS, functionName, "PtrListRemoveItem failed");
        return ZEL_ERR_MEMBER_NOT_FOUND;
    }
    // The index entry goes first, because unindex reads the type and identifier of the member that
    // erase is about to free.
    unindex(*group, **at);
    (*at)->Key = 0;
    list.erase(at);
    *pMember = nullptr;
    return ZEL_SUCCESS;
}

template <typename T>
void* listMember(void* handle, int index, const char* functionName) {
    const T* group = zel::fzs::as<T>(handle);
    if (group == nullptr) return nullptr;
    // With 3 members, indexes 0 to 2 are valid and 3 is refused. The sign is tested first, as a
    // negative index would turn into a huge number in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= group->MemberList.size()) {
        line(ZEL_TRACE_ERRS, functionName, "Index out of range");
        return nullptr;
    }
    return group->MemberList[static_cast<std::size_t>(index)].get();
}

// A wrong handle gives 0, the same answer as an empty group.
template <typename T>
int memberCount(void* handle) {
    const T* group = zel::fzs::as<T>(handle);
    return group == nullptr ? 0 : static_cast<int>(group->MemberList.size());
}

// Null stands both for a wrong handle and for no match, and neither is traced.
template <typename T>
void* findMember(void* handle, ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    const T* group = zel::fzs::as<T>(handle);
    return group == nullptr ? nullptr : find(*group, type, id);
}

// Records the link from the group back to the set; the set's own list and index are not touched.
// The same set added twice is stored twice and takes two calls of delOwner to remove.
ZEL_RESULT_T addOwner(void* handle, void* owner) {
    if (handle == nullptr || owner == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    try {
        static_cast<Group*>(handle)->OwnerList.push_back(static_cast<zel_zoneset_s*>(owner));
    } catch (const std::bad_alloc&) {
        return ZEL_ERR_FAILED;
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T delOwner(void* handle, void* owner, int* ownerCount) {
    if (handle == nullptr || owner == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    auto& owners = static_cast<Group*>(handle)->OwnerList;
    const auto at = std::find(owners.begin(), owners.end(), static_cast<zel_zoneset_s*>(owner));
    // An unknown owner fails before ownerCount is written, so the caller's value stays as it was.
    if (at == owners.end()) return ZEL_ERR_FAILED;
    owners.erase(at);
    // The number of owners left after the removal; a caller that does not need it may pass null.
    if (ownerCount != nullptr) *ownerCount = static_cast<int>(owners.size());
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::fzs {

// To be called while the member still has its old type and identifier, because unindex reads them
// from it. Adding the new identity first means a lack of memory changes nothing. If the identity
// stays the same, its count goes from 1 to 2 and back to 1.
ZEL_RESULT_T reindexMember(Group& group, const zel_zonemember_s& member, ZEL_FZS_ZONEMEMBER_TYPE_T type,
                           const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) {
    try {
        if (const std::optional<Identity> identity = identityOf(type, id)) ++group.memberIndex[*identity];
    } catch (const std::bad_alloc&) {
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    unindex(group, member);
    return ZEL_SUCCESS;
}

}  // namespace zel::fzs

extern "C" {

// The wrappers pass __func__ because inside the shared templates it would give the template's
// name, and the trace should show the public call.
ZEL_API ZEL_FZS_ZONE_T zel_ZoneCreate(const char* name) {
    return create<zel_zone_s>(name, __func__);
}

ZEL_API ZEL_FZS_ZONE_T zel_ZoneCreateCopy(ZEL_FZS_ZONE_T originalZone, const char* name) {
    return copy<zel_zone_s>(originalZone, name, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneDestroy(ZEL_FZS_ZONE_T* pZone) {
    return destroy<zel_zone_s>(pZone, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneGetName(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_NAME_T* pName) {
    return getName<zel_zone_s>(zone, pName, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneSetName(ZEL_FZS_ZONE_T zone, const char* name) {
    return setName<zel_zone_s>(zone, name, __func__);
}

// Zones alone have a public type call, so this is written out here and not as a shared template.
ZEL_API ZEL_RESULT_T zel_ZoneGetType(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_TYPE_T* pType) {
    if (zone == nullptr) return nullArgument(__func__, "zone");
    if (pType == nullptr) return nullArgument(__func__, "pType");
    const auto* record = zel::fzs::as<zel_zone_s>(zone);
    if (record == nullptr) return refused(kZoneRow.getName, __func__);
    *pType = record->Type;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ZoneSetType(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_TYPE_T type) {
    if (zone == nullptr) return nullArgument(__func__, "zone");
    auto* record = zel::fzs::as<zel_zone_s>(zone);
    if (record == nullptr)
        return refused({ZEL_ERR_INVALID_PARAMETER, "ZEL_ERR_INVALID_PARAMETER: zone invalid"}, __func__);
    // A hard zone is enforced by port, so it can hold nothing but domain and port members.
    const bool portsOnly =
        std::all_of(record->MemberList.begin(), record->MemberList.end(),
                    [](const auto& member) { return member->Type == ZEL_ZMT_DOMAIN_PORT; });
    // Going back to soft is possible whatever the members are. This refusal is not traced.
    if (type != ZEL_ZT_SOFT && !portsOnly) return ZEL_ERR_INVALID_VALUE;
    record->Type = type;
    return ZEL_SUCCESS;
}

ZEL_API int zel_ZoneGetMemberCount(ZEL_FZS_ZONE_T zone) {
    return memberCount<zel_zone_s>(zone);
}

ZEL_API ZEL_RESULT_T zel_ZoneAddMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_T member) {
    return addMember<zel_zone_s>(zone, member, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneDeleteMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_T* pMember) {
    return deleteMember<zel_zone_s>(zone, pMember, __func__);
}

// For a zone, an alias name is an ordinary member type and is searched for like the others.
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneFindMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                                ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier) {
    return findMember<zel_zone_s>(zone, memberType, identifier);
}

// The index is a position, not a lasting number: after the member at 1 is deleted, the one that
// was at 2 is found at 1.
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneListMembers(ZEL_FZS_ZONE_T zone, int zoneindex) {
    return listMember<zel_zone_s>(zone, zoneindex, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneAddOwner(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONESET_T owner) {
    return addOwner(zone, owner);
}

// Returns ZEL_ERR_FAILED for a set that is not an owner. The zone itself stays alive even when the
// count reaches 0.
ZEL_API ZEL_RESULT_T zel_ZoneDelOwner(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONESET_T owner, int* ownerCount) {
    return delOwner(zone, owner, ownerCount);
}

ZEL_API ZEL_RESULT_T zel_ZoneTestName(const char* name) {
    return zel::fzs::testName(name, __func__);
}

ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZoneAliasCreate(const char* name) {
    return create<zel_zonealias_s>(name, __func__);
}

ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZoneAliasCreateCopy(ZEL_FZS_ZONEALIAS_T originalAlias, const char* name) {
    return copy<zel_zonealias_s>(originalAlias, name, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneAliasDestroy(ZEL_FZS_ZONEALIAS_T* pAlias) {
    return destroy<zel_zonealias_s>(pAlias, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneAliasGetName(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ALIAS_NAME_T* pName) {
    return getName<zel_zonealias_s>(alias, pName, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZoneAliasSetName(ZEL_FZS_ZONEALIAS_T alias, const char* name) {
    return setName<zel_zonealias_s>(alias, name, __func__);
}

ZEL_API int zel_ZoneAliasGetMemberCount(ZEL_FZS_ZONEALIAS_T alias) {
    return memberCount<zel_zonealias_s>(alias);
}

// Refuses a member of type ZEL_ZMT_ALIASNAME, which zel_ZoneAddMember accepts.
ZEL_API ZEL_RESULT_T zel_ZoneAliasAddMember(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONEMEMBER_T member) {
    return addMember<zel_zonealias_s>(alias, member, __func__);
}

// Frees the member and sets the caller's pointer to null on success.
ZEL_API ZEL_RESULT_T zel_ZoneAliasDeleteMember(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONEMEMBER_T* pMember) {
    return deleteMember<zel_zonealias_s>(alias, pMember, __func__);
}

ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneAliasFindMember(ZEL_FZS_ZONEALIAS_T alias,
                                                     ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                                     ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier) {
    return findMember<zel_zonealias_s>(alias, memberType, identifier);
}

ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneAliasListMembers(ZEL_FZS_ZONEALIAS_T alias, int zoneindex) {
    return listMember<zel_zonealias_s>(alias, zoneindex, __func__);
}

// Shares addOwner with the zones, because the owner list is part of the common Group record.
ZEL_API ZEL_RESULT_T zel_ZoneAliasAddOwner(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONESET_T owner) {
    return addOwner(alias, owner);
}

ZEL_API ZEL_RESULT_T zel_ZoneAliasDelOwner(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONESET_T owner,
                                           int* ownerCount) {
    return delOwner(alias, owner, ownerCount);
}

// Zones and aliases follow one naming rule; the two calls differ only in the function name they
// pass on.
ZEL_API ZEL_RESULT_T zel_ZoneAliasTestName(const char* name) {
    return zel::fzs::testName(name, __func__);
}

}  // extern "C"
