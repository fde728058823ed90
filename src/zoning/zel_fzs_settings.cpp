// The zoning settings beside the zoning database: its limits, the default zone mode, the merge mode in
// its two forms, auto-save, discarding inactive zoning and the default zone switch. Each setting is one
// key of the switch database, written through that database's configuration transaction.
#include <array>
#include <cstring>
#include <string>

#include "client/zel_admin.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_texttable.h"
#include "zoning/zel_fzs_wire.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetZoningLimitations(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_FZS_LIMITATIONS_T* pLimitations);
ZEL_API ZEL_RESULT_T zel_smlSetZoneMergeMode(ZEL_CONNECTION_T* pConnection, ZEL_ZONE_MERGE_MODE_T mode);
ZEL_API ZEL_RESULT_T zel_smlGetZoneMergeMode(ZEL_CONNECTION_T* pConnection, ZEL_ZONE_MERGE_MODE_T* pMode);
ZEL_API ZEL_RESULT_T zel_smlGetDefaultZoneMode(ZEL_CONNECTION_T* pConnection,
                                               ZEL_DEF_ZONE_MODE_T* pDefaultMode);
ZEL_API ZEL_RESULT_T zel_smlSetDefaultZoneMode(ZEL_CONNECTION_T* pConnection,
                                               ZEL_DEF_ZONE_MODE_T DefaultMode);
ZEL_API ZEL_RESULT_T zel_smlGetAutoSaveMode(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T* pAutoSaveEnabled);
ZEL_API ZEL_RESULT_T zel_smlSetAutoSaveMode(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T autoSaveEnabled);
ZEL_API ZEL_RESULT_T zel_smlGetDiscardInactiveZoning(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T* pEnabled);
ZEL_API ZEL_RESULT_T zel_smlSetDiscardInactiveZoning(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T enabled);
ZEL_API ZEL_RESULT_T zel_smlGetDefaultZoneEnable(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_BOOLEAN_T* pDefaultZoneEnabled);
ZEL_API ZEL_RESULT_T zel_smlSetDefaultZoneEnable(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_BOOLEAN_T defaultZoneEnabled);
ZEL_EXTERN_C_END

namespace {

using zel::text::Row;
using zel::text::Way;
using zel::trace::line;

constexpr unsigned int kLastFixedLimitsRevision = 0x0103FFFF;
constexpr unsigned int kDefaultZoneRevision = 0x05000000;
constexpr unsigned int kVersionMask = 0xFFFF0000;
constexpr unsigned int kVersionWithOldMergeAllText = 0x01030000;
constexpr unsigned int kVersionsWithoutMergeAll[] = {0x01020000, 0x01040000, 0x01050000};
constexpr unsigned int kSettingTimeoutMs = 5000;

constexpr ZEL_FZS_LIMITATIONS_T kFixedLimits{256, 256, 2000, 256, 2000, 0, 0};

// The setting keys; a value is written as the key, "." and its text.
constexpr const char* kDefaultZoneModeKey = "Config.Zoning.Default";
constexpr const char* kMergeModeKey = "Config.Zoning.MergeMode";
constexpr const char* kAutoSaveKey = "Config.Zoning.AutoSave";
constexpr const char* kDiscardInactiveKey = "Config.Zoning.DiscardInactive";
constexpr const char* kDefaultZoneKey = "Config.Zoning.DefaultZone";

constexpr auto kDefaultZoneModes = zel::text::table(
    ZEL_DZM_OTHER, ZEL_DZM_OTHER, "Other",
    {Row<ZEL_DEF_ZONE_MODE_T>{"All", ZEL_DZM_ALL}, Row<ZEL_DEF_ZONE_MODE_T>{"None", ZEL_DZM_NONE}});

constexpr auto kMergeModes = zel::text::table(ZEL_MM_OTHER, ZEL_MM_OTHER, "SW2",
                                              {Row<ZEL_ZONE_MERGE_MODE_T>{"SW2", ZEL_MM_ACTIVE},
                                               Row<ZEL_ZONE_MERGE_MODE_T>{"NonSW2", ZEL_MM_ALL, Way::Read},
                                               Row<ZEL_ZONE_MERGE_MODE_T>{"Brocade", ZEL_MM_ALL, Way::Read}});

ZEL_RESULT_T readSetting(ZEL_CONNECTION_T* connection, const char* key, std::string& text) {
    std::array<char, zel::sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(connection, key, value.data()));
    text = value.data();
    return ZEL_SUCCESS;
}

