// A simulated fabric of switches that speaks the switches' management protocol over real sockets.
//
// It stands in for the hardware in the library's tests, the demo and the benchmarks. It is written from
// the wire formats alone and shares no code with the library, so that a framing or SML mistake on one side
// cannot cancel itself out on the other.
//
// One fabric owns one 127.x.y.z address: TCP on 5000, TLS on 5002 (a self-signed certificate made at
// start) and UDP on 5000. Its first switch is the gateway reached over IP; further switches are reached
// in-band through the gateway's links by their FC address. Every call here is thread-safe; the fabric's
// own thread serves all links.
//
// What a switch does by itself, per link and switch (a session):
// - Login (command 48, sub-command 0x502) with an account: over TLS the password, over a plain link its
//   MD5-crypt text. Every other request but get-version needs a login (else status 0x0F).
// - Queries answer from the switch's keys, then from the fabric-wide keys; an unknown key gets SML error
//   4 (a "Cmd." or "Notify." query error 9, one of no known category error 2). Keys of a new switch: see
//   keys.cpp.
// - Settings and commands: the session settings, admin mode and the five databases' edit, save, cancel
//   and activate commands, registrations, and "Config."/"Default." settings, which need admin mode and
//   an open edit of their database and wait in the edit until it is saved. Any other command gets SML
//   error 4 unless a test scripts it (answers(), answerFrom() or fail(), matched by key prefix).
// - Pings every PingTimer seconds to a session that registered them: "None", or the busy text while a
//   reply of that session is held. Tests whose library clock runs fast shorten it with setPingPeriod(),
//   and a test that wants no pings lengthens it.
// - A reply holds the items that fit into one message (or up to the item cap); the commands left out are
//   not executed, so they can be sent again.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

using Wwn = std::array<uint8_t, 8>;
using FcAddr = std::array<uint8_t, 3>;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

// The account every simulated switch has besides the library's internal login.
inline constexpr char kUser[] = "admin";
inline constexpr char kPassword[] = "Sim-pass1";

// Status bytes of a reply header.
namespace status {
inline constexpr uint8_t kOk = 0x00;
inline constexpr uint8_t kUnknownMessage = 0x01;
inline constexpr uint8_t kBadData = 0x02;
inline constexpr uint8_t kSessionLimit = 0x05;
inline constexpr uint8_t kInvalidState = 0x06;
inline constexpr uint8_t kUnroutable = 0x0C;
inline constexpr uint8_t kLoginRefused = 0x0E;
inline constexpr uint8_t kNotLoggedIn = 0x0F;
}  // namespace status

// The switch's own SML error numbers that the simulated switch answers by itself (sent in hexadecimal).
namespace smlerr {
inline constexpr uint32_t kNotAdmin = 1;
inline constexpr uint32_t kCategoryNotFound = 2;
inline constexpr uint32_t kAttributeNotFound = 4;
inline constexpr uint32_t kBadValue = 5;
inline constexpr uint32_t kOperSet = 8;
inline constexpr uint32_t kCommandGet = 9;
inline constexpr uint32_t kAlreadyAdmin = 21;  // admin mode held by another session
inline constexpr uint32_t kEndOfList = 24;     // a First/Next walk past its last item
inline constexpr uint32_t kAlreadyInConfigMode = 27;
inline constexpr uint32_t kNotEdit = 30;
inline constexpr uint32_t kReplyTooLong = 46;
inline constexpr uint32_t kEmptyLsdbRecord = 49;
inline constexpr uint32_t kAlreadyInSetupMode = 74;
inline constexpr uint32_t kNotInSetupMode = 75;
inline constexpr uint32_t kNotInAdmin = 96;
inline constexpr uint32_t kReleaseAnothersAdmin = 223;
}  // namespace smlerr

enum class Transport { Tcp, Tls, Udp };

// The kinds of switch: fixed (no blades), bladed (four slots: two I/O blades, a power supply and a fan
// module), and the two-CPU director (ten slots, I/O blades in 0 to 7, CPU blades in 8 and 9).
enum class Chassis { Fixed, Bladed, Director };

// Bytes a link pours out as fast as its peer takes them, between the messages it sends. Zeros hold no
// message start. Message starts are 0x1100 words every four bytes, each followed ten bytes on by a length
// that ends its message with the 1,464-byte block it stands in and a checksum that never matches: a
// reader tests the checksum of every start, and a flow that stops leaves no start waiting for more than
// its header. Messages are whole 244-byte answers, six a block, each carrying a sequence number that no
// request has: a reader routes every one and drops it.
enum class Flow { Zeros, MessageStarts, Messages };

