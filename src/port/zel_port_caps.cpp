// What a port's settings may be: the switch's option lists for one port, with the library's own rules for
// the operating mode, the platform and the switch's features.
#include <cstring>
#include <string>

#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "port/zel_port.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::port::forEachItem;

constexpr int kMaxSymbolicName = 32;
// Firmware from which a Bremor switch tells a partial MFS lock from a hard one.
constexpr unsigned int kPartialMfsLockRevision = 0x01040029;

template <typename T, std::size_t N>
void append(T (&list)[N], int& count, T value) {
    if (count >= 0 && static_cast<std::size_t>(count) < N) list[count++] = value;
}

// Items converted one by one; `convert` adds what it keeps of each.
template <typename T, std::size_t N, typename Convert>
void appendItems(const char* value, T (&list)[N], int& count, Convert convert) {
    forEachItem(value, [&](std::string_view item) {
        const std::string text(item);
        convert(text.c_str(), [&](T converted) { append(list, count, converted); });
    });
}

// An Edit flag: the switch offers at least two values.
ZEL_BOOLEAN_T editable(const Answer& answer) {
    const bool offered = answer.result() == ZEL_SUCCESS && std::strchr(answer.text(), ',') != nullptr;
    return offered ? ZEL_TRUE : ZEL_FALSE;
}

bool fastEthernetClass(const ZEL_PORT_CONFIG_CAPS_T& caps) {
    return caps.SupportedSpeedsCount > 0 &&
           (caps.SupportedSpeeds[0] == ZEL_LINKSPEED_10GIG || caps.SupportedSpeeds[0] == ZEL_LINKSPEED_20GIG);
}

