// The zoning reads the edits stand on: name and member lists paged from the switch, and the hand-out of
// what they collected.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/zel_connection.h"
#include "zel/zoning.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlGetZonesetList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                           ZEL_FZS_ZONESET_NAME_T** ppZonesetNames);
ZEL_API ZEL_RESULT_T zel_smlGetZoneList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                        ZEL_FZS_ZONE_NAME_T** ppZoneNames);
ZEL_API ZEL_RESULT_T zel_smlGetZonesetZoneList(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                               int* pNameCount, ZEL_FZS_ZONE_NAME_T** ppZoneNames);
ZEL_API ZEL_RESULT_T zel_smlGetZoneMemberList(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                              int zoneIsActive, int* pMemberCount,
                                              ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs);
ZEL_API ZEL_RESULT_T zel_smlGetActiveZonesetName(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_FZS_ZONESET_NAME_T* pActiveName);

ZEL_EXTERN_C_END

namespace zel::fzs {

// The names of a zone set's zones, inside a zone set removal.
ZEL_RESULT_T zonesetZones(ZEL_CONNECTION_T* connection, const char* zonesetName,
                          std::vector<std::string>& names);
// The orphan zones: every zone no zone set holds, in the zone list's order.
ZEL_RESULT_T orphanZones(ZEL_CONNECTION_T* connection, std::vector<std::string>& names);

// The key of the page after one whose cursor is `cursor`: the list's first key, "." and the cursor;
// nothing for an empty cursor, which would ask the first page again.
std::optional<std::string> nextPageKey(const std::string& first, std::string_view cursor);

// Hands `names` out as an array of 65-character slots; count 0 and NULL when empty or out of memory.
ZEL_RESULT_T handOutNames(const std::vector<std::string>& names, char (**list)[sizeof(ZEL_FZS_ZONE_NAME_T)],
                          int* count);

// Collected members of a list, handed out as the two parallel arrays.
struct MemberList {
    std::vector<ZEL_FZS_ZONEMEMBER_TYPE_T> types;
    std::vector<ZEL_FZS_ZONEMEMBER_IDENTIFIER_T> ids;
    bool repeated = false;  // the switch repeated a member, which ended the list

    // Whether the switch repeats a member already collected (same type and all 68 identifier bytes).
    bool holds(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id) const;
    ZEL_RESULT_T handOut(int* count, ZEL_FZS_ZONEMEMBER_TYPE_T** types,
                         ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ids) const;
};

// Reads the member pages that begin with the key `first` into `members`, each item by its type
// character or, `byLength`, by the length of its value. An item that does not convert is passed over; a
// page whose last member repeats one collected ends the list with ZEL_ERR_FAILED, traced under
// `functionName`, and sets `members.repeated`.
ZEL_RESULT_T readMembers(ZEL_CONNECTION_T* connection, const std::string& first, bool byLength,
                         MemberList& members, const char* functionName);

}  // namespace zel::fzs
