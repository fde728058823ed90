// The switch-wide commands after which the switch goes away (resets and shutdown), the reset counter,
// the switch beacon and the donor groups of buffer credits.
#include <cstring>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "switch/zel_switch.h"

namespace {

using zel::key;
using zel::sw::get;
using zel::sw::Value;

// Sends the switch-wide commands and reads a few switch-wide values. Resets and shutdown run under
// admin mode with the mark that the switch goes away on success; the hot start builds its own
// request because it needs its own timeout and must cope with a lost answer. The beacon command
// runs under admin mode without that mark. Donor groups come from one of two key sets, chosen by
// firmware revision, and either way end up in one vector that is handed to the client. The zel_sw
// functions do the checks and the zel_sml functions the exchange, except for the factory reset,
// which sends its command directly.
constexpr unsigned int kPostResetRevision = 0x02000000;   // from this revision on
constexpr unsigned int kBeaconRevision = 0x01020009;      // from this revision on
// Compared with ">", unlike the two revisions above: 0x04000000 itself still takes the per-blade
// path.
constexpr unsigned int kDonorGroupRevision = 0x04000000;  // per-group keys above it
constexpr unsigned int kHotResetTimeoutMs = 6000;         // the switch answers once it has stopped its work

// A command after which the switch goes away, under admin mode.
ZEL_RESULT_T commandLeavingAdmin(ZEL_CONNECTION_T* connection, const char* command) {
    return zel::withAdmin(
        connection, [&] { return zel_smlSetAttribute(connection, command); },
        zel::AfterSuccess::kSwitchGoesAway);
}

int decimal(const Value& value) {
    return zel::numbers::decimal(value.text);
}

// The hot start, whose answer may never come: the switch restarts its firmware under the request.
ZEL_RESULT_T hotStart(ZEL_CONNECTION_T* connection) {
    // GroupPtr holds the group, so the early returns below need no release of their own.
    const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, 1));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_TRY(zel_smlMgAddCommand(group.get(), "Cmd.Switch.HotStart"));
    const ZEL_RESULT_T rc = zel_smlMgExchange(connection, group.get(), kHotResetTimeoutMs);
    // No response and a lost connection are expected when the firmware restarts under the request,
    // so they do not end the function here. Other errors are returned at once; otherwise the check
    // of the group's responses decides the result.
    if (rc != ZEL_SUCCESS && rc != ZEL_ERR_NO_RESPONSE && rc != ZEL_ERR_CONNECTION_LOST) return rc;
    return zel_smlMgVerifyResponseList(group.get());
}

// Per group, from the switch's own list.
ZEL_RESULT_T listedGroups(ZEL_CONNECTION_T* connection, std::vector<ZEL_DONOR_GROUP_T>& groups) {
    Value value;
    if (const ZEL_RESULT_T rc = get(connection, "Oper.Switch.DonorGroups", value); rc != ZEL_SUCCESS) {
        zel::trace::error(rc, "zel_smlSwitchGetDonorGroups", "get DonorGroup count failed");
        return rc;
    }
    const int count = decimal(value);
    // A count of 0 is accepted and leaves the vector empty.
    if (count < 0) return ZEL_ERR_INVALID_RESPONSE;
    // The list grows with the groups the switch answers for: the count alone backs no allocation.
    for (int index = 0; index < count; ++index) {
        ZEL_DONOR_GROUP_T group{};
        // Each group needs two keys with the same index. Both reads share one Value, so the
        // credits must be taken out before the next get overwrites it. If a read fails, the groups
        // gathered so far stay in the vector, but the caller returns the error before handing them
        // out.
        ZEL_TRY(get(connection, key("Oper.Switch.DonorGroupCredits.%i", index).text.c_str(), value));
        group.Credits = decimal(value);
        ZEL_TRY(get(connection, key("Oper.Switch.DonorGroupBlade.%i", index).text.c_str(), value));
        group.SlotNo = decimal(value);
        groups.push_back(group);
    }
    return ZEL_SUCCESS;
}

// Older firmware: one pool per I/O blade.
ZEL_RESULT_T bladePools(ZEL_CONNECTION_T* connection, std::vector<ZEL_DONOR_GROUP_T>& groups) {
    int slots = 0;
    ZEL_TRY(zel_connGetSlotCount(connection, &slots));
    Value value;
    // A switch without blades has a single pool, read as slot 0 without asking for a blade type.
    if (zel_connCheckFeature(connection, ZEL_SF_BLADED) != ZEL_SUCCESS) {
        ZEL_TRY(get(connection, "Oper.Blade.0.CreditPool", value));
        groups.push_back({.Credits = decimal(value), .SlotNo = 0});
        return ZEL_SUCCESS;
    }
    for (int slot = 0; slot < slots; ++slot) {
        ZEL_TRY(get(connection, key("Oper.Blade.%i.Type", slot).text.c_str(), value));
        // Only the exact type "IO" counts; other slots are skipped and not listed as zero. With
        // I/O blades in slots 1, 2 and 7, the result has three entries whose SlotNo values are 1,
        // 2 and 7, so a position in the list is not a slot number.
        if (std::strcmp(value.text, "IO") != 0) continue;
        ZEL_TRY(get(connection, key("Oper.Blade.%i.CreditPool", slot).text.c_str(), value));
        groups.push_back({.Credits = decimal(value), .SlotNo = slot});
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swSwitchForceReset(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_smlSwitchForceReset(hSwitch); });
}

