// The operating mode, kept by the switch in four settings of its Switch database, and the 239-domain
// interoperability flag.
#include <algorithm>
#include <cstring>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_smlcnv.h"

namespace {

namespace fields = zel::fields;
using zel::key;

constexpr unsigned int kTimeoutMs = 5000;
constexpr unsigned int kFirstWithModeSettings = 0x02000000;
constexpr unsigned int kMajorMinorMask = 0xFFFF0000;
constexpr unsigned int kMergeTextRevision = 0x01030000;
constexpr char kTrue[] = "True";

using Text = char[sizeof(ZEL_SML_STR)];

ZEL_OPERATING_MODE_T transparentMode(const char* hybrid) {
    if (std::strcmp(hybrid, "False") == 0) return ZEL_OM_TRANSPARENT;
    if (std::strcmp(hybrid, "True") == 0) return ZEL_OM_HYBRID;
    if (std::strcmp(hybrid, "Auto") == 0) return ZEL_OM_HYBRID_AUTO;
    return ZEL_OM_OTHER;
}

// The merge convention and legacy flag of a mode that is not transparent.
struct MergeSettings {
    const char* merge;
    const char* legacy;
};

ZEL_RESULT_T mergeSettings(const fields::Facts& facts, ZEL_OPERATING_MODE_T mode, MergeSettings& out) {
    const char* otherMaker = (facts.revision & kMajorMinorMask) == kMergeTextRevision ? "Brocade" : "NonSW2";
    switch (mode) {
        case ZEL_OM_VARNEL:
            out = {"SW2", "False"};
            return ZEL_SUCCESS;
        case ZEL_OM_BROCADE:
        case ZEL_OM_BROCADE_B:
            if (!facts.has(ZEL_SF_BROCADE_MODE)) return ZEL_ERR_INVALID_VALUE;
            out = {otherMaker, mode == ZEL_OM_BROCADE_B ? "True" : "False"};
            return ZEL_SUCCESS;
        case ZEL_OM_HARVON:
            if (!facts.has(ZEL_SF_HARVON_MODE)) return ZEL_ERR_INVALID_VALUE;
            out = {"Interop_2", "False"};
            return ZEL_SUCCESS;
        case ZEL_OM_TRANSPARENT:
            return facts.has(ZEL_SF_TRANSPARENT) ? ZEL_SUCCESS : ZEL_ERR_INVALID_VALUE;
        case ZEL_OM_HYBRID:
            return facts.has(ZEL_SF_HYBRID) ? ZEL_SUCCESS : ZEL_ERR_INVALID_VALUE;
        case ZEL_OM_HYBRID_AUTO:
            return ZEL_ERR_COMMAND_NOT_SUPPORTED;
        default:
            return ZEL_ERR_INVALID_VALUE;
    }
}

ZEL_RESULT_T set(ZEL_CONNECTION_T* connection, const zel::Command& command) {
    return zel_smlSetAttribute(connection, command.text.c_str());
}

// The settings of the new mode, each only after the one before was taken.
ZEL_RESULT_T sendMode(ZEL_CONNECTION_T* connection, const fields::Facts& facts, ZEL_OPERATING_MODE_T mode,
                      const MergeSettings& merge) {
    if (mode == ZEL_OM_TRANSPARENT || mode == ZEL_OM_HYBRID) {
        ZEL_TRY(zel_smlSetAttribute(connection, "Config.Switch.TransparentMode.True"));
        if (mode == ZEL_OM_HYBRID) return zel_smlSetAttribute(connection, "Config.Switch.HybridMode.True");
        if (facts.has(ZEL_SF_HYBRID))
            return zel_smlSetAttribute(connection, "Config.Switch.HybridMode.False");
        return ZEL_SUCCESS;
    }
    if (facts.has(ZEL_SF_TRANSPARENT))
        ZEL_TRY(zel_smlSetAttribute(connection, "Config.Switch.TransparentMode.False"));
    ZEL_TRY(set(connection, key("Config.Zoning.MergeMode.%s", merge.merge)));
    return set(connection, key("Config.Switch.NonSW2Legacy.%s", merge.legacy));
}

// The change inside the Switch edit: saved and activated, or cancelled when a setting was refused. A
// failed save is not cancelled. An activation that got no answer counts as made, without the session
// taking the new mode; one the switch refused does not.
ZEL_RESULT_T changeInEdit(ZEL_CONNECTION_T* connection, const fields::Facts& facts, ZEL_OPERATING_MODE_T mode,
                          const MergeSettings& merge) {
    ZEL_TRY(zel::withEdit(connection, ZEL_MGMT_SWITCH_DB,
                          [&] { return sendMode(connection, facts, mode, merge); }));
    ZEL_TRY(zel_mgmtRequestSave(connection, ZEL_MGMT_SWITCH_DB));
    const ZEL_RESULT_T activated = zel_mgmtRequestActivate(connection, ZEL_MGMT_SWITCH_DB);
    if (activated == ZEL_ERR_NO_RESPONSE && !zel::conn::lastAnswerRefused(connection)) return ZEL_SUCCESS;
    ZEL_TRY(activated);
    int inDeferred = 0;
    ZEL_TRY(zel_mgmtIsDeferredModeActive(connection, &inDeferred));
    const ZEL_OPERATING_MODE_T before = zel_connGetOperatingMode(connection);
    ZEL_TRY(zel_connSetOperatingMode(connection, mode));
    // Inside a deferred edit the switch enters the mode only when the edit is saved; a cancel puts the
    // earliest mode back.
    if (inDeferred != 0 && connection->modeBeforeDeferred == ZEL_OM_UNKNOWN)
        connection->modeBeforeDeferred = before;
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetOperatingMode(ZEL_CONNECTION_T* pConnection,
                                             ZEL_OPERATING_MODE_T* pOperatingMode) {
    *pOperatingMode = ZEL_OM_VARNEL;
    const fields::Facts facts = fields::factsOf(pConnection);
    if (facts.revision < kFirstWithModeSettings) return ZEL_SUCCESS;
    Text legacy = "";
    Text merge = "";
    Text transparent = "False";
    Text hybrid = "False";
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Switch.NonSW2Legacy", legacy));
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Zoning.MergeMode", merge));
    if (facts.has(ZEL_SF_TRANSPARENT)) {
        ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Switch.TransparentMode", transparent));
        if (facts.has(ZEL_SF_HYBRID) && std::strcmp(transparent, kTrue) == 0) {
            ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Switch.HybridMode", hybrid));
        }
    }
    // The login reads the merge convention with the same converter, so both agree on every text.
    *pOperatingMode = std::strcmp(transparent, kTrue) == 0 ? transparentMode(hybrid)
                                                           : zel_smlCnvToZELOperatingMode(merge, legacy);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlSetOperatingMode(ZEL_CONNECTION_T* pConnection,
                                             ZEL_OPERATING_MODE_T operatingMode) {
    ZEL_OPERATING_MODE_T current = ZEL_OM_UNKNOWN;
    ZEL_TRY(zel_smlGetOperatingMode(pConnection, &current));
    if (current == operatingMode) return ZEL_SUCCESS;
    const fields::Facts facts = fields::factsOf(pConnection);
    MergeSettings merge{};
    ZEL_TRY(mergeSettings(facts, operatingMode, merge));
    Text adminState = "";
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Switch.AdminState", adminState));
    return zel::withAdmin(pConnection, [&] {
        ZEL_TRY(zel_smlSetAttribute(pConnection, "Cmd.Switch.AdminState.Offline"));
        ZEL_RESULT_T rc = ZEL_ERR_FAILED;
        try {
            rc = changeInEdit(pConnection, facts, operatingMode, merge);
        } catch (...) {
            set(pConnection, key("Cmd.Switch.AdminState.%s", adminState));
            throw;
        }
        // The switch goes back to its earlier state whether the change was made or not.
        const ZEL_RESULT_T restored = set(pConnection, key("Cmd.Switch.AdminState.%s", adminState));
        return rc != ZEL_SUCCESS ? rc : restored;
    });
}

ZEL_API ZEL_RESULT_T zel_swGetOperatingMode(ZEL_SWITCH_HANDLE_T hSwitch,
                                            ZEL_OPERATING_MODE_T* pOperatingMode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pOperatingMode, "pOperatingMode"));
        *pOperatingMode = ZEL_OM_UNKNOWN;
        return zel_smlGetOperatingMode(hSwitch, pOperatingMode);
    });
}

