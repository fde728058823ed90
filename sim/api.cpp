// The calls tests make: each takes the fabric's mutex, and wakes the fabric's thread when what it changed
// must reach a socket.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "sim/core.h"
#include "sim/events.h"
#include "sim/fabric.h"
#include "sim/keys.h"
#include "sim/sim.h"
#include "sim/switch.h"
#include "sim/waiting.h"
#include "sim/zoning.h"

namespace zel::sim {

Fault Fault::pass(std::optional<Event> before, std::optional<Event> after, int times) {
    Fault fault = make(Kind::Pass, times);
    fault.before = std::move(before);
    fault.after = std::move(after);
    return fault;
}

Fault Fault::delayed(milliseconds by, int times) {
    Fault fault = make(Kind::Delay, times);
    fault.delay = by;
    return fault;
}

Fault Fault::split(int pieces, milliseconds gap, int times) {
    Fault fault = make(Kind::Split, times);
    fault.pieces = pieces;
    fault.delay = gap;
    return fault;
}

Fault Fault::garbage(Bytes prefix, int times) {
    Fault fault = make(Kind::Garbage, times);
    fault.bytes = std::move(prefix);
    return fault;
}

Fault Fault::burst(Bytes prefix, int times) {
    Fault fault = make(Kind::Burst, times);
    fault.bytes = std::move(prefix);
    return fault;
}

Fault Fault::withStatus(uint8_t status, int times) {
    Fault fault = make(Kind::Status, times);
    fault.status = status;
    return fault;
}

Fault Fault::withText(std::string text, int times) {
    Fault fault = make(Kind::Text, times);
    fault.text = std::move(text);
    return fault;
}

Fault Fault::raw(Bytes bytes, int times) {
    Fault fault = make(Kind::Raw, times);
    fault.bytes = std::move(bytes);
    return fault;
}

std::string wwnText(const Wwn& wwn) {
    std::string text;
    char digits[3];
    for (uint8_t byte : wwn) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

namespace {

using Lock = std::lock_guard<std::mutex>;

SwitchState& state(Core* core, int index) {
    return core->switches[static_cast<size_t>(index)];
}

}  // namespace

// Switch

Wwn Switch::wwn() const {
    Lock lock(core_->mutex);
    return state(core_, index_).wwn;
}

uint8_t Switch::domain() const {
    Lock lock(core_->mutex);
    return state(core_, index_).domain;
}

FcAddr Switch::address() const {
    Lock lock(core_->mutex);
    return addressOf(state(core_, index_));
}

void Switch::setDomain(uint8_t domain) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    sw.domain = domain;
    sw.values["Oper.Switch.DomainID"] = std::to_string(domain);
}

void Switch::setRevision(uint32_t revision) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    sw.revision = revision;
    sw.values["Oper.Switch.ActiveVer"] = versionText(revision);
}

void Switch::setChassisType(uint32_t chassisType) {
    Lock lock(core_->mutex);
    state(core_, index_).chassisType = chassisType;
}

void Switch::setChassis(Chassis chassis) {
    Lock lock(core_->mutex);
    layOut(state(core_, index_), chassis);
}

void Switch::setSupportReport(std::optional<std::string> text) {
    Lock lock(core_->mutex);
    state(core_, index_).switchArea.supportReport = std::move(text);
}

void Switch::set(const std::string& key, const std::string& value) {
    Lock lock(core_->mutex);
    state(core_, index_).values[key] = value;
}

std::optional<std::string> Switch::value(const std::string& key) const {
    Lock lock(core_->mutex);
    const SwitchState& sw = state(core_, index_);
    auto it = sw.values.find(key);
    if (it == sw.values.end()) return std::nullopt;
    return it->second;
}

void Switch::remove(const std::string& key) {
    Lock lock(core_->mutex);
    state(core_, index_).values.erase(key);
}

void Switch::fail(const std::string& key, uint32_t smlError) {
    Lock lock(core_->mutex);
    state(core_, index_).errors[key] = smlError;
}

void Switch::answers(const std::string& key, std::vector<Answer> sequence) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    if (sequence.empty()) {
        sw.sequences.erase(key);
        return;
    }
    sw.sequences[key] = std::deque<Answer>(sequence.begin(), sequence.end());
}

void Switch::answerFrom(const std::string& key, AnswerSource source) {
    Lock lock(core_->mutex);
    state(core_, index_).sources[key] = std::move(source);
}

