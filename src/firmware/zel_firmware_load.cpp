// Firmware load and fall-back. A switch reached directly gets the image by FTP into its firmware
// account; one reached in-band, or one whose FTP store failed, gets it in code-load blocks. Then the
// switch is probed, admin mode regained if the switch restarted its management, and the unpack is
// awaited as the switch's unpack-complete event.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_eventwait.h"
#include "firmware/zel_firmware.h"
#include "foundation/zel_bytes.h"
#include "foundation/zel_threads.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "transport/zel_ftp.h"
#include "transport/zel_utmsg.h"
#include "zel_settings.h"

namespace {

using zel::trace::error;
using zel::trace::line;

constexpr const char* kLoad = "zel_smlFirmwareLoadImage";

constexpr uint16_t kCmdCodeLoad = 14;
constexpr std::size_t kBlockData = 1442;
constexpr std::size_t kSeqNumOffset = 16;
constexpr std::size_t kBufLengthOffset = 18;
constexpr std::size_t kTotalLengthOffset = 20;
constexpr std::size_t kDataOffset = 24;
constexpr unsigned int kFirstBlockTimeoutMs = 5000;
constexpr int kFirstBlockRetries = 2;
constexpr unsigned int kBlockTimeoutMs = 500;
constexpr int kBlockRetries = 4;

constexpr int kReconnectAttempts = 20;
constexpr unsigned int kReconnectPauseMs = 1000;
constexpr int kUnpackTimeoutMs = 180000;
constexpr int kDone = 100;

constexpr unsigned int kFirstTolvarRevision = 0x06000000;  // above 0x05FFFFFF
constexpr unsigned int kLastPlainConfRevision = 0x04010006;

constexpr char kFtpFile[] = "firmware";
constexpr char kCleanup[] = "Cmd.Switch.CleanupImage";
constexpr char kPassed[] = "Passed";

static_assert(sizeof(ZEL_LOAD_FIRMWARE_SML_REQ_T) == 1472);
static_assert(sizeof(ZEL_LOAD_FIRMWARE_RET_T) == 28);
static_assert(kDataOffset + kBlockData + 2 + 4 == sizeof(ZEL_LOAD_FIRMWARE_SML_REQ_T));

const zel::EventWaitRow kUnpackComplete{
    .notification = "Notify.Switch.UnpackComplete",
    .code = ZEL_EVENT_UNPACK_COMPLETE,
    .keep = zel::Keep::kTag,
    .checkFailed = "Checking for UnpackComplete registration",
    .wwnFailed = "error fetching switch WWN",
    .registerFailed = "Registering for UnpackComplete",
};

enum class Road : unsigned char { kFtp, kCodeLoad };

const char* unpackCommand(Road road, unsigned int revision) {
    if (road == Road::kFtp) {
        return revision >= kFirstTolvarRevision ? "Cmd.Switch.UnpackImage.firmware"
                                                : "Cmd.Switch.UnpackImage.//bremor//conf//tolvar//firmware";
    }
    if (revision >= kFirstTolvarRevision) return "Cmd.Switch.UnpackImage.vrnl_inband_fw_img";
    if (revision > kLastPlainConfRevision)
        return "Cmd.Switch.UnpackImage.//bremor//conf//tolvar//vrnl_inband_fw_img";
    return "Cmd.Switch.UnpackImage.//bremor//conf//firmware";
}

// The FTP client's progress callback has no data pointer, so the caller's callback and whether it
// cancelled travel beside it; the store runs on the caller's thread.
thread_local ZEL_FIRMWARELOAD_CALLBACK_T* tCallback = nullptr;
thread_local bool tCancelled = false;

void relayProgress(int percent, ZEL_BOOLEAN_T* cancel) {
    tCallback(percent, cancel);
    if (*cancel == ZEL_TRUE) tCancelled = true;
}

enum class Store : unsigned char { kSent, kFailed, kCancelled };

// The store by FTP; a store that failed leaves the image to the code load, a cancelled one to nobody.
Store storeByFtp(ZEL_CONNECTION_T* connection, int imageSize, const char* imageBuf,
                 ZEL_FIRMWARELOAD_CALLBACK_T* callback) {
    SOCKET control = 0;
    if (const ZEL_RESULT_T rc = zel_ftpOpenCMDSocket(zel_connGetIPAddr(connection), zel::settings::kFtpUser,
                                                     zel::settings::kFtpPassword, nullptr, &control);
        rc != ZEL_SUCCESS) {
        error(rc, kLoad, "zel_ftpOpenCMDSocket failed");
        return Store::kFailed;
    }
    tCallback = callback;
    tCancelled = false;
    const ZEL_RESULT_T stored = zel_ftpStoreBinary(control, imageBuf, imageSize, kFtpFile,
                                                   callback != nullptr ? relayProgress : nullptr);
    const bool cancelled = tCancelled;
    tCallback = nullptr;
    if (stored != ZEL_SUCCESS) {
        error(stored, kLoad, "zel_ftpStoreBinary failed");
        if (const ZEL_RESULT_T rc = zel_smlSetAttribute(connection, kCleanup); rc != ZEL_SUCCESS) {
            error(rc, kLoad, "CleanupImage failed");
        }
        zel_ftpCloseCMDSocket(control);
        return cancelled ? Store::kCancelled : Store::kFailed;
    }
    if (const ZEL_RESULT_T rc = zel_ftpCloseCMDSocket(control); rc != ZEL_SUCCESS) {
        error(rc, kLoad, "zel_ftpCloseCMDSocket failed");
    }
    if (callback != nullptr) {
        ZEL_BOOLEAN_T ignored = ZEL_FALSE;
        callback(kDone, &ignored);
    }
    return Store::kSent;
}

// The code load runs with the process's trace off: a dump of every block would dwarf the trace.
ZEL_RESULT_T codeLoadQuietly(ZEL_CONNECTION_T* connection, int imageSize, const char* imageBuf,
                             ZEL_FIRMWARELOAD_CALLBACK_T* callback) {
    zel_connStartDataTransferMode(connection);
    const ZEL_TRACELEVEL_T level = zel_traceGetLevel();
    if (level != ZEL_TRACE_NONE) zel_traceSetLevel(ZEL_TRACE_NONE);
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = zel_umCodeLoad(connection, imageSize, imageBuf, callback);
    } catch (...) {
        zel_traceSetLevel(level);
        zel_connStopDataTransferMode(connection);
        throw;
    }
    zel_traceSetLevel(level);
    zel_connStopDataTransferMode(connection);
    return rc;
}

