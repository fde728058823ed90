#include "sim/switch.h"

#include <cstdlib>
#include <utility>

#include "sim/admin.h"
#include "sim/events.h"
#include "sim/keys.h"
#include "sim/sml.h"

namespace zel::sim {

namespace {

constexpr int kSupportDoneEvent = 54;
constexpr int kFixedPorts = 20;
constexpr int kBladePorts = 16;
constexpr const char* kSwitchoverTime = "Tue Dec 29 09:30:00 2026";

struct Key {
    const char* key;
    const char* value;
};

// Every kind of switch: its identity and state, its fabric settings with their defaults, the first
// chassis, the beacon and counters.
constexpr Key kCommon[] = {
    {"Config.Snmp.SysDescr", "Simulated Fibre Channel switch"},
    {"Oper.Switch.OperState", "Online"},
    {"Oper.Switch.PrincipalSwitch", "True"},
    {"Config.Mfg.Mac", "00:c0:dd:10:20:30"},
    {"Config.Mfg.ChassisSerialNum", "SIM0000042"},
    {"Oper.Switch.ActiveVersion", "0"},
    {"Oper.Switch.SwVersion.0", "V1.0.0.0"},
    {"Oper.Switch.SwVersion.1", "V1.0.0.1"},
    {"Oper.Switch.Chassis", "1"},
    {"Oper.Chassis.1.Blades", "0"},
    {"Oper.Switch.DiagStatus", "Passed"},
    {"Oper.Switch.FlasherVersion", "F2.1"},
    {"Oper.Switch.UpstrmPrincipal", "65535"},
    {"Oper.Switch.ResetReason", "PowerUp"},
    {"Oper.Switch.Uptime", "86400"},
    {"Oper.Switch.Resets", "0"},
    {"Oper.Switch.IsBeaconOn", "False"},
    {"Oper.Switch.FaultCount", "0"},
    {"Oper.Switch.DonorGroups", "1"},
    {"Oper.Switch.DonorGroupCredits.0", "1200"},
    {"Oper.Switch.DonorGroupBlade.0", "0"},
    {"Config.Switch.AdminState", "Online"},
    {"Config.Switch.R_A_TOV", "10000"},
    {"Config.Switch.R_T_TOV", "100"},
    {"Config.Switch.E_D_TOV", "2000"},
    {"Config.Switch.FS_TOV", "5000"},
    {"Config.Switch.DS_TOV", "5000"},
    {"Config.Switch.DomainIDLock", "False"},
    {"Config.Switch.PriPriority", "254"},
    {"Config.Switch.FdmiEnable", "True"},
    {"Config.Switch.BcastEnable", "False"},
    {"Config.Switch.MFSHardEnable", "False"},
    {"Config.Switch.AutoLoopInhibit", "False"},
    {"Config.Switch.DNSRouteDelay", "0"},
    {"Config.Switch.EnforceMediaSpeeds", "False"},
    {"Config.Switch.AutoBalanceTOV", "0"},
    {"Config.Switch.RequireEnodeMacConfig", "False"},
    {"Config.Switch.MACRedirectMode", "Balance"},
    {"Default.Switch.SymName", "switch"},
    {"Default.Switch.AdminState", "Online"},
    {"Default.Switch.R_A_TOV", "10000"},
    {"Default.Switch.R_T_TOV", "100"},
    {"Default.Switch.E_D_TOV", "2000"},
    {"Default.Switch.FS_TOV", "5000"},
    {"Default.Switch.DS_TOV", "5000"},
    {"Default.Switch.DomainID", "1"},
    {"Default.Switch.DomainIDLock", "False"},
    {"Default.Switch.PriPriority", "254"},
    {"Default.Switch.FdmiEnable", "True"},
    {"Default.Switch.BcastEnable", "False"},
    {"Default.Switch.MFSHardEnable", "False"},
    {"Default.Switch.NonSW2Legacy", "False"},
    {"Default.Switch.AutoLoopInhibit", "False"},
    {"Default.Switch.DNSRouteDelay", "0"},
    {"Default.Switch.EnforceMediaSpeeds", "False"},
    {"Oper.Chassis.0.PowerSupplies", "2"},
    {"Oper.Chassis.0.PowerSupply.0", "Good"},
    {"Oper.Chassis.0.PowerSupply.1", "Good"},
    {"Oper.Chassis.0.Fans", "2"},
    {"Oper.Chassis.0.Fan.0", "Good"},
    {"Oper.Chassis.0.Fan.1", "Good"},
    {"Oper.Chassis.0.FanDirection.0", "FrontToBack"},
    {"Oper.Chassis.0.FanDirection.1", "FrontToBack"},
    {"Oper.Chassis.0.BackplaneVersion", "BP-3"},
};

// What the three kinds differ in; a slot's blade type "-" is an empty slot.
struct Layout {
    uint32_t chassisType;
    const char* asic;
    bool bladed;
    bool director;
    const char* slots;  // one letter a slot: I/O, CPU, Power supply, Fan, - empty
};

constexpr Layout kFixed{8, "Bremor", false, false, "I"};
constexpr Layout kBladed{43, "Mirb", true, false, "IIPF"};
constexpr Layout kDirector{56, "Drelk", true, true, "IIII----CC"};

const Layout& layoutOf(Chassis chassis) {
    switch (chassis) {
        case Chassis::Bladed:
            return kBladed;
        case Chassis::Director:
            return kDirector;
        case Chassis::Fixed:
            break;
    }
    return kFixed;
}

void put(SwitchState& sw, const std::string& key, const std::string& value) {
    sw.values[key] = value;
}

void flag(SwitchState& sw, const std::string& feature, bool on) {
    sw.values["Oper.Switch." + feature + "Feature"] = on ? "True" : "False";
}

std::string blade(int slot, const std::string& attribute) {
    return "Oper.Blade." + std::to_string(slot) + "." + attribute;
}

void layOutSlot(SwitchState& sw, int slot, char kind, int ports, int& firstPort) {
    const std::string type = kind == 'I'   ? "IO"
                             : kind == 'C' ? "CPU"
                             : kind == 'P' ? "PS"
                             : kind == 'F' ? "FAN"
                                           : "IO";
    put(sw, blade(slot, "Type"), type);
    put(sw, blade(slot, "DiagStatus"), kind == '-' ? "NotInstalled" : "Passed");
    put(sw, blade(slot, "HwVersion"), "HW-" + std::to_string(slot));
    put(sw, blade(slot, "FRUType"), kind == 'C' ? "CPU" : "FC4G16");
    put(sw, blade(slot, "NumberOfAsics"), kind == 'I' ? "2" : "0");
    put(sw, blade(slot, "OperState"), "Online");
    put(sw, blade(slot, "IsBeaconOn"), "False");
    put(sw, blade(slot, "FaultCount"), "0");
    put(sw, "Config.Blade." + std::to_string(slot) + ".AdminState", "Online");
    put(sw, "Default.Blade." + std::to_string(slot) + ".AdminState", "Online");
    if (kind == 'I' || kind == 'C') {
        put(sw, blade(slot, "TempSensors"), "2");
        put(sw, blade(slot, "TempStatus"), "Normal");
        put(sw, blade(slot, "VoltageSensors"), "1");
        for (int i = 0; i < 2; ++i) {
            put(sw, blade(slot, "TempSensor." + std::to_string(i) + ".Value"), std::to_string(30 + i));
            put(sw, blade(slot, "TempSensor." + std::to_string(i) + ".Status"), "Normal");
        }
        put(sw, blade(slot, "VoltageSensor.0.Value"), "3.3");
        put(sw, blade(slot, "VoltageSensor.0.Status"), "Good");
    }
    if (kind == 'I') {
        put(sw, blade(slot, "CreditPool"), "600");
        put(sw, blade(slot, "UserPorts"), std::to_string(ports));
        put(sw, blade(slot, "FirstUserPort"), std::to_string(firstPort));
        firstPort += ports;
    }
}

// Admin mode ends with the switch going away; the sim stays reachable for the next test step.
Outcome goneAway(Context& ctx, std::function<void(SwitchState&)> change) {
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    SwitchState& sw = ctx.sw;
    uint64_t id = ctx.session.id;
    return done([&sw, id, change = std::move(change)] {
        change(sw);
        releaseSession(sw, id);
    });
}

void countReset(SwitchState& sw, const char* reason) {
    const long resets = std::strtol(sw.values["Oper.Switch.Resets"].c_str(), nullptr, 10);
    sw.values["Oper.Switch.Resets"] = std::to_string(resets + 1);
    sw.values["Oper.Switch.ResetReason"] = reason;
}

// "Cmd.Blade.<slot>.<rest>": the slot, when the switch has it.
std::optional<int> bladeSlot(const SwitchState& sw, const std::string& command, const std::string& rest) {
    const std::string prefix = "Cmd.Blade.";
    if (!sml::startsWith(command, prefix)) return std::nullopt;
    const char* start = command.c_str() + prefix.size();
    char* end = nullptr;
    const long slot = std::strtol(start, &end, 10);
    if (end == start || std::string(end) != "." + rest) return std::nullopt;
    if (sw.values.count(blade(static_cast<int>(slot), "Type")) == 0) return -1;
    return static_cast<int>(slot);
}

std::optional<Outcome> bladeCommand(Context& ctx, const std::string& command) {
    for (const char* state : {"True", "False"}) {
        if (auto slot = bladeSlot(ctx.sw, command, std::string("Beacon.") + state)) {
            if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
            if (*slot < 0) return refuse(smlerr::kBadValue);
            SwitchState& sw = ctx.sw;
            const std::string key = blade(*slot, "IsBeaconOn");
            const std::string value = state;
            return done([&sw, key, value] { sw.values[key] = value; });
        }
    }
    if (auto slot = bladeSlot(ctx.sw, command, "Reset")) {
        if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
        if (*slot < 0) return refuse(smlerr::kBadValue);
        return done();
    }
    return std::nullopt;
}

Outcome supportBuild(Context& ctx) {
    Core& core = ctx.core;
    const int index = ctx.switchIndex;
    const std::optional<std::string> report = ctx.sw.switchArea.supportReport;
    return done([&core, index, report] {
        if (!report) return;
        Event event;
        event.code = kSupportDoneEvent;
        event.text = *report;
        pushEvent(core, index, event);
    });
}

}  // namespace

void layOut(SwitchState& sw, Chassis chassis) {
    const Layout& layout = layoutOf(chassis);
    sw.chassisType = layout.chassisType;
    for (const Key& entry : kCommon) sw.values[entry.key] = entry.value;
    put(sw, "Config.Mfg.WWN", wwnText(sw.wwn));
    put(sw, "Config.Switch.DomainID", std::to_string(sw.domain));
    put(sw, "Oper.Switch.PendingVer", versionText(sw.revision));
    put(sw, "Oper.UserPort.0.0.AsicType", layout.asic);
    flag(sw, "Bladed", layout.bladed);
    flag(sw, "FT", layout.director);
    flag(sw, "ICC", layout.director);
    flag(sw, "EnhFaultMon", layout.director);
    const std::string slots(layout.slots);
    put(sw, "Oper.Chassis.0.MaxSlots", std::to_string(slots.size()));
    put(sw, "Oper.Chassis.0.Blades", std::to_string(slots.size()));
    // A fixed switch keeps the port count every switch starts with; a blade holds sixteen.
    const int ports = layout.bladed ? kBladePorts : kFixedPorts;
    int firstPort = 0;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        layOutSlot(sw, static_cast<int>(slot), slots[slot], ports, firstPort);
    }
    put(sw, "Oper.Switch.MaxPorts", std::to_string(firstPort));
    if (layout.director) {
        put(sw, "Oper.Switch.PrimaryCPU", "8");
        put(sw, "Oper.Switch.FTSecondaryStatus", "HotStandby");
        put(sw, "Oper.Switch.FTFailoverReason", "None");
        put(sw, "Oper.Switch.FTFailoverTimestamp", "NotApplicable");
        put(sw, "Oper.Switch.FTFailovers", "0");
        for (const char* cpu : {"8", "9"}) {
            const std::string links = std::string("Oper.Blade.") + cpu + ".ICC";
            put(sw, links + "Entries", "2");
            for (int i = 0; i < 2; ++i) {
                const std::string link = links + "." + std::to_string(i) + ".";
                put(sw, link + "State", "Online");
                put(sw, link + "LSDBID", "1f");
                put(sw, link + "IsoReason", "NotApplicable");
            }
        }
    }
}

