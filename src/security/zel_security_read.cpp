// Reads of the security database: the set names and group lists, which the switch hands out in pages of
// 20, the members of a group, read one by one through a First/Next walk, and the active set. The
// configured side lives under "Oper.Security.SecuritySet", "Oper.Security.GroupList" and
// "Oper.Security.Group", the active one under "Oper.Security.ActiveSecuritySet" and
// "Oper.Security.ActiveGroup".
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "security/zel_security.h"
#include "session/zel_smlsingle.h"
#include "zel/convert.h"

namespace {

using zel::Answer;
using zel::key;
using zel::secret;
using zel::security::checkName;
using zel::security::kMaxName;
using zel::security::Needs;
using zel::security::securityCall;

constexpr std::size_t kMaxMemberText = 2 * sizeof(ZEL_WWN_T);
constexpr std::size_t kMaxSecretText = 2 * sizeof(ZEL_SHA1_SECRET_T);

// A text that the record cannot hold whole would be handed out cut.
ZEL_RESULT_T tooLong(const char* functionName, const char* what, std::string_view text) {
    zel::trace::error(ZEL_ERR_INVALID_RESPONSE, functionName, "%s too long: [%.*s]", what,
                      static_cast<int>(text.size()), text.data());
    return ZEL_ERR_INVALID_RESPONSE;
}

// Where a paged list starts and how it goes on after the last item L. Every key asks for pages of 20, the
// size written into it whole so that a key in a trace can be found here.
struct Pages {
    std::string first;
    std::string (*next)(const std::string& set, std::string_view last);
    std::string (*typeKey)(const char* group);  // the key of a group's type; nullptr: a list of set names
};

std::string groupType(const char* group) {
    return key("Oper.Security.Group.%s.GroupType", group).text;
}

std::string activeGroupType(const char* group) {
    return key("Oper.Security.ActiveGroup.%s.GroupType", group).text;
}

std::string nextSetPage(const std::string&, std::string_view last) {
    return key("Oper.Security.SecuritySetList.20.%s", std::string(last).c_str()).text;
}

std::string nextSetGroupsPage(const std::string& set, std::string_view last) {
    return key("Oper.Security.SecuritySet.%s.GroupList.20.%s", set.c_str(), std::string(last).c_str()).text;
}

std::string nextGroupPage(const std::string&, std::string_view last) {
    return key("Oper.Security.GroupList.20.%s", std::string(last).c_str()).text;
}

std::string nextActiveGroupPage(const std::string&, std::string_view last) {
    return key("Oper.Security.ActiveSecuritySet.GroupList.20.%s", std::string(last).c_str()).text;
}

// The names of every page, each at most 64 characters.
ZEL_RESULT_T readNames(ZEL_CONNECTION_T* connection, const char* functionName, const Pages& pages,
                       const std::string& set, std::vector<std::string>& names) {
    const zel::PagedList list{
        .first = pages.first,
        .most = zel::most::kSecurityNames,
        .end = zel::PageEnd::kEmptyPage,
        .emptyItems = zel::EmptyItems::kKept,
        .laterPage = zel::LaterPage::kFailureFails,
        .take =
            [&](zel::Page& page) {
                for (const std::string_view item : page.items) {
                    if (item.size() > kMaxName) return tooLong(functionName, "Name", item);
                    names.emplace_back(item);
                }
                return ZEL_SUCCESS;
            },
        .next = [&](const zel::Page& page) -> std::optional<std::string> {
            return pages.next(set, page.cursor());
        },
    };
    return zel::readPages(connection, list);
}

ZEL_RESULT_T readGroups(ZEL_CONNECTION_T* connection, const char* functionName, const Pages& pages,
                        const std::string& set, int* count, ZEL_SECURITY_GROUP_T** list) {
    std::vector<std::string> names;
    ZEL_TRY(readNames(connection, functionName, pages, set, names));
    std::vector<ZEL_SECURITY_GROUP_T> groups(names.size());
    char value[sizeof(ZEL_SML_STR)];
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::memcpy(groups[i].Name, names[i].data(), names[i].size());
        ZEL_TRY(zel_smlGetAttribute(connection, pages.typeKey(names[i].c_str()).c_str(), value));
        groups[i].Type = zel_smlCnvToZELSecurityType(value);
    }
    return zel::handOut(groups, list, count);
}

// The reader of one member's answer.
zel::Reader text(std::string& target) {
    return [&target](const Answer& answer) {
        target = answer.value;
        return ZEL_SUCCESS;
    };
}