ZEL_RESULT_T writeSetting(ZEL_CONNECTION_T* connection, const char* key, const char* text) {
    const std::string command = std::string(key) + "." + text;
    return zel_mgmtConfigTransactionSingle(connection, command.c_str(), ZEL_MGMT_SWITCH_DB,
                                           kSettingTimeoutMs);
}

ZEL_RESULT_T readFlag(ZEL_CONNECTION_T* connection, const char* key, ZEL_BOOLEAN_T* flag) {
    std::string text;
    ZEL_TRY(readSetting(connection, key, text));
    *flag = zel_smlCnvToZELBoolean(text.c_str());
    return ZEL_SUCCESS;
}

ZEL_RESULT_T writeFlag(ZEL_CONNECTION_T* connection, const char* key, ZEL_BOOLEAN_T flag) {
    return writeSetting(connection, key, zel_smlCnvFromZELBoolean(flag));
}

// A flag's reader and writer with the standard checks; the reader's output is set only on success. A
// null output is traced with the argument's name `what`, or refused without a trace when it has none.
ZEL_RESULT_T getFlag(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* flag,
                     const char* what, ZEL_RESULT_T (*worker)(ZEL_CONNECTION_T*, ZEL_BOOLEAN_T*)) {
    return zel::fzs::entry(functionName, hSwitch, [&](zel::Call& call) {
        if (what != nullptr) {
            ZEL_TRY(call.notNull(flag, what));
        } else if (flag == nullptr) {
            return ZEL_ERR_INVALID_PARAMETER;
        }
        return worker(hSwitch, flag);
    });
}

ZEL_RESULT_T setFlag(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T flag,
                     ZEL_RESULT_T (*worker)(ZEL_CONNECTION_T*, ZEL_BOOLEAN_T)) {
    return zel::fzs::entry(functionName, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        return worker(hSwitch, flag);
    });
}

// A limit's decimal value, also into `copy` when given; a text that is no number reads as 0.
zel::Reader limit(int32_t& field, int32_t* copy = nullptr) {
    return [&field, copy](const zel::Answer& answer) {
        field = zel::numbers::decimal(answer.text());
        if (copy != nullptr) *copy = field;
        return ZEL_SUCCESS;
    };
}

