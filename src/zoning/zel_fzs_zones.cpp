// Single changes to the zones and zone sets of the zoning database, and the orphan zones' deletion.
#include <string>
#include <vector>

#include "foundation/zel_trace.h"
#include "sml/zel_smlmsg.h"
#include "zoning/zel_fzs_edit.h"
#include "zoning/zel_fzs_members.h"
#include "zoning/zel_fzs_reads.h"
#include "zoning/zel_fzs_upload.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlCreateZone(ZEL_CONNECTION_T* pConnection, ZEL_FZS_ZONE_T zone);
ZEL_API ZEL_RESULT_T zel_smlGetZoneType(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T* pZoneType);
ZEL_API ZEL_RESULT_T zel_smlSetZoneType(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T zoneType);
ZEL_API ZEL_RESULT_T zel_smlAddZone(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                    const char* zonesetName);
ZEL_EXTERN_C_END

namespace {

using zel::key;
using zel::fzs::zoningEditSingle;
using zel::trace::error;

constexpr unsigned int kNoVpfRevision = 0x04000000;
constexpr const char* kZoneHead = "Cmd.Zoning.Zone.";
constexpr const char* kReqAdmin = "Cmd.Switch.ReqAdmin";

// A public call of a zone and a zone set name.
template <typename Worker>
ZEL_RESULT_T zoneInSetCall(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                           const char* zonesetName, Worker worker) {
    return zel::fzs::entry(functionName, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(zoneName, "zoneName"));
        ZEL_TRY(call.notNull(zonesetName, "zonesetName"));
        ZEL_TRY(call.text(zoneName, "zoneName", zel::fzs::kMaxName));
        ZEL_TRY(call.text(zonesetName, "zonesetName", zel::fzs::kMaxName));
        ZEL_TRY(call.keyComponent(zoneName, "zoneName"));
        ZEL_TRY(call.keyComponent(zonesetName, "zonesetName"));
        ZEL_TRY(call.notDeferred());
        return worker();
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlCreateZone(ZEL_CONNECTION_T* pConnection, ZEL_FZS_ZONE_T zone) {
    // Members that cannot travel stop the call before anything is sent; a handle that is no zone is
    // found only inside the edit, which is then cancelled.
    std::vector<std::string> members;
    if (const auto* record = zel::fzs::as<zel_zone_s>(zone); record != nullptr) {
        const std::string name(zel::fzs::nameOf(record->Name));
        for (const auto& member : record->MemberList) {
            zel::fzs::MemberText text;
            ZEL_TRY(zel::fzs::memberText(member->Type, member->Identifier, text, "zel_fzsCreateZone"));
            members.push_back(key("Cmd.Zoning.Zone.%s.AddZoneMember.%s", name.c_str(), text).text);
        }
    }
    return zel::fzs::zoningEdit(pConnection, [&] {
        ZEL_FZS_ZONE_NAME_T name{};
        ZEL_TRY(zel_ZoneGetName(zone, &name));
        ZEL_FZS_ZONE_TYPE_T type = ZEL_ZT_SOFT;
        ZEL_TRY(zel_ZoneGetType(zone, &type));
        std::vector<std::string> commands;
        commands.reserve(members.size() + 2);
        commands.push_back(key("Cmd.Zoning.Zone.%s.Create", name).text);
        if (zel_connGetRevision(pConnection) >= zel::fzs::kZoneTypeRevision)
            commands.push_back(
                key("Cmd.Zoning.Zone.%s.ZoneType.%s", name, zel_smlCnvFromZELZoneType(type)).text);
        commands.insert(commands.end(), members.begin(), members.end());
        return zel::fzs::sendGroup(pConnection, commands);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetZoneType(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T* pZoneType) {
    char value[sizeof(ZEL_SML_STR)] = {};
    ZEL_TRY(
        zel_smlGetAttribute(pConnection, key("Oper.Zoning.Zone.%s.ZoneType", zoneName).text.c_str(), value));
    *pZoneType = zel_smlCnvToZELZoneType(value);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlSetZoneType(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T zoneType) {
    if (zoneType == ZEL_ZT_UNKNOWN || zoneType == ZEL_ZT_OTHER) {
        error(ZEL_ERR_INVALID_VALUE, __func__, "Failed: Can't set a Zone Type to Unknown or Other.");
        return ZEL_ERR_INVALID_VALUE;
    }
    if (zoneType == ZEL_ZT_HARD_VPF && zel_connGetRevision(pConnection) >= kNoVpfRevision) {
        error(ZEL_ERR_INVALID_VALUE, __func__, "Failed: Switch no longer supports Zone Type of HardVPF.");
        return ZEL_ERR_INVALID_VALUE;
    }
    // The type change saves with a single command and without the checksum query.
    return zel::withAdmin(pConnection, [&] {
        ZEL_TRY(zel_smlSetAttribute(pConnection, zoningEditConfigStr(pConnection)));
        const std::string command =
            key("Cmd.Zoning.Zone.%s.ZoneType.%s", zoneName, zel_smlCnvFromZELZoneType(zoneType)).text;
        const ZEL_RESULT_T rc = zel_smlSetAttribute(pConnection, command.c_str());
        if (rc != ZEL_SUCCESS) {
            zel_smlSetAttribute(pConnection, zel::fzs::kCancelConfig);
            return rc;
        }
        return zel_smlSetAttribute(pConnection, "Cmd.Zoning.SaveConfig");
    });
}

ZEL_API ZEL_RESULT_T zel_smlAddZone(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                    const char* zonesetName) {
    const std::string add = key("Cmd.Zoning.ZoneSet.%s.AddZone.%s", zonesetName, zoneName).text;
    zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, 3));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    int inDeferred = 0;
    if (const ZEL_RESULT_T rc = zel_mgmtIsDeferredModeActive(pConnection, &inDeferred); rc != ZEL_SUCCESS) {
        error(rc, __func__, "Failed to determine deferred state");
        zel_smlSetAttribute(pConnection, zel::fzs::kCancelConfig);
        return rc;
    }
    const bool asksAdmin = inDeferred == 0;
    if (asksAdmin) ZEL_TRY(zel_smlMgAddCommand(group.get(), kReqAdmin));
    ZEL_TRY(zel_smlMgAddCommand(group.get(), zoningEditConfigStr(pConnection)));
    ZEL_TRY(zel_smlMgAddCommand(group.get(), add.c_str()));
    ZEL_RESULT_T rc = zel_smlMgExchange(pConnection, group.get(), zel::fzs::kGroupTimeoutMs);
    if (rc == ZEL_SUCCESS) rc = zel_smlMgVerifyResponseList(group.get());
    bool recorded = false;
    if (rc == ZEL_SUCCESS || rc == ZEL_ERR_ZONE_NOT_FOUND) {
        zel_mgmtRequestAdminWithoutSwitch(pConnection);
        recorded = true;
    }
    if (rc == ZEL_ERR_ZONE_NOT_FOUND) {
        // The switch does not know the zone: it is created without members and added once more.
        rc = zel::fzs::sendGroup(pConnection, {key("Cmd.Zoning.Zone.%s.Create", zoneName).text, add});
    }
    if (rc != ZEL_SUCCESS) {
        zel_smlSetAttribute(pConnection, zel::fzs::kCancelConfig);
    } else {
        rc = zel_smlSaveZoneConfig(pConnection);
    }
    if (recorded) {
        const ZEL_RESULT_T released = zel_mgmtReleaseAdmin(pConnection);
        return rc != ZEL_SUCCESS ? rc : released;
    }
    // The group failed before admin mode was recorded; unless the switch refused the admin request
    // itself, it may hold admin mode for this session and lock every other one out.
    const ZEL_SML_RESPONSE_T* admin = asksAdmin ? zel_smlMgGetResponse(group.get(), 0) : nullptr;
    if (asksAdmin && (admin == nullptr || admin->errorCode == 0))
        zel_smlSetAttribute(pConnection, "Cmd.Switch.RelAdmin");
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlDeleteZone(ZEL_CONNECTION_T* pConnection, const char* zoneName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.Zone.%s.Delete", zoneName).text);
}

ZEL_API ZEL_RESULT_T zel_smlAddZoneMembers(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                           int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                           const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberEdit(pConnection, kZoneHead, zoneName, "AddZoneMember", memberCount, pMemberTypes,
                                pMemberIDs, "zel_fzsAddZoneMembers");
}

ZEL_API ZEL_RESULT_T zel_smlRemoveZoneMembers(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                              int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                              const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberEdit(pConnection, kZoneHead, zoneName, "RemZoneMember", memberCount, pMemberTypes,
                                pMemberIDs, "zel_fzsRemoveZoneMembers");
}

ZEL_API ZEL_RESULT_T zel_smlRenameZone(ZEL_CONNECTION_T* pConnection, const char* oldName,
                                       const char* newName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.Zone.%s.Rename.%s", oldName, newName).text);
}

ZEL_API ZEL_RESULT_T zel_smlCopyZone(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                     const char* copyName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.Zone.%s.Copy.%s", zoneName, copyName).text);
}

ZEL_API ZEL_RESULT_T zel_smlRemoveZone(ZEL_CONNECTION_T* pConnection, const char* zoneName,
                                       const char* zonesetName) {
    return zoningEditSingle(pConnection,
                            key("Cmd.Zoning.ZoneSet.%s.RemoveZone.%s", zonesetName, zoneName).text);
}

ZEL_API ZEL_RESULT_T zel_smlRemoveZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                          zel_fzs_orphan_policy orphanPolicy) {
    return zel::fzs::zoningEdit(
        pConnection, [&] { return zel_smlrawRemoveZoneset(pConnection, zonesetName, orphanPolicy); });
}

ZEL_API ZEL_RESULT_T zel_smlCreateZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.ZoneSet.%s.Create", zonesetName).text);
}

ZEL_API ZEL_RESULT_T zel_smlRenameZoneset(ZEL_CONNECTION_T* pConnection, const char* oldName,
                                          const char* newName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.ZoneSet.%s.Rename.%s", oldName, newName).text);
}

ZEL_API ZEL_RESULT_T zel_smlCopyZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                        const char* copyName) {
    return zoningEditSingle(pConnection, key("Cmd.Zoning.ZoneSet.%s.Copy.%s", zonesetName, copyName).text);
}

ZEL_API ZEL_RESULT_T zel_fzsCreateZone(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONE_T zone) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        return zel_smlCreateZone(hSwitch, zone);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsDeleteZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName) {
    return zel::fzs::nameChange(__func__, hSwitch, zoneName, "zoneName",
                                [&] { return zel_smlDeleteZone(hSwitch, zoneName); });
}

ZEL_API ZEL_RESULT_T zel_fzsAddZoneMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName, int memberCount,
                                           const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                           const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberCall(__func__, hSwitch, zoneName, "zoneName", zel::fzs::Holder::kZone, memberCount,
                                pMemberTypes, pMemberIDs, zel_smlAddZoneMembers);
}

ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                              int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                              const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberCall(__func__, hSwitch, zoneName, "zoneName", std::nullopt, memberCount,
                                pMemberTypes, pMemberIDs, zel_smlRemoveZoneMembers);
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneType(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T* pZoneType) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pZoneType, "pZoneType"));
        ZEL_TRY(zel::fzs::nameArgument(call, zoneName, "zoneName"));
        return zel_smlGetZoneType(hSwitch, zoneName, pZoneType);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsSetZoneType(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T zoneType) {
    return zel::fzs::nameChange(__func__, hSwitch, zoneName, "zoneName",
                                [&] { return zel_smlSetZoneType(hSwitch, zoneName, zoneType); });
}

