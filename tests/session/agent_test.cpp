// The agent thread seen from outside: how it routes what arrives, how it sends, and that it sleeps while
// it has nothing to do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zel_locks.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::sim::ListenerMode;
using zel::sim::Transport;

// A notification as a switch sends it: header, text padded with zero bytes (at least one), checksum.
zel::sim::Bytes notification(const zel::sim::FcAddr& from, uint32_t sequence, const std::string& text) {
    const std::size_t total = 16 + (text.size() + 4) / 4 * 4 + 4;
    zel::sim::Bytes bytes(total, 0);
    bytes[0] = 0x11;
    std::copy(from.begin(), from.end(), bytes.begin() + 5);
    bytes[8] = 0x04;
    bytes[9] = 0x02;
    bytes[10] = static_cast<uint8_t>((total - 16) >> 8);
    bytes[11] = static_cast<uint8_t>(total - 16);
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(sequence >> (24 - 8 * i));
    std::copy(text.begin(), text.end(), bytes.begin() + 16);
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 < total; ++i) sum += bytes[i];
    for (int i = 0; i < 4; ++i) bytes[total - 4 + i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
    return bytes;
}

// The port-state events a handle's callback received.
struct PortEvents {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> ports;

    static void callback(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<PortEvents*>(aux);
        std::lock_guard guard(self->lock);
        self->ports.push_back(event->Source.Port);
        self->changed.notify_all();
    }

    void registerOn(ZEL_SWITCH_HANDLE_T on) {
        ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
        ASSERT_EQ(zel_enRegisterForEventList(on, callback, this, blocks, 1), ZEL_SUCCESS);
    }

    std::vector<int> waitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock guard(lock);
        changed.wait_for(guard, timeout, [&] { return ports.size() >= count; });
        return ports;
    }
};

// The CPU time the whole process has used.
std::chrono::nanoseconds processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class Agent : public zel::test::FabricTest {
  protected:
    Agent() : FabricTest(1) {}
};

// Numbers start at 3 and, after the largest, go on with 3: 0, 1 and 2 are never handed out.
TEST_F(Agent, SequenceNumbersNeverTakeZeroToTwo) {
    connect();
    const auto sequenceOf = [&](const std::string& text) {
        for (const zel::sim::Received& received : fabric.received()) {
            if (text.empty() ? received.command == 48 : received.text == text) return received.sequence;
        }
        return 0u;
    };
    EXPECT_EQ(sequenceOf(""), 3u);  // the login, the agent's first message
    ZEL_COMAGENT_T* agent = handle->session->agent;
    {
        zel::Held lock(agent->seqNumLock);
        agent->seqNum = 0xFFFFFFFE;
    }
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Last", "last");
    gateway.set("Oper.Switch.First", "first");
    for (const char* key : {"Oper.Switch.Last", "Oper.Switch.First"}) {
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(handle, key, &value, nullptr), ZEL_SUCCESS);
        zel_libFreeMemory(value);
    }
    EXPECT_EQ(sequenceOf("Oper.Switch.Last"), 0xFFFFFFFFu);
    // The next message takes 3: the request, or a keep-alive that went out before it.
    std::vector<uint32_t> later;
    bool wrapped = false;
    for (const zel::sim::Received& received : fabric.received()) {
        if (wrapped) later.push_back(received.sequence);
        wrapped = wrapped || received.text == "Oper.Switch.Last";
    }
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(*std::min_element(later.begin(), later.end()), 3u);
    EXPECT_GE(sequenceOf("Oper.Switch.First"), 3u);
}

// What the stream brings in front of an answer, or how it cuts it, does not keep it from its request: a
// piece of one byte (the lone first byte of a message) included.
TEST_F(Agent, StreamAnswersBehindGarbageOrInPieces) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Colour", "Rust");
    // Every try gets the same treatment, so that a resend cannot hide a lost answer.
    const zel::sim::Fault faults[] = {
        zel::sim::Fault::garbage({0xde, 0xad, 0x11, 0x00, 0x00, 0x00, 0xbe, 0xef}, -1),
        zel::sim::Fault::split(2, 20ms, -1),
        zel::sim::Fault::split(64, 5ms, -1),
    };
    for (const zel::sim::Fault& fault : faults) {
        gateway.fault(zel::sim::Match::sml("Oper.Switch.Colour"), fault);
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
        EXPECT_STREQ(value, "Rust");
        zel_libFreeMemory(value);
        gateway.clearFaults();
    }
}

