#include "sim/keys.h"

#include <arpa/inet.h>

#include <cstdio>

#include "sim/fabric.h"
#include "sim/sml.h"
#include "sim/switch.h"
#include "zel_settings.h"

namespace zel::sim {

namespace {

struct Default {
    const char* key;
    const char* value;
};

// What a new switch answers. The capability keys follow the order of the two features queries.
constexpr Default kDefaults[] = {
    {"Oper.Switch.Nop", ""},
    {"Oper.Switch.MaxPorts", "20"},
    {"Oper.UserPort.0.0.AsicType", "Bremor"},
    {"Config.Zoning.MergeMode", "SW2"},
    {"Config.Switch.NonSW2Legacy", "False"},
    {"Config.Switch.TransparentMode", "False"},
    {"Config.Switch.HybridMode", "False"},
    {"Oper.Switch.FTFailovers", "0"},
    {"Oper.Switch.ZoningFeature", "True"},
    {"Oper.Switch.SecurityFeature", "False"},
    {"Oper.Switch.NDCLAFeature", "True"},
    {"Oper.Switch.NSFeature", "True"},
    {"Oper.Switch.FDMIFeature", "True"},
    {"Oper.Switch.ThresholdFeature", "True"},
    {"Oper.Switch.EmbeddedGUIFeature", "False"},
    {"Oper.Switch.SSLFeature", "True"},
    {"Oper.Switch.SSHFeature", "True"},
    {"Oper.Switch.SNMPFeature", "True"},
    {"Oper.Switch.NTPClientFeature", "True"},
    {"Oper.Switch.CIMFeature", "False"},
    {"Oper.Switch.MSFeature", "True"},
    {"Oper.Switch.SymNamesFeature", "True"},
    {"Oper.Switch.IPFCFeature", "False"},
    {"Oper.Switch.RadiusFeature", "True"},
    {"Oper.Switch.TempConfigFeature", "True"},
    {"Oper.Switch.TwoImageFeature", "True"},
    {"Oper.Switch.BBCreditRFeature", "True"},
    {"Oper.Switch.AutoIOSGFeature", "False"},
    {"Oper.Switch.BladedFeature", "False"},
    {"Oper.Switch.TwoDirFanFeature", "False"},
    {"Oper.Switch.ServicesFeature", "True"},
    {"Oper.Switch.Interop_2Feature", "False"},
    {"Oper.Switch.DefaultZoneFeature", "True"},
    {"Oper.Switch.ExtCreditFeature", "True"},
    {zel::settings::kTransparentModeKey, "False"},
    {"Oper.Switch.FCPingFeature", "True"},
    {"Oper.Switch.FCTraceRouteFeature", "True"},
    {"Oper.Switch.DeleteOrphanZonesFeature", "True"},
    {"Oper.Switch.PortBindingFeature", "True"},
    {"Oper.Switch.MediaDDMFeature", "True"},
    {"Oper.Switch.Harvon239Feature", "False"},
    {"Oper.Switch.Gateway4417Feature", "False"},
    {"Oper.Switch.FTFeature", "False"},
    {"Oper.Switch.ICCFeature", "False"},
    {"Oper.Switch.EnhFaultMonFeature", "False"},
    {"Oper.Switch.IPv6Feature", "False"},
    {"Oper.Switch.FCOEFeature", "False"},
    {"Oper.Switch.EthernetPassthroughFeature", "False"},
    {"Oper.Switch.WritableSFPDataFeature", "False"},
    {"Oper.Switch.HybridModeFeature", "False"},
    {"Oper.Switch.VEPortFeature", "False"},
    {"Oper.Switch.ResetFactoryFeature", "True"},
    {"Oper.Switch.DefaultVisibilityFeature", "True"},
    {"Oper.Switch.IPsecFeature", "False"},
    {"Oper.Switch.IKEFeature", "False"},
    {"Oper.Switch.NicknamesFeature", "False"},
    {"Oper.Switch.CallhomeFeature", "False"},
    {"Oper.Switch.CallhomeTechFeature", "False"},
    {"Oper.Switch.ZoningContextFeature", "False"},
    {"Oper.Switch.EnhEnvMonFeature", "True"},
    {"Oper.Switch.Interop_1Feature", "False"},
    {"Oper.Switch.EnhancedDiagsFeature", "False"},
};

// Which answer a command of no known key gets, by its category.
uint32_t unknownKeyError(const std::string& command) {
    if (sml::startsWith(command, "Oper.") || sml::startsWith(command, "Config.") ||
        sml::startsWith(command, "Default.")) {
        return smlerr::kAttributeNotFound;
    }
    if (sml::startsWith(command, "Cmd.") || sml::startsWith(command, "Notify.")) return smlerr::kCommandGet;
    return smlerr::kCategoryNotFound;
}

// The longest key of `map` that `command` has (see sml::hasKey).
template <typename Map>
auto longestKey(Map& map, const std::string& command) -> decltype(map.begin()) {
    size_t end = command.size();
    while (end > 0) {
        auto it = map.find(command.substr(0, end));
        if (it != map.end()) return it;
        size_t dot = command.rfind('.', end - 1);
        if (dot == std::string::npos) break;
        end = dot;
    }
    return map.end();
}

}  // namespace

std::string versionText(uint32_t revision) {
    char text[32];
    std::snprintf(text, sizeof text, "V%u.%u.%u.%u", revision >> 24, (revision >> 16) & 0xFF,
                  (revision >> 8) & 0xFF, revision & 0xFF);
    return text;
}

void seedKeys(SwitchState& sw) {
    for (const Default& entry : kDefaults) sw.values[entry.key] = entry.value;
    sw.values["Oper.Switch.DomainID"] = std::to_string(sw.domain);
    sw.values["Oper.Switch.ActiveVer"] = versionText(sw.revision);
    sw.values["Config.Switch.SymName"] = "sim-" + std::to_string(sw.domain);
    layOut(sw, Chassis::Fixed);
}

std::optional<Outcome> scripted(Context& ctx, const std::string& command) {
    SwitchState& sw = ctx.sw;
    auto sequence = longestKey(sw.sequences, command);
    auto source = longestKey(sw.sources, command);
    auto error = longestKey(sw.errors, command);
    // The more specific script wins; at the same key a sequence, then a source, then the standing error.
    auto length = [](const auto& map, auto it) {
        return it == map.end() ? std::optional<size_t>{} : std::optional<size_t>{it->first.size()};
    };
    std::optional<size_t> sequenceKey = length(sw.sequences, sequence);
    std::optional<size_t> sourceKey = length(sw.sources, source);
    std::optional<size_t> errorKey = length(sw.errors, error);
    if (sequenceKey && sequenceKey >= sourceKey && sequenceKey >= errorKey) {
        std::string key = sequence->first;
        Answer answer = sequence->second.front();
        return Outcome{answer, [&sw, key] {
                           auto it = sw.sequences.find(key);
                           if (it == sw.sequences.end()) return;
                           it->second.pop_front();
                           if (it->second.empty()) sw.sequences.erase(it);
                       }};
    }
    if (sourceKey && sourceKey >= errorKey) {
        std::optional<Answer> answer = source->second(command);
        if (!answer) return std::nullopt;
        return Outcome{*answer, {}};
    }
    if (errorKey) return Outcome{Answer::fail(error->second), {}};
    return std::nullopt;
}

Outcome query(Context& ctx, const std::string& command) {
    if (auto it = ctx.sw.values.find(command); it != ctx.sw.values.end()) return {Answer::of(it->second), {}};
    if (command == "Config.System.IPAddress") return {Answer::of(addressText(ctx.sw, ctx.sw.ipText)), {}};
    // The name in operation is the one last saved.
    if (auto name = ctx.sw.values.find("Config.Switch.SymName");
        command == "Oper.Switch.SymbolicName" && name != ctx.sw.values.end()) {
        return {Answer::of(name->second), {}};
    }
    if (auto answer = fabricAnswer(ctx.core, ctx.switchIndex, command)) return {*answer, {}};
    return {Answer::fail(unknownKeyError(command)), {}};
}

std::optional<std::pair<std::string, std::string>> splitSetting(const SwitchState& sw,
                                                                const std::string& command) {
    auto it = longestKey(sw.values, command);
    if (it == sw.values.end() || it->first.size() == command.size()) return std::nullopt;
    return std::make_pair(it->first, command.substr(it->first.size() + 1));
}

std::string addressText(const SwitchState& sw, const std::string& dotted) {
    in_addr address{};
    if (::inet_pton(AF_INET, dotted.c_str(), &address) != 1) return dotted;
    char text[16];
    std::snprintf(text, sizeof text, "%8.8x", static_cast<unsigned>(ntohl(address.s_addr)));
    auto ipv6 = sw.values.find("Oper.Switch.IPv6Feature");
    bool prefixed = ipv6 != sw.values.end() && ipv6->second == "True";
    return prefixed ? std::string("1-") + text : text;
}

}  // namespace zel::sim
