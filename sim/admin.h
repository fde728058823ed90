// Admin mode and the five configuration databases: one admin holder per switch, an edit per database
// that collects settings until it is saved or cancelled, and the activation commands.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

// The configuration databases, numbered as the library numbers them.
inline constexpr int kRadiusDatabase = 0;
inline constexpr int kServicesDatabase = 1;
inline constexpr int kSnmpDatabase = 2;
inline constexpr int kSwitchDatabase = 3;
inline constexpr int kSystemDatabase = 4;

// The answers of command handlers: a refusal with the switch's SML error, success with the change the
// command makes once its answer has a place in the reply, or a query's value.
Outcome refuse(uint32_t error);
Outcome done(std::function<void()> apply = {});
Outcome value(std::string text);

// Whether the session holds admin mode, and whether it also holds the open edit of database `db`.
bool holdsAdmin(const Context& ctx);
bool inEdit(const Context& ctx, int db);

// "Cmd.Switch.ReqAdmin", "Cmd.Switch.RelAdmin", "Cmd.Switch.CancelAdmin", the edit, save, cancel and
// activate commands of each database, and settings of "Config." and "Default." keys.
std::optional<Outcome> adminCommand(Context& ctx, const std::string& command);

// Drops what a session held: admin mode and its open edits (their settings are lost).
void releaseSession(SwitchState& sw, uint64_t session);

}  // namespace zel::sim
