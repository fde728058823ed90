// The switch's frame tests of ports, blades and itself: their parameters (settings under admin mode that
// need no edit), start and cancel commands, and the status they leave in the test status keys.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace zel::sim {

struct Context;
struct Outcome;

struct DiagnosticsState {
    std::set<std::string> running;  // targets with a test running: "UserPort.0.3", "Blade.2", "Switch"
};

// The switch's own error numbers for test commands.
namespace testerr {
inline constexpr uint32_t kTestInProgress = 98;
inline constexpr uint32_t kNoTestToCancel = 125;
inline constexpr uint32_t kBadFrameSize = 139;
}  // namespace testerr

std::optional<Outcome> diagnosticsCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
