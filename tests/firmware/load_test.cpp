// Firmware load by code load (a switch reached in-band, or one whose FTP store cannot start), the unpack
// and its event, and the fall-back. The FTP road needs port 21: see load_ftp_netns.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "client/zel_admin.h"
#include "firmware/firmware_fixture.h"
#include "firmware/images.h"
#include "foundation/zel_clock.h"
#include "session/zel_connection.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using zel::sim::Bytes;
using zel::sim::Fault;
using zel::sim::Match;
using zel::test::cancelAtReport;
using zel::test::FirmwareTest;
using zel::test::onProgress;
using zel::test::percents;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class CodeLoad : public FirmwareTest {
  protected:
    // Connected, with the log of the connect cleared.
    void ready() {
        connect();
        fabric.clearLog();
    }

    ZEL_RESULT_T load(ZEL_SWITCH_HANDLE_T target, std::string& image) {
        return zel_swFirmwareLoadImage(target, static_cast<int>(image.size()), image.data(), onProgress);
    }

    // `sw` stops answering after the transfer: the probe fails (a keep-alive may take one of its failing
    // answers), the load's own admin request passes, and the next `refusals` requests for admin mode are
    // answered with `refusal`.
    static void stopAnsweringAfterTheTransfer(zel::sim::Switch& sw, const char* refusal, int refusals) {
        sw.fault(Match::sml("Oper.Switch.Nop"), Fault::withText("#1b", 3));
        sw.fault(Match::sml("Cmd.Switch.ReqAdmin"), Fault::pass(std::nullopt, std::nullopt));
        sw.fault(Match::sml("Cmd.Switch.ReqAdmin"), Fault::withText(refusal, refusals));
    }

    // The requests for admin mode that the load traced after the switch stopped answering.
    static long reconnects(const zel::test::TraceCapture& trace) {
        const auto lines = trace.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("  reconnecting") != line.npos;
        });
    }
};

// No FTP server answers on the direct switch's address here, so its image goes by code load.
TEST_F(CodeLoad, DirectSwitchWithoutFtpGetsBlocksAndUnpacks) {
    ready();
    zel::sim::Switch sw = fabric.gateway();
    std::string image = zel::test::payloadOf(3000);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    EXPECT_EQ(sw.codeLoaded(), bytesOf(image));
    const auto blocks = sw.codeLoadBlocks();
    ASSERT_EQ(blocks.size(), 3U);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].sequence, i);
        EXPECT_EQ(blocks[i].total, 3000U);
        EXPECT_EQ(blocks[i].size, 1472U);
    }
    EXPECT_EQ(blocks[0].length, 1442);
    EXPECT_EQ(blocks[1].length, 1442);
    EXPECT_EQ(blocks[2].length, 116);
    EXPECT_THAT(percents, ElementsAre(48, 96, 100));
    EXPECT_THAT(wire(sw), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage",
                                      unpackRegistration(sw), "Cmd.Switch.UnpackImage.vrnl_inband_fw_img",
                                      unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(sw.unpacked(), ElementsAre("vrnl_inband_fw_img"));
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_THAT(sw.registrations(), Not(Contains(StartsWith("92_"))));
}

TEST_F(CodeLoad, OverUdpToo) {
    fabric.setListener(zel::sim::Transport::Tcp, zel::sim::ListenerMode::Refuse);
    fabric.setListener(zel::sim::Transport::Tls, zel::sim::ListenerMode::Refuse);
    connect();
    ASSERT_EQ(fabric.received().back().transport, zel::sim::Transport::Udp);
    std::string image = zel::test::payloadOf(1442 * 2 + 1);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    EXPECT_EQ(fabric.gateway().codeLoaded(), bytesOf(image));
    EXPECT_THAT(percents, ElementsAre(49, 99, 100));
}

TEST_F(CodeLoad, OneFullBlockReportsOnce) {
    connect();
    std::string image = zel::test::payloadOf(1442);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    EXPECT_EQ(fabric.gateway().codeLoadBlocks().size(), 1U);
    EXPECT_THAT(percents, ElementsAre(100));
}

