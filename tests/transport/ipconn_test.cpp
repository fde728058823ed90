// An opened IP context against real sockets: reconnect and its port rules, sending and receiving,
// waiting, and the address rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/ip_context.h"
#include "support/switch_peer.h"
#include "support/zel_test.h"
#include "tls/zel_ssl.h"
#include "transport/zel_socket.h"

namespace {

using namespace zel::test;
using namespace std::chrono_literals;

// Each test starts a SwitchPeer on a loopback address of its own, opens a context to it and then
// changes how the peer behaves, so that the context meets refusals, lost links or silence. Plain
// streams use port 5000 and TLS uses 5002; the encryption mask given at opening decides how a
// reconnect moves between them. TLS is set up before and torn down after each context test. The
// address tests at the end call the conversion functions without a peer.
constexpr unsigned kPlain = ZEL_IP_ENC_PLAIN;
constexpr unsigned kTlsOnly = ZEL_IP_ENC_TLS;
// With every bit set the context may use plain or TLS, so its reconnects alternate between the two
// ports.
constexpr unsigned kBoth = 0xff;

class IpContext : public ::testing::Test {
  protected:
    void SetUp() override { startTls(); }
    void TearDown() override { zel_sslFinalize(); }
};

// One reconnect as the agent runs it: the new connect, then its check.
ZEL_RESULT_T reconnect(ZEL_IP_CONTEXT_T* context) {
    // The check runs only after a successful start, so an error from the first call reaches the
    // test unchanged.
    const ZEL_RESULT_T rc = zel_ipReconnect(context);
    return rc != ZEL_SUCCESS ? rc : zel_ipCheckReconnect(context);
}

TEST_F(IpContext, TlsOnlyContextStaysOn5002AfterRefusals) {
    SwitchPeer peer("127.30.2.1");
    peer.tls(Listen::kAccept);
    Opened opened = openContext("127.30.2.1", kTlsOnly);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    peer.tls(Listen::kRefuse);
    peer.tcp(Listen::kAccept);  // plain is there, but this context never asked for it

    // Two attempts, because a context that alternates would have left 5002 after the first
    // refusal.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(reconnect(opened.context.get()), ZEL_ERR_SOCKET_OPEN_FAILURE);
        EXPECT_EQ(remotePort(*opened.context), 5002);
        EXPECT_EQ(opened.context->connected, 0);
    }
    // The plain listener was ready throughout, so a count of 0 shows that the context never fell
    // back to an unencrypted link.
    EXPECT_EQ(peer.accepted(Channel::kTcp), 0);
}

TEST_F(IpContext, ContextAllowingPlainAlternatesPortsAndNegotiatesOn5002) {
    SwitchPeer peer("127.30.2.2");
    peer.tls(Listen::kAccept);
    Opened opened = openContext("127.30.2.2", kBoth);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    peer.tls(Listen::kRefuse);

    EXPECT_EQ(reconnect(context), ZEL_ERR_SOCKET_OPEN_FAILURE);
    // The session of the lost link must be gone before a plain attempt; a leftover one would
    // belong to a closed connection.
    EXPECT_EQ(context->ssl_context, nullptr);
    // After a refusal sin_remote already holds the port for the next attempt. The sequence here is
    // 5002 refused, then 5000 refused, then back to 5002, where the peer accepts again.
    EXPECT_EQ(remotePort(*context), 5000);
    EXPECT_EQ(reconnect(context), ZEL_ERR_SOCKET_OPEN_FAILURE);
    EXPECT_EQ(remotePort(*context), 5002);

    peer.tls(Listen::kAccept);
    EXPECT_EQ(reconnect(context), ZEL_SUCCESS);
    EXPECT_EQ(context->connected, 1);
    EXPECT_NE(context->ssl_context, nullptr);
    EXPECT_EQ(zel_ipSendData(context, "again", 5), 5);
    EXPECT_TRUE(peer.waitReceived(Channel::kTls, 5));
    EXPECT_EQ(peer.received(Channel::kTls), "again");
}

