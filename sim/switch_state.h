// What the switch area keeps of its own besides the keys (see switch.h).
#pragma once

#include <optional>
#include <string>

namespace zel::sim {

struct SwitchArea {
    // The build report of "Cmd.Switch.DumpSupport" (event 54); none: the build never reports.
    std::optional<std::string> supportReport = "Passed";
};

}  // namespace zel::sim
