// The batched port configuration write: every field the objects hold, in one configuration transaction of
// the switch database, and each refusal of the switch traced back to the object whose command it was.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/zel_admin.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "port/zel_portobj_batch.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "zel/convert.h"

namespace zel::portobj {
namespace {

// Room per object in the group: one command per field.
constexpr std::size_t kCommandsPerPort = 28;
constexpr unsigned int kScanRevision = 0x01050100;
constexpr unsigned int kPDiscRevision = 0x03000000;
constexpr unsigned int kAutoPerfTuningRevision = 0x04010000;
// The position of the port number in a port command ("Config.UserPort.0.<port>.<key>.<value>").
constexpr std::size_t kPortField = 4;
// A port number and its comma in a port list.
constexpr std::size_t kMaxPortText = 6;

using fields::Facts;

// What one field sends: nothing, a value, or the refusal of its own check.
struct Setting {
    bool send = false;
    ZEL_RESULT_T refused = ZEL_SUCCESS;
    std::string value;

    static Setting none() { return {}; }
    static Setting of(std::string text) { return {true, ZEL_SUCCESS, std::move(text)}; }
    static Setting refuse(ZEL_RESULT_T rc) { return {false, rc, {}}; }
};

using Compose = Setting (*)(const ZEL_PORTCFG_T* cfg, const Facts& sw);

struct Row {
    const char* key;  // the command before its value, with the port as %d
    Compose compose;
    // A command too long to travel: refused whole, never cut.
    ZEL_RESULT_T tooLong = ZEL_ERR_INVALID_SML_CMD_LEN;
};

template <typename T>
using Getter = T (*)(const ZEL_PORTCFG_T*);

template <Getter<ZEL_FLAG_T> Get>
Setting flag(const ZEL_PORTCFG_T* cfg, const Facts&) {
    const ZEL_FLAG_T value = Get(cfg);
    return value == ZEL_FLAG_UNKNOWN ? Setting::none() : Setting::of(zel_smlCnvFromZELFlag(value));
}

// A flag that older firmware does not take.
template <Getter<ZEL_FLAG_T> Get, unsigned int Revision>
Setting flagFrom(const ZEL_PORTCFG_T* cfg, const Facts& sw) {
    if (Get(cfg) == ZEL_FLAG_UNKNOWN) return Setting::none();
    if (sw.revision < Revision) return Setting::refuse(ZEL_ERR_COMMAND_NOT_SUPPORTED);
    return flag<Get>(cfg, sw);
}

template <Getter<int> Get>
Setting count(const ZEL_PORTCFG_T* cfg, const Facts&) {
    const int value = Get(cfg);
    return value < 0 ? Setting::none() : Setting::of(std::to_string(value));
}

template <typename T, Getter<T> Get, const char* (*Text)(T)>
Setting choice(const ZEL_PORTCFG_T* cfg, const Facts&) {
    const T value = Get(cfg);
    return value == T{} ? Setting::none() : Setting::of(Text(value));
}

Setting extendedCredit(const ZEL_PORTCFG_T* cfg, const Facts& sw) {
    if (zel_PortCfgExtendedCredit(cfg) < 0) return Setting::none();
    if (!sw.has(ZEL_SF_EXTENDED_CREDITS)) return Setting::refuse(ZEL_ERR_COMMAND_NOT_SUPPORTED);
    return count<zel_PortCfgExtendedCredit>(cfg, sw);
}

Setting mfs(const ZEL_PORTCFG_T* cfg, const Facts&) {
    switch (zel_PortCfgMFSMode(cfg)) {
        case ZEL_MFS_UNKNOWN:
            return Setting::none();
        case ZEL_MFS_NORMAL:
            return Setting::of("False");
        case ZEL_MFS_FULL_LOCK:
        case ZEL_MFS_PARTIAL_LOCK:
            return Setting::of("True");
        default:
            return Setting::refuse(ZEL_ERR_INVALID_VALUE);
    }
}

// The name is the client's own text: a ";" in it would start a command of its own under admin mode.
Setting name(const ZEL_PORTCFG_T* cfg, const Facts&) {
    const char* text = zel_PortCfgSymbolicName(cfg);
    if (text == nullptr) return Setting::none();
    if (std::strchr(text, ';') != nullptr) return Setting::refuse(ZEL_ERR_INVALID_VALUE);
    return Setting::of(text);
}

// An empty map clears the switch's map with ".None"; a port that is set to a type without TF maps
// sends nothing for it, while one whose type is left alone does clear it.
template <Getter<int> Count, Getter<const uint16_t*> Items>
Setting map(const ZEL_PORTCFG_T* cfg, const Facts&) {
    const int n = Count(cfg);
    if (n < 0) return Setting::none();
    if (n == 0) {
        const ZEL_PORTTYPE_T type = zel_PortCfgType(cfg);
        const bool clears = type == ZEL_PORTTYPE_TH || type == ZEL_PORTTYPE_F || type == ZEL_PORTTYPE_UNKNOWN;
        return clears ? Setting::of("None") : Setting::none();
    }
    // More ports than any command can carry.
    if (n > static_cast<int>(sml::kMaxCommand)) return Setting::refuse(ZEL_ERR_INVALID_VALUE);
    std::string ports(static_cast<std::size_t>(n) * kMaxPortText + 1, '\0');
    const int length = zel_portArrayToStr(ports.data(), static_cast<unsigned int>(ports.size()), Items(cfg),
                                          static_cast<uint16_t>(n));
    if (length < 0 || static_cast<std::size_t>(length) >= ports.size())
        return Setting::refuse(ZEL_ERR_INVALID_VALUE);
    ports.resize(static_cast<std::size_t>(length));
    return Setting::of(std::move(ports));
}

const Row kRows[] = {
    {"Config.UserPort.0.%d.SymPortName", name},
    {"Config.UserPort.0.%d.AdminState",
     choice<ZEL_PORTSTATE_T, zel_PortCfgState, zel_smlCnvFromZELPortState>},
    {"Config.UserPort.0.%d.Type", choice<ZEL_PORTTYPE_T, zel_PortCfgType, zel_smlCnvFromZELPortType>},
    {"Config.UserPort.0.%d.LinkSpeed",
     choice<ZEL_LINKSPEED_T, zel_PortCfgLinkSpeed, zel_smlCnvFromZELLinkSpeed>},
    {"Config.UserPort.0.%d.ExtCredit", extendedCredit},
    {"Config.UserPort.0.%d.BBCredit", count<zel_PortCfgBBCredit>},
    {"Config.UserPort.0.%d.ISLSecurity",
     choice<ZEL_ISLSECURITY_T, zel_PortCfgISLSecurity, zel_smlCnvFromZELISLSecurity>},
    {"Config.UserPort.0.%d.ALFairness", flag<zel_PortCfgALFairness>},
    {"Config.UserPort.0.%d.ARB_FF", flag<zel_PortCfgARB_FF>},
    {"Config.UserPort.0.%d.LCFEnable", flag<zel_PortCfgLCFEnable>},
    {"Config.UserPort.0.%d.MFSEnable", mfs},
    {"Config.UserPort.0.%d.MFS_TOV", count<zel_PortCfgMFS_TOV>},
    {"Config.UserPort.0.%d.NoClose", flag<zel_PortCfgNoClose>},
    {"Config.UserPort.0.%d.VIEnable", flag<zel_PortCfgVIEnable>},
    {"Config.UserPort.0.%d.RSCNEnable",
     choice<ZEL_IOSG_MODE_T, zel_PortCfgIOStreamGuardMode, zel_smlCnvRSCNFromZELIOStreamGuardMode>},
    {"Config.UserPort.0.%d.MSEnable", flag<zel_PortCfgMSEnable>},
    {"Config.UserPort.0.%d.FANEnable", flag<zel_PortCfgFANEnable>},
    {"Config.UserPort.0.%d.ScanEnable", flagFrom<zel_PortCfgScanEnable, kScanRevision>},
    {"Config.UserPort.0.%d.PDiscEnable", flagFrom<zel_PortCfgPDiscEnable, kPDiscRevision>},
    {"Config.UserPort.0.%d.AutoPerfTuning", flagFrom<zel_PortCfgAutoPerfTuning, kAutoPerfTuningRevision>},
    {"Config.UserPort.0.%d.PrimaryTFPortMap", map<zel_PortCfgPrimaryTFMapCount, zel_PortCfgPrimaryTFMap>,
     ZEL_ERR_INVALID_VALUE},
    {"Config.UserPort.0.%d.BackupTFPortMap", map<zel_PortCfgBackupTFMapCount, zel_PortCfgBackupTFMap>,
     ZEL_ERR_INVALID_VALUE},
    {"Config.UserPort.0.%d.EthLinkSpeed",
     choice<ZEL_LINKSPEED_T, zel_PortCfgEthLinkSpeed, zel_smlCnvFromZELLinkSpeed>},
    {"Config.UserPort.0.%d.PfcPriority", count<zel_PortCfgPFCPriority>},
    {"Config.UserPort.0.%d.MaxNPIVConnections", count<zel_PortCfgMaxNPIVConnections>},
    {"Config.UserPort.0.%d.AutoLoadBalance",
     choice<ZEL_TF_BALANCING_T, zel_PortCfgAutoLoadBalance, zel_smlCnvFromTFBalancing>},
};

struct GroupDeleter {
    void operator()(ZEL_SML_MSGGROUP_T* group) const { zel_smlMgFree(group); }
};
using Group = std::unique_ptr<ZEL_SML_MSGGROUP_T, GroupDeleter>;

// Adds every setting of one object; the first refusal, of a field's own check or of the group, is the
// result.
ZEL_RESULT_T addSettings(ZEL_SML_MSGGROUP_T* group, const ZEL_PORTCFG_T* cfg, const Facts& sw, int& added) {
    const int port = zel_PortCfgPort(cfg);
    for (const Row& row : kRows) {
        const Setting setting = row.compose(cfg, sw);
        ZEL_TRY(setting.refused);
        if (!setting.send) continue;
        const std::string command = fields::fill(row.key, {port}) + "." + setting.value;
        if (command.size() > sml::kMaxPackedCommand) return row.tooLong;
        ZEL_TRY(zel_smlMgAddCommand(group, command.c_str()));
        ++added;
    }
    return ZEL_SUCCESS;
}

// Gives each refused port command's error to the objects of its port that have none yet. The port is
// the command's whole fourth field; the admin request and the edit command carry none.
void attributeRefusals(ZEL_SML_MSGGROUP_T* group, std::size_t count, ZEL_PORTCFG_T** cfgList,
                       ZEL_RESULT_T* rcList) {
    for (int i = 0; i < group->rspcount && i < group->cmdcount; ++i) {
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group, i);
        if (response == nullptr || response->errorCode == 0) continue;
        char field[sml::kMaxCommand + 1];
        if (zel_smlGetField(field, sizeof field, zel_smlMgGetCommand(group, i), kPortField) == nullptr)
            continue;
        const std::optional<uint32_t> port = numbers::toUInt32(field, 10);
        if (!port) continue;
        const ZEL_RESULT_T refusal = zel_smlCnvToZELError(response->errorCode);
        for (std::size_t k = 0; k < count; ++k) {
            if (zel_PortCfgPort(cfgList[k]) == *port) firstCode(rcList[k], refusal);
        }
    }
}

}  // namespace
}  // namespace zel::portobj

