// The fabric: how switches are made and addressed, routing by destination address, and the fabric-wide
// keys every switch answers (principal switch, link state database, fabric entries).
#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>

#include "sim/state.h"

namespace zel::sim {

class Core;

// A switch of the fabric on address `ip` with `domain`: WWN 10:00 followed by the address's last three
// octets, two zero bytes and the domain.
SwitchState makeSwitch(const in_addr& ip, uint8_t domain, bool gateway);

// {domain, 0, 0}; in Interop_2 mode the domain byte is raised by 0x60.
FcAddr addressOf(const SwitchState& sw);

// The switch a message to `dest` is for: FF FF FD is the gateway; -1 when no switch has the address.
int route(const Core& core, const FcAddr& dest);

// The answer to a fabric-wide key, asked of switch `self`; none when the key is no fabric key.
std::optional<Answer> fabricAnswer(const Core& core, int self, const std::string& key);

}  // namespace zel::sim
