// What the switch service's tests share: a simulated switch laid out as one of the three kinds, at a
// revision of the test's choosing, and a handle connected to it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace zel::test {

using sim::Chassis;

// The SML error numbers tests make the switch answer, and the results they map to.
inline constexpr uint32_t kUnknownKey = 4;  // ZEL_SMLERR_ATTRIBUTE_NOT_FOUND
inline constexpr uint32_t kBadValue = 5;    // ZEL_ERR_INVALID_VALUE
inline constexpr uint32_t kNotAdmin = 1;    // ZEL_ERR_ADMIN_RIGHTS_REQUIRED

class SwitchTest : public FabricTest {
  protected:
    // Lays the switch out, sets its revision (0 keeps the simulated switch's own) and connects.
    void open(Chassis chassis = Chassis::Fixed, uint32_t revision = 0) {
        if (revision != 0) sw.setRevision(revision);
        sw.setChassis(chassis);
        connect();
        fabric.clearLog();
    }

    // Whether the switch received `key` as a command of its own.
    bool sent(const std::string& key) const {
        const std::vector<std::string> all = commands();
        return std::find(all.begin(), all.end(), key) != all.end();
    }

    sim::Switch sw = fabric.gateway();
};

}  // namespace zel::test
