// Zone sets: a name and the zones and aliases they share with other sets.
#include <algorithm>
#include <new>
#include <type_traits>

#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "zoning/zel_fzs_model.h"

namespace {

using zel::trace::line;
using zel::trace::nullArgument;

// What differs between the zone and the alias side of a set.
struct SideRow {
    const char* invalid;
    const char* alreadyThere;
    ZEL_RESULT_T alreadyThereCode;
    const char* addOwnerFailed;
    const char* delOwnerFailed;
};

constexpr SideRow kZones{"ZEL_ERR_INVALID_VALUE: zone invalid", "Zoneset already contains zone",
                         ZEL_ERR_ZONE_ALREADY_EXISTS, "ZoneAddOwner failed", "ZoneDelOwner failed"};
constexpr SideRow kAliases{"ZEL_ERR_INVALID_VALUE: alias invalid", "Zoneset already contains alias",
                           ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS, "ZoneAliasAddOwner failed",
                           "ZoneAliasDelOwner failed"};

constexpr const char* kSetInvalid = "ZEL_ERR_INVALID_VALUE: zoneset invalid";

ZEL_RESULT_T warn(ZEL_RESULT_T rc, const char* functionName, const char* text) {
    line(ZEL_TRACE_WARNINGS, functionName, "%s", text);
    return rc;
}

template <typename T>
struct Side;

template <>
struct Side<zel_zone_s> {
    static constexpr const SideRow& row = kZones;
    static auto& list(zel_zoneset_s& set) { return set.ZoneList; }
    static auto& index(zel_zoneset_s& set) { return set.zoneIndex; }
    static ZEL_RESULT_T addOwner(zel_zone_s* zone, zel_zoneset_s* set) { return zel_ZoneAddOwner(zone, set); }
    static ZEL_RESULT_T delOwner(zel_zone_s* zone, zel_zoneset_s* set, int* left) {
        return zel_ZoneDelOwner(zone, set, left);
    }
    static ZEL_RESULT_T destroy(zel_zone_s* zone) {
        void* handle = zone;
        return zel_ZoneDestroy(&handle);
    }
};

template <>
struct Side<zel_zonealias_s> {
    static constexpr const SideRow& row = kAliases;
    static auto& list(zel_zoneset_s& set) { return set.AliasList; }
    static auto& index(zel_zoneset_s& set) { return set.aliasIndex; }
    static ZEL_RESULT_T addOwner(zel_zonealias_s* alias, zel_zoneset_s* set) {
        return zel_ZoneAliasAddOwner(alias, set);
    }
    static ZEL_RESULT_T delOwner(zel_zonealias_s* alias, zel_zoneset_s* set, int* left) {
        return zel_ZoneAliasDelOwner(alias, set, left);
    }
    static ZEL_RESULT_T destroy(zel_zonealias_s* alias) {
        void* handle = alias;
        return zel_ZoneAliasDestroy(&handle);
    }
};

template <typename T>
ZEL_RESULT_T add(void* setHandle, void* objectHandle, const char* functionName) {
    using S = Side<T>;
    if (setHandle == nullptr) return nullArgument(functionName, "zoneset");
    if (objectHandle == nullptr)
        return nullArgument(functionName, std::is_same_v<T, zel_zone_s> ? "zone" : "alias");
    auto* set = zel::fzs::as<zel_zoneset_s>(setHandle);
    if (set == nullptr) return warn(ZEL_ERR_INVALID_VALUE, functionName, kSetInvalid);
    T* object = zel::fzs::as<T>(objectHandle);
    if (object == nullptr) {
        // A wrong zone is reported with the text of a wrong set; only the alias side names its object.
        return warn(ZEL_ERR_INVALID_VALUE, functionName,
                    std::is_same_v<T, zel_zone_s> ? kSetInvalid : S::row.invalid);
    }
    const std::string_view name = zel::fzs::nameOf(object->Name);
    if (S::index(*set).contains(name)) {
        line(ZEL_TRACE_ERRS, functionName, "%s", S::row.alreadyThere);
        return S::row.alreadyThereCode;
    }
    try {
        zel::fzs::roomForOne(S::list(*set));
        S::index(*set).emplace(name, object);
    } catch (const std::bad_alloc&) {
        line(ZEL_TRACE_ERRS, functionName, "PtrListAddItem failed");
        return ZEL_ERR_FAILED;
    }
    S::list(*set).push_back(object);
    if (S::addOwner(object, set) != ZEL_SUCCESS) {
        S::list(*set).pop_back();
        zel::fzs::eraseName(S::index(*set), name);
        line(ZEL_TRACE_ERRS, functionName, "%s", S::row.addOwnerFailed);
        return ZEL_ERR_FAILED;
    }
    return ZEL_SUCCESS;
}

template <typename T>
ZEL_RESULT_T remove(void* setHandle, void* objectHandle, const char* functionName) {
    using S = Side<T>;
    if (setHandle == nullptr) return nullArgument(functionName, "zoneset");
    if (objectHandle == nullptr)
        return nullArgument(functionName, std::is_same_v<T, zel_zone_s> ? "zone" : "alias");
    auto* set = zel::fzs::as<zel_zoneset_s>(setHandle);
    if (set == nullptr) return warn(ZEL_ERR_INVALID_VALUE, functionName, kSetInvalid);
    T* object = zel::fzs::as<T>(objectHandle);
    if (object == nullptr) return warn(ZEL_ERR_INVALID_VALUE, functionName, S::row.invalid);
    auto& list = S::list(*set);
    const auto at = std::find(list.begin(), list.end(), object);
    if (at == list.end()) {
        line(ZEL_TRACE_ERRS, functionName, "PtrListRemoveItem failed");
        return ZEL_ERR_MEMBER_NOT_FOUND;
    }
    list.erase(at);
    zel::fzs::eraseName(S::index(*set), zel::fzs::nameOf(object->Name));
    if (S::delOwner(object, set, nullptr) != ZEL_SUCCESS) {
        line(ZEL_TRACE_ERRS, functionName, "%s", S::row.delOwnerFailed);
        return ZEL_ERR_FAILED;
    }
    return ZEL_SUCCESS;
}

// Gives up every object of one side, destroying those that no other set holds.
template <typename T>
void release(zel_zoneset_s& set) {
    using S = Side<T>;
    auto& list = S::list(set);
    for (T* object : list) {
        int left = 0;
        if (S::delOwner(object, &set, &left) == ZEL_SUCCESS && left == 0) S::destroy(object);
    }
    list.clear();
    S::index(set).clear();
}

template <typename T>
T* at(void* setHandle, int index, const char* functionName) {
    auto* set = zel::fzs::as<zel_zoneset_s>(setHandle);
    if (set == nullptr) return nullptr;
    const auto& list = Side<T>::list(*set);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        line(ZEL_TRACE_ERRS, functionName, "Index out of range");
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

template <typename T>
T* findIn(const zel_zoneset_s& set, std::string_view name) {
    auto& index = Side<T>::index(const_cast<zel_zoneset_s&>(set));
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

template <typename T>
T* findByName(void* setHandle, const char* name) {
    auto* set = zel::fzs::as<zel_zoneset_s>(setHandle);
    if (set == nullptr || name == nullptr || std::strlen(name) > zel::fzs::kMaxName) return nullptr;
    return findIn<T>(*set, name);
}

}  // namespace

namespace zel::fzs {

zel_zone_s* findZone(const zel_zoneset_s& set, std::string_view name) {
    return findIn<zel_zone_s>(set, name);
}

zel_zonealias_s* findAlias(const zel_zoneset_s& set, std::string_view name) {
    return findIn<zel_zonealias_s>(set, name);
}

}  // namespace zel::fzs

extern "C" {

ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreate(const char* name) {
    if (name == nullptr) return nullptr;
    if (std::strlen(name) > zel::fzs::kMaxName) {
        line(ZEL_TRACE_ERRS, __func__, "Invalid value");
        return nullptr;
    }
    if (zel::fzs::testName(name, __func__) != ZEL_SUCCESS) {
        line(ZEL_TRACE_ERRS, __func__, "Invalid Name");
        return nullptr;
    }
    auto* set = new (std::nothrow) zel_zoneset_s;
    if (set == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, " PtrList Create failed");
        return nullptr;
    }
    zel::fzs::storeName(set->Name, name);
    return set;
}

ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreateCopy(ZEL_FZS_ZONESET_T originalZoneset, const char* name) {
    auto* source = zel::fzs::as<zel_zoneset_s>(originalZoneset);
    if (source == nullptr || name == nullptr) return nullptr;
    if (std::strlen(name) > zel::fzs::kMaxName) {
        line(ZEL_TRACE_ERRS, __func__, "Invalid value");
        return nullptr;
    }
    if (zel::fzs::nameOf(source->Name) == name) {
        line(ZEL_TRACE_ERRS, __func__, "Duplicate Names");
        return nullptr;
    }
    void* made = zel_ZonesetCreate(name);
    if (made == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "ZonesetCreate failed");
        return nullptr;
    }
    bool ok = true;
    for (zel_zone_s* zone : source->ZoneList) {
        if (ok && zel_ZonesetAddZone(made, zone) != ZEL_SUCCESS) {
            line(ZEL_TRACE_ERRS, __func__, "zel_ZonesetAddZone failed");
            ok = false;
        }
    }
    for (zel_zonealias_s* alias : source->AliasList) {
        if (ok && zel_ZonesetAddAlias(made, alias) != ZEL_SUCCESS) {
            line(ZEL_TRACE_ERRS, __func__, "zel_ZonesetAddAlias failed");
            ok = false;
        }
    }
    if (!ok) zel_ZonesetDestroy(&made);
    return made;
}

ZEL_API ZEL_RESULT_T zel_ZonesetDestroy(ZEL_FZS_ZONESET_T* pZoneset) {
    if (pZoneset == nullptr) return nullArgument(__func__, "pZoneset");
    auto* set = zel::fzs::as<zel_zoneset_s>(*pZoneset);
    if (set == nullptr)
        return warn(ZEL_ERR_INVALID_VALUE, __func__, "ZEL_ERR_INVALID_VALUE: pZonest invalid");
    release<zel_zonealias_s>(*set);
    release<zel_zone_s>(*set);
    set->Key = 0;
    delete set;
    *pZoneset = nullptr;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ZonesetGetName(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONESET_NAME_T* pName) {
    if (zoneset == nullptr) return nullArgument(__func__, "zoneset");
    if (pName == nullptr) return nullArgument(__func__, "pName");
    const auto* set = zel::fzs::as<zel_zoneset_s>(zoneset);
    if (set == nullptr) return warn(ZEL_ERR_INVALID_VALUE, __func__, kSetInvalid);
    std::memcpy(*pName, set->Name, sizeof *pName);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ZonesetSetName(ZEL_FZS_ZONESET_T zoneset, const char* name) {
    if (zoneset == nullptr) return nullArgument(__func__, "zoneset");
    if (name == nullptr) return nullArgument(__func__, "name");
    auto* set = zel::fzs::as<zel_zoneset_s>(zoneset);
    if (set == nullptr) return warn(ZEL_ERR_INVALID_VALUE, __func__, kSetInvalid);
    if (std::strlen(name) > zel::fzs::kMaxName)
        return warn(ZEL_ERR_STRING_TOO_LARGE, __func__, "ZEL_ERR_STRING_TOO_LARGE: name");
    ZEL_TRY(zel::fzs::testName(name, __func__));
    zel::fzs::storeName(set->Name, name);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ZonesetTestName(const char* name) {
    return zel::fzs::testName(name, __func__);
}

ZEL_API int zel_ZonesetGetZoneCount(ZEL_FZS_ZONESET_T zoneset) {
    const auto* set = zel::fzs::as<zel_zoneset_s>(zoneset);
    return set == nullptr ? 0 : static_cast<int>(set->ZoneList.size());
}

ZEL_API int zel_ZonesetGetAliasCount(ZEL_FZS_ZONESET_T zoneset) {
    const auto* set = zel::fzs::as<zel_zoneset_s>(zoneset);
    return set == nullptr ? 0 : static_cast<int>(set->AliasList.size());
}

ZEL_API ZEL_RESULT_T zel_ZonesetAddZone(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONE_T zone) {
    return add<zel_zone_s>(zoneset, zone, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZonesetRemoveZone(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONE_T zone) {
    return remove<zel_zone_s>(zoneset, zone, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZonesetAddAlias(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONEALIAS_T alias) {
    return add<zel_zonealias_s>(zoneset, alias, __func__);
}

ZEL_API ZEL_RESULT_T zel_ZonesetRemoveAlias(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONEALIAS_T alias) {
    return remove<zel_zonealias_s>(zoneset, alias, __func__);
}

ZEL_API ZEL_FZS_ZONE_T zel_ZonesetFindZone(ZEL_FZS_ZONESET_T zoneset, const char* name) {
    return findByName<zel_zone_s>(zoneset, name);
}

ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZonesetFindAlias(ZEL_FZS_ZONESET_T zoneset, const char* name) {
    return findByName<zel_zonealias_s>(zoneset, name);
}

ZEL_API ZEL_FZS_ZONE_T zel_ZonesetListZones(ZEL_FZS_ZONESET_T zoneset, int zoneindex) {
    return at<zel_zone_s>(zoneset, zoneindex, __func__);
}

ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZonesetListAliases(ZEL_FZS_ZONESET_T zoneset, int zoneindex) {
    return at<zel_zonealias_s>(zoneset, zoneindex, __func__);
}

}  // extern "C"
