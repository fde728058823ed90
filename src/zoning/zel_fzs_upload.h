// Zone set upload, removal, activation and deactivation: what the zone set edits share with the upload.
#pragma once

#include "session/zel_connection.h"
#include "zel/zoning.h"

ZEL_EXTERN_C_BEGIN

// What a zone set removal does with the zones it leaves in no zone set.
typedef enum zel_fzs_orphan_policy_e {
    zel_fzs_orphan_policy_keep = 0,
    zel_fzs_orphan_policy_remove = 1
} zel_fzs_orphan_policy;

// Removes a zone set inside an open zoning edit, and with the policy remove the zones no zone set holds
// afterwards.
ZEL_API ZEL_RESULT_T zel_smlrawRemoveZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                             zel_fzs_orphan_policy orphanPolicy);
ZEL_API ZEL_RESULT_T zel_smlAddZoneset(ZEL_CONNECTION_T* pConnection, ZEL_FZS_ZONESET_T zoneset);
ZEL_API ZEL_RESULT_T zel_smlActivateZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName);
ZEL_API ZEL_RESULT_T zel_smlDeactivateZoneset(ZEL_CONNECTION_T* pConnection);

ZEL_EXTERN_C_END
