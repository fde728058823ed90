// Switch setup: the accounts that the user administration keeps (with the MD5-crypt text of their
// passwords) and the users logged in, answered through the First/Next queries.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

struct Context;
struct Outcome;

struct UserAccount {
    std::string hash;  // the MD5-crypt text as the library sent it
    bool admin = false;
    int daysToExpire = 0;
};

struct SetupState {
    std::map<std::string, UserAccount> users;    // in name order
    std::vector<std::string> currentUsers;       // as the switch lists them ("name" or "name@where")
    std::optional<int> nextExpiration;           // "Cmd.Switch.Expiration.<days>" for the next AddUser
    std::optional<std::string> passwordChecked;  // the account whose old password was just confirmed
};

std::optional<Outcome> setupCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