ZEL_API ZEL_RESULT_T zel_swSwitchForcePostReset(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // The named revision itself passes: 0x02000000 is accepted and 0x01FFFFFF is refused.
        ZEL_TRY(call.check(zel_connGetRevision(hSwitch) >= kPostResetRevision, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x02000000"));
        return zel_smlSwitchForcePostReset(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_swResetFactory(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_RESETFACTORY, "ZEL_SF_RESETFACTORY"));
        // The command is sent from here without a zel_sml function in between, so guarded, which
        // the other commands get there, has to be applied here.
        return zel::guarded([&] { return commandLeavingAdmin(hSwitch, "Cmd.Switch.ResetFactory"); });
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchForceHotReset(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_HOT_RESET, "ZEL_SF_HOT_RESET"));
        return zel_smlSwitchForceHotReset(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchForceShutdown(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        return zel_smlSwitchForceShutdown(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchGetCounters(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_COUNTERS* pCounters) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCounters, "pCounters"));
        // Cleared after the null check and before the read, so a failed read leaves 0 for the
        // client.
        pCounters->Resets = 0;
        return zel_smlSwitchGetCounters(hSwitch, pCounters);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchGetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BEACON_STATUS_T* pStatus) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetRevision(hSwitch) >= kBeaconRevision, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x01020009"));
        // Must come before the status is preset to off, which writes through the pointer.
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        *pStatus = ZEL_BS_OFF;
        return zel_smlSwitchGetBeacon(hSwitch, pStatus);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchSetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BEACON_STATUS_T status) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_smlSwitchSetBeacon(hSwitch, status); });
}

ZEL_API ZEL_RESULT_T zel_swSwitchGetDonorGroups(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                                ZEL_DONOR_GROUP_T** pGroupList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(pGroupCount, "pGroupCount"));
        // Both pointers must be checked before either output is cleared. The zel_sml function does
        // not clear them before its work, so its direct callers cannot count on that after an
        // error.
        ZEL_TRY(call.notNull(pGroupList, "pGroupList"));
        *pGroupCount = 0;
        *pGroupList = nullptr;
        return zel_smlSwitchGetDonorGroups(hSwitch, pGroupCount, pGroupList);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchForceReset(ZEL_CONNECTION_T* pConnection) {
    return zel::guarded([&] { return commandLeavingAdmin(pConnection, "Cmd.Switch.Reset"); });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchForcePostReset(ZEL_CONNECTION_T* pConnection) {
    return zel::guarded([&] { return commandLeavingAdmin(pConnection, "Cmd.Switch.PostReset"); });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchForceShutdown(ZEL_CONNECTION_T* pConnection) {
    return zel::guarded([&] { return commandLeavingAdmin(pConnection, "Cmd.Switch.Shutdown"); });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchForceHotReset(ZEL_CONNECTION_T* pConnection) {
    return zel::guarded([&] {
        // Goes through hotStart for its timeout of 6000 ms and its tolerance of a missing answer,
        // while the admin handling stays that of the other resets.
        return zel::withAdmin(
            pConnection, [&] { return hotStart(pConnection); }, zel::AfterSuccess::kSwitchGoesAway);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetCounters(ZEL_CONNECTION_T* pConnection, ZEL_SWITCH_COUNTERS* pCounters) {
    return zel::guarded([&] {
        Value value;
        ZEL_TRY(get(pConnection, "Oper.Switch.Resets", value));
        // Read as unsigned, so the counter can use the full 32 bits: 3000000000 fits here but
        // would not fit an int.
        pCounters->Resets = zel::numbers::scan(value.text, 10).asUInt32();
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetBeacon(ZEL_CONNECTION_T* pConnection, ZEL_BEACON_STATUS_T* pStatus) {
    return zel::guarded([&] {
        Value value;
        // Only a text that converts to ZEL_TRUE means on; everything else is reported as off. On a
        // failed read the status is not written here, and the client sees the value preset by
        // zel_swSwitchGetBeacon.
        ZEL_TRY(get(pConnection, "Oper.Switch.IsBeaconOn", value));
        *pStatus = zel_smlCnvToZELBoolean(value.text) == ZEL_TRUE ? ZEL_BS_ON : ZEL_BS_OFF;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchSetBeacon(ZEL_CONNECTION_T* pConnection, ZEL_BEACON_STATUS_T status) {
    return zel::guarded([&] {
        // Any status other than ZEL_BS_ON switches the beacon off.
        return zel::commandUnderAdmin(
            pConnection, status == ZEL_BS_ON ? "Cmd.Switch.Beacon.True" : "Cmd.Switch.Beacon.False");
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetDonorGroups(ZEL_CONNECTION_T* pConnection, int* pGroupCount,
                                                 ZEL_DONOR_GROUP_T** pGroupList) {
    return zel::guarded([&] {
        std::vector<ZEL_DONOR_GROUP_T> groups;
        // Both paths fill the same vector, and a failure in either returns before handOut, so a
        // partial list is not given out.
        if (zel_connGetRevision(pConnection) > kDonorGroupRevision) {
            ZEL_TRY(listedGroups(pConnection, groups));
        } else {
            ZEL_TRY(bladePools(pConnection, groups));
        }
        return zel::handOut(groups, pGroupList, pGroupCount);
    });
}

}  // extern "C"
