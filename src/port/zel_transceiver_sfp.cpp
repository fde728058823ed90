// The raw memory pages of a port's transceiver, A0 and A2, in four chunks of 32 bytes. A page is read
// twice in one group and handed out only when both copies agree, so that a page caught while it changes
// is never returned.
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "port/zel_port.h"
#include "session/zel_smlsingle.h"
#include "zel/convert.h"
#include "zel/transceiver.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;

typedef enum zel_sfp_page_e { ZEL_SFP_PAGE_A0 = 0, ZEL_SFP_PAGE_A2 = 2 } ZEL_SFP_PAGE_T;

constexpr int kPageBytes = 128;
constexpr int kChunkBytes = 32;
constexpr int kChunks = kPageBytes / kChunkBytes;
constexpr int kCopies = 2;
constexpr int kReadTries = 5;

ZEL_RESULT_T readChunk(const Answer& answer, unsigned char* into) {
    if (answer.text()[0] == '\0') return ZEL_ERR_NO_DATA;
    std::array<unsigned char, kChunkBytes> bytes{};
    if (zel_strToByteArray(bytes.data(), kChunkBytes, answer.text()) != kChunkBytes)
        return ZEL_ERR_INVALID_RESPONSE;
    std::memcpy(into, bytes.data(), kChunkBytes);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readPage(ZEL_CONNECTION_T* connection, int portNo, ZEL_SFP_PAGE_T page, unsigned char* buf,
                      int buflen) {
    const char* prefix = page == ZEL_SFP_PAGE_A2 ? "A2_" : "";
    const auto length = static_cast<std::size_t>(buflen);
    std::vector<unsigned char> copies[kCopies] = {std::vector<unsigned char>(length),
                                                  std::vector<unsigned char>(length)};
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        Query query{connection};
        for (std::vector<unsigned char>& copy : copies) {
            for (int chunk = 0; chunk < kChunks; ++chunk) {
                const int first = chunk * kChunkBytes;
                unsigned char* into = copy.data() + first;
                query.read(
                    key("Oper.UserPort.0.%d.%sSFPData%d_%d", portNo, prefix, first, first + kChunkBytes - 1),
                    [into](const Answer& answer) { return readChunk(answer, into); });
            }
        }
        // A page the switch could not send whole is no page.
        if (query.exchange() != ZEL_SUCCESS) return ZEL_ERR_INVALID_RESPONSE;
        ZEL_TRY(query.verify());
        if (query.answered() != query.size()) return ZEL_ERR_INVALID_RESPONSE;
        ZEL_TRY(query.readAll());
        if (copies[0] == copies[1]) {
            std::memcpy(buf, copies[0].data(), length);
            return ZEL_SUCCESS;
        }
    }
    return ZEL_ERR_INVALID_RESPONSE;
}

ZEL_RESULT_T getSFPData(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, ZEL_SFP_PAGE_T page, unsigned char* buf,
                        int buflen) {
    return zel::entry(__func__, hSwitch,
                      [&](zel::Call&) { return readPage(hSwitch, portNo, page, buf, buflen); });
}

// The checks of the page reads come before the call trace and the handle check.
bool readable(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, const unsigned char* buf, int buflen) {
    return hSwitch != nullptr && portNo >= 0 && buflen >= kPageBytes && buf != nullptr;
}

ZEL_RESULT_T writePage(ZEL_CONNECTION_T* connection, int portNo, const unsigned char* buf) {
    Query chunks{connection, ZEL_MGT_SMLSET};
    for (int chunk = 0; chunk < kChunks; ++chunk) {
        const int first = chunk * kChunkBytes;
        char hex[2 * kChunkBytes + 1];
        zel_ByteToStr(hex, buf + first, kChunkBytes);
        chunks.read(key("Cmd.UserPort.0.%d.SFPData%d_%d.%s", portNo, first, first + kChunkBytes - 1, hex),
                    [](const Answer&) { return ZEL_SUCCESS; });
    }
    // The commands that close the setup are made before it opens, so that running out of memory cannot
    // leave it open on the switch.
    const zel::Command start = key("Cmd.UserPort.0.%d.StartSetupSFPData", portNo);
    const zel::Command write = key("Cmd.UserPort.0.%d.WriteSFPData", portNo);
    const zel::Command cancel = key("Cmd.UserPort.0.%d.CancelSetupSFPData", portNo);
    return zel::withAdmin(connection, [&] {
        ZEL_TRY(zel_smlSetAttribute(connection, start.text.c_str()));
        ZEL_RESULT_T rc = ZEL_ERR_MEMORY_ALLOC_ERROR;
        try {
            rc = chunks.exchange();
            if (rc == ZEL_SUCCESS) rc = chunks.verify();
        } catch (const std::bad_alloc&) {
            // Reported as rc, after the cancel below.
        }
        if (rc == ZEL_SUCCESS) {
            rc = zel_smlSetAttribute(connection, write.text.c_str());
            // A write that found no memory may never have reached the switch; a cancel closes the setup
            // then, and is refused otherwise.
            if (rc != ZEL_ERR_MEMORY_ALLOC_ERROR) return rc;
        }
        // Once started, the setup is always closed; the data's refusal is what the caller learns.
        zel_smlSetAttribute(connection, cancel.text.c_str());
        return rc;
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortGetSFPData(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned char* buf,
                                          int buflen) {
    if (!readable(hSwitch, portNo, buf, buflen)) return ZEL_ERR_INVALID_PARAMETER;
    return getSFPData(hSwitch, portNo, ZEL_SFP_PAGE_A0, buf, buflen);
}

ZEL_API ZEL_RESULT_T zel_swPortGetSFPA2Data(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned char* buf,
                                            int buflen) {
    if (!readable(hSwitch, portNo, buf, buflen)) return ZEL_ERR_INVALID_PARAMETER;
    return getSFPData(hSwitch, portNo, ZEL_SFP_PAGE_A2, buf, buflen);
}

ZEL_API ZEL_RESULT_T zel_swPortSetSFPData(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, const unsigned char* buf,
                                          int buflen) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_WRITABLE_SFP_DATA, "ZEL_SF_WRITABLE_SFP_DATA"));
        ZEL_TRY(call.notNull(buf, "buf"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        ZEL_TRY(call.check(buflen >= kPageBytes, ZEL_ERR_BUFFER_TOO_SMALL,
                           "ZEL_ERR_BUFFER_TOO_SMALL: buflen < 128"));
        return writePage(hSwitch, portNo, buf);
    });
}

}  // extern "C"
