// The batched read of port configurations, the values in force or the factory defaults, for every port
// of a list in one query group.
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "port/zel_portobj_batch.h"
#include "sml/zel_smlcnv.h"

namespace zel::portobj {
namespace {

constexpr std::size_t kMaxSymbolicName = 32;

// What the reading of one port carries from one key to the next.
struct PortRead {
    ZEL_PORTCFG_T* cfg;
    ZEL_RESULT_T& entry;
    std::optional<int32_t> npivUpperBound;
};

using Store = void (*)(PortRead& port, const char* value);
using OnFailure = void (*)(PortRead& port, ZEL_RESULT_T rc);

// One key of the read. The two tables name the same fields; only the credit keys stand in another order.
struct Row {
    const char* key;
    Store store;
    OnFailure onFailure;
};

void recordFirst(PortRead& port, ZEL_RESULT_T rc) {
    firstCode(port.entry, rc);
}
void recordUnlessUnknown(PortRead& port, ZEL_RESULT_T rc) {
    if (rc != ZEL_ERR_BAD_SML_CMD) firstCode(port.entry, rc);
}

// A decimal (or base-0) number into a field; a bad number gives 38.
template <ZEL_PORTCFG_T* (*Set)(ZEL_PORTCFG_T*, int), int Base = 10>
void storeNumber(PortRead& port, const char* value) {
    if (const std::optional<int32_t> n = signedNumber(value, Base)) {
        Set(port.cfg, *n);
    } else {
        firstCode(port.entry, ZEL_ERR_INVALID_RESPONSE);
    }
}

template <ZEL_PORTCFG_T* (*Set)(ZEL_PORTCFG_T*, ZEL_FLAG_T)>
void storeFlag(PortRead& port, const char* value) {
    Set(port.cfg, zel_smlCnvToZELFlag(value));
}

// A failed read that the switch gives for ports without the setting: the field takes a fixed value.
template <ZEL_PORTCFG_T* (*Set)(ZEL_PORTCFG_T*, ZEL_FLAG_T), ZEL_FLAG_T Value>
void flagInstead(PortRead& port, ZEL_RESULT_T) {
    Set(port.cfg, Value);
}

void storeName(PortRead& port, const char* value) {
    if (std::string_view(value).size() > kMaxSymbolicName)
        return firstCode(port.entry, ZEL_ERR_INVALID_RESPONSE);
    if (zel_PortCfgSetSymbolicName(port.cfg, value) == nullptr)
        firstCode(port.entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
}

void storeState(PortRead& port, const char* value) {
    zel_PortCfgSetState(port.cfg, zel_smlCnvToZELPortState(value));
}
void storeType(PortRead& port, const char* value) {
    zel_PortCfgSetType(port.cfg, zel_smlCnvToZELPortType(value));
}
void storeLinkSpeed(PortRead& port, const char* value) {
    zel_PortCfgSetLinkSpeed(port.cfg, zel_smlCnvToZELLinkSpeed(value));
}
void storeEthLinkSpeed(PortRead& port, const char* value) {
    zel_PortCfgSetEthLinkSpeed(port.cfg, zel_smlCnvToZELLinkSpeed(value));
}
void storeISLSecurity(PortRead& port, const char* value) {
    zel_PortCfgSetISLSecurity(port.cfg, zel_smlCnvToZELISLSecurity(value));
}
void storeMFS(PortRead& port, const char* value) {
    zel_PortCfgSetMFSMode(port.cfg,
                          zel_smlCnvToZELBoolean(value) == ZEL_TRUE ? ZEL_MFS_FULL_LOCK : ZEL_MFS_NORMAL);
}
void storeRSCN(PortRead& port, const char* value) {
    zel_PortCfgSetIOStreamGuardMode(port.cfg, zel_smlCnvRSCNToZELIOStreamGuardMode(value));
}
void storeLoadBalance(PortRead& port, const char* value) {
    zel_PortCfgSetAutoLoadBalance(port.cfg, zel_smlCnvToTFBalancing(value));
}

void noExtendedCredit(PortRead& port, ZEL_RESULT_T) {
    zel_PortCfgSetExtendedCredit(port.cfg, 0);
}

// A TF port map; a text without ports gives 38, which the backup map lets replace an earlier failure.
template <ZEL_PORTCFG_T* (*Set)(ZEL_PORTCFG_T*, int, const uint16_t*), bool ReplaceOnNoPorts>
void storeMap(PortRead& port, const char* value) {
    std::vector<uint16_t> ports;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (!readPortList(value, ports, rc)) {
        if (rc == ZEL_ERR_INVALID_RESPONSE && ReplaceOnNoPorts) return replace(port.entry, rc);
        return firstCode(port.entry, rc);
    }
    if (Set(port.cfg, static_cast<int>(ports.size()), ports.data()) == nullptr) {
        firstCode(port.entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
    }
}

template <ZEL_PORTCFG_T* (*Set)(ZEL_PORTCFG_T*, int, const uint16_t*)>
void mapOnFailure(PortRead& port, ZEL_RESULT_T rc) {
    if (rc == ZEL_ERR_BAD_SML_CMD) {
        Set(port.cfg, 0, nullptr);
    } else {
        firstCode(port.entry, rc);
    }
}

void storeUpperBound(PortRead& port, const char* value) {
    port.npivUpperBound = signedNumber(value, 10);
    if (!port.npivUpperBound) firstCode(port.entry, ZEL_ERR_INVALID_RESPONSE);
}
void noUpperBound(PortRead& port, ZEL_RESULT_T) {
    port.npivUpperBound.reset();
}

// "None" is no limit: the upper bound when the switch gave one, else the field stays nil, since 0 would
// read (and be written back) as a limit of no logins at all.
void storeNPIV(PortRead& port, const char* value) {
    if (std::string_view(value) == "None") {
        if (port.npivUpperBound && *port.npivUpperBound >= 0) {
            zel_PortCfgSetMaxNPIVConnections(port.cfg, *port.npivUpperBound);
        }
        return;
    }
    storeNumber<zel_PortCfgSetMaxNPIVConnections>(port, value);
}

constexpr OnFailure first = recordFirst;

const Row kConfigRows[] = {
    {"Config.UserPort.0.%d.SymPortName", storeName, first},
    {"Config.UserPort.0.%d.AdminState", storeState, first},
    {"Config.UserPort.0.%d.Type", storeType, first},
    {"Config.UserPort.0.%d.LinkSpeed", storeLinkSpeed, first},
    {"Config.UserPort.0.%d.BBCredit", storeNumber<zel_PortCfgSetBBCredit>, first},
    {"Config.UserPort.0.%d.ExtCredit", storeNumber<zel_PortCfgSetExtendedCredit>, noExtendedCredit},
    {"Config.UserPort.0.%d.ISLSecurity", storeISLSecurity, first},
    {"Config.UserPort.0.%d.ALFairness", storeFlag<zel_PortCfgSetALFairness>, first},
    {"Config.UserPort.0.%d.ARB_FF", storeFlag<zel_PortCfgSetARB_FF>, first},
    {"Config.UserPort.0.%d.LCFEnable", storeFlag<zel_PortCfgSetLCFEnable>, first},
    {"Config.UserPort.0.%d.MFSEnable", storeMFS, first},
    {"Config.UserPort.0.%d.MFS_TOV", storeNumber<zel_PortCfgSetMFS_TOV>, first},
    {"Config.UserPort.0.%d.NoClose", storeFlag<zel_PortCfgSetNoClose>, first},
    {"Config.UserPort.0.%d.VIEnable", storeFlag<zel_PortCfgSetVIEnable>, first},
    {"Config.UserPort.0.%d.RSCNEnable", storeRSCN, first},
    {"Config.UserPort.0.%d.MSEnable", storeFlag<zel_PortCfgSetMSEnable>, first},
    {"Config.UserPort.0.%d.FANEnable", storeFlag<zel_PortCfgSetFANEnable>, first},
    {"Config.UserPort.0.%d.ScanEnable", storeFlag<zel_PortCfgSetScanEnable>,
     flagInstead<zel_PortCfgSetScanEnable, ZEL_FLAG_FALSE>},
    {"Config.UserPort.0.%d.PDiscEnable", storeFlag<zel_PortCfgSetPDiscEnable>,
     flagInstead<zel_PortCfgSetPDiscEnable, ZEL_FLAG_TRUE>},
    {"Config.UserPort.0.%d.AutoPerfTuning", storeFlag<zel_PortCfgSetAutoPerfTuning>,
     flagInstead<zel_PortCfgSetAutoPerfTuning, ZEL_FLAG_FALSE>},
    {"Config.UserPort.0.%d.PrimaryTFPortMap", storeMap<zel_PortCfgSetPrimaryTFMap, false>,
     mapOnFailure<zel_PortCfgSetPrimaryTFMap>},
    {"Config.UserPort.0.%d.BackupTFPortMap", storeMap<zel_PortCfgSetBackupTFMap, true>,
     mapOnFailure<zel_PortCfgSetBackupTFMap>},
    {"UpperRange.UserPort.0.%d.MaxNPIVConnections", storeUpperBound, noUpperBound},
    {"Config.UserPort.0.%d.MaxNPIVConnections", storeNPIV, first},
    {"Config.UserPort.0.%d.AutoLoadBalance", storeLoadBalance, first},
    {"Config.UserPort.0.%d.EthLinkSpeed", storeEthLinkSpeed, recordUnlessUnknown},
    {"Config.UserPort.0.%d.PfcPriority", storeNumber<zel_PortCfgSetPFCPriority, 0>, recordUnlessUnknown},
};

const Row kDefaultRows[] = {
    {"Default.UserPort.0.%d.SymPortName", storeName, first},
    {"Default.UserPort.0.%d.AdminState", storeState, first},
    {"Default.UserPort.0.%d.Type", storeType, first},
    {"Default.UserPort.0.%d.LinkSpeed", storeLinkSpeed, first},
    {"Default.UserPort.0.%d.ExtCredit", storeNumber<zel_PortCfgSetExtendedCredit>, noExtendedCredit},
    {"Default.UserPort.0.%d.BBCredit", storeNumber<zel_PortCfgSetBBCredit>, first},
    {"Default.UserPort.0.%d.ISLSecurity", storeISLSecurity, first},
    {"Default.UserPort.0.%d.ALFairness", storeFlag<zel_PortCfgSetALFairness>, first},
    {"Default.UserPort.0.%d.ARB_FF", storeFlag<zel_PortCfgSetARB_FF>, first},
    {"Default.UserPort.0.%d.LCFEnable", storeFlag<zel_PortCfgSetLCFEnable>, first},
    {"Default.UserPort.0.%d.MFSEnable", storeMFS, first},
    {"Default.UserPort.0.%d.MFS_TOV", storeNumber<zel_PortCfgSetMFS_TOV>, first},
    {"Default.UserPort.0.%d.NoClose", storeFlag<zel_PortCfgSetNoClose>, first},
    {"Default.UserPort.0.%d.VIEnable", storeFlag<zel_PortCfgSetVIEnable>, first},
    {"Default.UserPort.0.%d.RSCNEnable", storeRSCN, first},
    {"Default.UserPort.0.%d.MSEnable", storeFlag<zel_PortCfgSetMSEnable>, first},
    {"Default.UserPort.0.%d.FANEnable", storeFlag<zel_PortCfgSetFANEnable>, first},
    {"Default.UserPort.0.%d.ScanEnable", storeFlag<zel_PortCfgSetScanEnable>,
     flagInstead<zel_PortCfgSetScanEnable, ZEL_FLAG_FALSE>},
    {"Default.UserPort.0.%d.PDiscEnable", storeFlag<zel_PortCfgSetPDiscEnable>,
     flagInstead<zel_PortCfgSetPDiscEnable, ZEL_FLAG_TRUE>},
    {"Default.UserPort.0.%d.AutoPerfTuning", storeFlag<zel_PortCfgSetAutoPerfTuning>,
     flagInstead<zel_PortCfgSetAutoPerfTuning, ZEL_FLAG_FALSE>},
    {"Default.UserPort.0.%d.PrimaryTFPortMap", storeMap<zel_PortCfgSetPrimaryTFMap, false>,
     mapOnFailure<zel_PortCfgSetPrimaryTFMap>},
    {"Default.UserPort.0.%d.BackupTFPortMap", storeMap<zel_PortCfgSetBackupTFMap, true>,
     mapOnFailure<zel_PortCfgSetBackupTFMap>},
    {"UpperRange.UserPort.0.%d.MaxNPIVConnections", storeUpperBound, noUpperBound},
    {"Default.UserPort.0.%d.MaxNPIVConnections", storeNPIV, first},
    {"Default.UserPort.0.%d.AutoLoadBalance", storeLoadBalance, first},
    {"Default.UserPort.0.%d.EthLinkSpeed", storeEthLinkSpeed, recordUnlessUnknown},
    {"Default.UserPort.0.%d.PfcPriority", storeNumber<zel_PortCfgSetPFCPriority, 0>, recordUnlessUnknown},
};

// The last two rows of each table are asked only of a switch with FCoE.
constexpr std::size_t kGeneralRows = 25;
constexpr std::size_t kFcoeRows = 27;
static_assert(std::size(kConfigRows) == kFcoeRows && std::size(kDefaultRows) == kFcoeRows);

}  // namespace
}  // namespace zel::portobj

ZEL_API ZEL_RESULT_T zel_smlPortCfgGet(ZEL_CONNECTION_T* pConnection, int defaults, size_t count,
                                       ZEL_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    using namespace zel::portobj;
    const bool fcoe = zel_connCheckFeature(pConnection, ZEL_SF_FCOE) == ZEL_SUCCESS;
    const std::span<const Row> rows = std::span<const Row>(defaults != 0 ? kDefaultRows : kConfigRows)
                                          .first(fcoe ? kFcoeRows : kGeneralRows);
    std::vector<const char*> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) keys.push_back(row.key);
    const ZEL_RESULT_T rc =
        readBatch(pConnection, count, cfgList, rcList, keys,
                  [&](std::size_t, ZEL_PORTCFG_T* cfg, PortAnswers answers, ZEL_RESULT_T& entry) {
                      PortRead port{cfg, entry, std::nullopt};
                      for (std::size_t k = 0; k < rows.size(); ++k) {
                          const ZEL_RESULT_T answered = answers[k].result();
                          if (answered == ZEL_SUCCESS) {
                              rows[k].store(port, answers[k].text());
                          } else {
                              rows[k].onFailure(port, answered);
                          }
                      }
                      return true;
                  });
    return batchResult(rc, count, rcList);
}

ZEL_API ZEL_RESULT_T zel_swPortCfgGet(ZEL_SWITCH_HANDLE_T hSwitch, int defaults, size_t count,
                                      ZEL_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(zel::portobj::checkLists(call, count, cfgList, "cfgList", rcList));
        return zel_smlPortCfgGet(hSwitch, defaults, count, cfgList, rcList);
    });
}
