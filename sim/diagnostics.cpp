/*
 * Handles the SML commands that set test parameters, start a frame test or cancel one. The command
 * is split into parts, its target is found, and the rest decides which of the three it is;
 * anything else is left to the other handlers by returning none. Checks run at once, while changes
 * wait in the returned outcome until smlReply() has found room for the answer.
 */
#include "sim/diagnostics.h"

#include <cstdlib>

#include "sim/admin.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

using Parts = std::vector<std::string>;

// The target a command names and the index of the part after it; none for another command.
std::optional<std::pair<std::string, size_t>> targetOf(const Parts& p) {
    // "Config.UserPort.0.3.Test.FrameSize.100" gives the target "UserPort.0.3" and index 4, where
    // "Test" stands.
    if (p.size() >= 4 && p[1] == "UserPort") return std::pair{p[1] + "." + p[2] + "." + p[3], size_t{4}};
    if (p.size() >= 3 && p[1] == "Blade") return std::pair{p[1] + "." + p[2], size_t{3}};
    if (p.size() >= 2 && p[1] == "Switch") return std::pair{p[1], size_t{2}};
    return std::nullopt;
}

std::string join(const Parts& p, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) text += (i == from ? "" : ".") + p[i];
    return text;
}

// The status keys a target's test writes: a port's own, and on switches without enhanced diagnostics the
// switch's, which a port test reports in.
void setStatus(SwitchState& sw, const std::string& target, const std::string& status) {
    sw.values["Oper." + target + ".TestStatus"] = status;
    if (target != "Switch") sw.values["Oper.Switch.TestStatus"] = status;
}

}  // namespace

std::optional<Outcome> diagnosticsCommand(Context& ctx, const std::string& command, bool set) {
    if (!set) return std::nullopt;
    const Parts p = sml::parts(command);
    const auto target = targetOf(p);
    if (!target || (p[0] != "Config" && p[0] != "Cmd")) return std::nullopt;
    const std::string name = target->first;
    const size_t next = target->second;
    // A parameter has exactly three parts after the target: "Test", its name and its value.
    const bool parameter = p[0] == "Config" && p.size() == next + 3 && p[next] == "Test";
    const bool cancel = p[0] == "Cmd" && p.size() == next + 1 && p[next] == "TestCancel";
    const bool start = p[0] == "Cmd" && p.size() > next && !cancel &&
                       (p[next] == "Test" || p[next] == "TestInternal" || p[next] == "TestExternal" ||
                        p[next] == "TestOnline");
    if (!parameter && !cancel && !start) return std::nullopt;
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    SwitchState& sw = ctx.sw;
    DiagnosticsState& diag = sw.diagnostics;
    if (parameter) {
        if (p[next + 1] == "FrameSize") {
            // Text that is no number becomes 0 and is refused by the range check, which accepts 40
            // to 292 inclusive.
            const int size = std::atoi(p[next + 2].c_str());
            if (size < 40 || size > 292) return refuse(testerr::kBadFrameSize);
        }
        // The key is the command without its value, for example
        // "Config.UserPort.0.3.Test.FrameSize".
        return done([&sw, key = join(p, 0, next + 2), value = p[next + 2]] { sw.values[key] = value; });
    }
    if (cancel) {
        if (diag.running.count(name) == 0) return refuse(testerr::kNoTestToCancel);
        return done([&sw, &diag, name] {
            diag.running.erase(name);
            setStatus(sw, name, "Cancelled");
        });
    }
    // Targets are compared by exact name, so a test on "Switch" does not stop one from starting on
    // "Blade.2".
    if (diag.running.count(name) != 0) return refuse(testerr::kTestInProgress);
    return done([&sw, &diag, name, test = join(p, next, p.size())] {
        diag.running.insert(name);
        setStatus(sw, name, "Running");
        sw.values["Oper." + name + ".TestStarted"] = test;
    });
}

}  // namespace zel::sim
