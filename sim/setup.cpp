/*
 * Answers queries about a switch's user administration and carries out changes to it.
 * setupCommand() sends a query to query() and a setting to command(), which parse the key text and
 * look up the account in SetupState. Changes are checked at once but made in callables handed to
 * done(). Two changes take a pair of commands linked through SetupState: an expiration set
 * beforehand goes to the next account added, and a new password is accepted only after the old one
 * was confirmed for the same account.
 */
#include "sim/setup.h"

#include <charconv>

#include "sim/admin.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

// The command's text after `prefix`, when it begins with it.
std::optional<std::string> after(const std::string& command, const std::string& prefix) {
    if (!sml::startsWith(command, prefix)) return std::nullopt;
    return command.substr(prefix.size());
}

// "<name>.<rest>" split at the first dot.
std::optional<std::pair<std::string, std::string>> nameAndRest(const std::string& text) {
    // Splitting at the first dot means a name cannot hold one, while the rest may hold several or
    // be empty: "bob." gives "bob" and "".
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return std::make_pair(text.substr(0, dot), text.substr(dot + 1));
}

// The whole text must be a number that fits an int: "30" and "-5" pass, while "", "30d" and "+5"
// are refused.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> flag(const std::string& text) {
    if (text == "True") return true;
    if (text == "False") return false;
    return std::nullopt;
}

// The account after `name` in name order, or the end of the list.
Outcome nextUser(const SetupState& setup, const std::string& name) {
    // `name` need not exist, so a walk survives the deletion of the account it stands on. With
    // amy, bob and eve, both "bob" and "carl" lead to eve, and "eve" ends the list.
    const auto next = setup.users.upper_bound(name);
    return next == setup.users.end() ? refuse(smlerr::kEndOfList) : value(next->first);
}

// Follows list order, not name order, and unlike nextUser() refuses an entry that is not listed.
// The first equal entry counts, so a walk relies on the entries being distinct.
Outcome nextCurrent(const SetupState& setup, const std::string& entry) {
    for (std::size_t i = 0; i < setup.currentUsers.size(); ++i) {
        if (setup.currentUsers[i] != entry) continue;
        return i + 1 < setup.currentUsers.size() ? value(setup.currentUsers[i + 1])
                                                 : refuse(smlerr::kEndOfList);
    }
    return refuse(smlerr::kBadValue);
}

std::optional<Outcome> query(SetupState& setup, const std::string& command) {
    if (command == "Oper.Switch.FirstPotentialUser") {
        return setup.users.empty() ? refuse(smlerr::kEndOfList) : value(setup.users.begin()->first);
    }
    if (auto name = after(command, "Oper.Switch.NextPotentialUser.")) return nextUser(setup, *name);
    if (command == "Oper.Switch.FirstCurrentUser") {
        return setup.currentUsers.empty() ? refuse(smlerr::kEndOfList) : value(setup.currentUsers.front());
    }
    if (auto entry = after(command, "Oper.Switch.NextCurrentUser.")) return nextCurrent(setup, *entry);
    if (auto rest = after(command, "Oper.Switch.User.")) {
        const auto split = nameAndRest(*rest);
        // A missing or unknown attribute gives kAttributeNotFound, an unknown account kBadValue.
        // The account is looked up before the attribute name is tested.
        if (!split) return refuse(smlerr::kAttributeNotFound);
        const auto user = setup.users.find(split->first);
        if (user == setup.users.end()) return refuse(smlerr::kBadValue);
        if (split->second == "AdminAuthority") return value(user->second.admin ? "True" : "False");
        if (split->second == "Expiration") return value(std::to_string(user->second.daysToExpire));
        return refuse(smlerr::kAttributeNotFound);
    }
    return std::nullopt;
}

// Each change names an account and, after its dot, one value.
template <typename Apply>
Outcome change(SetupState& setup, const std::string& text, Apply apply) {
    // `apply` receives a reference to the account inside the map. Some callers keep it in the
    // callable they return, so the account must still exist when that runs; adding or erasing
    // other accounts does not disturb it.
    const auto split = nameAndRest(text);
    if (!split) return refuse(smlerr::kBadValue);
    const auto user = setup.users.find(split->first);
    if (user == setup.users.end()) return refuse(smlerr::kBadValue);
    return apply(user->second, split->second);
}