// The members of a group, under "Oper.Security.Group.<name>" or "Oper.Security.ActiveGroup.<name>".
ZEL_RESULT_T readMembers(ZEL_CONNECTION_T* connection, const char* functionName, bool active,
                         const char* group, int* count, ZEL_SECURITY_MEMBER_T** list) {
    std::vector<ZEL_SECURITY_MEMBER_T> members;
    const zel::Walk walk{
        .first = active ? key("Oper.Security.ActiveGroup.%s.FirstGroupMember", group).text
                        : key("Oper.Security.Group.%s.FirstGroupMember", group).text,
        .most = zel::most::kDevices,
        .step =
            [&](const std::string& m, std::string& next) {
                if (m.size() > kMaxMemberText) return tooLong(functionName, "Member", m);
                std::string auth, binding, hash, primary, hashSecondary, secondary;
                const char* w = m.c_str();
                zel::Query query{connection};
                if (active) {
                    query.read(key("Oper.Security.ActiveGroup.%s.GroupMember.%s.Auth", group, w), text(auth));
                    query.read(key("Oper.Security.ActiveGroup.%s.GroupMember.%s.Binding", group, w),
                               text(binding));
                    query.read(key("Oper.Security.ActiveGroup.%s.GroupMember.%s.Hash", group, w), text(hash));
                    query.read(secret("Oper.Security.ActiveGroup.%s.GroupMember.%s.Secret", group, w),
                               text(primary));
                    query.read(key("Oper.Security.ActiveGroup.%s.GroupMember.%s.HashSecondary", group, w),
                               text(hashSecondary));
                    query.read(
                        secret("Oper.Security.ActiveGroup.%s.GroupMember.%s.SecretSecondary", group, w),
                        text(secondary));
                    query.answer(key("Oper.Security.ActiveGroup.%s.NextGroupMember.%s", group, w),
                                 zel::nextCursor(next));
                } else {
                    query.read(key("Oper.Security.Group.%s.GroupMember.%s.Auth", group, w), text(auth));
                    query.read(key("Oper.Security.Group.%s.GroupMember.%s.Binding", group, w), text(binding));
                    query.read(key("Oper.Security.Group.%s.GroupMember.%s.Hash", group, w), text(hash));
                    query.read(secret("Oper.Security.Group.%s.GroupMember.%s.Secret", group, w),
                               text(primary));
                    query.read(key("Oper.Security.Group.%s.GroupMember.%s.HashSecondary", group, w),
                               text(hashSecondary));
                    query.read(secret("Oper.Security.Group.%s.GroupMember.%s.SecretSecondary", group, w),
                               text(secondary));
                    query.answer(key("Oper.Security.Group.%s.NextGroupMember.%s", group, w),
                                 zel::nextCursor(next));
                }
                ZEL_TRY(query.run());
                if (primary.size() > kMaxSecretText || secondary.size() > kMaxSecretText) {
                    return tooLong(functionName, "Secret", "");
                }
                ZEL_SECURITY_MEMBER_T& member = members.emplace_back();
                zel_StrToByte(member.ID.WWN, w, static_cast<int>(m.size()));
                member.AuthenticationMode = zel_smlCnvToZELAuthentMode(auth.data());
                if (binding != "None" && !binding.empty() && binding != "0") {
                    member.BindingDomainID =
                        static_cast<ZEL_DOMAINID_T>(zel::numbers::scan(binding.c_str(), 10).asInt32());
                }
                member.PrimaryHash = zel_smlCnvToZELHash(hash.data());
                zel_smlCnvToZELSecret(member.PrimaryHash, primary.data(), &member.PrimarySecret);
                member.SecondaryHash = zel_smlCnvToZELHash(hashSecondary.data());
                zel_smlCnvToZELSecret(member.SecondaryHash, secondary.data(), &member.SecondarySecret);
                return ZEL_SUCCESS;
            },
    };
    ZEL_TRY(zel::walk(connection, walk));
    return zel::handOut(members, list, count);
}

// The checks and outputs of the two member reads.
ZEL_RESULT_T members(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, bool active, char* groupName,
                     int* pMemberCount, ZEL_SECURITY_MEMBER_T** ppMembers) {
    return securityCall(functionName, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(groupName, "groupName"));
        ZEL_TRY(call.notNull(pMemberCount, "pMemberCount"));
        ZEL_TRY(call.notNull(ppMembers, "ppMembers"));
        ZEL_TRY(checkName(call, groupName, "groupName"));
        *pMemberCount = 0;
        *ppMembers = nullptr;
        return readMembers(hSwitch, functionName, active, groupName, pMemberCount, ppMembers);
    });
}