// How a listener treats new peers. Refuse closes the listening socket; Silence accepts (or reads) and
// never answers; FailHandshake accepts and sends bytes that are no TLS handshake, then closes.
enum class ListenerMode { Serve, Refuse, Silence, FailHandshake };

// One item of an SML reply: a value and the switch's SML error number (0 is success).
struct Answer {
    std::string value;
    uint32_t error = 0;
    bool quoted = false;  // section-sign quoting; a value holding ';' or '#' is always quoted

    static Answer of(std::string value) { return Answer{std::move(value), 0, false}; }
    static Answer fail(uint32_t error) { return Answer{"", error, false}; }
    bool operator==(const Answer&) const = default;
};

// Where a test's own answers come from: given the SML command as sent, the answer to send, or nullopt
// to leave the command to the switch. It runs on the fabric's thread with the fabric locked, so it must
// not call the fabric.
using AnswerSource = std::function<std::optional<Answer>(const std::string& command)>;

// A switch event to push. Without a tag it goes to every session of the switch that registered the code,
// tagged as that session registered it ("<code>_<wwn>"); with a tag it goes to every logged-in session
// of the switch, registered or not. Without a text the notification ends after the port field.
struct Event {
    int code = 0;
    int chassis = 0;
    int blade = 0;
    int port = 0;
    std::optional<std::string> text;
    std::string tag;
};

// Which requests a fault applies to: every field given must match. `key` matches a message that holds
// an SML command equal to it or beginning with it followed by '.'.
struct Match {
    uint16_t command = 0;  // util-message command; 0 is any
    std::string key;
    bool keepAlives = true;  // false: a keep-alive (a get-version or a lone "Oper.Switch.Nop") never matches

    static Match sml(std::string key) { return Match{0, std::move(key)}; }
    static Match util(uint16_t command) { return Match{command, {}}; }
    // Every request but the keep-alives, which come at their own pace.
    static Match anyButKeepAlive() { return Match{0, {}, false}; }
};

// What happens to the reply of a matching request.
struct Fault {
    enum class Kind {
        Pass,       // executed and answered as usual; for the events before and after the reply
        Drop,       // the request is lost: not executed, no reply
        Hold,       // executed; the reply waits for releaseHeld() or discardHeld()
        Delay,      // executed; the reply goes out after `delay`
        Split,      // executed; the reply goes out in `pieces` writes, `delay` apart
        Duplicate,  // executed; the reply goes out twice
        Garbage,    // executed; `bytes` go out in front of the reply
        Burst,      // executed; `bytes` and the reply behind them go out in one write: over TLS one
                    // record, when they come to at most 16 KiB
        Status,     // not executed; a reply with `status` in its header (and a zeroed body)
        Text,       // not executed; an SML reply carrying `text` verbatim
        Raw,        // not executed; `bytes` go out in place of the reply
        Close,      // not executed; the link is closed
    };
    Kind kind = Kind::Drop;
    int times = 1;  // matching requests it applies to; -1 every one
    int skip = 0;   // matching requests that pass as usual before it applies
    int pieces = 2;
    milliseconds delay{10};
    uint8_t status = 0;
    std::string text;
    Bytes bytes;
    std::optional<Event> before;  // pushed just before the reply, when there is one
    std::optional<Event> after;   // pushed just after it

    static Fault pass(std::optional<Event> before, std::optional<Event> after, int times = 1);
    static Fault drop(int times = 1) { return make(Kind::Drop, times); }
    static Fault hold(int times = 1) { return make(Kind::Hold, times); }
    static Fault delayed(milliseconds by, int times = 1);
    static Fault split(int pieces, milliseconds gap = milliseconds{10}, int times = 1);
    static Fault duplicate(int times = 1) { return make(Kind::Duplicate, times); }
    static Fault garbage(Bytes prefix, int times = 1);
    static Fault burst(Bytes prefix, int times = 1);
    static Fault withStatus(uint8_t status, int times = 1);
    static Fault withText(std::string text, int times = 1);
    static Fault raw(Bytes bytes, int times = 1);
    static Fault close(int times = 1) { return make(Kind::Close, times); }

  private:
    static Fault make(Kind kind, int times) {
        Fault fault;
        fault.kind = kind;
        fault.times = times;
        return fault;
    }
};

// One util message as received, after framing.
struct Received {
    int link = 0;
    Transport transport = Transport::Tcp;
    int switchIndex = -1;  // the switch it was routed to; -1 when its address was unknown
    uint16_t command = 0;
    uint32_t sequence = 0;
    FcAddr dest{};
    size_t length = 0;        // the whole message in bytes
    uint32_t subCommand = 0;  // command 48 only
    std::string text;         // SML text of commands 0x400 and 0x401, up to the first NUL
    std::string user;         // login only: the user name field
    std::string password;     // login only: the password field as sent
};

