// Names and members read page by page from the zone server, without building objects: the zone sets,
// the zones, the zones of one zone set, the members of one zone, the active zone set's name, and the
// orphan zones computed from them.
//
// Every page after the first is asked with the list's key, "." and the page's cursor. A list is handed
// out only once it is complete and the zoning context is back as it was.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"
#include "zoning/zel_fzs_reads.h"
#include "zoning/zel_fzs_wire.h"

namespace {

using zel::EmptyItems;
using zel::Page;
using zel::PagedList;
using zel::PageEnd;

constexpr int kNamePage = 2000;
constexpr int kMemberPage = 1024;
constexpr unsigned int kMemberListRevision = 0x01020000;

// A page of names. A name longer than a slot is refused rather than cut: a cut name may be another
// zone's, and these lists feed deletions.
ZEL_RESULT_T takeNames(const Page& page, std::vector<std::string>& names, const char* functionName) {
    for (std::string_view name : page.items) {
        if (name.size() > zel::fzs::kMaxName) {
            zel::trace::error(ZEL_ERR_INVALID_RESPONSE, functionName, "Name longer than %d characters",
                              static_cast<int>(zel::fzs::kMaxName));
            return ZEL_ERR_INVALID_RESPONSE;
        }
        names.emplace_back(name);
    }
    return ZEL_SUCCESS;
}

// The names of a list, read under the worker `functionName`.
ZEL_RESULT_T readNames(ZEL_CONNECTION_T* connection, std::string first, PageEnd end, EmptyItems emptyItems,
                       std::vector<std::string>& names, const char* functionName) {
    PagedList list;
    list.first = std::move(first);
    list.most = zel::most::kZoningNames;
    list.end = end;
    list.emptyItems = emptyItems;
    list.take = [&names, functionName](Page& page) { return takeNames(page, names, functionName); };
    list.next = [&list](const Page& page) { return zel::fzs::nextPageKey(list.first, page.cursor()); };
    return zel::readPages(connection, list);
}

ZEL_RESULT_T zoneListKeys(ZEL_CONNECTION_T* connection, std::vector<std::string>& names) {
    return readNames(connection, zel::key("Oper.Zoning.ZoneList.%i", kNamePage).text, PageEnd::kEmptyPage,
                     EmptyItems::kKept, names, "zel_smlGetZoneList");
}

ZEL_RESULT_T zonesetZoneKeys(ZEL_CONNECTION_T* connection, const char* zonesetName,
                             std::vector<std::string>& names) {
    return readNames(connection, zel::key("Oper.Zoning.ZoneSet.%s.ZoneList.2000", zonesetName).text,
                     PageEnd::kEmptyPage, EmptyItems::kKept, names, "zel_smlGetZonesetZoneList");
}

// A configured read whose names are handed out only when it and the restored context succeeded.
template <typename Read>
ZEL_RESULT_T nameList(ZEL_CONNECTION_T* connection, int* pNameCount,
                      char (**ppNames)[sizeof(ZEL_FZS_ZONE_NAME_T)], Read read) {
    *pNameCount = 0;
    *ppNames = nullptr;
    std::vector<std::string> names;
    ZEL_TRY(zel::fzs::inConfiguredContext(connection, [&] { return read(names); }));
    return zel::fzs::handOutNames(names, ppNames, pNameCount);
}

}  // namespace

namespace zel::fzs {

std::optional<std::string> nextPageKey(const std::string& first, std::string_view cursor) {
    if (cursor.empty()) return std::nullopt;
    return first + "." + std::string(cursor);
}

ZEL_RESULT_T handOutNames(const std::vector<std::string>& names, char (**list)[sizeof(ZEL_FZS_ZONE_NAME_T)],
                          int* count) {
    *list = nullptr;
    *count = 0;
    if (names.empty()) return ZEL_SUCCESS;
    auto* slots = static_cast<char(*)[sizeof(ZEL_FZS_ZONE_NAME_T)]>(
        std::calloc(names.size(), sizeof(ZEL_FZS_ZONE_NAME_T)));
    if (slots == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t length = std::min(names[i].size(), kMaxName);
        names[i].copy(slots[i], length);  // the slot was cleared, so it stays terminated
    }
    *list = slots;
    *count = static_cast<int>(names.size());
    return ZEL_SUCCESS;
}

bool MemberList::holds(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) const {
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == type && sameBytes(ids[i], id)) return true;
    }
    return false;
}

