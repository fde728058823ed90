// Fetch and install: the switch fetches an image from a TFTP server and unpacks it, each step ending in
// a switch event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "firmware/firmware_fixture.h"
#include "foundation/zel_clock.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

ZEL_FIRMWARE_SERVER_INFO server(const char* name, const char* address, unsigned short port) {
    ZEL_FIRMWARE_SERVER_INFO info{};
    info.ServerType = ZEL_FST_TFTP;
    std::strncpy(info.FWImageName, name, sizeof info.FWImageName - 1);
    std::strncpy(info.Server.TFTP.IPAddress, address, sizeof info.Server.TFTP.IPAddress - 1);
    info.Server.TFTP.Port = port;
    return info;
}

class Fetch : public zel::test::FirmwareTest {
  protected:
    void SetUp() override {
        connect();
        fabric.clearLog();
    }

    std::string tftpRegistration() const {
        return registration(sw, "Notify.Switch.TFTPComplete", ZEL_EVENT_TFTP_COMPLETE);
    }
    std::string tftpWithdrawal() const {
        return withdrawal(sw, "Notify.Switch.TFTPComplete", ZEL_EVENT_TFTP_COMPLETE);
    }

    zel::sim::Switch sw = fabric.gateway();
};

TEST_F(Fetch, SwitchFetchesAndUnpacks) {
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("images/fw-1.2.bin", "10.0.0.5", 0)), ZEL_SUCCESS);
    EXPECT_THAT(
        wire(sw),
        ElementsAre("Cmd.Switch.ReqAdmin", tftpRegistration(),
                    "Cmd.Switch.TFTPSetup.LocalFileName.zel__firmware",
                    "Cmd.Switch.TFTPSetup.RemoteFileName.images/fw-1.2.bin",
                    "Cmd.Switch.TFTPSetup.RemoteIPAddress.0a000005", "Cmd.Switch.TFTPSetup.RemotePort.69",
                    "Cmd.Switch.TFTPGet", tftpWithdrawal(), unpackRegistration(sw),
                    "Cmd.Switch.UnpackImage.zel__firmware", unpackWithdrawal(sw), "Cmd.Switch.RelAdmin"));
    // The four settings travel in one message.
    const auto received = fabric.received();
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const zel::sim::Received& r) {
        return r.text.starts_with("Cmd.Switch.TFTPSetup.LocalFileName.zel__firmware;") &&
               r.text.find("RemotePort.69") != std::string::npos;
    }));
    EXPECT_THAT(sw.unpacked(), ElementsAre("zel__firmware"));
    // The install reports its withdrawal whatever its result.
    EXPECT_TRUE(
        trace.has("De-registering for 92_" + zel::sim::wwnText(sw.wwn()) + " (ZEL_EVENT_UNPACK_COMPLETE)"))
        << trace.text();
    EXPECT_EQ(sw.cleanups(), 0);
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Fetch, PortZeroAndAllOnesMeanTheDefault) {
    for (const auto& [given, sent] : {std::pair<unsigned short, const char*>{65535, "RemotePort.69"},
                                      std::pair<unsigned short, const char*>{1, "RemotePort.1"}}) {
        EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", given)), ZEL_SUCCESS);
        EXPECT_EQ(sw.tftpSetup().back(), sent);
    }
}

TEST_F(Fetch, RefusedBeforeAnyTraffic) {
    struct Case {
        const char* name;
        ZEL_FIRMWARE_SERVER_INFO info;
        ZEL_RESULT_T result;
    };
    ZEL_FIRMWARE_SERVER_INFO unterminated = server("fw", "10.0.0.5", 69);
    std::memset(unterminated.FWImageName, 'a', sizeof unterminated.FWImageName);
    ZEL_FIRMWARE_SERVER_INFO unterminatedAddress = server("fw", "10.0.0.5", 69);
    std::memset(unterminatedAddress.Server.TFTP.IPAddress, '1',
                sizeof unterminatedAddress.Server.TFTP.IPAddress);
    ZEL_FIRMWARE_SERVER_INFO otherType = server("fw", "10.0.0.5", 69);
    otherType.ServerType = static_cast<ZEL_FIRMWARE_SERVER_TYPE_T>(2);
    const Case cases[] = {
        {"name of 256 characters", unterminated, ZEL_ERR_STRING_TOO_LARGE},
        {"address of 256 characters", unterminatedAddress, ZEL_ERR_STRING_TOO_LARGE},
        {"not TFTP", otherType, ZEL_ERR_INVALID_VALUE},
        {"a further command in the name", server("fw;Cmd.Switch.Reset", "10.0.0.5", 69),
         ZEL_ERR_INVALID_VALUE},
        {"no address", server("fw", "", 69), ZEL_ERR_INVALID_IPADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, c.info), c.result);
    }
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Fetch, NeedsRevisionSix) {
    sw.setRevision(0x05FFFFFF);
    disconnect();
    connect();
    fabric.clearLog();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x06000000"));
    EXPECT_THAT(commands(), IsEmpty());
    sw.setRevision(0x06000000);
    disconnect();
    connect();
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)), ZEL_SUCCESS);
}

