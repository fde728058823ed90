// Admin mode and the five configuration databases: one admin holder per switch, an edit per database
// that collects settings until it is saved or cancelled, and the activation commands.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

// "Cmd.Switch.ReqAdmin", "Cmd.Switch.RelAdmin", "Cmd.Switch.CancelAdmin", the edit, save, cancel and
// activate commands of each database, and settings of "Config." and "Default." keys.
std::optional<Outcome> adminCommand(Context& ctx, const std::string& command);

// Drops what a session held: admin mode and its open edits (their settings are lost).
void releaseSession(SwitchState& sw, uint64_t session);

}  // namespace zel::sim
