// The TLS wrapper against a real TLS peer: set-up, the certificate callback, the handshake bound,
// draining received records and the absence of the broken-pipe signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "foundation/zel_threads.h"
#include "support/switch_peer.h"
#include "support/zel_test.h"
#include "tls/zel_ssl.h"

namespace {

using namespace zel::test;
using namespace std::chrono_literals;

// A connected, non-blocking socket to the peer's TLS port.
int connectTo(const std::string& address) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(5002);
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

struct CallbackLog {
    int calls = 0;
    std::string address;
    std::string certificate;
    int verdict = 1;
} callbackLog;

int recordingCallback(char* address, char* certificate) {
    ++callbackLog.calls;
    callbackLog.address = address;
    callbackLog.certificate = certificate;
    return callbackLog.verdict;
}

// The library's clock, read through the same call that the wrapper reads it by.
long long libraryMs() {
    ZEL_REALTIME_T now{};
    zel_RTime(&now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class Tls : public ::testing::Test {
  protected:
    void SetUp() override {
        callbackLog = CallbackLog{};
        writeFile(seed_, "some bytes to seed the random numbers with");
        ZEL_LIB_INITSSL_T options{const_cast<char*>(seed_.c_str())};
        ASSERT_EQ(zel_sslInitialize(&options), ZEL_SUCCESS);
    }
    void TearDown() override {
        if (session_ != nullptr) zel_sslDisconnect(session_);
        if (socket_ >= 0) ::close(socket_);
        zel_sslFinalize();
    }
    ZEL_RESULT_T connect(const std::string& address, ZEL_VALIDATE_CERT_CALLBACK_T* callback) {
        socket_ = connectTo(address);
        return zel_sslConnect(socket_, &session_, callback, nullptr);
    }

    TempDir dir_;
    std::string seed_ = dir_.file("seed");
    int socket_ = -1;
    void* session_ = nullptr;
};

TEST(TlsSetUp, NeedsAReadableSeedFile) {
    TempDir dir;
    std::string missing = dir.file("missing");
    std::string empty = dir.file("empty");
    std::string seed = dir.file("seed");
    writeFile(empty, "");
    writeFile(seed, "seed");
    for (std::string* name : {&missing, &empty}) {
        ZEL_LIB_INITSSL_T options{name->data()};
        EXPECT_EQ(zel_sslInitialize(&options), ZEL_ERR_SSL_INVALID_RAND_FILE) << *name;
        EXPECT_EQ(zel_sslEnabled(), 0);
    }
    ZEL_LIB_INITSSL_T noName{nullptr};
    EXPECT_EQ(zel_sslInitialize(&noName), ZEL_ERR_SSL_INVALID_RAND_FILE);
    EXPECT_EQ(zel_sslInitialize(nullptr), ZEL_ERR_INVALID_PARAMETER);

    ZEL_LIB_INITSSL_T options{seed.data()};
    EXPECT_EQ(zel_sslInitialize(&options), ZEL_SUCCESS);
    EXPECT_NE(zel_sslEnabled(), 0);
    EXPECT_EQ(zel_sslFinalize(), ZEL_SUCCESS);
    EXPECT_EQ(zel_sslEnabled(), 0);

    void* session = reinterpret_cast<void*>(&dir);
    EXPECT_EQ(zel_sslConnect(3, &session, nullptr, nullptr), ZEL_ERR_SSL_FAILED);  // not ready
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(zel_sslConnect(3, nullptr, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(Tls, CallbackSeesThePeerAndAcceptsIt) {
    SwitchPeer peer("127.30.3.1");
    peer.tls(Listen::kAccept);
    ASSERT_EQ(connect("127.30.3.1", recordingCallback), ZEL_SUCCESS);
    ASSERT_NE(session_, nullptr);
    EXPECT_EQ(callbackLog.calls, 1);
    EXPECT_EQ(callbackLog.address, "127.30.3.1");
    EXPECT_EQ(callbackLog.certificate, SwitchPeer::certificatePem());

    int sent = 0;
    ASSERT_EQ(zel_sslSend(session_, "hello", 5, &sent), ZEL_SUCCESS);
    EXPECT_EQ(sent, 5);
    EXPECT_TRUE(peer.waitReceived(Channel::kTls, 5));
    EXPECT_EQ(peer.received(Channel::kTls), "hello");
}

TEST_F(Tls, RefusedPeerFailsTheHandshake) {
    SwitchPeer peer("127.30.3.2");
    peer.tls(Listen::kAccept);
    callbackLog.verdict = 0;
    EXPECT_EQ(connect("127.30.3.2", recordingCallback), ZEL_ERR_SSL_NEGOTIATION);
    EXPECT_EQ(session_, nullptr);
    EXPECT_EQ(callbackLog.calls, 1);
    EXPECT_EQ(peer.received(Channel::kTls), "");
}

TEST_F(Tls, WithoutCallbackThePeerIsNotChecked) {
    SwitchPeer peer("127.30.3.3");
    peer.tls(Listen::kAccept);
    EXPECT_EQ(connect("127.30.3.3", nullptr), ZEL_SUCCESS);
    EXPECT_NE(session_, nullptr);
}

TEST_F(Tls, PeerThatSpeaksNoTlsFailsTheHandshake) {
    SwitchPeer peer("127.30.3.4");
    peer.tls(Listen::kFailHandshake);
    EXPECT_EQ(connect("127.30.3.4", recordingCallback), ZEL_ERR_SSL_NEGOTIATION);
    EXPECT_EQ(session_, nullptr);
    EXPECT_EQ(callbackLog.calls, 0);
}

TEST_F(Tls, SilentPeerMeetsTheHandshakeBound) {
    SwitchPeer peer("127.30.3.5");
    peer.tls(Listen::kSilent);
    // Slow enough that the end may come 500 ms of real time late on a loaded machine.
    FastClock fast(20);
    const auto realStart = std::chrono::steady_clock::now();
    const long long start = libraryMs();
    EXPECT_EQ(connect("127.30.3.5", recordingCallback), ZEL_ERR_SSL_NEGOTIATION);
    const long long elapsed = libraryMs() - start;
    EXPECT_GE(elapsed, 10000);
    EXPECT_LT(elapsed, 20000);
    // The bound follows the library's clock, so that it can be tested without waiting it out.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, 2s);
    EXPECT_EQ(callbackLog.calls, 0);
}

TEST_F(Tls, ReceiveHandsOutWhatTheTlsLayerHolds) {
    SwitchPeer peer("127.30.3.6");
    peer.tls(Listen::kAccept);
    ASSERT_EQ(connect("127.30.3.6", nullptr), ZEL_SUCCESS);
    char buffer[256] = {};
    int got = -1;
    EXPECT_EQ(zel_sslRecv(session_, buffer, sizeof buffer, &got), ZEL_SUCCESS);  // would block
    EXPECT_EQ(got, 0);

    // Three records in the socket at once: one call hands out all of them.
    peer.send(Channel::kTls, "first|");
    peer.send(Channel::kTls, "second|");
    peer.send(Channel::kTls, "third");
    pollfd entry{socket_, POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 5000), 1);
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(zel_sslRecv(session_, buffer, sizeof buffer, &got), ZEL_SUCCESS);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "first|second|third");

    // A record larger than the count: the rest stays in the TLS layer, where poll cannot see it.
    const std::string record(100, 'r');
    peer.send(Channel::kTls, record);
    ASSERT_EQ(::poll(&entry, 1, 5000), 1);
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(zel_sslRecv(session_, buffer, 40, &got), ZEL_SUCCESS);
    EXPECT_EQ(got, 40);
    EXPECT_EQ(::poll(&entry, 1, 0), 0);
    ASSERT_EQ(zel_sslRecv(session_, buffer, sizeof buffer, &got), ZEL_SUCCESS);
    EXPECT_EQ(got, 60);
    EXPECT_EQ(std::string(buffer, 60), record.substr(40));

    // The peer closes: nothing more to receive, reported as a failure.
    peer.drop(Channel::kTls, false);
    ASSERT_EQ(::poll(&entry, 1, 5000), 1);
    EXPECT_NE(zel_sslRecv(session_, buffer, sizeof buffer, &got), ZEL_SUCCESS);
    EXPECT_EQ(got, 0);
}

TEST_F(Tls, PeerGoneRaisesNoBrokenPipeSignal) {
    struct sigaction before {};
    sigaction(SIGPIPE, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL);  // a broken pipe would end this test's process

    SwitchPeer peer("127.30.3.7");
    peer.tls(Listen::kAccept);
    ASSERT_EQ(connect("127.30.3.7", nullptr), ZEL_SUCCESS);
    peer.drop(Channel::kTls, true);
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (int i = 0; i < 100 && rc == ZEL_SUCCESS; ++i) {
        int sent = 0;
        rc = zel_sslSend(session_, "still there?", 12, &sent);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(rc, ZEL_ERR_SSL_FAILED);
    EXPECT_EQ(zel_sslDisconnect(session_), ZEL_SUCCESS);
    session_ = nullptr;
    ::close(socket_);

    // A socket that can no longer send at all: every write beneath TLS fails with EPIPE, and the
    // close_notify of the disconnect too.
    socket_ = -1;
    ASSERT_EQ(connect("127.30.3.7", nullptr), ZEL_SUCCESS);
    ASSERT_EQ(::shutdown(socket_, SHUT_WR), 0);
    int sent = 0;
    EXPECT_EQ(zel_sslSend(session_, "gone", 4, &sent), ZEL_ERR_SSL_FAILED);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(zel_sslDisconnect(session_), ZEL_SUCCESS);
    session_ = nullptr;

    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    EXPECT_EQ(zel_sslSend(nullptr, "x", 1, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_sslDisconnect(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

}  // namespace
