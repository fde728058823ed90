// Members handed to the switch as two parallel arrays: their checks and their commands.
#pragma once

#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "zel/zoning.h"

namespace zel::fzs {

// Which members an add call refuses besides the types that never travel.
enum class Holder { kZone, kAlias };

// The arrays' arguments, in the order the calls check them: the name, then the arrays when there are
// members, then the name's length and form.
ZEL_RESULT_T memberArguments(const Call& call, const char* name, const char* what, int memberCount,
                             const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                             const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids);

// The members an add call refuses, in array order: ZEL_ERR_INVALID_VALUE for the first bad one.
ZEL_RESULT_T validateMembers(const Call& call, Holder holder, int memberCount,
                             const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                             const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids);

// One command per member, "<head><name>.<verb>.<member text>"; ZEL_ERR_INVALID_VALUE for a member that
// cannot travel.
ZEL_RESULT_T memberCommands(const std::string& head, const char* name, const char* verb, int memberCount,
                            const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                            const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids, std::vector<std::string>& commands,
                            const char* functionName);

// The whole member edit: no traffic for no members, else one zoning edit holding the member commands.
ZEL_RESULT_T memberEdit(ZEL_CONNECTION_T* connection, const std::string& head, const char* name,
                        const char* verb, int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                        const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids, const char* functionName);

}  // namespace zel::fzs