ZEL_API ZEL_RESULT_T zel_fzsRenameZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* oldName,
                                       const char* newName) {
    return zel::fzs::shortChange(__func__, hSwitch, oldName, newName, true,
                                 [&] { return zel_smlRenameZone(hSwitch, oldName, newName); });
}

ZEL_API ZEL_RESULT_T zel_fzsCopyZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                     const char* copyName) {
    return zel::fzs::shortChange(__func__, hSwitch, zoneName, copyName, true,
                                 [&] { return zel_smlCopyZone(hSwitch, zoneName, copyName); });
}

ZEL_API ZEL_RESULT_T zel_fzsAddZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                    const char* zonesetName) {
    return zoneInSetCall(__func__, hSwitch, zoneName, zonesetName, [&] {
        ZEL_TRY(zel::fzs::notInAdmin(hSwitch));
        return zel_smlAddZone(hSwitch, zoneName, zonesetName);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsRemoveZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                       const char* zonesetName) {
    return zoneInSetCall(__func__, hSwitch, zoneName, zonesetName,
                         [&] { return zel_smlRemoveZone(hSwitch, zoneName, zonesetName); });
}

ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName) {
    return zel::fzs::nameChange(__func__, hSwitch, zonesetName, "zonesetName", [&] {
        return zel_smlRemoveZoneset(hSwitch, zonesetName, zel_fzs_orphan_policy_remove);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsRemoveZonesetOnly(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName) {
    return zel::fzs::nameChange(__func__, hSwitch, zonesetName, "zonesetName", [&] {
        return zel_smlRemoveZoneset(hSwitch, zonesetName, zel_fzs_orphan_policy_keep);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsCreateZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName) {
    return zel::fzs::shortChange(__func__, hSwitch, zonesetName, nullptr, false,
                                 [&] { return zel_smlCreateZoneset(hSwitch, zonesetName); });
}

ZEL_API ZEL_RESULT_T zel_fzsRenameZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* oldName,
                                          const char* newName) {
    return zel::fzs::shortChange(__func__, hSwitch, oldName, newName, true,
                                 [&] { return zel_smlRenameZoneset(hSwitch, oldName, newName); });
}

ZEL_API ZEL_RESULT_T zel_fzsCopyZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                        const char* copyName) {
    return zel::fzs::shortChange(__func__, hSwitch, zonesetName, copyName, true,
                                 [&] { return zel_smlCopyZoneset(hSwitch, zonesetName, copyName); });
}

ZEL_API ZEL_RESULT_T zel_fzsDeleteOrphanZones(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        if (zel_connCheckFeature(hSwitch, ZEL_SF_DEL_ORPHAN_ZONES) == ZEL_SUCCESS) {
            return zel::commandUnderAdmin(hSwitch, "Cmd.Zoning.DeleteOrphans");
        }
        return zel::fzs::zoningEdit(hSwitch, [&] {
            std::vector<std::string> orphans;
            ZEL_TRY(zel::fzs::orphanZones(hSwitch, orphans));
            std::vector<std::string> deletions;
            deletions.reserve(orphans.size());
            for (const std::string& zone : orphans)
                deletions.push_back(key("Cmd.Zoning.Zone.%s.Delete", zone.c_str()).text);
            // Verified, so that a refused deletion is cancelled rather than saved and reported done.
            return zel::fzs::sendGroup(hSwitch, deletions);
        });
    });
}

}  // extern "C"