// One code-load block (util command 14) as the switch received it.
struct CodeLoadBlock {
    uint16_t sequence = 0;  // seq_num
    uint16_t length = 0;    // buf_length
    uint32_t total = 0;     // total_length
    size_t size = 0;        // the whole message in bytes
};

// One util message the fabric sent: a reply or a notification.
struct Sent {
    int link = 0;
    int switchIndex = -1;
    uint16_t command = 0;
    uint32_t sequence = 0;
    uint8_t status = 0;
    std::string text;  // SML text of replies and notifications
};

// One SML command as received, split at ';' exactly as sent.
struct Command {
    int link = 0;
    int switchIndex = -1;
    bool set = false;  // command 0x401 (settings and commands) rather than 0x400 (queries)
    std::string text;
};

// A device registered with a switch's name server. Texts are the switch's own; the port number may be
// "Unknown", in which the fabric port's name tells the port.
struct NsDevice {
    FcAddr portId{};
    Wwn portWwn{};
    Wwn nodeWwn{};
    std::string portNumber = "0";
    Wwn fabricPortName{};
    std::string classes = "3";
    std::string ipAddress;
    std::string fc4Types = std::string(64, '0');
    std::string symPortName = "Unknown";
    std::string symNodeName = "Unknown";
    std::string portType = "N";
    bool loggedIn = true;
    bool scnRegistered = false;
    std::vector<Wwn> visible;  // the port WWNs zoning lets it see
};

class Core;

// A handle on one switch of a fabric; valid while its fabric lives.
class Switch {
  public:
    Switch(Core* core, int index) : core_(core), index_(index) {}
    int index() const { return index_; }

    // Identity.
    Wwn wwn() const;
    uint8_t domain() const;
    FcAddr address() const;  // {domain, 0, 0}, the domain raised by 0x60 in Interop_2 mode
    void setDomain(uint8_t domain);
    void setRevision(uint32_t revision);
    void setChassisType(uint32_t chassisType);
    // Lays the switch out as this kind: its chassis type, ASIC, features, slots and their keys. The
    // features count from the next login.
    void setChassis(Chassis chassis);
    // The text the switch reports when a support file's build ends; none: it never reports.
    void setSupportReport(std::optional<std::string> text);

    // Keys. A value is answered to queries and changed by settings; an error is answered to every
    // query or setting of the key; a sequence of answers is used up one per command before the rest; a
    // source is asked for every command of the key, each time the switch answers one, until unscripted.
    // A script's key covers the commands that have it (see Match); the longest scripted key of a
    // command wins, and at the same key a sequence comes before a source and a source before an error.
    // A command the script answers is not executed.
    void set(const std::string& key, const std::string& value);
    std::optional<std::string> value(const std::string& key) const;
    void remove(const std::string& key);
    void fail(const std::string& key, uint32_t smlError);
    void answers(const std::string& key, std::vector<Answer> sequence);
    void answerFrom(const std::string& key, AnswerSource source);
    // A list that never ends: every command of `key` is answered, as a source (answerFrom) is, with
    // `perAnswer` entries that no answer held before, running hexadecimal numbers of `digits` digits
    // (at most 16). More than one go each with a "," after it, a page with more to follow; a single one
    // stands alone, as a walk's next name or an entry's value. Each entry ends with `suffix`.
    void answerEndlessly(const std::string& key, size_t perAnswer, size_t digits,
                         const std::string& suffix = "");
    void unscript(const std::string& key);
    void setItemCap(size_t items);     // items per SML reply; 0 is no cap beyond the message size
    void setFcoeMacPage(size_t macs);  // ENode MACs per FCF MAC list answer; 0 is all of them

    // Faults on replies, applied in the order they were added.
    void fault(const Match& match, const Fault& fault);
    void clearFaults();
    void releaseHeld();
    void discardHeld();
    size_t heldCount() const;

    // Accounts and logins.
    void addAccount(const std::string& user, const std::string& password);
    // The next `count` logins are answered with this header status (and login body status).
    void refuseLogins(int count, uint8_t headerStatus = status::kSessionLimit, uint8_t bodyStatus = 0);
    int loginAttempts() const;
    int sessionCount() const;  // logged-in sessions over all links

