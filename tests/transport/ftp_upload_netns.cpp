// Uploads against a scripted server: chunks, pacing and progress, the order of 150 and the data connection,
// completion codes, refusal, cancel, stall, a stranger connecting, and commands refused before sending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "foundation/zel_clock.h"
#include "support/ftp_fixture.h"

namespace {

using testing::ElementsAre;
using zel::test::ByName;
using zel::test::cancelFrom;
using zel::test::countLines;
using zel::test::FtpPeer;
using zel::test::lastPercent;
using zel::test::Opening;
using zel::test::pattern;
using zel::test::PrintTo;  // NOLINT(misc-unused-using-decls): gtest finds it by argument lookup
using zel::test::progress;
using zel::test::seenPercents;
using zel::test::stranger;
using zel::test::Transfer;

// Each test hands serve() a script for the server side, runs one client call against it, and
// checks the result together with the percentages, trace lines and sockets it left. The script and
// the test share variables such as `received`, so these are read after quit(), when the script no
// longer writes them. The client listens and the script connects back to it, which lets a script
// choose when, from where and whether the data connection arrives. Tests that wait for a timeout
// create a FastClock before the client call.
TEST_F(Transfer, UploadGoesInAHundredPacedChunks) {
    const std::string image = pattern(1050);
    std::string received;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR firmware", "150 Ok to send data\r\n");
        p.connectData();
        received = p.receiveData();
        p.send("226 Transfer complete\r\n");
    });
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), 1050, "firmware", progress), ZEL_SUCCESS);
    // 1050 / 100 gives chunks of 10 bytes, so 105 chunks, each followed by a pause of at least 10
    // ms: 1050 ms in all. This is measured in real time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(105 * 10));
    EXPECT_EQ(extraSockets(), 0);
    quit();  // the stand-in writes `received` until then
    EXPECT_EQ(countLines(trace, "send sent 10 of 1050 bytes"), 105U);
    // ASSERT rather than EXPECT, because the next lines index into the vector.
    ASSERT_EQ(seenPercents.size(), 105U);
    // Shares are cut, not rounded: 10 / 1050 is 0.95 percent and reports 0.
    EXPECT_EQ(seenPercents.front(), 0);  // 10 of 1050
    // Index 52 is the 53rd chunk: 530 / 1050 is 50.48 percent.
    EXPECT_EQ(seenPercents[52], 50);     // 530 of 1050
    EXPECT_EQ(lastPercent(), 100);
    EXPECT_TRUE(std::is_sorted(seenPercents.begin(), seenPercents.end()));
    EXPECT_EQ(received, image);
    // PORT carries six numbers, four for the IPv4 address and two for the port. The pattern leaves
    // them open because they depend on where the client listens.
    EXPECT_THAT(peer.commands(), ElementsAre("USER ferret", testing::MatchesRegex("PORT [0-9]+(,[0-9]+){5}"),
                                             "TYPE I", "STOR firmware", "QUIT"));
}

// A chunk that the socket cannot take at once still counts once: one trace line, one callback, one
// pause, so the upload keeps its hundred steps.
TEST_F(Transfer, ChunkLargerThanTheSocketTakesCountsOnce) {
    // One hundredth of this image is exactly 65536 bytes, so there is no remainder and exactly 100
    // steps are expected.
    const std::string image = pattern(100 * 65536);
    std::string received;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData();
        // Done before the script starts reading, so a 65536-byte chunk meets a buffer asked to be
        // 8192 and needs several sends.
        p.narrowClientSendBuffer(8192);
        received = p.receiveData();
        p.send("226 Transfer complete\r\n");
    });
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), static_cast<int>(image.size()), "firmware", progress),
              ZEL_SUCCESS);
    // A trace line for each partial send would show smaller numbers and a different count; the
    // full chunk size must appear 100 times.
    EXPECT_EQ(countLines(trace, "send sent 65536 of 6553600 bytes"), 100U);
    EXPECT_EQ(seenPercents.size(), 100U);
    quit();
    EXPECT_TRUE(received == image);
}

