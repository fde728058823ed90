// Port attributes for the demo, the benchmarks and a user's own client: the operational keys of a
// switch's user ports as stored keys, so that single and batched reads of many ports are answered with
// values, and the transceivers of the ports that are online.
#pragma once

#include "sim/sim.h"

namespace zel::sim {

// The most ports that carry attributes: a domain's area byte numbers them.
inline constexpr int kMostAttributePorts = 256;

// Stores the operational attributes of ports 0 to ports - 1 (up to kMostAttributePorts) on the switch.
// Every fourth port (3, 7, ...) is offline with an empty cage; the others are online with a transceiver.
void seedPortAttributes(Switch sw, int ports);

}  // namespace zel::sim
