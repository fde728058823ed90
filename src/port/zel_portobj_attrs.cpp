// The batched read of port attributes: identity, state, link, credits, transceiver, transparent-mode and
// FCoE data of every port of a list in one query group, then the blade slot of every port.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/zel_trace.h"
#include "port/zel_port_slot.h"
#include "port/zel_portobj_batch.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace zel::portobj {
namespace {

// Asks for the attributes of many ports together and turns each answer into a field of that port's
// object. zel_swPortAttrsGet checks the lists and calls zel_smlPortAttrsGet, which builds the list
// of key templates for this switch and hands it to readBatch with a callback that fills one port.
// Answers are found by position only, so the enums, the template arrays and the order in which
// they are joined must agree. A failed answer is recorded in the port's entry of rcList while the
// port's other fields are still filled; slots are looked up last.
constexpr unsigned int kDonorRevision = 0x04000000;
// Firmware from which the slots of a whole list are looked up at once.
constexpr unsigned int kListSlotRevision = 0x04000000;
// What a port reports as its donatable credits on firmware that does not say.
constexpr int kOldDonorCredits = 11;

const ZEL_WWN_T kNilWWN = {};
const ZEL_MAC_T kNilMAC = {};

// The keys of one port, in command order.
enum AttrsKey : std::size_t {
    // Each value is the index of the port's answer as well as of its template in kGeneral, so a
    // key must be added at the same place in both.
    kWWN,
    kPortID,
    kGBICType,
    kOperState,
    kRunningType,
    kLoginStatus,
    kSyncStatus,
    kLinkState,
    kLinkSpeed,
    kEpConnState,
    kIsoReason,
    kMaxCredit,
    kDonatedToPort,
    kRSCN,
    kDiagStatus,
    kDonorGroup,
    kCreditsToDonate,
    kPerfTuningMode,
    kIOStreamGuardMode,
    kHWType,
    kLinkedPort,
    kMediaModuleType,
    // Both the number of general keys, 22, and the index of the first mode key; with six mode keys
    // kModeEnd is therefore 28.
    kGeneralKeys,
    // In the transparent and hybrid modes only.
    kActiveTF = kGeneralKeys,
    kActiveTH,
    kFabricWWN,
    kNeighborSwitch,
    kServerWWPN,
    kLoginLimitExceeded,
    kModeEnd,
};
// With FCoE only, after the mode keys when they are asked.
enum FcoeKey : std::size_t { kFIPProcessingPort, kMAC, kFcoeKeys };

// The bound refuses an extra template at compile time, but a missing one leaves a null pointer at
// the end and two swapped ones go unnoticed.
constexpr const char* kGeneral[kGeneralKeys] = {
    "Oper.UserPort.0.%d.WWN",
    "Oper.UserPort.0.%d.PortID",
    "Oper.UserPort.0.%d.GBICType",
    "Oper.UserPort.0.%d.OperState",
    "Oper.UserPort.0.%d.RunningType",
    "Oper.UserPort.0.%d.LoginStatus",
    "Oper.UserPort.0.%d.SyncStatus",
    "Oper.UserPort.0.%d.LinkState",
    "Oper.UserPort.0.%d.LinkSpeed",
    "Oper.UserPort.0.%d.EpConnState",
    "Oper.UserPort.0.%d.IsoReason",
    "Oper.UserPort.0.%d.MaxCredit",
    "Oper.UserPort.0.%d.DonatedToPort",
    "Config.UserPort.0.%d.RSCNEnable",
    "Oper.UserPort.0.%d.DiagStatus",
    "Oper.UserPort.0.%d.DonorGroup",
    "Oper.UserPort.0.%d.CreditsToDonate",
    "Oper.UserPort.0.%d.PerfTuningMode",
    "Oper.UserPort.0.%d.IOStreamGuardMode",
    "Oper.UserPort.0.%d.HWType",
    "Oper.UserPort.0.%d.LinkedPort",
    "Oper.UserPort.0.%d.MediaModuleType",
};
constexpr const char* kMode[kModeEnd - kGeneralKeys] = {
    "Oper.UserPort.0.%d.ActiveTFPortMap", "Oper.UserPort.0.%d.ActiveTHPortList",
    "Oper.UserPort.0.%d.FabricWWN",       "Oper.UserPort.0.%d.NeighborSwitch",
    "Oper.UserPort.0.%d.ServerWWPN",      "Oper.UserPort.0.%d.LoginLimitExceeded",
};
constexpr const char* kFcoe[kFcoeKeys] = {"Oper.UserPort.0.%d.FIPProcessingPort", "Oper.UserPort.0.%d.MAC"};

// Read once per call, so that the keys asked and the answers looked at rest on the same facts.
struct Switch {
    bool modeKeys;
    bool fcoe;
    bool donorKeys;
};

// The three answers of a port that has no such attribute.
bool notApplicable(ZEL_RESULT_T rc) {
    return unknownHere(rc) || rc == ZEL_SMLERR_OPERATION_NOT_ALLOWED;
}

// One port being filled: its answers, its object and its entry.
class Port {
  public:
    // Borrows the object, answers and entry, so it must not outlive the callback it is made in.
    // entry_ is a reference, which is why even the const methods can record a failure.
    Port(ZEL_PORTATTRS_T* attrs, PortAnswers answers, ZEL_RESULT_T& entry)
        : attrs_(attrs), answers_(answers), entry_(entry) {}

