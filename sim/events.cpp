/*
 * Keeps each session's notification registrations and sends the events and pings that match them.
 * notifyCommand() checks a client's request and records, removes or acknowledges a tag in its
 * session. pushEvent() then picks the tags whose code matches an event, and sendPings() uses the
 * session's ping tag on a timer. Both build their messages through notify(), which queues them on
 * the link. The caller holds the core's mutex, since links and sessions are shared with the
 * fabric's thread.
 */
#include "sim/events.h"

#include <cstdlib>

#include "sim/admin.h"
#include "sim/core.h"
#include "sim/fabric.h"
#include "sim/sml.h"
#include "sim/wire.h"

namespace zel::sim {

namespace {

// One row allows one code for a key, so a key with two codes has two rows.
struct NotifyKey {
    const char* key;
    int code;
};

// The ping key is kept out of the table because its tags start with a fixed prefix instead of an
// event code.
constexpr char kPingKey[] = "Notify.Switch.Ping";
constexpr char kPingTagPrefix[] = "PING_";
constexpr char kIdle[] = "None";

// Every notification key a switch knows, with the event code its tags carry. A key may serve two codes.
constexpr NotifyKey kNotifyKeys[] = {
    {"Notify.Fabric.OperChange", 1},
    {"Notify.Topology.OperChange", 2},
    {"Notify.Zoning.Change", 3},
    {"Notify.Zoning.ConfigChange", 4},
    {"Notify.Zoning.MergedAuto", 5},
    {"Notify.NameServer.OperChange", 6},
    {"Notify.Eport.OperChange", 7},
    {"Notify.Switch.OperChange", 31},
    {"Notify.Switch.StateChange", 32},
    {"Notify.Switch.ConfigChange", 9},
    {"Notify.Switch.ResetAlarm", 10},
    {"Notify.UserPort.OperChange", 14},
    {"Notify.UserPort.StateChange", 13},
    {"Notify.UserPort.ConfigChange", 15},
    {"Notify.UserPort.LoopbackDone", 19},
    {"Notify.UserPort.TestDone", 60},
    {"Notify.System.ConfigChange", 16},
    {"Notify.Snmp.ConfigChange", 17},
    {"Notify.Switch.DomainIDChange", 49},
    {"Notify.Link.OperChange", 20},
    {"Notify.Zoning.MergeAlarm", 21},
    {"Notify.Eport.ConvergeAlarm", 22},
    {"Notify.Switch.AccessAlarm", 23},
    {"Notify.Switch.GenericAlarm", 25},
    {"Notify.Chassis.OperChange", 33},
    {"Notify.Chassis.PsBadAlarm", 34},
    {"Notify.Chassis.PsOkAlarm", 35},
    {"Notify.Chassis.FanBadAlarm", 36},
    {"Notify.Chassis.FanOkAlarm", 37},
    {"Notify.Blade.OperChange", 38},
    {"Notify.Blade.OverheatAlarm", 40},
    {"Notify.Blade.OverwarmAlarm", 41},
    {"Notify.Blade.TempOkAlarm", 42},
    {"Notify.NameServerAll.OperChange", 24},
    {"Notify.Switch.GenericEvent", 26},
    {"Notify.Blade.ConfigChange", 27},
    {"Notify.Blade.StateChange", 39},
    {"Notify.Blade.InsertedAlarm", 28},
    {"Notify.Blade.RemovedAlarm", 29},
    {"Notify.UserPort.CounterClear", 30},
    {"Notify.Fdmi.Hba.EntriesCleared", 45},
    {"Notify.Fdmi.Hba.EntryAdded", 46},
    {"Notify.Fdmi.Hba.EntryDeleted", 48},
    {"Notify.Fdmi.Hba.EntryChanged", 47},
    {"Notify.Switch.TimezoneChanged", 51},
    {"Notify.Switch.ClishComplete", 53},
    {"Notify.Switch.SupportComplete", 54},
    {"Notify.UserPort.MediaSpeedAlarm", 55},
    {"Notify.Radius.ConfigChange", 56},
    {"Notify.Services.ConfigChange", 57},
    {"Notify.Security.Change", 43},
    {"Notify.Security.ConfigChange", 44},
    {"Notify.Switch.AccountChange", 50},
    {"Notify.Switch.FCPing", 58},
    {"Notify.Switch.FCTrace", 59},
    {"Notify.Port.TestDone", 60},
    {"Notify.Blade.TestDone", 61},
    {"Notify.Switch.TestDone", 62},
    {"Notify.IPort.ConfigChange", 63},
    {"Notify.IPort.OperChange", 64},
    {"Notify.IPort.IPPing", 65},
    {"Notify.Chassis.FTFailoverAlarm", 66},
    {"Notify.Switch.FaultChange", 67},
    {"Notify.System.IPv4IPAddressChange", 68},
    {"Notify.System.IPv6IPAddressChange", 69},
    {"Notify.Switch.UserLogUpdate", 70},
    {"Notify.Switch.UserLogCleared", 71},
    {"Notify.Switch.UserPasswordChange", 72},
    {"Notify.Switch.UserLoginFailure", 73},
    {"Notify.Blade.VoltageHighAlarm", 74},
    {"Notify.Blade.VoltageLowAlarm", 75},
    {"Notify.UserPort.MediaInserted", 76},
    {"Notify.UserPort.MediaRemoved", 77},
    {"Notify.Cim.Change", 78},
    {"Notify.NameServerAll.EntryAdded", 79},
    {"Notify.NameServerAll.EntryDeleted", 80},
    {"Notify.Blade.StateChange", 81},
    {"Notify.Switch.FaultChange", 82},
    {"Notify.Fcf.OperChange", 83},
    {"Notify.Fcf.ConfigChange", 84},
    {"Notify.Vlan.ConfigChange", 85},
    {"Notify.UserPort.LoginIncarnationChange", 86},
    {"Notify.NameServer.PortVisibility", 87},
    {"Notify.NameServerAll.EntryAdded", 88},
    {"Notify.NameServerAll.EntryDeleted", 89},
    {"Notify.Fcf.VLinkOperChange", 90},
    {"Notify.Switch.TFTPComplete", 91},
    {"Notify.Switch.UnpackComplete", 92},
    {"Notify.Zoning.HardAclDisabled", 93},
    {"Notify.Zoning.HardAclChange", 94},
    {"Notify.Zoning.ZoneSetChange", 95},
    {"Notify.Zoning.ZoneSetAdded", 96},
    {"Notify.Zoning.ZoneChange", 97},
    {"Notify.Zoning.ZoneAdded", 98},
    {"Notify.Eport.FspfChange", 99},
    {"Notify.Blade.VoltageNormalAlarm", 100},
    {"Notify.Switch.AdminAlarm", 101},
    {"Notify.Snmp.PrivateEvent", 102},
    {"Notify.Switch.VPDChange", 103},
    {"Notify.NameServer.EntryAdded", 104},
    {"Notify.NameServer.EntryDeleted", 105},
    {"Notify.Zoning.ActiveChanged", 106},
    {"Notify.Link.OperAdd", 107},
    {"Notify.Link.OperRemove", 108},
    {"Notify.Eport.LsrChange", 109},
    {"Notify.Eport.TopoDomains", 110},
};

struct Request {
    std::string key;
    std::string tag;
    bool ack = false;
    bool reg = false;
};

// Other spellings, such as "true", give none and make the whole request malformed.
std::optional<bool> flag(const std::string& text) {
    if (text == "True") return true;
    if (text == "False") return false;
    return std::nullopt;
}

// "<key>.<tag>.Ack.<True|False>.Reg.<True|False>"
std::optional<Request> parse(const std::string& command) {
    // Parts are counted from the end because keys differ in length.
    // "Notify.Fdmi.Hba.EntryAdded.46_x.Ack.True.Reg.True" has 9 parts: the tag is part 4, counted
    // from 0, and parts 0 to 3 form the key. Six is the least that leaves a key of one part.
    std::vector<std::string> parts = sml::parts(command);
    size_t n = parts.size();
    if (n < 6 || parts[n - 4] != "Ack" || parts[n - 2] != "Reg") return std::nullopt;
    auto ack = flag(parts[n - 3]);
    auto reg = flag(parts[n - 1]);
    if (!ack || !reg) return std::nullopt;
    Request request;
    request.tag = parts[n - 5];
    for (size_t i = 0; i + 5 < n; ++i) request.key += (i == 0 ? "" : ".") + parts[i];
    request.ack = *ack;
    request.reg = *reg;
    return request;
}

// The code at the front of a tag "<code>_<wwn>"; none without the form.
std::optional<int> tagCode(const std::string& tag) {
    const char* start = tag.c_str();
    char* end = nullptr;
    long code = std::strtol(start, &end, 10);
    // "14_x" gives 14, while "14" and "_x" give none: there must be a number, directly followed by
    // the underscore.
    if (end == start || *end != '_') return std::nullopt;
    return static_cast<int>(code);
}

bool keyServes(const std::string& key, const std::string& tag) {
    if (key == kPingKey) return sml::startsWith(tag, kPingTagPrefix);
    auto code = tagCode(tag);
    if (!code) return false;
    for (const NotifyKey& row : kNotifyKeys) {
        // Key and code must match in the same row. The search goes on after a row with another
        // code, as "Notify.Blade.StateChange" is listed with both 39 and 81.
        if (key == row.key && row.code == *code) return true;
    }
    return false;
}

// Asked before keyServes(), so that an unknown key and a tag that does not suit its key are
// refused with different errors.
bool knownKey(const std::string& key) {
    if (key == kPingKey) return true;
    for (const NotifyKey& row : kNotifyKeys) {
        if (key == row.key) return true;
    }
    return false;
}

void notify(Core& core, Link& link, int switchIndex, SessionState& session, const std::string& tag,
            const Event& event) {
    const SwitchState& sw = core.switches[static_cast<size_t>(switchIndex)];
    // The count belongs to the session and is raised before use, so each notification of a session
    // carries the next number, pings included.
    std::string text = sml::notification(tag, ++session.notifySequence, event);
    // The header's sequence number is no request's: notifications are found by their tag.
    Bytes message = wire::build(wire::kCmdNotify, addressOf(sw), 0, status::kOk,
                                {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    core.send(link, switchIndex, std::move(message));
}

}  // namespace

std::optional<Outcome> notifyCommand(Context& ctx, const std::string& command) {
    // None hands the command back to resolve(). From here on it is answered, if need be with a
    // refusal for its form, its key or its tag, in that order.
    if (!sml::startsWith(command, "Notify.")) return std::nullopt;
    auto request = parse(command);
    if (!request) return refuse(smlerr::kBadValue);
    if (!knownKey(request->key)) return refuse(smlerr::kAttributeNotFound);
    if (!keyServes(request->key, request->tag)) return refuse(smlerr::kBadValue);
    SwitchState& sw = ctx.sw;
    SessionState& session = ctx.session;
    // The parsed request is copied because it is a local of this function, while the switch and
    // session are held by reference and must still exist when the change is applied.
    return done([&sw, &session, request = *request] {
        bool ping = request.key == kPingKey;
        if (!request.reg) {
            session.registrations.erase(request.tag);
            // Removing an older ping tag leaves a newer one in use. Once the tag is empty,
            // sendPings() and nextPing() pass over the session.
            if (ping && session.pingTag == request.tag) session.pingTag.clear();
            return;
        }
        // Registering the same tag again replaces its entry, so one event does not reach the
        // session twice under that tag. For pings the latest tag wins.
        session.registrations[request.tag] = Registration{request.key, request.ack};
        if (ping) session.pingTag = request.tag;
        // The acknowledgement of a notification repeats its registration.
        auto& waiting = session.unacknowledged;
        // One acknowledgement settles one notification. If the same tag waits twice, the first
        // entry goes and the second needs another acknowledgement.
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (*it == request.tag) {
                waiting.erase(it);
                sw.acknowledged.push_back(request.tag);
                break;
            }
        }
    });
}

int pushEvent(Core& core, int switchIndex, const Event& event) {
    int count = 0;
    // The underscore ends the number: code 1 gives "1_", which does not match a tag such as "10_x"
    // or "14_x".
    std::string prefix = std::to_string(event.code) + "_";
    for (auto& [id, link] : core.links) {
        if (link->dead || link->silent) continue;
        auto it = link->sessions.find(switchIndex);
        if (it == link->sessions.end() || !it->second.open) continue;
        SessionState& session = it->second;
        // An event with its own tag goes to each open session on the switch, registered or not,
        // and is not put on the list of those awaiting acknowledgement.
        if (!event.tag.empty()) {
            notify(core, *link, switchIndex, session, event.tag, event);
            ++count;
            continue;
        }
        for (const auto& [tag, registration] : session.registrations) {
            if (!sml::startsWith(tag, prefix)) continue;
            notify(core, *link, switchIndex, session, tag, event);
            if (registration.ack) session.unacknowledged.push_back(tag);
            ++count;
        }
    }
    // The messages are only queued so far, and the fabric's thread may be asleep in its poll.
    if (count > 0) core.wake();
    return count;
}

milliseconds pingInterval(const Core& core, const SessionState& session) {
    // A positive period set on the core overrides the interval of every session; zero leaves each
    // session its own.
    if (core.pingPeriod.count() > 0) return core.pingPeriod;
    return std::chrono::seconds(session.pingSeconds);
}

void sendPings(Core& core, Clock::time_point now) {
    for (auto& [id, link] : core.links) {
        if (link->dead || link->silent) continue;
        for (auto& [index, session] : link->sessions) {
            if (!session.open || session.pingTag.empty() || session.nextPing > now) continue;
            // Counted from now and not from the missed time, so a late turn causes no burst: with
            // a 10-second interval, a ping due at 100 but sent at 103 is next due at 113.
            session.nextPing = now + pingInterval(core, session);
            const SwitchState& sw = core.switches[static_cast<size_t>(index)];
            Event ping;
            // A reply held back by a fault makes the switch call itself busy, until releaseDue()
            // sends the reply and lowers the count.
            ping.text = session.held > 0 ? sw.busyText : std::string(kIdle);
            notify(core, *link, index, session, session.pingTag, ping);
        }
    }
}

std::optional<Clock::time_point> nextPing(const Core& core) {
    std::optional<Clock::time_point> next;
    for (const auto& [id, link] : core.links) {
        // The conditions here must match those of sendPings(). A session counted here but passed
        // over there would keep its old due time, and the poll would return at once, turn after
        // turn.
        if (link->dead || link->silent) continue;
        for (const auto& [index, session] : link->sessions) {
            if (!session.open || session.pingTag.empty()) continue;
            if (!next || session.nextPing < *next) next = session.nextPing;
        }
    }
    return next;
}

}  // namespace zel::sim
