// Members handed to the switch as two parallel arrays: the four public calls that add or remove them and
// the zoning edit that carries them.
#pragma once

#include <optional>
#include <string>

#include "session/zel_connection.h"
#include "zel/zoning.h"

namespace zel::fzs {

// Whose members an add call checks, which decides whether an alias member may stand among them.
enum class Holder { kZone, kAlias };

// The worker of a member call.
using MemberWorker = ZEL_RESULT_T (*)(ZEL_CONNECTION_T* connection, const char* name, int memberCount,
                                      const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                                      const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids);

// A public call that adds members to, or removes them from, the zone or alias `name` (the argument
// `what`): the zoning entry; the name, then the arrays when there are members, then the name's length
// and form; for an add (`checked` names the holder) each member in array order, ZEL_ERR_INVALID_VALUE for
// the first the holder cannot take; the deferred check; then `worker`.
ZEL_RESULT_T memberCall(const char* functionName, ZEL_CONNECTION_T* connection, const char* name,
                        const char* what, std::optional<Holder> checked, int memberCount,
                        const ZEL_FZS_ZONEMEMBER_TYPE_T* types, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids,
                        MemberWorker worker);

// The member edit: no traffic for no members, else one zoning edit holding one command per member,
// "<head><name>.<verb>.<member text>". A member that cannot travel gives ZEL_ERR_INVALID_VALUE, traced
// under `functionName`, before anything is sent.
ZEL_RESULT_T memberEdit(ZEL_CONNECTION_T* connection, const std::string& head, const char* name,
                        const char* verb, int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                        const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids, const char* functionName);

}  // namespace zel::fzs
