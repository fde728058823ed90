// The FTP command channel against a scripted server: replies, login, refused commands, close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/zel_clock.h"
#include "support/ftp_fixture.h"
#include "support/ftp_peer.h"
#include "support/zel_test.h"
#include "transport/zel_ftp.h"
#include "transport/zel_socket.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using zel::test::ByName;
using zel::test::FtpPeer;
using zel::test::PrintTo;  // NOLINT(misc-unused-using-decls): gtest finds it by argument lookup

// Runs the library's FTP client calls against a scripted server: `peer.play()` takes the server's
// side of the talk, the test makes the client calls meanwhile, and `peer.finish()` ends the script
// before its findings are read. Replies are tested over a plain socket through `receive()`, login
// and close through zel_ftpOpenCMDSocket and zel_ftpCloseCMDSocket. The port is fixed at 21, so
// every fixture gets a loopback address of its own from a running number. Each fixture also checks
// that the test left no socket open.
std::string nextHost() {
    static int count = 0;
    return "127.40.1." + std::to_string(++count);
}

using Clock = std::chrono::steady_clock;

class FtpChannel : public testing::Test {
  protected:
    // The order matters: closing the client's socket first releases a script that waits in
    // `clientClosed()`, `finish()` then ends the script, and the sockets are counted last. Some
    // tests have already called `finish()`, so it has to bear a second call.
    void TearDown() override {
        if (raw_ > 0) zel_ipCloseTCPSocket(raw_);
        peer.finish();
        EXPECT_EQ(zel::net::openSockets(), sockets_) << "a socket was left open";
    }

    // A plain connection to the stand-in's port 21, for reading replies.
    SOCKET connectRaw() {
        EXPECT_EQ(zel_ipOpenTCPSocket(zel::test::socketAddress(peer.host(), 21), &raw_), ZEL_SUCCESS);
        return raw_;
    }

    // Sets `raw_` to -1 before closing, so TearDown doesn't close the same number twice, by when
    // it could belong to another socket.
    void closeRaw() { zel_ipCloseTCPSocket(std::exchange(raw_, -1)); }

    FtpPeer peer{nextHost()};

  private:
    // Members are initialised in the order of declaration, so this count is taken once `peer`
    // exists and before the test body opens anything.
    int sockets_ = zel::net::openSockets();
    SOCKET raw_ = -1;
};

struct Reply {
    std::string text;
    // Has no initial value: the tests that expect 0 after a failure rely on the call to store it.
    int code;
};

// Reads one reply; `gotText` tells whether the call handed out a text.
ZEL_RESULT_T receive(SOCKET socket, int timeoutMs, Reply& reply, bool& gotText) {
    char* text = nullptr;
    const ZEL_RESULT_T rc = zel_ftpReceiveResponse(socket, timeoutMs, &reply.code, -1, nullptr, &text);
    // Null and empty are different answers: "200 " followed by the line end hands out an empty
    // text, a failed wait hands out none. `reply.text` is "" for both, hence the separate flag.
    gotText = text != nullptr;
    reply.text = gotText ? text : "";
    // The text belongs to the caller, who releases it with `free()`; `reply.text` has its own copy
    // by now.
    std::free(text);
    return rc;
}

struct ScanCase {
    const char* name;
    std::vector<std::string> reads;  // each sent on its own, 50 ms apart
    int code;
    const char* text;
};

class ReplyScan : public FtpChannel, public testing::WithParamInterface<ScanCase> {};

// Has to agree with the library's own limit, which its trace message gives as 65536 bytes. A reply
// of exactly this size must pass, and one not ended by then must fail.
constexpr std::size_t kMaxReply = 64 * 1024;

// A multi-line reply of exactly `size` bytes in lines of 80, its last line "250 End".
std::string multiLineReply(std::size_t size) {
    const std::string last = "250 End\r\n";
    // `size` must be at least 15, the 9 bytes of the last line and the 6 fixed ones of the line
    // before it; below that the unsigned subtractions wrap round.
    std::string reply;
    while (size - reply.size() - last.size() > 2 * 80) reply += "250-" + std::string(74, 'a') + "\r\n";
    // Takes up what the lines of 80 leave over. For 65536 bytes the loop adds 818 lines, 65440
    // bytes; this line gets 81 letters and so 87 bytes, and the last line's 9 complete the sum.
    reply += "250-" + std::string(size - reply.size() - last.size() - 6, 'b') + "\r\n";
    return reply + last;
}

