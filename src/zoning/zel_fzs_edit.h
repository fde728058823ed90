// The zoning edit: every change of the zoning database runs under admin mode inside an edit that is
// saved, or cancelled when the change fails, before admin mode is released.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "session/zel_smlsingle.h"
#include "zoning/zel_fzs_wire.h"

ZEL_EXTERN_C_BEGIN

// The edit word of the connection's firmware.
ZEL_API const char* zoningEditConfigStr(ZEL_CONNECTION_T* pConnection);
// Saves the open zoning edit, then asks the inactive checksum where the firmware has it.
ZEL_API ZEL_RESULT_T zel_smlSaveZoneConfig(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlClearZoneDB(ZEL_CONNECTION_T* pConnection);

ZEL_EXTERN_C_END

namespace zel::fzs {

inline constexpr const char* kCancelConfig = "Cmd.Zoning.CancelConfig";
inline constexpr unsigned int kGroupTimeoutMs = 5000;

// Sends `commands` as one group of settings and returns the first refusal among them (with `verify`);
// nothing is sent for none.
ZEL_RESULT_T sendGroup(ZEL_CONNECTION_T* connection, const std::vector<std::string>& commands,
                       bool verify = true, unsigned int timeout = kGroupTimeoutMs);

// Runs `change` in a zoning edit: admin mode, the edit word (its refusal releases admin and is the
// result), the change, then the save or, when the change failed, the cancel, and the release. The
// first error wins.
template <typename Change>
ZEL_RESULT_T zoningEdit(ZEL_CONNECTION_T* connection, Change&& change) {
    return withAdmin(connection, [&] {
        ZEL_TRY(zel_smlSetAttribute(connection, zoningEditConfigStr(connection)));
        ZEL_RESULT_T rc = ZEL_ERR_FAILED;
        try {
            rc = std::forward<Change>(change)();
        } catch (...) {
            zel_smlSetAttribute(connection, kCancelConfig);
            throw;
        }
        if (rc != ZEL_SUCCESS) {
            zel_smlSetAttribute(connection, kCancelConfig);
            return rc;
        }
        return zel_smlSaveZoneConfig(connection);
    });
}

// A zoning edit whose change is one command.
inline ZEL_RESULT_T zoningEditSingle(ZEL_CONNECTION_T* connection, const std::string& command) {
    return zoningEdit(connection, [&] { return zel_smlSetAttribute(connection, command.c_str()); });
}

// Refuses a change that carries its own admin request and release inside a group while the connection
// holds admin mode already: they would end the other change's edit or admin mode.
ZEL_RESULT_T notInAdmin(ZEL_CONNECTION_T* connection);

// A public change of one zone, alias or zone set name: the zoning entry, the name (`what`), the
// deferred check, then `worker()`.
template <typename Worker>
ZEL_RESULT_T nameChange(const char* functionName, ZEL_CONNECTION_T* connection, const char* name,
                        const char* what, Worker&& worker) noexcept {
    return entry(functionName, connection, [&](Call& call) {
        ZEL_TRY(nameArgument(call, name, what));
        ZEL_TRY(call.notDeferred());
        return worker();
    });
}

// The checks of the calls that leave out the call trace, the handle status and the feature: a null
// handle or name is 3, a first name over 64 characters or a second of 65 or more is 9, transparent
// mode 14 without trace, then the deferred check. `second` may be absent.
ZEL_RESULT_T shortChecks(const Call& call, const char* first, const char* second, bool hasSecond);

// A short-checked public change of one name, or of two when `hasSecond`; then `worker()`.
template <typename Worker>
ZEL_RESULT_T shortChange(const char* functionName, ZEL_CONNECTION_T* connection, const char* first,
                         const char* second, bool hasSecond, Worker&& worker) noexcept {
    const Call call(functionName, connection);
    return guarded([&] {
        ZEL_TRY(shortChecks(call, first, second, hasSecond));
        return worker();
    });
}

}  // namespace zel::fzs
