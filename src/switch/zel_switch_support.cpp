// The support file: the switch builds it on command and reports the build with an event; the download
// then fetches it from the switch's FTP account.
#include <cstdlib>
#include <cstring>

#include "client/zel_entry.h"
#include "client/zel_eventwait.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "switch/zel_switch.h"
#include "transport/zel_ftp.h"
#include "zel_settings.h"

namespace {

using zel::trace::error;
using zel::trace::line;

// Has the switch build its support file, waits for the event that reports the build, and on
// request fetches the file over FTP. Both client calls run awaitBuild inside zel::waitForEvent and
// then test the event's text with passed, since an event also arrives for a failed build. Only
// zel_smlGetSupportFile goes on to download, and it owns the image buffer until it succeeds: on
// failure it frees the buffer and clears both outputs.
constexpr int kBuildTimeoutMs = 360000;                 // the switch takes minutes to collect everything
constexpr unsigned int kDownloadRevision = 0x0103002A;  // downloads from above
constexpr const char* kBuildPassed = "Passed";
constexpr const char* kSupportFile = "dump_support.tgz";
constexpr int kDone = 100;

constexpr zel::EventWaitRow kCreateDone{.notification = "Notify.Switch.SupportComplete",
                                        .code = ZEL_EVENT_CREATE_SUPPORT_DONE};
// Waits for the same event as the row above, but with its own trace texts for the steps around the
// wait.
constexpr zel::EventWaitRow kDownloadDone{.notification = "Notify.Switch.SupportComplete",
                                          .code = ZEL_EVENT_CREATE_SUPPORT_DONE,
                                          .checkFailed = "error checking for event registration",
                                          .wwnFailed = "error fetching switch WWN",
                                          .registerFailed = "error registering for SupportComplete event",
                                          .withdrawFailed = "Error de-registering for SupportComplete"};

// Starts the build and waits for its report: the event's text, or the failure on the way.
ZEL_RESULT_T awaitBuild(zel::EventWait& wait, const char* functionName, const char* startFailed,
                        const char* waitFailed, zel::Event& event) {
    if (const ZEL_RESULT_T rc = wait.start("Cmd.Switch.DumpSupport"); rc != ZEL_SUCCESS) {
        error(rc, functionName, "%s", startFailed);
        return rc;
    }
    if (const ZEL_RESULT_T rc = wait.next(kBuildTimeoutMs, event); rc != ZEL_SUCCESS) {
        error(rc, functionName, "%s", waitFailed);
        return rc;
    }
    return ZEL_SUCCESS;
}

bool passed(const zel::Event& event) {
    // The comparison includes the terminating zero, so "Passed" matches but "Passed with errors"
    // does not. The size bound keeps it inside the event's text field.
    return std::strncmp(event->Event.Text, kBuildPassed, sizeof event->Event.Text) == 0;
}

ZEL_RESULT_T download(ZEL_CONNECTION_T* connection, char** imageBuf, int* imageSize,
                      ZEL_DUMPSUPPORT_CALLBACK_T* callback) {
    SOCKET command = 0;
    // If opening fails there is no command socket to close yet, so returning at once is right
    // here.
    ZEL_TRY(zel_ftpOpenCMDSocket(zel_connGetIPAddr(connection), zel::settings::kFtpUser,
                                 zel::settings::kFtpPassword, nullptr, &command));
    // The result is kept instead of returned at once, because the command socket has to be closed
    // after a failed transfer too.
    ZEL_RESULT_T rc = zel_ftpGetBinary(command, imageBuf, imageSize, kSupportFile, callback);
    if (rc != ZEL_SUCCESS) {
        error(rc, "zel_smlGetSupportFile", "ftpGetBinary() returned error");
    } else if (callback != nullptr) {
        // The callback needs a place for its cancel flag, but the flag is not read: at 100 the
        // file has already arrived.
        ZEL_BOOLEAN_T cancel = ZEL_FALSE;
        callback(kDone, &cancel);
    }
    // A failed close is only traced; the result of the transfer stands.
    if (zel_ftpCloseCMDSocket(command) != ZEL_SUCCESS) {
        line(ZEL_TRACE_WARNINGS, "zel_smlGetSupportFile", "zel_ftpCloseCMDSocket failed");
    }
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swCreateSupportFile(ZEL_SWITCH_HANDLE_T hSwitch) {
    // Taken outside the lambdas, since __func__ inside one would name the lambda's call operator
    // instead of this function.
    const char* name = __func__;
    return zel::entry(name, hSwitch, [&](zel::Call&) {
        return zel::waitForEvent(hSwitch, kCreateDone, name, [&](zel::EventWait& wait) {
            zel::Event event;
            ZEL_TRY(awaitBuild(wait, name, "Failed to initiate dump support.",
                               "Dump support did not complete.", event));
            if (passed(event)) return ZEL_SUCCESS;
            error(ZEL_ERR_FAILED, name, "Switch reports dump support failed.");
            return ZEL_ERR_FAILED;
        });
    });
}

ZEL_API ZEL_RESULT_T zel_swGetSupportFile(ZEL_SWITCH_HANDLE_T hSwitch, char** imageBuf, int* imageSize,
                                          ZEL_DUMPSUPPORT_CALLBACK_T* callback) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // The output pointers are checked because zel_smlGetSupportFile writes through both
        // straight away. The callback may be null; download tests for that.
        ZEL_TRY(call.notNull(imageSize, "imageSize"));
        ZEL_TRY(call.notNull(imageBuf, "imageBuf"));
        return zel_smlGetSupportFile(hSwitch, imageBuf, imageSize, callback);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetSupportFile(ZEL_CONNECTION_T* pConnection, char** imageBuf, int* imageSize,
                                           ZEL_DUMPSUPPORT_CALLBACK_T* callback) {
    constexpr const char* kName = "zel_smlGetSupportFile";
    *imageBuf = nullptr;
    *imageSize = 0;
    // 0x0103002A itself is refused and 0x0103002B is the first revision accepted. This test and
    // the next come before the build, so a call that cannot end in a download does not start one.
    if (zel_connGetRevision(pConnection) <= kDownloadRevision) {
        line(ZEL_TRACE_ERRS, kName, "conn revision < 0x0103002b");
        return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    }
    // The download connects to the switch's IP address, so the connection must be out of band.
    if (zel_connGetConnectMethod(pConnection) != ZEL_CM_OUTBAND) {
        line(ZEL_TRACE_ERRS, kName, "connection not out of band");
        return ZEL_ERR_CONN_NOT_OUT_OF_BAND;
    }
    // The result is collected outside guarded so that the cleanup below covers every failure, even
    // one reported after the download has filled the buffer.
    const ZEL_RESULT_T rc = zel::guarded([&] {
        return zel::waitForEvent(pConnection, kDownloadDone, kName, [&](zel::EventWait& wait) {
            zel::Event event;
            ZEL_TRY(awaitBuild(wait, kName, "Error triggering support dump",
                               "waiting for ZEL_EVENT_CREATE_SUPPORT_DONE", event));
            if (!passed(event)) {
                line(ZEL_TRACE_ERRS, kName, "ZEL_EVENT_CREATE_SUPPORT_DONE != 'Passed'");
                return ZEL_ERR_CREATE_SUPPORT_FAILED;
            }
            return download(pConnection, imageBuf, imageSize, callback);
        });
    });
    if (rc != ZEL_SUCCESS) {
        line(ZEL_TRACE_ERRS, kName, "Deallocating image buffer on failure");
        // The buffer must come from malloc or its relatives. It is still null when the failure
        // came before the transfer, and free accepts that. On success the buffer passes to the
        // caller.
        std::free(*imageBuf);
        *imageBuf = nullptr;
        *imageSize = 0;
    }
    return rc;
}

}  // extern "C"
