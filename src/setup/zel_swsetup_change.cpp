// The change of a setup database that services, network, NTP and temperature settings share: admin
// mode, the edit, the settings, the save, then the activation that releases admin mode with it.
#include "client/zel_admin.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_smlmsg.h"

namespace zel::setup {

ZEL_RESULT_T activateChange(ZEL_CONNECTION_T* connection, ZEL_MGMT_DB_T db, zel_sml_msggroup_s* group,
                            unsigned int timeoutMs, ChangePolicy policy, bool* activated) {
    if (activated != nullptr) *activated = false;
    ZEL_TRY(zel_mgmtRequestAdmin(connection));
    enum class Stage : unsigned char { kNoEdit, kSettings, kSave } stage = Stage::kNoEdit;
    const auto steps = [&]() -> ZEL_RESULT_T {
        ZEL_TRY(zel_mgmtRequestEdit(connection, db));
        stage = Stage::kSettings;
        ZEL_TRY(zel_smlMgExchange(connection, group, timeoutMs));
        ZEL_TRY(zel_smlMgVerifyResponseList(group));
        stage = Stage::kSave;
        return zel_mgmtRequestSave(connection, db);
    };
    const auto undo = [&] {
        if (stage == Stage::kSettings || (stage == Stage::kSave && policy.failedSaveCancels)) {
            zel_mgmtRequestCancel(connection, db);
        }
        zel_mgmtReleaseAdmin(connection);
    };
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = steps();
    } catch (...) {
        undo();
        throw;
    }
    if (rc != ZEL_SUCCESS) {
        undo();
        return rc;
    }
    // The activation releases admin mode itself, also when it fails.
    if (activated != nullptr) *activated = true;
    const ZEL_RESULT_T result = zel_smlActivateSetupReleaseAdmin(connection, timeoutMs);
    if (result != ZEL_SUCCESS && result != ZEL_ERR_CONNECTION_LOST && policy.failedActivationCancels) {
        zel_mgmtRequestCancel(connection, db);
    }
    return result;
}

}  // namespace zel::setup
