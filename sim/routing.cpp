/*
 * Turns ping, trace route and counter commands into outcomes. The arguments are checked and the
 * reply texts fixed when the command arrives; the closures given to done then push the events or
 * count the reset. The RoutingState of the addressed switch supplies the scripted texts.
 */
#include "sim/routing.h"

#include <cstdlib>

#include "sim/admin.h"
#include "sim/events.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

constexpr int kPingCode = 58;
constexpr int kTraceRouteCode = 59;

// "Cmd.Switch.FCPing.<wwn>.<count>.<timeout>": the switch answers, then raises one event per reply.
Outcome ping(Context& ctx, const std::vector<std::string>& parts) {
    if (parts.size() != 6) return refuse(smlerr::kBadValue);
    std::vector<std::string> replies;
    // A scripted list replaces the count in the command, and an empty one raises no event.
    // Otherwise a count of 3 gives "Passed,10,1", "Passed,20,2" and "Passed,30,3"; a count that is
    // not a number reads as 0 and gives none.
    if (ctx.sw.routing.pingReplies) {
        replies = *ctx.sw.routing.pingReplies;
    } else {
        const int count = std::atoi(parts[4].c_str());
        for (int i = 1; i <= count; ++i)
            replies.push_back("Passed," + std::to_string(10 * i) + "," + std::to_string(i));
    }
    Core& core = ctx.core;
    const int index = ctx.switchIndex;
    // ctx itself is not captured: the closure keeps the core, the switch's index and its own copy
    // of the texts.
    return done([&core, index, replies] {
        for (const std::string& text : replies) pushEvent(core, index, Event{kPingCode, 0, 0, 0, text, {}});
    });
}

Outcome traceRoute(Context& ctx, const std::vector<std::string>& parts) {
    if (parts.size() != 6) return refuse(smlerr::kBadValue);
    Core& core = ctx.core;
    const int index = ctx.switchIndex;
    std::optional<std::string> text = ctx.sw.routing.traceRoute;
    return done([&core, index, text] {
        // Without a scripted text the command still succeeds.
        if (text) pushEvent(core, index, Event{kTraceRouteCode, 0, 0, 0, *text, {}});
    });
}

Outcome clearCounters(Context& ctx) {
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    RoutingState& routing = ctx.sw.routing;
    return done([&routing] { ++routing.counterResets; });
}

}  // namespace

std::optional<Outcome> routingCommand(Context& ctx, const std::string& command, bool set) {
    if (!set) return std::nullopt;
    const std::vector<std::string> parts = sml::parts(command);
    if (sml::startsWith(command, "Cmd.Switch.FCPing.")) return ping(ctx, parts);
    if (sml::startsWith(command, "Cmd.Switch.FCTraceRoute.")) return traceRoute(ctx, parts);
    if (command == "Cmd.Fspf.ClearCounters") return clearCounters(ctx);
    if (parts.size() == 5 && command.starts_with("Cmd.Fspf.Port.") && parts[4] == "ClearCounters")
        return clearCounters(ctx);
    return std::nullopt;
}

}  // namespace zel::sim