ZEL_API ZEL_RESULT_T zel_swSetOperatingMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_OPERATING_MODE_T operatingMode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_SWITCH_SETUP_CAPS_T caps{};
        ZEL_TRY(zel_swGetSetupCapabilities(hSwitch, &caps));
        const int count = caps.SupportedOperatingModesCount;
        const bool listed = std::find(caps.SupportedOperatingModes, caps.SupportedOperatingModes + count,
                                      operatingMode) != caps.SupportedOperatingModes + count;
        ZEL_TRY(call.value(listed, "invalid operatingMode"));
        return zel_smlSetOperatingMode(hSwitch, operatingMode);
    });
}

ZEL_API ZEL_RESULT_T zel_swGetHarvon239DomainsEnabled(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pEnabled) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_HARVON_239_DOMAINS, "ZEL_SF_HARVON_239_DOMAINS"));
        ZEL_TRY(call.notNull(pEnabled, "pEnabled"));
        *pEnabled = ZEL_FALSE;
        Text value = "";
        ZEL_TRY(zel_smlGetAttribute(hSwitch, "Config.Switch.Harvon239Domains", value));
        *pEnabled = std::strcmp(value, kTrue) == 0 ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_swSetHarvon239DomainsEnabled(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T enabled) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_HARVON_239_DOMAINS, "ZEL_SF_HARVON_239_DOMAINS"));
        ZEL_TRY(call.notTransparent());
        return zel_mgmtConfigTransactionSingle(
            hSwitch, key("Config.Switch.Harvon239Domains.%s", zel_smlCnvFromZELBoolean(enabled)).text.c_str(),
            ZEL_MGMT_SWITCH_DB, kTimeoutMs);
    });
}

}  // extern "C"
