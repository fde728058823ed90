// Firmware on the switch: the image received in code-load blocks, the clean-up, unpack, fall-back and
// TFTP commands, and the completion events that the unpack and the TFTP fetch raise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace zel::sim {

struct Context;
struct Outcome;

// What the switch holds of firmware.
struct FirmwareState {
    Bytes codeLoaded;                                  // the image assembled from code-load blocks
    std::vector<CodeLoadBlock> blocks;                 // every block received, in order
    std::vector<std::string> unpacked;                 // names given to "Cmd.Switch.UnpackImage", in order
    int cleanups = 0;                                  // "Cmd.Switch.CleanupImage" commands executed
    int fallbacks = 0;                                 // "Cmd.Switch.Fallback" commands executed
    std::vector<std::string> tftpSetup;                // the TFTPSetup settings of the last fetch, as sent
    std::optional<std::string> unpackText = "Passed";  // the unpack event's text; none: no event
    std::optional<std::string> tftpText = "Passed";    // the TFTP event's text; none: no event
};

std::optional<Outcome> firmwareCommand(Context& ctx, const std::string& command, bool set);

// The reply to one code-load block (util command 14): its body echoed, the block's bytes kept.
Bytes codeLoadReply(Context& ctx, std::span<const uint8_t> message, uint32_t sequence);

}  // namespace zel::sim