void Switch::answerEndlessly(const std::string& key, size_t perAnswer, size_t digits,
                             const std::string& suffix) {
    auto given = std::make_shared<uint64_t>(0);
    const int width = static_cast<int>(std::min<size_t>(digits, 16));
    answerFrom(key, [given, perAnswer, width, suffix](const std::string&) -> std::optional<Answer> {
        std::string text;
        for (size_t i = 0; i < perAnswer; ++i) {
            char entry[17];
            std::snprintf(entry, sizeof entry, "%0*llx", width, static_cast<unsigned long long>((*given)++));
            text += entry;
            text += suffix;
            if (perAnswer > 1) text += ',';
        }
        return Answer::of(text);
    });
}

void Switch::unscript(const std::string& key) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    sw.errors.erase(key);
    sw.sequences.erase(key);
    sw.sources.erase(key);
}

void Switch::setItemCap(size_t items) {
    Lock lock(core_->mutex);
    state(core_, index_).itemCap = items;
}

void Switch::setFcoeMacPage(size_t macs) {
    Lock lock(core_->mutex);
    state(core_, index_).fcoe.macPage = macs;
}

void Switch::addDevice(const NsDevice& device) {
    Lock lock(core_->mutex);
    std::vector<NsDevice>& devices = state(core_, index_).nameServer.devices;
    auto at = std::upper_bound(
        devices.begin(), devices.end(), device,
        [](const NsDevice& one, const NsDevice& other) { return one.portId < other.portId; });
    devices.insert(at, device);
}

void Switch::setNameServerPageSize(size_t items) {
    Lock lock(core_->mutex);
    state(core_, index_).nameServer.pageSize = items == 0 ? 1 : items;
}

void Switch::setZoningPageSize(size_t items) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    if (!sw.zoning) sw.zoning = std::make_shared<ZoningState>();
    sw.zoning->pageSize = items;
}

bool Switch::zoningEditOpen() const {
    Lock lock(core_->mutex);
    const SwitchState& sw = state(core_, index_);
    return sw.zoning && sw.zoning->edit && sw.adminHolder == sw.zoning->editSession;
}

void Switch::fault(const Match& match, const Fault& fault) {
    Lock lock(core_->mutex);
    state(core_, index_).rules.push_back(Rule{match, fault});
}

void Switch::clearFaults() {
    Lock lock(core_->mutex);
    state(core_, index_).rules.clear();
}

void Switch::releaseHeld() {
    Lock lock(core_->mutex);
    auto now = Clock::now();
    for (HeldReply& reply : core_->held) {
        if (reply.switchIndex == index_) reply.due = now;
    }
    core_->wake();
}

void Switch::discardHeld() {
    Lock lock(core_->mutex);
    std::erase_if(core_->held, [&](const HeldReply& reply) {
        if (reply.switchIndex != index_) return false;
        if (Link* link = core_->find(reply.link)) {
            auto session = link->sessions.find(reply.switchIndex);
            if (session != link->sessions.end() && session->second.id == reply.session)
                --session->second.held;
        }
        return true;
    });
}

size_t Switch::heldCount() const {
    Lock lock(core_->mutex);
    return static_cast<size_t>(
        std::count_if(core_->held.begin(), core_->held.end(),
                      [&](const HeldReply& reply) { return reply.switchIndex == index_; }));
}

void Switch::addAccount(const std::string& user, const std::string& password) {
    Lock lock(core_->mutex);
    state(core_, index_).accounts[user] = password;
}

void Switch::refuseLogins(int count, uint8_t headerStatus, uint8_t bodyStatus) {
    Lock lock(core_->mutex);
    SwitchState& sw = state(core_, index_);
    sw.refuseCount = count;
    sw.refuseStatus = headerStatus;
    sw.refuseBody = bodyStatus;
}

int Switch::loginAttempts() const {
    Lock lock(core_->mutex);
    return state(core_, index_).loginAttempts;
}

int Switch::sessionCount() const {
    Lock lock(core_->mutex);
    int count = 0;
    for (const auto& [id, link] : core_->links) {
        auto session = link->sessions.find(index_);
        if (!link->dead && session != link->sessions.end() && session->second.open) ++count;
    }
    return count;
}

