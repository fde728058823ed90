// Routing diagnostics and FSPF counters: fabric ping and trace route answer with the switch events
// 58 and 59 (scripted by tests), and the FSPF counter resets need admin mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

struct Context;
struct Outcome;

struct RoutingState {
    // The texts of the ping replies a ping raises; unset: one "Passed" reply per request asked.
    std::optional<std::vector<std::string>> pingReplies;
    // The text of the event a trace route raises; unset: none is raised.
    std::optional<std::string> traceRoute;
    int counterResets = 0;  // FSPF counter resets executed, switch-wide and per port
};

std::optional<Outcome> routingCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
