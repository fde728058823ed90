// The areas of a switch that do more than store keys (zoning, the name server, firmware, ...): each
// answers the SML commands it knows from a state of its own in SwitchState, and passes over the rest.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

// The first area's answer to `command` (a query unless `set`), after the scripts and before the plain
// keys, admin mode and the databases; none when no area knows the command.
std::optional<Outcome> areaCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