void Switch::setPingReplies(std::optional<std::vector<std::string>> texts) {
    Lock lock(core_->mutex);
    state(core_, index_).routing.pingReplies = std::move(texts);
}

void Switch::setTraceRoute(std::optional<std::string> text) {
    Lock lock(core_->mutex);
    state(core_, index_).routing.traceRoute = std::move(text);
}

int Switch::fspfCounterResets() const {
    Lock lock(core_->mutex);
    return state(core_, index_).routing.counterResets;
}

bool Switch::securityEditOpen() const {
    Lock lock(core_->mutex);
    return state(core_, index_).security.edit.has_value();
}

void Switch::setSecurityPageSize(size_t size) {
    Lock lock(core_->mutex);
    state(core_, index_).security.pageSize = size;
}

int Switch::push(const Event& event) {
    Lock lock(core_->mutex);
    return pushEvent(*core_, index_, event);
}

std::vector<std::string> Switch::registrations() const {
    Lock lock(core_->mutex);
    std::vector<std::string> tags;
    for (const auto& [id, link] : core_->links) {
        auto session = link->sessions.find(index_);
        if (link->dead || session == link->sessions.end()) continue;
        for (const auto& [tag, registration] : session->second.registrations) tags.push_back(tag);
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

std::vector<std::string> Switch::acknowledged() const {
    Lock lock(core_->mutex);
    return state(core_, index_).acknowledged;
}

size_t Switch::unacknowledged() const {
    Lock lock(core_->mutex);
    size_t count = 0;
    for (const auto& [id, link] : core_->links) {
        auto session = link->sessions.find(index_);
        if (!link->dead && session != link->sessions.end()) count += session->second.unacknowledged.size();
    }
    return count;
}

void Switch::setBusyText(const std::string& text) {
    Lock lock(core_->mutex);
    state(core_, index_).busyText = text;
}

bool Switch::adminHeld() const {
    Lock lock(core_->mutex);
    return state(core_, index_).adminHolder.has_value();
}

bool Switch::sfpSetupOpen() const {
    Lock lock(core_->mutex);
    return !state(core_, index_).ports.sfpSetups.empty();
}

std::vector<int> Switch::openEdits() const {
    Lock lock(core_->mutex);
    std::vector<int> open;
    const SwitchState& sw = state(core_, index_);
    for (int db = 0; db < kDatabases; ++db) {
        if (sw.edits[static_cast<size_t>(db)]) open.push_back(db);
    }
    return open;
}

std::vector<std::string> Switch::commands() const {
    Lock lock(core_->mutex);
    std::vector<std::string> texts;
    for (const Command& command : core_->commands) {
        if (command.switchIndex == index_) texts.push_back(command.text);
    }
    return texts;
}

// Fabric

Fabric::Fabric(const std::string& address, int inbandSwitches)
    : core_(std::make_unique<Core>(address, inbandSwitches)) {}

Fabric::~Fabric() = default;

const std::string& Fabric::address() const {
    return core_->address;
}

Switch Fabric::at(int index) {
    return Switch(core_.get(), index);
}

int Fabric::size() const {
    Lock lock(core_->mutex);
    return static_cast<int>(core_->switches.size());
}

Switch Fabric::addSwitch(uint8_t domain) {
    Lock lock(core_->mutex);
    return Switch(core_.get(), core_->addSwitch(domain));
}

std::optional<Switch> Fabric::byWwn(const Wwn& wwn) {
    Lock lock(core_->mutex);
    for (size_t i = 0; i < core_->switches.size(); ++i) {
        if (core_->switches[i].wwn == wwn) return Switch(core_.get(), static_cast<int>(i));
    }
    return std::nullopt;
}

void Fabric::setPrincipal(int index) {
    Lock lock(core_->mutex);
    core_->principal = index;
}

void Fabric::setListener(Transport transport, ListenerMode mode) {
    std::unique_lock lock(core_->mutex);
    std::exception_ptr failure;
    core_->onThread(lock, [&] {
        try {
            core_->listeners.setMode(transport, mode);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void Fabric::setPingPeriod(milliseconds period) {
    Lock lock(core_->mutex);
    core_->pingPeriod = period;
    auto now = Clock::now();
    for (auto& [id, link] : core_->links) {
        for (auto& [index, session] : link->sessions) session.nextPing = now + pingInterval(*core_, session);
    }
    core_->wake();
}

void Fabric::closeLinks() {
    Lock lock(core_->mutex);
    for (auto& [id, link] : core_->links) {
        if (link->transport != Transport::Udp) link->dead = true;
    }
    core_->wake();
}

void Fabric::pour(Flow flow, std::optional<milliseconds> duration) {
    Lock lock(core_->mutex);
    std::optional<Clock::time_point> until;
    if (duration) until = Clock::now() + *duration;
    for (auto& [id, link] : core_->links) {
        if (link->transport != Transport::Udp && !link->dead) link->pour = Pour{flow, until};
    }
    core_->wake();
}

void Fabric::stopPouring() {
    Lock lock(core_->mutex);
    for (auto& [id, link] : core_->links) link->pour.reset();
    core_->wake();
}

void Fabric::closeLink(int link) {
    Lock lock(core_->mutex);
    if (Link* found = core_->find(link)) found->dead = true;
    core_->wake();
}

int Fabric::linkCount() const {
    Lock lock(core_->mutex);
    return static_cast<int>(std::count_if(core_->links.begin(), core_->links.end(),
                                          [](const auto& entry) { return !entry.second->dead; }));
}

int Fabric::linksAccepted() const {
    Lock lock(core_->mutex);
    return core_->accepted;
}

std::vector<Received> Fabric::received() const {
    Lock lock(core_->mutex);
    return core_->received;
}

std::vector<Sent> Fabric::sent() const {
    Lock lock(core_->mutex);
    return core_->sent;
}

std::vector<Command> Fabric::smlCommands() const {
    Lock lock(core_->mutex);
    return core_->commands;
}

std::vector<std::string> Fabric::commands() const {
    Lock lock(core_->mutex);
    std::vector<std::string> texts;
    texts.reserve(core_->commands.size());
    for (const Command& command : core_->commands) texts.push_back(command.text);
    return texts;
}

std::vector<std::string> Fabric::protocolErrors() const {
    Lock lock(core_->mutex);
    return core_->protocolErrors;
}

void Fabric::clearLog() {
    Lock lock(core_->mutex);
    core_->received.clear();
    core_->sent.clear();
    core_->commands.clear();
    core_->protocolErrors.clear();
    for (SwitchState& sw : core_->switches) sw.acknowledged.clear();
}

void Fabric::setLogging(bool on) {
    Lock lock(core_->mutex);
    core_->logging = on;
}

bool Fabric::waitFor(const std::function<bool()>& predicate, milliseconds timeout) {
    return waitForChange(core_->mutex, core_->changed, core_->generation, predicate, timeout);
}

// Firmware.

void Switch::setUnpackText(std::optional<std::string> text) {
    Lock lock(core_->mutex);
    state(core_, index_).firmware.unpackText = std::move(text);
}

void Switch::setTftpText(std::optional<std::string> text) {
    Lock lock(core_->mutex);
    state(core_, index_).firmware.tftpText = std::move(text);
}

Bytes Switch::codeLoaded() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.codeLoaded;
}

std::vector<CodeLoadBlock> Switch::codeLoadBlocks() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.blocks;
}

std::vector<std::string> Switch::unpacked() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.unpacked;
}

std::vector<std::string> Switch::tftpSetup() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.tftpSetup;
}

int Switch::cleanups() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.cleanups;
}

int Switch::fallbacks() const {
    Lock lock(core_->mutex);
    return state(core_, index_).firmware.fallbacks;
}

// Setup.

void Switch::addUser(const std::string& name, const std::string& hash, bool admin, int daysToExpire) {
    Lock lock(core_->mutex);
    state(core_, index_).setup.users[name] = UserAccount{hash, admin, daysToExpire};
}

std::optional<std::string> Switch::userHash(const std::string& name) const {
    Lock lock(core_->mutex);
    const auto& users = state(core_, index_).setup.users;
    const auto user = users.find(name);
    if (user == users.end()) return std::nullopt;
    return user->second.hash;
}

std::vector<std::string> Switch::users() const {
    Lock lock(core_->mutex);
    std::vector<std::string> names;
    for (const auto& [name, account] : state(core_, index_).setup.users) names.push_back(name);
    return names;
}

void Switch::setCurrentUsers(std::vector<std::string> entries) {
    Lock lock(core_->mutex);
    state(core_, index_).setup.currentUsers = std::move(entries);
}

}  // namespace zel::sim
