// What a switch is and what it can do: the features learnt at login, and the identity and state read in
// two groups, the switch's keys and then the ASICs of every slot.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "port/zel_port_slot.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "switch/zel_switch.h"
#include "zel/convert.h"

namespace {

using zel::numbers::decimal;

using zel::copyText;

using zel::Answer;
using zel::key;
using zel::Query;

constexpr unsigned int kDiagRevision = 0x0103FFFF;         // self test and flasher version from above
constexpr unsigned int kUpstreamRevision = 0x0104FFFF;     // upstream principal port from above
constexpr unsigned int kVersionKeysRevision = 0x01FFFFFF;  // active and pending versions, reset reason
constexpr unsigned int kPrimaryCpuRevision = 0x06020000;
constexpr unsigned int kFailoverRevision = 0x06060000;
constexpr int kWwnDigits = 16;
constexpr int kNoUpstreamPort = 65535;
constexpr std::size_t kNotApplicableLength = 13;  // "NotApplicable"

// Adds a count the switch gave to a total; a total that an int cannot hold is no count.
ZEL_RESULT_T addCount(int& total, const char* text) {
    const long long sum = static_cast<long long>(total) + decimal(text);
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
        return ZEL_ERR_INVALID_RESPONSE;
    }
    total = static_cast<int>(sum);
    return ZEL_SUCCESS;
}

// A reader that copies the answer, cut to the field.
template <std::size_t N>
zel::Reader textInto(char (&field)[N]) {
    return [&field](const Answer& answer) {
        copyText(field, answer.value);
        return ZEL_SUCCESS;
    };
}

// A key that is sent in any case, and whose answer is not looked at when `skipped`. The read is marked at
// once: a later read may move it.
void readUnless(bool skipped, Query::Read& read) {
    if (skipped) read.ignored();
}

