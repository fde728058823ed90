// Downloads against a scripted server: the announced size, a completion that comes with the 150, short,
// cancelled and stalled downloads, SIZE texts, who may connect, missing replies, and descriptors.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/zel_clock.h"
#include "support/ftp_fixture.h"

namespace {

using testing::StartsWith;
using zel::test::ByName;
using zel::test::cancelFrom;
using zel::test::FtpPeer;
using zel::test::lastPercent;
using zel::test::Opening;
using zel::test::pattern;
using zel::test::PrintTo;  // NOLINT(misc-unused-using-decls): gtest finds it by argument lookup
using zel::test::progress;
using zel::test::seenPercents;
using zel::test::stranger;
using zel::test::Transfer;

// A download of the four bytes "data" that goes as it should.
void fourBytes(FtpPeer& p) {
    // Order matters here: the size is answered before RETR, the 150 goes out before the data, and
    // the 226 follows the close. The announced 4 equals the bytes sent, since a smaller delivery
    // counts as a failed download.
    p.acceptPortAndType();
    p.expect("SIZE", "213 4\r\n");
    p.expect("RETR", "150 Opening\r\n");
    p.connectData();
    p.sendData("data");
    p.closeData();
    p.send("226 Done\r\n");
}

TEST_F(Transfer, DownloadTakesTheAnnouncedSize) {
    const std::string file = pattern(1000);
    serve([file](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE dump_support.tgz", "213 1000\r\n");
        p.expect("RETR dump_support.tgz", "150 Opening BINARY mode data connection\r\n");
        p.connectData();
        // The file arrives as 400 bytes, a pause, then 600. The client has to go on reading until
        // the announced 1000 are in and must not take the first read for the whole file.
        p.sendData(file.substr(0, 400));
        FtpPeer::pause(50);
        p.sendData(file.substr(400));
        p.closeData();
        p.send("226 Transfer complete\r\n");
    });
    char* data = nullptr;
    // -1 is no possible length, so the checks below can pass only if the call stored a length
    // itself.
    int length = -1;
    ASSERT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", progress), ZEL_SUCCESS);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), file);
    // On success the buffer belongs to the caller, who releases it with free.
    std::free(data);
    EXPECT_EQ(lastPercent(), 100);
    EXPECT_EQ(extraSockets(), 0);
}

// A size of 0 is a valid file, not an error: the call succeeds, and the caller still gets a
// non-null buffer to free. The script ends with 250 instead of 226, so both codes must count as
// completion. No percentage is reported.
TEST_F(Transfer, EmptyDownload) {
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 0\r\n");
        p.expect("RETR", "150 Opening\r\n");
        p.connectData();
        p.closeData();
        p.send("250 Done\r\n");
    });
    char* data = nullptr;
    int length = -1;
    ASSERT_EQ(zel_ftpGetBinary(command, &data, &length, "empty", progress), ZEL_SUCCESS);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
    std::free(data);
    EXPECT_TRUE(seenPercents.empty());
}

class SmallFile : public Transfer, public testing::WithParamInterface<Opening> {};

// A small file may be sent whole, with its 226, before the client takes the connection.
TEST_P(SmallFile, CompletionInTheSameReadAsThe150) {
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 10\r\n");
        // The command is read without an answer, because the order of replies and data is what
        // each parameter varies. Its open function plays the rest of the conversation.
        EXPECT_EQ(p.command(), "RETR small");
        GetParam().open(p);
    });
    char* data = nullptr;
    int length = 0;
    ASSERT_EQ(zel_ftpGetBinary(command, &data, &length, "small", nullptr), ZEL_SUCCESS);
    EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "0123456789");
    std::free(data);
}

INSTANTIATE_TEST_SUITE_P(Orders, SmallFile,
                         testing::Values(Opening{"RepliesBeforeTheConnection",
                                                 [](FtpPeer& p) {
                                                     // Both replies go out in one send, so one read can
                                                     // return them together. A client that kept just the
                                                     // first line would lose the 226 and then wait for it
                                                     // in vain. The pause lets the replies arrive while
                                                     // there is still no data connection.
                                                     p.send("150 Opening\r\n226 Done\r\n");
                                                     FtpPeer::pause(100);
                                                     p.connectData();
                                                     p.sendData("0123456789");
                                                     p.closeData();
                                                 }},
                                         Opening{"RepliesAfterTheData",
                                                 [](FtpPeer& p) {
                                                     // Connection, data and close all come before any
                                                     // reply. They wait in the kernel until the client
                                                     // accepts, so the client must still find the ten
                                                     // bytes on a connection whose other end is already
                                                     // closed.
                                                     p.connectData();
                                                     p.sendData("0123456789");
                                                     p.closeData();
                                                     FtpPeer::pause(100);
                                                     p.send("150 Opening\r\n226 Done\r\n");
                                                 }},
                                         Opening{"AllAtOnce",
                                                 [](FtpPeer& p) {
                                                     // Without a pause the client may notice the
                                                     // connection or the replies first, and the result
                                                     // has to be the same.
                                                     p.connectData();
                                                     p.sendData("0123456789");
                                                     p.closeData();
                                                     p.send("150 Opening\r\n226 Done\r\n");
                                                 }}),
                         ByName());

