// The calls that add members to, or remove them from, a zone or an alias on the switch: their argument
// checks, and the zoning edit of one command per member.
#include "zoning/zel_fzs_members.h"

#include <string>
#include <vector>

#include "zoning/zel_fzs_edit.h"

namespace {

using zel::Call;
using zel::fzs::Holder;

ZEL_RESULT_T memberArguments(const Call& call, const char* name, const char* what, int memberCount,
                             const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                             const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids) {
    ZEL_TRY(call.notNull(name, what));
    if (memberCount > 0) {
        ZEL_TRY(call.notNull(types, "pMemberTypes"));
        ZEL_TRY(call.notNull(ids, "pMemberIDs"));
    }
    return zel::fzs::nameArgument(call, name, what);
}

ZEL_RESULT_T validateMembers(const Call& call, Holder holder, int memberCount,
                             const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                             const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids) {
    for (int i = 0; i < memberCount; ++i) {
        const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T& id = ids[i];
        switch (types[i]) {
            case ZEL_ZMT_UNKNOWN:
            case ZEL_ZMT_NODENAME:
                return call.value(false, "invalid member type");
            case ZEL_ZMT_ALIASNAME:
                // An alias cannot hold an alias.
                if (holder == Holder::kAlias) return call.value(false, "invalid member type");
                ZEL_TRY(call.value(
                    zel_ZoneAliasTestName(std::string(zel::fzs::nameOf(id.AliasName)).c_str()) == ZEL_SUCCESS,
                    "invalid alias name"));
                break;
            case ZEL_ZMT_DOMAIN_PORT:
                ZEL_TRY(call.value(id.DomainPortID.DomainId != 0, "0 domain ID"));
                break;
            case ZEL_ZMT_NODEPORTID:
                ZEL_TRY(call.value(id.NodePortID[0] != 0, "0 domain ID"));
                break;
            default:
                break;
        }
    }
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::fzs {

ZEL_RESULT_T memberCall(const char* functionName, ZEL_CONNECTION_T* connection, const char* name,
                        const char* what, std::optional<Holder> checked, int memberCount,
                        const ZEL_FZS_ZONEMEMBER_TYPE_T* types, const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids,
                        MemberWorker worker) {
    return entry(functionName, connection, [&](Call& call) {
        ZEL_TRY(memberArguments(call, name, what, memberCount, types, ids));
        if (checked) ZEL_TRY(validateMembers(call, *checked, memberCount, types, ids));
        ZEL_TRY(call.notDeferred());
        return worker(connection, name, memberCount, types, ids);
    });
}

ZEL_RESULT_T memberEdit(ZEL_CONNECTION_T* connection, const std::string& head, const char* name,
                        const char* verb, int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* types,
                        const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids, const char* functionName) {
    if (memberCount <= 0) return ZEL_SUCCESS;
    std::vector<std::string> commands;
    commands.reserve(static_cast<std::size_t>(memberCount));
    for (int i = 0; i < memberCount; ++i) {
        MemberText text;
        ZEL_TRY(memberText(types[i], ids[i], text, functionName));
        commands.push_back(head + name + "." + verb + "." + text);
    }
    return zoningEdit(connection, [&] { return sendGroup(connection, commands); });
}

}  // namespace zel::fzs
