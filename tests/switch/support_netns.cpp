// The support file: its build on the switch, reported by event, and its download from the switch's FTP
// account on port 21 (hence a network namespace of its own).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "sim/ftp.h"
#include "support/zel_test.h"
#include "switch/switch_fixture.h"
#include "transport/zel_socket.h"
#include "zel_settings.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;
using testing::IsEmpty;
using testing::Not;
using zel::sim::Answer;
using zel::sim::Fault;
using zel::sim::Match;
using zel::test::Chassis;

constexpr int kSupportDone = 54;

std::vector<int> percents;
int cancelFrom = 101;

void progress(int percent, ZEL_BOOLEAN_T* cancel) {
    percents.push_back(percent);
    if (percent >= cancelFrom) *cancel = ZEL_TRUE;
}

class Support : public zel::test::SwitchTest {
  protected:
    void SetUp() override {
        percents.clear();
        cancelFrom = 101;
        open();
        wwn = zel::sim::wwnText(sw.wwn());
        ftp.put("dump_support.tgz", archive);
    }

    void TearDown() override { release(); }

    void release() {
        if (image != &unset) std::free(image);
        image = nullptr;
    }

    ZEL_RESULT_T download(ZEL_DUMPSUPPORT_CALLBACK_T* callback = progress) {
        release();
        image = &unset;  // the call must store over it
        size = -1;
        return zel_swGetSupportFile(handle, &image, &size, callback);
    }

    void expectNoImage() {
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(size, 0);
    }

    std::string registration() const {
        return "Notify.Switch.SupportComplete.54_" + wwn + ".Ack.True.Reg.True";
    }
    // The library acknowledges a notification by repeating its registration.
    std::string acknowledgement() const { return registration(); }
    std::string withdrawal() const {
        return "Notify.Switch.SupportComplete.54_" + wwn + ".Ack.False.Reg.False";
    }

    zel::sim::Ftp ftp{fabric.address()};
    zel::sim::Bytes archive = zel::sim::Bytes(70000, 0x1f);
    std::string wwn;
    char unset = 0;
    char* image = nullptr;
    int size = 0;
};

TEST_F(Support, BuiltThenDownloaded) {
    archive[12345] = 0x8b;
    ftp.put("dump_support.tgz", archive);
    ASSERT_EQ(download(), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre(registration(), "Cmd.Switch.DumpSupport", acknowledgement(), withdrawal()));
    ASSERT_EQ(size, static_cast<int>(archive.size()));
    EXPECT_EQ(zel::sim::Bytes(image, image + size), archive);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
    const std::vector<std::string> ftpCommands = ftp.commands();
    EXPECT_EQ(ftpCommands.front(), std::string("USER ") + zel::settings::kFtpUser);
    EXPECT_TRUE(std::find(ftpCommands.begin(), ftpCommands.end(), "RETR dump_support.tgz") !=
                ftpCommands.end());

    release();
    ASSERT_EQ(zel_swGetSupportFile(handle, &image, &size, nullptr), ZEL_SUCCESS) << "no callback";
    EXPECT_EQ(size, static_cast<int>(archive.size()));
}

TEST_F(Support, CreatedOnly) {
    ASSERT_EQ(zel_swCreateSupportFile(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre(registration(), "Cmd.Switch.DumpSupport", acknowledgement(), withdrawal()));
    EXPECT_THAT(ftp.commands(), IsEmpty());
}

TEST_F(Support, FailedBuild) {
    sw.setSupportReport("Failed");
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_swCreateSupportFile(handle), ZEL_ERR_FAILED);
    EXPECT_TRUE(trace.has("zel_swCreateSupportFile")) << trace.text();
    EXPECT_TRUE(trace.has("Switch reports dump support failed."));
    EXPECT_EQ(download(), ZEL_ERR_CREATE_SUPPORT_FAILED);
    EXPECT_TRUE(trace.has("ZEL_EVENT_CREATE_SUPPORT_DONE != 'Passed'"));
    EXPECT_TRUE(trace.has("Deallocating image buffer on failure"));
    expectNoImage();
    EXPECT_THAT(ftp.commands(), IsEmpty());
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
}

TEST_F(Support, ClientsOwnRegistrationIsLeftAlone) {
    ZEL_EVENT_REGBLOCK_T block{ZEL_EVENT_CREATE_SUPPORT_DONE, ZEL_ERR_FAILED};
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, &block, 1),
              ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(download(), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.DumpSupport", acknowledgement()));
    EXPECT_THAT(sw.registrations(), Contains("54_" + wwn));
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
}

// A second call on the handle while the first waits finds the listener taken and sends nothing, so the
// first keeps its registration and gets its event.
TEST_F(Support, SecondCallWhileTheFirstWaits) {
    sw.setSupportReport(std::nullopt);
    auto first = std::async(std::launch::async, [&] { return zel_swCreateSupportFile(handle); });
    ASSERT_TRUE(fabric.waitFor([&] { return sent("Cmd.Switch.DumpSupport"); }));
    const std::size_t before = commands().size();
    EXPECT_EQ(zel_swCreateSupportFile(handle), ZEL_ERR_SYNCH_FAILURE);
    EXPECT_EQ(download(), ZEL_ERR_SYNCH_FAILURE);
    expectNoImage();
    EXPECT_EQ(commands().size(), before);

    zel::sim::Event other;
    other.code = 12;
    other.text = "Passed";
    sw.push(other);
    EXPECT_EQ(first.wait_for(200ms), std::future_status::timeout) << "another event does not end the wait";
    zel::sim::Event done;
    done.code = kSupportDone;
    done.text = "Passed";
    ASSERT_EQ(sw.push(done), 1);
    EXPECT_EQ(first.get(), ZEL_SUCCESS);
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
}