TEST_P(ReplyScan, FindsCodeAndText) {
    const ScanCase& scan = GetParam();
    peer.play([&](FtpPeer& p) {
        for (const std::string& part : scan.reads) {
            p.send(part);
            // Gives the client time to take this part before the next is sent, so that it meets
            // the reply in pieces. Four parts take about 200 ms, well within the 2000 ms of the
            // wait.
            FtpPeer::pause(50);
        }
        // Holds the connection open until the client closes it, so the reply's end has to be found
        // in its text and not by the server's close.
        p.clientClosed();
    });
    const SOCKET socket = connectRaw();
    Reply reply;
    bool gotText = false;
    EXPECT_EQ(receive(socket, 2000, reply, gotText), ZEL_SUCCESS);
    EXPECT_EQ(reply.code, scan.code);
    EXPECT_TRUE(gotText);
    EXPECT_EQ(reply.text, scan.text);
}

// The code and text come from the line that ends the reply: "211-" opens one and "214 End" closes
// it with 214. A number inside a line, or one after a space as in " 123 SIZE", ends nothing. A
// lone line feed stays in the text, and an empty line ahead of the code is passed over.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyScan,
    testing::Values(ScanCase{"OneLine", {"220 ready\r\n"}, 220, "ready"},
                    ScanCase{"MultiLineWithNumbersInside",
                             {"230-Welcome\r\n230-line 2 mentions 123 things\r\n230 Login successful\r\n"},
                             230,
                             "Login successful"},
                    ScanCase{"MultiLineEndsAtAnyCodeStartingALine",
                             {"211-Features:\r\n MDTM\r\n 123 SIZE\r\n214 End\r\n"},
                             214,
                             "End"},
                    ScanCase{"SplitOverReads", {"2", "20 rea", "dy\r", "\n"}, 220, "ready"},
                    ScanCase{"EmptyText", {"200 \r\n"}, 200, ""},
                    ScanCase{"OnlyCrLfEndsALine", {"220 one\n", "two\r\n"}, 220, "one\ntwo"},
                    ScanCase{"NoiseBeforeTheCode", {"\r\n220 ready\r\n"}, 220, "ready"},
                    ScanCase{"MultiLineOfTheLargestSize", {multiLineReply(kMaxReply)}, 250, "End"}),
    ByName());

// Two replies in one read: each call takes only its own, so the second is the next call's.
TEST_F(FtpChannel, RepliesInOneReadAreReadOneByOne) {
    peer.play([](FtpPeer& p) {
        p.send("150 Opening\r\n226 Done\r\n");
        p.clientClosed();
    });
    const SOCKET socket = connectRaw();
    Reply reply;
    bool gotText = false;
    ASSERT_EQ(receive(socket, 2000, reply, gotText), ZEL_SUCCESS);
    EXPECT_EQ(reply.code, 150);
    EXPECT_EQ(reply.text, "Opening");
    ASSERT_EQ(receive(socket, 2000, reply, gotText), ZEL_SUCCESS);
    EXPECT_EQ(reply.code, 226);
    EXPECT_EQ(reply.text, "Done");
    // Both replies are used up and the connection is still open, so a third wait runs into its 200
    // ms.
    EXPECT_EQ(receive(socket, 200, reply, gotText), ZEL_ERR_NO_RESPONSE);
}