ZEL_API ZEL_RESULT_T zel_smlPortCfgSet(ZEL_CONNECTION_T* pConnection, size_t count, ZEL_PORTCFG_T** cfgList,
                                       ZEL_RESULT_T* rcList) {
    using namespace zel::portobj;
    for (std::size_t i = 0; i < count; ++i) rcList[i] = ZEL_SUCCESS;
    int inDeferred = 0;
    if (const ZEL_RESULT_T rc = zel_mgmtIsDeferredModeActive(pConnection, &inDeferred); rc != ZEL_SUCCESS) {
        zel::trace::error(rc, __func__, "Failed to determine deferred state");
        return rc;
    }
    if (count > static_cast<std::size_t>(INT32_MAX) / kCommandsPerPort - 2) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const Group group{
        zel_smlMgCreateCfgSet(inDeferred == 0 ? 1 : 0, static_cast<int>(count * kCommandsPerPort))};
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    if (const char* edit = zel_mgmtGetSMLEdit(pConnection, ZEL_MGMT_SWITCH_DB); edit != nullptr) {
        if (const ZEL_RESULT_T rc = zel_smlMgAddCommand(group.get(), edit); rc != ZEL_SUCCESS) {
            zel::trace::error(rc, __func__, "Adding EditConfig to message group");
            return rc;
        }
    }
    const Facts sw = zel::fields::factsOf(pConnection);
    int added = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (const ZEL_RESULT_T rc = addSettings(group.get(), cfgList[i], sw, added); rc != ZEL_SUCCESS) {
            rcList[i] = rc;
            return rc;
        }
    }
    if (added == 0) return ZEL_SUCCESS;
    // Admin mode held by another operation of this connection is not this call's to save or release.
    ZEL_TRY(zel_mgmtRequestAdminWithoutSwitch(pConnection));
    const ZEL_RESULT_T rc = zel_smlCfgSetTransaction(pConnection, group.get(), zel::Query::kDefaultTimeoutMs);
    if (rc != ZEL_SUCCESS) attributeRefusals(group.get(), count, cfgList, rcList);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_swPortCfgSet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count, ZEL_PORTCFG_T** cfgList,
                                      ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(zel::portobj::checkLists(call, count, cfgList, "cfgList", rcList));
        return zel_smlPortCfgSet(hSwitch, count, cfgList, rcList);
    });
}