TEST_F(Transfer, ShortUploadGoesByteByByte) {
    std::string received;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData();
        received = p.receiveData();
        p.send("226 Transfer complete\r\n");
    });
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(zel_ftpStoreBinary(command, "7 bytes", 7, "firmware", progress), ZEL_SUCCESS);
    // 7 / 100 is 0 in whole numbers, so the chunk size has a lower bound of 1 byte; with 0 the
    // upload could not advance.
    EXPECT_EQ(countLines(trace, "send sent 1 of 7 bytes"), 7U);
    // Cut after the division: 2 / 7 is 28.57 and gives 28, 6 / 7 is 85.71 and gives 85.
    EXPECT_THAT(seenPercents, ElementsAre(14, 28, 42, 57, 71, 85, 100));
    quit();
    EXPECT_EQ(received, "7 bytes");
}

// The share is computed in single precision: 53 of 100 bytes is 52 percent.
TEST_F(Transfer, PercentIsSinglePrecision) {
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData();
        p.receiveData();
        p.send("226 Transfer complete\r\n");
    });
    const std::string image = pattern(100);
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), 100, "firmware", progress), ZEL_SUCCESS);
    ASSERT_EQ(seenPercents.size(), 100U);
    // 100 bytes go one at a time, so index 52 is the 53rd byte. The float nearest 0.53 lies
    // slightly below it, and times 100 it stays under 53, which is cut to 52. Double precision, or
    // multiplying before dividing, would give 53 and change what callers see.
    EXPECT_EQ(seenPercents[52], 52);
    EXPECT_EQ(seenPercents[99], 100);
}

// One final reply and the result the upload must give for it. `reply` is sent as it stands, so it
// includes its line end.
struct Completion {
    const char* name;
    const char* reply;
    ZEL_RESULT_T result;
};

class UploadCompletion : public Transfer, public testing::WithParamInterface<Completion> {};

// An empty upload sends nothing on the data connection and gives the completion's verdict.
TEST_P(UploadCompletion, DecidesTheResult) {
    // The initial text tells "the script never got that far" from "the data connection closed
    // without a byte", which leaves an empty string.
    std::string received = "untouched";
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData();
        received = p.receiveData();
        p.send(GetParam().reply);
    });
    // A null pointer is accepted here because the length is 0. The data connection is still opened
    // and closed, and the reply after it decides the result.
    EXPECT_EQ(zel_ftpStoreBinary(command, nullptr, 0, "empty", progress), GetParam().result);
    // No chunk means no callback, so an empty upload does not even report 100 percent.
    EXPECT_TRUE(seenPercents.empty());
    quit();
    EXPECT_EQ(received, "");
}

INSTANTIATE_TEST_SUITE_P(Codes, UploadCompletion,
                         testing::Values(Completion{"TransferComplete", "226 Transfer complete\r\n",
                                                    ZEL_SUCCESS},
                                         Completion{"FileActionDone", "250 Done\r\n", ZEL_SUCCESS},
                                         Completion{"Aborted", "451 Local error\r\n", ZEL_ERR_FTP_FAILED}),
                         ByName());

// Runs the same seven-byte upload for each way in which the preliminary reply and the data
// connection can reach the client.
class StartOrder : public Transfer, public testing::WithParamInterface<Opening> {};

TEST_P(StartOrder, EitherWayWorks) {
    std::string received;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        // command() takes the STOR without answering it, so that the Opening alone decides when
        // the reply goes out.
        EXPECT_EQ(p.command(), "STOR firmware");
        GetParam().open(p);
        received = p.receiveData();
        p.send("226 Transfer complete\r\n");
    });
    EXPECT_EQ(zel_ftpStoreBinary(command, "payload", 7, "firmware", nullptr), ZEL_SUCCESS);
    quit();
    EXPECT_EQ(received, "payload");
}

