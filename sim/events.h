// Notifications: registration and deregistration ("<key>.<tag>.Ack.<T|F>.Reg.<T|F>"), acknowledgements,
// events pushed by tests, and the ping notifications a session asked for.
#pragma once

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

std::optional<Outcome> notifyCommand(Context& ctx, const std::string& command);

// Sends an event to the sessions of a switch (see Event); returns the number of notifications sent.
int pushEvent(Core& core, int switchIndex, const Event& event);

// How often a session is pinged: the fabric's period when one is set, else the session's PingTimer.
milliseconds pingInterval(const Core& core, const SessionState& session);

// Sends the pings that are due, and tells when the next one is.
void sendPings(Core& core, Clock::time_point now);
std::optional<Clock::time_point> nextPing(const Core& core);

}  // namespace zel::sim
