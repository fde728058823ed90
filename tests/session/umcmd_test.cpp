// The binary util-message exchanges: get version, a configuration command and a command without body.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/zel_clock.h"
#include "session/zel_umcmd.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::Fault;
using zel::sim::Match;

uint32_t load32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The requests of one command the fabric received since its log was cleared.
std::vector<zel::sim::Received> requestsOf(const zel::sim::Fabric& fabric, uint16_t command) {
    std::vector<zel::sim::Received> out;
    for (const zel::sim::Received& received : fabric.received()) {
        if (received.command == command) out.push_back(received);
    }
    return out;
}

class UtilCommands : public zel::test::FabricTest {};

TEST_F(UtilCommands, VersionReplyIsKeptAsReceived) {
    zel::sim::Switch sw = fabric.gateway();
    sw.setRevision(0x07010203);
    connect();
    ZEL_GET_VER_RET_T reply;
    std::memset(&reply, 0xA5, sizeof reply);
    fabric.clearLog();
    ASSERT_EQ(zel_umLoadVersion(handle, &reply, ZEL_FALSE), ZEL_SUCCESS);
    EXPECT_EQ(reply.hdr[0], 0x11);
    EXPECT_EQ(reply.hdr[9], 7);                     // the reply's command
    EXPECT_EQ(load32(reply.bdy + 4), 0x07010203u);  // flash_revision, big-endian as on the wire
    EXPECT_EQ(std::memcmp(reply.bdy + 44, sw.wwn().data(), 8), 0);  // world_wide_name
    const auto requests = requestsOf(fabric, 7);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().length, 20u);
    EXPECT_EQ(requests.back().dest, sw.address());
}

TEST_F(UtilCommands, ConfigurationAndSimpleCommands) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    fabric.clearLog();
    EXPECT_EQ(zel_umSimpleConfigCommand(handle, 0x1234, 5000), ZEL_SUCCESS);
    auto requests = requestsOf(fabric, 48);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].length, 24u);
    EXPECT_EQ(requests[0].subCommand, 0x1234u);
    EXPECT_EQ(requests[0].dest, sw.address());

    // Replies longer than their buffers: 28 bytes for the 24 of a configuration reply, the 88-byte
    // version reply for the 20 of a simple command.
    sw.fault(Match::util(48), Fault::withText("12345678"));
    EXPECT_EQ(zel_umSimpleConfigCommand(handle, 0x1234, 5000), ZEL_ERR_INVALID_RESPONSE);
    fabric.clearLog();
    EXPECT_EQ(zel_umSimpleCommand(handle, 7, 5000), ZEL_ERR_INVALID_RESPONSE);
    requests = requestsOf(fabric, 7);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().length, 20u);
}

// The handle is checked first, and a request whose header cannot be built is not sent.
TEST_F(UtilCommands, NothingIsSentForABadHandleOrCommand) {
    connect();
    ZEL_GET_VER_RET_T reply;
    fabric.clearLog();
    EXPECT_EQ(zel_umSimpleCommand(handle, 0, 5000), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umSimpleCommand(nullptr, 7, 5000), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_umSimpleConfigCommand(nullptr, 1, 5000), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_umLoadVersion(nullptr, &reply, ZEL_TRUE), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_umLoadVersion(handle, nullptr, ZEL_TRUE), ZEL_ERR_INVALID_PARAMETER);
    // Only keep-alives went out: the bare command 7, or the SML read of Oper.Switch.Nop.
    for (const zel::sim::Received& received : fabric.received()) {
        if (received.command == 0x400) {
            EXPECT_NE(received.text.find("Oper.Switch.Nop"), std::string::npos) << received.text;
            continue;
        }
        EXPECT_EQ(received.command, 7);
        EXPECT_EQ(received.length, 20u);
    }
    EXPECT_TRUE(fabric.protocolErrors().empty());
}

// A switch that does not answer: the probe gives up after (800 + 100) x 3 + 2000 ms, the full query
// after (5000 + 100) x 2 + 2000 ms.
TEST_F(UtilCommands, UnansweredVersionEndsAtTheCallersDeadline) {
    fabric.setPingPeriod(500ms);  // five seconds of the library's time at the fast clock
    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow.
    connect();
    zel::test::FastClock fast(10);
    fabric.gateway().fault(Match::util(7), Fault::drop(-1));
    ZEL_GET_VER_RET_T reply;
    for (const auto& [ping, deadline] : {std::pair{ZEL_TRUE, 4700ms}, std::pair{ZEL_FALSE, 12200ms}}) {
        const auto start = zel::clock::now();
        EXPECT_EQ(zel_umLoadVersion(handle, &reply, ping), ZEL_ERR_NO_RESPONSE);
        const auto took = zel::clock::now() - start;
        EXPECT_GE(took, deadline);
        EXPECT_LT(took, deadline + 1500ms);
    }
    fabric.gateway().clearFaults();
}

// A time-out above a minute is a minute: the caller gives up after (60000 + 100) x 2 + 2000 ms.
TEST_F(UtilCommands, ConfigurationTimeoutIsCutToAMinute) {
    fabric.setPingPeriod(50ms);  // five seconds of the library's time at the fast clock
    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow.
    connect();
    zel::test::FastClock fast(100);
    fabric.gateway().fault(Match::util(48), Fault::drop(-1));
    const auto start = zel::clock::now();
    EXPECT_EQ(zel_umSimpleConfigCommand(handle, 0x1234, 100000), ZEL_ERR_NO_RESPONSE);
    const auto took = zel::clock::now() - start;
    EXPECT_GE(took, 122200ms);
    EXPECT_LT(took, 140000ms);
    fabric.gateway().clearFaults();
}

}  // namespace