// A switch that does not answer after the transfer has restarted its management: admin mode is asked
// for again, once a second, until the switch grants it. The connection's record of admin mode belongs to
// the session that is gone, so it is dropped first, or the first grant would count as a nesting.
ZEL_RESULT_T regainAdmin(ZEL_CONNECTION_T* connection) {
    line(ZEL_TRACE_INFO, kLoad, "Connection lost during FTP xfer");
    zel_mgmtReleaseAdminWithoutSwitch(connection);
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    for (int attempt = 0; attempt < kReconnectAttempts; ++attempt) {
        zel_msleep(kReconnectPauseMs);
        line(ZEL_TRACE_INFO, kLoad, "  reconnecting");
        rc = zel_mgmtRequestAdmin(connection);
        if (rc == ZEL_SUCCESS) return rc;
    }
    return rc;
}

ZEL_RESULT_T awaitUnpack(ZEL_CONNECTION_T* connection, const char* command) {
    return zel::waitForEvent(connection, kUnpackComplete, kLoad, [&](zel::EventWait& wait) {
        // A refused unpack raises no event: waiting for one would only hide the refusal.
        if (const ZEL_RESULT_T rc = wait.start(command); rc != ZEL_SUCCESS) {
            error(rc, kLoad, "Failed sending UnpackImage command!");
            return rc;
        }
        zel::Event event;
        const ZEL_RESULT_T rc = wait.next(kUnpackTimeoutMs, event);
        if (rc == ZEL_ERR_NO_DATA) error(rc, kLoad, "Never received download-complete event!");
        if (rc == ZEL_ERR_FAILED && event == nullptr) error(rc, kLoad, "UNPACK event object is empty");
        if (rc != ZEL_SUCCESS) return rc;
        const char* text = event->Event.Text;
        if (std::strncmp(text, kPassed, sizeof event->Event.Text) == 0) return ZEL_SUCCESS;
        error(ZEL_ERR_FAILED, kLoad, "unpack returned [%.*s]", static_cast<int>(sizeof event->Event.Text),
              text);
        zel_smlSetAttribute(connection, kCleanup);
        return ZEL_ERR_FAILED;
    });
}