TEST_F(Fetch, FailedFetchIsCleanedUpAndNotUnpacked) {
    sw.setTftpText("Failed");
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)), ZEL_ERR_TFTP_FAILED);
    const auto sent = wire(sw);
    ASSERT_GE(sent.size(), 4U);
    EXPECT_THAT(std::vector(sent.end() - 4, sent.end()),
                ElementsAre("Cmd.Switch.TFTPGet", tftpWithdrawal(), "Cmd.Switch.CleanupImage",
                            "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(sw.unpacked(), IsEmpty());
}

TEST_F(Fetch, RefusedSetupStopsBeforeTheFetch) {
    sw.fail("Cmd.Switch.TFTPSetup.RemoteIPAddress", 0x1B);
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)),
              ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_THAT(wire(sw), Not(Contains("Cmd.Switch.TFTPGet")));
    const auto sent = wire(sw);
    EXPECT_THAT(std::vector(sent.end() - 3, sent.end()),
                ElementsAre(tftpWithdrawal(), "Cmd.Switch.CleanupImage", "Cmd.Switch.RelAdmin"));
}

TEST_F(Fetch, FailedUnpackGivesItsOwnResult) {
    sw.setUnpackText("Failed");
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)),
              ZEL_ERR_IMAGE_UNPACK_FAILED);
    EXPECT_TRUE(trace.has("Image unpack failed"));
    const auto sent = wire(sw);
    EXPECT_THAT(std::vector(sent.end() - 4, sent.end()),
                ElementsAre("Cmd.Switch.UnpackImage.zel__firmware", unpackWithdrawal(sw),
                            "Cmd.Switch.CleanupImage", "Cmd.Switch.RelAdmin"));
}

TEST_F(Fetch, MissingEventsEndAfterTheirTimeOuts) {
    constexpr unsigned kFaster = 200;
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    disconnect();
    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow.
    connect();
    zel::test::FastClock fast(kFaster);
    for (const auto& [tftp, unpack, least] :
         {std::tuple<bool, bool, std::chrono::seconds>{false, true, 240s},
          std::tuple<bool, bool, std::chrono::seconds>{true, false, 180s}}) {
        sw.setTftpText(tftp ? std::optional<std::string>("Passed") : std::nullopt);
        sw.setUnpackText(unpack ? std::optional<std::string>("Passed") : std::nullopt);
        const auto start = zel::clock::now();
        EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)), ZEL_ERR_NO_DATA);
        EXPECT_GE(zel::clock::now() - start, least);
        EXPECT_FALSE(sw.adminHeld());
    }
    EXPECT_EQ(sw.cleanups(), 2);
}

TEST_F(Fetch, ClientRegistrationsAreUsedAndLeftAlone) {
    ZEL_EVENT_REGBLOCK_T blocks[2] = {};
    blocks[0].eventCode = ZEL_EVENT_TFTP_COMPLETE;
    blocks[1].eventCode = ZEL_EVENT_UNPACK_COMPLETE;
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, blocks, 2),
              ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_swFetchAndInstallFirmware(handle, server("fw", "10.0.0.5", 69)), ZEL_SUCCESS);
    const auto sent = wire(sw);
    EXPECT_THAT(sent, Not(Contains(HasSubstr(".Reg.False"))));
    // Acknowledgements of the events may follow them; nothing registers before the fetch is set up.
    EXPECT_EQ(sent.front(), "Cmd.Switch.ReqAdmin");
    EXPECT_EQ(sent[1], "Cmd.Switch.TFTPSetup.LocalFileName.zel__firmware");
}

}  // namespace