// The uptime as a long of the switch's own width, 32 bits: a value beyond it is no answer.
ZEL_RESULT_T readUptime(long& uptime, const char* value) {
    const zel::numbers::Integer parsed = zel::numbers::scan(value, 10);
    const uint32_t limit = parsed.negative ? UINT32_C(0x80000000) : UINT32_C(0x7FFFFFFF);
    if (parsed.overflow || parsed.magnitude > limit) return ZEL_ERR_INVALID_RESPONSE;
    uptime = parsed.asInt32();
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readSwitchoverTime(ZEL_DATETIME_T& timestamp, const char* value) {
    if (std::strncmp(value, "NotApplicable", kNotApplicableLength) == 0) {
        timestamp = G_NIL_DATETIME;
        return ZEL_SUCCESS;
    }
    return zel_smlCnvTimestampToZELTime(&timestamp, value);
}

// The first group: the switch's own keys, each under its gate.
ZEL_RESULT_T readSwitchKeys(ZEL_CONNECTION_T* connection, ZEL_SWITCH_ATTRIBUTES_T& a) {
    const unsigned int revision = zel_connGetRevision(connection);
    const bool director = zel_connGetPlatform(connection) == ZEL_PFM_PELLOCK;
    const bool snmp = zel_connCheckFeature(connection, ZEL_SF_SNMP) == ZEL_SUCCESS;
    const bool oldVersionKeys = revision <= kVersionKeysRevision;

    // Values that need no answer are filled where their turn comes among the answers, so that a failed
    // read leaves zero in every field after the failure.
    Query query{connection};
    if (snmp) query.read(key("Config.Snmp.SysDescr"), textInto(a.Model));
    // The model without SNMP comes before the WWN's answer is judged, so a refused WWN keeps it.
    query.answer(key("Config.Mfg.WWN"), [&a, snmp](const Answer& answer) {
        if (!snmp) copyText(a.Model, "Unknown");
        ZEL_TRY(answer.result());
        if (std::strlen(answer.text()) == kWwnDigits) zel_StrToByte(a.Name, answer.text(), kWwnDigits);
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Switch.OperState"), [&a](const Answer& answer) {
        a.SwitchState = zel_smlCnvToZELSwitchState(answer.value);
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Switch.DomainID"), [&a](const Answer& answer) {
        a.DomainID = static_cast<ZEL_DOMAINID_T>(decimal(answer.value));
        a.ManagementID[0] = a.DomainID;
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Switch.PrincipalSwitch"), [&a](const Answer& answer) {
        a.PrincipalSwitch = zel_smlCnvToZELBoolean(answer.value);
        return ZEL_SUCCESS;
    });
    query.read(key("Config.Mfg.Mac"), textInto(a.MacAddress));
    query.read(key("Config.Mfg.ChassisSerialNum"), textInto(a.SerialNo)).orElse([&a] {
        a.SerialNo[0] = '\0';
    });
    // Firmware before the version keys names its running image by bank: "0" is the first.
    bool firstBank = false;
    readUnless(!oldVersionKeys,
               query.read(key("Oper.Switch.ActiveVersion"), [&firstBank](const Answer& answer) {
                   firstBank = answer.value[0] == '0';
                   return ZEL_SUCCESS;
               }));
    readUnless(!oldVersionKeys, query.answer(key("Oper.Switch.SwVersion.0"), [&](const Answer& answer) {
        if (!firstBank) return ZEL_SUCCESS;
        ZEL_TRY(answer.result());
        copyText(a.FirmwareImageVersion, answer.text());
        return ZEL_SUCCESS;
    }));
    readUnless(!oldVersionKeys, query.answer(key("Oper.Switch.SwVersion.1"), [&](const Answer& answer) {
        if (firstBank) return ZEL_SUCCESS;
        ZEL_TRY(answer.result());
        copyText(a.FirmwareImageVersion, answer.text());
        return ZEL_SUCCESS;
    }));
    // The revision word takes its turn before the port count, whatever the switch answers for it.
    query.answer(key("Oper.Switch.MaxPorts"), [&a, revision](const Answer& answer) {
        a.FirmwareImageCode = revision;
        ZEL_TRY(answer.result());
        a.PortCount = decimal(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Switch.Chassis"), [&a](const Answer& answer) {
        a.ChassisCount = decimal(answer.value);
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Chassis.0.Blades"), [&a](const Answer& answer) {
        a.BladeCount = decimal(answer.value);
        return ZEL_SUCCESS;
    });
    // Always asked, counted only for a second chassis.
    query.answer(key("Oper.Chassis.1.Blades"), [&a](const Answer& answer) {
        if (a.ChassisCount != 2) return ZEL_SUCCESS;
        ZEL_TRY(answer.result());
        return addCount(a.BladeCount, answer.text());
    });
    if (revision > kDiagRevision) {
        query.read(key("Oper.Switch.DiagStatus"), [&a](const Answer& answer) {
            a.SwitchStatus = zel_smlCnvDiagToZELHardwareStatus(answer.value);
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.Switch.FlasherVersion"), textInto(a.FlasherVersion)).orElse([&a] {
            a.FlasherVersion[0] = '\0';
        });
    }
    if (revision <= kUpstreamRevision) {
        a.UpstreamPrincipalPortNo = -1;
    } else {
        query
            .read(key("Oper.Switch.UpstrmPrincipal"),
                  [&a](const Answer& answer) {
                      const int port = decimal(answer.value);
                      a.UpstreamPrincipalPortNo = port == kNoUpstreamPort ? -1 : port;
                      return ZEL_SUCCESS;
                  })
            .orElse([&a] { a.UpstreamPrincipalPortNo = -1; });
    }
    if (!oldVersionKeys) {
        // A switch without a revision word has no version texts to trust either.
        const bool noRevision = revision == zel::sw::kNoRevision;
        readUnless(noRevision, query.read(key("Oper.Switch.ActiveVer"), textInto(a.FirmwareImageVersion)));
        readUnless(noRevision, query.read(key("Oper.Switch.PendingVer"), textInto(a.PendingImageVersion)));
        query.read(key("Oper.Switch.ResetReason"), [&a](const Answer& answer) {
            a.LastReset = zel_smlCnvResetReasonToZELLastReset(answer.value);
            return ZEL_SUCCESS;
        });
    }
    if (director && revision > kPrimaryCpuRevision) {
        query.read(key("Oper.Switch.PrimaryCPU"), [&a](const Answer& answer) {
            a.PrimaryCPU = zel_smlCnvSlotNoToZELPrimaryCPU(decimal(answer.value));
            return ZEL_SUCCESS;
        });
    }
    a.SwitchoverTimestamp = G_NIL_DATETIME;
    if (director && revision > kFailoverRevision) {
        query.read(key("Oper.Switch.FTSecondaryStatus"), [&a](const Answer& answer) {
            a.SecondaryCPUStatus = zel_smlCnvSecCPUStatusToZELSecCPUStatus(answer.value);
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.Switch.FTFailoverReason"), [&a](const Answer& answer) {
            a.SwitchoverReason = zel_smlCnvSOReasonToZELSOReason(answer.value);
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.Switch.FTFailoverTimestamp"), [&a](const Answer& answer) {
            return readSwitchoverTime(a.SwitchoverTimestamp, answer.value);
        });
        query.read(key("Oper.Switch.FTFailovers"), [&a](const Answer& answer) {
            a.NumberOfSwitchovers = decimal(answer.value);
            return ZEL_SUCCESS;
        });
    }
    query.read(key("Oper.Switch.Uptime"),
               [&a](const Answer& answer) { return readUptime(a.Uptime, answer.value); });
    return query.run();
}

// The second group: the ASICs of every slot; a slot that refuses adds nothing.
ZEL_RESULT_T readAsicCount(ZEL_CONNECTION_T* connection, ZEL_SWITCH_ATTRIBUTES_T& a) {
    int slots = 0;
    ZEL_TRY(zel_connGetSlotCount(connection, &slots));
    // As in the port-slot cache, a slot number that a byte cannot name is not asked: a count the switch
    // cannot back sizes no query.
    slots = std::min<int>(slots, zel::port::slots::kUnknownSlot);
    Query query{connection};
    for (int slot = 0; slot < slots; ++slot) {
        query
            .read(key("Oper.Blade.%i.NumberOfAsics", slot),
                  [&a](const Answer& answer) { return addCount(a.AsicCount, answer.value); })
            .orElse([] {});
    }
    return query.run();
}

}  // namespace

extern "C" {

const ZEL_DATETIME_T G_NIL_DATETIME = {};

ZEL_API ZEL_BOOLEAN_T ZEL_DATETIME_ISNULL(ZEL_DATETIME_T* dateTime) {
    const ZEL_DATETIME_T& d = *dateTime;
    const bool nil = d.tm_sec == 0 && d.tm_min == 0 && d.tm_hour == 0 && d.tm_mday == 0 && d.tm_mon == 0 &&
                     d.tm_year == 0 && d.tm_wday == 0 && d.unused[0] == 0 && d.unused[1] == 0;
    return nil ? ZEL_TRUE : ZEL_FALSE;
}

ZEL_API ZEL_RESULT_T zel_swSwitchGetSupportedFeatures(ZEL_SWITCH_HANDLE_T hSwitch,
                                                      ZEL_SWITCH_FEATURES_T* pFeatures) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pFeatures, "pFeatures"));
        return zel_connGetFeatures(hSwitch, pFeatures);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch,
                                               ZEL_SWITCH_ATTRIBUTES_T* pAttributes) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pAttributes, "pAttributes"));
        std::memset(pAttributes, 0, sizeof *pAttributes);
        return zel_smlSwitchGetAttributes(hSwitch, pAttributes);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetAttributes(ZEL_CONNECTION_T* pConnection,
                                                ZEL_SWITCH_ATTRIBUTES_T* pAttributes) {
    return zel::guarded([&] {
        ZEL_TRY(readSwitchKeys(pConnection, *pAttributes));
        return readAsicCount(pConnection, *pAttributes);
    });
}

}  // extern "C"
