#include "sim/areas.h"

#include "sim/diagnostics.h"
#include "sim/fcoe.h"
#include "sim/port.h"
#include "sim/routing.h"
#include "sim/security.h"
#include "sim/switch.h"

namespace zel::sim {

namespace {

using Handler = std::optional<Outcome> (*)(Context& ctx, const std::string& command, bool set);

// One line an area, each declared in the area's own header.
constexpr Handler kAreas[] = {
    portCommand, switchCommand, fcoeCommand, diagnosticsCommand, routingCommand, securityCommand,
};

}  // namespace

std::optional<Outcome> areaCommand(Context& ctx, const std::string& command, bool set) {
    for (Handler handler : kAreas) {
        if (auto outcome = handler(ctx, command, set)) return outcome;
    }
    return std::nullopt;
}

}  // namespace zel::sim