    ZEL_PORTATTRS_T* attrs() const { return attrs_; }
    ZEL_RESULT_T& entry() const { return entry_; }

    // The value of a successful answer; a failure is recorded (first code) and gives nothing.
    const char* value(std::size_t key) const {
        const ZEL_RESULT_T rc = answers_[key].result();
        if (rc == ZEL_SUCCESS) return answers_[key].text();
        firstCode(entry_, rc);
        return nullptr;
    }
    // The same, with failures `tolerated` left unrecorded: they give nothing and `tolerated` is told.
    template <typename Tolerated>
    const char* valueUnless(std::size_t key, Tolerated&& tolerated, bool& wasTolerated) const {
        const ZEL_RESULT_T rc = answers_[key].result();
        // Written on each call, so one variable can serve a run of reads. It lets the caller tell
        // a tolerated failure, which may call for a default, from one already recorded.
        wasTolerated = rc != ZEL_SUCCESS && tolerated(rc);
        if (wasTolerated) return nullptr;
        return value(key);
    }

    // A number in base 0; a bad one gives 38.
    std::optional<int32_t> number(const char* text) const {
        std::optional<int32_t> n = signedNumber(text, 0);
        if (!n) firstCode(entry_, ZEL_ERR_INVALID_RESPONSE);
        return n;
    }

