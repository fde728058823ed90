// What the simulated switches hold: per switch its identity, keys, accounts, scripts, admin holder and
// open edits; per login of one link to one switch its session.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/diagnostics.h"
#include "sim/fcoe.h"
#include "sim/firmware.h"
#include "sim/port.h"
#include "sim/routing.h"
#include "sim/security.h"
#include "sim/setup.h"
#include "sim/sim.h"
#include "sim/switch_state.h"

namespace zel::sim {

using Clock = std::chrono::steady_clock;

inline constexpr int kDatabases = 5;

struct Rule {
    Match match;
    Fault fault;
};

struct Registration {
    std::string key;
    bool ack = false;  // the session acknowledges each notification
};

// One login of one link to one switch.
struct SessionState {
    uint64_t id = 0;
    bool open = false;
    std::string user;
    std::optional<uint32_t> magic;
    int pingSeconds = 5;
    bool addressNotify = false;                         // "Cmd.System.NF-IPAddress"
    std::map<std::string, Registration> registrations;  // by tag
    std::string pingTag;                                // the registered ping's tag, if any
    std::deque<std::string> unacknowledged;             // tags of notifications sent, oldest first
    uint32_t notifySequence = 0;
    Clock::time_point nextPing{};
    int held = 0;  // replies of this session held or delayed
};

// An open edit of one configuration database: the settings wait in it until it is saved.
struct Edit {
    uint64_t session = 0;
    std::map<std::string, std::string> pending;
    std::optional<FcoeConfig> fcoe;  // the FCoE databases as this edit changed them, once it did
};

// The name server of one switch.
struct NameServerState {
    std::vector<NsDevice> devices;  // in port ID order
    size_t pageSize = 16;
};
struct ZoningState;

struct SwitchState {
    Wwn wwn{};
    uint8_t domain = 1;
    uint32_t revision = 0;
    uint32_t chassisType = 0;
    std::string ipText;  // the management address, dotted
    std::map<std::string, std::string> accounts;
    std::map<std::string, std::string> values;
    std::map<std::string, uint32_t> errors;
    std::map<std::string, std::deque<Answer>> sequences;
    std::map<std::string, AnswerSource> sources;
    std::vector<Rule> rules;
    size_t itemCap = 0;
    FcoeState fcoe;
    DiagnosticsState diagnostics;

    int refuseCount = 0;
    uint8_t refuseStatus = 0;
    uint8_t refuseBody = 0;
    int loginAttempts = 0;

    std::optional<uint64_t> adminHolder;
    std::array<std::optional<Edit>, kDatabases> edits;

    std::string busyText = "Waiting";
    std::vector<std::string> acknowledged;

    NameServerState nameServer;
    PortState ports;
    SwitchArea switchArea;
    RoutingState routing;
    SecurityState security;
    std::shared_ptr<ZoningState> zoning;  // made by the first command the switch sees
    FirmwareState firmware;
    SetupState setup;
};

// The answer to one SML command and what executing the command changes. The change is made only once
// the answer has a place in the reply, so a command the reply has no room for is not executed and can be
// sent again.
struct Outcome {
    Answer answer;
    std::function<void()> apply;
};

class Core;
struct Link;

// Everything a command handler works on.
struct Context {
    Core& core;
    int switchIndex;
    SwitchState& sw;
    Link& link;
    SessionState& session;
    Clock::time_point now;
};

}  // namespace zel::sim
