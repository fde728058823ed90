// Port attributes for the demo and the benchmarks: the operational keys of a switch's user ports as
// stored keys, so that a batched read of many ports is answered with values.
#pragma once

#include "sim/sim.h"

namespace zel::sim {

// The most ports that carry attributes: a domain's area byte numbers them.
inline constexpr int kMostAttributePorts = 256;

// Stores the operational attributes of ports 0 to ports - 1 (up to kMostAttributePorts) on the switch.
void seedPortAttributes(Switch sw, int ports);

}  // namespace zel::sim