bool defaultZoneReadable(ZEL_CONNECTION_T* connection) {
    return zel_connGetRevision(connection) >= kDefaultZoneRevision &&
           zel_connCheckFeature(connection, ZEL_SF_DEFAULT_ZONE) == ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetZoningLimitations(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_FZS_LIMITATIONS_T* pLimitations) {
    if (zel_connGetRevision(pConnection) <= kLastFixedLimitsRevision) {
        *pLimitations = kFixedLimits;
        return ZEL_SUCCESS;
    }
    ZEL_FZS_LIMITATIONS_T& limits = *pLimitations;
    zel::Query query{pConnection};
    query.read(zel::key("Oper.Zoning.MaxZoneSets"), limit(limits.MaxZonesets));
    query.read(zel::key("Oper.Zoning.MaxZones"), limit(limits.MaxZones, &limits.MaxZonesPerZoneset));
    query.read(zel::key("Oper.Zoning.MaxTotalMem"), limit(limits.MaxMembers));
    query.read(zel::key("Oper.Zoning.MaxAliases"), limit(limits.MaxAliases));
    query.read(zel::key("Oper.Zoning.MaxMemPerAlias"), limit(limits.MaxMembersPerAlias));
    query.read(zel::key("Oper.Zoning.MaxMemPerZone"), limit(limits.MaxMembersPerZone));
    return query.run(kSettingTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_smlSetZoneMergeMode(ZEL_CONNECTION_T* pConnection, ZEL_ZONE_MERGE_MODE_T mode) {
    const char* text = nullptr;
    if (mode == ZEL_MM_ACTIVE) {
        text = "SW2";
    } else if (mode == ZEL_MM_ALL) {
        const unsigned int version = zel_connGetRevision(pConnection) & kVersionMask;
        for (const unsigned int without : kVersionsWithoutMergeAll) {
            if (version == without) return ZEL_ERR_INVALID_VALUE;
        }
        text = version == kVersionWithOldMergeAllText ? "Brocade" : "NonSW2";
    } else {
        // Only the two named modes are written: any other value would change the interoperability
        // mode of the switch.
        return ZEL_ERR_INVALID_VALUE;
    }
    return writeSetting(pConnection, kMergeModeKey, text);
}

ZEL_API ZEL_RESULT_T zel_smlGetZoneMergeMode(ZEL_CONNECTION_T* pConnection, ZEL_ZONE_MERGE_MODE_T* pMode) {
    std::string text;
    ZEL_TRY(readSetting(pConnection, kMergeModeKey, text));
    *pMode = zel::text::read(kMergeModes, text.c_str());
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlGetDefaultZoneMode(ZEL_CONNECTION_T* pConnection,
                                               ZEL_DEF_ZONE_MODE_T* pDefaultMode) {
    std::string text;
    ZEL_TRY(readSetting(pConnection, kDefaultZoneModeKey, text));
    *pDefaultMode = zel::text::read(kDefaultZoneModes, text.c_str());
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlSetDefaultZoneMode(ZEL_CONNECTION_T* pConnection,
                                               ZEL_DEF_ZONE_MODE_T DefaultMode) {
    return writeSetting(pConnection, kDefaultZoneModeKey, zel::text::write(kDefaultZoneModes, DefaultMode));
}

ZEL_API ZEL_RESULT_T zel_smlGetAutoSaveMode(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T* pAutoSaveEnabled) {
    return readFlag(pConnection, kAutoSaveKey, pAutoSaveEnabled);
}

ZEL_API ZEL_RESULT_T zel_smlSetAutoSaveMode(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T autoSaveEnabled) {
    return writeFlag(pConnection, kAutoSaveKey, autoSaveEnabled);
}

ZEL_API ZEL_RESULT_T zel_smlGetDiscardInactiveZoning(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T* pEnabled) {
    return readFlag(pConnection, kDiscardInactiveKey, pEnabled);
}

ZEL_API ZEL_RESULT_T zel_smlSetDiscardInactiveZoning(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T enabled) {
    return writeFlag(pConnection, kDiscardInactiveKey, enabled);
}

ZEL_API ZEL_RESULT_T zel_smlGetDefaultZoneEnable(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_BOOLEAN_T* pDefaultZoneEnabled) {
    // A switch without the default zone switch has it off.
    if (!defaultZoneReadable(pConnection)) {
        *pDefaultZoneEnabled = ZEL_FALSE;
        return ZEL_SUCCESS;
    }
    return readFlag(pConnection, kDefaultZoneKey, pDefaultZoneEnabled);
}

ZEL_API ZEL_RESULT_T zel_smlSetDefaultZoneEnable(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_BOOLEAN_T defaultZoneEnabled) {
    return writeFlag(pConnection, kDefaultZoneKey, defaultZoneEnabled);
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoningLimitations(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_FZS_LIMITATIONS_T* pLimitations) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pLimitations, "pLimitations"));
        *pLimitations = ZEL_FZS_LIMITATIONS_T{};
        if ((zel_connGetPlatform(hSwitch) & ZEL_PFM_SMAPI_MASK) == 0) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
        return zel_smlGetZoningLimitations(hSwitch, pLimitations);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetDefaultZoneMode(ZEL_SWITCH_HANDLE_T hSwitch,
                                               ZEL_DEF_ZONE_MODE_T* pDefaultMode) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pDefaultMode, "pDefaultMode"));
        *pDefaultMode = ZEL_DZM_UNKNOWN;
        return zel_smlGetDefaultZoneMode(hSwitch, pDefaultMode);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsSetDefaultZoneMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DEF_ZONE_MODE_T DefaultMode) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        return zel_smlSetDefaultZoneMode(hSwitch, DefaultMode);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONE_MERGE_MODE_T* pMode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        if (pMode == nullptr) return ZEL_ERR_INVALID_PARAMETER;
        *pMode = ZEL_MM_UNKNOWN;
        if (zel_connGetOperatingMode(hSwitch) == ZEL_OM_TRANSPARENT) return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
        return zel_smlGetZoneMergeMode(hSwitch, pMode);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsSetZoneMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONE_MERGE_MODE_T mode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (zel_connGetOperatingMode(hSwitch) == ZEL_OM_TRANSPARENT) return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
        ZEL_TRY(call.notDeferred());
        return zel_smlSetZoneMergeMode(hSwitch, mode);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneDBMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONEDB_MERGE_MODE_T* pMode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        if (pMode == nullptr) return ZEL_ERR_INVALID_PARAMETER;
        ZEL_ZONE_MERGE_MODE_T mode = ZEL_MM_UNKNOWN;
        ZEL_TRY(zel_fzsGetZoneMergeMode(hSwitch, &mode));
        *pMode = mode == ZEL_MM_ACTIVE    ? ZEL_ZMM_NOMERGE
                 : mode == ZEL_MM_ALL     ? ZEL_ZMM_MERGE
                 : mode == ZEL_MM_UNKNOWN ? ZEL_ZMM_UNKNOWN
                                          : ZEL_ZMM_OTHER;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fzsSetZoneDBMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONEDB_MERGE_MODE_T mode) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        const ZEL_ZONE_MERGE_MODE_T merge = mode == ZEL_ZMM_NOMERGE   ? ZEL_MM_ACTIVE
                                            : mode == ZEL_ZMM_MERGE   ? ZEL_MM_ALL
                                            : mode == ZEL_ZMM_UNKNOWN ? ZEL_MM_UNKNOWN
                                                                      : ZEL_MM_OTHER;
        return zel_fzsSetZoneMergeMode(hSwitch, merge);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetAutoSaveMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pAutoSaveEnabled) {
    return getFlag(__func__, hSwitch, pAutoSaveEnabled, "pAutoSaveEnabled", zel_smlGetAutoSaveMode);
}

