/*
 * Serves the security database of a switch: reads go through query, changes through command. Three
 * copies are involved: configured is what is saved, edit is a working copy that one admin session
 * opens with EditConfig, and active is a snapshot taken by activate. change works on the edit
 * copy, SaveConfig puts it over configured, and CancelConfig drops it. Port bindings take another
 * path: binding stores them as pending keys of the switch database's edit. Requests are checked at
 * once, while the modification travels in the closure given to done.
 */
#include "sim/security.h"

#include <algorithm>
#include <cstdlib>

#include "sim/admin.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

// The switch's own numbers for what security refuses.
constexpr uint32_t kDuplicateSet = 166;
constexpr uint32_t kSetNotFound = 167;
constexpr uint32_t kDuplicateGroup = 171;
constexpr uint32_t kGroupNotFound = 172;
constexpr uint32_t kMemberNotFound = 178;
constexpr uint32_t kDuplicateMember = 181;
constexpr uint32_t kNoActiveSet = 182;

using Parts = std::vector<std::string>;

// "a,b,c": the items after `after` (all when it is empty), at most a page of them.
std::string page(const std::vector<std::string>& items, const std::string& after, size_t size) {
    // `after` has to be in the list: an unknown one gives an empty text. With a, b, c and size 2,
    // the first page is "a,b" and the page after b is "c". No trailing comma marks that more
    // follow.
    auto it = items.begin();
    if (!after.empty()) {
        it = std::find(items.begin(), items.end(), after);
        if (it == items.end()) return "";
        ++it;
    }
    std::string text;
    for (size_t n = 0; it != items.end() && n < size; ++it, ++n) text += (text.empty() ? "" : ",") + *it;
    return text;
}

// The map yields its names in sorted order, so successive pages continue consistently.
std::vector<std::string> names(const std::map<std::string, SecurityGroup>& groups) {
    std::vector<std::string> list;
    list.reserve(groups.size());
    for (const auto& [name, group] : groups) list.push_back(name);
    return list;
}

// Queries of one group's type and members ("<group>.GroupType", "<group>.FirstGroupMember", ...), from
// `at` on in the key's parts.
Outcome groupQuery(const SecurityDb& db, const Parts& parts, size_t at) {
    // The callers make sure that parts[at + 1] exists by asking for five parts with `at` at 3.
    auto group = db.groups.find(parts[at]);
    if (group == db.groups.end()) return refuse(kGroupNotFound);
    const auto& members = group->second.members;
    const std::string& what = parts[at + 1];
    if (what == "GroupType" && parts.size() == at + 2) return value(group->second.type);
    if (what == "FirstGroupMember" && parts.size() == at + 2) {
        return members.empty() ? refuse(smlerr::kEndOfList) : value(members.begin()->first);
    }
    if (what == "NextGroupMember" && parts.size() == at + 3) {
        // upper_bound finds the next WWN in order even if the one given is not a member: with A
        // and C, B leads to C.
        auto it = members.upper_bound(parts[at + 2]);
        return it == members.end() ? refuse(smlerr::kEndOfList) : value(it->first);
    }
    if (what == "GroupMember" && parts.size() == at + 4) {
        auto member = members.find(parts[at + 2]);
        if (member == members.end()) return refuse(kMemberNotFound);
        const SecurityMember& m = member->second;
        const std::string& field = parts[at + 3];
        if (field == "Auth") return value(m.auth);
        if (field == "Binding") return value(m.binding);
        if (field == "Hash") return value(m.hash);
        if (field == "Secret") return value(m.secret);
        if (field == "HashSecondary") return value(m.hashSecondary);
        if (field == "SecretSecondary") return value(m.secretSecondary);
    }
    return refuse(smlerr::kAttributeNotFound);
}

// A page key: "<prefix>.<size>" or "<prefix>.<size>.<after>", `at` the part of the size.
// The page holds as many items as the key asks for, at most the switch's own page size.
Outcome pageQuery(const std::vector<std::string>& items, const Parts& parts, size_t at, size_t pageSize) {
    if (parts.size() != at + 1 && parts.size() != at + 2) return refuse(smlerr::kAttributeNotFound);
    // Negative and non-numeric sizes become 0 and give an empty page; a key asking for 50 with a
    // switch page size of 20 gets 20. The max comes before the cast, since a negative int would
    // turn into a huge size_t.
    const size_t size = std::min(pageSize, static_cast<size_t>(std::max(0, std::atoi(parts[at].c_str()))));
    return value(page(items, parts.size() == at + 2 ? parts[at + 1] : "", size));
}

