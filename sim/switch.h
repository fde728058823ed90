// The switch itself: its identity, settings, chassis and blades as keys laid out for the kind of
// switch, and the commands that change them: resets, shutdown, the CPU switch-over, beacons, blade
// resets and the support file's build.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"
#include "sim/switch_state.h"

namespace zel::sim {

// The keys of a switch of this kind, over those it has; a new switch is fixed.
void layOut(SwitchState& sw, Chassis chassis);

std::optional<Outcome> switchCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
