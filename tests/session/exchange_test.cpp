/*
 * Runs client calls against a simulated fabric and checks both the result codes and what the
 * simulated switch received. The Exchange tests connect through the fixture, inject faults or
 * limits into the gateway switch, then send raw messages or text commands over the shared handle.
 * Timing tests speed up the library's clock and shrink the ping period by the same factor, so that
 * long time-outs pass quickly. The last test opens two fabrics of its own, because it compares the
 * state of two connections. Logs are cleared just before the step under test, since connecting and
 * earlier steps leave entries too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "client/zel_admin.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
#include "sim/wire.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "transport/zel_utmsg.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using zel::sim::Fault;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::sim::Match;

// The builder reads the address from the fixture's handle, so a test must call connect() before it
// asks for a request.
class Exchange : public zel::test::FabricTest {
  protected:
    // A get-version request of `size` bytes addressed to the handle's switch; its answer has 88 bytes.
    std::vector<unsigned char> versionRequest(int size = 20) {
        // The vector starts zeroed, so the bytes that the header writer leaves alone go out as
        // zeros, even in a request of 1472 bytes.
        std::vector<unsigned char> request(static_cast<std::size_t>(size));
        ZEL_FCADDR_T address;
        zel_connGetFCAddr(handle, &address);
        // The 7 comes back in bytes 8 and 9 of the answer, and Match::util(7) picks these requests
        // out for a fault.
        zel_umInitMsgHdr(request.data(), size, address, 7);
        return request;
    }
};

TEST_F(Exchange, TheHandleIsCheckedBeforeTheArguments) {
    unsigned char request[20] = {};
    unsigned char reply[88] = {};
    // Every argument is bad here, yet the handle's error is the one returned.
    EXPECT_EQ(zel_connExchangeMsgs(nullptr, nullptr, 0, nullptr, 0, 0, -1), ZEL_ERR_INVALID_HANDLE);
    connect();
    struct Case {
        void* send;
        unsigned int sendcnt;
        void* recv;
        unsigned int recvcnt;
        int retries;
        ZEL_RESULT_T expected;
    };
    // Each row spoils a single argument of a valid call, so the result can be traced to it. Null
    // pointers give ZEL_ERR_INVALID_PARAMETER, while bad counts give ZEL_ERR_INVALID_VALUE. 1473
    // is one byte above the largest request accepted.
    const Case cases[] = {
        {nullptr, 20, reply, 88, 2, ZEL_ERR_INVALID_PARAMETER},
        {request, 20, nullptr, 88, 2, ZEL_ERR_INVALID_PARAMETER},
        {request, 0, reply, 88, 2, ZEL_ERR_INVALID_VALUE},
        {request, 1473, reply, 88, 2, ZEL_ERR_INVALID_VALUE},
        {request, 20, reply, 0, 2, ZEL_ERR_INVALID_VALUE},
        {request, 20, reply, 88, -1, ZEL_ERR_INVALID_VALUE},
    };
    fabric.clearLog();
    for (const Case& c : cases) {
        EXPECT_EQ(zel_connExchangeMsgs(handle, c.send, c.sendcnt, c.recv, c.recvcnt, 5000, c.retries),
                  c.expected);
    }
    // Nothing went out but the session's own keep-alive, which a slow run can meet meanwhile.
    for (const zel::sim::Received& received : fabric.received()) {
        EXPECT_TRUE(received.command == zel::sim::wire::kCmdVersion || received.text == "Oper.Switch.Nop")
            << received.command;
    }
}

TEST_F(Exchange, TheAnswerMustFitTheCallersBuffer) {
    connect();
    std::vector<unsigned char> request = versionRequest();
    unsigned char reply[100] = {};
    // The 88-byte answer does not fit in 20 bytes, so the call fails. The same request then
    // succeeds with room for 88, which shows that the failure left the session usable.
    EXPECT_EQ(zel_connExchangeMsgs(handle, request.data(), 20, reply, 20, 5000, 2), ZEL_ERR_INVALID_RESPONSE);
    ASSERT_EQ(zel_connExchangeMsgs(handle, request.data(), 20, reply, 88, 5000, 2), ZEL_SUCCESS);
    // The field is big-endian: bytes 0 and 7 give (0 << 8) | 7 = 7.
    EXPECT_EQ((reply[8] << 8) | reply[9], 7);
    const zel::sim::Wwn wwn = fabric.gateway().wwn();
    EXPECT_TRUE(std::equal(wwn.begin(), wwn.end(), reply + 60));
    // The largest request a session sends is taken whole.
    request = versionRequest(1472);
    EXPECT_EQ(zel_connExchangeMsgs(handle, request.data(), 1472, reply, 88, 5000, 2), ZEL_SUCCESS);
    EXPECT_EQ(fabric.received().back().length, 1472u);
}

TEST_F(Exchange, TheCallerWaitsForEveryTryAndTwoSecondsMore) {
    constexpr int kFaster = 50;
    // 5000 / 50 gives a ping every 100 ms of real time, which is five seconds on the fast clock.
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow.
    connect();
    zel::test::FastClock fast(kFaster);
    struct Case {
        unsigned int timeout;
        int retries;
        long longestMs;  // (time-out, at most 60000, + 100) x retries + 2000
    };
    // 90000 is cut to 60000, so two retries give (60000 + 100) x 2 + 2000 = 122200 ms, about 2.4
    // real seconds. With no retries only the 2000 ms remain, whatever the time-out.
    const Case cases[] = {{60000, 0, 2000}, {90000, 2, 122200}};
    for (const Case& c : cases) {
        std::vector<unsigned char> request = versionRequest();
        unsigned char reply[88] = {};
        fabric.gateway().fault(Match::util(7), Fault::drop(-1));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(zel_connExchangeMsgs(handle, request.data(), 20, reply, 88, c.timeout, c.retries),
                  ZEL_ERR_NO_RESPONSE);
        // Real time is measured and scaled back up: 2444 ms elapsed count as 122200 ms for the
        // library.
        const long libraryMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count() *
            kFaster;
        EXPECT_GE(libraryMs, c.longestMs);
        // The allowance of 15000 library milliseconds is only 300 ms of real time, left for
        // scheduling delays.
        EXPECT_LT(libraryMs, c.longestMs + 15000);
        fabric.gateway().clearFaults();
    }
}

// A message too short for a header is refused as the header writer refuses it, and left as it was.
TEST_F(Exchange, NumberingLeavesAShortMessageAlone) {
    connect();
    for (const unsigned int size : {2u, 8u, 15u}) {
        unsigned char buffer[24];
        std::memset(buffer, 0xA5, sizeof buffer);
        // The message starts four bytes in and ends at byte 19 at the latest, so the check over
        // the whole buffer also catches writes just before or after it.
        EXPECT_EQ(zel_PrepareMessage(handle->session, buffer + 4, size), ZEL_ERR_INVALID_VALUE) << size;
        EXPECT_TRUE(std::all_of(buffer, buffer + sizeof buffer, [](unsigned char b) { return b == 0xA5; }))
            << size;
    }
}

TEST_F(Exchange, ALateAnswerIsNotTakenByTheNextRequest) {
    zel::test::FastClock fast(20);
    fabric.setPingPeriod(250ms);  // five seconds of the library's time
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.First", "first");
    sw.set("Oper.Switch.Second", "second");
    // The first answer comes after its caller's deadline, while the second request waits behind it.
    sw.fault(Match::sml("Oper.Switch.First"), Fault::delayed(900ms));
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.First", &value, nullptr), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(value, nullptr);
    // Success alone would not be enough: the value must be "second", since the late "first"
    // arrives on the same session. On success the caller owns the string and frees it with
    // zel_libFreeMemory.
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Second", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "second");
    zel_libFreeMemory(value);
}

TEST_F(Exchange, RepliesCutShortAreCompletedByFurtherMessages) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    // With two items to a reply, five items need at least three messages: 2 + 2 + 1.
    sw.setItemCap(2);
    ZEL_SML_TRANSACTION_T items[5] = {};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(items[i].command, sizeof items[i].command, "Oper.Switch.Item%d", i);
        sw.set(items[i].command, "value" + std::to_string(i));
    }
    ASSERT_EQ(zel_smlGetBatch(handle, items, 5), ZEL_SUCCESS);
    // Each value carries its index, so an answer stored in the wrong slot after a continuation
    // would show up here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].smlerror, 0);
        EXPECT_EQ(std::string(items[i].response), "value" + std::to_string(i));
    }
}

// The semicolon would turn one item into two commands. The batch is refused before anything is
// sent, so the switch sees neither half.
TEST_F(Exchange, ACommandCannotSmuggleAnother) {
    connect();
    ZEL_SML_TRANSACTION_T items[1] = {};
    std::snprintf(items[0].command, sizeof items[0].command, "Config.Switch.SymbolicName.x;Cmd.Switch.Reset");
    fabric.clearLog();
    EXPECT_EQ(zel_smlSetBatch(handle, items, 1), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), ElementsAre());
}

// Deferred activations are owed by the connection that recorded them, never by another switch's.
TEST(DeferredPerConnection, FinalizeIssuesOnlyItsOwnActivations) {
    const std::unique_ptr<zel::sim::Fabric> firstFabric = zel::test::openFabric(0, 1);
    const std::unique_ptr<zel::sim::Fabric> secondFabric = zel::test::openFabric(0, 2);
    zel::sim::Fabric& first = *firstFabric;
    zel::sim::Fabric& second = *secondFabric;
    ZEL_SWITCH_HANDLE_T a = nullptr;
    ZEL_SWITCH_HANDLE_T b = nullptr;
    ASSERT_EQ(zel_IPConnect(first.address().c_str(), kUser, kPassword, &a), ZEL_SUCCESS);
    ASSERT_EQ(zel_IPConnect(second.address().c_str(), kUser, kPassword, &b), ZEL_SUCCESS);
    first.gateway().set("Config.Switch.SymbolicName", "old");
    // Both connections are deferring before the change is made, so an activation recorded in
    // shared state would be issued by whichever finalizes first.
    ASSERT_EQ(zel_beginDeferredActivation(a), ZEL_SUCCESS);
    ASSERT_EQ(zel_beginDeferredActivation(b), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtConfigTransactionSingle(a, "Config.Switch.SymbolicName.new", ZEL_MGMT_SWITCH_DB, 5000),
              ZEL_SUCCESS);
    second.clearLog();
    // The connection without a change finalizes first, while the activation owed by the other is
    // still pending.
    ASSERT_EQ(zel_finalizeDeferredActivation(b), ZEL_SUCCESS);
    std::vector<std::string> sentToSecond;
    for (const std::string& command : second.commands()) {
        // Keep-alives can arrive at any moment and would upset the exact sequence compared below.
        if (command != "Oper.Switch.Nop") sentToSecond.push_back(command);
    }
    EXPECT_THAT(sentToSecond, ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.RelAdmin"));
    first.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(a), ZEL_SUCCESS);
    std::vector<std::string> sentToFirst;
    for (const std::string& command : first.commands()) {
        if (command != "Oper.Switch.Nop") sentToFirst.push_back(command);
    }
    // The activation goes out after the save and before the admin rights are released, and only on
    // the connection that made the change.
    EXPECT_THAT(sentToFirst,
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(first.gateway().value("Config.Switch.SymbolicName"), "new");
    EXPECT_EQ(zel_Disconnect(a), ZEL_SUCCESS);
    EXPECT_EQ(zel_Disconnect(b), ZEL_SUCCESS);
}

}  // namespace