  private:
    ZEL_PORTATTRS_T* attrs_;
    PortAnswers answers_;
    ZEL_RESULT_T& entry_;
};

// A WWN of the mode keys: a port without it keeps the nil state.
void readModeWWN(const Port& port, std::size_t key, const char* name,
                 ZEL_PORTATTRS_T* (*set)(ZEL_PORTATTRS_T*, const unsigned char*),
                 ZEL_PORTATTRS_T* (*setReadOK)(ZEL_PORTATTRS_T*, int)) {
    bool skipped = false;
    const char* text = port.valueUnless(key, notApplicable, skipped);
    // Covers a missing attribute and a recorded failure alike; in both the WWN and its flag stay
    // untouched.
    if (text == nullptr) return;
    ZEL_WWN_T wwn;
    if (oneWWN(text, wwn)) {
        setReadOK(set(port.attrs(), wwn), 1);
        return;
    }
    // Without a name, as for NeighborSwitch, the bad answer is still recorded, only not traced.
    if (name != nullptr)
        trace::line(ZEL_TRACE_WARNINGS, "zel_swPortAttrsGet", "ZEL_ERR_INVALID_RESPONSE: bad %s", name);
    firstCode(port.entry(), ZEL_ERR_INVALID_RESPONSE);
}

// An active TF or TH port list; an empty value or "None" is the empty list.
void readActivePorts(const Port& port, std::size_t key,
                     ZEL_PORTATTRS_T* (*set)(ZEL_PORTATTRS_T*, int, const uint16_t*),
                     void (*onStoreFailure)(ZEL_RESULT_T&, ZEL_RESULT_T)) {
    const char* text = port.value(key);
    if (text == nullptr) return;
    std::vector<uint16_t> ports;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    // Empty text skips the parser and leaves the vector empty, which is stored as a list of 0
    // ports.
    if (*text != '\0' && !readPortList(text, ports, rc)) return firstCode(port.entry(), rc);
    // Up to 4 ports fit in the object; a list of 5 needs heap storage, and NULL here means that it
    // could not be had.
    if (set(port.attrs(), static_cast<int>(ports.size()), ports.data()) == nullptr) {
        onStoreFailure(port.entry(), ZEL_ERR_MEMORY_ALLOC_ERROR);
    }
}

// Two orders matter here: the type must be set before DonatedToPort, which reads it back, and the
// RSCN form of the stream guard before the guard's own key, which overrides it.
void fillGeneral(const Switch& sw, const Port& port) {
    ZEL_PORTATTRS_T* attrs = port.attrs();
    bool tolerated = false;
    if (const char* text = port.value(kWWN)) {
        ZEL_WWN_T wwn;
        if (oneWWN(text, wwn)) {
            zel_PortAttrsSetWWPNReadOK(zel_PortAttrsSetWWPN(attrs, wwn), 1);
        } else {
            trace::line(ZEL_TRACE_WARNINGS, "zel_swPortAttrsGet", "ZEL_ERR_INVALID_RESPONSE: bad WWPN");
            firstCode(port.entry(), ZEL_ERR_INVALID_RESPONSE);
        }
    }
    if (const char* text = port.value(kPortID)) {
        ZEL_FCADDR_T address = {};
        zel_smlCnvToZELFCAddr(&address, text);
        zel_PortAttrsSetPortIDReadOK(zel_PortAttrsSetPortID(attrs, address), 1);
    }
    if (const char* text = port.value(kGBICType)) {
        zel_PortAttrsSetMediaTypeReadOK(zel_PortAttrsSetMediaType(attrs, zel_smlCnvToZELMediaType(text)), 1);
    }
    if (const char* text = port.value(kOperState))
        zel_PortAttrsSetState(attrs, zel_smlCnvToZELPortState(text));
    if (const char* text = port.value(kRunningType)) {
        zel_PortAttrsSetTypeReadOK(zel_PortAttrsSetType(attrs, zel_smlCnvToZELPortType(text)), 1);
    }
    if (const char* text = port.value(kLoginStatus)) {
        // Text other than exactly "LoggedIn" gives false; after a failed answer the field is left
        // as it was.
        zel_PortAttrsSetIsLoggedIn(attrs,
                                   std::strcmp(text, "LoggedIn") == 0 ? ZEL_FLAG_TRUE : ZEL_FLAG_FALSE);
    }
    if (const char* text = port.value(kSyncStatus)) {
        zel_PortAttrsSetIsSyncAcquired(
            attrs, std::strcmp(text, "SyncAcquired") == 0 ? ZEL_FLAG_TRUE : ZEL_FLAG_FALSE);
    }
    if (const char* text = port.value(kLinkState))
        zel_PortAttrsSetLinkState(attrs, zel_smlCnvToZELLinkState(text));
    if (const char* text = port.value(kLinkSpeed))
        zel_PortAttrsSetLinkSpeed(attrs, zel_smlCnvToZELLinkSpeed(text));
    if (const char* text = port.value(kEpConnState)) {
        zel_PortAttrsSetEPortConnState(attrs, zel_smlCnvToZELConnState(text));
    }
    if (const char* text = port.value(kIsoReason)) {
        zel_PortAttrsSetIsolationReason(attrs, zel_smlCnvToZELIsoReason(text));
    }
    if (const char* text = port.value(kMaxCredit)) {
        if (const std::optional<int32_t> n = port.number(text)) zel_PortAttrsSetCredits(attrs, *n);
    }
    if (const char* text = port.value(kDonatedToPort)) {
        // Only a donor port has given its credits to a port.
        if (std::strcmp(text, "None") == 0) {
            // -1 says that no port receives the credits. The nil value is INT32_MIN, so this
            // counts as read.
            zel_PortAttrsSetDonatedToPort(attrs, -1);
        } else if (zel_PortAttrsType(attrs) == ZEL_PORTTYPE_Donor) {
            // A number on a port of another type is passed over without a failure, and the field
            // stays as it was.
            if (const std::optional<int32_t> n = port.number(text)) zel_PortAttrsSetDonatedToPort(attrs, *n);
        }
    }
    // No key is asked for this: it is 0 for every port filled here and so reads as set.
    zel_PortAttrsSetChassis(attrs, 0);
    if (const char* text = port.value(kRSCN)) {
        zel_PortAttrsSetIOStreamGuardMode(attrs, zel_smlCnvRSCNToZELIOStreamGuardMode(text));
    }
    // Narrower than notApplicable: an operation that is not allowed is still recorded as a failure
    // for the keys read with it.
    const auto unknown = [](ZEL_RESULT_T rc) { return rc == ZEL_ERR_BAD_SML_CMD; };
    if (const char* text = port.valueUnless(kDiagStatus, unknown, tolerated)) {
        zel_PortAttrsSetPOSTStatus(attrs, zel_smlCnvDiagToZELHardwareStatus(text));
    } else if (tolerated) {
        // ZEL_HS_UNKNOWN is the nil value, so ReadOK gives 0; storing it also clears what an
        // earlier read may have left in the object.
        zel_PortAttrsSetPOSTStatus(attrs, ZEL_HS_UNKNOWN);
    }
    // The donor keys are in kGeneral and so are asked on every firmware; below kDonorRevision
    // their answers are not looked at, and a failure among them is not recorded here.
    if (sw.donorKeys) {
        if (const char* text = port.value(kDonorGroup)) {
            if (const std::optional<int32_t> n = port.number(text))
                zel_PortAttrsSetDonorGroupIndex(attrs, *n);
        }
        if (const char* text = port.value(kCreditsToDonate)) {
            if (const std::optional<int32_t> n = port.number(text)) zel_PortAttrsSetDonorCredits(attrs, *n);
        }
    } else {
        zel_PortAttrsSetDonorCredits(attrs, kOldDonorCredits);
    }
    if (const char* text = port.valueUnless(kPerfTuningMode, unknown, tolerated)) {
        zel_PortAttrsSetPerfTuningMode(attrs, zel_smlCnvToZELPerfTuningMode(text));
    } else if (tolerated) {
        zel_PortAttrsSetPerfTuningMode(attrs, ZEL_PTM_UNKNOWN);
    }
    // Firmware that knows the guard's own key reports it there; the RSCN form stands otherwise.
    if (const char* text = port.valueUnless(kIOStreamGuardMode, unknown, tolerated)) {
        zel_PortAttrsSetIOStreamGuardMode(attrs, zel_smlCnvToZELIOStreamGuardMode(text));
    }
    if (const char* text = port.valueUnless(kHWType, unknown, tolerated)) {
        zel_PortAttrsSetHWType(attrs, zel_smlCnvToPortHWType(text));
    } else if (tolerated) {
        // Firmware without this key gets a definite type here, not the nil value, so ReadOK gives
        // 1.
        zel_PortAttrsSetHWType(attrs, ZEL_PHWT_GL);
    }
    const auto unlinked = [](ZEL_RESULT_T rc) {
        return rc == ZEL_ERR_BAD_SML_CMD || rc == ZEL_SMLERR_OPERATION_NOT_ALLOWED;
    };
    if (const char* text = port.valueUnless(kLinkedPort, unlinked, tolerated)) {
        // A partner is a port number: text without one is a bad answer, not port 0.
        const std::optional<int32_t> n =
            numbers::scan(text, 0).length == 0 ? std::nullopt : signedNumber(text, 0);
        // Empty when the text holds no number at all as well as when signedNumber refuses it, so
        // both end as ZEL_ERR_INVALID_RESPONSE.
        if (n) {
            zel_PortAttrsSetPTPartner(attrs, *n);
        } else {
            firstCode(port.entry(), ZEL_ERR_INVALID_RESPONSE);
        }
    } else if (tolerated) {
        // -1 stands for no partner to report; as the nil value is INT32_MIN, it reads as set.
        zel_PortAttrsSetPTPartner(attrs, -1);
    }
    if (const char* text = port.value(kMediaModuleType)) {
        zel_PortAttrsSetMediaModuleTypeReadOK(
            zel_PortAttrsSetMediaModuleType(attrs, zel_smlCnvMediaModuleTypeToZELTransType(text)), 1);
    }
}

void fillMode(const Port& port) {
    ZEL_PORTATTRS_T* attrs = port.attrs();
    // Neither list tolerates a failure: unlike the WWNs below, even an answer of the notApplicable
    // kind is recorded.
    readActivePorts(port, kActiveTF, zel_PortAttrsSetActiveTFPorts, firstCode);
    readActivePorts(port, kActiveTH, zel_PortAttrsSetActiveTHPorts, replace);
    readModeWWN(port, kFabricWWN, "FabricWWN", zel_PortAttrsSetFabricWWN, zel_PortAttrsSetFabricWWNReadOK);
    readModeWWN(port, kNeighborSwitch, nullptr, zel_PortAttrsSetNeighborSwitchWWN,
                zel_PortAttrsSetNeighborSwitchWWNReadOK);
    readModeWWN(port, kServerWWPN, "ServerWWPN", zel_PortAttrsSetServerWWPN,
                zel_PortAttrsSetServerWWPNReadOK);
    bool skipped = false;
    // Tolerated codes leave value and flag as they were, so a new object still has ReadOK 0.
    if (const char* text = port.valueUnless(kLoginLimitExceeded, notApplicable, skipped)) {
        zel_PortAttrsSetLoginLimitExceededReadOK(
            zel_PortAttrsSetLoginLimitExceeded(attrs, zel_smlCnvToZELFlag(text)), 1);
    }
}

// Outside the transparent and hybrid modes a port has none of the mode attributes.
void fillWithoutMode(ZEL_PORTATTRS_T* attrs) {
    // An empty list, not a nil one: the count is 0 and ReadOK gives 1. Nothing is allocated, so
    // the result needs no check.
    zel_PortAttrsSetActiveTFPorts(attrs, 0, nullptr);
    zel_PortAttrsSetActiveTHPorts(attrs, 0, nullptr);
    zel_PortAttrsSetFabricWWNReadOK(zel_PortAttrsSetFabricWWN(attrs, kNilWWN), 1);
    zel_PortAttrsSetNeighborSwitchWWNReadOK(zel_PortAttrsSetNeighborSwitchWWN(attrs, kNilWWN), 1);
    zel_PortAttrsSetServerWWPNReadOK(zel_PortAttrsSetServerWWPN(attrs, kNilWWN), 1);
    // The field's own flag makes this possible: the value is unknown, yet it counts as read.
    zel_PortAttrsSetLoginLimitExceededReadOK(zel_PortAttrsSetLoginLimitExceeded(attrs, ZEL_FLAG_UNKNOWN), 1);
}

// `first` is where the FCoE answers begin: 22, or 28 when the mode keys were asked. kMAC is then
// at 23 or 29.
void fillFcoe(const Port& port, std::size_t first) {
    ZEL_PORTATTRS_T* attrs = port.attrs();
    bool skipped = false;
    if (const char* text = port.valueUnless(first + kFIPProcessingPort, notApplicable, skipped)) {
        zel_PortAttrsSetIsFIPProcessingPortReadOK(
            zel_PortAttrsSetIsFIPProcessingPort(attrs, zel_smlCnvToZELFlag(text)), 1);
    }
    const char* text = port.valueUnless(first + kMAC, notApplicable, skipped);
    // Checked before text, which is nullptr here as well: a port without a MAC gets zeros that
    // count as read, while a recorded failure changes nothing.
    if (skipped) {
        zel_PortAttrsSetEthMACReadOK(zel_PortAttrsSetEthMAC(attrs, kNilMAC), 1);
    } else if (text != nullptr) {
        ZEL_MAC_T read[1] = {};
        if (zel_strToMACArray(read, 1, text) == 1) {
            zel_PortAttrsSetEthMACReadOK(zel_PortAttrsSetEthMAC(attrs, read[0]), 1);
        } else {
            // Clears the value but leaves the flag alone, so on a new object the address still
            // counts as not read.
            zel_PortAttrsSetEthMAC(attrs, kNilMAC);
            firstCode(port.entry(), ZEL_ERR_INVALID_RESPONSE);
        }
    }
}

}  // namespace
}  // namespace zel::portobj

