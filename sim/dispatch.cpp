// What the switch does with one framed message: route it by its destination, apply a fault script,
// execute it (version, login, SML, other commands) and send the reply the way the fault says.
#include <algorithm>

#include "sim/admin.h"
#include "sim/areas.h"
#include "sim/core.h"
#include "sim/events.h"
#include "sim/fabric.h"
#include "sim/keys.h"
#include "sim/session.h"
#include "sim/sml.h"
#include "sim/wire.h"

namespace zel::sim {

namespace {

// A configuration message must be at least this long before the four-byte sub-command behind its
// header may be read.
constexpr size_t kConfigRequest = 24;
constexpr size_t kSubCommandSize = 4;

// The message is a view into the receive buffer, so a request must not outlive the dispatch() call
// that made it.
struct Request {
    wire::Header header;
    std::span<const uint8_t> message;
    std::vector<std::string> commands;  // SML commands as sent
};

// True for faults that change just how the reply is delivered. For the other kinds the command is
// not carried out, so it leaves no effect on the switch.
bool executes(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::Pass:
        case Fault::Kind::Hold:
        case Fault::Kind::Delay:
        case Fault::Kind::Split:
        case Fault::Kind::Duplicate:
        case Fault::Kind::Garbage:
        case Fault::Kind::Burst:
            return true;
        default:
            return false;
    }
}

// A Nop sent together with other commands does not count as a keep-alive.
bool isKeepAlive(const Request& request) {
    return request.header.command == wire::kCmdVersion ||
           (request.commands.size() == 1 && request.commands.front() == "Oper.Switch.Nop");
}

// The first rule that matches and has no skips left supplies the fault, and its counters change
// here, so this must run once per request. With skip 2 and times 1, two matching requests pass,
// the third gets the fault and later ones do not.
std::optional<Fault> takeFault(SwitchState& sw, const Request& request) {
    for (Rule& rule : sw.rules) {
        // Zero means used up; a negative count is never lowered and so has no limit.
        if (rule.fault.times == 0) continue;
        if (rule.match.command != 0 && rule.match.command != request.header.command) continue;
        if (!rule.match.keepAlives && isKeepAlive(request)) continue;
        if (!rule.match.key.empty() &&
            std::none_of(request.commands.begin(), request.commands.end(),
                         [&](const std::string& command) { return sml::hasKey(command, rule.match.key); })) {
            continue;
        }
        // A rule that skips this request lets the later rules try it, so another fault may still
        // apply.
        if (rule.fault.skip > 0) {
            --rule.fault.skip;
            continue;
        }
        if (rule.fault.times > 0) --rule.fault.times;
        return rule.fault;
    }
    return std::nullopt;
}

// A reply that carries only a status, in the size of the command's usual reply with its body zeroed:
// 88 bytes for the version, 28 for a login, 24 for another configuration command (its sub-command kept).
Bytes statusReply(const Request& request, const FcAddr& from, uint8_t status) {
    uint16_t command = request.header.command;
    // A configuration message too short for a sub-command gets a reply with no body, and the reads
    // below are not reached.
    bool config = command == wire::kCmdConfig && request.message.size() >= kConfigRequest;
    bool login = config && wire::get32(request.message.data() + wire::kHeaderSize) == wire::kSubLogin;
    size_t body = command == wire::kCmdVersion ? kVersionBody
                  : login                      ? kLoginReplyBody
                  : config                     ? kSubCommandSize
                                               : 0;
    Bytes zeros(body, 0);
    if (config) std::copy_n(request.message.begin() + wire::kHeaderSize, kSubCommandSize, zeros.begin());
    return wire::build(command, from, request.header.sequence, status, zeros);
}

Bytes textReply(const Request& request, const FcAddr& from, const std::string& text) {
    return wire::build(request.header.command, from, request.header.sequence, status::kOk,
                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

Outcome resolve(Context& ctx, const std::string& command, bool set) {
    // Order matters: a scripted answer overrides the switch's own behaviour, and the area handlers
    // see both queries and sets. A handler that returns none passes the command on; a set that
    // nobody takes is refused, with a separate error for "Oper." keys.
    if (auto outcome = scripted(ctx, command)) return *outcome;
    if (auto outcome = areaCommand(ctx, command, set)) return *outcome;
    if (!set) return query(ctx, command);
    if (auto outcome = sessionCommand(ctx, command)) return *outcome;
    if (auto outcome = adminCommand(ctx, command)) return *outcome;
    if (auto outcome = notifyCommand(ctx, command)) return *outcome;
    bool oper = sml::startsWith(command, "Oper.");
    return refuse(oper ? smlerr::kOperSet : smlerr::kAttributeNotFound);
}

// Answers the commands in order while the reply has room; a command without room is not executed.
Bytes smlReply(Context& ctx, const Request& request) {
    bool set = request.header.command == wire::kCmdSet;
    sml::Reply reply(ctx.sw.itemCap);
    for (const std::string& command : request.commands) {
        if (command.empty()) continue;
        if (reply.full()) break;
        // Handlers must leave state alone and put their changes in apply, which runs below once
        // the answer fits. Otherwise a command dropped for lack of room would still take effect.
        Outcome outcome = resolve(ctx, command, set);
        std::string item = sml::item(outcome.answer);
        if (!reply.fits(item)) {
            // If even the first answer is too long, a short failure takes its place and its change
            // is not applied. Stopping here instead would leave the reply empty.
            if (reply.count() != 0) break;
            reply.add(sml::item(Answer::fail(smlerr::kReplyTooLong)));
            continue;
        }
        reply.add(item);
        if (outcome.apply) outcome.apply();
    }
    return textReply(request, addressOf(ctx.sw), reply.text());
}

Bytes execute(Core& core, Link& link, int index, const Request& request, Received& entry,
              Clock::time_point now) {
    SwitchState& sw = core.switches[static_cast<size_t>(index)];
    FcAddr from = addressOf(sw);
    uint16_t command = request.header.command;
    // Version and login are answered before the session check, because a client needs them before
    // it has a session.
    if (command == wire::kCmdVersion) return versionReply(core, index, request.header.sequence);
    if (command == wire::kCmdConfig && entry.subCommand == wire::kSubLogin) {
        return login(core, link, index, request.message, entry, now);
    }
    // Sessions are kept per link and switch, so being logged in to one switch gives no access to
    // another over the same link.
    auto session = link.sessions.find(index);
    if (session == link.sessions.end() || !session->second.open) {
        return statusReply(request, from, status::kNotLoggedIn);
    }
    if (command == wire::kCmdQuery || command == wire::kCmdSet) {
        Context ctx{core, index, sw, link, session->second, now};
        return smlReply(ctx, request);
    }
    if (command == wire::kCmdCodeLoad) {
        Context ctx{core, index, sw, link, session->second, now};
        return codeLoadReply(ctx, request.message, request.header.sequence);
    }
    if (command == wire::kCmdConfig) {
        if (request.message.size() < kConfigRequest) return statusReply(request, from, status::kBadData);
        // Other configuration commands change nothing here: they are answered with success and
        // their own sub-command.
        return wire::build(command, from, request.header.sequence, status::kOk,
                           request.message.subspan(wire::kHeaderSize, kSubCommandSize));
    }
    return statusReply(request, from, status::kUnknownMessage);
}

void hold(Core& core, Link& link, int index, Bytes reply, std::optional<Clock::time_point> due) {
    // Session ids start at 1, so 0 marks a reply held without a session. The count raised below
    // makes pings report the switch as busy until releaseDue() lowers it.
    HeldReply held{link.id, index, 0, std::move(reply), due};
    if (auto session = link.sessions.find(index); session != link.sessions.end()) {
        held.session = session->second.id;
        ++session->second.held;
    }
    core.held.push_back(std::move(held));
}

void split(Core& core, Link& link, int index, const Bytes& reply, const Fault& fault, Clock::time_point now) {
    core.logSent(link, index, reply);
    size_t pieces = static_cast<size_t>(std::max(1, fault.pieces));
    // Rounded up so that no bytes are left over: 100 bytes in 3 pieces gives a step of 34 and
    // chunks of 34, 34 and 32, due at now, one delay later and two delays later. Small replies can
    // give fewer chunks than asked for: 5 bytes in 4 pieces makes 3.
    size_t step = (reply.size() + pieces - 1) / pieces;
    Clock::time_point at = now;
    for (size_t offset = 0; offset < reply.size(); offset += step, at += fault.delay) {
        auto begin = reply.begin() + static_cast<long>(offset);
        core.queue(link, Bytes(begin, begin + static_cast<long>(std::min(step, reply.size() - offset))), at);
    }
}

void deliver(Core& core, Link& link, int index, Bytes reply, const std::optional<Fault>& fault,
             Clock::time_point now) {
    // This event is queued ahead of the reply. The one after the switch goes out even if the reply
    // itself is being held, so it can overtake it.
    if (fault && fault->before) pushEvent(core, index, *fault->before);
    switch (fault ? fault->kind : Fault::Kind::Pass) {
        case Fault::Kind::Hold:
            hold(core, link, index, std::move(reply), std::nullopt);
            break;
        case Fault::Kind::Delay:
            hold(core, link, index, std::move(reply), now + fault->delay);
            break;
        case Fault::Kind::Split:
            split(core, link, index, reply, *fault, now);
            break;
        case Fault::Kind::Duplicate:
            core.send(link, index, reply);
            core.send(link, index, std::move(reply));
            break;
        case Fault::Kind::Garbage:
            // The extra bytes are queued without a log entry, since they need not be a message
            // with a readable header.
            core.queue(link, fault->bytes);
            core.send(link, index, std::move(reply));
            break;
        case Fault::Kind::Burst: {
            core.logSent(link, index, reply);
            // Unlike the garbage case, the extra bytes and the reply form one chunk. The reply
            // alone is logged.
            Bytes burst = fault->bytes;
            burst.insert(burst.end(), reply.begin(), reply.end());
            core.queue(link, std::move(burst));
            break;
        }
        default:
            core.send(link, index, std::move(reply));
            break;
    }
    if (fault && fault->after) pushEvent(core, index, *fault->after);
}

}  // namespace

void dispatch(Core& core, Link& link, std::span<const uint8_t> message, Clock::time_point now) {
    Request request{wire::readHeader(message), message, {}};
    uint16_t command = request.header.command;
    Received entry;
    entry.link = link.id;
    entry.transport = link.transport;
    entry.command = command;
    entry.sequence = request.header.sequence;
    entry.dest = request.header.dest;
    entry.length = message.size();
    if (command == wire::kCmdQuery || command == wire::kCmdSet) {
        // The text is logged whole, while the split commands drive both rule matching and
        // execution.
        entry.text = sml::requestText(message);
        request.commands = sml::split(entry.text);
    }
    if (command == wire::kCmdConfig && message.size() >= kConfigRequest) {
        entry.subCommand = wire::get32(message.data() + wire::kHeaderSize);
    }
    int index = route(core, request.header.dest);
    entry.switchIndex = index;

    Bytes reply;
    std::optional<Fault> fault;
    if (index < 0) {
        // Nobody has the address, so the answer can only come from the address that was asked for.
        reply = statusReply(request, request.header.dest, status::kUnroutable);
    } else {
        SwitchState& sw = core.switches[static_cast<size_t>(index)];
        fault = takeFault(sw, request);
        FcAddr from = addressOf(sw);
        if (!fault || executes(fault->kind)) {
            reply = execute(core, link, index, request, entry, now);
        } else if (fault->kind == Fault::Kind::Status) {
            reply = statusReply(request, from, fault->status);
        } else if (fault->kind == Fault::Kind::Text) {
            reply = textReply(request, from, fault->text);
        } else if (fault->kind == Fault::Kind::Raw) {
            // These bytes replace the reply, which stays empty, so the delivery step and its
            // before and after events are skipped.
            core.queue(link, fault->bytes);
        } else if (fault->kind == Fault::Kind::Close) {
            // Marking is enough: frame() stops at once and reap() closes the socket after the
            // turn.
            link.dead = true;
        }
    }
    // Logged after execution because login() receives the entry by reference and may add to it.
    // The command list is still needed here, so the request must stay intact until now.
    core.logReceived(std::move(entry), request.commands, command == wire::kCmdSet);
    if (!reply.empty()) deliver(core, link, index, std::move(reply), fault, now);
}

}  // namespace zel::sim
