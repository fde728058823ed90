// A connection's admin state, the database commands and deferred activation.
#include "client/zel_admin.h"
#include "session/zel_smlsingle.h"

#include "client/zel_entry.h"
#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"

namespace {

using zel::Held;
using zel::trace::error;
using zel::trace::line;

constexpr const char* kReqAdmin = "Cmd.Switch.ReqAdmin";
constexpr const char* kRelAdmin = "Cmd.Switch.RelAdmin";
constexpr int kReleaseAttempts = 2;

struct Commands {
    const char* edit;
    const char* save;
    const char* cancel;
    const char* activate;
};

// By database: RADIUS, SERVICES, SNMP, SWITCH, SYSTEM.
constexpr Commands kDatabases[ZEL_MGMT_DB_COUNT] = {
    {"Cmd.Radius.StartSetup", "Cmd.Radius.SaveSetup", "Cmd.Radius.CancelSetup", "Cmd.Radius.ActSetup"},
    {"Cmd.Services.StartSetup", "Cmd.Services.SaveSetup", "Cmd.Services.CancelSetup",
     "Cmd.Services.ActSetup"},
    {"Cmd.Snmp.StartSetup", "Cmd.Snmp.SaveSetup", "Cmd.Snmp.CancelSetup", "Cmd.Snmp.ActSetup"},
    {"Cmd.Switch.EditConfig", "Cmd.Switch.SaveConfig", "Cmd.Switch.CancelConfig", "Cmd.Switch.ActConfig"},
    {"Cmd.System.StartSetup", "Cmd.System.SaveSetup", "Cmd.System.CancelSetup", "Cmd.System.ActSetup"},
};

// The order in which a finalize issues the activations it owes.
constexpr ZEL_MGMT_DB_T kActivationOrder[] = {ZEL_MGMT_SWITCH_DB, ZEL_MGMT_RADIUS_DB, ZEL_MGMT_SERVICES_DB,
                                              ZEL_MGMT_SNMP_DB, ZEL_MGMT_SYSTEM_DB};

bool validDatabase(ZEL_MGMT_DB_T db) {
    return static_cast<unsigned int>(db) < ZEL_MGMT_DB_COUNT;
}

ZEL_RESULT_T lockFailed(const char* functionName) {
    error(ZEL_ERR_SYNCH_FAILURE, functionName, "Locking adminLock");
    return ZEL_ERR_SYNCH_FAILURE;
}

void nestingUp(ZEL_CONNECTION_T* connection, const char* functionName) {
    if (++connection->currentAdminNesting > 1)
        error(ZEL_ERR_DEFERRED_ADMIN_NESTING, functionName, "Failure: AdminNesting > 1");
}

void nestingDown(ZEL_CONNECTION_T* connection, const char* functionName) {
    if (--connection->currentAdminNesting < 0)
        error(ZEL_ERR_DEFERRED_ADMIN_NESTING, functionName, "Failure: AdminNesting < 0");
}

ZEL_RESULT_T sendReqAdmin(ZEL_CONNECTION_T* connection, const char* functionName) {
    if (connection->adminModeActive != 0) {
        line(ZEL_TRACE_WARNINGS, functionName, "Sending ReqAdmin but found admin already active!");
    }
    return zel_smlSetAttribute(connection, kReqAdmin);
}

// A release that memory ran short for is built once more: giving admin mode back matters more than the
// call that ends with it, and a switch left holding it refuses every other manager's changes.
ZEL_RESULT_T sendRelAdmin(ZEL_CONNECTION_T* connection, const char* functionName) {
    if (connection->adminModeActive == 0)
        line(ZEL_TRACE_WARNINGS, functionName, "Releasing admin lock but it was not active!");
    ZEL_RESULT_T rc = ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (int attempt = 0; attempt < kReleaseAttempts && rc == ZEL_ERR_MEMORY_ALLOC_ERROR; ++attempt) {
        rc = zel::guarded([&] { return zel_smlSetAttribute(connection, kRelAdmin); });
    }
    return rc;
}

bool deferred(ZEL_CONNECTION_T* connection, ZEL_RESULT_T& rc) {
    int inDeferred = 0;
    rc = zel_mgmtIsDeferredModeActive(connection, &inDeferred);
    return inDeferred != 0;
}

// Edit, save and cancel of a database: not sent for the switch database during deferred activation,
// which holds that database's edit open for the whole time.
ZEL_RESULT_T databaseCommand(ZEL_CONNECTION_T* connection, ZEL_MGMT_DB_T db, const char* Commands::*which,
                             const char* functionName) {
    if (!validDatabase(db)) {
        error(ZEL_ERR_INVALID_VALUE, functionName, "Index out of range for SML array!");
        return ZEL_ERR_INVALID_VALUE;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    const bool inDeferred = deferred(connection, rc);
    if (rc != ZEL_SUCCESS) return rc;
    if (db == ZEL_MGMT_SWITCH_DB && inDeferred) {
        line(ZEL_TRACE_INFO, functionName, "Suppressing request (while in deferred)");
        return ZEL_SUCCESS;
    }
    rc = zel_smlSetAttribute(connection, kDatabases[db].*which);
    if (rc != ZEL_SUCCESS) error(rc, functionName, "Failed issuing request");
    return rc;
}

// Sends every activation this connection owes, each once however often it was recorded.
ZEL_RESULT_T issueActivations(ZEL_CONNECTION_T* connection) {
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (const ZEL_MGMT_DB_T db : kActivationOrder) {
        if (connection->deferredActivations[db] <= 0) continue;
        connection->deferredActivations[db] = 0;
        zel_setErrIfNotSet(&rc, zel_smlSetAttribute(connection, kDatabases[db].activate));
    }
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_mgmtRequestAdmin(ZEL_CONNECTION_T* pConnection) {
    if (pConnection == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(pConnection->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    switch (pConnection->adminState) {
        case ZEL_ADMINMODE_UNPRIVILEGED:
            rc = sendReqAdmin(pConnection, __func__);
            if (rc != ZEL_SUCCESS) {
                error(rc, __func__, "Failed to get admin");
                return rc;
            }
            pConnection->adminState = ZEL_ADMINMODE_ADMIN;
            pConnection->adminModeActive = 1;
            break;
        case ZEL_ADMINMODE_ADMIN:
            line(ZEL_TRACE_WARNINGS, __func__, "Requested to enter admin mode - already active!");
            if (sendReqAdmin(pConnection, __func__) != ZEL_SUCCESS) {
                pConnection->adminState = ZEL_ADMINMODE_UNPRIVILEGED;
                pConnection->adminModeActive = 0;
            }
            return ZEL_ERR_ADMINMODE_MISMATCH;
        case ZEL_ADMINMODE_DEFERRED:
            break;
    }
    nestingUp(pConnection, __func__);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtReleaseAdmin(ZEL_CONNECTION_T* pConnection) {
    if (pConnection == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(pConnection->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    switch (pConnection->adminState) {
        case ZEL_ADMINMODE_ADMIN: {
            const ZEL_RESULT_T rc = sendRelAdmin(pConnection, __func__);
            // The library's view follows the request, whatever the switch answers.
            pConnection->adminState = ZEL_ADMINMODE_UNPRIVILEGED;
            pConnection->adminModeActive = 0;
            if (rc != ZEL_SUCCESS) {
                error(rc, __func__, "Failed to release admin on switch");
                return rc;
            }
            break;
        }
        case ZEL_ADMINMODE_UNPRIVILEGED:
            line(ZEL_TRACE_WARNINGS, __func__, "Requested to exit admin mode but already inactive!");
            sendRelAdmin(pConnection, __func__);
            return ZEL_ERR_ADMINMODE_MISMATCH;
        case ZEL_ADMINMODE_DEFERRED:
            break;
    }
    nestingDown(pConnection, __func__);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtRequestAdminWithoutSwitch(ZEL_CONNECTION_T* pConnection) {
    if (pConnection == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(pConnection->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    line(ZEL_TRACE_INFO, __func__, "Requesting admin without switch");
    switch (pConnection->adminState) {
        case ZEL_ADMINMODE_UNPRIVILEGED:
            if (pConnection->adminModeActive != 0)
                line(ZEL_TRACE_WARNINGS, __func__, "Entering Admin, found admin already active!");
            pConnection->adminState = ZEL_ADMINMODE_ADMIN;
            pConnection->adminModeActive = 1;
            break;
        case ZEL_ADMINMODE_ADMIN:
            return ZEL_ERR_ADMINMODE_MISMATCH;
        case ZEL_ADMINMODE_DEFERRED:
            break;
    }
    nestingUp(pConnection, __func__);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtReleaseAdminWithoutSwitch(ZEL_CONNECTION_T* pConnection) {
    if (pConnection == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(pConnection->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    line(ZEL_TRACE_INFO, __func__, "Releasing admin without switch");
    switch (pConnection->adminState) {
        case ZEL_ADMINMODE_ADMIN:
            if (pConnection->adminModeActive == 0)
                line(ZEL_TRACE_WARNINGS, __func__, "Releasing admin lock but it was not active!");
            pConnection->adminState = ZEL_ADMINMODE_UNPRIVILEGED;
            pConnection->adminModeActive = 0;
            break;
        case ZEL_ADMINMODE_UNPRIVILEGED:
            return ZEL_ERR_ADMINMODE_MISMATCH;
        case ZEL_ADMINMODE_DEFERRED:
            break;
    }
    nestingDown(pConnection, __func__);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtGetAdminNestingLevel(ZEL_CONNECTION_T* pConnection, int* count) {
    if (pConnection == nullptr || count == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, __func__, "Null function parameter(s)");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    Held admin(pConnection->adminLock);
    *count = pConnection->currentAdminNesting;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtIsDeferredModeActive(ZEL_CONNECTION_T* pConnection, int* inDeferred) {
    if (pConnection == nullptr || inDeferred == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(pConnection->adminLock);
    if (!admin.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "Failed to lock adminLock");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    *inDeferred = pConnection->adminState == ZEL_ADMINMODE_DEFERRED ? 1 : 0;
    return ZEL_SUCCESS;
}

ZEL_API const char* zel_mgmtGetSMLEdit(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    if (!validDatabase(db)) {
        error(ZEL_ERR_INVALID_VALUE, __func__, "Severe Error! Index out of range for SML string!");
        return nullptr;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    const bool inDeferred = deferred(pConnection, rc);
    if (rc != ZEL_SUCCESS) {
        error(rc, __func__, "Failed checking deferred state");
        return nullptr;
    }
    if (db == ZEL_MGMT_SWITCH_DB && inDeferred) {
        line(ZEL_TRACE_INFO, __func__, "Suppressing request (while in deferred)");
        return nullptr;
    }
    return kDatabases[db].edit;
}

ZEL_API ZEL_RESULT_T zel_mgmtRequestEdit(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    return databaseCommand(pConnection, db, &Commands::edit, __func__);
}

ZEL_API ZEL_RESULT_T zel_mgmtRequestSave(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    return databaseCommand(pConnection, db, &Commands::save, __func__);
}

ZEL_API ZEL_RESULT_T zel_mgmtRequestCancel(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    return databaseCommand(pConnection, db, &Commands::cancel, __func__);
}

ZEL_API ZEL_RESULT_T zel_mgmtRequestActivate(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    if (!validDatabase(db)) {
        error(ZEL_ERR_INVALID_VALUE, __func__, "Index out of range for SML array!");
        return ZEL_ERR_INVALID_VALUE;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    const bool inDeferred = deferred(pConnection, rc);
    if (rc != ZEL_SUCCESS) {
        error(rc, __func__, "Failed checking deferred state when Activating");
        return rc;
    }
    if (inDeferred) return zel_mgmtStoreActivateCommand(pConnection, db);
    rc = zel_smlSetAttribute(pConnection, kDatabases[db].activate);
    if (rc != ZEL_SUCCESS) error(rc, __func__, "Failed issuing request");
    return rc;
}

ZEL_API ZEL_RESULT_T zel_mgmtStoreActivateCommand(ZEL_CONNECTION_T* pConnection, ZEL_MGMT_DB_T db) {
    if (pConnection == nullptr || !validDatabase(db)) return ZEL_SUCCESS;
    // Owed by this connection's own deferred edit: another switch's finalize never issues it.
    Held admin(pConnection->adminLock);
    ++pConnection->deferredActivations[db];
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtActivationModeStart(ZEL_SWITCH_HANDLE_T hSwitch) {
    if (hSwitch == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(hSwitch->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    if (hSwitch->adminState == ZEL_ADMINMODE_ADMIN) {
        error(ZEL_ERR_ADMINMODE_MISMATCH, __func__, "Reject Deferred - Admin is active");
        return ZEL_ERR_ADMINMODE_MISMATCH;
    }
    if (hSwitch->adminState == ZEL_ADMINMODE_DEFERRED) {
        error(ZEL_ERR_ADMINMODE_MISMATCH, __func__, "Reject Deferred - Deferred already active");
        return ZEL_ERR_ADMINMODE_MISMATCH;
    }
    if (const ZEL_RESULT_T rc = sendReqAdmin(hSwitch, __func__); rc != ZEL_SUCCESS) {
        error(rc, __func__, "Failed to get admin");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_smlSetAttribute(hSwitch, kDatabases[ZEL_MGMT_SWITCH_DB].edit);
        rc != ZEL_SUCCESS) {
        if (const ZEL_RESULT_T released = sendRelAdmin(hSwitch, __func__); released != ZEL_SUCCESS) {
            error(released, __func__, "Double Fail: No RelAdmin for recovery attempt");
        }
        error(rc, __func__, "Failed to enter EditConfig mode");
        return rc;
    }
    hSwitch->adminState = ZEL_ADMINMODE_DEFERRED;
    hSwitch->adminModeActive = 1;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_mgmtEndDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch,
                                                   DEFERRED_MODE_EXIT_STRATEGY_T saveDeferredChanges) {
    if (hSwitch == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    Held admin(hSwitch->adminLock);
    if (!admin.ok()) return lockFailed(__func__);
    if (hSwitch->adminState == ZEL_ADMINMODE_ADMIN) {
        error(ZEL_ERR_ADMINMODE_MISMATCH, __func__, "Reject Finalize - Admin is active");
        return ZEL_ERR_ADMINMODE_MISMATCH;
    }
    if (hSwitch->adminState == ZEL_ADMINMODE_UNPRIVILEGED) {
        error(ZEL_ERR_ADMINMODE_MISMATCH, __func__, "Reject Finalize - Deferred not active");
        return ZEL_ERR_ADMINMODE_MISMATCH;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    bool cancel = saveDeferredChanges == END_DEFERRED_CANCEL_EDITS;
    if (!cancel) {
        line(ZEL_TRACE_INFO, __func__, "Need to save deferred changes...");
        rc = zel_smlSetAttribute(hSwitch, kDatabases[ZEL_MGMT_SWITCH_DB].save);
        if (rc != ZEL_SUCCESS) {
            error(rc, __func__, "Failed to save deferred changes");
        } else if ((rc = issueActivations(hSwitch)) != ZEL_SUCCESS) {
            error(rc, __func__, "Failed in deferred activate");
        }
        cancel = rc != ZEL_SUCCESS;
    }
    if (cancel) {
        const ZEL_RESULT_T cancelled = zel_smlSetAttribute(hSwitch, kDatabases[ZEL_MGMT_SWITCH_DB].cancel);
        if (cancelled != ZEL_SUCCESS) error(cancelled, __func__, "Failed to CancelConfig");
        zel_setErrIfNotSet(&rc, cancelled);
        // The switch never entered a mode set inside the cancelled edit.
        if (hSwitch->modeBeforeDeferred != ZEL_OM_UNKNOWN) {
            zel_connSetOperatingMode(hSwitch, hSwitch->modeBeforeDeferred);
        }
    }
    hSwitch->modeBeforeDeferred = ZEL_OM_UNKNOWN;
    zel_setErrIfNotSet(&rc, sendRelAdmin(hSwitch, __func__));
    hSwitch->adminState = ZEL_ADMINMODE_UNPRIVILEGED;
    hSwitch->adminModeActive = 0;
    return rc;
}

ZEL_API ZEL_RESULT_T zel_beginDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_mgmtActivationModeStart(hSwitch); });
}

ZEL_API ZEL_RESULT_T zel_finalizeDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        return zel_mgmtEndDeferredActivation(hSwitch, END_DEFERRED_WITH_ACTIVATE);
    });
}

ZEL_API ZEL_RESULT_T zel_cancelDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        return zel_mgmtEndDeferredActivation(hSwitch, END_DEFERRED_CANCEL_EDITS);
    });
}

ZEL_API ZEL_RESULT_T zel_getDeferredActivationMode(ZEL_SWITCH_HANDLE_T hSwitch, int* inDeferred) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (inDeferred == nullptr) {
            error(ZEL_ERR_INVALID_PARAMETER, call.name(), "bad parameters");
            return ZEL_ERR_INVALID_PARAMETER;
        }
        return zel_mgmtIsDeferredModeActive(hSwitch, inDeferred);
    });
}

}  // extern "C"