ZEL_API ZEL_RESULT_T zel_fzsSetAutoSaveMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T autoSaveEnabled) {
    return setFlag(__func__, hSwitch, autoSaveEnabled, zel_smlSetAutoSaveMode);
}

ZEL_API ZEL_RESULT_T zel_fzsGetDiscardInactiveZoning(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pEnabled) {
    return getFlag(__func__, hSwitch, pEnabled, nullptr, zel_smlGetDiscardInactiveZoning);
}

ZEL_API ZEL_RESULT_T zel_fzsSetDiscardInactiveZoning(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T enabled) {
    return setFlag(__func__, hSwitch, enabled, zel_smlSetDiscardInactiveZoning);
}

ZEL_API ZEL_RESULT_T zel_fzsGetDefaultZoneEnable(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_BOOLEAN_T* pDefaultZoneEnabled) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pDefaultZoneEnabled, "pDefaultZoneEnabled"));
        return zel_smlGetDefaultZoneEnable(hSwitch, pDefaultZoneEnabled);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsSetDefaultZoneEnable(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_BOOLEAN_T defaultZoneEnabled) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        // Every value that is written "True" passes the gate, not only ZEL_TRUE.
        if (defaultZoneEnabled != ZEL_FALSE) {
            ZEL_TRY(call.feature(ZEL_SF_DEFAULT_ZONE, "ZEL_SF_DEFAULT_ZONE"));
            if (zel_connGetRevision(hSwitch) < kDefaultZoneRevision) {
                line(ZEL_TRACE_WARNINGS, call.name(), "ZEL_ERR_INVALID_VALUE: FW rev < 0x05000000");
                return ZEL_ERR_INVALID_VALUE;
            }
        }
        ZEL_TRY(call.notDeferred());
        return zel_smlSetDefaultZoneEnable(hSwitch, defaultZoneEnabled);
    });
}

}  // extern "C"