// A reply that stops half-way hands out neither code nor text, only the wait's result.
TEST_F(FtpChannel, TimeOutInsideAReplyGivesNoText) {
    peer.play([](FtpPeer& p) {
        p.send("220 rea");
        p.clientClosed();
    });
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    const SOCKET socket = connectRaw();
    Reply reply;
    // Starts as true, so that the false below must come from the call.
    bool gotText = true;
    EXPECT_EQ(receive(socket, 300, reply, gotText), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(reply.code, 0);
    EXPECT_FALSE(gotText);
    EXPECT_TRUE(trace.has("rbuf should be empty but was not; deallocating it: 220 rea"));
}

// A server that does not end its reply within the largest size fails the wait as soon as it has sent that
// much, instead of filling the memory with what follows.
TEST_F(FtpChannel, ReplyNotEndedWithinTheLargestSizeFails) {
    peer.play([](FtpPeer& p) {
        // The four characters of the code and 65532 digits make exactly 65536 bytes without a line
        // end. The largest reply in the table above has the same size but ends within it.
        p.send("213 " + std::string(kMaxReply - 4, '7'));
        p.clientClosed();
    });
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    const SOCKET socket = connectRaw();
    Reply reply;
    bool gotText = true;
    // The result tells the two ways to fail apart: running out the 5000 ms would have given
    // ZEL_ERR_NO_RESPONSE.
    EXPECT_EQ(receive(socket, 5000, reply, gotText), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(reply.code, 0);
    EXPECT_FALSE(gotText);
    EXPECT_TRUE(
        trace.has("zel_ftpReceiveResponse: 0x47 'FTP error' Reply of more than 65536 bytes, giving up"))
        << trace.text();
}

// The client's process may catch signals: one that interrupts the wait does not end it.
TEST_F(FtpChannel, CaughtSignalDoesNotEndTheWait) {
    struct sigaction ignore {};
    // An empty handler rather than SIG_IGN, since an ignored signal would not interrupt a system
    // call. The structure is zeroed, so SA_RESTART is not set either and the kernel is not asked
    // to resume the call.
    ignore.sa_handler = [](int) {};
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &ignore, &previous), 0);
    peer.play([](FtpPeer& p) {
        // Keeps the reply back until after the signal, which is sent at about 100 ms, so that the
        // signal falls into the wait.
        FtpPeer::pause(300);
        p.send("220 ready\r\n");
        p.clientClosed();
    });
    const SOCKET socket = connectRaw();
    // `pthread_self()` is evaluated here, in the thread that is about to wait, and not inside the
    // new thread, which would otherwise signal itself.
    std::thread signaller([waiting = ::pthread_self()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(waiting, SIGUSR1);
    });
    Reply reply;
    bool gotText = false;
    EXPECT_EQ(receive(socket, 2000, reply, gotText), ZEL_SUCCESS);
    // The join has to come before the old handler is put back: with the default action in place, a
    // late SIGUSR1 would end the process.
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(reply.code, 220);
}

TEST_F(FtpChannel, ServerClosingEndsTheWaitAtOnce) {
    peer.play([](FtpPeer& p) {
        FtpPeer::pause(100);
        p.closeCommand();
    });
    const SOCKET socket = connectRaw();
    Reply reply;
    bool gotText = true;
    const auto start = Clock::now();
    EXPECT_EQ(receive(socket, 20000, reply, gotText), ZEL_ERR_FTP_FAILED);
    // The wait was allowed 20 seconds, so returning within 5 shows that the close itself ended it;
    // the wide margin is for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(gotText);
}

// A reset connection is a failed receive, not a count of bytes.
TEST_F(FtpChannel, ResetConnectionIsASocketFailure) {
    peer.play([](FtpPeer& p) {
        p.send("220 ready\r\n");
        FtpPeer::pause(100);
        p.closeCommand(true);
    });
    SOCKET socket = connectRaw();
    Reply reply;
    bool gotText = false;
    // Reads the greeting first, so that no data is left over and the next receive meets nothing
    // but the reset.
    ASSERT_EQ(receive(socket, 2000, reply, gotText), ZEL_SUCCESS);
    // Waits for the script to end and with it for the reset to be under way, so the receive below
    // doesn't depend on timing.
    peer.finish();

    // Neither 1 nor -1 is a valid outcome, so the null and zero below prove that the failing call
    // stored both.
    char* data = reinterpret_cast<char*>(1);
    int length = -1;
    EXPECT_EQ(zel_ipTCPMultiReceive(&socket, &data, &length, 1, -1, nullptr, 2000), ZEL_ERR_SOCKET_FAILURE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
}

// zel_ipTCPReceive hands out the bytes at hand without looking for the end of a reply; the caller
// frees them. A closed connection counts as success with null and length 0, and does so again on a
// later call, whereas silence on an open one gives ZEL_ERR_NO_RESPONSE.
TEST_F(FtpChannel, SingleReceiveTakesWhatCameAndReportsTheClose) {
    peer.play([](FtpPeer& p) {
        p.send("hello");
        FtpPeer::pause(200);
        p.closeCommand();
    });
    const SOCKET socket = connectRaw();
    char* data = nullptr;
    int length = 0;
    ASSERT_EQ(zel_ipTCPReceive(socket, 2000, &data, &length), ZEL_SUCCESS);
    EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "hello");
    std::free(data);
    ASSERT_EQ(zel_ipTCPReceive(socket, 2000, &data, &length), ZEL_SUCCESS);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(zel_ipTCPReceive(socket, 100, &data, &length), ZEL_SUCCESS) << "still closed";
}

