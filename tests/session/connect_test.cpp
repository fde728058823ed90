#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_settings.h"

namespace {

using namespace std::chrono_literals;
using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::EndsWith;
using testing::Eq;
using testing::StartsWith;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::test::FabricTest;
using zel::test::TraceCapture;

struct Credentials {
    std::string user;
    std::string password;
    ZEL_RESULT_T expected;
    const char* trace;
};

// No switch needs to answer: the checks come first.
TEST(ConnectChecks, CredentialRules) {
    const Credentials cases[] = {
        {std::string(16, 'u'), "pw", ZEL_ERR_STRING_TOO_LARGE, "ZEL_ERR_INVALID_VALUE: userName too long"},
        {"abcd;" + std::string(15, 'u'), "pw", ZEL_ERR_INVALID_VALUE,
         "ZEL_ERR_INVALID_VALUE: invalid char in userName"},
        {"user", std::string(21, 'p'), ZEL_ERR_STRING_TOO_LARGE,
         "ZEL_ERR_INVALID_VALUE: userPassword too long"},
        {"user", "a\tb", ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: invalid char in userPassword"},
        {"user", "a.b", ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: invalid char in userPassword"},
        {"user", "a\x80", ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: invalid char in userPassword"},
        {"user,x", "pw", ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: invalid char in userName"},
    };
    for (const Credentials& c : cases) {
        TraceCapture trace(ZEL_TRACE_WARNINGS);
        ZEL_SWITCH_HANDLE_T handle = nullptr;
        EXPECT_EQ(zel_IPConnect("127.0.0.1", c.user.c_str(), c.password.c_str(), &handle), c.expected)
            << c.trace;
        EXPECT_TRUE(trace.has(c.trace)) << c.trace;
        EXPECT_EQ(handle, nullptr);
    }
}

TEST(ConnectChecks, NullArgumentsInOrder) {
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    EXPECT_EQ(zel_IPConnect(nullptr, nullptr, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: targetIPAddress was NULL"));
    EXPECT_EQ(zel_IPConnect("127.0.0.1", nullptr, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: phSwitch was NULL"));
    EXPECT_EQ(zel_IPConnect("127.0.0.1", nullptr, "pw", &handle), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: userName was NULL"));
    EXPECT_EQ(zel_Disconnect(nullptr), ZEL_ERR_INVALID_HANDLE);
}

TEST(ConnectChecks, TlsWithoutInitialisationIsRefusedFirst) {
    EXPECT_EQ(zel_SSLConnect(nullptr, nullptr, nullptr, nullptr, ZEL_FALSE, nullptr),
              ZEL_ERR_SSL_NOT_INITIALIZED);
    EXPECT_EQ(zel_SSLConnect2(nullptr, nullptr, nullptr, nullptr, ZEL_FALSE, nullptr),
              ZEL_ERR_SSL_NOT_INITIALIZED);
}

class Connect : public FabricTest {};

TEST_F(Connect, PlainLoginSendsTheHashAndLearnsTheSwitch) {
    connect();
    ASSERT_NE(handle, nullptr);
    const auto logins = fabric.received();
    std::string password;
    for (const auto& message : logins) {
        if (message.command == 48 && message.subCommand == 0x502) password = message.password;
    }
    EXPECT_THAT(password, StartsWith(std::string("$1$") + zel::settings::kMd5Salt + "$"));
    EXPECT_EQ(password.size(), 34u);
    // The session asked for its ping notifications and its magic number.
    const auto commands = fabric.commands();
    EXPECT_THAT(commands, Contains(StartsWith("Cmd.Switch.SessionMagic.")));
    EXPECT_THAT(commands, Contains("Cmd.Switch.PingTimer.5"));
    EXPECT_THAT(commands, Contains("Notify.Switch.Ping.PING_" + zel::sim::wwnText(fabric.gateway().wwn()) +
                                   ".Ack.False.Reg.True"));
}

// The longest names, a space, and nothing at all pass the checks; the switch decides.
TEST_F(Connect, CredentialsAtTheirLimitsReachTheSwitch) {
    const std::pair<std::string, std::string> accepted[] = {
        {std::string(15, 'u'), std::string(20, 'p')},
        {"user", "with space"},
        {"", ""},
    };
    for (const auto& [user, password] : accepted) {
        fabric.gateway().addAccount(user, password);
        ZEL_SWITCH_HANDLE_T connected = nullptr;
        ASSERT_EQ(zel_IPConnect(fabric.address().c_str(), user.c_str(), password.c_str(), &connected),
                  ZEL_SUCCESS)
            << user;
        EXPECT_EQ(zel_Disconnect(connected), ZEL_SUCCESS);
    }
}

TEST_F(Connect, RefusedPasswordGivesInvalidLogin) {
    ZEL_SWITCH_HANDLE_T refused = nullptr;
    EXPECT_EQ(zel_IPConnect(fabric.address().c_str(), kUser, "wrong-one", &refused), ZEL_ERR_INVALID_LOGIN);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(Connect, RawGetAndSet) {
    connect();
    fabric.gateway().set("Oper.Switch.Colour", "Blue");
    char* value = nullptr;
    int smlerror = 0;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, &smlerror), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Blue");
    EXPECT_EQ(smlerror, 0);
    zel_libFreeMemory(value);

    fabric.gateway().fail("Oper.Switch.Missing", 4);
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Missing", &value, &smlerror), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(smlerror, 4);

    fabric.gateway().fail("Config.Switch.Locked", 21);
    EXPECT_EQ(zel_smlSet(handle, "Config.Switch.Locked.1", &smlerror), ZEL_ERR_ADMIN_LOCKED);
    EXPECT_EQ(smlerror, 21);
}

TEST_F(Connect, TwoDirectHandlesShareNothing) {
    connect();
    ZEL_SWITCH_HANDLE_T second = nullptr;
    ASSERT_EQ(zel_IPConnect(fabric.address().c_str(), kUser, kPassword, &second), ZEL_SUCCESS);
    EXPECT_EQ(fabric.gateway().sessionCount(), 2);
    EXPECT_EQ(zel_Disconnect(second), ZEL_SUCCESS);
    char* value = nullptr;
    fabric.gateway().set("Oper.Switch.Colour", "Red");
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
}

// The refusal is a warning: the call was wrong, nothing failed.
TEST_F(Connect, DisconnectFromItsOwnCallbackIsRefused) {
    connect();
    struct Seen {
        std::atomic<ZEL_RESULT_T> result{ZEL_SUCCESS};
        std::atomic<bool> called{false};
    } seen;
    auto callback = [](ZEL_SWITCH_HANDLE_T h, ZEL_EVENT_T*, void* aux) {
        auto* self = static_cast<Seen*>(aux);
        self->result = zel_Disconnect(h);
        self->called = true;
    };
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, callback, &seen, blocks, 1), ZEL_SUCCESS);
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    zel::sim::Event event;
    event.code = 13;
    ASSERT_EQ(fabric.gateway().push(event), 1);
    for (int i = 0; i < 500 && !seen.called.load(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(seen.called.load());
    EXPECT_EQ(seen.result.load(), ZEL_ERR_FAILED);
    EXPECT_TRUE(trace.has("[WARNING] zel_Disconnect: ZEL_ERR_FAILED: can't call from eventHandlerThread"));
    char* value = nullptr;
    fabric.gateway().set("Oper.Switch.Colour", "Olive");
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
}

// The release does not queue behind the requests other threads have waiting on the handle: they fail,
// and the switch sees only the one that was already on the wire and the release's own exchanges.
TEST_F(Connect, DisconnectFailsTheRequestsWaitingOnTheHandle) {
    connect();
    fabric.gateway().set("Oper.Switch.Colour", "Teal");
    fabric.gateway().fault(zel::sim::Match::sml("Oper.Switch.Colour"), zel::sim::Fault::delayed(3s, -1));
    fabric.clearLog();
    std::array<std::atomic<ZEL_RESULT_T>, 8> results{};
    std::vector<std::thread> waiting;
    for (auto& result : results) {
        waiting.emplace_back([this, &result] {
            char* value = nullptr;
            result = zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr);
            zel_libFreeMemory(value);
        });
    }
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
    handle = nullptr;
    for (std::thread& thread : waiting) thread.join();

    // Served one after the other, all eight went out before the release could begin; how long the
    // release takes is a figure of the benchmarks.
    std::vector<ZEL_RESULT_T> seen;
    for (const auto& result : results) seen.push_back(result.load());
    // The request on the wire may have been answered; none of the others was.
    EXPECT_THAT(seen, Each(AnyOf(Eq(ZEL_SUCCESS), Eq(ZEL_ERR_CONNECTION_LOST))));
    EXPECT_GE(std::count(seen.begin(), seen.end(), ZEL_ERR_CONNECTION_LOST), 7);
    const std::vector<std::string> sent = commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Oper.Switch.Colour"), 1);
    for (const std::string& command : sent) {
        if (command != "Oper.Switch.Colour") {
            EXPECT_THAT(command, AnyOf(EndsWith(".Reg.False"), Eq("Cmd.Switch.CloseSession")));
        }
    }
}

}  // namespace
