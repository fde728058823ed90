// The commands a switch's user ports take besides their settings: port resets, counter clears and the
// write of a transceiver's memory page A0, which collects its chunks in a setup until it is written.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace zel::sim {

struct Context;
struct Outcome;

// What the ports hold besides their keys: per port an open setup of transceiver data, chunk key to the
// chunk's hexadecimal digits.
struct PortState {
    std::map<int, std::map<std::string, std::string>> sfpSetups;
};

// "Cmd.UserPort.0.<port>.<command>": ForceLip, Reset, ForceLoadBalance, ClearLoginLimitExceeded,
// ClearCounters (the port's counter keys read 0 afterwards), SFPRemoved, and StartSetupSFPData, the
// chunks "SFPData<first>_<last>.<hex>", WriteSFPData (the chunks become the page's keys
// "Oper.UserPort.0.<port>.SFPData<first>_<last>") and CancelSetupSFPData. All need admin mode.
std::optional<Outcome> portCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
