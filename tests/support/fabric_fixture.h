// A simulated fabric of its own for one test, and a handle connected to it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "zel_api.h"

namespace zel::test {

// An address of its own for the running test, in 127.60.0.0/14, so that tests run side by side.
std::string testAddress(int salt = 0);

// A simulated fabric on an address of the running test's own; another address is tried when one is
// taken (by a test of the same address running beside it).
std::unique_ptr<zel::sim::Fabric> openFabric(int inbandSwitches = 0, int salt = 0);

// Whether `predicate` comes to hold within `timeout`, tested every few milliseconds: for the library's
// side, which the fabric does not see change.
bool eventually(const std::function<bool()>& predicate,
                std::chrono::milliseconds timeout = std::chrono::milliseconds{5000});

class FabricTest : public ::testing::Test {
  protected:
    explicit FabricTest(int inbandSwitches = 0);
    ~FabricTest() override;

    // Connects plainly with the simulated switch's account; fails the test when that does not work.
    ZEL_SWITCH_HANDLE_T connect();
    void disconnect();
    // Waits until the switch has a keep-alive, as a session sends one as soon as it is open, so that a
    // test whose checks it would disturb (in the trace, or sent to an address the test gave the session)
    // begins after it; one from an earlier session of the test counts too. false when none came.
    bool firstKeepAliveArrived() const;

    // The SML commands the fabric received, without the keep-alives that come at their own pace.
    std::vector<std::string> commands() const;
    // The SML texts of the messages the fabric received, one a message (its commands joined by ";"),
    // without the keep-alives.
    std::vector<std::string> messages() const;

  private:
    std::unique_ptr<zel::sim::Fabric> fabric_;

  protected:
    zel::sim::Fabric& fabric;
    ZEL_SWITCH_HANDLE_T handle = nullptr;
};

}  // namespace zel::test
