#include "support/fabric_fixture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>
#include "sim/wire.h"

namespace zel::test {

std::string testAddress(int salt) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const std::size_t hash = std::hash<std::string>{}(name) + static_cast<std::size_t>(salt) * 7919;
    const unsigned block = static_cast<unsigned>(hash % (4 * 250 * 250));
    return "127." + std::to_string(60 + block / (250 * 250)) + "." + std::to_string(block / 250 % 250 + 1) +
           "." + std::to_string(block % 250 + 1);
}

std::unique_ptr<zel::sim::Fabric> openFabric(int inbandSwitches, int salt) {
    constexpr int kTries = 50;
    for (int attempt = 0;; ++attempt) {
        try {
            return std::make_unique<zel::sim::Fabric>(testAddress(salt + attempt * 1000), inbandSwitches);
        } catch (const std::runtime_error&) {
            if (attempt + 1 == kTries) throw;
        }
    }
}

bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

FabricTest::FabricTest(int inbandSwitches) : fabric_(openFabric(inbandSwitches)), fabric(*fabric_) {}

FabricTest::~FabricTest() {
    disconnect();
}

ZEL_SWITCH_HANDLE_T FabricTest::connect() {
    EXPECT_EQ(zel_IPConnect(fabric.address().c_str(), zel::sim::kUser, zel::sim::kPassword, &handle),
              ZEL_SUCCESS);
    return handle;
}

std::vector<std::string> FabricTest::commands() const {
    std::vector<std::string> out;
    for (std::string& command : fabric.commands()) {
        if (command != "Oper.Switch.Nop") out.push_back(std::move(command));
    }
    return out;
}

std::vector<std::string> FabricTest::messages() const {
    std::vector<std::string> texts;
    for (const zel::sim::Received& message : fabric.received()) {
        const bool sml =
            message.command == zel::sim::wire::kCmdQuery || message.command == zel::sim::wire::kCmdSet;
        if (sml && message.text != "Oper.Switch.Nop") texts.push_back(message.text);
    }
    return texts;
}

bool FabricTest::firstKeepAliveArrived() const {
    return fabric.waitFor([&] {
        const std::vector<std::string> received = fabric.commands();
        return std::find(received.begin(), received.end(), "Oper.Switch.Nop") != received.end();
    });
}

void FabricTest::disconnect() {
    if (handle != nullptr) {
        EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
    }
    handle = nullptr;
}

}  // namespace zel::test
