// The open race against real sockets: which attempt wins, when the race ends, and what is left open.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/ip_context.h"
#include "support/switch_peer.h"
#include "support/zel_test.h"
#include "tls/zel_ssl.h"
#include "transport/zel_socket.h"

namespace {

using namespace zel::test;
using namespace std::chrono_literals;

constexpr unsigned kPlain = ZEL_IP_ENC_PLAIN;
constexpr unsigned kTlsOnly = ZEL_IP_ENC_TLS;
constexpr unsigned kBoth = 0xff;  // what the TLS connect calls pass when clear text is allowed

// The 20-byte get-version probe as the table of the transport gives it.
const std::string kProbe("\x11\x00\x00\x00\x00\xFF\xFF\xFD\x00\x07\x00\x04\x00\x00\x00\x02\x00\x00\x03\x19",
                         20);

class OpenRace : public ::testing::Test {
  protected:
    void SetUp() override { startTls(); }
    void TearDown() override { zel_sslFinalize(); }
    // Nothing of a failed race stays open: count before the open, with the peer in place, and compare
    // once the peer has closed its side of whatever it accepted.
    void countDescriptors() { descriptors_ = openDescriptors(); }
    void expectNothingLeftOpen(const SwitchPeer& peer) const {
        EXPECT_TRUE(peer.waitAllEnded());
        expectNothingLeftOpen();
    }
    void expectNothingLeftOpen() const {
        EXPECT_EQ(zel::net::openSockets(), 0);
        EXPECT_EQ(openDescriptors(), descriptors_);
    }

