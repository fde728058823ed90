// The name server of the simulated switches: the devices registered with each switch, their entry lists
// page by page, their entries, states and visibility lists. Every switch answers for every domain.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

std::optional<Outcome> nameServerCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