TEST_F(Transfer, ShortDownloadFails) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 1000\r\n");
        p.expect("RETR", "150 Opening\r\n");
        p.connectData();
        // The connection closes after 600 of 1000 bytes, so the end of the stream arrives before
        // the announced size is reached.
        p.sendData(pattern(600));
        p.closeData();
    });
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    // The value 1 is a marker that is never dereferenced. Finding nullptr afterwards proves that
    // the call cleared the pointer, which a start value of nullptr could not show.
    char* data = reinterpret_cast<char*>(1);
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr),
              ZEL_ERR_SOCKET_SEND_FAILURE);
    EXPECT_EQ(data, nullptr);
    // The length keeps the announced size although no data is handed out, so callers must go by
    // the result or the pointer, not by the length.
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(extraSockets(), 0);
    EXPECT_TRUE(trace.has("Failed receiving data on socket, giving up"));
}

TEST_F(Transfer, CancelledDownloadStops) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 1000\r\n");
        p.expect("RETR", "150 Opening\r\n");
        p.connectData();
        p.sendData(pattern(500));
        // The script waits for the client to close the data connection before it sends the 426, so
        // the stop comes from the client and not from the server's reply.
        p.dataClosedByClient();
        p.send("426 Transfer aborted\r\n");
    });
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // Set before the call, because progress consults it during the transfer. With 500 of 1000
    // bytes sent, the report reaches 50 percent and the cancellation takes effect there.
    cancelFrom = 50;
    char* data = reinterpret_cast<char*>(1);
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", progress), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(lastPercent(), 50);
    EXPECT_TRUE(trace.has("Owner of callback function CANCELLED the operation!"));
}

class SizeText : public Transfer, public testing::WithParamInterface<const char*> {};

// A size that is no count of bytes ends the download before RETR, instead of counting as a size.
TEST_P(SizeText, ThatIsNoCountIsRefused) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", std::string("213 ") + GetParam() + "\r\n");
    });
    char* data = reinterpret_cast<char*>(1);
    int length = -1;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(data, nullptr);
    // A refused size leaves 0 here, unlike a short download, which keeps the announced size. The
    // start value of -1 shows that the 0 was written by the call.
    EXPECT_EQ(length, 0);
    // QUIT has to be sent before the record is read, so that it can stand as the last command,
    // directly after SIZE.
    quit();
    EXPECT_EQ(peer.commands().back(), "QUIT") << "no RETR";
    EXPECT_THAT(peer.commands(), testing::Not(testing::Contains(StartsWith("RETR"))));
}

// 2147483648 is one more than a 32-bit int holds. 4294967297 is 2^32 + 1 and would turn into 1 if
// cut to 32 bits, and the twenty nines exceed 64 bits as well. "12x" and "1 000" start with
// digits, so a parser that stops at the first other character would wrongly accept 12 and 1.
INSTANTIATE_TEST_SUITE_P(Texts, SizeText,
                         testing::Values("none", "", "-1", "2147483648", "4294967297", "99999999999999999999",
                                         "12x", "1 000"));

TEST_F(Transfer, SizeTextWithBlanksAndSign) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        // Blanks around the number and a leading plus are allowed, so this text counts as 3 and
        // the download goes on to RETR.
        p.expect("SIZE", "213  +3 \r\n");
        p.expect("RETR", "150 Opening\r\n");
        p.connectData();
        p.sendData("abc");
        p.closeData();
        p.send("226 Done\r\n");
    });
    char* data = nullptr;
    int length = 0;
    ASSERT_EQ(zel_ftpGetBinary(command, &data, &length, "three", nullptr), ZEL_SUCCESS);
    EXPECT_EQ(std::string(data, 3), "abc");
    std::free(data);
}

TEST_F(Transfer, StalledDownloadEndsAfterAMinuteWithoutProgress) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 1000\r\n");
        p.expect("RETR", "150 Opening\r\n");
        p.connectData();
        p.sendData(pattern(600));  // and then nothing, with the connection open
        // The server holds the connection open until the client closes it, so the client sees no
        // end of stream and must give up by its own time limit.
        p.dataClosedByClient();
        p.send("426 Transfer aborted\r\n");
    });
    zel::test::FastClock fast(50);
    // Read after FastClock is in place, so that both readings come from the same clock. The minute
    // below is measured on that clock, not in real time.
    const auto start = zel::clock::now();
    char* data = reinterpret_cast<char*>(1);
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr),
              ZEL_ERR_SOCKET_SEND_FAILURE);
    EXPECT_GE(zel::clock::now() - start, std::chrono::milliseconds(60000));
    EXPECT_EQ(data, nullptr);
}

