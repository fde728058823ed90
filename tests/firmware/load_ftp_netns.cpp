// Firmware load to a switch reached directly: the FTP store into the switch's firmware account, and what
// follows a store that fails or that the caller cancels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "firmware/firmware_fixture.h"
#include "firmware/images.h"
#include "sim/ftp.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Bytes;
using zel::test::cancelAtReport;
using zel::test::onProgress;
using zel::test::percents;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class FtpLoad : public zel::test::FirmwareTest {
  protected:
    void SetUp() override {
        connect();
        fabric.clearLog();
    }

    ZEL_RESULT_T load(std::string& image) {
        return zel_swFirmwareLoadImage(handle, static_cast<int>(image.size()), image.data(), onProgress);
    }

    zel::sim::Switch sw = fabric.gateway();
    zel::sim::Ftp ftp{fabric.address()};
};

TEST_F(FtpLoad, ImageIsStoredByFtpAndUnpacked) {
    std::string image = zel::test::makeImage({.payload = zel::test::payloadOf(5000)});
    zel::test::TraceCapture trace(ZEL_TRACE_MSGS);
    EXPECT_EQ(load(image), ZEL_SUCCESS);
    EXPECT_EQ(ftp.file("firmware"), bytesOf(image));
    EXPECT_THAT(sw.codeLoadBlocks(), IsEmpty());
    ASSERT_GE(percents.size(), 3U);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(percents[percents.size() - 2], 100);  // the FTP client's last report, then the load's own
    EXPECT_THAT(wire(sw),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage", unpackRegistration(sw),
                            "Cmd.Switch.UnpackImage.firmware", unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
    const std::vector<std::string> ftpCommands = ftp.commands();
    EXPECT_EQ(ftpCommands.front(), "USER ferret");
    EXPECT_EQ(std::count(ftpCommands.begin(), ftpCommands.end(), "STOR firmware"), 1);
    EXPECT_FALSE(trace.has("PASS")) << "the FTP account's password reached the trace";
}

TEST_F(FtpLoad, OlderFirmwareUnpacksFromItsFullPath) {
    sw.setRevision(0x05FFFFFF);
    disconnect();
    connect();
    std::string image = zel::test::payloadOf(300);
    EXPECT_EQ(load(image), ZEL_SUCCESS);
    EXPECT_THAT(sw.unpacked(), ElementsAre("//bremor//conf//tolvar//firmware"));
}

TEST_F(FtpLoad, RefusedStoreIsCleanedUpAndSentByCodeLoad) {
    ftp.refuse("STOR", 550);
    std::string image = zel::test::payloadOf(2000);
    EXPECT_EQ(load(image), ZEL_SUCCESS);
    EXPECT_EQ(sw.codeLoaded(), bytesOf(image));
    EXPECT_THAT(wire(sw),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage", "Cmd.Switch.CleanupImage",
                            unpackRegistration(sw), "Cmd.Switch.UnpackImage.vrnl_inband_fw_img",
                            unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
}

// The caller stopped the load: the image goes by no other road and nothing is unpacked.
TEST_F(FtpLoad, CancelledStoreIsNeitherResentNorUnpacked) {
    cancelAtReport = 2;
    std::string image = zel::test::payloadOf(50000);
    EXPECT_EQ(load(image), ZEL_ERR_FTP_FAILED);
    EXPECT_EQ(percents.size(), 3U);
    EXPECT_THAT(sw.codeLoadBlocks(), IsEmpty());
    EXPECT_THAT(sw.unpacked(), IsEmpty());
    EXPECT_THAT(wire(sw), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.CleanupImage",
                                      "Cmd.Switch.CleanupImage", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_TRUE(ftp.waitFor([&] {
        const auto commands = ftp.commands();
        return !commands.empty() && commands.back() == "QUIT";
    })) << "the control connection was left open";
}

// After an FTP store a failed first clean-up counts: the switch may still hold an older image.
TEST_F(FtpLoad, FailedFirstCleanupEndsAnFtpLoadWithoutUnpack) {
    sw.answers("Cmd.Switch.CleanupImage", {zel::sim::Answer::fail(0x1B)});
    std::string image = zel::test::payloadOf(300);
    EXPECT_EQ(load(image), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(ftp.file("firmware"), bytesOf(image));
    EXPECT_THAT(sw.unpacked(), IsEmpty());
    EXPECT_FALSE(sw.adminHeld());
}

}  // namespace