// A link closed by the switch fails the request that waits on it at once.
TEST_F(Agent, ALostLinkFailsTheWaitingRequest) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Colour", "Rust");
    gateway.fault(zel::sim::Match::sml("Oper.Switch.Colour"), zel::sim::Fault::hold());
    std::thread closer([&] {
        ASSERT_TRUE(fabric.waitFor([&] { return gateway.heldCount() == 1; }));
        fabric.closeLinks();
    });
    char* value = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_ERR_CONNECTION_LOST);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    closer.join();
    gateway.discardHeld();
    // The link comes back and the session is opened again on it.
    for (int i = 0; i < 500 && zel_connCheckStatus(handle) != ZEL_SUCCESS; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(zel_connCheckStatus(handle), ZEL_SUCCESS);
}

// A notification goes to the switch its tag names, even when its header carries the sequence number of
// another session's request in flight.
TEST_F(Agent, ANotificationFollowsItsTagNotItsSequenceNumber) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    ASSERT_EQ(zel_FabricConnect(handle, target.wwn().data(), kUser, kPassword, &inband), ZEL_SUCCESS);
    PortEvents atGateway;
    PortEvents atTarget;
    atGateway.registerOn(handle);
    atTarget.registerOn(inband);

    // The in-band session's request waits for its answer at the head of its queue.
    target.set("Oper.Switch.Held", "held");
    target.fault(zel::sim::Match::sml("Oper.Switch.Held"), zel::sim::Fault::hold());
    std::thread held([&] {
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(inband, "Oper.Switch.Held", &value, nullptr), ZEL_SUCCESS);
        zel_libFreeMemory(value);
    });
    ASSERT_TRUE(fabric.waitFor([&] { return target.heldCount() == 1; }));
    uint32_t sequence = 0;
    for (const zel::sim::Received& received : fabric.received()) {
        if (received.text == "Oper.Switch.Held") sequence = received.sequence;
    }
    ASSERT_NE(sequence, 0u);

    // The gateway's event, numbered like that request, arrives in front of another answer.
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    const std::string tag = "13_" + zel::sim::wwnText(gateway.wwn());
    gateway.set("Oper.Switch.Colour", "Jade");
    gateway.fault(zel::sim::Match::sml("Oper.Switch.Colour"),
                  zel::sim::Fault::garbage(notification(gateway.address(), sequence, tag + ";1;0;0;7")));
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_EQ(atGateway.waitFor(1, 5000ms), std::vector<int>{7});
    EXPECT_TRUE(trace.has("to session for " + zel::sim::wwnText(gateway.wwn())));

    // The in-band session neither took the event nor the gateway's address.
    target.releaseHeld();
    held.join();
    target.set("Oper.Switch.Colour", "Coral");
    ASSERT_EQ(zel_smlGet(inband, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Coral");
    zel_libFreeMemory(value);
    EXPECT_TRUE(atTarget.waitFor(1, 100ms).empty());
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
}

// Number 2 teaches the proxy an address only on an answer, never on a notification.
TEST_F(Agent, ANotificationNumberedTwoLeavesTheProxysAddress) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    zel::sim::Switch target = fabric.at(1);
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    ASSERT_EQ(zel_FabricConnect(handle, target.wwn().data(), kUser, kPassword, &inband), ZEL_SUCCESS);
    PortEvents atTarget;
    atTarget.registerOn(inband);

    // In front of an answer to the in-band handle come three events numbered 2: the in-band switch's,
    // one whose tag names no session of the agent, and one whose tag names no switch at all.
    const std::string tag = "13_" + zel::sim::wwnText(target.wwn());
    zel::sim::Bytes events = notification(target.address(), 2, tag + ";1;0;0;9");
    for (const char* text : {"13_10000000c0ffee00;1;0;0;10", "13;1;0;0;11"}) {
        const zel::sim::Bytes stray = notification(target.address(), 2, text);
        events.insert(events.end(), stray.begin(), stray.end());
    }
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    gateway.set("Oper.Switch.Colour", "Jade");
    target.set("Oper.Switch.Colour", "Coral");
    target.fault(zel::sim::Match::sml("Oper.Switch.Colour"), zel::sim::Fault::garbage(events));
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(inband, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Coral");
    zel_libFreeMemory(value);
    EXPECT_EQ(atTarget.waitFor(1, 5000ms), std::vector<int>{9});
    // The gateway's handle still reaches the gateway, and the stray event reached nobody.
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Jade");
    zel_libFreeMemory(value);
    EXPECT_EQ(atTarget.waitFor(2, 100ms), std::vector<int>{9});
    EXPECT_TRUE(trace.has("unable to route to unknown Switch name"));
    EXPECT_TRUE(trace.has("findSessionHandleResponse: 0x1 'Error' Failed to parse Event Tag"));
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
}

// An in-band session whose re-open waits for the proxy must not keep the thread busy meanwhile.
TEST_F(Agent, SleepsWhileAReopenWaitsForTheProxy) {
    connect();
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    ASSERT_EQ(zel_FabricConnect(handle, fabric.at(1).wwn().data(), kUser, kPassword, &inband), ZEL_SUCCESS);
    zel::sim::Switch gateway = fabric.gateway();
    const int logins = gateway.loginAttempts();
    gateway.refuseLogins(1000, zel::sim::status::kLoginRefused);
    fabric.closeLinks();
    // The link comes back at once; the proxy's login is refused, and it tries again only in ten seconds.
    ASSERT_TRUE(fabric.waitFor([&] { return gateway.loginAttempts() > logins; }));
    std::this_thread::sleep_for(100ms);
    const auto before = processTime();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(processTime() - before, 250ms);
    gateway.refuseLogins(0);
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
}

TEST(AgentRecord, MissingArgumentsAreRefused) {
    ZEL_COMAGENT_T* agent = reinterpret_cast<ZEL_COMAGENT_T*>(&agent);
    EXPECT_EQ(zel_agentCreate(nullptr, &agent), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(agent, nullptr);
    EXPECT_EQ(zel_agentDestroy(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

class AgentUdp : public zel::test::FabricTest {
  protected:
    AgentUdp() {
        fabric.setListener(Transport::Tcp, ListenerMode::Refuse);
        fabric.setListener(Transport::Tls, ListenerMode::Refuse);
    }
};

// The largest request, a code-load block of 1472 bytes, goes out as one datagram, and so does every
// message behind it.
TEST_F(AgentUdp, EachMessageIsOneDatagramOfItsOwnSize) {
    connect();
    fabric.gateway().set("Oper.Switch.Colour", "Ochre");
    std::vector<unsigned char> request(1472, 0);
    const std::string key = "Oper.Switch.Colour";
    request[0] = 0x11;
    request[5] = 0xff;
    request[6] = 0xff;
    request[7] = 0xfd;
    request[8] = 0x04;  // an SML query
    request[10] = static_cast<unsigned char>((request.size() - 16) >> 8);
    request[11] = static_cast<unsigned char>(request.size() - 16);
    std::copy(key.begin(), key.end(), request.begin() + 16);
    std::vector<unsigned char> reply(1472);
    ASSERT_EQ(zel_connExchangeMsgs(handle, request.data(), static_cast<unsigned>(request.size()),
                                   reply.data(), static_cast<unsigned>(reply.size()), 5000, 2),
              ZEL_SUCCESS);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(reply.data()) + 16, 40).find("Ochre"),
              std::string::npos);
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    std::size_t largest = 0;
    for (const zel::sim::Received& received : fabric.received()) largest = std::max(largest, received.length);
    EXPECT_EQ(largest, 1472u);
    EXPECT_TRUE(fabric.protocolErrors().empty());
}

// A datagram shorter than a message, or than the length its header declares, is no message.
TEST_F(AgentUdp, ShortDatagramsAreDropped) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Colour", "Ochre");
    const zel::sim::Bytes header = {0x11, 0x00, 0,    0,    0, 0xff, 0xff, 0xfd,
                                    0x04, 0x00, 0x00, 0x04, 0, 0,    0,    0x77};
    zel::sim::Bytes declaringMore = header;
    declaringMore[11] = 100;
    declaringMore.resize(24, 0);
    for (const zel::sim::Bytes& bytes : {header, declaringMore}) {
        zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
        gateway.fault(zel::sim::Match::sml("Oper.Switch.Colour"), zel::sim::Fault::garbage(bytes));
        char* value = nullptr;
        ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
        EXPECT_STREQ(value, "Ochre");
        zel_libFreeMemory(value);
        // Taken as a message, it would have been routed, and its number belongs to no request.
        EXPECT_FALSE(trace.has("Failed to find session")) << trace.text();
    }
}

// A reset leads straight to a reconnect; the sessions keep their status and are opened again on it.
TEST_F(Agent, AResetReconnectsAtOnce) {
    fabric.setPingPeriod(1s);
    connect();
    const auto pings = [&] {
        int count = 0;
        for (const zel::sim::Sent& sent : fabric.sent()) count += sent.command == 0x402 ? 1 : 0;
        return count;
    };
    // Just after a ping the thread has a second to sleep, and no message is due to wake it.
    const int seen = pings();
    ASSERT_TRUE(fabric.waitFor([&] { return pings() > seen; }));
    const int accepted = fabric.linksAccepted();
    const int logins = fabric.gateway().loginAttempts();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(zel_agentReset(handle->session->agent), ZEL_SUCCESS);
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.linksAccepted() > accepted; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);
    // Asked once the session's login is on the new link: a request made sooner goes out before it, and
    // the switch refuses it as not logged in.
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.gateway().loginAttempts() > logins; }));
    fabric.gateway().set("Oper.Switch.Colour", "Teal");
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
}