  private:
    int descriptors_ = 0;
};

TEST_F(OpenRace, RefusesMissingEncryptionAndUnusableAddresses) {
    ZEL_IP_CONTEXT_T unused{};
    ZEL_IP_CONTEXT_T* context = &unused;
    zel_ip_opencontext_opt_s options{};
    std::snprintf(options.host, sizeof options.host, "127.30.1.1");
    countDescriptors();
    EXPECT_EQ(zel_ipOpenContext(&options, &context), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(zel_ipOpenContext(&options, nullptr), ZEL_ERR_INVALID_PARAMETER);

    for (const char* host : {"0.0.0.0", "255.1.2.3", "239.1.1.1", "224.0.0.1", "ff02::1",
                             "::", "255.255.255.255", "no-such-switch.invalid", ""}) {
        Opened opened = openContext(host, kBoth);
        EXPECT_EQ(opened.rc, ZEL_ERR_INVALID_IPADDRESS) << host;
        EXPECT_EQ(opened.context, nullptr) << host;
    }
    expectNothingLeftOpen();
}

TEST_F(OpenRace, TlsWinsWhenBothStreamsConnectInOnePass) {
    SwitchPeer peer("127.30.1.2");
    peer.tls(Listen::kAccept);
    peer.tcp(Listen::kAccept);
    peer.udp(Probe::kAnswer, 200ms);

    Opened opened = openContext("127.30.1.2", kBoth);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    const ZEL_IP_CONTEXT_T& context = *opened.context;
    EXPECT_STREQ(context.host, "127.30.1.2");
    EXPECT_NE(context.ssl_context, nullptr);
    EXPECT_EQ(remotePort(context), 5002);
    EXPECT_EQ(context.socket_type, ZEL_IP_SOCKET_STREAM);
    EXPECT_EQ(context.connected, 1);
    EXPECT_EQ(context.ip_timeout, 400);
    EXPECT_EQ(context.encryption, kBoth);
    EXPECT_GT(context.hsocket, 0);
    // The losing stream was closed and the probe went out as the fixed 20 bytes.
    EXPECT_TRUE(peer.waitEnded(Channel::kTcp, 1));
    EXPECT_TRUE(peer.waitReceived(Channel::kUdp, 20));
    EXPECT_EQ(peer.received(Channel::kUdp), kProbe);
    EXPECT_EQ(zel::net::openSockets(), 1);
}

TEST_F(OpenRace, PlainTcpWinsWithoutTls) {
    SwitchPeer peer("127.30.1.3");
    peer.tcp(Listen::kAccept);
    peer.udp(Probe::kSilent);

    Opened opened = openContext("127.30.1.3", kPlain);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->ssl_context, nullptr);
    EXPECT_EQ(remotePort(*opened.context), 5000);
    EXPECT_EQ(opened.context->connected, 1);
    EXPECT_EQ(zel_ipSendData(opened.context.get(), "ping", 4), 4);
    EXPECT_TRUE(peer.waitReceived(Channel::kTcp, 4));
    EXPECT_EQ(peer.received(Channel::kTcp), "ping");
    EXPECT_EQ(peer.accepted(Channel::kTls), 0);
}

TEST_F(OpenRace, RefusedTlsAloneFailsAtOnce) {
    SwitchPeer peer("127.30.1.4");  // nothing listens
    countDescriptors();
    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.4", kTlsOnly);
    EXPECT_EQ(opened.rc, ZEL_ERR_SOCKET_CONNECT_FAILURE);
    EXPECT_LT(libraryMs() - start, 1000);
    expectNothingLeftOpen(peer);
}

TEST_F(OpenRace, FailedHandshakeEndsTheOpenAlthoughPlainWouldWork) {
    SwitchPeer peer("127.30.1.5");
    peer.tls(Listen::kFailHandshake);
    peer.tcp(Listen::kAccept);
    peer.udp(Probe::kAnswer);
    TraceCapture trace(ZEL_TRACE_ERRS);

    countDescriptors();
    Opened opened = openContext("127.30.1.5", kBoth);
    EXPECT_EQ(opened.rc, ZEL_ERR_SSL_NEGOTIATION);
    EXPECT_EQ(opened.context, nullptr);
    EXPECT_TRUE(trace.has("zel_ipOpenContext: 0xF3 'SSL negotiation failure' SSL negotiation failed"));
    expectNothingLeftOpen(peer);
}

TEST_F(OpenRace, ProbeAnsweredAfterEarlyRefusalEndsWithUdp) {
    SwitchPeer peer("127.30.1.6");
    peer.udp(Probe::kAnswer, 50ms);  // TCP is refused first
    TraceCapture trace(ZEL_TRACE_WARNINGS);

    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.6", kPlain);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    // The second TCP connect got its single short pass and lost: the race ended right after the answer.
    EXPECT_LT(libraryMs() - start, 1000);
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_DATAGRAM);
    EXPECT_EQ(opened.context->connected, 1);
    EXPECT_EQ(remotePort(*opened.context), 5000);
    EXPECT_EQ(opened.context->ssl_context, nullptr);
    EXPECT_TRUE(trace.has("zel_ipOpenContext: TCP connection refused"));
    EXPECT_EQ(zel::net::openSockets(), 1);
}

TEST_F(OpenRace, SecondTcpConnectAfterTheProbeCanStillWin) {
    SwitchPeer peer("127.30.1.7");
    peer.udp(Probe::kAnswer, 300ms);
    std::thread listenLater([&] {
        std::this_thread::sleep_for(150ms);  // after the first refusal, before the answer
        peer.tcp(Listen::kAccept);
    });
    Opened opened = openContext("127.30.1.7", kPlain);
    listenLater.join();
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_STREAM);
    EXPECT_EQ(remotePort(*opened.context), 5000);
    EXPECT_TRUE(peer.waitAccepted(Channel::kTcp, 1));
}

TEST_F(OpenRace, SecondTcpConnectGetsOnePassOnly) {
    SwitchPeer peer("127.30.1.12");
    peer.udp(Probe::kAnswer, 300ms);
    std::thread pendLater([&] {
        std::this_thread::sleep_for(150ms);  // after the first refusal, before the answer
        peer.tcp(Listen::kPending);
    });
    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.12", kPlain);
    const long long elapsed = libraryMs() - start;
    pendLater.join();
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    // The new connect is still under way after its pass: the race ends with the answered probe at once
    // instead of waiting on it until a deadline.
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_DATAGRAM);
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(zel::net::openSockets(), 1);
}