std::optional<Outcome> query(Context& ctx, const std::string& command) {
    const SecurityState& security = ctx.sw.security;
    const Parts parts = sml::parts(command);
    if (parts.size() < 3 || parts[0] != "Oper" || parts[1] != "Security") return std::nullopt;
    const std::string& area = parts[2];
    if (area == "SecuritySetList") {
        std::vector<std::string> sets;
        for (const auto& [name, groups] : security.configured.sets) sets.push_back(name);
        return pageQuery(sets, parts, 3, security.pageSize);
    }
    if (area == "GroupList") return pageQuery(names(security.configured.groups), parts, 3, security.pageSize);
    if (area == "SecuritySet" && parts.size() >= 6 && parts[4] == "GroupList") {
        auto set = security.configured.sets.find(parts[3]);
        if (set == security.configured.sets.end()) return refuse(kSetNotFound);
        return pageQuery(set->second, parts, 5, security.pageSize);
    }
    if (area == "ActiveSecuritySet") {
        if (!security.activeName) return refuse(kNoActiveSet);
        if (parts.size() == 3) return value(*security.activeName);
        // activate stores the set and the name together, so with a name present begin() refers to
        // that set.
        if (parts[3] == "GroupList")
            return pageQuery(security.active.sets.begin()->second, parts, 4, security.pageSize);
    }
    if (area == "Group" && parts.size() >= 5) return groupQuery(security.configured, parts, 3);
    if (area == "ActiveGroup" && parts.size() >= 5) {
        if (!security.activeName) return refuse(kNoActiveSet);
        return groupQuery(security.active, parts, 3);
    }
    if (area == "PortBinding" && parts.size() == 5 && parts[4] == "ListWWN") {
        // The whole command is the stored key; binding writes the same key through the switch
        // database's edit.
        auto list = ctx.sw.values.find(command);
        return list == ctx.sw.values.end() ? refuse(smlerr::kEndOfList) : value(list->second);
    }
    return std::nullopt;
}

// One change of the security edit's copy: the answer, and the change to make once it has its place.
Outcome change(SecurityDb& db, const Parts& parts) {
    // Existence and duplicates are tested against the copy as it is now; the closures carry out
    // the change later and refer to `db`, which therefore has to outlive them.
    const std::string kind = parts.size() > 2 ? parts[2] : "";
    if (kind == "SecuritySet" && parts.size() >= 5) {
        const std::string& name = parts[3];
        const std::string& what = parts[4];
        const bool exists = db.sets.count(name) != 0;
        if (what == "Create" && parts.size() == 5) {
            if (exists) return refuse(kDuplicateSet);
            return done([&db, name] { db.sets[name]; });
        }
        if (!exists) return refuse(kSetNotFound);
        if (what == "Delete" && parts.size() == 5) return done([&db, name] { db.sets.erase(name); });
        if ((what == "AddGroup" || what == "RemoveGroup") && parts.size() == 6) {
            const std::string& group = parts[5];
            if (db.groups.count(group) == 0) return refuse(kGroupNotFound);
            // The name exists, so operator[] inserts nothing here. The reference stays valid while
            // other sets come and go, as std::map does not move its elements.
            std::vector<std::string>& groups = db.sets[name];
            const bool in = std::find(groups.begin(), groups.end(), group) != groups.end();
            if (what == "AddGroup") {
                if (in) return refuse(kDuplicateGroup);
                return done([&groups, group] { groups.push_back(group); });
            }
            if (!in) return refuse(kGroupNotFound);
            // The search is repeated inside the closure, because an iterator taken now could be
            // invalidated by a change to the vector before it runs.
            return done([&groups, group] { groups.erase(std::find(groups.begin(), groups.end(), group)); });
        }
    }
    if (kind == "Group" && parts.size() >= 5) {
        const std::string& name = parts[3];
        const std::string& what = parts[4];
        const bool exists = db.groups.count(name) != 0;
        if (what == "Create" && parts.size() == 5) {
            if (exists) return refuse(kDuplicateGroup);
            return done([&db, name] { db.groups[name]; });
        }
        if (!exists) return refuse(kGroupNotFound);
        SecurityGroup& group = db.groups[name];
        if (what == "Delete" && parts.size() == 5) {
            // The name is also taken out of the sets, otherwise they would list a group that no
            // longer exists, against the test AddGroup makes.
            return done([&db, name] {
                db.groups.erase(name);
                for (auto& [set, groups] : db.sets) std::erase(groups, name);
            });
        }
        if (what == "GroupType" && parts.size() == 6)
            return done([&group, type = parts[5]] { group.type = type; });
        if (what == "AddGroupMember" && parts.size() == 6) {
            if (group.members.count(parts[5]) != 0) return refuse(kDuplicateMember);
            return done([&group, wwn = parts[5]] { group.members[wwn]; });
        }
        if (what == "RemGroupMember" && parts.size() == 6) {
            if (group.members.count(parts[5]) == 0) return refuse(kMemberNotFound);
            return done([&group, wwn = parts[5]] { group.members.erase(wwn); });
        }
        if (what == "GroupMember" && parts.size() == 8) {
            auto member = group.members.find(parts[5]);
            if (member == group.members.end()) return refuse(kMemberNotFound);
            SecurityMember& m = member->second;
            const std::string& field = parts[6];
            // The pointer leads into the member's map element, so it holds until that member or
            // its group is removed or the whole edit is dropped.
            std::string* target = field == "Auth"              ? &m.auth
                                  : field == "Binding"         ? &m.binding
                                  : field == "Hash"            ? &m.hash
                                  : field == "Secret"          ? &m.secret
                                  : field == "HashSecondary"   ? &m.hashSecondary
                                  : field == "SecretSecondary" ? &m.secretSecondary
                                                               : nullptr;
            if (target != nullptr) return done([target, v = parts[7]] { *target = v; });
        }
    }
    return refuse(smlerr::kAttributeNotFound);
}

