#include "sim/areas.h"

#include "sim/firmware.h"
#include "sim/setup.h"

namespace zel::sim {

namespace {

using Handler = std::optional<Outcome> (*)(Context& ctx, const std::string& command, bool set);

// One line an area, each declared in the area's own header.
constexpr Handler kAreas[] = {
    firmwareCommand,
    setupCommand,
};

}  // namespace

std::optional<Outcome> areaCommand(Context& ctx, const std::string& command, bool set) {
    for (Handler handler : kAreas) {
        if (handler == nullptr) continue;
        if (auto outcome = handler(ctx, command, set)) return outcome;
    }
    return std::nullopt;
}

}  // namespace zel::sim
