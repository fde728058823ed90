// Changes of the security database: sets, groups and members inside a security edit of their own
// ("Cmd.Security.EditConfig", saved or cancelled), and activation and deactivation under admin mode
// alone. Deferred activation does not hold them back: they take effect when the call returns.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_query.h"
#include "security/zel_security.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"
#include "zel/convert.h"

namespace {

using zel::Command;
using zel::key;
using zel::secret;
using zel::security::checkName;
using zel::security::Needs;
using zel::security::securityCall;

// The change of one edit: one command, or one group of commands judged together.
using Change = std::vector<Command>;

// The commands as one set group; the first refusal is the result. Nothing is sent when a command cannot
// be added.
ZEL_RESULT_T exchangeGroup(ZEL_CONNECTION_T* connection, const Change& change) {
    zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(change.size())));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (const Command& command : change) {
        ZEL_TRY(zel::sml::addCommand(group.get(), command.text.c_str(), command.secret));
    }
    ZEL_TRY(zel_smlMgExchange(connection, group.get(), zel::security::kTimeoutMs));
    return zel_smlMgVerifyResponseList(group.get());
}

ZEL_RESULT_T send(ZEL_CONNECTION_T* connection, const Change& change, bool asGroup) {
    if (asGroup) return exchangeGroup(connection, change);
    return zel_smlSetAttribute(connection, change.front().text.c_str());
}

// Admin mode, the security edit, the change, then save, or cancel when the change was refused (the
// cancel's own result does not count). A refused edit or save is not cancelled.
ZEL_RESULT_T securityEdit(ZEL_CONNECTION_T* connection, const Change& change, bool asGroup = false) {
    return zel::withAdmin(connection, [&] {
        ZEL_TRY(zel_smlSetAttribute(connection, "Cmd.Security.EditConfig"));
        ZEL_RESULT_T rc = ZEL_ERR_FAILED;
        try {
            rc = send(connection, change, asGroup);
        } catch (...) {
            zel_smlSetAttribute(connection, "Cmd.Security.CancelConfig");
            throw;
        }
        if (rc != ZEL_SUCCESS) {
            zel_smlSetAttribute(connection, "Cmd.Security.CancelConfig");
            return rc;
        }
        return zel_smlSetAttribute(connection, "Cmd.Security.SaveConfig");
    });
}

// The commands that add a member with its settings, in the order the switch takes them.
Change memberCommands(const char* group, const ZEL_SECURITY_MEMBER_T& member) {
    const std::string w = zel::wwnKey(member.ID.WWN);
    const char* m = w.c_str();
    char text[64];
    Change change;
    change.push_back(key("Cmd.Security.Group.%s.AddGroupMember.%s", group, m));
    change.push_back(key("Cmd.Security.Group.%s.GroupMember.%s.Auth.%s", group, m,
                         zel_smlCnvFromZELAuthentMode(text, member.AuthenticationMode)));
    if (member.BindingDomainID != 0) {
        change.push_back(
            key("Cmd.Security.Group.%s.GroupMember.%s.Binding.%d", group, m, member.BindingDomainID));
    }
    if (member.AuthenticationMode == ZEL_AM_NONE) return change;
    change.push_back(key("Cmd.Security.Group.%s.GroupMember.%s.Hash.%s", group, m,
                         zel_smlCnvFromZELHash(text, member.PrimaryHash)));
    change.push_back(secret("Cmd.Security.Group.%s.GroupMember.%s.Secret.%s", group, m,
                            zel_smlCnvFromZELSecret(text, member.PrimaryHash, member.PrimarySecret)));
    if (member.SecondaryHash == ZEL_HA_NONE) return change;
    change.push_back(key("Cmd.Security.Group.%s.GroupMember.%s.HashSecondary.%s", group, m,
                         zel_smlCnvFromZELHash(text, member.SecondaryHash)));
    change.push_back(secret("Cmd.Security.Group.%s.GroupMember.%s.SecretSecondary.%s", group, m,
                            zel_smlCnvFromZELSecret(text, member.SecondaryHash, member.SecondarySecret)));
    return change;
}

// Both names of a set-and-group operation: the nulls first, then each name.
ZEL_RESULT_T checkSetAndGroup(const zel::Call& call, const char* securitySetName, const char* groupName) {
    ZEL_TRY(call.notNull(securitySetName, "securitySetName"));
    ZEL_TRY(call.notNull(groupName, "groupName"));
    ZEL_TRY(checkName(call, securitySetName, "securitySetName"));
    return checkName(call, groupName, "groupName");
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_secCreateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* name) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, name, "name"));
        ZEL_TRY(call.value(name[0] != '\0', "blank security set name"));
        return securityEdit(hSwitch, {key("Cmd.Security.SecuritySet.%s.Create", name)});
    });
}

ZEL_API ZEL_RESULT_T zel_secDeleteSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* name) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, name, "name"));
        return securityEdit(hSwitch, {key("Cmd.Security.SecuritySet.%s.Delete", name)});
    });
}

ZEL_API ZEL_RESULT_T zel_secCreateGroup(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_GROUP_T group) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        // The record's name need not be terminated within it.
        const std::string name(group.Name, strnlen(group.Name, sizeof group.Name));
        ZEL_TRY(checkName(call, name.c_str(), "group.Name"));
        ZEL_TRY(call.value(!name.empty(), "blank security group name"));
        char type[16];
        const char* g = name.c_str();
        return securityEdit(
            hSwitch,
            {key("Cmd.Security.Group.%s.Create", g),
             key("Cmd.Security.Group.%s.GroupType.%s", g, zel_smlCnvFromZELSecurityType(type, group.Type))},
            true);
    });
}

ZEL_API ZEL_RESULT_T zel_secDeleteGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* name) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, name, "name"));
        return securityEdit(hSwitch, {key("Cmd.Security.Group.%s.Delete", name)});
    });
}

ZEL_API ZEL_RESULT_T zel_secAddGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName, char* groupName) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkSetAndGroup(call, securitySetName, groupName));
        return securityEdit(hSwitch,
                            {key("Cmd.Security.SecuritySet.%s.AddGroup.%s", securitySetName, groupName)});
    });
}

ZEL_API ZEL_RESULT_T zel_secRemoveGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName, char* groupName) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkSetAndGroup(call, securitySetName, groupName));
        return securityEdit(hSwitch,
                            {key("Cmd.Security.SecuritySet.%s.RemoveGroup.%s", securitySetName, groupName)});
    });
}

ZEL_API ZEL_RESULT_T zel_secAddMember(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                      ZEL_SECURITY_MEMBER_T member) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, groupName, "groupName"));
        return securityEdit(hSwitch, memberCommands(groupName, member), true);
    });
}

ZEL_API ZEL_RESULT_T zel_secRemoveMember(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                         ZEL_SECURITY_MEMBER_ID_T memberID) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, groupName, "groupName"));
        return securityEdit(hSwitch, {key("Cmd.Security.Group.%s.RemGroupMember.%s", groupName,
                                          zel::wwnKey(memberID.WWN).c_str())});
    });
}

ZEL_API ZEL_RESULT_T zel_secActivateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, securitySetName, "securitySetName"));
        // Activation and deactivation open no security edit: one command under admin mode.
        return zel::commandUnderAdmin(
            hSwitch, key("Cmd.Security.SecuritySet.%s.Activate", securitySetName).text.c_str());
    });
}

ZEL_API ZEL_RESULT_T zel_secDeactivateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch) {
    return securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call&) {
        return zel::commandUnderAdmin(hSwitch, "Cmd.Security.SecuritySet.Deactivate");
    });
}

}  // extern "C"
