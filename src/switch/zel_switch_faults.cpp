// Active faults of the switch and its blades, the interconnect links of the director's CPU blades, and
// the switch-over to the standby CPU.
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_query.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "switch/zel_switch.h"

namespace {

using zel::copyText;

using zel::Answer;
using zel::key;
using zel::Query;

// Reads lists from the switch by asking for a count first and then for the keys of the single
// entries, and hands them to the client as arrays. The zel_sw functions check features and
// arguments inside zel::entry and pass on to the zel_sml functions, which do the reading inside
// zel::guarded. Both fault lists share faultList and differ just in their keys, while the
// interconnect status joins the links of two CPU blades into one list. The switch-over reads no
// list: it sends a single command under admin mode.
constexpr unsigned int kDirectorAnyRevision = 0x06060000;  // below it only the director has these
constexpr std::size_t kFaultStampLength = 28;              // a timestamp with a zone between time and year
// In "Mon Jan 15 10:20:30 UTC 2024" the zone and the space after it start at index 20; without
// these four characters the text is "Mon Jan 15 10:20:30 2024".
constexpr std::size_t kZoneAt = 20;
constexpr std::size_t kZoneLength = 4;

// A count the switch gives: a negative one is no answer.
ZEL_RESULT_T readCount(ZEL_CONNECTION_T* connection, const std::string& countKey, int& count) {
    zel::sw::Value value;
    ZEL_TRY(zel::sw::get(connection, countKey.c_str(), value));
    count = zel::numbers::scan(value.text, 10).asInt32();
    // Zero is a valid answer. A refused negative value has already been stored in count, so
    // callers must not use it after an error.
    return count < 0 ? ZEL_ERR_INVALID_RESPONSE : ZEL_SUCCESS;
}

// "<timestamp>|<name>|<description>", the description keeping any further "|".
ZEL_RESULT_T parseFault(const char* text, ZEL_FAULT_RECORD_T& fault) {
    const std::string_view whole(text);
    const std::size_t stampEnd = whole.find('|');
    // Also a text without any separator.
    if (stampEnd != kFaultStampLength) return ZEL_ERR_INVALID_RESPONSE;
    std::string stamp(whole.substr(0, stampEnd));
    stamp.erase(kZoneAt, kZoneLength);
    ZEL_TRY(zel_smlCnvTimestampToZELTime(&fault.TimeStamp, stamp.c_str()));
    const std::size_t nameEnd = whole.find('|', stampEnd + 1);
    // A name may be empty but its closing separator is required: after the stamp, "||text" gives
    // an empty name, while "|FAN" alone is refused.
    if (nameEnd == std::string_view::npos) return ZEL_ERR_INVALID_RESPONSE;
    copyText(fault.FaultName, whole.substr(stampEnd + 1, nameEnd - stampEnd - 1));
    copyText(fault.Description, whole.substr(nameEnd + 1));
    return ZEL_SUCCESS;
}

// The fault list of the switch (no slot) or of one blade; `entryKey` takes the slot, if any, and then
// the entry.
ZEL_RESULT_T faultList(ZEL_CONNECTION_T* connection, const std::string& countKey,
                       const std::function<zel::Command(int)>& entryKey, int* pFaultCount,
                       ZEL_FAULT_RECORD_T** pFaultList) {
    *pFaultCount = 0;
    *pFaultList = nullptr;
    int count = 0;
    ZEL_TRY(readCount(connection, countKey, count));
    // No faults is a success with a count of 0 and a null list, as set above.
    if (count == 0) return ZEL_SUCCESS;
    std::vector<ZEL_FAULT_RECORD_T> faults;
    ZEL_TRY(zel::readEntries(connection, count, zel::most::kFaults, [&](Query& query, int entry) {
        // The answer handler keeps the index, not a reference to the record: a later emplace_back
        // may move the vector's storage, and faults[at] is looked up only when the answer is
        // parsed.
        const std::size_t at = faults.size();
        faults.emplace_back();
        query.read(entryKey(entry),
                   [&faults, at](const Answer& answer) { return parseFault(answer.value, faults[at]); });
    }));
    return zel::handOut(faults, pFaultList, pFaultCount);
}

// Refuses only when both conditions hold. The ZEL_PFM_PELLOCK platform passes at any revision;
// another platform passes from 0x06060000 on, so 0x0605FFFF is refused there.
ZEL_RESULT_T directorOrLater(ZEL_CONNECTION_T* connection) {
    const bool refused = zel_connGetPlatform(connection) != ZEL_PFM_PELLOCK &&
                         zel_connGetRevision(connection) < kDirectorAnyRevision;
    return refused ? ZEL_ERR_COMMAND_NOT_SUPPORTED : ZEL_SUCCESS;
}

// The three keys of one link of a CPU blade.
void askLink(Query& query, int slot, int link, std::vector<ZEL_INTERCONNECT_STATUS_T>& records) {
    const std::size_t at = records.size();
    // This reference is good only until the next emplace_back, so it is used at once for the two
    // fields known from the request; the handlers below go through the index instead.
    ZEL_INTERCONNECT_STATUS_T& record = records.emplace_back();
    record.slotNo = slot;
    record.ICCIndex = link;
    query.read(key("Oper.Blade.%d.ICC.%d.State", slot, link), [&records, at](const Answer& answer) {
        records[at].ICCState = zel_smlCnvICCStateToZELICCState(answer.value);
        return ZEL_SUCCESS;
    });
    // The LSDBID is read in base 16, unlike the counts: "1F" becomes 31.
    query.read(key("Oper.Blade.%d.ICC.%d.LSDBID", slot, link), [&records, at](const Answer& answer) {
        records[at].LSDBID = zel::numbers::scan(answer.value, 16).asInt32();
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Blade.%d.ICC.%d.IsoReason", slot, link), [&records, at](const Answer& answer) {
        records[at].IsoReason = zel_smlCnvICCIsoReasonToZELICCIsoReason(answer.value);
        return ZEL_SUCCESS;
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swSwitchGetFaultList(ZEL_SWITCH_HANDLE_T hSwitch, int* pFaultCount,
                                              ZEL_FAULT_RECORD_T** pFaultList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // The feature is tested before the pointers, so a switch without it reports that even when
        // the pointers are null.
        ZEL_TRY(call.feature(ZEL_SF_ENH_FAULT_MON, "ZEL_SF_ENH_FAULT_MON"));
        ZEL_TRY(call.notNull(pFaultCount, "pFaultCount"));
        ZEL_TRY(call.notNull(pFaultList, "pFaultList"));
        return zel_smlSwitchGetFaultList(hSwitch, pFaultCount, pFaultList);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeGetFaultList(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo, int* pFaultCount,
                                             ZEL_FAULT_RECORD_T** pFaultList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_BLADED, "ZEL_SF_BLADED"));
        ZEL_TRY(call.feature(ZEL_SF_ENH_FAULT_MON, "ZEL_SF_ENH_FAULT_MON"));
        ZEL_TRY(call.notNull(pFaultCount, "pFaultCount"));
        ZEL_TRY(call.notNull(pFaultList, "pFaultList"));
        // Slot 0 is valid. A negative slot stops here, before its number would be put into the
        // keys.
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        return zel_smlBladeGetFaultList(hSwitch, slotNo, pFaultCount, pFaultList);
    });
}

ZEL_API ZEL_RESULT_T zel_swGetInterconnectStatus(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_INTERCONNECT_STATUS_T** pStatus, int* pCnt) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(directorOrLater(hSwitch));
        ZEL_TRY(call.feature(ZEL_SF_INTERCONNECT, "ZEL_SF_INTERCONNECT"));
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        ZEL_TRY(call.notNull(pCnt, "pCnt"));
        return zel_smlGetInterconnectStatus(hSwitch, pStatus, pCnt);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchOver(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(directorOrLater(hSwitch));
        ZEL_TRY(call.feature(ZEL_SF_CPUFAILOVER, "ZEL_SF_CPUFAILOVER"));
        return zel_smlSwitchOver(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetFaultList(ZEL_CONNECTION_T* pConnection, int* pFaultCount,
                                               ZEL_FAULT_RECORD_T** pFaultList) {
    return zel::guarded([&] {
        return faultList(
            pConnection, "Oper.Switch.FaultCount",
            [](int entry) { return key("Oper.Switch.Fault.%d", entry); }, pFaultCount, pFaultList);
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeGetFaultList(ZEL_CONNECTION_T* pConnection, int slotNo, int* pFaultCount,
                                              ZEL_FAULT_RECORD_T** pFaultList) {
    return zel::guarded([&] {
        // For slot 3 the count comes from "Oper.Blade.3.FaultCount" and entry 2 from
        // "Oper.Blade.3.Fault.2". The entry lambda holds its own copy of the slot.
        return faultList(
            pConnection, key("Oper.Blade.%d.FaultCount", slotNo).text,
            [slotNo](int entry) { return key("Oper.Blade.%d.Fault.%d", slotNo, entry); }, pFaultCount,
            pFaultList);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetInterconnectStatus(ZEL_CONNECTION_T* pConnection,
                                                  ZEL_INTERCONNECT_STATUS_T** pStatus, int* pCnt) {
    *pCnt = 0;
    *pStatus = nullptr;
    return zel::guarded([&] {
        int slot8 = 0;
        int slot9 = 0;
        // The slots are written out in these two keys, while askLink gets kCpuSlot0 and kCpuSlot1;
        // both must mean the same blades, or the links would be asked from a blade other than the
        // one counted.
        ZEL_TRY(readCount(pConnection, "Oper.Blade.8.ICCEntries", slot8));
        ZEL_TRY(readCount(pConnection, "Oper.Blade.9.ICCEntries", slot9));
        // readCount has ruled out negative values, so the subtraction cannot overflow, and the sum
        // passed to readEntries below fits an int.
        if (slot8 > std::numeric_limits<int>::max() - slot9) return ZEL_ERR_INVALID_RESPONSE;
        std::vector<ZEL_INTERCONNECT_STATUS_T> records;
        // One running number covers both blades, and the second blade's links start again at 0.
        // With slot8 = 4, number 3 is link 3 of the first blade and number 5 is link 1 of the
        // second.
        const auto ask = [&](Query& query, int link) {
            if (link < slot8)
                askLink(query, zel::sw::kCpuSlot0, link, records);
            else
                askLink(query, zel::sw::kCpuSlot1, link - slot8, records);
        };
        ZEL_TRY(zel::readEntries(pConnection, slot8 + slot9, zel::most::kInterconnectLinks, ask));
        return zel::handOut(records, pStatus, pCnt);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchOver(ZEL_CONNECTION_T* pConnection) {
    return zel::guarded([&] {
        // kSwitchGoesAway tells withAdmin that after a successful command the switch is no longer
        // there as before, unlike after an ordinary setting.
        return zel::withAdmin(
            pConnection, [&] { return zel_smlSetAttribute(pConnection, "Cmd.Switch.FTFailover"); },
            zel::AfterSuccess::kSwitchGoesAway);
    });
}

}  // extern "C"
