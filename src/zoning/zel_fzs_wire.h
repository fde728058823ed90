// What every zoning call on the switch shares: the zoning entry checks, the zoning context around reads
// of the configured database, and the texts that zone types and members travel as.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "client/zel_entry.h"
#include "session/zel_connection.h"
#include "sml/zel_smlmsg.h"
#include "zel/states.h"
#include "zoning/zel_fzs_model.h"

ZEL_EXTERN_C_BEGIN

// "Soft", "HardVPF", "HardACL"; "Invalid" for every other value.
ZEL_API const char* zel_smlCnvFromZELZoneType(ZEL_FZS_ZONE_TYPE_T zoneType);
// The three texts and back; NULL is ZEL_ZT_UNKNOWN, any other text ZEL_ZT_OTHER.
ZEL_API ZEL_FZS_ZONE_TYPE_T zel_smlCnvToZELZoneType(const char* sml);
// The member's value text into dest (65 bytes), cleared first: a WWN as 16 digits, a domain and port as
// "%2.2x%2.2x", an FC address as 6 digits, an alias by name; "Invalid" for the other types.
ZEL_API char* zel_smlCnvFromZELZoneMember(char* dest, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                          ZEL_FZS_ZONEMEMBER_IDENTIFIER_T memberID);
// One configured member list item: a type character ('1' to '4'), one character not read, the value.
ZEL_API ZEL_RESULT_T zel_smlCnvToZELZoneMember(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID, const char* name);
// One value of the active zone set, typed by its length (16, 6 or 4); ZEL_ERR_FAILED for another.
ZEL_API ZEL_RESULT_T zel_smlCnvToZELZoneMemberByLen(ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                                    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberID,
                                                    const char* name);
// Switches the session's zoning context, first reading the current one into oldContext when given.
ZEL_API ZEL_RESULT_T setZoningContext(ZEL_CONNECTION_T* pConnection, ZEL_ZONING_CONTEXT_T newContext,
                                      ZEL_ZONING_CONTEXT_T* oldContext);

ZEL_EXTERN_C_END

namespace zel::fzs {

inline constexpr int kMaxPort = 4095;          // the largest port a domain and port member can name
inline constexpr std::size_t kItemPrefix = 2;  // a member item's type character and the one after it
inline constexpr unsigned int kZoneTypeRevision = 0x01030000;  // zone types travel from here on

using MemberText = char[sizeof(ZEL_FZS_ALIAS_NAME_T)];

// A member item's value, the cursor of the page it ends: empty for an item without one.
inline std::string_view itemValue(std::string_view item) {
    return item.size() < kItemPrefix ? std::string_view() : item.substr(kItemPrefix);
}

// One member item of a list into a cleared identifier: an item of the configured database by its type
// character, one of the active zone set by the length of its value (ZEL_ERR_FAILED without a value).
ZEL_RESULT_T readItem(std::string_view item, bool byLength, ZEL_FZS_ZONEMEMBER_TYPE_T& type,
                      ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id);

// The member's value text for a command. ZEL_ERR_INVALID_VALUE for what would name something else or
// change the command: a port outside 0 to 4095 (a longer number reads as an FC address) and an alias
// name that breaks the name rule.
ZEL_RESULT_T memberText(ZEL_FZS_ZONEMEMBER_TYPE_T type, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id,
                        MemberText& text, const char* functionName);

// A zone, alias or zone set name argument: present, at most 64 characters, and one key component.
ZEL_RESULT_T nameArgument(const Call& call, const char* name, const char* what);

// A zoning call: call trace, handle, transparent mode and the zoning feature, then `body(call)` for the
// call's own checks and its worker.
template <typename Body>
ZEL_RESULT_T entry(const char* functionName, ZEL_CONNECTION_T* connection, Body&& body) noexcept {
    return zel::entry(functionName, connection, [&](Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.feature(ZEL_SF_ZONING, "ZEL_SF_ZONING"));
        return body(call);
    });
}

// Runs `body`, a read of the configured database, in the configured zoning context when the switch has
// zoning contexts, and restores the context it found on every way out. A failure to switch is the
// result and `body` does not run; the restore's failure counts only when `body` succeeded.
template <typename Body>
ZEL_RESULT_T inConfiguredContext(ZEL_CONNECTION_T* connection, Body&& body) {
    if (zel_connCheckFeature(connection, ZEL_SF_ZONING_CONTEXT) != ZEL_SUCCESS)
        return std::forward<Body>(body)();
    ZEL_ZONING_CONTEXT_T old = ZEL_ZCONTEXT_UNKNOWN;
    ZEL_TRY(setZoningContext(connection, ZEL_ZCONTEXT_CONFIGURED, &old));
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = std::forward<Body>(body)();
    } catch (...) {
        setZoningContext(connection, old, nullptr);
        throw;
    }
    const ZEL_RESULT_T restored = setZoningContext(connection, old, nullptr);
    return rc != ZEL_SUCCESS ? rc : restored;
}

}  // namespace zel::fzs
