// The operational attributes of one port: which keys are asked depends on the firmware, the operating
// mode and the switch's features, and some missing values are tolerated while others fail the read.
#include <cstring>

#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "port/zel_port.h"
#include "port/zel_port_slot.h"
#include "session/zel_smlsingle.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::trace::error;
using zel::trace::line;

constexpr const char* kWorker = "zel_smlPortGetAttributes";

// Firmware gates of the attribute keys.
constexpr unsigned int kDiagStatusRevision = 0x0103FFFF;
constexpr unsigned int kDonorRevision = 0x03FFFFFF;
constexpr unsigned int kMediaModuleRevision = 0x0400FFFF;
constexpr unsigned int kStreamGuardRevision = 0x0401FFFF;
constexpr unsigned int kNpivDetailsRevision = 0x08FFFFFF;
constexpr unsigned int kFipRevision = 0x09000DFF;
// What older firmware reports as the credits a donor port gives.
constexpr unsigned int kOldDonorCredits = 11;
// The blade instance text starts with three characters before the donor group's number.
constexpr std::size_t kInstancePrefix = 3;

// A WWN of the NPIV-gateway rows: "not for this port" leaves it zero.
void readGatewayWWN(Query& query, const char* format, int portNo, ZEL_WWN_T& wwn, const char* name) {
    query.answer(zel::port::portKey(format, portNo), [&wwn, name](const Answer& answer) {
        const ZEL_RESULT_T rc = answer.result();
        if (rc == ZEL_SMLERR_PORT_OPER_NOT_ALLOWED) return ZEL_SUCCESS;
        if (rc != ZEL_SUCCESS) {
            error(rc, kWorker, "Failed getting %s", name);
            return rc;
        }
        if (zel::port::oneWWN(answer.text(), wwn)) return ZEL_SUCCESS;
        error(ZEL_ERR_INVALID_RESPONSE, kWorker, "Bad %s", name);
        return ZEL_ERR_INVALID_RESPONSE;
    });
}

void readActiveMap(Query& query, const char* format, int portNo, uint16_t (&map)[zel::port::kMaxPortMap],
                   uint8_t& count) {
    query.read(zel::port::portKey(format, portNo), [&map, &count](const Answer& answer) {
        int found = 0;
        const ZEL_RESULT_T rc = zel::port::readPortMap(answer.text(), map, found);
        count = static_cast<uint8_t>(found);
        return rc;
    });
}

