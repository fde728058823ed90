// Transceivers for the demo and for a user's own client: a short-wave optical SFP in a user port, with
// its identity, its digital diagnostics and its memory pages A0 and A2 as stored keys.
#pragma once

#include "sim/sim.h"

namespace zel::sim {

// Stores the keys of a transceiver in user port `port` of the switch: the identity texts, the readings
// and thresholds of its five sensors (every reading between its warning thresholds) and both 128-byte
// pages, laid out as the SFP's own memory map, which tells the same identity and readings.
void seedTransceiver(Switch sw, int port);

// Stores what a port without a transceiver answers about one: no digital diagnostics.
void seedEmptyCage(Switch sw, int port);

}  // namespace zel::sim
