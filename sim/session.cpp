/*
 * Opens, configures and ends a client's session with one simulated switch. A login first ends
 * whatever session the link had with that switch, then checks the account and stores a fresh
 * SessionState in link.sessions. Later session commands work on such a state: the value is checked
 * at once, and the change is handed to done() as a callable. A new login and the close command
 * share one teardown, endSession(). The version record is built from switch state alone and takes
 * no session.
 */
#include "sim/session.h"

#include <crypt.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "sim/admin.h"
#include "sim/core.h"
#include "sim/events.h"
#include "sim/fabric.h"
#include "sim/sml.h"
#include "sim/wire.h"

namespace zel::sim {

namespace {

constexpr size_t kLoginSize = 160;
constexpr size_t kOffUserName = 28;
constexpr size_t kOffPassword = 92;
constexpr size_t kFieldSize = 64;
// Offsets in the version record's body (the reply's offsets less its 16-byte header).
constexpr size_t kVerUtilVersion = 0;
constexpr size_t kVerFlashRevision = 4;
constexpr size_t kVerPromHardware = 8;
constexpr size_t kVerPromSoftware = 12;
constexpr size_t kVerFlashSoftware = 16;
constexpr size_t kVerQuadrants = 20;
constexpr size_t kVerChassisType = 24;
constexpr size_t kVerChassisNumber = 28;
constexpr size_t kVerWwn = 44;
constexpr size_t kVerMac = 56;
constexpr uint32_t kPromVersion = 0x0100;
constexpr char kMd5Prefix[] = "$1$";
constexpr size_t kMaxSalt = 8;
constexpr int kMaxPingSeconds = 3600;

// Needs at least offset + 64 bytes in `message`. login() checks the length first: the password
// field ends at 92 + 64 = 156, within the 160 bytes required. A field filled to its last byte has
// no NUL and comes back as all 64 characters.
std::string field(std::span<const uint8_t> message, size_t offset) {
    auto bytes = message.subspan(offset, kFieldSize);
    auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

// The outcome goes into the message header. The body's own status is nonzero only when a scripted
// refusal supplies one; the other replies pass 0.
Bytes loginReply(const FcAddr& from, uint32_t sequence, uint8_t headerStatus, uint8_t bodyStatus) {
    uint8_t body[kLoginReplyBody] = {};
    wire::put32(body, wire::kSubLogin);
    body[5] = bodyStatus;
    return wire::build(wire::kCmdConfig, from, sequence, headerStatus, body);
}

// The value of "<key>.<value>", when `command` is of that form.
std::optional<std::string> valueOf(const std::string& command, const std::string& key) {
    // The dot is part of the match, so a longer key that merely begins alike is not taken, and the
    // bare key yields nullopt. "Cmd.Switch.PingTimer.5" gives "5".
    if (!sml::startsWith(command, key + ".")) return std::nullopt;
    return command.substr(key.size() + 1);
}

}  // namespace

bool passwordMatches(const std::string& password, const std::string& field, bool tls) {
    // Decided before the MD5 branch, where an empty field would fail for lack of the "$1$" prefix.
    if (field.empty() || password.empty()) return field.empty() && password.empty();
    if (tls) return field == password;
    if (!sml::startsWith(field, kMd5Prefix)) return false;
    size_t saltEnd = field.find('$', sizeof kMd5Prefix - 1);
    // The salt runs from index 3 to the next '$'. In "$1$ab$..." that '$' is at 5, so the salt has
    // 2 characters and the setting passed to crypt_r is "$1$ab".
    if (saltEnd == std::string::npos || saltEnd - (sizeof kMd5Prefix - 1) > kMaxSalt) return false;
    std::string setting = field.substr(0, saltEnd);
    // crypt_data is large, hence the heap. make_unique also zeroes it, which crypt_r needs before
    // its first use. `hash` may point into it, so it must live until the comparison is done.
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_r(password.c_str(), setting.c_str(), data.get());
    return hash != nullptr && field == hash;
}

Bytes login(Core& core, Link& link, int switchIndex, std::span<const uint8_t> message, Received& entry,
            Clock::time_point now) {
    SwitchState& sw = core.switches[static_cast<size_t>(switchIndex)];
    wire::Header header = wire::readHeader(message);
    FcAddr from = addressOf(sw);
    ++sw.loginAttempts;
    // A short message counts as an attempt but returns before the old session is touched, so that
    // session stays as it was.
    if (message.size() < kLoginSize) return loginReply(from, header.sequence, status::kBadData, 0);
    entry.user = field(message, kOffUserName);
    entry.password = field(message, kOffPassword);

    // The old session goes before the account is checked, so a refused login leaves the link
    // without a session on this switch. Erasing the entry also makes the lookup below create a
    // default state, with no magic or ping timer carried over.
    auto old = link.sessions.find(switchIndex);
    if (old != link.sessions.end()) {
        endSession(sw, old->second);
        link.sessions.erase(old);
    }
    // Scripted refusals come before the account check, so they hit correct passwords too. Each
    // full-length login uses up one.
    if (sw.refuseCount > 0) {
        --sw.refuseCount;
        return loginReply(from, header.sequence, sw.refuseStatus, sw.refuseBody);
    }
    auto account = sw.accounts.find(entry.user);
    bool tls = link.transport == Transport::Tls;
    if (account == sw.accounts.end() || !passwordMatches(account->second, entry.password, tls)) {
        return loginReply(from, header.sequence, status::kLoginRefused, 0);
    }
    SessionState& session = link.sessions[switchIndex];
    session.id = core.nextSession++;
    session.open = true;
    session.user = entry.user;
    session.nextPing = now + pingInterval(core, session);
    return loginReply(from, header.sequence, status::kOk, 0);
}

Bytes versionReply(const Core& core, int switchIndex, uint32_t sequence) {
    const SwitchState& sw = core.switches[static_cast<size_t>(switchIndex)];
    // Zeroed first, because the fields leave gaps: bytes 32 to 43, 52 to 55 and 62 to 67 go out as
    // 0.
    uint8_t body[kVersionBody] = {};
    wire::put32(body + kVerUtilVersion, 1);
    wire::put32(body + kVerFlashRevision, sw.revision);
    wire::put32(body + kVerPromHardware, kPromVersion);
    wire::put32(body + kVerPromSoftware, kPromVersion);
    wire::put32(body + kVerFlashSoftware, sw.revision);
    wire::put32(body + kVerQuadrants, 1);
    wire::put32(body + kVerChassisType, sw.chassisType);
    // Bladed chassis report their domain in the low byte of the chassis number.
    wire::put32(body + kVerChassisNumber, sw.domain);
    std::copy(sw.wwn.begin(), sw.wwn.end(), body + kVerWwn);
    const uint8_t mac[6] = {0x00, 0xC0, 0xDD, sw.wwn[4], sw.wwn[6], sw.wwn[7]};
    std::copy(std::begin(mac), std::end(mac), body + kVerMac);
    return wire::build(wire::kCmdVersion, addressOf(sw), sequence, status::kOk, body);
}

std::optional<Outcome> sessionCommand(Context& ctx, const std::string& command) {
    SessionState& session = ctx.session;
    if (auto magic = valueOf(command, "Cmd.Switch.SessionMagic")) {
        char* end = nullptr;
        unsigned long value = std::strtoul(magic->c_str(), &end, 16);
        // The length test demands leading zeros: "0000001F" gives 31, while "1F" is refused. Eight
        // hexadecimal digits fit the 32-bit magic.
        if (magic->size() != 8 || *end != '\0') return refuse(smlerr::kBadValue);
        return done([&session, value] { session.magic = static_cast<uint32_t>(value); });
    }
    if (auto timer = valueOf(command, "Cmd.Switch.PingTimer")) {
        char* end = nullptr;
        long seconds = std::strtol(timer->c_str(), &end, 10);
        // The range is tested while the value is still a long, so the cast to int below loses
        // nothing. "3600" passes; "0", "3601" and "5s" are refused.
        if (timer->empty() || *end != '\0' || seconds < 1 || seconds > kMaxPingSeconds) {
            return refuse(smlerr::kBadValue);
        }
        Core& core = ctx.core;
        Clock::time_point now = ctx.now;
        return done([&core, &session, seconds, now] {
            // Set before pingInterval() is called, as that is given the session. The next ping is
            // then rescheduled from the time of this command, instead of staying due at the time
            // the old interval gave.
            session.pingSeconds = static_cast<int>(seconds);
            session.nextPing = now + pingInterval(core, session);
        });
    }
    if (auto notify = valueOf(command, "Cmd.System.NF-IPAddress")) {
        if (*notify != "True" && *notify != "False") return refuse(smlerr::kBadValue);
        bool on = *notify == "True";
        return done([&session, on] { session.addressNotify = on; });
    }
    if (command == "Cmd.Switch.CloseSession") {
        SwitchState& sw = ctx.sw;
        return done([&sw, &session] { endSession(sw, session); });
    }
    return std::nullopt;
}

// Leaves the entry in link.sessions; login() erases it afterwards. A login that follows a close
// command may therefore end the same session a second time, with the same id.
void endSession(SwitchState& sw, SessionState& session) {
    releaseSession(sw, session.id);
    session.open = false;
    session.registrations.clear();
    session.unacknowledged.clear();
    session.pingTag.clear();
}

}  // namespace zel::sim
