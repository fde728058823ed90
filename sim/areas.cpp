#include "sim/areas.h"

#include "sim/diagnostics.h"
#include "sim/fcoe.h"
#include "sim/firmware.h"
#include "sim/nameserver.h"
#include "sim/port.h"
#include "sim/routing.h"
#include "sim/security.h"
#include "sim/setup.h"
#include "sim/switch.h"
#include "sim/zoning.h"

namespace zel::sim {

namespace {

using Handler = std::optional<Outcome> (*)(Context& ctx, const std::string& command, bool set);

// The areas, each declared in its own header; the first that knows a command answers it.
constexpr Handler kAreas[] = {
    firmwareCommand, setupCommand,       nameServerCommand, portCommand,     switchCommand,
    fcoeCommand,     diagnosticsCommand, routingCommand,    securityCommand, zoningCommand,
};

}  // namespace

std::optional<Outcome> areaCommand(Context& ctx, const std::string& command, bool set) {
    for (Handler handler : kAreas) {
        if (auto outcome = handler(ctx, command, set)) return outcome;
    }
    return std::nullopt;
}

}  // namespace zel::sim