Outcome activate(SecurityState& security, const std::string& name) {
    // The set comes from configured, so changes still in an edit have no effect until they are
    // saved.
    auto set = security.configured.sets.find(name);
    if (set == security.configured.sets.end()) return refuse(kSetNotFound);
    return done([&security, name, groups = set->second] {
        // The snapshot is built aside and then moved in whole. It holds copies of the groups, so
        // later changes to configured leave the active set as it is until the next activation.
        SecurityDb active;
        active.sets[name] = groups;
        for (const std::string& group : groups) active.groups[group] = security.configured.groups[group];
        security.active = std::move(active);
        security.activeName = name;
    });
}

// "Cmd.Security.PortBinding.<port>.AddWWN.<wwn>" and RemoveWWN, held in the switch database's edit.
Outcome binding(Context& ctx, const Parts& parts) {
    if (parts.size() != 6) return refuse(smlerr::kAttributeNotFound);
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    // This is the switch database's edit, not the security one. The test has to come before the
    // dereference below.
    if (!inEdit(ctx, kSwitchDatabase)) return refuse(smlerr::kNotEdit);
    Edit& edit = *ctx.sw.edits[kSwitchDatabase];
    const std::string key = "Oper.Security.PortBinding." + parts[3] + ".ListWWN";
    std::string list;
    // A pending list wins over the saved one so that changes within one edit add up: with "A"
    // saved, adding B and then C leaves "A,B" and then "A,B,C" pending.
    if (auto pending = edit.pending.find(key); pending != edit.pending.end()) {
        list = pending->second;
    } else if (auto saved = ctx.sw.values.find(key); saved != ctx.sw.values.end()) {
        list = saved->second;
    }
    std::vector<std::string> wwns;
    for (size_t start = 0; start < list.size();) {
        // find returns npos after the last comma, and min turns that into the end of the text.
        // Empty pieces are skipped: "A,,B" gives A and B.
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) wwns.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    const auto found = std::find(wwns.begin(), wwns.end(), parts[5]);
    if (parts[4] == "AddWWN") {
        if (found != wwns.end()) return refuse(kDuplicateMember);
        wwns.push_back(parts[5]);
    } else if (parts[4] == "RemoveWWN") {
        if (found == wwns.end()) return refuse(kMemberNotFound);
        wwns.erase(found);
    } else {
        return refuse(smlerr::kAttributeNotFound);
    }
    std::string text;
    for (const std::string& wwn : wwns) text += (text.empty() ? "" : ",") + wwn;
    // The whole list is stored, not the difference, so the next command can start from it.
    return done([&edit, key, text] { edit.pending[key] = text; });
}

std::optional<Outcome> command(Context& ctx, const std::string& command) {
    if (!sml::startsWith(command, "Cmd.Security.")) return std::nullopt;
    SecurityState& security = ctx.sw.security;
    const Parts parts = sml::parts(command);
    // Bindings leave before the tests on security.edit, as they need no security edit.
    if (parts.size() >= 4 && parts[2] == "PortBinding") return binding(ctx, parts);
    // An edit lives only as long as its session's admin mode.
    if (security.edit && ctx.sw.adminHolder != security.editSession) security.edit.reset();
    // A stale edit is dropped before this point, so a new admin session can open its own instead
    // of meeting kAlreadyInConfigMode.
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    const uint64_t id = ctx.session.id;
    const bool editing = security.edit && security.editSession == id;
    if (command == "Cmd.Security.EditConfig") {
        if (security.edit) return refuse(smlerr::kAlreadyInConfigMode);
        return done([&security, id] {
            security.edit = security.configured;
            security.editSession = id;
        });
    }
    if (command == "Cmd.Security.SaveConfig" || command == "Cmd.Security.CancelConfig") {
        if (!editing) return refuse(smlerr::kNotEdit);
        const bool save = command == "Cmd.Security.SaveConfig";
        return done([&security, save] {
            // active is left alone: a saved change reaches it with the next Activate.
            if (save) security.configured = *security.edit;
            security.edit.reset();
        });
    }
    // Deactivate and Activate come before the editing test, since they act on configured and
    // active and need admin mode but no edit.
    if (command == "Cmd.Security.SecuritySet.Deactivate") {
        if (!security.activeName) return refuse(kNoActiveSet);
        return done([&security] {
            security.activeName.reset();
            security.active = {};
        });
    }
    if (parts.size() == 5 && parts[2] == "SecuritySet" && parts[4] == "Activate")
        return activate(security, parts[3]);
    if (!editing) return refuse(smlerr::kNotEdit);
    return change(*security.edit, parts);
}

}  // namespace

std::optional<Outcome> securityCommand(Context& ctx, const std::string& text, bool set) {
    return set ? command(ctx, text) : query(ctx, text);
}

}  // namespace zel::sim