ZEL_RESULT_T configCaps(ZEL_CONNECTION_T* connection, int portNo, ZEL_PORT_CONFIG_CAPS_T& caps) {
    const zel::fields::Facts facts = zel::fields::factsOf(connection);
    const bool transparent = facts.mode == ZEL_OM_TRANSPARENT;
    std::memset(&caps, 0, sizeof caps);

    Query query{connection};
    query.read(key("Options.UserPort.0.%d.AdminState", portNo), [&](const Answer& answer) {
        appendItems(answer.text(), caps.SupportedStates, caps.SupportedStatesCount,
                    [](const char* item, auto add) { add(zel_smlCnvToZELPortState(item)); });
        return ZEL_SUCCESS;
    });
    query.read(key("Options.UserPort.0.%d.Type", portNo), [&](const Answer& answer) {
        appendItems(answer.text(), caps.SupportedTypes, caps.SupportedTypesCount,
                    [](const char* item, auto add) {
                        const ZEL_PORTTYPE_T type = zel_smlCnvToZELPortType(item);
                        if (type != ZEL_PORTTYPE_UNKNOWN && type != ZEL_PORTTYPE_OTHER) add(type);
                    });
        return ZEL_SUCCESS;
    });
    query.answer(key("Oper.UserPort.0.%d.SpeedsSupported", portNo), [&](const Answer& answer) {
        ZEL_TRY(zel::port::readSpeeds(answer, caps.SupportedSpeeds, caps.SupportedSpeedsCount,
                                      {.fcDefaults = true, .addAuto = true}));
        if (transparent) {
            caps.EditTFPortMap = ZEL_TRUE;
            return ZEL_SUCCESS;
        }
        caps.EditExtendedCredit = facts.has(ZEL_SF_EXTENDED_CREDITS) ? ZEL_TRUE : ZEL_FALSE;
        // Ethernet-class ports of these platforms carry FC only as G or F ports, without extended credits.
        if ((facts.platform == ZEL_PFM_LIDOVA || facts.platform == ZEL_PFM_GRANTHORN) &&
            fastEthernetClass(caps)) {
            caps.SupportedTypes[0] = ZEL_PORTTYPE_G;
            caps.SupportedTypes[1] = ZEL_PORTTYPE_F;
            caps.SupportedTypesCount = 2;
            caps.EditExtendedCredit = ZEL_FALSE;
        }
        const bool hybrid = facts.mode == ZEL_OM_HYBRID || facts.mode == ZEL_OM_HYBRID_AUTO;
        caps.EditTFPortMap = hybrid ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });

    // In transparent mode none of these settings may change, whatever the switch offers.
    const auto flag = [&](const char* format, ZEL_BOOLEAN_T& edit) {
        Query::Read& read = query.answer(zel::port::portKey(format, portNo), [&edit](const Answer& answer) {
            edit = editable(answer);
            return ZEL_SUCCESS;
        });
        if (transparent) read.ignored();
    };
    bool hardLock = true;
    flag("Options.UserPort.0.%d.LCFEnable", caps.EditLCFEnable);
    flag("Options.UserPort.0.%d.VIEnable", caps.EditVIEnable);
    Query::Read& lock = query.answer(key("Config.Switch.MFSHardEnable"), [&](const Answer& answer) {
        if (answer.result() == ZEL_SUCCESS && facts.revision > kPartialMfsLockRevision &&
            facts.platform == ZEL_PFM_BREMOR) {
            hardLock = zel_smlCnvToZELBoolean(answer.text()) == ZEL_TRUE;
        }
        return ZEL_SUCCESS;
    });
    if (transparent) lock.ignored();
    Query::Read& mfs =
        query.answer(key("Options.UserPort.0.%d.MFSEnable", portNo), [&](const Answer& answer) {
            if (answer.result() != ZEL_SUCCESS) return ZEL_SUCCESS;
            const ZEL_MFS_MODE_T locked = hardLock ? ZEL_MFS_FULL_LOCK : ZEL_MFS_PARTIAL_LOCK;
            appendItems(answer.text(), caps.SupportedMFSModes, caps.SupportedMFSModesCount,
                        [locked](const char* item, auto add) {
                            add(zel_smlCnvToZELBoolean(item) == ZEL_TRUE ? locked : ZEL_MFS_NORMAL);
                        });
            return ZEL_SUCCESS;
        });
    if (transparent) mfs.ignored();
    flag("Options.UserPort.0.%d.AutoPerfTuning", caps.EditAutoPerfTuning);
    Query::Read& guard =
        query.answer(key("Options.UserPort.0.%d.RSCNEnable", portNo), [&](const Answer& answer) {
            if (answer.result() != ZEL_SUCCESS) {
                append(caps.SupportedIOStreamGuardModes, caps.SupportedIOStreamGuardModesCount,
                       ZEL_IOSG_ENABLE);
                append(caps.SupportedIOStreamGuardModes, caps.SupportedIOStreamGuardModesCount,
                       ZEL_IOSG_DISABLE);
                return ZEL_SUCCESS;
            }
            appendItems(answer.text(), caps.SupportedIOStreamGuardModes,
                        caps.SupportedIOStreamGuardModesCount, [&facts](const char* item, auto add) {
                            const ZEL_IOSG_MODE_T mode = zel_smlCnvRSCNToZELIOStreamGuardMode(item);
                            if (mode == ZEL_IOSG_AUTO && !facts.has(ZEL_SF_AUTO_IO_SG)) return;
                            // In this mode the guard cannot be switched on.
                            if (mode == ZEL_IOSG_ENABLE && facts.mode == ZEL_OM_HARVON) return;
                            add(mode);
                        });
            return ZEL_SUCCESS;
        });
    if (transparent) guard.ignored();
    flag("Options.UserPort.0.%d.MSEnable", caps.EditMSEnable);
    flag("Options.UserPort.0.%d.ScanEnable", caps.EditScanEnable);
    flag("Options.UserPort.0.%d.ALFairness", caps.EditALFairness);
    flag("Options.UserPort.0.%d.ARB_FF", caps.EditARB_FF);
    flag("Options.UserPort.0.%d.NoClose", caps.EditNoClose);
    flag("Options.UserPort.0.%d.PDiscEnable", caps.EditPDiscEnable);
    flag("Options.UserPort.0.%d.FANEnable", caps.EditFANEnable);
    query.answer(key("Oper.UserPort.0.%d.EthSpeedsSupported", portNo), [&](const Answer& answer) {
        return zel::port::readSpeeds(answer, caps.SupportedEthSpeeds, caps.SupportedEthSpeedsCount, {});
    });

    ZEL_TRY(query.exchange());
    caps.MaxSymbolicNameLen = kMaxSymbolicName;
    return query.readAll();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortGetConfigCaps(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORT_CONFIG_CAPS_T* pCaps) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCaps, "pCaps"));
        return zel_smlPortGetConfigCaps(hSwitch, portNo, pCaps);
    });
}

ZEL_API ZEL_RESULT_T zel_smlPortGetConfigCaps(ZEL_CONNECTION_T* pConnection, int portNo,
                                              ZEL_PORT_CONFIG_CAPS_T* pCaps) {
    return zel::guarded([&] { return configCaps(pConnection, portNo, *pCaps); });
}

}  // extern "C"
