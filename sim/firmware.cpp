/*
 * Carries out image commands and receives the image itself, both recorded in the switch's
 * FirmwareState. firmwareCommand recognises a command, checks that it is a set from a session with
 * admin, and wraps its effect in a callable; those of the unpack and the TFTP fetch end by pushing
 * an event through completes. codeLoadReply works apart from these, checking each binary block
 * before adding its bytes to the image.
 */
#include "sim/firmware.h"

#include <algorithm>

#include "sim/admin.h"
#include "sim/events.h"
#include "sim/fabric.h"
#include "sim/sml.h"
#include "sim/state.h"
#include "sim/wire.h"

namespace zel::sim {

namespace {

constexpr int kTftpComplete = 91;
constexpr int kUnpackComplete = 92;
constexpr size_t kBlockBody = 8;  // seq_num, buf_length, total_length
constexpr size_t kBlockData = 1442;

constexpr char kUnpack[] = "Cmd.Switch.UnpackImage.";
constexpr char kTftpSetup[] = "Cmd.Switch.TFTPSetup.";

// Pushes the completion event `code` with `text`, when there is one, to the sessions that registered it.
std::function<void()> completes(Context& ctx, int code, const std::optional<std::string>& text) {
    // The text is copied when the command is handled, so a later change to the configured text
    // does not affect this event. The core is held by reference and must outlive the callable.
    return [&core = ctx.core, index = ctx.switchIndex, code, text] {
        if (!text) return;
        Event event;
        event.code = code;
        event.text = text;
        pushEvent(core, index, event);
    };
}

}  // namespace

std::optional<Outcome> firmwareCommand(Context& ctx, const std::string& command, bool set) {
    FirmwareState& fw = ctx.sw.firmware;
    const bool known = command == "Cmd.Switch.CleanupImage" || command == "Cmd.Switch.Fallback" ||
                       command == "Cmd.Switch.TFTPGet" || sml::startsWith(command, kUnpack) ||
                       sml::startsWith(command, kTftpSetup);
    if (!known) return std::nullopt;
    if (!set) return refuse(smlerr::kCommandGet);
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    if (command == "Cmd.Switch.CleanupImage") {
        return done([&fw] {
            ++fw.cleanups;
            fw.codeLoaded.clear();
        });
    }
    if (command == "Cmd.Switch.Fallback") return done([&fw] { ++fw.fallbacks; });
    if (sml::startsWith(command, kTftpSetup)) {
        return done([&fw, command] {
            // A LocalFileName setting begins a new fetch's list, so settings sent before it are
            // dropped.
            if (sml::startsWith(command, std::string(kTftpSetup) + "LocalFileName.")) fw.tftpSetup.clear();
            fw.tftpSetup.push_back(command.substr(sizeof kTftpSetup - 1));
        });
    }
    if (command == "Cmd.Switch.TFTPGet") return done(completes(ctx, kTftpComplete, fw.tftpText));
    auto event = completes(ctx, kUnpackComplete, fw.unpackText);
    return done([&fw, name = command.substr(sizeof kUnpack - 1), event] {
        fw.unpacked.push_back(name);
        event();
    });
}

Bytes codeLoadReply(Context& ctx, std::span<const uint8_t> message, uint32_t sequence) {
    FirmwareState& fw = ctx.sw.firmware;
    const FcAddr from = addressOf(ctx.sw);
    // Guards the reads of the block header and keeps the unsigned subtraction for available from
    // wrapping.
    if (message.size() < wire::kHeaderSize + kBlockBody + wire::kChecksumSize) {
        return wire::build(wire::kCmdCodeLoad, from, sequence, status::kBadData, {});
    }
    const uint8_t* body = message.data() + wire::kHeaderSize;
    CodeLoadBlock block{wire::get16(body), wire::get16(body + 2), wire::get32(body + 4), message.size()};
    // Recorded before the length check, so blocks refused for their length show up here too.
    fw.blocks.push_back(block);
    const size_t available = message.size() - wire::kHeaderSize - kBlockBody - wire::kChecksumSize;
    // Bounds the copy below by the bytes that arrived: 20 bytes of data with a length of 21 are
    // refused, as is length 0.
    if (block.length == 0 || block.length > std::min(kBlockData, available)) {
        return wire::build(wire::kCmdCodeLoad, from, sequence, status::kBadData, {});
    }
    // Sequence 0 starts a new image; other blocks are appended in the order they arrive.
    if (block.sequence == 0) fw.codeLoaded.clear();
    fw.codeLoaded.insert(fw.codeLoaded.end(), body + kBlockBody, body + kBlockBody + block.length);
    return wire::build(wire::kCmdCodeLoad, from, sequence, status::kOk, {body, kBlockBody});
}

}  // namespace zel::sim
