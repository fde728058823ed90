// The switch's keys: the values a new simulated switch answers, scripted errors and answer sequences,
// and queries.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "sim/state.h"

namespace zel::sim {

// Fills a new switch's keys: identity, port count, ASIC, modes and the capability keys of both features
// queries.
void seedKeys(SwitchState& sw);

// "V<major>.<minor>.<patch>.<build>" of a revision word.
std::string versionText(uint32_t revision);

// A scripted error or the next scripted answer for a command, matched by the longest scripted key.
std::optional<Outcome> scripted(Context& ctx, const std::string& command);

// The answer to a query that no script took.
Outcome query(Context& ctx, const std::string& command);

// A setting's known key and its value ("Config.Switch.SymName.x" gives the key and "x"), matched by the
// longest key the switch knows; none when it knows no key of it.
std::optional<std::pair<std::string, std::string>> splitSetting(const SwitchState& sw,
                                                                const std::string& command);

// The management address in the switch's own text form: eight hex digits, with the "1-" prefix when
// the switch reports IPv6 support.
std::string addressText(const SwitchState& sw, const std::string& dotted);

}  // namespace zel::sim