// A switch that pours bytes over the link faster than they can be framed leaves no memory behind once
// the flow stops, and the handle answers again: zeros, in which there is nothing to frame, and message
// starts, each of which declares a message of up to 1,464 bytes whose checksum must be tested and none
// of which may keep the answer behind it from being found. The read buffer keeps the size of two reads,
// what it is given at the first.
TEST_F(Agent, APourOfBytesHoldsNeitherMemoryNorTheHandle) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Colour", "Rust");
    for (const zel::sim::Flow flow : {zel::sim::Flow::Zeros, zel::sim::Flow::MessageStarts}) {
        fabric.pour(flow);
        std::this_thread::sleep_for(1s);
        fabric.stopPouring();
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS)
            << static_cast<int>(flow);
        EXPECT_STREQ(value, "Rust");
        zel_libFreeMemory(value);
        // Written by the agent thread before it posted the answer, and not since.
        EXPECT_EQ(handle->session->agent->readBufferAllocated, 2 * 2048) << static_cast<int>(flow);
    }
}

// Whole messages poured faster than the agent routes them still leave each pass its timers and its
// sending: a request made meanwhile goes out and its answer, queued among them, is found.
TEST_F(Agent, APourOfMessagesLeavesEachPassItsSending) {
    connect();
    zel::sim::Switch gateway = fabric.gateway();
    gateway.set("Oper.Switch.Colour", "Rust");
    fabric.pour(zel::sim::Flow::Messages);
    std::this_thread::sleep_for(200ms);
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Rust");
    zel_libFreeMemory(value);
    fabric.stopPouring();
}