INSTANTIATE_TEST_SUITE_P(Orders, StartOrder,
                         testing::Values(Opening{"ReplyFirst",
                                                 [](FtpPeer& p) {
                                                     p.send("150 Ok\r\n");
                                                     // The gap makes the client handle the reply while no
                                                     // connection is there yet, so it has to go on
                                                     // waiting for one.
                                                     FtpPeer::pause(100);
                                                     p.connectData();
                                                 }},
                                         Opening{"ConnectionFirst",
                                                 [](FtpPeer& p) {
                                                     p.connectData();
                                                     // Here the connection waits without a reply. The
                                                     // client must keep it and still read the 150 before
                                                     // the upload can succeed.
                                                     FtpPeer::pause(100);
                                                     p.send("150 Ok\r\n");
                                                 }},
                                         Opening{"AlreadyOpen",
                                                 [](FtpPeer& p) {
                                                     p.connectData();
                                                     // 125 is the standard reply for a data connection
                                                     // that is already open, and it must start the
                                                     // transfer just as 150 does.
                                                     p.send("125 Data connection already open\r\n");
                                                 }},
                                         Opening{"Together",
                                                 [](FtpPeer& p) {
                                                     // Without a pause both events can be waiting when
                                                     // the client looks, so handling one must not lose
                                                     // the other.
                                                     p.connectData();
                                                     p.send("150 Ok\r\n");
                                                 }},
                                         Opening{"ReplySplitAroundTheConnection",
                                                 [](FtpPeer& p) {
                                                     // The reply arrives as "15" and "0 Ok" with the
                                                     // connection between them. The client has to keep
                                                     // the unfinished line while it accepts the
                                                     // connection; judging "15" by itself, or dropping
                                                     // it, would fail the upload.
                                                     p.send("15");
                                                     FtpPeer::pause(100);
                                                     p.connectData();
                                                     FtpPeer::pause(100);
                                                     p.send("0 Ok\r\n");
                                                 }}),
                         ByName());

TEST_F(Transfer, RefusedUploadLeavesTheCommandConnectionUsable) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        // The script never connects, so the client is refused while its listener is still open and
        // has to close that itself.
        p.expect("STOR", "550 Permission denied\r\n");
    });
    EXPECT_EQ(zel_ftpStoreBinary(command, "payload", 7, "firmware", nullptr), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(extraSockets(), 0) << "listener and data socket closed";
    // The QUIT gets its own answer, which shows that the refusal was read completely and the
    // command connection is still in step.
    EXPECT_EQ(quit(), ZEL_SUCCESS);
    EXPECT_EQ(peer.commands().back(), "QUIT");
}

TEST_F(Transfer, UploadRefusesAnEarlyCompletion) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        // Both replies go out in one send and no data connection is made. None of the seven bytes
        // has been transferred, so the 226 must not count as success.
        p.expect("STOR", "150 Ok\r\n226 Done\r\n");
    });
    EXPECT_EQ(zel_ftpStoreBinary(command, "payload", 7, "firmware", nullptr), ZEL_ERR_FTP_FAILED);
}

// "000" carries no code of its own: it is an unexpected reply, not the data connection's "no reply yet".
TEST_F(Transfer, ReplyCodeZeroIsUnexpected) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "000 nothing\r\n");
    });
    // If code 0 were taken for "no reply yet", the client would wait until its time ran out and
    // give another result. The fast clock keeps such a failure short.
    zel::test::FastClock fast(50);
    EXPECT_EQ(zel_ftpStoreBinary(command, "payload", 7, "firmware", nullptr), ZEL_ERR_FTP_FAILED);
}