TEST_F(IpContext, PlainOnlyContextTriesTlsAfterARefusalAndReturnsTo5000WhenItFails) {
    SwitchPeer peer("127.30.2.3");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("127.30.2.3", kPlain, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();

    peer.tcp(Listen::kRefuse);
    // Nothing listens on 5002 yet. The refusal on 5000 alone moves the context there, although it
    // was opened for plain only.
    EXPECT_EQ(reconnect(context), ZEL_ERR_SOCKET_OPEN_FAILURE);
    EXPECT_EQ(remotePort(*context), 5002);

    // A switch that only speaks TLS: negotiated without a certificate callback.
    peer.tls(Listen::kAccept);
    EXPECT_EQ(reconnect(context), ZEL_SUCCESS);
    EXPECT_NE(context->ssl_context, nullptr);
    EXPECT_EQ(remotePort(*context), 5002);

    // A failed handshake must not keep a plain-only context on 5002 for ever.
    peer.tls(Listen::kFailHandshake);
    // The context is still on 5002 from the last success, so this attempt reaches the TLS listener
    // and fails in the handshake, not in the connect.
    EXPECT_EQ(reconnect(context), ZEL_ERR_SSL_NEGOTIATION);
    EXPECT_EQ(context->connected, 0);
    EXPECT_EQ(remotePort(*context), 5000);

    peer.tcp(Listen::kAccept);
    EXPECT_EQ(reconnect(context), ZEL_SUCCESS);
    // Back on 5000 the context must carry no session, or later sends would go through TLS to a
    // plain peer.
    EXPECT_EQ(context->ssl_context, nullptr);
    EXPECT_EQ(context->connected, 1);
}

TEST_F(IpContext, PlainOnlyContextWithoutTlsReturnsTo5000) {
    SwitchPeer peer("127.30.2.4");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("127.30.2.4", kPlain, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    // TearDown calls this again, so a second finalize has to be harmless.
    zel_sslFinalize();  // the process never set up TLS
    peer.tcp(Listen::kRefuse);
    peer.tls(Listen::kAccept);

    EXPECT_EQ(reconnect(opened.context.get()), ZEL_ERR_SOCKET_OPEN_FAILURE);
    EXPECT_EQ(remotePort(*opened.context), 5002);
    // The connect to 5002 succeeds, but there is no TLS to negotiate with. The error differs from
    // that of a failed handshake, yet the port returns to 5000 in the same way.
    EXPECT_EQ(reconnect(opened.context.get()), ZEL_ERR_SSL_FAILED);
    EXPECT_EQ(remotePort(*opened.context), 5000);
}

TEST_F(IpContext, ConnectStillUnderWayKeepsItsPort) {
    SwitchPeer peer("127.30.2.5");
    peer.tls(Listen::kAccept);
    Opened opened = openContext("127.30.2.5", kBoth);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    // The connect is neither accepted nor refused, so the context stays between the two outcomes.
    peer.tls(Listen::kPending);

    ASSERT_EQ(zel_ipReconnect(context), ZEL_SUCCESS);
    // Only a refusal may switch the port. If a check that finds the connect unfinished did so too,
    // the port would no longer match the socket, and TLS would be skipped on a link that needs it.
    for (int check = 0; check < 3; ++check) {
        EXPECT_EQ(zel_ipCheckReconnect(context), ZEL_ERR_NO_RESPONSE);
        EXPECT_EQ(remotePort(*context), 5002);
    }
    // The pending socket belongs to 5002: once it connects, TLS is negotiated on it.
    peer.tls(Listen::kAccept);
    EXPECT_EQ(reconnect(context), ZEL_SUCCESS);
    EXPECT_NE(context->ssl_context, nullptr);
}

TEST_F(IpContext, LostStreamIsNoticedAndReconnected) {
    SwitchPeer peer("127.30.2.6");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("127.30.2.6", kPlain, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    TraceCapture trace(ZEL_TRACE_WARNINGS);

    // "Nothing there yet" has its own result, apart from a lost connection, and leaves the context
    // connected.
    EXPECT_EQ(zel_ipCheckTCPRead(context), ZEL_ERR_FAILED);  // nothing to read yet
    peer.send(Channel::kTcp, "data");
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(readable, ZEL_TRUE);
    EXPECT_EQ(zel_ipCheckTCPRead(context), ZEL_SUCCESS);
    char buffer[16] = {};
    // All four bytes are still there, so the check before it looked at the data without consuming
    // it.
    EXPECT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "data");

    peer.drop(Channel::kTcp, false);
    // A closed stream counts as readable, so the wait returns and the following check finds the
    // end of the stream.
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(zel_ipCheckTCPRead(context), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(context->connected, 0);
    EXPECT_TRUE(trace.has("zel_ipCheckTCPRead: recv() 0 bytes - socket closed by peer"));
    // 0 rather than -1: a context that is not connected is no argument error.
    EXPECT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), 0);  // not connected: nothing

    EXPECT_EQ(reconnect(context), ZEL_SUCCESS);
    EXPECT_EQ(context->connected, 1);
    // Two accepts: the original connection and the new one.
    EXPECT_TRUE(peer.waitAccepted(Channel::kTcp, 2));
    // The reconnect must close the old socket; otherwise two would be open here.
    EXPECT_EQ(zel::net::openSockets(), 1);
}

TEST_F(IpContext, SendRefusesNoBufferAndEmptyCountsWithoutTouchingTheLink) {
    SwitchPeer peer("127.30.2.7");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("127.30.2.7", kPlain, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();

    struct Case {
        ZEL_IP_CONTEXT_T* context;
        const void* buf;
        int count;
    };
    // Null buffer, null context and counts of zero or less are argument errors, reported as -1
    // with EINVAL. None of them may mark the link as lost, since that would start a needless
    // reconnect.
    for (const Case& c :
         {Case{context, "x", 0}, Case{context, "x", -5}, Case{context, nullptr, 4}, Case{nullptr, "x", 1}}) {
        // Cleared each time, so that EINVAL cannot come from the previous case.
        errno = 0;
        EXPECT_EQ(zel_ipSendData(c.context, c.buf, c.count), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(context->connected, 1);
    }
    char buffer[4];
    errno = 0;
    EXPECT_EQ(zel_ipRecvData(context, nullptr, 4), -1);
    EXPECT_EQ(zel_ipRecvData(context, buffer, 0), -1);
    EXPECT_EQ(errno, EINVAL);

    // A stream that is not connected sends nothing.
    context->connected = 0;
    EXPECT_EQ(zel_ipSendData(context, "lost", 4), 0);
    // Only the flag was changed, the socket stayed open. The peer ends up with "sent" alone, which
    // proves that the flag was enough to hold "lost" back.
    context->connected = 1;
    EXPECT_EQ(zel_ipSendData(context, "sent", 4), 4);
    EXPECT_TRUE(peer.waitReceived(Channel::kTcp, 4));
    EXPECT_EQ(peer.received(Channel::kTcp), "sent");
}

TEST_F(IpContext, FullSendBufferIsNoLostLink) {
    SwitchPeer peer("127.30.2.8");
    peer.tcp(Listen::kSilent);  // never reads
    Opened opened = openContext("127.30.2.8", kPlain, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();

    const std::vector<char> chunk(65536, 'z');
    int rc = 0;
    int error = 0;
    // The bound is 10000 chunks of 64 KiB, about 655 MB, to end the test should the buffers never
    // fill. A partial send returns a positive count and the loop goes on until the first -1.
    for (int i = 0; i < 10000 && rc >= 0; ++i) {
        rc = zel_ipSendData(context, chunk.data(), static_cast<int>(chunk.size()));
        // Saved at once, because later calls may change errno.
        error = errno;
    }
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(error == EAGAIN || error == EWOULDBLOCK) << error;
    // A full buffer is temporary. Treating it as a lost link would drop a working connection to a
    // slow switch.
    EXPECT_EQ(context->connected, 1);
}

TEST_F(IpContext, PeerGoneRaisesNoBrokenPipeSignal) {
    struct sigaction before {};
    // A null new action only reads the current one.
    sigaction(SIGPIPE, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL);  // a broken pipe would end this test's process

    SwitchPeer peer("127.30.2.9");
    peer.tcp(Listen::kAccept);
    peer.tls(Listen::kAccept);
    Opened plain = openContext("127.30.2.9", kPlain, true);
    Opened tls = openContext("127.30.2.9", kTlsOnly);
    ASSERT_EQ(plain.rc, ZEL_SUCCESS);
    ASSERT_EQ(tls.rc, ZEL_SUCCESS);
    peer.drop(Channel::kTcp, true);
    peer.drop(Channel::kTls, true);
    TraceCapture trace(ZEL_TRACE_WARNINGS);

    // A plain send reports the socket's error; a failed TLS session has sent nothing.
    struct Case {
        ZEL_IP_CONTEXT_T* context;
        int failed;
    };
    for (const Case& c : {Case{plain.context.get(), -1}, Case{tls.context.get(), 0}}) {
        int rc = 0;
        // The first sends after the drop can still succeed, as the kernel takes the bytes before
        // it learns that the peer is gone. So the loop repeats, with a short sleep, until the
        // context notices, at most 100 times.
        for (int i = 0; i < 100 && c.context->connected == 1; ++i) {
            rc = zel_ipSendData(c.context, "are you there?", 14);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(rc, c.failed);
        EXPECT_EQ(c.context->connected, 0);
    }
    EXPECT_TRUE(trace.has("zel_ipSendData: send() failed: "));
    EXPECT_TRUE(trace.has("zel_ipSendData: send() sent 0 bytes: "));

    // A socket that can no longer send at all fails with EPIPE, plain and beneath TLS.
    Opened plain2 = openContext("127.30.2.9", kPlain, true);
    Opened tls2 = openContext("127.30.2.9", kTlsOnly);
    ASSERT_EQ(plain2.rc, ZEL_SUCCESS);
    ASSERT_EQ(tls2.rc, ZEL_SUCCESS);
    for (const Case& c : {Case{plain2.context.get(), -1}, Case{tls2.context.get(), 0}}) {
        // Shutting down the sending side makes the very next write fail, without the timing that
        // the loop above depends on.
        ASSERT_EQ(::shutdown(c.context->hsocket, SHUT_WR), 0);
        EXPECT_EQ(zel_ipSendData(c.context, "gone", 4), c.failed);
        EXPECT_EQ(c.context->connected, 0);
    }
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    // The signal must be avoided for the library's own sends. Ignoring SIGPIPE for the whole
    // process would also pass the sends above, but would change the behaviour of the program that
    // uses the library.
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

TEST_F(IpContext, DatagramsCountOnlyFromTheSwitch) {
    SwitchPeer peer("127.30.2.10");
    peer.udp(Probe::kAnswer);
    Opened opened = openContext("127.30.2.10", kPlain);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    ASSERT_EQ(context->socket_type, ZEL_IP_SOCKET_DATAGRAM);
    // For a datagram context this check succeeds with nothing waiting; on a stream the same state
    // gives ZEL_ERR_FAILED.
    EXPECT_EQ(zel_ipCheckTCPRead(context), ZEL_SUCCESS);

    const std::string event = utilMessage(0x402, 9, "Notify.Switch.OperChange");
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    char buffer[2048];
    peer.sendDatagramFrom("127.30.2.110", event);
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    ASSERT_EQ(readable, ZEL_TRUE);
    // The wait reports the stranger's datagram as readable, but the receive drops it and returns
    // 0. Callers must therefore accept 0 after a positive wait without taking the link for lost.
    EXPECT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), 0);

    peer.send(Channel::kUdp, event);
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    ASSERT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), static_cast<int>(event.size()));
    EXPECT_EQ(std::string(buffer, event.size()), event);

    const std::string request = utilMessage(0x400, 3, "Oper.Switch.SwVersion.0");
    EXPECT_EQ(zel_ipSendData(context, request.data(), static_cast<int>(request.size())),
              static_cast<int>(request.size()));
    // The peer's record on this channel starts with 20 bytes that are not part of the request, so
    // the wait counts them and the comparison below skips them.
    EXPECT_TRUE(peer.waitReceived(Channel::kUdp, 20 + request.size()));
    EXPECT_EQ(peer.received(Channel::kUdp).substr(20), request);
}

TEST_F(IpContext, NewSocketsNeverTakeDescriptorZero) {
    SwitchPeer peer("127.30.2.11");
    peer.tcp(Listen::kAccept);
    // In a child whose standard input is closed, descriptor 0 is the first one a socket would get.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(0);
        // A socket numbered 0 would look like "no socket", since hsocket 0 has that meaning in a
        // context.
        Opened stream = openContext("127.30.2.11", kPlain, true);
        // The last condition demands that descriptor 0 is free again: a socket moved to a higher
        // number must not leave its first descriptor open. The exit codes 1 to 5 tell the parent
        // which step failed.
        if (stream.rc != ZEL_SUCCESS || stream.context->hsocket <= 0 || fcntl(0, F_GETFD) != -1) _exit(1);
        ::close(0);
        if (zel_ipReconnect(stream.context.get()) != ZEL_SUCCESS || stream.context->hsocket <= 0) _exit(2);
        if (zel_ipCheckReconnect(stream.context.get()) != ZEL_SUCCESS) _exit(3);
        // release() gives up ownership, so the context is closed here once and not again by its
        // holder.
        if (zel_ipCloseContext(stream.context.release()) != ZEL_SUCCESS) _exit(4);
        if (zel::net::openSockets() != 0) _exit(5);
        // _exit ends the child without running the parent's exit handlers or the rest of the test
        // suite in it.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Descriptors of 1024 and above are ordinary in a process that manages a fabric; a wait on them must
// neither fail nor write past a descriptor set.
TEST_F(IpContext, SocketsAbove1023AreWaitedOn) {
    constexpr int kHigh = 1100;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // 1164 descriptors are needed: 1100 to fill the low range and 64 to spare. If the hard limit
    // is lower the test cannot run, which is a skip, not a failure.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kHigh + 64) GTEST_SKIP() << "descriptor limit";
    const rlimit saved = limit;
    // The soft limit is raised only if it is too low, and the old value is put back after the
    // open.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kHigh + 64) {
        limit.rlim_cur = kHigh + 64;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    SwitchPeer peer("127.30.2.12");
    peer.tcp(Listen::kAccept);
    peer.udp(Probe::kSilent);
    // Fill every free descriptor below kHigh, so that the race's sockets lie above it.
    std::vector<int> fillers;
    // open() returns the lowest free number, so once it returns 1099 everything below 1100 is
    // taken and the next socket gets 1100 or more. A failed open gives -1 and ends the loop as
    // well.
    for (int fd = 0; fd >= 0 && fd < kHigh - 1;) {
        fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) fillers.push_back(fd);
    }
    Opened opened = openContext("127.30.2.12", kPlain);
    // The fillers are needed only while the context opens its sockets.
    for (const int fd : fillers) ::close(fd);
    // Lowering the soft limit affects new descriptors; the high socket already open stays valid.
    setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    EXPECT_GE(context->hsocket, kHigh);
    peer.send(Channel::kTcp, "high");
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    ZEL_BOOLEAN_T writable = ZEL_FALSE;
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, &writable, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(writable, ZEL_TRUE);
    // The wait above may return as soon as the socket is writable, before "high" has arrived. So
    // reading is waited for separately, at most 20 times 100 ms.
    for (int i = 0; i < 20 && readable == ZEL_FALSE; ++i) {
        ASSERT_EQ(zel_ipSelect(context, 100, &readable, nullptr, nullptr), ZEL_SUCCESS);
    }
    EXPECT_EQ(readable, ZEL_TRUE);
    char buffer[8] = {};
    EXPECT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "high");
}

TEST_F(IpContext, WaitWithoutSocketOnlyLetsTimePass) {
    ZEL_IP_CONTEXT_T context{};  // hsocket 0: no socket, so standard input is not watched
    context.socket_type = ZEL_IP_SOCKET_STREAM;
    // Both start as true, so the checks prove that the call clears them rather than leaving them
    // alone.
    ZEL_BOOLEAN_T readable = ZEL_TRUE;
    ZEL_BOOLEAN_T writable = ZEL_TRUE;
    EXPECT_EQ(zel_ipSelect(&context, 1, &readable, &writable, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(readable, ZEL_FALSE);
    EXPECT_EQ(writable, ZEL_FALSE);
    // Without a socket a stream counts as lost, not as merely having nothing to read.
    EXPECT_EQ(zel_ipCheckTCPRead(&context), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(zel_ipCheckTCPOpen(&context), ZEL_ERR_INVALID_IPADDRESS);  // no family
    EXPECT_EQ(zel_ipSelect(nullptr, 0, &readable, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ipCloseContext(nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ipReconnect(nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ipCheckReconnect(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// ---- addresses

sockaddr_storage withPort(uint16_t port) {
    // All zero except the port, so the test can tell whether a conversion overwrites a port set
    // beforehand.
    sockaddr_storage storage{};
    reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
    return storage;
}

TEST(IpAddress, TextToSocketAddress) {
    struct Case {
        const char* text;
        ZEL_RESULT_T rc;
        int family;
        const char* numeric;
    };
    const Case cases[] = {
        {"10.1.2.3", ZEL_SUCCESS, AF_INET, "10.1.2.3"},
        {"0.0.0.0", ZEL_SUCCESS, AF_INET, "0.0.0.0"},  // refused only when a context is opened
        {"239.1.1.1", ZEL_SUCCESS, AF_INET, "239.1.1.1"},
        {"255.1.2.3", ZEL_SUCCESS, AF_INET, "255.1.2.3"},
        {"2001:db8::1", ZEL_SUCCESS, AF_INET6, "2001:db8::1"},
        {"ff02::1", ZEL_SUCCESS, AF_INET6, "ff02::1"},
        {"localhost", ZEL_SUCCESS, AF_INET, "127.0.0.1"},
        {"255.255.255.255", ZEL_ERR_INVALID_IPADDRESS, 0, nullptr},
        {"::", ZEL_ERR_INVALID_IPADDRESS, 0, nullptr},
        {"no-such-switch.invalid", ZEL_ERR_INVALID_IPADDRESS, 0, nullptr},
        {nullptr, ZEL_ERR_INVALID_IPADDRESS, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* label = c.text != nullptr ? c.text : "NULL";
        // A fresh destination for each row, so that no family or address carries over from the one
        // before.
        sockaddr_storage dest = withPort(1234);
        ASSERT_EQ(zel_ipConvIPAddrStrToSS(&dest, c.text), c.rc) << label;
        if (c.rc != ZEL_SUCCESS) continue;
        EXPECT_EQ(dest.ss_family, c.family) << label;
        char text[64];
        // Converting back compares the address in readable form and covers both directions with
        // one table.
        ASSERT_EQ(zel_ipConvSSToIPAddrStr(text, sizeof text, dest), ZEL_SUCCESS) << label;
        EXPECT_STREQ(text, c.numeric) << label;
        if (c.family == AF_INET) {
            EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(&dest)->sin_port), 1234)
                << label;  // left as it was
        }
    }
    EXPECT_EQ(zel_ipConvIPAddrStrToSS(nullptr, "10.1.2.3"), ZEL_ERR_INVALID_PARAMETER);
}

TEST(IpAddress, SocketAddressToText) {
    sockaddr_storage v6{};
    ASSERT_EQ(zel_ipConvIPAddrStrToSS(&v6, "2001:db8::1"), ZEL_SUCCESS);
    char small[8];
    // "2001:db8::1" needs 11 characters and a terminator, 12 bytes; a buffer of 8 must give an
    // error, not shortened text.
    EXPECT_EQ(zel_ipConvSSToIPAddrStr(small, sizeof small, v6), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ipConvSSToIPAddrStr(nullptr, 64, v6), ZEL_ERR_INVALID_PARAMETER);
    sockaddr_storage other{};
    // A valid family, but not an IP one, so there is no address text to produce.
    other.ss_family = AF_UNIX;
    char text[64];
    EXPECT_EQ(zel_ipConvSSToIPAddrStr(text, sizeof text, other), ZEL_ERR_INVALID_IPADDRESS);
}

TEST(IpAddress, UpdateReplacesTheIpv4Address) {
    ZEL_IP_CONTEXT_T context{};
    ASSERT_EQ(zel_ipConvIPAddrStrToSS(&context.sin_remote, "10.0.0.1"), ZEL_SUCCESS);
    // The number is read from its highest byte down: 0x7F, 0x1E, 0x02, 0x05 give 127.30.2.5.
    // Passing it in network order on a little-endian machine would reverse the address.
    EXPECT_EQ(zel_ipUpdateContext(&context, 0x7F1E0205), ZEL_SUCCESS);
    char text[64];
    ASSERT_EQ(zel_ipConvSSToIPAddrStr(text, sizeof text, context.sin_remote), ZEL_SUCCESS);
    EXPECT_STREQ(text, "127.30.2.5");
    EXPECT_EQ(zel_ipUpdateContext(nullptr, 1), ZEL_ERR_INVALID_PARAMETER);
    ASSERT_EQ(zel_ipConvIPAddrStrToSS(&context.sin_remote, "2001:db8::1"), ZEL_SUCCESS);
    // A 32-bit number can replace only an IPv4 address, so a context that holds an IPv6 one is
    // refused.
    EXPECT_EQ(zel_ipUpdateContext(&context, 1), ZEL_ERR_INVALID_IPADDRESS);
}

}  // namespace