std::optional<Outcome> command(SetupState& setup, const std::string& command) {
    if (auto days = after(command, "Cmd.Switch.Expiration.")) {
        const auto parsed = number(*days);
        if (!parsed) return refuse(smlerr::kBadValue);
        // Only remembered here. It changes no existing account; ExpChange does that.
        return done([&setup, days = *parsed] { setup.nextExpiration = days; });
    }
    if (auto rest = after(command, "Cmd.Switch.AddUser.")) {
        // The hash holds dots of its own: the name and the right come first.
        const auto name = nameAndRest(*rest);
        // "bob.True.$1$ab$x.y" splits into "bob", "True" and "$1$ab$x.y". A failed step passes
        // nullopt down the chain, so testing `admin` alone below covers a missing name, a missing
        // right and a right other than "True" or "False".
        const auto right = name ? nameAndRest(name->second) : std::nullopt;
        const auto admin = right ? flag(right->first) : std::nullopt;
        if (!admin || setup.users.contains(name->first)) return refuse(smlerr::kBadValue);
        return done([&setup, user = name->first, admin = *admin, hash = right->second] {
            setup.users[user] = UserAccount{hash, admin, setup.nextExpiration.value_or(0)};
            // Cleared so that the expiration serves one account; the next one added without its
            // own gets 0 days.
            setup.nextExpiration.reset();
        });
    }
    if (auto name = after(command, "Cmd.Switch.DeleteUser.")) {
        if (!setup.users.contains(*name)) return refuse(smlerr::kBadValue);
        return done([&setup, name = *name] { setup.users.erase(name); });
    }
    if (auto rest = after(command, "Cmd.Switch.OldPassword.")) {
        return change(setup, *rest, [&](UserAccount& user, const std::string& hash) {
            // Compares the crypt texts as they stand and hashes nothing, so the same password
            // under another salt does not match.
            if (user.hash != hash) return refuse(smlerr::kBadValue);
            // change() passes on only the account and the value, so the name is cut from the text
            // again. The dot is known to be there, as change() has already split at it.
            return done([&setup, name = rest->substr(0, rest->find('.'))] { setup.passwordChecked = name; });
        });
    }
    if (auto rest = after(command, "Cmd.Switch.NewPassword.")) {
        return change(setup, *rest, [&](UserAccount& user, const std::string& hash) {
            // With nothing confirmed, passwordChecked is nullopt and unequal to every name, so
            // this refuses. Confirming another account's password replaces the stored name and has
            // the same effect.
            if (setup.passwordChecked != rest->substr(0, rest->find('.'))) return refuse(smlerr::kBadValue);
            return done([&setup, &user, hash] {
                user.hash = hash;
                // One confirmation serves one change; another needs OldPassword again.
                setup.passwordChecked.reset();
            });
        });
    }
    if (auto rest = after(command, "Cmd.Switch.ExpChange.")) {
        return change(setup, *rest, [](UserAccount& user, const std::string& days) {
            const auto parsed = number(days);
            if (!parsed) return refuse(smlerr::kBadValue);
            return done([&user, days = *parsed] { user.daysToExpire = days; });
        });
    }
    if (auto rest = after(command, "Cmd.Switch.AuthChange.")) {
        return change(setup, *rest, [](UserAccount& user, const std::string& right) {
            const auto admin = flag(right);
            if (!admin) return refuse(smlerr::kBadValue);
            return done([&user, admin = *admin] { user.admin = admin; });
        });
    }
    return std::nullopt;
}

}  // namespace

std::optional<Outcome> setupCommand(Context& ctx, const std::string& text, bool set) {
    SetupState& setup = ctx.sw.setup;
    // A key that a test set itself answers as stored.
    if (!set) return ctx.sw.values.contains(text) ? std::nullopt : query(setup, text);
    auto outcome = command(setup, text);
    // Tested after parsing, so that a command this code does not know stays nullopt instead of
    // turning into kNotAdmin. A malformed setup command without admin mode gets kNotAdmin, not
    // kBadValue. This order relies on command() changing nothing itself, only inside the
    // callables.
    if (outcome && !holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    return outcome;
}

}  // namespace zel::sim