    // Events.
    int push(const Event& event);                    // the number of notifications sent
    std::vector<std::string> registrations() const;  // tags registered, over all sessions, sorted
    std::vector<std::string> acknowledged() const;   // tags of acknowledged notifications, in order
    size_t unacknowledged() const;
    // What a ping says while a reply of its session is held; "Waiting" unless set.
    void setBusyText(const std::string& text);

    // Admin mode and configuration databases (0 RADIUS, 1 SERVICES, 2 SNMP, 3 SWITCH, 4 SYSTEM).
    bool adminHeld() const;
    std::vector<int> openEdits() const;
    // Whether a transceiver page write was started on some port and neither written nor cancelled.
    bool sfpSetupOpen() const;

    // The name server: the devices registered with this switch (answered by every switch of the fabric
    // for this switch's domain) and the number of items a page of its lists holds.
    void addDevice(const NsDevice& device);
    void setNameServerPageSize(size_t items);
    // Zoning: the most names or members a list page holds (0: what each key asks for), and whether a
    // zoning edit is open.
    void setZoningPageSize(size_t items);
    bool zoningEditOpen() const;

    // The SML commands this switch received, in order.
    std::vector<std::string> commands() const;

    // Routing: the texts of the replies a fabric ping raises (unset: one "Passed" reply per request),
    // the text of the event a trace route raises (unset: none), and the FSPF counter resets executed.
    void setPingReplies(std::optional<std::vector<std::string>> texts);
    void setTraceRoute(std::optional<std::string> text);
    int fspfCounterResets() const;

    // Security: whether a security edit is open, and the page size of the security lists.
    bool securityEditOpen() const;
    void setSecurityPageSize(size_t size);

    // Firmware. The unpack ("Cmd.Switch.UnpackImage.<name>") and the TFTP fetch ("Cmd.Switch.TFTPGet")
    // raise their completion events (92, 91) with these texts ("Passed" unless set); nullopt: no event.
    void setUnpackText(std::optional<std::string> text);
    void setTftpText(std::optional<std::string> text);
    Bytes codeLoaded()
        const;  // the image assembled from code-load blocks; "Cmd.Switch.CleanupImage" empties it
    std::vector<CodeLoadBlock> codeLoadBlocks() const;
    std::vector<std::string> unpacked() const;   // the image names unpacked, in order
    std::vector<std::string> tftpSetup() const;  // the last fetch's TFTPSetup settings, after the prefix
    int cleanups() const;
    int fallbacks() const;

    // Setup. The accounts of the user administration (apart from the login accounts above), with the
    // MD5-crypt text the library sent for each, and the users listed as logged in.
    void addUser(const std::string& name, const std::string& hash, bool admin, int daysToExpire);
    std::optional<std::string> userHash(const std::string& name) const;  // nullopt: no such account
    std::vector<std::string> users() const;
    void setCurrentUsers(std::vector<std::string> entries);

  private:
    Core* core_;
    int index_;
};

class Fabric {
  public:
    // Opens the listeners on `address` and starts serving; throws std::runtime_error when it cannot.
    explicit Fabric(const std::string& address, int inbandSwitches = 0);
    ~Fabric();
    Fabric(const Fabric&) = delete;
    Fabric& operator=(const Fabric&) = delete;

    const std::string& address() const;
    Switch gateway() { return at(0); }
    Switch at(int index);
    int size() const;
    Switch addSwitch(uint8_t domain);  // another in-band switch
    std::optional<Switch> byWwn(const Wwn& wwn);
    void setPrincipal(int index);

    void setListener(Transport transport, ListenerMode mode);
    void setPingPeriod(milliseconds period);  // 0: each session's own PingTimer (5 s by default)
    void closeLinks();                        // every TCP and TLS link
    // Pours `flow` over every TCP and TLS link open now, for `duration` or until stopPouring().
    void pour(Flow flow, std::optional<milliseconds> duration = std::nullopt);
    void stopPouring();
    void closeLink(int link);
    int linkCount() const;  // links open now, UDP peers included
    int linksAccepted() const;

    // The logs. Logging can be switched off for long benchmark runs.
    std::vector<Received> received() const;
    std::vector<Sent> sent() const;
    std::vector<Command> smlCommands() const;
    std::vector<std::string> commands() const;
    std::vector<std::string> protocolErrors() const;  // malformed input the switch dropped
    void clearLog();
    void setLogging(bool on);

    // Waits until `predicate` holds, testing it again after every change the fabric sees.
    bool waitFor(const std::function<bool()>& predicate, milliseconds timeout = milliseconds{5000});

  private:
    std::unique_ptr<Core> core_;
};

std::string wwnText(const Wwn& wwn);  // 16 lowercase hexadecimal digits

}  // namespace zel::sim
