// What the setup tests share: a handle to the simulated switch, which each test lays out before it
// connects, and the commands it was sent.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"

namespace zel::test {

class SetupTest : public FabricTest {
  protected:
    // Connects and forgets the commands of the connect.
    void ready() {
        connect();
        fabric.clearLog();
    }

    // The last `count` commands sent, or all of them when there are fewer.
    std::vector<std::string> tail(std::size_t count) const {
        const std::vector<std::string> sent = commands();
        return std::vector(sent.end() - static_cast<long>(std::min(count, sent.size())), sent.end());
    }

    zel::sim::Switch sw = fabric.gateway();
};

}  // namespace zel::test