TEST_F(CodeLoad, CancelStopsTheTransferAndNothingIsUnpacked) {
    ready();
    zel::sim::Switch sw = fabric.gateway();
    cancelAtReport = 0;
    std::string image = zel::test::payloadOf(5000);
    EXPECT_EQ(load(handle, image), ZEL_ERR_FAILED);
    EXPECT_EQ(sw.codeLoadBlocks().size(), 1U);
    EXPECT_THAT(percents, ElementsAre(28));
    EXPECT_THAT(wire(sw),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage", "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(sw.unpacked(), IsEmpty());
    EXPECT_FALSE(sw.adminHeld());
}

// A refused block fails the transfer once the caller's deadline for it has passed.
TEST_F(CodeLoad, BrokenTransferIsNotUnpacked) {
    constexpr unsigned kFaster = 20;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    ready();
    zel::sim::Switch sw = fabric.gateway();
    sw.fault(Match::util(14), Fault::withStatus(zel::sim::status::kBadData));
    std::string image = zel::test::payloadOf(3000);
    EXPECT_NE(load(handle, image), ZEL_SUCCESS);
    EXPECT_THAT(percents, IsEmpty());
    EXPECT_THAT(wire(sw),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage", "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(sw.unpacked(), IsEmpty());
}

TEST_F(CodeLoad, ImageSizeOfZeroOrLessIsRefusedBeforeAnyTraffic) {
    connect();
    fabric.clearLog();
    char byte = 0;
    EXPECT_EQ(zel_swFirmwareLoadImage(handle, 0, &byte, onProgress), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_EQ(zel_swFirmwareLoadImage(handle, -5, &byte, nullptr), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_EQ(zel_swFirmwareLoadImage(handle, 10, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(CodeLoad, RefusedInDeferredActivation) {
    connect();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    std::string image = zel::test::payloadOf(100);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(load(handle, image), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_TRUE(trace.has("Early exit: Function not available in deferred mode"));
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

TEST_F(CodeLoad, UnpackThatDoesNotPassIsCleanedUp) {
    ready();
    zel::sim::Switch sw = fabric.gateway();
    sw.setUnpackText("Failed");
    std::string image = zel::test::payloadOf(100);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(load(handle, image), ZEL_ERR_FAILED);
    EXPECT_TRUE(trace.has("unpack returned [Failed]")) << trace.text();
    EXPECT_THAT(wire(sw),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage", unpackRegistration(sw),
                            "Cmd.Switch.UnpackImage.vrnl_inband_fw_img", "Cmd.Switch.CleanupImage",
                            unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.cleanups(), 2);
}

// The refusal is the result at once: no three-minute wait for an event that cannot come.
TEST_F(CodeLoad, RefusedUnpackReturnsItsOwnResultWithoutWaiting) {
    ready();
    zel::sim::Switch sw = fabric.gateway();
    sw.fail("Cmd.Switch.UnpackImage.vrnl_inband_fw_img", 0x1B);
    std::string image = zel::test::payloadOf(100);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(load(handle, image), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_THAT(wire(sw), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage",
                                      unpackRegistration(sw), "Cmd.Switch.UnpackImage.vrnl_inband_fw_img",
                                      unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(CodeLoad, MissingUnpackEventEndsAfterThreeMinutes) {
    constexpr unsigned kFaster = 200;
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow.
    ready();
    zel::test::FastClock fast(kFaster);
    zel::sim::Switch sw = fabric.gateway();
    sw.setUnpackText(std::nullopt);
    std::string image = zel::test::payloadOf(100);
    const auto start = zel::clock::now();
    EXPECT_EQ(load(handle, image), ZEL_ERR_NO_DATA);
    EXPECT_GE(zel::clock::now() - start, 180s);
    EXPECT_THAT(wire(sw), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage",
                                      unpackRegistration(sw), "Cmd.Switch.UnpackImage.vrnl_inband_fw_img",
                                      unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
}

TEST_F(CodeLoad, ClientRegistrationIsUsedAndLeftAlone) {
    ready();
    zel::sim::Switch sw = fabric.gateway();
    ZEL_EVENT_REGBLOCK_T block{};
    block.eventCode = ZEL_EVENT_UNPACK_COMPLETE;
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, &block, 1),
              ZEL_SUCCESS);
    fabric.clearLog();
    std::string image = zel::test::payloadOf(100);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    // What follows the unpack may hold the session's acknowledgement of the event, never a withdrawal.
    const std::vector<std::string> sent = wire(sw);
    ASSERT_GE(sent.size(), 3U);
    EXPECT_THAT(std::vector(sent.begin(), sent.begin() + 3),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage",
                            "Cmd.Switch.UnpackImage.vrnl_inband_fw_img"));
    EXPECT_EQ(sent.back(), "Cmd.Switch.RelAdmin");
    EXPECT_THAT(sent, Not(Contains(HasSubstr(".Reg.False"))));
    EXPECT_THAT(sw.registrations(), Contains("92_" + zel::sim::wwnText(sw.wwn())));
}

// A failed first clean-up is forgotten by a code load, which brings its own result.
TEST_F(CodeLoad, FailedFirstCleanupIsForgotten) {
    connect();
    fabric.gateway().answers("Cmd.Switch.CleanupImage", {zel::sim::Answer::fail(0x1B)});
    std::string image = zel::test::payloadOf(100);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    EXPECT_THAT(fabric.gateway().unpacked(), ElementsAre("vrnl_inband_fw_img"));
}

// A switch that restarts its management after the transfer is given admin mode again: the first grant
// goes on to the unpack.
TEST_F(CodeLoad, SwitchThatStopsAnsweringIsAskedForAdminAgain) {
    constexpr unsigned kFaster = 20;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    ready();
    zel::sim::Switch sw = fabric.gateway();
    stopAnsweringAfterTheTransfer(sw, "#5", 2);
    std::string image = zel::test::payloadOf(100);
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(load(handle, image), ZEL_SUCCESS);
    EXPECT_EQ(reconnects(trace), 3);
    EXPECT_TRUE(trace.has("Connection lost during FTP xfer"));
    EXPECT_THAT(sw.unpacked(), ElementsAre("vrnl_inband_fw_img"));
    int nesting = -1;
    EXPECT_EQ(zel_mgmtGetAdminNestingLevel(handle, &nesting), ZEL_SUCCESS);
    EXPECT_EQ(nesting, 0);
}

// A switch that never grants admin mode again is given up after 20 requests: admin mode is dropped on
// the handle alone (the switch session is gone), nothing is unpacked, and the last refusal is the result.
TEST_F(CodeLoad, SwitchThatNeverComesBackIsGivenUpAfterTwentyRequests) {
    constexpr unsigned kFaster = 20;
    zel::test::FastClock fast(kFaster);
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    ready();
    zel::sim::Switch sw = fabric.gateway();
    stopAnsweringAfterTheTransfer(sw, "#1b", 20);
    std::string image = zel::test::payloadOf(100);
    zel::test::TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(load(handle, image), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(reconnects(trace), 20);
    const std::vector<std::string> sent = wire(sw);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Cmd.Switch.ReqAdmin"), 21);
    EXPECT_THAT(sent, Not(Contains(HasSubstr("UnpackImage"))));
    EXPECT_THAT(sent, Not(Contains("Cmd.Switch.RelAdmin")));
    EXPECT_THAT(sw.unpacked(), IsEmpty());
    int nesting = -1;
    EXPECT_EQ(zel_mgmtGetAdminNestingLevel(handle, &nesting), ZEL_SUCCESS);
    EXPECT_EQ(nesting, 0);
}

struct UnpackCase {
    unsigned int revision;
    const char* command;
};

TEST_F(CodeLoad, InbandImageIsCheckedByPlatformAndUnpackedByRevision) {
    const UnpackCase cases[] = {
        {0x04010006, "Cmd.Switch.UnpackImage.//bremor//conf//firmware"},
        {0x04010007, "Cmd.Switch.UnpackImage.//bremor//conf//tolvar//vrnl_inband_fw_img"},
        {0x05FFFFFF, "Cmd.Switch.UnpackImage.//bremor//conf//tolvar//vrnl_inband_fw_img"},
        {0x06000000, "Cmd.Switch.UnpackImage.vrnl_inband_fw_img"},
    };
    connect();
    zel::sim::Switch sw = fabric.at(1);  // chassis type 8, ASIC "Bremor": the 228-byte layout
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.command);
        sw.setRevision(c.revision);
        connectInband();
        std::string image = zel::test::makeImage({.layout = zel::test::Layout::kBremor, .payload = "abc"});
        EXPECT_EQ(load(inband, image), ZEL_SUCCESS);
        EXPECT_EQ(sw.codeLoaded(), bytesOf(image));
        ASSERT_FALSE(sw.unpacked().empty());
        EXPECT_EQ("Cmd.Switch.UnpackImage." + sw.unpacked().back(), c.command);
        EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
        inband = nullptr;
    }
}

TEST_F(CodeLoad, InbandImageThatFailsItsCheckIsNotSent) {
    connect();
    zel::sim::Switch sw = fabric.at(1);
    connectInband();
    fabric.clearLog();
    std::string lidova = zel::test::makeImage({.layout = zel::test::Layout::kLidova});
    EXPECT_EQ(load(inband, lidova), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_THAT(wire(sw), IsEmpty());
    EXPECT_THAT(sw.codeLoadBlocks(), IsEmpty());
}

TEST_F(CodeLoad, InbandPlatformWithoutCheckIsNotSupported) {
    connect();
    zel::sim::Switch sw = fabric.at(1);
    sw.setChassisType(71);
    sw.set("Oper.UserPort.0.0.AsicType", "Other");
    connectInband();
    ASSERT_EQ(zel_connGetPlatform(inband), ZEL_PFM_GRANTHORN);
    fabric.clearLog();
    std::string image = zel::test::makeImage({.layout = zel::test::Layout::kLidova});
    EXPECT_EQ(load(inband, image), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(wire(sw), IsEmpty());
}

TEST_F(FirmwareTest, FallBackUnderAdmin) {
    connect();
    fabric.clearLog();
    zel::sim::Switch sw = fabric.gateway();
    EXPECT_EQ(zel_swFirmwareFallBack(handle), ZEL_SUCCESS);
    EXPECT_THAT(wire(sw), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.Fallback", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.fallbacks(), 1);
}

TEST_F(FirmwareTest, FallBackWithoutTheFeatureSendsNothing) {
    fabric.gateway().set("Oper.Switch.TwoImageFeature", "False");
    connect();
    fabric.clearLog();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swFirmwareFallBack(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_FALLBACK not supported")) << trace.text();
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(FirmwareTest, FallBackRefusedKeepsTheRefusalAndReleases) {
    connect();
    fabric.clearLog();
    zel::sim::Switch sw = fabric.gateway();
    sw.fail("Cmd.Switch.Fallback", 0x1B);
    EXPECT_EQ(zel_swFirmwareFallBack(handle), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_FALSE(sw.adminHeld());
}

}  // namespace
