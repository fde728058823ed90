// The setup component's internal interface: the workers of its public calls and the change of a setup
// database that they share.
#pragma once

#include "session/zel_records.h"
#include "zel/setup.h"

struct zel_sml_msggroup_s;

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlGetSetupCapabilities(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_SWITCH_SETUP_CAPS_T* pCaps);
ZEL_API ZEL_RESULT_T zel_smlServicesGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                              ZEL_SERVICES_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlServicesSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_SERVICES_CONFIG_T config);

ZEL_EXTERN_C_END

namespace zel::setup {

// Sends the settings of `group` as one change of `db`, each step only after the one before succeeded:
// admin mode, the edit, the settings and their verification, the save, then "Cmd.System.ActSetup" with
// the release of admin mode in one group. A failure cancels an edit that was opened and not saved and
// releases admin mode; their own results are not reported.
ZEL_RESULT_T activateChange(ZEL_CONNECTION_T* connection, ZEL_MGMT_DB_T db, zel_sml_msggroup_s* group,
                            unsigned int timeoutMs);

}  // namespace zel::setup
