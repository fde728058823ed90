/*
 * Parses port commands, checks them and turns them into outcomes whose closures change the
 * switch's state. portCommand splits port and verb, returns nothing for unknown verbs and demands
 * admin mode, then picks clearCounters, a plain acknowledgement or sfpCommand. Transceiver chunks
 * gather per port in sfpSetups between StartSetupSFPData and WriteSFPData, which copies them to
 * the stored keys.
 */
#include "sim/port.h"

#include <cstdlib>

#include "sim/admin.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

constexpr const char* kPortCommand = "Cmd.UserPort.0.";
constexpr uint32_t kNoSetup = smlerr::kNotInSetupMode;

// A counter text of the same shape, every digit 0.
std::string cleared(const std::string& text) {
    // "12,0,305" becomes "00,0,000": the number and width of the fields stay.
    std::string zeros = text;
    for (char& c : zeros) {
        if (c != ',') c = '0';
    }
    return zeros;
}

Outcome clearCounters(Context& ctx, const std::string& port) {
    SwitchState& sw = ctx.sw;
    const std::string prefix = "Oper.UserPort.0." + port + ".";
    return done([&sw, prefix] {
        for (const char* counter : {"C64.Counters", "EXG.Counters"}) {
            // Keys the switch does not hold are skipped, not created.
            if (auto it = sw.values.find(prefix + counter); it != sw.values.end())
                it->second = cleared(it->second);
        }
        for (const char* counter :
             {"RxFramePerf", "TxFramePerf", "RxBytePerf", "TxBytePerf", "BBCR_FrameFailures",
              "BBCR_RRDYFailures", "FlowErrors", "ShortFramesIn", "LongFramesIn"}) {
            if (auto it = sw.values.find(prefix + counter); it != sw.values.end()) it->second = "0";
        }
    });
}

Outcome sfpCommand(Context& ctx, int port, const std::string& verb) {
    SwitchState& sw = ctx.sw;
    auto& setups = sw.ports.sfpSetups;
    // The map entry itself marks the setup as open, so one without chunks counts too.
    const bool open = setups.count(port) != 0;
    // A second start drops the chunks gathered so far.
    if (verb == "StartSetupSFPData") return done([&setups, port] { setups[port].clear(); });
    if (!open) return refuse(kNoSetup);
    if (verb == "CancelSetupSFPData") return done([&setups, port] { setups.erase(port); });
    if (verb == "WriteSFPData") {
        return done([&sw, &setups, port] {
            for (const auto& [chunk, hex] : setups[port]) {
                sw.values["Oper.UserPort.0." + std::to_string(port) + "." + chunk] = hex;
            }
            setups.erase(port);
        });
    }
    // A chunk: "SFPData<first>_<last>.<hex>".
    const size_t dot = verb.find('.');
    // For port 3, "SFPData0_15.00ff" stores "00ff" under "SFPData0_15", and the write turns that
    // into the key Oper.UserPort.0.3.SFPData0_15.
    if (dot == std::string::npos) return refuse(smlerr::kBadValue);
    return done([&setups, port, chunk = verb.substr(0, dot), hex = verb.substr(dot + 1)] {
        setups[port][chunk] = hex;
    });
}

}  // namespace

std::optional<Outcome> portCommand(Context& ctx, const std::string& command, bool set) {
    if (!set || !sml::startsWith(command, kPortCommand)) return std::nullopt;
    const std::string rest = command.substr(std::char_traits<char>::length(kPortCommand));
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    // The text goes into the counter keys, while the number indexes sfpSetups.
    const std::string port = rest.substr(0, dot);
    const std::string verb = rest.substr(dot + 1);
    const int number = std::atoi(port.c_str());
    static const char* const kSimple[] = {"ForceLip", "Reset", "ForceLoadBalance", "ClearLoginLimitExceeded",
                                          "SFPRemoved"};
    bool known = verb == "ClearCounters" || sml::startsWith(verb, "SFPData") ||
                 verb.find("SetupSFPData") != std::string::npos || verb == "WriteSFPData";
    for (const char* simple : kSimple) known = known || verb == simple;
    // This comes before the admin check, so that a verb unknown here is not answered with
    // kNotAdmin.
    if (!known) return std::nullopt;
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    if (verb == "ClearCounters") return clearCounters(ctx, port);
    for (const char* simple : kSimple) {
        if (verb == simple) return done();
    }
    return sfpCommand(ctx, number, verb);
}

}  // namespace zel::sim