// Needs count usable entries in both lists, as it indexes them directly; zel_swPortAttrsGet checks
// them first.
ZEL_API ZEL_RESULT_T zel_smlPortAttrsGet(ZEL_CONNECTION_T* pConnection, size_t count,
                                         ZEL_PORTATTRS_T** attrsList, ZEL_RESULT_T* rcList) {
    using namespace zel::portobj;
    const ZEL_OPERATING_MODE_T mode = zel_connGetOperatingMode(pConnection);
    const Switch sw{
        .modeKeys = mode == ZEL_OM_TRANSPARENT || mode == ZEL_OM_HYBRID || mode == ZEL_OM_HYBRID_AUTO,
        .fcoe = zel_connCheckFeature(pConnection, ZEL_SF_FCOE) == ZEL_SUCCESS,
        .donorKeys = zel_connGetRevision(pConnection) >= kDonorRevision,
    };
    std::vector<const char*> keys(std::begin(kGeneral), std::end(kGeneral));
    if (sw.modeKeys) keys.insert(keys.end(), std::begin(kMode), std::end(kMode));
    // Taken before the FCoE keys are joined on, so that it lies past the mode keys when they are
    // present.
    const std::size_t fcoeFirst = keys.size();
    if (sw.fcoe) keys.insert(keys.end(), std::begin(kFcoe), std::end(kFcoe));
    ZEL_TRY(readBatch(pConnection, count, attrsList, rcList, keys,
                      [&](std::size_t, ZEL_PORTATTRS_T* attrs, PortAnswers answers, ZEL_RESULT_T& entry) {
                          const Port port{attrs, answers, entry};
                          fillGeneral(sw, port);
                          if (sw.modeKeys) {
                              fillMode(port);
                          } else {
                              fillWithoutMode(attrs);
                          }
                          if (sw.fcoe) fillFcoe(port, fcoeFirst);
                          // Returned whatever the answers were; the failures of a port are in its
                          // entry.
                          return true;
                      }));
    if (zel_connGetRevision(pConnection) < kListSlotRevision) {
        // Older firmware has no list lookup: each port is looked up alone, its failure in its own entry.
        for (std::size_t i = 0; i < count; ++i) {
            int slot = 0;
            const ZEL_RESULT_T rc = zel_smlFindSlot(pConnection, zel_PortAttrsPort(attrsList[i]), &slot);
            if (rc == ZEL_SUCCESS) {
                zel_PortAttrsSetSlot(attrsList[i], slot);
            } else {
                // An attribute failure recorded earlier stands, and the slot keeps its former
                // value.
                firstCode(rcList[i], rc);
            }
        }
        return firstFailure(count, rcList);
    }
    // The list lookup's own failure wins over the ports' entries.
    return batchResult(zel_smlGetSlot(pConnection, count, attrsList), count, rcList);
}

ZEL_API ZEL_RESULT_T zel_swPortAttrsGet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count,
                                        ZEL_PORTATTRS_T** attrsList, ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // Comes before the list check, so an empty request succeeds even with NULL lists.
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(zel::portobj::checkLists(call, count, attrsList, "attrsList", rcList));
        return zel_smlPortAttrsGet(hSwitch, count, attrsList, rcList);
    });
}