ZEL_RESULT_T portAttributes(ZEL_CONNECTION_T* connection, int portNo, ZEL_PORT_ATTRIBUTES_T& attrs) {
    const zel::fields::Facts facts = zel::fields::factsOf(connection);
    const bool gateway = zel::fields::npivGateway(facts.mode);
    // A failure of HWType or LinkedPort becomes the result, but the rows after it are still read.
    ZEL_RESULT_T held = ZEL_SUCCESS;

    Query query{connection};
    query.read(key("Oper.UserPort.0.%d.WWN", portNo), [&](const Answer& answer) {
        if (zel::port::oneWWN(answer.text(), attrs.PortName)) return ZEL_SUCCESS;
        line(ZEL_TRACE_WARNINGS, kWorker, "ZEL_ERR_INVALID_RESPONSE: bad PortName");
        return ZEL_ERR_INVALID_RESPONSE;
    });
    query.read(key("Oper.UserPort.0.%d.PortID", portNo), [&](const Answer& answer) {
        zel_smlCnvToZELFCAddr(&attrs.PortID, answer.text());
        return ZEL_SUCCESS;
    });
    query
        .read(key("Oper.UserPort.0.%d.GBICType", portNo),
              [&](const Answer& answer) {
                  attrs.MediaType = zel_smlCnvToZELMediaType(answer.text());
                  attrs.TransType = zel_smlCnvGBICTypeToTransType(answer.text());
                  return ZEL_SUCCESS;
              })
        .orElse([&] { attrs.TransType = ZEL_PMT_UNKNOWN; });
    query.read(key("Oper.UserPort.0.%d.OperState", portNo), [&](const Answer& answer) {
        attrs.OperationalState = zel_smlCnvToZELPortState(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.RunningType", portNo), [&](const Answer& answer) {
        attrs.OperationalType = zel_smlCnvToZELPortType(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.LoginStatus", portNo), [&](const Answer& answer) {
        attrs.IsLoggedIn = std::strcmp(answer.text(), "LoggedIn") == 0 ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.SyncStatus", portNo), [&](const Answer& answer) {
        attrs.IsSynchAcquired = std::strcmp(answer.text(), "SyncAcquired") == 0 ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.LinkState", portNo), [&](const Answer& answer) {
        attrs.LinkState = zel_smlCnvToZELLinkState(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.LinkSpeed", portNo), [&](const Answer& answer) {
        // Without sync the switch still reports the speed last negotiated.
        attrs.OperationalLinkSpeed = attrs.IsSynchAcquired == ZEL_TRUE
                                         ? zel_smlCnvToZELLinkSpeed(answer.text())
                                         : ZEL_LINKSPEED_UNKNOWN;
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.EpConnState", portNo), [&](const Answer& answer) {
        attrs.EportConnState = zel_smlCnvToZELConnState(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.EpIsoReason", portNo), [&](const Answer& answer) {
        attrs.EportIsolReason = zel_smlCnvToZELIsoReason(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.MaxCredit", portNo), [&](const Answer& answer) {
        attrs.Credits = static_cast<unsigned int>(zel::numbers::scan(answer.text(), 10).asInt32());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.DonatedToPort", portNo), [&](const Answer& answer) {
        attrs.DonatedToPortNo =
            attrs.OperationalType == ZEL_PORTTYPE_Donor ? zel::numbers::scan(answer.text(), 0).asInt32() : -1;
        return ZEL_SUCCESS;
    });
    query.read(key("Config.UserPort.0.%d.RSCNEnable", portNo), [&](const Answer& answer) {
        attrs.IOStreamGuardMode = zel_smlCnvRSCNToZELIOStreamGuardMode(answer.text());
        return ZEL_SUCCESS;
    });
    if (facts.revision > kDiagStatusRevision) {
        query
            .read(key("Oper.UserPort.0.%d.DiagStatus", portNo),
                  [&](const Answer& answer) {
                      attrs.PortStatus = zel_smlCnvDiagToZELHardwareStatus(answer.text());
                      return ZEL_SUCCESS;
                  })
            .orElse([&] { attrs.PortStatus = ZEL_HS_UNKNOWN; });
    }
    if (facts.revision > kDonorRevision) {
        query
            .read(key("Oper.UserPort.0.%d.DonorGroup", portNo),
                  [&](const Answer& answer) {
                      attrs.DonorGroupIndex = zel::numbers::scan(answer.text(), 10).asInt32();
                      return ZEL_SUCCESS;
                  })
            .orElse([&] { attrs.DonorGroupIndex = -1; });
        query
            .read(key("Oper.UserPort.0.%d.CreditsToDonate", portNo),
                  [&](const Answer& answer) {
                      attrs.DonorCredits = zel::numbers::scan(answer.text(), 10).asUInt32();
                      return ZEL_SUCCESS;
                  })
            .orElse([&] { attrs.DonorCredits = static_cast<unsigned int>(-1); });
    } else {
        attrs.DonorCredits = kOldDonorCredits;
    }
    if (facts.revision > kMediaModuleRevision) {
        query.read(key("Oper.UserPort.0.%d.MediaModuleType", portNo), [&](const Answer& answer) {
            if (attrs.TransType != ZEL_PMT_NOT_INSTALLED) {
                attrs.TransType = zel_smlCnvMediaModuleTypeToZELTransType(answer.text());
            }
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.UserPort.0.%d.PerfTuningMode", portNo), [&](const Answer& answer) {
            attrs.PerfTuningMode = zel_smlCnvToZELPerfTuningMode(answer.text());
            return ZEL_SUCCESS;
        });
    }
    if (facts.revision > kStreamGuardRevision) {
        query.read(key("Oper.UserPort.0.%d.IOStreamGuardMode", portNo), [&](const Answer& answer) {
            attrs.IOStreamGuardMode = zel_smlCnvToZELIOStreamGuardMode(answer.text());
            return ZEL_SUCCESS;
        });
    }
    // Set where the reading reaches them: after a failure above they stay as cleared.
    const auto modeDefaults = [&attrs] {
        attrs.ActiveTFPortCount = 0;
        attrs.ActiveTHPortCount = 0;
        attrs.LoginLimitExceeded = -1;
    };
    if (gateway) {
        // The defaults come before this row, so a refusal of it leaves them set.
        query.answer(key("Oper.UserPort.0.%d.ActiveTFPortMap", portNo), [&](const Answer& answer) {
            modeDefaults();
            ZEL_TRY(answer.result());
            int found = 0;
            const ZEL_RESULT_T rc = zel::port::readPortMap(answer.text(), attrs.ActiveTFPortMap, found);
            attrs.ActiveTFPortCount = static_cast<uint8_t>(found);
            return rc;
        });
        readActiveMap(query, "Oper.UserPort.0.%d.ActiveTHPortList", portNo, attrs.ActiveTHPortList,
                      attrs.ActiveTHPortCount);
        readGatewayWWN(query, "Oper.UserPort.0.%d.FabricWWN", portNo, attrs.FabricWWN, "FabricWWN");
        if (facts.revision > kNpivDetailsRevision) {
            readGatewayWWN(query, "Oper.UserPort.0.%d.NeighborSwitch", portNo, attrs.NeighborSwitchWWN,
                           "NeighborSwitchWWN");
            readGatewayWWN(query, "Oper.UserPort.0.%d.ServerWWPN", portNo, attrs.ServerWWPN, "ServerWWPN");
            query.answer(key("Oper.UserPort.0.%d.LoginLimitExceeded", portNo), [&](const Answer& answer) {
                const ZEL_RESULT_T rc = answer.result();
                if (rc == ZEL_SMLERR_PORT_OPER_NOT_ALLOWED) return ZEL_SUCCESS;
                if (rc != ZEL_SUCCESS) {
                    error(rc, kWorker, "Failed getting LoginLimitExceeded");
                    return rc;
                }
                attrs.LoginLimitExceeded = zel_smlCnvToZELBoolean(answer.text());
                return ZEL_SUCCESS;
            });
        }
    }
    query.answer(key("Oper.UserPort.0.%d.HWType", portNo), [&](const Answer& answer) {
        if (!gateway) modeDefaults();
        attrs.ActiveTFPortNoMap = -1;
        // Unread unless the FIP row below reads it; the rows from here on are always reached.
        attrs.IsFIPProcessingPort = -1;
        const ZEL_RESULT_T rc = answer.result();
        if (rc == ZEL_SUCCESS) {
            attrs.HWType = zel_smlCnvToPortHWType(answer.text());
        } else if (rc == ZEL_ERR_BAD_SML_CMD) {
            // Firmware that does not know the key has only Fibre Channel ports.
            attrs.HWType = ZEL_PHWT_GL;
        } else {
            attrs.HWType = ZEL_PHWT_UNKNOWN;
            held = rc;
        }
        return ZEL_SUCCESS;
    });
    if (facts.has(ZEL_SF_ETH_PASSTHROUGH)) {
        query.answer(key("Oper.UserPort.0.%d.LinkedPort", portNo), [&](const Answer& answer) {
            attrs.LinkedPort = -1;
            const ZEL_RESULT_T rc = answer.result();
            if (rc == ZEL_SUCCESS) {
                const zel::numbers::Integer linked = zel::numbers::scan(answer.text(), 0);
                if (linked.length != 0) attrs.LinkedPort = linked.asInt32();
            } else if (rc != ZEL_ERR_BAD_SML_CMD) {
                zel_setErrIfNotSet(&held, rc);
            }
            return ZEL_SUCCESS;
        });
    }
    if (facts.has(ZEL_SF_FCOE) && facts.revision > kFipRevision) {
        query.answer(key("Oper.UserPort.0.%d.FIPProcessingPort", portNo), [&](const Answer& answer) {
            if (answer.result() == ZEL_SUCCESS)
                attrs.IsFIPProcessingPort = zel_smlCnvToZELBoolean(answer.text());
            return ZEL_SUCCESS;
        });
    }

    ZEL_TRY(query.run());
    ZEL_TRY(held);
    ZEL_TRY(zel_smlFindSlot(connection, portNo, &attrs.SlotNo));
    if (facts.revision > kDonorRevision) return ZEL_SUCCESS;

    // Older firmware numbers the donor groups by blade.
    if (facts.has(ZEL_SF_BLADED) && facts.revision > kDiagStatusRevision) {
        char value[sizeof(ZEL_SML_STR)];
        ZEL_TRY(
            zel_smlGetAttribute(connection, key("Oper.Blade.%i.Instance", attrs.SlotNo).text.c_str(), value));
        const std::size_t length = std::strlen(value);
        attrs.DonorGroupIndex =
            length > kInstancePrefix ? zel::numbers::scan(value + kInstancePrefix, 10).asInt32() : 0;
    } else {
        attrs.DonorGroupIndex = attrs.SlotNo;
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORT_ATTRIBUTES_T* pAttributes) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pAttributes, "pAttributes"));
        ZEL_TRY(call.value(portNo >= 0 && portNo < zel_connGetMaxPorts(hSwitch), "port number out of range"));
        std::memset(pAttributes, 0, sizeof *pAttributes);
        return zel_smlPortGetAttributes(hSwitch, portNo, pAttributes);
    });
}

ZEL_API ZEL_RESULT_T zel_smlPortGetAttributes(ZEL_CONNECTION_T* pConnection, int portNo,
                                              ZEL_PORT_ATTRIBUTES_T* pAttributes) {
    return zel::guarded([&] { return portAttributes(pConnection, portNo, *pAttributes); });
}

}  // extern "C"