TEST_F(Transfer, CancelledUploadStops) {
    std::string received;
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData();
        received = p.receiveData();
        p.send("426 Connection closed; transfer aborted\r\n");
    });
    // The chunk that first reaches 50 percent is the 53rd: 520 / 1050 is 49.5 and reports 49, 530
    // / 1050 is 50.5 and reports 50.
    cancelFrom = 50;
    const std::string image = pattern(1050);
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), 1050, "firmware", progress), ZEL_ERR_FTP_FAILED);
    // No callback may follow the one that cancelled.
    EXPECT_EQ(lastPercent(), 50);
    EXPECT_EQ(extraSockets(), 0);
    quit();
    // The callback runs after its chunk has been sent, so the 53 chunks up to the cancel arrive
    // whole, 530 bytes, and nothing after them.
    EXPECT_EQ(received, image.substr(0, 530));
}

TEST_F(Transfer, StalledUploadEndsAfterAMinuteWithoutProgress) {
    serve([](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        p.connectData("", 4096);  // and never read
    });
    const std::string image(16 << 20, 'x');  // more than the socket buffers hold
    zel::test::FastClock fast(50);
    // Read from zel::clock, not from steady_clock as in the pacing test, because the minute has to
    // be measured in the client's own time.
    const auto start = zel::clock::now();
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), static_cast<int>(image.size()), "firmware", nullptr),
              ZEL_ERR_SOCKET_SEND_FAILURE);
    EXPECT_GE(zel::clock::now() - start, std::chrono::milliseconds(60000));
}

TEST_F(Transfer, OnlyAStrangerConnectingTimesOut) {
    std::string strangerGot = "nothing yet";
    serve([&](FtpPeer& p) {
        p.acceptPortAndType();
        p.expect("STOR", "150 Ok to send data\r\n");
        // The connection comes from another address than the server's. The client must not use it
        // and goes on waiting for the right peer, hence "no response" rather than a refusal.
        p.connectData(stranger());
        strangerGot = p.receiveData();
    });
    std::string image = pattern(50);
    zel::test::FastClock fast(50);
    EXPECT_EQ(zel_ftpStoreBinary(command, image.data(), 50, "firmware", nullptr), ZEL_ERR_NO_RESPONSE);
    quit();
    // Empty, not "nothing yet": the stranger's connection was made and ended without a byte of the
    // image.
    EXPECT_EQ(strangerGot, "") << "the firmware went to a stranger";
}

TEST_F(Transfer, ArgumentsAndCommandsAreCheckedBeforeAnythingIsSent) {
    // An empty script: the calls below must return on their own, without an answer from the
    // server.
    serve([](FtpPeer&) {});
    char* data = nullptr;
    int length = 0;
    EXPECT_EQ(zel_ftpStoreBinary(0, "x", 1, "firmware", nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ftpGetBinary(0, &data, &length, "file", nullptr), ZEL_ERR_INVALID_PARAMETER);
    // Null is refused because the length is 1; with length 0 the same pointer is a valid empty
    // upload.
    EXPECT_EQ(zel_ftpStoreBinary(command, nullptr, 1, "firmware", nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ftpStoreBinary(command, "x", -1, "firmware", nullptr), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ftpGetBinary(command, nullptr, &length, "file", nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A line end inside the name would finish the STOR line and make the rest a second command,
    // here a DELE. The next call shows that a bare line feed is refused as well.
    EXPECT_EQ(zel_ftpStoreBinary(command, "x", 1, "firmware\r\nDELE config", nullptr), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, "dump\nDELE config", nullptr), ZEL_ERR_INVALID_VALUE);
    const std::string longPath(80, 'p');
    EXPECT_EQ(zel_ftpStoreBinary(command, "x", 1, longPath.c_str(), nullptr), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, longPath.c_str(), nullptr), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(extraSockets(), 0);
    quit();
    // The recorded commands prove that the refusals came before sending: no PORT, TYPE, STOR or
    // SIZE stands between login and QUIT.
    EXPECT_THAT(peer.commands(), ElementsAre("USER ferret", "QUIT"));
}

}  // namespace