TEST_F(OpenRace, RefusedTlsLeavesTheRaceToPlainWhenAllowed) {
    SwitchPeer peer("127.30.1.13");
    peer.tcp(Listen::kAccept);
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    Opened opened = openContext("127.30.1.13", kBoth, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->ssl_context, nullptr);
    EXPECT_EQ(remotePort(*opened.context), 5000);
    EXPECT_TRUE(trace.has("zel_ipOpenContext: SSL/TCP connection refused"));
}

TEST_F(OpenRace, ProbeAnswerWhileTcpIsPendingLeavesOneSecond) {
    // Slow enough that the answer comes before the first deadline, and the end within its window, on
    // a loaded machine.
    FastClock fast(5);
    SwitchPeer peer("127.30.1.8");
    peer.tcp(Listen::kPending);
    peer.udp(Probe::kAnswer, 700ms);  // about 3500 ms of the library's time

    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.8", kPlain);
    const long long end = libraryMs();
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_DATAGRAM);
    const long long afterAnswer =
        end - std::chrono::duration_cast<std::chrono::milliseconds>(peer.answeredAt()).count();
    EXPECT_GE(afterAnswer, 1000);
    EXPECT_LT(afterAnswer, 1400);
    EXPECT_GT(end - start, 4050);  // a late answer moves the end past the first deadline
}

TEST_F(OpenRace, FurtherDatagramsDoNotMoveTheEndAgain) {
    FastClock fast(2);
    SwitchPeer peer("127.30.1.14");
    peer.tcp(Listen::kPending);
    peer.udp(Probe::kAnswer, 50ms);
    std::thread another([&] {
        std::this_thread::sleep_for(400ms);  // some 700 ms of the library's time after the answer
        peer.send(Channel::kUdp, utilMessage(0x402, 5, "Notify.Switch.OperChange"));
    });
    Opened opened = openContext("127.30.1.14", kPlain);
    const long long end = libraryMs();
    another.join();
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_DATAGRAM);
    const long long afterAnswer =
        end - std::chrono::duration_cast<std::chrono::milliseconds>(peer.answeredAt()).count();
    EXPECT_GE(afterAnswer, 1000);
    EXPECT_LT(afterAnswer, 1400);
}

TEST_F(OpenRace, NoAnswerAtAllEndsAtTheDeadline) {
    // Slow enough that the end may come 110 ms of real time late on a loaded machine.
    FastClock fast(5);
    SwitchPeer peer("127.30.1.9");
    peer.tls(Listen::kPending);
    peer.tcp(Listen::kPending);
    peer.udp(Probe::kSilent);
    TraceCapture trace(ZEL_TRACE_WARNINGS);

    countDescriptors();
    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.9", kBoth);
    const long long elapsed = libraryMs() - start;
    EXPECT_EQ(opened.rc, ZEL_ERR_NO_SWITCH_AT_ADDR);
    EXPECT_GE(elapsed, 4050);
    EXPECT_LT(elapsed, 4600);
    EXPECT_TRUE(trace.has("zel_ipOpenContext: Bad address or disabled switch"));
    EXPECT_EQ(peer.received(Channel::kUdp), kProbe);
    expectNothingLeftOpen(peer);
}

TEST_F(OpenRace, ProbeAnswerFromAnotherAddressIsNoAnswer) {
    FastClock fast(20);
    SwitchPeer peer("127.30.1.10");
    peer.udp(Probe::kWrongSender, 0ms, "127.30.1.110");

    countDescriptors();
    const long long start = libraryMs();
    Opened opened = openContext("127.30.1.10", kPlain);
    EXPECT_EQ(opened.rc, ZEL_ERR_NO_SWITCH_AT_ADDR);
    EXPECT_GE(libraryMs() - start, 4050);  // the foreign answer neither ended nor moved the race
    EXPECT_EQ(peer.received(Channel::kUdp), kProbe);
    expectNothingLeftOpen(peer);
}

TEST_F(OpenRace, SslConnectWithoutTlsReadyFails) {
    zel_sslFinalize();
    SwitchPeer peer("127.30.1.11");
    peer.tls(Listen::kAccept);
    countDescriptors();
    Opened opened = openContext("127.30.1.11", kTlsOnly);
    EXPECT_EQ(opened.rc, ZEL_ERR_SSL_FAILED);
    expectNothingLeftOpen(peer);
}

}  // namespace