// A build the switch will not start: the registration of the call is withdrawn and the listener freed.
TEST_F(Support, RefusedBuildCommand) {
    sw.fail("Cmd.Switch.DumpSupport", zel::test::kBadValue);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_swCreateSupportFile(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), ElementsAre(registration(), "Cmd.Switch.DumpSupport", withdrawal()));
    EXPECT_TRUE(trace.has("Failed to initiate dump support.")) << trace.text();
    EXPECT_EQ(download(), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("Error triggering support dump")) << trace.text();
    expectNoImage();
    EXPECT_THAT(ftp.commands(), IsEmpty());
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
    sw.unscript("Cmd.Switch.DumpSupport");
    EXPECT_EQ(zel_swCreateSupportFile(handle), ZEL_SUCCESS) << "the listener was detached";
}

TEST_F(Support, NoReportWithinSixMinutes) {
    zel::test::FastClock fast(200);
    fabric.setPingPeriod(25ms);
    sw.setSupportReport(std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(download(), ZEL_ERR_NO_DATA);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1700ms);
    expectNoImage();
    EXPECT_TRUE(sent(withdrawal()));
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
    sw.setSupportReport("Passed");
    EXPECT_EQ(zel_swCreateSupportFile(handle), ZEL_SUCCESS) << "the listener was detached";
}

TEST_F(Support, CancelledDownload) {
    cancelFrom = 1;
    EXPECT_EQ(download(), ZEL_ERR_FTP_FAILED);
    expectNoImage();
    EXPECT_TRUE(sent(withdrawal()));
}

// A reply line that never ends fails the download after a bounded part of it, and the command
// connection is closed as after any other failure.
TEST_F(Support, EndlessReplyLineFailsTheDownload) {
    const int sockets = zel::net::openSockets();
    ftp.endlessReply("SIZE", 213);
    EXPECT_EQ(download(), ZEL_ERR_FTP_FAILED);
    expectNoImage();
    EXPECT_EQ(zel::net::openSockets(), sockets);
    EXPECT_TRUE(ftp.waitFor([&] { return !ftp.commandOpen(); })) << "the command connection was left open";
    // The library took 64 KiB of the line for each reply it awaited; the sockets' buffers between the two
    // ends hold a few MiB more, and a client that read on would have taken all 64 MiB.
    EXPECT_LT(ftp.endlessBytes(), std::size_t{16} << 20);
    EXPECT_TRUE(sent(withdrawal()));
}

TEST_F(Support, MissingArchiveOrRefusedLogin) {
    ftp.setAccount("someone", "else");
    EXPECT_EQ(download(), ZEL_ERR_INVALID_LOGIN);
    expectNoImage();
    EXPECT_THAT(sw.registrations(), Not(Contains("54_" + wwn)));
}

// The withdrawal fails after a good download: the call fails and hands nothing out.
TEST_F(Support, FailedWithdrawalFreesTheDownload) {
    zel::sim::Event done;
    done.code = kSupportDone;
    done.text = "Passed";
    done.tag = "54_" + wwn;
    // The registration, the acknowledgement of the event, the withdrawal.
    sw.answers("Notify.Switch.SupportComplete",
               {Answer::of(""), Answer::of(""), Answer::fail(zel::test::kBadValue)});
    sw.fault(Match::sml("Cmd.Switch.DumpSupport"), Fault::pass(std::nullopt, done));
    EXPECT_EQ(download(), ZEL_ERR_INVALID_VALUE);
    expectNoImage();
    EXPECT_FALSE(percents.empty()) << "the download ran";
}

TEST_F(Support, ArgumentsAndConnection) {
    EXPECT_EQ(zel_swGetSupportFile(handle, &image, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swGetSupportFile(handle, nullptr, &size, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST(SupportInband, RefusedBeforeAnyCommand) {
    std::unique_ptr<zel::sim::Fabric> fabric = zel::test::openFabric(1);
    ZEL_SWITCH_HANDLE_T gateway = nullptr;
    ASSERT_EQ(zel_IPConnect(fabric->address().c_str(), zel::sim::kUser, zel::sim::kPassword, &gateway),
              ZEL_SUCCESS);
    ZEL_SWITCH_HANDLE_T inband = nullptr;
    ASSERT_EQ(
        zel_FabricConnect(gateway, fabric->at(1).wwn().data(), zel::sim::kUser, zel::sim::kPassword, &inband),
        ZEL_SUCCESS);
    fabric->clearLog();
    char* image = nullptr;
    int size = -1;
    EXPECT_EQ(zel_swGetSupportFile(inband, &image, &size, nullptr), ZEL_ERR_CONN_NOT_OUT_OF_BAND);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(size, 0);
    // The in-band session's keep-alive may pass at its own pace; nothing else may.
    EXPECT_THAT(fabric->at(1).commands(), Each(Eq("Oper.Switch.Nop")));
    EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
    EXPECT_EQ(zel_Disconnect(gateway), ZEL_SUCCESS);
}

}  // namespace