// The checks and outputs of the three group lists.
ZEL_RESULT_T groups(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, const Pages& pages,
                    int* pGroupCount, ZEL_SECURITY_GROUP_T** ppGroups) {
    return securityCall(functionName, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pGroupCount, "pGroupCount"));
        ZEL_TRY(call.notNull(ppGroups, "ppGroups"));
        *pGroupCount = 0;
        *ppGroups = nullptr;
        return readGroups(hSwitch, functionName, pages, {}, pGroupCount, ppGroups);
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_secGetSecuritySetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                               ZEL_SECURITY_SET_NAME_T** ppSecuritySetNames) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppSecuritySetNames, "ppSecuritySetNames"));
        *pNameCount = 0;
        *ppSecuritySetNames = nullptr;
        const Pages pages{"Oper.Security.SecuritySetList.20", nextSetPage, nullptr};
        std::vector<std::string> names;
        ZEL_TRY(readNames(hSwitch, call.name(), pages, {}, names));
        struct Name {
            ZEL_SECURITY_SET_NAME_T text;
        };
        std::vector<Name> list(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            std::memcpy(list[i].text, names[i].data(), names[i].size());
        static_assert(sizeof(Name) == sizeof(ZEL_SECURITY_SET_NAME_T));
        Name* out = nullptr;
        ZEL_TRY(zel::handOut(list, &out, pNameCount));
        *ppSecuritySetNames = reinterpret_cast<ZEL_SECURITY_SET_NAME_T*>(out);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_secGetSecuritySetGroups(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName,
                                                 int* pGroupCount, ZEL_SECURITY_GROUP_T** ppGroups) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(securitySetName, "securitySetName"));
        ZEL_TRY(call.notNull(pGroupCount, "pGroupCount"));
        ZEL_TRY(call.notNull(ppGroups, "ppGroups"));
        ZEL_TRY(checkName(call, securitySetName, "securitySetName"));
        *pGroupCount = 0;
        *ppGroups = nullptr;
        const Pages pages{key("Oper.Security.SecuritySet.%s.GroupList.20", securitySetName).text,
                          nextSetGroupsPage, groupType};
        return readGroups(hSwitch, call.name(), pages, securitySetName, pGroupCount, ppGroups);
    });
}

ZEL_API ZEL_RESULT_T zel_secGetGroupList(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                         ZEL_SECURITY_GROUP_T** ppGroups) {
    const Pages pages{"Oper.Security.GroupList.20", nextGroupPage, groupType};
    return groups(__func__, hSwitch, pages, pGroupCount, ppGroups);
}

ZEL_API ZEL_RESULT_T zel_secGetActiveSecuritySetGroups(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                                       ZEL_SECURITY_GROUP_T** ppGroups) {
    const Pages pages{"Oper.Security.ActiveSecuritySet.GroupList.20", nextActiveGroupPage, activeGroupType};
    return groups(__func__, hSwitch, pages, pGroupCount, ppGroups);
}

ZEL_API ZEL_RESULT_T zel_secGetGroupMembers(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName, int* pMemberCount,
                                            ZEL_SECURITY_MEMBER_T** ppMembers) {
    return members(__func__, hSwitch, false, groupName, pMemberCount, ppMembers);
}

ZEL_API ZEL_RESULT_T zel_secGetActiveGroupMembers(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                                  int* pMemberCount, ZEL_SECURITY_MEMBER_T** ppMembers) {
    return members(__func__, hSwitch, true, groupName, pMemberCount, ppMembers);
}

ZEL_API ZEL_RESULT_T zel_secGetActiveSecuritySetName(ZEL_SWITCH_HANDLE_T hSwitch,
                                                     ZEL_SECURITY_SET_NAME_T* securitySetName) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(securitySetName, "securitySetName"));
        std::memset(*securitySetName, 0, sizeof *securitySetName);
        char value[sizeof(ZEL_SML_STR)];
        ZEL_TRY(zel_smlGetAttribute(hSwitch, "Oper.Security.ActiveSecuritySet", value));
        if (std::strlen(value) > kMaxName) return tooLong(call.name(), "Security set name", value);
        std::memcpy(*securitySetName, value, std::strlen(value));
        return ZEL_SUCCESS;
    });
}

}  // extern "C"