ZEL_RESULT_T MemberList::handOut(int* count, ZEL_FZS_ZONEMEMBER_TYPE_T** typeList,
                                 ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** idList) const {
    int idCount = 0;
    ZEL_TRY(zel::handOut(types, typeList, count));
    if (const ZEL_RESULT_T rc = zel::handOut(ids, idList, &idCount); rc != ZEL_SUCCESS) {
        std::free(*typeList);
        *typeList = nullptr;
        *count = 0;
        return rc;
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readMembers(ZEL_CONNECTION_T* connection, const std::string& first, bool byLength,
                         MemberList& members, const char* functionName) {
    PagedList list;
    list.first = first;
    list.most = zel::most::kZoneMembers;
    list.take = [&](Page& page) {
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            ZEL_FZS_ZONEMEMBER_TYPE_T type = ZEL_ZMT_UNKNOWN;
            // Cleared for every item: bytes of an earlier member must neither be handed out nor decide
            // whether the switch repeats itself.
            ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
            if (readItem(page.items[i], byLength, type, id) != ZEL_SUCCESS) continue;
            if (i + 1 == page.items.size() && members.holds(type, id)) {
                zel::trace::error(ZEL_ERR_FAILED, functionName, "Duplicate MemberIDs from Firmware");
                members.repeated = true;
                return ZEL_ERR_FAILED;
            }
            members.types.push_back(type);
            members.ids.push_back(id);
        }
        return ZEL_SUCCESS;
    };
    list.next = [&list](const Page& page) { return nextPageKey(list.first, itemValue(page.cursor())); };
    return zel::readPages(connection, list);
}

ZEL_RESULT_T zonesetZones(ZEL_CONNECTION_T* connection, const char* zonesetName,
                          std::vector<std::string>& names) {
    return inConfiguredContext(connection, [&] { return zonesetZoneKeys(connection, zonesetName, names); });
}

ZEL_RESULT_T orphanZones(ZEL_CONNECTION_T* connection, std::vector<std::string>& names) {
    int count = 0;
    ZEL_FZS_ZONE_NAME_T* zones = nullptr;
    const ZEL_RESULT_T rc = zel_fzsGetOrphanZoneList(connection, &count, &zones);
    if (zones == nullptr) return rc;
    for (int i = 0; i < count; ++i) names.emplace_back(zones[i]);
    std::free(zones);
    return rc;
}

}  // namespace zel::fzs

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetZonesetList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                           ZEL_FZS_ZONESET_NAME_T** ppZonesetNames) {
    return nameList(pConnection, pNameCount, ppZonesetNames, [&](std::vector<std::string>& names) {
        return readNames(pConnection, "Oper.Zoning.ZoneSetList.0", PageEnd::kNoTrailingComma,
                         EmptyItems::kSkipped, names, "zel_smlGetZonesetList");
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetZoneList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                        ZEL_FZS_ZONE_NAME_T** ppZoneNames) {
    return nameList(pConnection, pNameCount, ppZoneNames,
                    [&](std::vector<std::string>& names) { return zoneListKeys(pConnection, names); });
}

ZEL_API ZEL_RESULT_T zel_smlGetZonesetZoneList(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                               int* pNameCount, ZEL_FZS_ZONE_NAME_T** ppZoneNames) {
    return nameList(pConnection, pNameCount, ppZoneNames, [&](std::vector<std::string>& names) {
        return zonesetZoneKeys(pConnection, zonesetName, names);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetZoneMemberList(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                              int zoneIsActive, int* pMemberCount,
                                              ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs) {
    *pMemberCount = 0;
    *ppMemberTypes = nullptr;
    *ppMemberIDs = nullptr;
    const bool active = zoneIsActive != 0;
    zel::fzs::MemberList members;
    const std::string first =
        active ? zel::key("Oper.Zoning.ActiveZone.%s.ZoneMemberList.%i", zoneName, kMemberPage).text
               : zel::key("Oper.Zoning.Zone.%s.ZoneMemberList.%i", zoneName, kMemberPage).text;
    const char* const functionName = __func__;
    const auto read = [&] {
        return zel::fzs::readMembers(pConnection, first, active, members, functionName);
    };
    const ZEL_RESULT_T rc = active ? read() : zel::fzs::inConfiguredContext(pConnection, read);
    // A repeated member ends the list with the members before it, which the caller frees.
    if (rc != ZEL_SUCCESS && !members.repeated) return rc;
    ZEL_TRY(members.handOut(pMemberCount, ppMemberTypes, ppMemberIDs));
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlGetActiveZonesetName(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_FZS_ZONESET_NAME_T* pActiveName) {
    std::array<char, zel::sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Zoning.ActiveZoneSet", value.data()));
    const std::size_t length = std::strlen(value.data());
    if (length == 0) return ZEL_ERR_NO_ACTIVE_ZONESET;
    if (length > zel::fzs::kMaxName) {
        zel::trace::error(ZEL_ERR_INVALID_RESPONSE, __func__, "Active zone set name too long");
        return ZEL_ERR_INVALID_RESPONSE;
    }
    std::memcpy(*pActiveName, value.data(), length + 1);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_fzsGetZonesetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                           ZEL_FZS_ZONESET_NAME_T** ppZonesetNames) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppZonesetNames, "ppZonesetNames"));
        return zel_smlGetZonesetList(hSwitch, pNameCount, ppZonesetNames);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                        ZEL_FZS_ZONE_NAME_T** ppZoneNames) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppZoneNames, "ppZoneNames"));
        return zel_smlGetZoneList(hSwitch, pNameCount, ppZoneNames);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZonesetZoneList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                               int* pNameCount, ZEL_FZS_ZONE_NAME_T** ppZoneNames) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(zonesetName, "zonesetName"));
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppZoneNames, "ppZoneNames"));
        ZEL_TRY(zel::fzs::nameArgument(call, zonesetName, "zonesetName"));
        return zel_smlGetZonesetZoneList(hSwitch, zonesetName, pNameCount, ppZoneNames);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneMemberList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                              int* pMemberCount, ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetRevision(hSwitch) >= kMemberListRevision, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x01020000"));
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.feature(ZEL_SF_ZONING, "ZEL_SF_ZONING"));
        ZEL_TRY(call.notNull(zoneName, "zoneName"));
        ZEL_TRY(call.notNull(pMemberCount, "pMemberCount"));
        ZEL_TRY(call.notNull(ppMemberTypes, "ppMemberTypes"));
        ZEL_TRY(call.notNull(ppMemberIDs, "ppMemberIDs"));
        ZEL_TRY(zel::fzs::nameArgument(call, zoneName, "zoneName"));
        return zel_smlGetZoneMemberList(hSwitch, zoneName, 0, pMemberCount, ppMemberTypes, ppMemberIDs);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetActiveZonesetName(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_FZS_ZONESET_NAME_T* pZonesetName) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pZonesetName, "pZonesetName"));
        std::memset(*pZonesetName, 0, sizeof *pZonesetName);
        return zel_smlGetActiveZonesetName(hSwitch, pZonesetName);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetOrphanZoneList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                              ZEL_FZS_ZONE_NAME_T** ppZoneNames) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppZoneNames, "ppZoneNames"));
        *pNameCount = 0;
        *ppZoneNames = nullptr;
        int zoneCount = 0;
        ZEL_FZS_ZONE_NAME_T* zones = nullptr;
        ZEL_TRY(zel_fzsGetZoneList(hSwitch, &zoneCount, &zones));
        if (zoneCount == 0) return ZEL_SUCCESS;
        std::vector<std::string> left(zones, zones + zoneCount);
        std::free(zones);
        int setCount = 0;
        ZEL_FZS_ZONESET_NAME_T* sets = nullptr;
        ZEL_RESULT_T rc = zel_fzsGetZonesetList(hSwitch, &setCount, &sets);
        for (int i = 0; rc == ZEL_SUCCESS && i < setCount; ++i) {
            int heldCount = 0;
            ZEL_FZS_ZONE_NAME_T* held = nullptr;
            rc = zel_fzsGetZonesetZoneList(hSwitch, sets[i], &heldCount, &held);
            for (int j = 0; j < heldCount; ++j) {
                if (const auto at = std::find(left.begin(), left.end(), held[j]); at != left.end())
                    left.erase(at);
            }
            std::free(held);
        }
        std::free(sets);
        // A failure after the zone list still hands out the list as reduced so far.
        if (const ZEL_RESULT_T handed = zel::fzs::handOutNames(left, ppZoneNames, pNameCount);
            handed != ZEL_SUCCESS)
            return handed;
        return rc;
    });
}

}  // extern "C"
