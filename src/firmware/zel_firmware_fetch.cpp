// Firmware fetch and install: the switch fetches an image from a TFTP server named by the caller and
// unpacks it, so the image never passes through the library. Each step ends in a switch event.
#include <sys/socket.h>

#include <cstring>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_eventwait.h"
#include "client/zel_query.h"
#include "firmware/zel_firmware.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "transport/zel_ipconn.h"
#include "zel/events.h"

namespace {

using zel::key;
using zel::trace::error;

constexpr unsigned int kLastRevisionWithout = 0x05FFFFFF;
constexpr unsigned short kDefaultTftpPort = 69;
constexpr unsigned short kPortUnset = 0;
constexpr unsigned short kPortAll = 65535;
constexpr unsigned int kSetupTimeoutMs = 5000;
constexpr int kTftpTimeoutMs = 240000;
constexpr int kUnpackTimeoutMs = 180000;

constexpr char kLocalName[] = "zel__firmware";
constexpr char kPassed[] = "Passed";

// Callers pass the record by value: its size is part of the interface.
static_assert(sizeof(ZEL_FIRMWARE_SERVER_INFO) == 520);

constexpr const char* kFetch = "zel_smlFetchFirmware";
constexpr const char* kInstall = "zel_smlInstallFirmware";

const zel::EventWaitRow kTftpComplete{
    .notification = "Notify.Switch.TFTPComplete",
    .code = ZEL_EVENT_TFTP_COMPLETE,
    .keep = zel::Keep::kTag,
    .checkFailed = "Checking for TFTPComplete registration",
    .registerFailed = "Registering for TFTPComplete",
    .withdrawFailed = "De-registering for TFTPComplete",
};

const zel::EventWaitRow kUnpackComplete{
    .notification = "Notify.Switch.UnpackComplete",
    .code = ZEL_EVENT_UNPACK_COMPLETE,
    .keep = zel::Keep::kTag,
    .checkFailed = "Checking for UnpackComplete registration",
    .registerFailed = "Registering for UnpackComplete",
};

bool passed(const zel::Event& event) {
    return std::strncmp(event->Event.Text, kPassed, sizeof event->Event.Text) == 0;
}

ZEL_RESULT_T sendSetup(ZEL_CONNECTION_T* connection, const ZEL_FIRMWARE_SERVER_INFO& server) {
    char address[zel::sml::kAddressSize];
    zel_smlCnvFromIPString(connection, address, server.Server.TFTP.IPAddress);
    zel::Query setup{connection, ZEL_MGT_SMLSET};
    const auto accepted = [](const zel::Answer&) { return ZEL_SUCCESS; };
    setup.read(key("Cmd.Switch.TFTPSetup.LocalFileName.%s", kLocalName), accepted);
    setup.read(key("Cmd.Switch.TFTPSetup.RemoteFileName.%s", server.FWImageName), accepted);
    setup.read(key("Cmd.Switch.TFTPSetup.RemoteIPAddress.%s", address), accepted);
    setup.read(key("Cmd.Switch.TFTPSetup.RemotePort.%d", server.Server.TFTP.Port), accepted);
    ZEL_TRY(setup.exchange(kSetupTimeoutMs));
    return setup.verify();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlFetchFirmware(ZEL_CONNECTION_T* pConnection,
                                          const ZEL_FIRMWARE_SERVER_INFO* serverInfo) {
    return zel::waitForEvent(pConnection, kTftpComplete, kFetch, [&](zel::EventWait& wait) {
        ZEL_TRY(sendSetup(pConnection, *serverInfo));
        ZEL_TRY(wait.start("Cmd.Switch.TFTPGet"));
        zel::Event event;
        const ZEL_RESULT_T rc = wait.next(kTftpTimeoutMs, event);
        if (rc != ZEL_SUCCESS) {
            error(rc, kFetch, "Waiting for TFTPComplete");
            return rc;
        }
        if (passed(event)) return ZEL_SUCCESS;
        error(ZEL_ERR_TFTP_FAILED, kFetch, "TFTP fetch failed");
        return ZEL_ERR_TFTP_FAILED;
    });
}

ZEL_API ZEL_RESULT_T zel_smlInstallFirmware(ZEL_CONNECTION_T* pConnection) {
    bool registered = false;
    std::string tag;
    ZEL_RESULT_T installed = ZEL_ERR_FAILED;
    const ZEL_RESULT_T rc =
        zel::waitForEvent(pConnection, kUnpackComplete, kInstall, [&](zel::EventWait& wait) {
            registered = wait.registered();
            tag = wait.tag();
            installed = [&] {
                if (const ZEL_RESULT_T sent = wait.start("Cmd.Switch.UnpackImage.zel__firmware");
                    sent != ZEL_SUCCESS) {
                    error(sent, kInstall, "Issuing firmware image unpack cmd");
                    return sent;
                }
                zel::Event event;
                if (const ZEL_RESULT_T got = wait.next(kUnpackTimeoutMs, event); got != ZEL_SUCCESS) {
                    error(got, kInstall, "Waiting for UnpackComplete");
                    return got;
                }
                if (passed(event)) return ZEL_SUCCESS;
                error(ZEL_ERR_IMAGE_UNPACK_FAILED, kInstall, "Image unpack failed");
                return ZEL_ERR_IMAGE_UNPACK_FAILED;
            }();
            return installed;
        });
    if (registered && installed == ZEL_SUCCESS) {
        error(rc, kInstall, "De-registering for %s (%s)", tag.c_str(),
              zel_streventcode(ZEL_EVENT_UNPACK_COMPLETE));
    }
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlFetchAndInstallFirmware(ZEL_CONNECTION_T* pConnection,
                                                    const ZEL_FIRMWARE_SERVER_INFO* serverInfo) {
    static constexpr const char* kName = "zel_smlFetchAndInstallFirmware";
    ZEL_WWN_T wwn{};
    if (const ZEL_RESULT_T rc = zel_connGetWWN(pConnection, &wwn); rc != ZEL_SUCCESS) {
        error(rc, kName, "error fetching switch WWN");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_mgmtRequestAdmin(pConnection); rc != ZEL_SUCCESS) {
        error(rc, kName, "error getting admin");
        return rc;
    }
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = zel_smlFetchFirmware(pConnection, serverInfo);
        if (rc == ZEL_SUCCESS) rc = zel_smlInstallFirmware(pConnection);
    } catch (...) {
        zel_mgmtReleaseAdmin(pConnection);
        throw;
    }
    if (rc == ZEL_SUCCESS) return zel_mgmtReleaseAdmin(pConnection);
    // The switch removes what it fetched; neither step's own failure hides the one that matters.
    zel_smlSetAttribute(pConnection, "Cmd.Switch.CleanupImage");
    zel_mgmtReleaseAdmin(pConnection);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_swFetchAndInstallFirmware(ZEL_SWITCH_HANDLE_T hSwitch,
                                                   ZEL_FIRMWARE_SERVER_INFO serverInfo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetRevision(hSwitch) > kLastRevisionWithout, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x06000000"));
        ZEL_TRY(call.text(serverInfo.FWImageName, sizeof serverInfo.FWImageName, "serverInfo.FWImageName",
                          sizeof serverInfo.FWImageName - 1));
        ZEL_TRY(call.value(serverInfo.ServerType == ZEL_FST_TFTP, "ServerType != TFTP"));
        // A ';' would start a further command under admin mode; '.' and '/' belong in file names.
        ZEL_TRY(
            call.keyComponent(serverInfo.FWImageName, "serverInfo.FWImageName", zel::Call::KeyPlace::kLast));
        if (serverInfo.Server.TFTP.Port == kPortUnset || serverInfo.Server.TFTP.Port == kPortAll) {
            serverInfo.Server.TFTP.Port = kDefaultTftpPort;
        }
        const char* address = serverInfo.Server.TFTP.IPAddress;
        ZEL_TRY(call.text(address, sizeof serverInfo.Server.TFTP.IPAddress, "serverInfo.IPAddress",
                          sizeof serverInfo.Server.TFTP.IPAddress - 1));
        // An address that neither parses nor resolves is refused before anything is sent.
        sockaddr_storage resolved{};
        ZEL_TRY(zel_ipConvIPAddrStrToSS(&resolved, address));
        return zel_smlFetchAndInstallFirmware(hSwitch, &serverInfo);
    });
}

}  // extern "C"
