// A simulated switch with fabric security, and a handle on it.
#pragma once

#include <string>
#include <vector>

#include "support/fabric_fixture.h"

namespace zel::test {

class SecurityTest : public FabricTest {
  protected:
    zel::sim::Switch sw() { return fabric.gateway(); }

    // Connects to a switch that has the security feature (unless `security` is false) and forgets what
    // the connect sent.
    void connectWith(bool security = true, bool transparent = false) {
        sw().set("Oper.Switch.SecurityFeature", security ? "True" : "False");
        sw().set("Config.Switch.TransparentMode", transparent ? "True" : "False");
        connect();
        fabric.clearLog();
    }

    // The commands that contain `part`.
    std::vector<std::string> commandsWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& command : commands()) {
            if (command.find(part) != std::string::npos) found.push_back(command);
        }
        return found;
    }
};

}  // namespace zel::test