TEST_F(FtpChannel, NothingToReadTimesOut) {
    peer.play([](FtpPeer& p) { p.clientClosed(); });
    const SOCKET socket = connectRaw();
    char* data = nullptr;
    int length = 0;
    EXPECT_EQ(zel_ipTCPReceive(socket, 100, &data, &length), ZEL_ERR_NO_RESPONSE);
}

// A command must go out whole and alone: a cut one would name another file or password, and a line
// break would add a command of the sender's choosing.
TEST_F(FtpChannel, OverlongOrMultiLineCommandsAreNotSent) {
    peer.play([](FtpPeer& p) {
        // Collects commands until an empty one, which is what the script gets once the test has
        // closed its socket.
        while (!p.command().empty()) {
        }
    });
    const SOCKET socket = connectRaw();
    // "STOR " and 74 letters make 79 characters, the most the library sends; one letter more is
    // refused, not cut short.
    const std::string longest = "STOR " + std::string(74, 'f');
    ASSERT_EQ(longest.size(), 79U);
    EXPECT_EQ(zel_ftpSendCMD((longest + "g").c_str(), socket), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_ftpSendCMD("STOR x\r\nDELE firmware", socket), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ftpSendCMD("STOR x\nDELE firmware", socket), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ftpSendCMD("STOR x\r", socket), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ftpSendCMD(longest.c_str(), socket), ZEL_SUCCESS);
    EXPECT_EQ(zel_ftpSendCMD(nullptr, socket), ZEL_ERR_INVALID_PARAMETER);
    // Ends the script's loop; without it `finish()` would wait for a script that still expects a
    // command.
    closeRaw();
    peer.finish();
    // One command arrived out of six attempts, so the refused ones left nothing on the connection,
    // not even a part.
    EXPECT_THAT(peer.commands(), ElementsAre(longest));
}

struct LoginCase {
    const char* name;
    const char* password;
    const char* account;
    std::vector<std::string> replies;  // the greeting, then one per command
    ZEL_RESULT_T result;
    std::vector<std::string> commands;
};

// Plays one row of the table: the server answers from `replies` whatever is sent, and the commands
// it saw are compared afterwards.
class Login : public FtpChannel, public testing::WithParamInterface<LoginCase> {};

TEST_P(Login, FollowsTheServer) {
    const LoginCase& login = GetParam();
    bool closedByClient = false;
    peer.play([&](FtpPeer& p) {
        p.send(login.replies[0] + "\r\n");
        for (std::size_t i = 1; i < login.replies.size(); ++i) {
            // The client may give up before the replies run out. In "PasswordAskedTwice" it sends
            // two commands and closes, so the "230 ok" at the end of the row is never used.
            if (p.command().empty()) break;
            p.send(login.replies[i] + "\r\n");
        }
        // QUIT is awaited just after a login that succeeds, because the test closes with
        // zel_ftpCloseCMDSocket in that case alone. On the other rows the `&&` keeps the script
        // from waiting for a command.
        if (login.result == ZEL_SUCCESS && p.command() == "QUIT") p.send("221 Goodbye\r\n");
        closedByClient = p.clientClosed();
    });
    SOCKET socket = -1;
    const ZEL_RESULT_T rc =
        zel_ftpOpenCMDSocket(peer.address(), "ferret", login.password, login.account, &socket);
    EXPECT_EQ(rc, login.result);
    if (rc == ZEL_SUCCESS) {
        EXPECT_GT(socket, 0);
        EXPECT_EQ(zel_ftpCloseCMDSocket(socket), ZEL_SUCCESS);
    } else {
        // The variable began as -1, so the 0 was stored by the failing call.
        EXPECT_EQ(socket, 0);
    }
    // `closedByClient` is written by the script, so it may be read only once the script has ended.
    peer.finish();
    EXPECT_TRUE(closedByClient);
    std::vector<std::string> seen = peer.commands();
    // Drops the QUIT that came from this test's own close, so that the table lists the commands of
    // the login alone.
    if (rc == ZEL_SUCCESS) seen.pop_back();  // QUIT
    EXPECT_THAT(seen, ElementsAreArray(login.commands));
}