class AgentTls : public zel::test::FabricTest {
  protected:
    AgentTls() {
        const std::string seed = dir.file("seed");
        zel::test::writeFile(seed, std::string(1024, 'r'));
        ZEL_LIB_INITSSL_T options{const_cast<char*>(seed.c_str())};
        EXPECT_EQ(zel_libInitializeSSL(&options), ZEL_SUCCESS);
        // An hour between pings: within a test the switch sends nothing of its own accord.
        fabric.setPingPeriod(std::chrono::hours(1));
    }

    void connectSecurely() {
        ASSERT_EQ(zel_SSLConnect(fabric.address().c_str(), kUser, kPassword, nullptr, ZEL_FALSE, &handle),
                  ZEL_SUCCESS);
    }

    zel::test::TempDir dir;
};

// Bytes that the TLS layer has decrypted have left the socket, and poll cannot see them. An answer at the
// end of one TLS record, behind 56 port events that come to some 14 KiB (more than one pass reads), is
// read in the passes right after, though nothing more comes over the link: the session sends nothing
// while it waits for that answer, and the switch sends no pings. Every event comes whole and in order.
TEST_F(AgentTls, AnAnswerLeftInTheTlsLayerIsReadWithoutAnotherByte) {
    connectSecurely();
    zel::sim::Switch gateway = fabric.gateway();
    PortEvents events;
    events.registerOn(handle);
    const std::string tag = "13_" + zel::sim::wwnText(gateway.wwn());
    constexpr int kEvents = 56;
    zel::sim::Bytes burst;
    std::vector<int> ports;
    for (int port = 1; port <= kEvents; ++port) {
        const std::string text = tag + ";1;1;0;" + std::to_string(port) + ";" + std::string(200, 'x');
        const zel::sim::Bytes event = notification(gateway.address(), 0, text);
        burst.insert(burst.end(), event.begin(), event.end());
        ports.push_back(port);
    }
    // Well beyond the 8 KiB one pass reads, and within one 16 KiB record together with the answer.
    ASSERT_GT(burst.size(), 13u * 1024);
    ASSERT_LT(burst.size(), 15u * 1024);
    gateway.set("Oper.Switch.Colour", "Rust");
    gateway.fault(zel::sim::Match::sml("Oper.Switch.Colour"), zel::sim::Fault::burst(burst));
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Rust");
    zel_libFreeMemory(value);
    EXPECT_EQ(events.waitFor(kEvents, 5000ms), ports);
}

}  // namespace