std::optional<Outcome> switchCommand(Context& ctx, const std::string& command, bool set) {
    if (!set) return std::nullopt;
    if (command == "Cmd.Switch.Reset" || command == "Cmd.Switch.PostReset" ||
        command == "Cmd.Switch.ResetFactory") {
        return goneAway(ctx, [](SwitchState& sw) { countReset(sw, "NormalReset"); });
    }
    if (command == "Cmd.Switch.HotStart") {
        return goneAway(ctx, [](SwitchState& sw) { countReset(sw, "NDCLA"); });
    }
    if (command == "Cmd.Switch.Shutdown") {
        return goneAway(ctx, [](SwitchState& sw) { sw.values["Oper.Switch.OperState"] = "Downed"; });
    }
    if (command == "Cmd.Switch.FTFailover") {
        if (ctx.sw.values.count("Oper.Switch.PrimaryCPU") == 0) return refuse(smlerr::kCommandGet);
        return goneAway(ctx, [](SwitchState& sw) {
            std::string& primary = sw.values["Oper.Switch.PrimaryCPU"];
            primary = primary == "8" ? "9" : "8";
            const long count = std::strtol(sw.values["Oper.Switch.FTFailovers"].c_str(), nullptr, 10);
            sw.values["Oper.Switch.FTFailovers"] = std::to_string(count + 1);
            sw.values["Oper.Switch.FTFailoverReason"] = "Administrative";
            sw.values["Oper.Switch.FTFailoverTimestamp"] = kSwitchoverTime;
        });
    }
    if (command == "Cmd.Switch.Beacon.True" || command == "Cmd.Switch.Beacon.False") {
        if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
        SwitchState& state = ctx.sw;
        const std::string value = command.substr(command.rfind('.') + 1);
        return done([&state, value] { state.values["Oper.Switch.IsBeaconOn"] = value; });
    }
    if (command == "Cmd.Switch.DumpSupport") return supportBuild(ctx);
    return bladeCommand(ctx, command);
}

}  // namespace zel::sim