// The login follows the reply codes: 230 completes it at whichever step it comes, 331 asks for
// PASS and 332 for ACCT. A request for something the caller didn't give, and a 530, end in
// ZEL_ERR_INVALID_LOGIN. A greeting other than 220, an unexpected code and the same request made
// twice end in ZEL_ERR_FTP_FAILED; the last rule keeps a server from asking for ever.
INSTANTIATE_TEST_SUITE_P(
    Paths, Login,
    testing::Values(
        LoginCase{
            "UserAloneSuffices", "secret", nullptr, {"220 ready", "230 ok"}, ZEL_SUCCESS, {"USER ferret"}},
        LoginCase{"PasswordWhenAsked",
                  "secret",
                  nullptr,
                  {"220 ready", "331 password please", "230 ok"},
                  ZEL_SUCCESS,
                  {"USER ferret", "PASS secret"}},
        LoginCase{"AccountWhenAsked",
                  "secret",
                  "dept7",
                  {"220-Welcome\r\n220 ready", "331 password please", "332 account please", "230 ok"},
                  ZEL_SUCCESS,
                  {"USER ferret", "PASS secret", "ACCT dept7"}},
        LoginCase{"PasswordAskedButNone",
                  nullptr,
                  nullptr,
                  {"220 ready", "331 password please"},
                  ZEL_ERR_INVALID_LOGIN,
                  {"USER ferret"}},
        LoginCase{"AccountAskedButNone",
                  "secret",
                  nullptr,
                  {"220 ready", "332 account please"},
                  ZEL_ERR_INVALID_LOGIN,
                  {"USER ferret"}},
        LoginCase{"UserRefused",
                  "secret",
                  nullptr,
                  {"220 ready", "530 no"},
                  ZEL_ERR_INVALID_LOGIN,
                  {"USER ferret"}},
        LoginCase{"PasswordRefused",
                  "secret",
                  nullptr,
                  {"220 ready", "331 password please", "530 Login incorrect"},
                  ZEL_ERR_INVALID_LOGIN,
                  {"USER ferret", "PASS secret"}},
        LoginCase{"PasswordAskedTwice",
                  "secret",
                  nullptr,
                  {"220 ready", "331 password please", "331 password please", "230 ok"},
                  ZEL_ERR_FTP_FAILED,
                  {"USER ferret", "PASS secret"}},
        LoginCase{"AccountAskedTwice",
                  "secret",
                  "dept7",
                  {"220 ready", "332 account please", "332 account please", "230 ok"},
                  ZEL_ERR_FTP_FAILED,
                  {"USER ferret", "ACCT dept7"}},
        LoginCase{"GreetingNot220", "secret", nullptr, {"421 busy"}, ZEL_ERR_FTP_FAILED, {}},
        LoginCase{
            "OtherCode", "secret", nullptr, {"220 ready", "500 what"}, ZEL_ERR_FTP_FAILED, {"USER ferret"}}),
    ByName());

struct RefusedCredentials {
    const char* name;
    std::string user;
    const char* password;
    const char* account;
    ZEL_RESULT_T result;
};

class RefusedLogin : public FtpChannel, public testing::WithParamInterface<RefusedCredentials> {};

// Every line of the login is checked before the first goes out: nothing is even connected.
TEST_P(RefusedLogin, SendsNothing) {
    const RefusedCredentials& given = GetParam();
    SOCKET socket = -1;
    EXPECT_EQ(
        zel_ftpOpenCMDSocket(peer.address(), given.user.c_str(), given.password, given.account, &socket),
        given.result);
    // As with a failed login, the socket is set to 0 although it began as -1.
    EXPECT_EQ(socket, 0);
    EXPECT_FALSE(peer.approached(100));
}

// The limit applies to the whole line: "USER " and 75 letters make 80 characters, one more than
// may be sent. The account is refused as well, although no server has asked for it yet.
INSTANTIATE_TEST_SUITE_P(Credentials, RefusedLogin,
                         testing::Values(RefusedCredentials{"UserTooLong", std::string(75, 'u'), "secret",
                                                            nullptr, ZEL_ERR_STRING_TOO_LARGE},
                                         RefusedCredentials{"PasswordTooLong", "ferret",
                                                            "0123456789012345678901234567890123456789"
                                                            "0123456789012345678901234567890123456789",
                                                            nullptr, ZEL_ERR_STRING_TOO_LARGE},
                                         RefusedCredentials{"AccountTooLong", "ferret", "secret",
                                                            "0123456789012345678901234567890123456789"
                                                            "0123456789012345678901234567890123456789",
                                                            ZEL_ERR_STRING_TOO_LARGE},
                                         RefusedCredentials{"LineBreakInPassword", "ferret",
                                                            "secret\r\nDELE firmware", nullptr,
                                                            ZEL_ERR_INVALID_VALUE},
                                         RefusedCredentials{"LineFeedInUser", "ferret\nSITE x", "secret",
                                                            nullptr, ZEL_ERR_INVALID_VALUE}),
                         ByName());

