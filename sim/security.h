// Fabric security: security sets, groups and members in a configured database that the security edit
// ("Cmd.Security.EditConfig") changes as a whole and saves or cancels, an active copy made by
// activation, and the WWNs bound to each port, changed inside an edit of the switch database.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

struct Context;
struct Outcome;

struct SecurityMember {
    std::string auth = "None";
    std::string binding = "None";
    std::string hash = "None";
    std::string secret = "0";
    std::string hashSecondary = "None";
    std::string secretSecondary = "0";
};

struct SecurityGroup {
    std::string type = "Other";
    std::map<std::string, SecurityMember> members;  // by WWN text
};

struct SecurityDb {
    std::map<std::string, std::vector<std::string>> sets;  // the groups of each set, in the order added
    std::map<std::string, SecurityGroup> groups;
};

struct SecurityState {
    SecurityDb configured;
    std::optional<SecurityDb> edit;  // the open security edit's copy
    uint64_t editSession = 0;
    std::optional<std::string> activeName;
    SecurityDb active;  // the active set's groups, as they were at activation
    size_t pageSize = 20;
};

std::optional<Outcome> securityCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
