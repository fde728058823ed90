// The batched read of port configuration capabilities: option lists, speed lists and the switch's own
// rules for its operating mode, platform and features, for every port of a list in one query group.
#include <array>
#include <new>
#include <string>

#include "port/zel_portobj_batch.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"

namespace zel::portobj {
namespace {

// The keys of one port, in command order; the MFS lock key is switch-wide and asked for every port.
enum CapsKey : std::size_t {
    kAdminStates,
    kTypes,
    kSpeeds,
    kLCF,
    kVI,
    kMFSHard,
    kMFS,
    kAutoPerfTuning,
    kRSCN,
    kMS,
    kScan,
    kALFairness,
    kARB_FF,
    kNoClose,
    kPDisc,
    kFAN,
    kEthSpeeds,
    kCapsKeys
};

constexpr std::array<const char*, kCapsKeys> kKeys = {
    "Options.UserPort.0.%d.AdminState",      "Options.UserPort.0.%d.Type",
    "Oper.UserPort.0.%d.SpeedsSupported",    "Options.UserPort.0.%d.LCFEnable",
    "Options.UserPort.0.%d.VIEnable",        "Config.Switch.MFSHardEnable",
    "Options.UserPort.0.%d.MFSEnable",       "Options.UserPort.0.%d.AutoPerfTuning",
    "Options.UserPort.0.%d.RSCNEnable",      "Options.UserPort.0.%d.MSEnable",
    "Options.UserPort.0.%d.ScanEnable",      "Options.UserPort.0.%d.ALFairness",
    "Options.UserPort.0.%d.ARB_FF",          "Options.UserPort.0.%d.NoClose",
    "Options.UserPort.0.%d.PDiscEnable",     "Options.UserPort.0.%d.FANEnable",
    "Oper.UserPort.0.%d.EthSpeedsSupported",
};

constexpr int kMaxSymbolicNameLen = 32;
constexpr std::size_t kMaxSpeeds = 32;

using fields::Facts;

using EditSetter = ZEL_PORTCAPS_T* (*)(ZEL_PORTCAPS_T*, ZEL_FLAG_T);

// The Edit flags that follow from an option list, with their keys.
struct EditRow {
    CapsKey key;
    EditSetter set;
};
constexpr EditRow kEditRows[] = {
    {kLCF, zel_PortCapsSetEditLCFEnable},
    {kVI, zel_PortCapsSetEditVIEnable},
    {kAutoPerfTuning, zel_PortCapsSetEditAutoPerfTuning},
    {kMS, zel_PortCapsSetEditMSEnable},
    {kScan, zel_PortCapsSetEditScanEnable},
    {kALFairness, zel_PortCapsSetEditALFairness},
    {kARB_FF, zel_PortCapsSetEditARB_FF},
    {kNoClose, zel_PortCapsSetEditNoClose},
    {kFAN, zel_PortCapsSetEditFANEnable},
};

// Changeable when the switch offers at least two values.
ZEL_FLAG_T offersChoice(const Answer& answer) {
    return std::string_view(answer.text()).find(',') != std::string_view::npos ? ZEL_FLAG_TRUE
                                                                               : ZEL_FLAG_FALSE;
}

// The admin-state or port-type options: every item must convert, else the list is not set (38).
template <typename T, typename Convert, typename Set>
void readOptionList(const Answer& answer, ZEL_PORTCAPS_T* caps, ZEL_RESULT_T& entry, Convert convert,
                    Set set) {
    if (const ZEL_RESULT_T rc = answer.result(); rc != ZEL_SUCCESS) return firstCode(entry, rc);
    try {
        std::vector<T> values;
        bool converted = true;
        forEachItem(
            answer.text(),
            [&](std::string_view part) {
                const T value = converted ? convert(std::string(part).c_str()) : T{};
                if (value == T{}) converted = false;
                if (converted) values.push_back(value);
            },
            EmptyItems::Kept);
        if (!converted) return firstCode(entry, ZEL_ERR_INVALID_RESPONSE);
        if (set(caps, static_cast<int>(values.size()), values.data()) == nullptr) {
            firstCode(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
        }
    } catch (const std::bad_alloc&) {
        firstCode(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
    }
}

// The MFS modes; false when the scratch array could not be had, which ends the filling of the list.
bool readMFSModes(const Answer& answer, bool hardLock, ZEL_PORTCAPS_T* caps, ZEL_RESULT_T& entry) {
    const ZEL_RESULT_T rc = answer.result();
    if (rc == ZEL_ERR_BAD_SML_CMD) {
        zel_PortCapsSetMFSModes(caps, 0, nullptr);
        return true;
    }
    if (rc != ZEL_SUCCESS) {
        replace(entry, rc);
        return true;
    }
    try {
        std::vector<ZEL_MFS_MODE_T> modes;
        bool emptyItem = false;
        forEachItem(
            answer.text(),
            [&](std::string_view part) {
                emptyItem = emptyItem || part.empty();
                const bool locked = zel_smlCnvToZELBoolean(std::string(part).c_str()) == ZEL_TRUE;
                modes.push_back(!locked    ? ZEL_MFS_NORMAL
                                : hardLock ? ZEL_MFS_FULL_LOCK
                                           : ZEL_MFS_PARTIAL_LOCK);
            },
            EmptyItems::Kept);
        if (modes.empty() || emptyItem) {
            replace(entry, ZEL_ERR_INVALID_RESPONSE);
            return true;
        }
        if (zel_PortCapsSetMFSModes(caps, static_cast<int>(modes.size()), modes.data()) == nullptr) {
            replace(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
            return false;
        }
    } catch (const std::bad_alloc&) {
        replace(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
        return false;
    }
    return true;
}

void readIOStreamGuardModes(const Answer& answer, const Facts& sw, ZEL_PORTCAPS_T* caps,
                            ZEL_RESULT_T& entry) {
    const ZEL_RESULT_T rc = answer.result();
    if (rc == ZEL_ERR_BAD_SML_CMD) {
        const ZEL_IOSG_MODE_T both[] = {ZEL_IOSG_ENABLE, ZEL_IOSG_DISABLE};
        if (zel_PortCapsSetIOStreamGuardModes(caps, 2, both) == nullptr)
            replace(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
        return;
    }
    if (rc != ZEL_SUCCESS) return replace(entry, rc);
    try {
        std::vector<ZEL_IOSG_MODE_T> modes;
        bool emptyItem = false;
        forEachItem(
            answer.text(),
            [&](std::string_view part) {
                emptyItem = emptyItem || part.empty();
                const ZEL_IOSG_MODE_T mode = zel_smlCnvRSCNToZELIOStreamGuardMode(std::string(part).c_str());
                if (mode == ZEL_IOSG_AUTO && !sw.has(ZEL_SF_AUTO_IO_SG)) return;
                if (mode == ZEL_IOSG_ENABLE && sw.mode == ZEL_OM_HARVON) return;
                modes.push_back(mode);
            },
            EmptyItems::Kept);
        if (emptyItem) return replace(entry, ZEL_ERR_INVALID_RESPONSE);
        if (zel_PortCapsSetIOStreamGuardModes(caps, static_cast<int>(modes.size()), modes.data()) ==
            nullptr) {
            replace(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
        }
    } catch (const std::bad_alloc&) {
        replace(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
    }
}

// One port's capabilities from its answers; false ends the filling of the list.
bool fillCaps(const Facts& sw, ZEL_PORTCAPS_T* caps, PortAnswers answers, ZEL_RESULT_T& entry) {
    const int port = zel_PortCapsPort(caps);
    // The hardware class decides how the speed list reads; only an FCoE switch has other classes.
    ZEL_PORT_HWTYPE_T hardware = ZEL_PHWT_GL;
    if (sw.has(ZEL_SF_FCOE)) {
        ZEL_SML_STR value{};
        const std::string key = fields::fill("Oper.UserPort.0.%d.HWType", {port});
        if (zel_smlGetAttribute(sw.connection, key.c_str(), value) == ZEL_SUCCESS) {
            hardware = zel_smlCnvToPortHWType(value);
        }
    }
    zel_PortCapsSetMaxSymbolicNameLen(caps, kMaxSymbolicNameLen);
    readOptionList<ZEL_PORTSTATE_T>(answers[kAdminStates], caps, entry, zel_smlCnvToZELPortState,
                                    zel_PortCapsSetStates);
    readOptionList<ZEL_PORTTYPE_T>(answers[kTypes], caps, entry, zel_smlCnvToZELPortType,
                                   zel_PortCapsSetTypes);

    std::array<ZEL_LINKSPEED_T, kMaxSpeeds> speeds{};
    int speedCount = 0;
    const bool fcSpeeds = hardware != ZEL_PHWT_EXG;
    if (const ZEL_RESULT_T rc = readSpeeds(answers[kSpeeds], speeds, speedCount, {fcSpeeds, fcSpeeds});
        rc != ZEL_SUCCESS) {
        firstCode(entry, rc);
    } else if (zel_PortCapsSetSpeeds(caps, speedCount, speeds.data()) == nullptr) {
        firstCode(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
    }

    bool goOn = true;
    if (sw.mode == ZEL_OM_TRANSPARENT) {
        // A transparent switch takes its ports' settings from the fabric it joins: nothing to edit but
        // the TF port maps.
        for (const EditSetter set :
             {zel_PortCapsSetEditExtendedCredit, zel_PortCapsSetEditLCFEnable, zel_PortCapsSetEditVIEnable,
              zel_PortCapsSetEditAutoPerfTuning, zel_PortCapsSetEditMSEnable, zel_PortCapsSetEditScanEnable,
              zel_PortCapsSetEditALFairness, zel_PortCapsSetEditARB_FF, zel_PortCapsSetEditNoClose,
              zel_PortCapsSetEditPDiscEnable, zel_PortCapsSetEditFANEnable}) {
            set(caps, ZEL_FLAG_FALSE);
        }
        zel_PortCapsSetMFSModes(caps, 0, nullptr);
        zel_PortCapsSetIOStreamGuardModes(caps, 0, nullptr);
        zel_PortCapsSetEditTFPortMap(caps, ZEL_FLAG_TRUE);
    } else {
        // 10 and 20 Gb/s ports of this platform have fixed credits.
        const int fixedCreditSpeeds = zel_PortCapsSpeedsCount(caps);
        const ZEL_LINKSPEED_T first =
            fixedCreditSpeeds > 0 ? zel_PortCapsSpeeds(caps)[0] : ZEL_LINKSPEED_UNKNOWN;
        const bool fixedCredits =
            sw.platform == ZEL_PFM_LIDOVA && (first == ZEL_LINKSPEED_10GIG || first == ZEL_LINKSPEED_20GIG);
        zel_PortCapsSetEditExtendedCredit(
            caps, !fixedCredits && sw.has(ZEL_SF_EXTENDED_CREDITS) ? ZEL_FLAG_TRUE : ZEL_FLAG_FALSE);
        for (const EditRow& row : kEditRows) {
            const Answer& answer = answers[row.key];
            const ZEL_RESULT_T rc = answer.result();
            if (rc == ZEL_SUCCESS) {
                row.set(caps, offersChoice(answer));
            } else if (rc == ZEL_ERR_BAD_SML_CMD) {
                row.set(caps, ZEL_FLAG_FALSE);
            } else {
                replace(entry, rc);
            }
        }
        const Answer& pdisc = answers[kPDisc];
        zel_PortCapsSetEditPDiscEnable(caps,
                                       pdisc.result() == ZEL_SUCCESS ? offersChoice(pdisc) : ZEL_FLAG_FALSE);

        bool hardLock = true;
        const ZEL_RESULT_T lock = answers[kMFSHard].result();
        if (lock != ZEL_SUCCESS && lock != ZEL_ERR_BAD_SML_CMD) replace(entry, lock);
        if (sw.platform == ZEL_PFM_BREMOR && lock == ZEL_SUCCESS) {
            hardLock = zel_smlCnvToZELBoolean(answers[kMFSHard].text()) == ZEL_TRUE;
        }
        goOn = readMFSModes(answers[kMFS], hardLock, caps, entry);
        if (goOn) {
            readIOStreamGuardModes(answers[kRSCN], sw, caps, entry);
            const bool hybrid = sw.mode == ZEL_OM_HYBRID || sw.mode == ZEL_OM_HYBRID_AUTO;
            zel_PortCapsSetEditTFPortMap(caps, hybrid ? ZEL_FLAG_TRUE : ZEL_FLAG_FALSE);
        }
    }
    if (!goOn) return false;

    if (const ZEL_RESULT_T rc = readSpeeds(answers[kEthSpeeds], speeds, speedCount, {}); rc != ZEL_SUCCESS) {
        if (sw.mode == ZEL_OM_TRANSPARENT) {
            firstCode(entry, rc);
        } else {
            replace(entry, rc);
        }
    } else if (zel_PortCapsSetEthSpeeds(caps, speedCount, speeds.data()) == nullptr) {
        firstCode(entry, ZEL_ERR_MEMORY_ALLOC_ERROR);
    }
    return true;
}

}  // namespace
}  // namespace zel::portobj

ZEL_API ZEL_RESULT_T zel_smlPortCapsGet(ZEL_CONNECTION_T* pConnection, size_t count,
                                        ZEL_PORTCAPS_T** capsList, ZEL_RESULT_T* rcList) {
    using namespace zel::portobj;
    // What the switch tells about itself, taken once for the whole list.
    const Facts sw = zel::fields::factsOf(pConnection);
    const ZEL_RESULT_T rc =
        readBatch(pConnection, count, capsList, rcList, kKeys,
                  [&](std::size_t, ZEL_PORTCAPS_T* caps, PortAnswers answers, ZEL_RESULT_T& entry) {
                      return fillCaps(sw, caps, answers, entry);
                  });
    return batchResult(rc, count, rcList);
}

ZEL_API ZEL_RESULT_T zel_swPortCapsGet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count, ZEL_PORTCAPS_T** capsList,
                                       ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(zel::portobj::checkLists(call, count, capsList, "capsList", rcList));
        return zel_smlPortCapsGet(hSwitch, count, capsList, rcList);
    });
}