TEST_F(FtpChannel, MissingGreetingTimesOutAfter40Seconds) {
    peer.play([](FtpPeer& p) { p.clientClosed(); });
    // At 50 times the speed the 40 seconds take about 800 ms of real time, and the upper bound of
    // 60 seconds leaves 400 ms of real time for a slow machine. The wait is therefore measured
    // with the library's clock and not with `Clock`.
    zel::test::FastClock fast(50);
    const auto start = zel::clock::now();
    SOCKET socket = -1;
    EXPECT_EQ(zel_ftpOpenCMDSocket(peer.address(), "ferret", "secret", nullptr, &socket),
              ZEL_ERR_NO_RESPONSE);
    const auto waited = zel::clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(40000));
    EXPECT_LT(waited, std::chrono::milliseconds(60000));
}

TEST_F(FtpChannel, RefusedConnectAndBadAddress) {
    SOCKET socket = -1;
    EXPECT_EQ(zel_ftpOpenCMDSocket(zel::test::socketAddress("127.40.1.250", 0), "ferret", "secret", nullptr,
                                   &socket),
              ZEL_ERR_SOCKET_CONNECT_FAILURE);
    // An address family that is not IP is turned down by name, before any attempt to connect or
    // bind.
    sockaddr_storage local{};
    local.ss_family = AF_UNIX;
    EXPECT_EQ(zel_ftpOpenCMDSocket(local, "ferret", "secret", nullptr, &socket), ZEL_ERR_INVALID_IPADDRESS);
    EXPECT_EQ(zel_ipOpenTCPSocket(local, &socket), ZEL_ERR_INVALID_IPADDRESS);
    // The plain socket calls leave -1 after a failure, while zel_ftpOpenCMDSocket leaves 0 in the
    // login tests. A caller can't use one test for both.
    EXPECT_EQ(socket, -1);
    EXPECT_EQ(zel_ipCreateTCPListenerSocket(local, &socket), ZEL_ERR_INVALID_IPADDRESS);
    EXPECT_EQ(zel_ipCreateTCPListenerSocket(zel::test::socketAddress("192.0.2.1", 0), &socket),
              ZEL_ERR_SOCKET_BIND_FAILURE)
        << "not an address of this host";
    EXPECT_EQ(socket, -1);
    EXPECT_EQ(zel_ftpOpenCMDSocket(peer.address(), nullptr, "secret", nullptr, &socket),
              ZEL_ERR_INVALID_PARAMETER);
    // The two values are what a failed open of the respective kind leaves behind; closing them
    // reports a bad parameter.
    EXPECT_EQ(zel_ipCloseTCPSocket(-1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ftpCloseCMDSocket(0), ZEL_ERR_INVALID_PARAMETER);
}

struct CloseCase {
    const char* name;
    const char* reply;  // nullptr: the server closes instead
    ZEL_RESULT_T result;
};

// Logs in first and then looks at the close alone. TearDown's count of sockets covers the claim
// that the socket is closed on every row.
class Close : public FtpChannel, public testing::WithParamInterface<CloseCase> {};

// QUIT's reply code is not examined; the socket is closed whatever happens.
TEST_P(Close, GivesTheReplyWaitsResult) {
    const CloseCase& close = GetParam();
    peer.play([&](FtpPeer& p) {
        p.login();
        EXPECT_EQ(p.command(), "QUIT");
        if (close.reply != nullptr) {
            // Once the reply is out, the client must close its end, whatever code it was given.
            p.send(close.reply);
            EXPECT_TRUE(p.clientClosed());
        } else {
            p.closeCommand();
        }
    });
    SOCKET socket = 0;
    ASSERT_EQ(zel_ftpOpenCMDSocket(peer.address(), "ferret", "secret", nullptr, &socket), ZEL_SUCCESS);
    EXPECT_EQ(zel_ftpCloseCMDSocket(socket), close.result);
}

// A reply of 500 is as good as 221, since any complete reply ends the wait with success. Just the
// missing one, when the server closes instead, makes the call fail.
INSTANTIATE_TEST_SUITE_P(Quit, Close,
                         testing::Values(CloseCase{"Goodbye", "221 Goodbye\r\n", ZEL_SUCCESS},
                                         CloseCase{"ErrorCode", "500 What\r\n", ZEL_SUCCESS},
                                         CloseCase{"ServerCloses", nullptr, ZEL_ERR_FTP_FAILED}),
                         ByName());

}  // namespace
