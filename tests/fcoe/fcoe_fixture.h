// A converged switch with FCoE and a connected handle.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace zel::test {

class FcoeTest : public FabricTest {
  protected:
    void SetUp() override {
        fabric.gateway().set("Oper.Switch.FCOEFeature", features.fcoe ? "True" : "False");
        fabric.gateway().set("Oper.Switch.VEPortFeature", features.vePorts ? "True" : "False");
        fabric.gateway().set("Oper.Vlan.MaxVlansAllowed", "64");
        fabric.gateway().set("Oper.Fcf.MaxFCFsAllowed", "16");
        fabric.gateway().set("Oper.Fcf.MaxMACsPerFCF", "8");
        fabric.gateway().set("Oper.Fcf.MaxVlansPerFCF", "4");
        fabric.gateway().set("Oper.Vlan.DefaultVlan", "1");
        fabric.gateway().set("Oper.Switch.SetContext.Running", "Running");
        if (revision != 0) fabric.gateway().setRevision(revision);
        connect();
        fabric.clearLog();
    }

    // The four limit queries every VLAN or FCF list read starts with.
    static std::vector<std::string> limitQueries() {
        return {"Oper.Vlan.MaxVlansAllowed", "Oper.Fcf.MaxFCFsAllowed", "Oper.Fcf.MaxMACsPerFCF",
                "Oper.Fcf.MaxVlansPerFCF"};
    }

    // The commands from the first that equals `first` on.
    std::vector<std::string> commandsFrom(const std::string& first) const {
        std::vector<std::string> all = commands();
        auto it = std::find(all.begin(), all.end(), first);
        return std::vector<std::string>(it, all.end());
    }

    struct Features {
        bool fcoe = true;
        bool vePorts = true;
    } features;
    uint32_t revision = 0;  // the simulated switch's own unless set
};

}  // namespace zel::test
