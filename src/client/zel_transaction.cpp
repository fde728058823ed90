// Configuration transactions: a group of settings sent inside an edit of one database under admin mode,
// verified, then saved and activated, or cancelled.
#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"

namespace {

// Exchange, verification and save of a group whose edit is open; a failure of any of them is returned.
ZEL_RESULT_T sendVerifySave(ZEL_CONNECTION_T* connection, ZEL_SML_MSGGROUP_T* mg, ZEL_MGMT_DB_T db,
                            unsigned int tov) {
    ZEL_TRY(zel_smlMgExchange(connection, mg, tov));
    ZEL_TRY(zel_smlMgVerifyResponseList(mg));
    return zel_mgmtRequestSave(connection, db);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_mgmtConfigTransactionGroup(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                                    ZEL_MGMT_DB_T db, unsigned int tov) {
    if (pConnection == nullptr || mg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (mg->cmdcount == 0) return ZEL_SUCCESS;
    return zel::withAdmin(pConnection, [&] {
        ZEL_RESULT_T rc =
            zel::withEdit(pConnection, db, [&] { return sendVerifySave(pConnection, mg, db, tov); });
        // An activation that fails is not followed by a cancel: the settings are saved.
        if (rc == ZEL_SUCCESS) rc = zel_mgmtRequestActivate(pConnection, db);
        return rc;
    });
}

ZEL_API ZEL_RESULT_T zel_mgmtConfigTransactionSingle(ZEL_CONNECTION_T* pConnection, const char* command,
                                                     ZEL_MGMT_DB_T db, unsigned int tov) {
    if (command == nullptr || command[0] == '\0') {
        zel::trace::line(ZEL_TRACE_INFO, __func__, "Ignoring a transaction request with no command.");
        return ZEL_SUCCESS;
    }
    const zel::sml::GroupPtr mg(zel_smlMgCreate(ZEL_MGT_SMLSET, 1));
    if (!mg) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_TRY(zel_smlMgAddCommand(mg.get(), command));
    return zel_mgmtConfigTransactionGroup(pConnection, mg.get(), db, tov);
}

ZEL_API ZEL_RESULT_T zel_smlConfigTransaction(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                              unsigned int tov) {
    if (pConnection == nullptr || mg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (mg->cmdcount == 0) return ZEL_SUCCESS;
    return zel::withAdmin(pConnection,
                          [&] { return zel_smlConfigTransactionHaveAdmin(pConnection, mg, tov); });
}

ZEL_API ZEL_RESULT_T zel_smlConfigTransactionHaveAdmin(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                                       unsigned int tov) {
    const ZEL_RESULT_T rc = zel::withEdit(pConnection, ZEL_MGMT_SWITCH_DB, [&] {
        return sendVerifySave(pConnection, mg, ZEL_MGMT_SWITCH_DB, tov);
    });
    if (rc != ZEL_SUCCESS) return rc;
    return zel_mgmtRequestActivate(pConnection, ZEL_MGMT_SWITCH_DB);
}

ZEL_API ZEL_RESULT_T zel_smlCfgSetTransaction(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                              unsigned int tov) {
    // The group requested admin and opened the edit itself; the caller recorded the admin mode.
    ZEL_RESULT_T rc = sendVerifySave(pConnection, mg, ZEL_MGMT_SWITCH_DB, tov);
    if (rc == ZEL_SUCCESS) {
        rc = zel_mgmtRequestActivate(pConnection, ZEL_MGMT_SWITCH_DB);
    } else {
        zel_mgmtRequestCancel(pConnection, ZEL_MGMT_SWITCH_DB);
    }
    const ZEL_RESULT_T released = zel_mgmtReleaseAdmin(pConnection);
    return rc != ZEL_SUCCESS ? rc : released;
}

ZEL_API ZEL_RESULT_T zel_smlActivateSetupReleaseAdmin(ZEL_CONNECTION_T* pConnection, unsigned int tov) {
    int inDeferred = 0;
    ZEL_TRY(zel_mgmtIsDeferredModeActive(pConnection, &inDeferred));
    if (inDeferred != 0) return zel_mgmtStoreActivateCommand(pConnection, ZEL_MGMT_SYSTEM_DB);
    const auto activateAndRelease = [&] {
        const zel::sml::GroupPtr mg(zel_smlMgCreate(ZEL_MGT_SMLSET, 2));
        if (!mg) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        ZEL_TRY(zel_smlMgAddCommand(mg.get(), "Cmd.System.ActSetup"));
        ZEL_TRY(zel_smlMgAddCommand(mg.get(), "Cmd.Switch.RelAdmin"));
        ZEL_TRY(zel_smlMgExchange(pConnection, mg.get(), tov));
        return zel_smlMgVerifyResponseList(mg.get());
    };
    const ZEL_RESULT_T rc = activateAndRelease();
    // The group carried the release; only when it failed is admin mode released on its own.
    if (rc == ZEL_SUCCESS) {
        zel_mgmtReleaseAdminWithoutSwitch(pConnection);
    } else {
        zel_mgmtReleaseAdmin(pConnection);
    }
    return rc;
}

}  // extern "C"
