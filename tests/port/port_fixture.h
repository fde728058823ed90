// A simulated switch whose ports a test describes key by key, and the operating modes a port call
// depends on.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "support/fabric_fixture.h"

namespace zel::test {

// The switch's own SML error numbers that the port tests script: a key the firmware does not know (read
// as 96), a key that is not for this port (4318) and an operation the switch does not allow (4179).
inline constexpr uint32_t kUnknownKey = zel::sim::smlerr::kAttributeNotFound;
inline constexpr uint32_t kNotForPort = 0xDE;
inline constexpr uint32_t kNotAllowed = 0x53;

enum class Mode { Native, Transparent, Hybrid, HybridAuto, Interop2 };

class PortTest : public FabricTest {
  protected:
    zel::sim::Switch sw = fabric.gateway();

    // The switch's keys for one test, set before it connects.
    void seed(const std::map<std::string, std::string>& keys) {
        for (const auto& [key, value] : keys) sw.set(key, value);
    }

    void setMode(Mode mode) {
        sw.set("Config.Zoning.MergeMode", mode == Mode::Interop2 ? "Interop_2" : "SW2");
        sw.set("Config.Switch.TransparentMode", mode == Mode::Transparent ? "True" : "False");
        sw.set("Config.Switch.HybridMode", mode == Mode::Hybrid       ? "True"
                                           : mode == Mode::HybridAuto ? "Auto"
                                                                      : "False");
    }

    void feature(const std::string& name, bool on = true) {
        sw.set("Oper.Switch." + name + "Feature", on ? "True" : "False");
    }

    // Connects and forgets the conversation of the login and the first keep-alive, so that commands()
    // and the trace show the call's own.
    void open() {
        connect();
        EXPECT_TRUE(firstKeepAliveArrived());
        fabric.clearLog();
    }
};

}  // namespace zel::test