// Only the server may make the data connection: whoever else connects first is turned away.
TEST_F(Transfer, StrangersDataConnectionIsRefused) {
    bool strangerClosed = false;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 10\r\n");
        EXPECT_EQ(p.command(), "RETR dump_support.tgz");
        p.connectData(stranger());
        // These are ten bytes, exactly the announced size, so the length could not reveal a
        // mix-up; the comparison of the contents at the end does.
        p.sendData("evil bytes");
        strangerClosed = p.dataClosedByClient();
        // The 150 is held back until the stranger has been cut off, so the client must check who
        // connects while it is still waiting for the reply to RETR. Afterwards it must still
        // accept the server's own connection.
        p.send("150 Opening\r\n");
        p.connectData();
        p.sendData("0123456789");
        p.closeData();
        p.send("226 Done\r\n");
    });
    char* data = nullptr;
    int length = 0;
    // The result is kept and checked later, because the script writes strangerClosed through a
    // reference while the call runs. The flag is read after quit().
    const ZEL_RESULT_T rc = zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr);
    quit();
    EXPECT_TRUE(strangerClosed);
    ASSERT_EQ(rc, ZEL_SUCCESS);
    EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "0123456789");
    std::free(data);
}

struct Missing {
    const char* name;
    // Plays the conversation up to the reply or connection that is left out, then stops without
    // closing the command connection.
    std::function<void(FtpPeer&)> part;
};

class MissingReply : public Transfer, public testing::WithParamInterface<Missing> {};

TEST_P(MissingReply, TimesOut) {
    serve(GetParam().part);
    zel::test::FastClock fast(50);
    char* data = reinterpret_cast<char*>(1);
    int length = 0;
    // Whichever step stays silent, the result is the same, and neither a buffer nor a socket is
    // left behind.
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(extraSockets(), 0);
}

// ToPort reads the first command and leaves it unanswered. NoConnection sends the 150 but does not
// connect. In Completion all four bytes arrive, yet without the final reply the download still
// fails and the data is not handed out.
INSTANTIATE_TEST_SUITE_P(Steps, MissingReply,
                         testing::Values(Missing{"ToPort", [](FtpPeer& p) { p.command(); }},
                                         Missing{"NoConnection",
                                                 [](FtpPeer& p) {
                                                     p.acceptPortAndType();
                                                     p.expect("SIZE", "213 10\r\n");
                                                     p.expect("RETR", "150 Opening\r\n");
                                                 }},
                                         Missing{"Completion",
                                                 [](FtpPeer& p) {
                                                     p.acceptPortAndType();
                                                     p.expect("SIZE", "213 4\r\n");
                                                     p.expect("RETR", "150 Opening\r\n");
                                                     p.connectData();
                                                     p.sendData("data");
                                                     p.closeData();
                                                 }}),
                         ByName());

TEST_F(Transfer, ServerClosingTheCommandConnectionFailsTheTransfer) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("SIZE", "213 10\r\n");
        // RETR is read and then the connection closes instead of a reply. This must give a
        // different error from mere silence, which ends in ZEL_ERR_NO_RESPONSE.
        p.command();
        p.closeCommand();
    });
    char* data = nullptr;
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump_support.tgz", nullptr), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(extraSockets(), 0);
}

// Descriptor 0 means "no command socket": a process without standard input must still never get it.
TEST_F(Transfer, WorksWithStandardInputClosed) {
    // The copy gets a number of at least 3, clear of the standard descriptors. It is -1 if
    // standard input was closed already, and then there is nothing to restore.
    const int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    ::close(0);
    // The command connection has to be opened after the close: the system hands out the lowest
    // free number, which is now 0.
    serve(fourBytes);
    EXPECT_NE(command, 0);
    char* data = nullptr;
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "file", nullptr), ZEL_SUCCESS);
    std::free(data);
    // fcntl fails on a number that is not open, so -1 shows that no socket of the transfer was
    // left on 0.
    EXPECT_EQ(::fcntl(0, F_GETFD), -1) << "descriptor 0 stayed free";
    if (saved >= 0) {
        ::dup2(saved, 0);
        ::close(saved);
    }
}

// Waits use poll: descriptor numbers beyond 1023 are ordinary in a process that manages a fabric.
TEST_F(Transfer, WorksAboveDescriptor1023) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Taken before the change, so that the old limit can be put back at the end.
    const rlimit saved = limit;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 1200)
        GTEST_SKIP() << "too few descriptors allowed";
    // Raises the soft limit where it is lower and leaves a higher one alone. 1200 leaves room
    // above the filler for the sockets of the test.
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, 1200);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> filler;
    // open returns the lowest free number, so once it returns 1100 all numbers below are taken and
    // later sockets land above. A failed open ends the loop too, and the check on command then
    // shows whether enough were filled.
    for (int fd = 0; fd >= 0 && fd < 1100;) {
        fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) filler.push_back(fd);
    }
    serve(fourBytes);
    EXPECT_GT(command, 1024);
    char* data = nullptr;
    int length = 0;
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "file", nullptr), ZEL_SUCCESS);
    std::free(data);
    // Closed here while the high numbers are still in use. The exchange leaves 0, the value for no
    // command socket, so the old number is not kept after its close.
    zel_ftpCloseCMDSocket(std::exchange(command, 0));
    for (int fd : filler) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace
