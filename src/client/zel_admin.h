// Admin mode, configuration transactions and deferred activation.
//
// A change goes: admin mode, an edit of its configuration database, the settings, their verification,
// save and activate (or cancel on failure), release of admin mode. In deferred activation a connection
// keeps one edit of the switch database open; transactions then only send their settings and record
// which databases need activating, until the finalize saves once and activates them.
#pragma once

#include "session/zel_records.h"

struct zel_sml_msggroup_s;

ZEL_EXTERN_C_BEGIN

typedef enum { END_DEFERRED_CANCEL_EDITS = 0, END_DEFERRED_WITH_ACTIVATE = 1 } DEFERRED_MODE_EXIT_STRATEGY_T;

ZEL_API ZEL_RESULT_T zel_mgmtRequestAdmin(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_mgmtReleaseAdmin(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_mgmtRequestAdminWithoutSwitch(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_mgmtReleaseAdminWithoutSwitch(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_mgmtGetAdminNestingLevel(ZEL_CONNECTION_T* pConnection, int* count);
ZEL_API ZEL_RESULT_T zel_mgmtIsDeferredModeActive(ZEL_CONNECTION_T* pConnection, int* inDeferred);

ZEL_API const char* zel_mgmtGetSMLEdit(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);
ZEL_API ZEL_RESULT_T zel_mgmtRequestEdit(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);
ZEL_API ZEL_RESULT_T zel_mgmtRequestSave(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);
ZEL_API ZEL_RESULT_T zel_mgmtRequestCancel(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);
ZEL_API ZEL_RESULT_T zel_mgmtRequestActivate(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);
ZEL_API ZEL_RESULT_T zel_mgmtStoreActivateCommand(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db);

ZEL_API ZEL_RESULT_T zel_mgmtConfigTransactionGroup(ZEL_CONNECTION_T* pConnection,
                                                    struct zel_sml_msggroup_s* mg, ZEL_MGMT_DB_T db,
                                                    unsigned int tov);
ZEL_API ZEL_RESULT_T zel_mgmtConfigTransactionSingle(ZEL_CONNECTION_T* pConnection, const char* command,
                                                     ZEL_MGMT_DB_T db, unsigned int tov);
ZEL_API ZEL_RESULT_T zel_smlConfigTransaction(ZEL_CONNECTION_T* pConnection, struct zel_sml_msggroup_s* mg,
                                              unsigned int tov);
ZEL_API ZEL_RESULT_T zel_smlConfigTransactionHaveAdmin(ZEL_CONNECTION_T* pConnection,
                                                       struct zel_sml_msggroup_s* mg, unsigned int tov);
ZEL_API ZEL_RESULT_T zel_smlCfgSetTransaction(ZEL_CONNECTION_T* pConnection, struct zel_sml_msggroup_s* mg,
                                              unsigned int tov);
ZEL_API ZEL_RESULT_T zel_smlActivateSetupReleaseAdmin(ZEL_CONNECTION_T* pConnection, unsigned int tov);

ZEL_API ZEL_RESULT_T zel_mgmtActivationModeStart(ZEL_SWITCH_HANDLE_T hSwitch);
ZEL_API ZEL_RESULT_T zel_mgmtEndDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch,
                                                   DEFERRED_MODE_EXIT_STRATEGY_T saveDeferredChanges);

ZEL_EXTERN_C_END

#include <utility>

#include "session/zel_smlsingle.h"

namespace zel {

// How admin mode ends after a body that succeeded.
enum class AfterSuccess : unsigned char {
    kRelease,         // released on the switch
    kSwitchGoesAway,  // a reset, shutdown or CPU switch-over drops the session: only recorded as ended
};

// Runs `body` under admin mode: admin is requested first (its failure is the result and `body` does not
// run) and released on every way out, except as `after` says once `body` succeeded. The first error
// wins; the release's result counts only when everything before it succeeded.
template <typename Body>
ZEL_RESULT_T withAdmin(ZEL_CONNECTION_T* connection, Body&& body,
                       AfterSuccess after = AfterSuccess::kRelease) {
    if (const ZEL_RESULT_T rc = zel_mgmtRequestAdmin(connection); rc != ZEL_SUCCESS) return rc;
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = std::forward<Body>(body)();
    } catch (...) {
        zel_mgmtReleaseAdmin(connection);
        throw;
    }
    if (rc == ZEL_SUCCESS && after == AfterSuccess::kSwitchGoesAway) {
        zel_mgmtReleaseAdminWithoutSwitch(connection);
        return rc;
    }
    const ZEL_RESULT_T released = zel_mgmtReleaseAdmin(connection);
    return rc != ZEL_SUCCESS ? rc : released;
}

// One command under admin mode of its own (a port reset, a counter clear, a test stop): admin mode's
// failure is the result and nothing is sent; otherwise the command's result, or the release's when the
// command succeeded.
inline ZEL_RESULT_T commandUnderAdmin(ZEL_CONNECTION_T* connection, const char* command) {
    return withAdmin(connection, [&] { return zel_smlSetAttribute(connection, command); });
}

// Runs `body` inside an edit of `db`: the edit's failure is the result (nothing to cancel); a failure of
// `body` cancels the edit, whose own result is ignored.
template <typename Body>
ZEL_RESULT_T withEdit(ZEL_CONNECTION_T* connection, ZEL_MGMT_DB_T db, Body&& body) {
    if (const ZEL_RESULT_T rc = zel_mgmtRequestEdit(connection, db); rc != ZEL_SUCCESS) return rc;
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = std::forward<Body>(body)();
    } catch (...) {
        zel_mgmtRequestCancel(connection, db);
        throw;
    }
    if (rc != ZEL_SUCCESS) zel_mgmtRequestCancel(connection, db);
    return rc;
}

}  // namespace zel
