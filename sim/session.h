// Logins and sessions: the login command with its account check, the version record, and the session
// settings that a client sends after identifying the switch.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "sim/state.h"

namespace zel::sim {

// The bodies of the two replies that open a session: the version record, and the login's sub_cmd,
// level, status and reserved word.
inline constexpr size_t kVersionBody = 68;
inline constexpr size_t kLoginReplyBody = 8;

// Whether the password field of a login matches an account's password: over TLS the password itself;
// over a plain link its MD5-crypt text "$1$<salt>$<hash>", recomputed with the salt the text carries;
// an empty field for an empty password on either.
bool passwordMatches(const std::string& password, const std::string& field, bool tls);

// Answers a login (command 48, sub-command 0x502) and opens or refuses the link's session with the
// switch. Fills the log entry's user and password.
Bytes login(Core& core, Link& link, int switchIndex, std::span<const uint8_t> message, Received& entry,
            Clock::time_point now);

// The 88-byte get-version reply.
Bytes versionReply(const Core& core, int switchIndex, uint32_t sequence);

// Session settings and the session's end: "Cmd.Switch.SessionMagic", "Cmd.Switch.PingTimer",
// "Cmd.System.NF-IPAddress", "Cmd.Switch.CloseSession".
std::optional<Outcome> sessionCommand(Context& ctx, const std::string& command);

// Ends a session: its admin mode and open edits go, and so do its registrations.
void endSession(SwitchState& sw, SessionState& session);

}  // namespace zel::sim