// Everything between the admin request and its release. `adminHeld` turns false when admin mode was
// given up locally because the switch never came back.
ZEL_RESULT_T transferAndUnpack(ZEL_CONNECTION_T* connection, int imageSize, const char* imageBuf,
                               ZEL_FIRMWARELOAD_CALLBACK_T* callback, bool& adminHeld) {
    // A failed clean-up is carried along: an FTP transfer ends on it, a code load replaces it.
    ZEL_RESULT_T rc = zel_smlSetAttribute(connection, kCleanup);
    if (rc != ZEL_SUCCESS) error(rc, kLoad, "CleanupImage failed - continuing with upload ...");

    Road road = Road::kCodeLoad;
    if (zel_connGetConnectMethod(connection) == ZEL_CM_OUTBAND) {
        switch (storeByFtp(connection, imageSize, imageBuf, callback)) {
            case Store::kSent:
                road = Road::kFtp;
                break;
            case Store::kCancelled:
                // The caller stopped the load: the image goes by no other road.
                return ZEL_ERR_FTP_FAILED;
            case Store::kFailed:
                break;
        }
    }
    if (road == Road::kCodeLoad) rc = codeLoadQuietly(connection, imageSize, imageBuf, callback);
    if (rc != ZEL_SUCCESS) return rc;

    char ignored[sizeof(ZEL_SML_STR)];
    if (zel_smlGetAttribute(connection, "Oper.Switch.Nop", ignored) != ZEL_SUCCESS) {
        if (const ZEL_RESULT_T regained = regainAdmin(connection); regained != ZEL_SUCCESS) {
            adminHeld = false;
            return regained;
        }
    }
    return awaitUnpack(connection, unpackCommand(road, zel_connGetRevision(connection)));
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_umCodeLoad(ZEL_CONNECTION_T* pConnection, int imageSize, const char* imageBuf,
                                    ZEL_FIRMWARELOAD_CALLBACK_T* callback) {
    if (imageBuf == nullptr || imageSize <= 0) return ZEL_ERR_INVALID_PARAMETER;
    std::vector<unsigned char> block(sizeof(ZEL_LOAD_FIRMWARE_SML_REQ_T), 0);
    ZEL_LOAD_FIRMWARE_RET_T reply{};
    ZEL_FCADDR_T address{};
    zel_connGetFCAddr(pConnection, &address);
    ZEL_TRY(zel_umInitMsgHdr(block.data(), static_cast<int>(block.size()), address, kCmdCodeLoad));

    const auto total = static_cast<std::size_t>(imageSize);
    const auto* image = reinterpret_cast<const unsigned char*>(imageBuf);
    ZEL_BOOLEAN_T cancel = ZEL_FALSE;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    int reported = -1;
    std::size_t sent = 0;
    for (uint16_t number = 0; sent < total && cancel != ZEL_TRUE; ++number) {
        const std::size_t length = std::min(kBlockData, total - sent);
        zel::bytes::store32(&block[kTotalLengthOffset], static_cast<uint32_t>(total));
        zel::bytes::store16(&block[kBufLengthOffset], static_cast<uint16_t>(length));
        zel::bytes::store16(&block[kSeqNumOffset], number);
        if (length < kBlockData) std::memset(&block[kDataOffset], 0, kBlockData);
        std::memcpy(&block[kDataOffset], image + sent, length);
        std::memset(reply.hdr, 0, sizeof reply.hdr);
        // The block number wraps with its 16 bits; only the very first block waits for the switch to set up.
        const bool first = sent == 0;
        rc = zel_connExchangeMsgs(pConnection, block.data(), static_cast<unsigned int>(block.size()), &reply,
                                  sizeof reply, first ? kFirstBlockTimeoutMs : kBlockTimeoutMs,
                                  first ? kFirstBlockRetries : kBlockRetries);
        if (rc != ZEL_SUCCESS) break;
        sent += length;
        if (callback != nullptr) {
            const auto percent = static_cast<int>(uint64_t{sent} * 100 / total);
            if (percent != reported) {
                reported = percent;
                callback(percent, &cancel);
            }
        }
    }
    // A stopped transfer must not count as a sent image.
    if (rc == ZEL_SUCCESS && cancel == ZEL_TRUE) rc = ZEL_ERR_FAILED;
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlFirmwareLoadImage(ZEL_CONNECTION_T* pConnection, int imageSize,
                                              const char* imageBuf, ZEL_FIRMWARELOAD_CALLBACK_T* callback) {
    if (zel_connGetConnectMethod(pConnection) == ZEL_CM_OUTINBAND) {
        ZEL_TRY(zel::firmware::checkForPlatform(zel_connGetPlatform(pConnection), imageSize, imageBuf));
    } else if (imageSize <= 0) {
        // Nothing would be stored, yet the switch would be asked to unpack it.
        return ZEL_ERR_INVALID_FIRMWARE_IMAGE;
    }
    ZEL_WWN_T wwn{};
    if (const ZEL_RESULT_T rc = zel_connGetWWN(pConnection, &wwn); rc != ZEL_SUCCESS) {
        error(rc, kLoad, "error fetching switch WWN");
        return rc;
    }
    ZEL_TRY(zel_mgmtRequestAdmin(pConnection));
    bool adminHeld = true;
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = transferAndUnpack(pConnection, imageSize, imageBuf, callback, adminHeld);
    } catch (...) {
        if (adminHeld) zel_mgmtReleaseAdmin(pConnection);
        throw;
    }
    if (!adminHeld) return rc;
    const ZEL_RESULT_T released = zel_mgmtReleaseAdmin(pConnection);
    return rc != ZEL_SUCCESS ? rc : released;
}

ZEL_API ZEL_RESULT_T zel_smlFirmwareFallBack(ZEL_CONNECTION_T* pConnection) {
    return zel::commandUnderAdmin(pConnection, "Cmd.Switch.Fallback");
}

ZEL_API ZEL_RESULT_T zel_swFirmwareLoadImage(ZEL_SWITCH_HANDLE_T hSwitch, int imageSize, char* imageBuf,
                                             ZEL_FIRMWARELOAD_CALLBACK_T* callback) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(imageBuf, "imageBuf"));
        ZEL_TRY(call.notDeferred());
        return zel_smlFirmwareLoadImage(hSwitch, imageSize, imageBuf, callback);
    });
}

ZEL_API ZEL_RESULT_T zel_swFirmwareFallBack(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FALLBACK, "ZEL_SF_FALLBACK"));
        return zel_smlFirmwareFallBack(hSwitch);
    });
}

}  // extern "C"
