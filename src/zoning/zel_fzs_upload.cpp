// A zone set object written into the zoning database in one edit, the zone set removal it starts with,
// and the activation and deactivation of zone sets.
#include <memory>
#include <string>
#include <vector>

#include "client/zel_query.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "zoning/zel_fzs_edit.h"
#include "zoning/zel_fzs_reads.h"
#include "zoning/zel_fzs_upload.h"

namespace {

using zel::key;
using zel::fzs::sendGroup;
using zel::trace::error;

constexpr unsigned int kActivateTimeoutMs = 30000;

// Everything an upload sends for the set's content, composed before anything is sent, so that a member
// that cannot travel stops the upload before admin mode.
struct Upload {
    std::string name;
    std::vector<std::string> zoneDeletions;
    std::vector<std::string> aliasDeletions;
    std::vector<std::string> aliases;
    std::vector<std::string> zones;
    std::size_t expectedZoneCommands = 0;
};

ZEL_RESULT_T addMembers(const zel::fzs::Group& group, std::vector<std::string>& commands) {
    const std::string name(zel::fzs::nameOf(group.Name));
    const bool zone = group.Key == zel_zone_s::kKey;
    for (const auto& member : group.MemberList) {
        zel::fzs::MemberText text;
        ZEL_TRY(zel::fzs::memberText(member->Type, member->Identifier, text, "zel_smlAddZoneset"));
        commands.push_back(zone ? key("Cmd.Zoning.Zone.%s.AddZoneMember.%s", name.c_str(), text).text
                                : key("Cmd.Zoning.Alias.%s.AddZoneMember.%s", name.c_str(), text).text);
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T compose(const zel_zoneset_s& set, bool withTypes, Upload& upload) {
    upload.name = std::string(zel::fzs::nameOf(set.Name));
    for (const zel_zone_s* zone : set.ZoneList) {
        const std::string zoneName(zel::fzs::nameOf(zone->Name));
        upload.zoneDeletions.push_back(key("Cmd.Zoning.Zone.%s.Delete", zoneName.c_str()).text);
        upload.zones.push_back(key("Cmd.Zoning.Zone.%s.Create", zoneName.c_str()).text);
        if (withTypes) {
            upload.zones.push_back(
                key("Cmd.Zoning.Zone.%s.ZoneType.%s", zoneName.c_str(), zel_smlCnvFromZELZoneType(zone->Type))
                    .text);
        }
        ZEL_TRY(addMembers(*zone, upload.zones));
        upload.zones.push_back(
            key("Cmd.Zoning.ZoneSet.%s.AddZone.%s", upload.name.c_str(), zoneName.c_str()).text);
        upload.expectedZoneCommands += zone->MemberList.size() + (withTypes ? 3 : 2);
    }
    for (const zel_zonealias_s* alias : set.AliasList) {
        const std::string aliasName(zel::fzs::nameOf(alias->Name));
        upload.aliasDeletions.push_back(key("Cmd.Zoning.Alias.%s.Delete", aliasName.c_str()).text);
        upload.aliases.push_back(key("Cmd.Zoning.Alias.%s.Create", aliasName.c_str()).text);
        ZEL_TRY(addMembers(*alias, upload.aliases));
    }
    return ZEL_SUCCESS;
}

// Deletions of what bears the set's names; most names are new, so their refusals do not count. Only a
// group that cannot be made stops the upload.
ZEL_RESULT_T clearNames(ZEL_CONNECTION_T* connection, const std::vector<std::string>& deletions) {
    const ZEL_RESULT_T rc = sendGroup(connection, deletions, false);
    return rc == ZEL_ERR_MEMORY_ALLOC_ERROR ? rc : ZEL_SUCCESS;
}

ZEL_RESULT_T upload(ZEL_CONNECTION_T* connection, const Upload& set) {
    ZEL_TRY(clearNames(connection, set.zoneDeletions));
    ZEL_TRY(clearNames(connection, set.aliasDeletions));
    if (const ZEL_RESULT_T rc =
            zel_smlrawRemoveZoneset(connection, set.name.c_str(), zel_fzs_orphan_policy_remove);
        rc != ZEL_SUCCESS && rc != ZEL_ERR_ZONESET_NOT_FOUND) {
        return rc;
    }
    ZEL_TRY(
        zel_smlSetAttribute(connection, key("Cmd.Zoning.ZoneSet.%s.Create", set.name.c_str()).text.c_str()));
    ZEL_TRY(sendGroup(connection, set.aliases));
    if (set.zones.size() != set.expectedZoneCommands) {
        error(ZEL_ERR_FAILED, "zel_smlAddZoneset", "mg->cmdcount mismatch: calc %d vs actual %d.",
              static_cast<int>(set.expectedZoneCommands), static_cast<int>(set.zones.size()));
    }
    return sendGroup(connection, set.zones);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlrawRemoveZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName,
                                             zel_fzs_orphan_policy orphanPolicy) {
    std::vector<std::string> zones;
    ZEL_TRY(zel::fzs::zonesetZones(pConnection, zonesetName, zones));
    ZEL_TRY(zel_smlSetAttribute(pConnection, key("Cmd.Zoning.ZoneSet.%s.Delete", zonesetName).text.c_str()));
    if (orphanPolicy != zel_fzs_orphan_policy_remove || zones.empty()) return ZEL_SUCCESS;
    zel::sml::GroupPtr probes(zel_smlMgCreate(ZEL_MGT_SMLGET, static_cast<int>(zones.size())));
    if (!probes) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (const std::string& zone : zones)
        ZEL_TRY(zel_smlMgAddCommand(probes.get(),
                                    key("Oper.Zoning.Zone.%s.FirstZoneSet", zone.c_str()).text.c_str()));
    ZEL_TRY(zel_smlMgExchange(pConnection, probes.get(), zel::fzs::kGroupTimeoutMs));
    std::vector<std::string> orphans;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(probes.get(), static_cast<int>(i));
        // The end of the list of zone sets holding the zone: none holds it any more.
        if (response != nullptr && zel_smlCnvToZELError(response->errorCode) == ZEL_ERR_SML_END_OF_LIST)
            orphans.push_back(key("Cmd.Zoning.Zone.%s.Delete", zones[i].c_str()).text);
    }
    return sendGroup(pConnection, orphans);
}

ZEL_API ZEL_RESULT_T zel_smlAddZoneset(ZEL_CONNECTION_T* pConnection, ZEL_FZS_ZONESET_T zoneset) {
    ZEL_FZS_ZONESET_NAME_T name{};
    ZEL_TRY(zel_ZonesetGetName(zoneset, &name));
    Upload set;
    ZEL_TRY(compose(*static_cast<zel_zoneset_s*>(zoneset),
                    zel_connGetRevision(pConnection) >= zel::fzs::kZoneTypeRevision, set));
    return zel::fzs::zoningEdit(pConnection, [&] { return upload(pConnection, set); });
}

ZEL_API ZEL_RESULT_T zel_smlActivateZoneset(ZEL_CONNECTION_T* pConnection, const char* zonesetName) {
    return zel::withAdmin(pConnection, [&] {
        zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, 1));
        if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        ZEL_TRY(zel_smlMgAddCommand(group.get(),
                                    key("Cmd.Zoning.ZoneSet.%s.Activate", zonesetName).text.c_str()));
        ZEL_TRY(zel_smlMgExchange(pConnection, group.get(), kActivateTimeoutMs));
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group.get(), 0);
        return response == nullptr ? ZEL_ERR_MISSING_SML_RESPONSE : zel_smlCnvToZELError(response->errorCode);
    });
}

ZEL_API ZEL_RESULT_T zel_smlDeactivateZoneset(ZEL_CONNECTION_T* pConnection) {
    return zel::commandUnderAdmin(pConnection, "Cmd.Zoning.ZoneSet.Deactivate");
}

ZEL_API ZEL_RESULT_T zel_fzsAddZoneset(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONESET_T zoneset) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(zoneset, "zoneset"));
        ZEL_TRY(call.value(isValidObject(zoneset, zel_zoneset_s::kKey) != 0, "zoneset invalid"));
        ZEL_TRY(call.notDeferred());
        return zel_smlAddZoneset(hSwitch, zoneset);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsActivateZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName) {
    return zel::fzs::nameChange(__func__, hSwitch, zonesetName, "zonesetName",
                                [&] { return zel_smlActivateZoneset(hSwitch, zonesetName); });
}

ZEL_API ZEL_RESULT_T zel_fzsDeactivateZoneset(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        return zel_smlDeactivateZoneset(hSwitch);
    });
}

}  // extern "C"
