// The public read calls of every service against a simulated switch whose answers come from the input.
//
// One fabric of two switches lives across inputs: its gateway, a two-CPU director with most features and
// the newest firmware, reached over IP, and a fixed switch of older firmware reached in-band through it.
// Both handles stay connected; they are opened again only when one stopped answering.
//
// An input is a prelude and then the values. The prelude: one byte of settings (the items a reply holds
// at most), one byte for the number of calls (1 to 4), and two bytes a call (which row of the table, and
// an argument byte that picks the handle, a port, a slot, defaults or not). Every query and command
// the calls send is then answered from the values, one draw each (see Values), until they are used up;
// from then on the switches answer as themselves. Every result is allowed; a crash, an overrun, a leak, a
// hang or an abort is not, and neither is a failure that breaks what the header promises of the outputs.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "sim/sim.h"
#include "zel_api.h"

namespace {

using zel::sim::Answer;

// The categories whose queries and commands take their answers from the input.
constexpr const char* kAnsweredKeys[] = {"Oper", "Config", "Default", "Options", "UpperRange", "Cmd"};
// The second input byte is taken modulo this and one is added, so 7 gives 1 + 3 = 4 calls and 0
// still gives one.
constexpr int kMaxCalls = 4;
// Rows preset their counts to it, so that a read which never wrote its count can be told from one
// that wrote 0. For an unsigned count it is cast, and the check in Call::list casts it the same
// way.
constexpr int kUntouched = -1;  // a count output as the caller set it
// The first input byte picks an entry modulo 4, so 6 gives a cap of 2. The 0 is also what
// Rig::end() sets between inputs.
constexpr std::size_t kItemCaps[] = {0, 1, 2, 7};

// Numbers at and around the limits of every width, and texts that only look like numbers.
constexpr const char* kEdgeNumbers[] = {"0",
                                        "-1",
                                        "2147483647",
                                        "2147483648",
                                        "-2147483648",
                                        "-2147483649",
                                        "4294967295",
                                        "4294967296",
                                        "9223372036854775807",
                                        "-9223372036854775808",
                                        "18446744073709551616",
                                        "99999999999999999999999",
                                        "+1",
                                        " 1",
                                        "1x",
                                        "0x10",
                                        "1e3",
                                        "-0",
                                        "00000000000000000000001",
                                        "1.5",
                                        "-",
                                        "65535",
                                        "65536",
                                        "255",
                                        "256",
                                        "-32768"};

// The answers the switch gives, drawn from the input: each draw takes a byte that says what kind of
// value follows and then the bytes that make it. Called on the fabric's thread while a call waits.
class Values {
  public:
    // Keeps the pointer and copies nothing, so the bytes must stay valid until stop() or the next
    // start(). The lock is needed because next() reads the same three fields from another thread.
    void start(const std::uint8_t* data, std::size_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        data_ = data;
        size_ = size;
        at_ = 0;
    }
    // With a size of 0, next() finds nothing left at its first check and returns no answer, and
    // the pointer into the finished input is dropped.
    void stop() { start(nullptr, 0); }

    // Turns the next bytes of the input into one answer. An empty optional leaves the query to the
    // switch itself. The lock is held for the whole draw, so the bytes of one answer stay together
    // and in order.
    std::optional<Answer> next(const std::string& command) {
        // The keep-alive comes at its own pace; answering it from the input would make inputs irreproducible.
        if (command == "Oper.Switch.Nop") return std::nullopt;
        std::lock_guard<std::mutex> lock(mutex_);
        // Checks for the kind byte alone. An answer whose own bytes run out is still given, with
        // zeros for numbers: if the input ends right after a kind byte of 5, the answer is "0".
        if (at_ >= size_) return std::nullopt;
        // The kind is the byte modulo 16, so 0x05 and 0x15 both give a signed 32-bit number, and
        // `default` stands for 15 alone.
        switch (byte() % 16) {
            case 0:
                return std::nullopt;
            case 1: {
                // One byte covers the small error codes, and 0xFF is the escape to a full word: FF
                // 00 00 01 00 gives error 256. The code 255 itself therefore has to be written as
                // FF 00 00 00 FF.
                std::uint32_t error = byte();
                if (error == 0xFF) error = word32();
                return Answer::fail(error);
            }
            case 2:
                return Answer::of("");
            // Kinds 3 to 7 give well-formed decimals of growing width. The cast to a signed type
            // before to_string makes the negative ones: a byte of 0xFF gives "-1" here, and 80 00
            // gives "-32768" in the next case.
            case 3:
                return Answer::of(std::to_string(static_cast<std::int8_t>(byte())));
            case 4:
                return Answer::of(std::to_string(static_cast<std::int16_t>(word(2))));
            case 5:
                return Answer::of(std::to_string(static_cast<std::int32_t>(word32())));
            // The same four bytes read differently here and in the next case: FF FF FF FF gives
            // "-1" as a signed number and "4294967295" as an unsigned one.
            case 6:
                return Answer::of(std::to_string(word32()));
            case 7:
                return Answer::of(std::to_string(static_cast<std::int64_t>(word(8))));
            case 8:
                return Answer::of(kEdgeNumbers[byte() % std::size(kEdgeNumbers)]);
            case 9:
                return Answer::of(hex(byte() % 24));
            case 10:
                return Answer::of(text(byte()));
            case 11:
                // One character repeated, in lengths from 0 to 255 * 8 = 2040. Two bytes of input
                // make a long answer this way, where text() needs a byte for every character.
                return Answer::of(
                    std::string(static_cast<std::size_t>(byte()) * 8, static_cast<char>(byte())));
            case 12:
                return Answer::of(wwn());
            case 13:
                return Answer::of(list());
            case 14: {
                // Drawn in a statement of its own, so that the error byte comes before the length
                // and the characters of the text. This kind carries a text and an error code
                // together.
                const std::uint32_t error = byte();
                return Answer{text(byte()), error, false};
            }
            default:
                return Answer{text(byte()), 0, true};
        }
    }

  private:
    // Past the end it gives 0 instead of failing, so the helpers below need no checks of their own
    // to stay within the input. The caller must already hold the mutex; none of these helpers may
    // take it, since std::mutex cannot be locked twice by one thread.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    // Puts the first byte in the highest place, whatever the byte order of the machine, so that an
    // input means the same everywhere: 01 02 gives 258. Up to 8 bytes fit the result.
    std::uint64_t word(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | byte();
        return value;
    }
    std::uint32_t word32() { return static_cast<std::uint32_t>(word(4)); }

    std::string text(std::size_t length) {
        // Stops where the input ends and does not fill up with zeros: a length of 200 with three
        // bytes left gives three characters. Zero bytes within the input are kept as part of the
        // text.
        std::string out;
        while (out.size() < length && at_ < size_) out += static_cast<char>(byte());
        return out;
    }

    std::string hex(std::size_t digits) {
        static constexpr char kDigits[] = "0123456789abcdefABCDEF";
        // Drawn before the digits; its lowest bit asks for the prefix. With two digits, the bytes
        // 01 0A 16 give "0xa0": 0x0A is index 10, and 0x16 is 22, which wraps to index 0. A length
        // of 0 can leave a bare "0x" or an empty text.
        const std::uint8_t form = byte();
        std::string out = (form & 1) != 0 ? "0x" : "";
        for (std::size_t i = 0; i < digits; ++i) out += kDigits[byte() % (sizeof kDigits - 1)];
        return out;
    }

    // Eight bytes as colon-separated pairs, as sixteen digits, or one of them a byte short.
    std::string wwn() {
        // Bit 0 chooses colons and bit 1 drops the last byte, independently: form 3 gives seven
        // pairs with colons between them, form 0 sixteen digits in a row.
        const std::uint8_t form = byte();
        const int bytes = (form & 2) != 0 ? 7 : 8;
        std::string out;
        // Room for the longest piece, a colon, two digits and the terminating zero. A byte never
        // prints as more than two hexadecimal digits, so nothing is cut off.
        char pair[4];
        for (int i = 0; i < bytes; ++i) {
            std::snprintf(pair, sizeof pair, (form & 1) != 0 && i > 0 ? ":%02x" : "%02x", byte());
            out += pair;
        }
        return out;
    }

    // Up to 63 items of numbers, hexadecimal or WWNs, split by one separator, sometimes with a trailing one.
    std::string list() {
        static constexpr char kSeparators[] = ", :;\n";
        // Serves twice: modulo 5 it picks the separator, and its top bit asks for a trailing one.
        // 0x82 is 130, which gives index 0, the comma, and a comma after the last item as well.
        const std::uint8_t form = byte();
        const char separator = kSeparators[form % (sizeof kSeparators - 1)];
        const int count = byte() % 64;
        std::string out;
        // Ends with the input as well as with the count. Without that check a large count at the
        // end of the input would be filled up with items made of zeros.
        for (int i = 0; i < count && at_ < size_; ++i) {
            if (i > 0) out += separator;
            // Chosen item by item, so one list can mix the forms. 3 gives a signed 16-bit decimal,
            // 4 gives four hexadecimal digits and 5 a WWN. In the hexadecimal form the same byte
            // sets the length, from 0 to 16 digits.
            const std::uint8_t item = byte();
            if (item % 3 == 0)
                out += std::to_string(static_cast<std::int16_t>(word(2)));
            else if (item % 3 == 1)
                out += hex(item % 17);
            else
                out += wwn();
        }
        // Appended even when no item was written, so a count of 0 with the top bit set gives a
        // text of one separator alone.
        if ((form & 0x80) != 0) out += separator;
        return out;
    }

    // Guards the three fields below, which the fuzzing thread sets and the fabric's thread
    // advances.
    std::mutex mutex_;
    // Borrowed from the running input and not owned; null between inputs.
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
};

// The fabric and the two handles, kept across inputs.
class Rig {
  public:
    Rig() : fabric_(open()) {
        // The gateway is given its chassis, revision and features before connect(), so that both
        // handles are opened on the switch in its final shape and not on one that changes under
        // them.
        zel::sim::Switch gateway = fabric_->gateway();
        gateway.setChassis(zel::sim::Chassis::Director);
        gateway.setRevision(0x0A010000);
        for (const char* feature : {"Security", "FCOE", "EnhancedDiags", "VEPort", "Harvon239"}) {
            gateway.set(std::string("Oper.Switch.") + feature + "Feature", "True");
        }
        fabric_->setLogging(false);
        for (int index = 0; index < fabric_->size(); ++index) {
            // Every switch gets the same source for all categories, so the queries to both draw
            // from one stream of values in the order in which they arrive.
            for (const char* key : kAnsweredKeys) {
                fabric_->at(index).answerFrom(
                    key, [this](const std::string& command) { return values.next(command); });
            }
        }
        // The sources are in place by now, but no input has been started, so next() returns
        // nothing and the switches answer the connects themselves.
        connect();
    }
    // Runs before the members are destroyed, so the handles are closed while the simulated
    // switches still exist.
    ~Rig() { disconnect(); }
    // The answer sources hold `this`; a copy would leave them drawing from the first object's
    // values.
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Bit 7 of the argument picks the switch here and in wwn() below, so by default a row asks a
    // switch about its own WWN.
    ZEL_SWITCH_HANDLE_T handle(std::uint8_t arg) const { return (arg & 0x80) != 0 ? inband_ : gateway_; }
    zel::sim::Wwn wwn(std::uint8_t arg) { return fabric_->at((arg & 0x80) != 0 ? 1 : 0).wwn(); }
    // connect() can stop halfway, with the gateway open and the in-band handle null, so both have
    // to be looked at.
    bool connected() const { return gateway_ != nullptr && inband_ != nullptr; }

    // Starts one input. The bytes are used in place by the fabric's thread, so the caller must
    // keep them until end() has returned.
    void begin(std::size_t itemCap, const std::uint8_t* data, std::size_t size) {
        for (int index = 0; index < fabric_->size(); ++index) fabric_->at(index).setItemCap(itemCap);
        values.start(data, size);
    }

    // Back to the switches' own answers; both handles opened again unless they still answer.
    void end() {
        // Has to come before answers(): that check sends an "Oper" query, which would otherwise be
        // answered from values left over, and a drawn error would look like a lost connection.
        values.stop();
        for (int index = 0; index < fabric_->size(); ++index) fabric_->at(index).setItemCap(0);
        // One silent handle is enough to reopen both, because the in-band one was opened through
        // the gateway's handle and cannot outlast it.
        if (answers(gateway_) && answers(inband_)) return;
        disconnect();
        connect();
    }

    // Declared before the fabric, and so destroyed after it: the fabric's thread may call next()
    // for as long as the fabric lives.
    Values values;

  private:
    // An address of this process's own in 127.71.0.0/16, another one when it is taken.
    static std::unique_ptr<zel::sim::Fabric> open() {
        constexpr int kTries = 50;
        // The process id makes fuzzers running side by side start at different addresses, so that
        // they seldom have to try again.
        const unsigned salt = static_cast<unsigned>(::getpid());
        for (unsigned attempt = 0;; ++attempt) {
            // A block from 0 to 62499 becomes two address parts from 1 to 250, so neither is ever
            // 0 or 255: block 7919 gives 32 and 170. The step shares no factor with 62500, so the
            // 50 attempts try 50 different addresses.
            const unsigned block = (salt + attempt * 7919) % (250 * 250);
            const std::string address =
                "127.71." + std::to_string(block / 250 + 1) + "." + std::to_string(block % 250 + 1);
            try {
                return std::make_unique<zel::sim::Fabric>(address, 1);
            } catch (const std::runtime_error&) {
                // The last failure is passed on to the caller; this and the return above are the
                // ways out of the loop. Other kinds of exception are not caught at all.
                if (attempt + 1 == kTries) throw;
            }
        }
    }

    static bool answers(ZEL_SWITCH_HANDLE_T handle) {
        // Starts out null, as the free below runs whether or not the query succeeded.
        char* response = nullptr;
        const ZEL_RESULT_T rc = zel_smlGet(handle, "Oper.Switch.DomainID", &response, nullptr);
        zel_libFreeMemory(response);
        return rc == ZEL_SUCCESS;
    }

    void connect() {
        // Expects both handles to be null, as they are after construction and after disconnect().
        // If this first connect fails the in-band one is not tried, since it needs the gateway's
        // handle, and connected() then reports false.
        if (zel_IPConnect(fabric_->address().c_str(), zel::sim::kUser, zel::sim::kPassword, &gateway_) !=
            ZEL_SUCCESS) {
            gateway_ = nullptr;
            return;
        }
        const zel::sim::Wwn target = fabric_->at(1).wwn();
        if (zel_FabricConnect(gateway_, target.data(), zel::sim::kUser, zel::sim::kPassword, &inband_) !=
            ZEL_SUCCESS) {
            inband_ = nullptr;
        }
    }

    void disconnect() {
        // The in-band handle goes first because it was opened through the gateway's. Both are set
        // to null afterwards, so a second call, such as the destructor's after a failed reconnect,
        // does not close them twice.
        if (inband_ != nullptr) zel_Disconnect(inband_);
        if (gateway_ != nullptr) zel_Disconnect(gateway_);
        inband_ = nullptr;
        gateway_ = nullptr;
    }

    std::unique_ptr<zel::sim::Fabric> fabric_;
    ZEL_SWITCH_HANDLE_T gateway_ = nullptr;
    ZEL_SWITCH_HANDLE_T inband_ = nullptr;
};

Rig& rig() {
    // Built at the first input and kept until the process exits, so that the connects are not paid
    // for at every input. If the constructor throws, the next call tries to build it again.
    static Rig instance;
    return instance;
}

// What a row gets: the handle, the argument byte, and the check of a header's promise.
struct Call {
    Rig& rig;
    const char* name;
    // Its bits overlap on purpose of the one-byte format: 0x80 picks the handle, 0x40 the
    // defaults, the low six bits the port and the low four the slot. 0xD3 gives the in-band
    // handle, defaults, port 19 and slot 3.
    std::uint8_t arg;
    // Set by expect() and collected by the target after the row has run.
    bool broken = false;

    ZEL_SWITCH_HANDLE_T h() const { return rig.handle(arg); }
    int port() const { return arg & 0x3F; }
    int slot() const { return arg & 0x0F; }
    ZEL_BOOLEAN_T defaults() const { return (arg & 0x40) != 0 ? ZEL_TRUE : ZEL_FALSE; }
    zel::sim::Wwn wwn() const { return rig.wwn(arg); }

    // Under a fuzzing engine a broken promise aborts, so that the engine keeps the input. In a
    // plain build it is noted instead, the remaining calls still run, and the target returns 1.
    void expect(bool holds, const char* what) {
        if (holds) return;
        std::fprintf(stderr, "%s: %s\n", name, what);
#ifdef ZEL_FUZZ_ENGINE
        std::abort();
#else
        broken = true;
#endif
    }

    // The promise of most list reads: on failure the count is 0 and the list NULL.
    // The promise of most list reads: on failure the count is 0 and the list NULL, unless the call was
    // refused before it looked at its outputs (a gate or an argument check), which leaves them as they
    // were: a count of kUntouched and a NULL list. The outputs are passed by address, so that they are
    // read after the call that wrote them.
    template <typename Count, typename Item>
    void list(ZEL_RESULT_T rc, const Count* count, Item* const* items) {
        if (rc != ZEL_SUCCESS) {
            // The cast makes the comparison work for both kinds of count: for an unsigned int the
            // preset and the value compared here are both 4294967295.
            expect(*items == nullptr && (*count == 0 || *count == static_cast<Count>(kUntouched)),
                   "a failed read handed out a list");
        }
        // Freed after success and failure alike, so a row must not use its list after this. It
        // fits lists that are a single block; rows whose records have a free function of their own
        // do not come through here.
        zel_libFreeMemory(*items);
    }
};

// Zone, alias, set and group names that the switch may or may not hold.
const char* name(std::uint8_t arg) {
    // The upper four bits choose the name, and they include the handle and defaults bits: 0x40
    // gives index 4, the empty name, and 0x80 gives 8 % 6 = 2, "al_hosts" on the in-band handle.
    // All six names can be reached on either handle.
    static constexpr const char* kNames[] = {"z1", "set1", "al_hosts", "g1", "", "prod"};
    return kNames[(arg >> 4) % std::size(kNames)];
}

template <typename Object, typename Create, typename Destroy, typename Read>
void batch(Call& call, Create create, Destroy destroy, Read read) {
    // Each row that uses this passes the same 1 + arg % 3 to its read. The two must stay equal:
    // with a larger number there, the read would run past `objects` and `results`.
    const std::size_t count = 1 + call.arg % 3;
    std::vector<Object*> objects;
    for (std::size_t i = 0; i < count; ++i) {
        // Objects for neighbouring ports, starting at the row's own: an argument of 5 gives three,
        // for ports 5, 6 and 7. With 0xBF they are 63, 64 and 65, beyond what port() itself can
        // give.
        objects.push_back(create(static_cast<std::uint16_t>(call.port() + static_cast<int>(i))));
    }
    std::vector<ZEL_RESULT_T> results(count);
    read(objects.data(), results.data());
    // Destroyed whatever the read reported, since they were created here and do not depend on its
    // result.
    for (Object* object : objects) destroy(object);
}

void memberList(Call& call, ZEL_RESULT_T rc, const int* count, ZEL_FZS_ZONEMEMBER_TYPE_T* const* types,
                ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* const* ids) {
    // A repeated member gives ZEL_ERR_FAILED with the members before it.
    if (rc != ZEL_SUCCESS && rc != ZEL_ERR_FAILED) {
        // Stricter than Call::list: a count still at kUntouched is a broken promise here. Outside
        // ZEL_ERR_FAILED, a failing read has to have set the count to 0.
        call.expect(*count == 0 && *types == nullptr && *ids == nullptr, "a failed read handed out members");
    }
    // Two separate arrays, freed on every path, because a read that ended in ZEL_ERR_FAILED can
    // hand out members too.
    zel_libFreeMemory(*types);
    zel_libFreeMemory(*ids);
}

// The lambdas in the table capture nothing, so they convert to this plain function pointer; what a
// row needs must come through the Call. A row is picked by its index, so inserting, removing or
// moving one changes which calls a saved input makes.
struct Row {
    const char* name;
    void (*run)(Call& call);
};

// One row per public read; every record starts out zeroed and every list is freed as its header says.
const Row kRows[] = {
    // The switch, its chassis and blades.
    {"zel_swSwitchGetSupportedFeatures",
     [](Call& c) {
         ZEL_SWITCH_FEATURES_T out{};
         zel_swSwitchGetSupportedFeatures(c.h(), &out);
     }},
    {"zel_swSwitchGetAttributes",
     [](Call& c) {
         ZEL_SWITCH_ATTRIBUTES_T out{};
         zel_swSwitchGetAttributes(c.h(), &out);
     }},
    {"zel_swSwitchGetConfig",
     [](Call& c) {
         ZEL_SWITCH_CONFIG_T out{};
         zel_swSwitchGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_swSwitchGetFaultList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FAULT_RECORD_T* list = nullptr;
         // The pattern of the list rows: the count starts at kUntouched and the list at null, the
         // read fills them, and Call::list checks and frees them. Both presets matter, for a
         // refused read may leave them as they are.
         c.list(zel_swSwitchGetFaultList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_swBladeGetFaultList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FAULT_RECORD_T* list = nullptr;
         c.list(zel_swBladeGetFaultList(c.h(), c.slot(), &count, &list), &count, &list);
     }},
    {"zel_swGetInterconnectStatus",
     [](Call& c) {
         int count = kUntouched;
         ZEL_INTERCONNECT_STATUS_T* list = nullptr;
         // This read takes the list before the count, the reverse of its neighbours, while the
         // check keeps its own order.
         c.list(zel_swGetInterconnectStatus(c.h(), &list, &count), &count, &list);
     }},
    {"zel_swSwitchGetCounters",
     [](Call& c) {
         ZEL_SWITCH_COUNTERS out{};
         zel_swSwitchGetCounters(c.h(), &out);
     }},
    {"zel_swSwitchGetBeacon",
     [](Call& c) {
         ZEL_BEACON_STATUS_T out{};
         zel_swSwitchGetBeacon(c.h(), &out);
     }},
    {"zel_swSwitchGetDonorGroups",
     [](Call& c) {
         int count = kUntouched;
         ZEL_DONOR_GROUP_T* list = nullptr;
         c.list(zel_swSwitchGetDonorGroups(c.h(), &count, &list), &count, &list);
     }},
    {"zel_swChassisGetAttributes",
     [](Call& c) {
         ZEL_CHASSIS_ATTRIBUTES_T out{};
         zel_swChassisGetAttributes(c.h(), c.arg & 1, &out);
     }},
    {"zel_swBladeGetConfig",
     [](Call& c) {
         ZEL_BLADE_CONFIG_T out{};
         zel_swBladeGetConfig(c.h(), c.defaults(), c.slot(), &out);
     }},
    {"zel_swBladeGetBeacon",
     [](Call& c) {
         ZEL_BEACON_STATUS_T out{};
         zel_swBladeGetBeacon(c.h(), c.slot(), &out);
     }},
    {"zel_swBladeGetAttributes",
     [](Call& c) {
         ZEL_BLADE_ATTRIBUTES_T out{};
         zel_swBladeGetAttributes(c.h(), c.slot(), &out);
     }},

    // One port: its records, counters and transceiver, then the batched port objects.
    {"zel_swPortGetConfigCaps",
     [](Call& c) {
         ZEL_PORT_CONFIG_CAPS_T out{};
         zel_swPortGetConfigCaps(c.h(), c.port(), &out);
     }},
    {"zel_swPortGetConfig",
     [](Call& c) {
         ZEL_PORT_CONFIG_T out{};
         zel_swPortGetConfig(c.h(), c.port(), c.defaults(), &out);
     }},
    {"zel_swPortGetAttributes",
     [](Call& c) {
         ZEL_PORT_ATTRIBUTES_T out{};
         zel_swPortGetAttributes(c.h(), c.port(), &out);
     }},
    {"zel_swPortGetCounters",
     [](Call& c) {
         ZEL_PORT_COUNTERS_T out{};
         zel_swPortGetCounters(c.h(), c.port(), &out);
     }},
    {"zel_swPortGetEthCounters",
     [](Call& c) {
         ZEL_ETH_PORT_COUNTERS_T out{};
         zel_swPortGetEthCounters(c.h(), c.port(), &out);
     }},
    {"zel_swGetRateInterval",
     [](Call& c) {
         unsigned int out = 0;
         zel_swGetRateInterval(c.h(), &out);
     }},
    {"zel_swPortGetHostEntries",
     [](Call& c) {
         unsigned int incarnation = 0;
         unsigned int count = 0;
         ZEL_WWN_T* list = nullptr;
         if (zel_swPortGetHostEntries(c.h(), c.port(), &incarnation, &count, &list) != ZEL_SUCCESS) {
             // Asks nothing of the count or the incarnation after a failure, so Call::list, which
             // also looks at the count, would be too strict here.
             c.expect(list == nullptr, "a failed read wrote its list");
         }
         zel_libFreeMemory(list);
     }},
    {"zel_swTransceiverGetAttributes",
     [](Call& c) {
         ZEL_TRANSCEIVER_ATTRIBUTES_T out{};
         zel_swTransceiverGetAttributes(c.h(), c.port(), &out);
     }},
    {"zel_swTransceiverGetDiagnostics",
     [](Call& c) {
         ZEL_TRANSCEIVER_DIAGNOSTICS_T out{};
         zel_swTransceiverGetDiagnostics(c.h(), c.port(), &out);
     }},
    {"zel_swPortGetSFPData",
     [](Call& c) {
         // Exactly the smallest buffer allowed, so that a write beyond it is caught.
         std::vector<unsigned char> buffer(128);
         // Bit 6 chooses which of the two reads runs, so one row covers both.
         if ((c.arg & 0x40) != 0) {
             zel_swPortGetSFPA2Data(c.h(), c.port(), buffer.data(), static_cast<int>(buffer.size()));
         } else {
             zel_swPortGetSFPData(c.h(), c.port(), buffer.data(), static_cast<int>(buffer.size()));
         }
     }},
    {"zel_swPortCapsGet",
     [](Call& c) {
         batch<ZEL_PORTCAPS_T>(c, zel_PortCapsCreate, zel_PortCapsDestroy,
                               [&](ZEL_PORTCAPS_T** objects, ZEL_RESULT_T* results) {
                                   // The number must match the one batch() worked out from the
                                   // same argument.
                                   zel_swPortCapsGet(c.h(), 1 + c.arg % 3, objects, results);
                               });
     }},
    {"zel_swPortCfgGet",
     [](Call& c) {
         batch<ZEL_PORTCFG_T>(c, zel_PortCfgCreate, zel_PortCfgDestroy,
                              [&](ZEL_PORTCFG_T** objects, ZEL_RESULT_T* results) {
                                  zel_swPortCfgGet(c.h(), c.defaults(), 1 + c.arg % 3, objects, results);
                              });
     }},
    {"zel_swPortAttrsGet",
     [](Call& c) {
         batch<ZEL_PORTATTRS_T>(c, zel_PortAttrsCreate, zel_PortAttrsDestroy,
                                [&](ZEL_PORTATTRS_T** objects, ZEL_RESULT_T* results) {
                                    zel_swPortAttrsGet(c.h(), 1 + c.arg % 3, objects, results);
                                });
     }},

    // Diagnostics.
    {"zel_getTestCapabilities",
     [](Call& c) {
         ZEL_TEST_CAPS_T out{};
         zel_getTestCapabilities(c.h(), &out);
     }},
    {"zel_AsyncPortTestStatus",
     [](Call& c) {
         ZEL_PORTTEST_STATUS_T status{};
         unsigned int loops = 0;
         unsigned int errors = 0;
         // The results are read whatever the status call returned, so that a failure drawn for the
         // first does not hide the second. The test rows below do the same.
         zel_AsyncPortTestStatus(c.h(), c.port(), &status);
         zel_AsyncPortTestResults(c.h(), c.port(), &loops, &errors);
     }},
    {"zel_AsyncBladeTestStatus",
     [](Call& c) {
         ZEL_TEST_STATUS_T status{};
         unsigned int loops = 0;
         unsigned int errors = 0;
         zel_AsyncBladeTestStatus(c.h(), c.slot(), &status);
         zel_AsyncBladeTestResults(c.h(), c.slot(), &loops, &errors);
     }},
    {"zel_AsyncSwitchTestStatus",
     [](Call& c) {
         ZEL_TEST_STATUS_T status{};
         unsigned int loops = 0;
         unsigned int errors = 0;
         zel_AsyncSwitchTestStatus(c.h(), &status);
         zel_AsyncSwitchTestResults(c.h(), &loops, &errors);
     }},
    {"zel_OnlineTestStatus",
     [](Call& c) {
         ZEL_PORTTEST_STATUS_T status{};
         unsigned int loops = 0;
         unsigned int errors = 0;
         zel_OnlineTestStatus(c.h(), c.port(), &status);
         zel_OnlineTestResults(c.h(), c.port(), &loops, &errors);
     }},

    // Zoning: the lists, whole zone sets and the settings.
    {"zel_fzsGetZonesetList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONESET_NAME_T* list = nullptr;
         c.list(zel_fzsGetZonesetList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_fzsGetZoneList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONE_NAME_T* list = nullptr;
         c.list(zel_fzsGetZoneList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_fzsGetZonesetZoneList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONE_NAME_T* list = nullptr;
         c.list(zel_fzsGetZonesetZoneList(c.h(), name(c.arg), &count, &list), &count, &list);
     }},
    {"zel_fzsGetZoneMemberList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONEMEMBER_TYPE_T* types = nullptr;
         ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids = nullptr;
         memberList(c, zel_fzsGetZoneMemberList(c.h(), name(c.arg), &count, &types, &ids), &count, &types,
                    &ids);
     }},
    {"zel_fzsGetZoneAliasMemberList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONEMEMBER_TYPE_T* types = nullptr;
         ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids = nullptr;
         memberList(c, zel_fzsGetZoneAliasMemberList(c.h(), name(c.arg), &count, &types, &ids), &count,
                    &types, &ids);
     }},
    {"zel_fzsGetActiveZonesetName",
     [](Call& c) {
         ZEL_FZS_ZONESET_NAME_T out{};
         zel_fzsGetActiveZonesetName(c.h(), &out);
     }},
    {"zel_fzsGetOrphanZoneList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ZONE_NAME_T* list = nullptr;
         // A failure while reading a zone set's zones hands out the list as reduced so far.
         zel_fzsGetOrphanZoneList(c.h(), &count, &list);
         // Freed directly, without Call::list: that check would take the partial list described
         // above for a broken promise.
         zel_libFreeMemory(list);
     }},
    {"zel_fzsGetActiveZoneset",
     [](Call& c) {
         ZEL_FZS_ZONESET_T set = nullptr;
         if (zel_fzsGetActiveZoneset(c.h(), &set) != ZEL_SUCCESS)
             c.expect(set == nullptr, "a failed read set");
         // Tested by the pointer and not by the result, so that a set handed out with a failure is
         // reported and still destroyed in a build that does not abort.
         if (set != nullptr) zel_ZonesetDestroy(&set);
     }},
    {"zel_fzsGetZoneset",
     [](Call& c) {
         ZEL_FZS_ZONESET_T set = nullptr;
         if (zel_fzsGetZoneset(c.h(), name(c.arg), &set) != ZEL_SUCCESS) {
             c.expect(set == nullptr, "a failed read handed out a set");
         }
         if (set != nullptr) zel_ZonesetDestroy(&set);
     }},
    {"zel_fzsGetAllZonesAndAliases",
     [](Call& c) {
         ZEL_FZS_ZONESET_T set = nullptr;
         if (zel_fzsGetAllZonesAndAliases(c.h(), "everything", &set) != ZEL_SUCCESS) {
             c.expect(set == nullptr, "a failed read handed out a set");
         }
         if (set != nullptr) zel_ZonesetDestroy(&set);
     }},
    {"zel_fzsGetZoneType",
     [](Call& c) {
         ZEL_FZS_ZONE_TYPE_T out{};
         zel_fzsGetZoneType(c.h(), name(c.arg), &out);
     }},
    {"zel_fzsGetZoneAliasList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FZS_ALIAS_NAME_T* list = nullptr;
         c.list(zel_fzsGetZoneAliasList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_fzsGetZoningLimitations",
     [](Call& c) {
         ZEL_FZS_LIMITATIONS_T out{};
         zel_fzsGetZoningLimitations(c.h(), &out);
     }},
    {"zel_fzsGetZoningModes",
     [](Call& c) {
         ZEL_DEF_ZONE_MODE_T defaultMode{};
         ZEL_ZONE_MERGE_MODE_T mergeMode{};
         ZEL_ZONEDB_MERGE_MODE_T databaseMode{};
         ZEL_BOOLEAN_T flag{};
         zel_fzsGetDefaultZoneMode(c.h(), &defaultMode);
         zel_fzsGetZoneMergeMode(c.h(), &mergeMode);
         zel_fzsGetZoneDBMergeMode(c.h(), &databaseMode);
         // The last three reads share one flag, as their values are not looked at.
         zel_fzsGetAutoSaveMode(c.h(), &flag);
         zel_fzsGetDiscardInactiveZoning(c.h(), &flag);
         zel_fzsGetDefaultZoneEnable(c.h(), &flag);
     }},

    // The fabric: switches, ports, the fabric objects, FDMI and the name server.
    {"zel_fcsGetSwitchList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FCS_SWITCH_T* list = nullptr;
         c.list(zel_fcsGetSwitchList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_fcsGetFabricName",
     [](Call& c) {
         ZEL_WWN_T out{};
         zel_fcsGetFabricName(c.h(), &out);
     }},
    {"zel_fcsGetPortList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FCS_PORT_T* list = nullptr;
         // The switch of the other handle when bit 6 is set, so that the call reaches it in-band.
         const zel::sim::Wwn target = c.rig.wwn(static_cast<std::uint8_t>(c.arg ^ ((c.arg & 0x40) << 1)));
         // An argument of 0x40 asks the gateway about the second switch, and 0xC0 asks the in-band
         // switch about the gateway; without bit 6 a switch is asked about itself.
         c.list(zel_fcsGetPortList(c.h(), target.data(), &count, &list), &count, &list);
     }},
    {"zel_fcsGetPortTopology",
     [](Call& c) {
         int count = kUntouched;
         ZEL_FCS_ATTACHED_NODE_T* list = nullptr;
         zel::sim::Wwn port = c.wwn();
         // Makes a port name from the switch's: the first byte gets 2 as its high digit and the
         // second byte the port number. A first byte of 0x10 with port 5 becomes 20 05. The WWN is
         // a copy, so the fabric's own stays as it was.
         port[0] = static_cast<std::uint8_t>(0x20 | (port[0] & 0x0F));
         port[1] = static_cast<std::uint8_t>(c.port());
         c.list(zel_fcsGetPortTopology(c.h(), port.data(), &count, &list), &count, &list);
     }},
    {"zel_fcsGetFCSFabric",
     [](Call& c) {
         ZEL_FCS_FABRIC_T* fabric = nullptr;
         zel_fcsGetFCSFabric(c.h(), &fabric);
         zel_FCSFabricDestroy(fabric);
     }},
    {"zel_fcsGetFCSSwList",
     [](Call& c) {
         // The read takes the first one to three entries. The last comes from the argument, so it
         // can repeat an earlier one or be 0: an argument of 2 gives 1, 2, 2, and 0x80 gives 1, 2,
         // 0.
         const std::uint16_t domains[] = {1, 2, static_cast<std::uint16_t>(c.port())};
         ZEL_FCS_SWLIST_T* list = nullptr;
         zel_fcsGetFCSSwList(c.h(), static_cast<std::uint16_t>(1 + c.arg % 3), domains, &list);
         zel_FCSSwListDestroy(list);
     }},
    {"zel_fdmiGetHBAEntries",
     [](Call& c) {
         // The unsigned form of the preset, 4294967295, which Call::list recognises by the same
         // cast.
         auto count = static_cast<unsigned int>(kUntouched);
         ZEL_FDMI_HBA_ENTRY_T* list = nullptr;
         c.list(zel_fdmiGetHBAEntries(c.h(), &count, &list), &count, &list);
     }},
    {"zel_fdmiGetHBAEntry",
     [](Call& c) {
         ZEL_FDMI_HBA_ENTRY_T out{};
         // The WWN is a temporary that lives until the end of this statement, so its data may be
         // used for the call but must not be kept.
         zel_fdmiGetHBAEntry(c.h(), c.wwn().data(), &out);
     }},
    {"zel_fdmiGetHBAPortEntries",
     [](Call& c) {
         auto count = static_cast<unsigned int>(kUntouched);
         ZEL_FDMI_PORT_ENTRY_T* list = nullptr;
         c.list(zel_fdmiGetHBAPortEntries(c.h(), c.wwn().data(), &count, &list), &count, &list);
     }},
    {"zel_fdmiGetHBAPortEntry",
     [](Call& c) {
         ZEL_FDMI_PORT_ENTRY_T out{};
         zel_fdmiGetHBAPortEntry(c.h(), c.wwn().data(), &out);
     }},
    {"zel_unsGetSwitchNameserverData",
     [](Call& c) {
         int count = kUntouched;
         ZEL_UNS_RECORD_T* list = nullptr;
         c.list(zel_unsGetSwitchNameserverData(c.h(), &count, &list), &count, &list);
     }},
    {"zel_unsGetFabricNameserverData",
     [](Call& c) {
         int count = kUntouched;
         ZEL_UNS_RECORD_T* list = nullptr;
         c.list(zel_unsGetFabricNameserverData(c.h(), &count, &list), &count, &list);
     }},
    {"zel_unsGetDomainNameserverData",
     [](Call& c) {
         int count = kUntouched;
         ZEL_UNS_RECORD_T* list = nullptr;
         // Bit 6 gives an area of -1, which no port number can give, and otherwise the area is the
         // port, 0 to 63.
         const auto area = static_cast<std::int16_t>((c.arg & 0x40) != 0 ? -1 : c.port());
         c.list(zel_unsGetDomainNameserverData(c.h(), static_cast<ZEL_DOMAINID_T>(1 + (c.arg & 1)), area,
                                               &count, &list),
                &count, &list);
     }},
    {"zel_unsGetFabricNameserverEntryList",
     [](Call& c) {
         // Three entries, as many as 1 + arg % 3 can ask for; the last one varies with the
         // argument.
         const ZEL_FCADDR_T ids[] = {{1, 0, 0}, {2, 1, 0}, {1, static_cast<unsigned char>(c.port()), 0xEF}};
         int count = kUntouched;
         ZEL_UNS_RECORD_T* list = nullptr;
         c.list(zel_unsGetFabricNameserverEntryList(c.h(), 1 + c.arg % 3, ids, &count, &list), &count, &list);
     }},
    {"zel_unsGetVisibilityList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_WWN_T* list = nullptr;
         c.list(zel_unsGetVisibilityList(c.h(), c.wwn().data(), &count, &list), &count, &list);
     }},
    {"zel_unsGetNsDeviceState",
     [](Call& c) {
         ZEL_WWN_T devices[3] = {};
         // Names that are zero except for the last byte, which wraps: an argument of 0xFF gives
         // FF, 00 and 01, so the second name is zero throughout.
         for (int i = 0; i < 3; ++i) devices[i][7] = static_cast<unsigned char>(c.arg + i);
         // Room for the largest number of devices; with fewer, the entries behind them stay
         // unused.
         ZEL_UNS_DEVICE_STATE_T states[3] = {};
         ZEL_RESULT_T results[3] = {};
         zel_unsGetNsDeviceState(c.h(), devices, 1 + c.arg % 3, states, results);
     }},
    {"zel_unsGetNsStatistics",
     [](Call& c) {
         ZEL_UNS_STATISTICS_T out{};
         zel_unsGetNsStatistics(c.h(), &out);
     }},

    // Routing and FSPF.
    {"zel_rtGetCapabilities",
     [](Call& c) {
         ZEL_ROUTE_CAPS_T out{};
         zel_rtGetCapabilities(c.h(), &out);
     }},
    {"zel_rtGetLinkStateDB",
     [](Call& c) {
         int count = kUntouched;
         ZEL_LSDB_RECORD_T* list = nullptr;
         c.list(zel_rtGetLinkStateDB(c.h(), &count, &list), &count, &list);
     }},
    {"zel_rtGetSteeringTable",
     [](Call& c) {
         int count = kUntouched;
         ZEL_STEERING_T* list = nullptr;
         c.list(zel_rtGetSteeringTable(c.h(), &count, &list), &count, &list);
     }},
    {"zel_rtFspfGetStats",
     [](Call& c) {
         ZEL_FSPF_STATS_T out{};
         zel_rtFspfGetStats(c.h(), &out);
     }},
    {"zel_rtFspfPortGetStats",
     [](Call& c) {
         ZEL_FSPF_PORT_STATS_T out{};
         zel_rtFspfPortGetStats(c.h(), c.port(), &out);
     }},
    {"zel_rtFspfPortCfgGet",
     [](Call& c) {
         batch<ZEL_FSPF_PORTCFG_T>(c, zel_rtFspfPortCfgCreate, zel_rtFspfPortCfgDestroy,
                                   [&](ZEL_FSPF_PORTCFG_T** objects, ZEL_RESULT_T* results) {
                                       zel_rtFspfPortCfgGet(c.h(), c.defaults(), 1 + c.arg % 3, objects,
                                                            results);
                                   });
     }},

    // Security.
    {"zel_secGetCapabilities",
     [](Call& c) {
         ZEL_SECURITY_CAPS_T out{};
         zel_secGetCapabilities(c.h(), &out);
     }},
    {"zel_secGetConfig",
     [](Call& c) {
         ZEL_SECURITY_CONFIG_T out{};
         zel_secGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_secGetSecuritySetList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_SECURITY_SET_NAME_T* list = nullptr;
         c.list(zel_secGetSecuritySetList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_secGetSecuritySetGroups",
     [](Call& c) {
         int count = kUntouched;
         ZEL_SECURITY_GROUP_T* list = nullptr;
         char set[] = "set1";
         c.list(zel_secGetSecuritySetGroups(c.h(), set, &count, &list), &count, &list);
     }},
    {"zel_secGetGroupList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_SECURITY_GROUP_T* list = nullptr;
         c.list(zel_secGetGroupList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_secGetGroupMembers",
     [](Call& c) {
         int count = kUntouched;
         ZEL_SECURITY_MEMBER_T* list = nullptr;
         char group[] = "g1";
         // Bit 6 reads the members of the active group instead of the stored one, under the same
         // name and with the same check.
         if ((c.arg & 0x40) != 0) {
             c.list(zel_secGetActiveGroupMembers(c.h(), group, &count, &list), &count, &list);
         } else {
             c.list(zel_secGetGroupMembers(c.h(), group, &count, &list), &count, &list);
         }
     }},
    {"zel_secGetActiveSecuritySetName",
     [](Call& c) {
         ZEL_SECURITY_SET_NAME_T out{};
         zel_secGetActiveSecuritySetName(c.h(), &out);
     }},
    {"zel_secGetActiveSecuritySetGroups",
     [](Call& c) {
         int count = kUntouched;
         ZEL_SECURITY_GROUP_T* list = nullptr;
         c.list(zel_secGetActiveSecuritySetGroups(c.h(), &count, &list), &count, &list);
     }},
    {"zel_secGetPortBindingConfig",
     [](Call& c) {
         ZEL_PORTBINDING_CONFIG_T out{};
         zel_secGetPortBindingConfig(c.h(), c.port(), &out);
     }},

    // Setup.
    {"zel_swGetSetupCapabilities",
     [](Call& c) {
         ZEL_SWITCH_SETUP_CAPS_T out{};
         zel_swGetSetupCapabilities(c.h(), &out);
     }},
    {"zel_swServicesGetConfig",
     [](Call& c) {
         ZEL_SERVICES_CONFIG_T out{};
         zel_swServicesGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_swSnmpGetConfig",
     [](Call& c) {
         ZEL_SNMP_CONFIG_T out{};
         zel_swSnmpGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_swNetworkGetSettings",
     [](Call& c) {
         ZEL_NETWORK_CONFIG_T out{};
         zel_swNetworkGetSettings(c.h(), c.defaults(), c.arg & 1, &out);
     }},
    {"zel_swNTPGetConfig",
     [](Call& c) {
         ZEL_NTP_CONFIG_T out{};
         zel_swNTPGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_swTempMonGetConfig",
     [](Call& c) {
         ZEL_TEMP_MON_CONFIG_T out{};
         zel_swTempMonGetConfig(c.h(), c.defaults(), &out);
     }},
    {"zel_swGetOperatingMode",
     [](Call& c) {
         ZEL_OPERATING_MODE_T mode{};
         ZEL_BOOLEAN_T enabled{};
         zel_swGetOperatingMode(c.h(), &mode);
         zel_swGetHarvon239DomainsEnabled(c.h(), &enabled);
     }},
    {"zel_swUserGetList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_USER_INFO_T* list = nullptr;
         c.list(zel_swUserGetList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_swCurrUserList",
     [](Call& c) {
         int count = kUntouched;
         ZEL_USERNAME_T* list = nullptr;
         c.list(zel_swCurrUserList(c.h(), &count, &list), &count, &list);
     }},
    {"zel_swGetSwitchDateTime",
     [](Call& c) {
         long date = 0;
         ZEL_DATETIME_T dateTime{};
         zel_swGetSwitchDate(c.h(), &date);
         zel_swGetSwitchDateTime(c.h(), &dateTime);
     }},
    {"zel_swGetSwitchTimeZoneID",
     [](Call& c) {
         ZEL_STRING_T out{};
         zel_swGetSwitchTimeZoneID(c.h(), &out);
     }},
    {"zel_swGetTimeZoneIdentifiers",
     [](Call& c) {
         int count = kUntouched;
         ZEL_STRING_T* list = nullptr;
         c.list(zel_swGetTimeZoneIdentifiers(c.h(), &count, &list), &count, &list);
     }},
    {"zel_swGetRadiusServerConfig",
     [](Call& c) {
         ZEL_RADIUS_CONFIG_T out{};
         zel_swGetRadiusServerConfig(c.h(), &out);
     }},

    // FCoE: the lists read first, then the records of what they named.
    {"zel_fcoeGetLimits",
     [](Call& c) {
         ZEL_FCOE_LIMITS_T limits{};
         unsigned short vid = 0;
         zel_fcoeGetLimits(c.h(), &limits);
         zel_fcoeVlanGetDefaultVid(c.h(), &vid);
     }},
    {"zel_fcoeVlanGetList",
     [](Call& c) {
         unsigned short count = 0;
         unsigned short* vids = nullptr;
         // The second read needs the count and the VIDs of the first, so it runs after a success
         // only. Bit 6 makes it optional, so that an input can also spend its values on the list
         // alone.
         if (zel_fcoeVlanGetVids(c.h(), &count, &vids) == ZEL_SUCCESS && (c.arg & 0x40) != 0) {
             ZEL_FCOE_VLAN_T* vlans = nullptr;
             if (zel_fcoeVlanGetList(c.h(), count, vids, &vlans) == ZEL_SUCCESS)
                 zel_fcoeVlanFree(count, vlans);
         }
         // After the second read, which still uses the VIDs. The VLAN records were released
         // separately, with the count they were read with.
         zel_libFreeMemory(vids);
     }},
    {"zel_fcoeVlanGet",
     [](Call& c) {
         ZEL_FCOE_VLAN_T* vlan = nullptr;
         // Adding 1 gives VIDs from 1 to 64 and never 0. The single record is released as a list
         // of one.
         if (zel_fcoeVlanGet(c.h(), static_cast<unsigned short>(1 + c.port()), &vlan) == ZEL_SUCCESS) {
             zel_fcoeVlanFree(1, vlan);
         }
     }},
    {"zel_fcoeFcfGetList",
     [](Call& c) {
         unsigned short count = 0;
         ZEL_FCMAP_T* fcmaps = nullptr;
         // As with the VLANs, the first list feeds the second read, so it is freed after it and
         // the count is used for both.
         if (zel_fcoeFcfGetFcMaps(c.h(), &count, &fcmaps) == ZEL_SUCCESS && (c.arg & 0x40) != 0) {
             ZEL_FCF_T* fcfs = nullptr;
             if (zel_fcoeFcfGetList(c.h(), count, fcmaps, &fcfs) == ZEL_SUCCESS) zel_fcoeFcfFree(count, fcfs);
         }
         zel_libFreeMemory(fcmaps);
     }},
    {"zel_fcoeFcfGet",
     [](Call& c) {
         // The last byte is the whole argument, bit 7 included, so values below 0x80 are asked of
         // the gateway and the others of the in-band switch.
         const unsigned char fcmap[] = {0x0E, 0xFC, static_cast<unsigned char>(c.arg)};
         ZEL_FCF_T* fcf = nullptr;
         if (zel_fcoeFcfGet(c.h(), fcmap, &fcf) == ZEL_SUCCESS) zel_fcoeFcfFree(1, fcf);
     }},
    {"zel_fcoeGetVirtualLinks",
     [](Call& c) {
         ZEL_FCOE_SERVER_T* servers = nullptr;
         int count = kUntouched;
         if (zel_fcoeGetVirtualLinks(c.h(), &servers, &count) != ZEL_SUCCESS) {
             // The same promise as in Call::list, checked by hand because the servers are released
             // by a function of their own that needs the count.
             c.expect(servers == nullptr && (count == 0 || count == kUntouched),
                      "a failed read handed out servers");
         }
         zel_fcoeFreeVirtualLinks(&servers, count);
     }},
    {"zel_fcoeGetVLinks",
     [](Call& c) {
         ZEL_VLINK_T* vlinks = nullptr;
         std::size_t count = 0;
         // The links are released with the count that came with them, and after a success only; a
         // failure is not checked here.
         if (zel_fcoeGetVLinks(c.h(), &vlinks, &count) == ZEL_SUCCESS) zel_fcoeFreeVLinks(vlinks, count);
     }},

    // The raw SML reads.
    {"zel_smlGet",
     [](Call& c) {
         char* response = nullptr;
         int error = 0;
         if (zel_smlGet(c.h(), "Oper.Switch.SymbolicName", &response, &error) != ZEL_SUCCESS) {
             // The raw read has no count, so the null response is the whole promise after a
             // failure.
             c.expect(response == nullptr, "a failed read handed out a response");
         }
         zel_libFreeMemory(response);
     }},
    {"zel_smlGetBatch",
     [](Call& c) {
         // Zeroed, so that the fields besides the command start out defined. The batch takes the
         // first one to three items; their commands begin with "Oper" or "Config", so their
         // answers are drawn from the input.
         ZEL_SML_TRANSACTION_T items[3] = {};
         std::strcpy(items[0].command, "Oper.Switch.MaxPorts");
         std::strcpy(items[1].command, "Config.Switch.SymName");
         std::strcpy(items[2].command, "Oper.UserPort.0.0.AsicType");
         zel_smlGetBatch(c.h(), items, 1 + c.arg % 3);
     }},
};

}  // namespace

ZEL_FUZZ_TARGET(services) {
    // Settings and number of calls are both needed before anything can be chosen.
    if (size < 2) return 0;
    Rig& fabric = rig();
    // Also catches a reconnect that failed at the end of an earlier input, as Rig::end() reports
    // nothing itself.
    if (!fabric.connected()) {
        std::fprintf(stderr, "services: the simulated fabric could not be reached\n");
#ifdef ZEL_FUZZ_ENGINE
        std::abort();
#else
        return 1;
#endif
    }
    const std::size_t itemCap = kItemCaps[data[0] % std::size(kItemCaps)];
    const int calls = 1 + data[1] % kMaxCalls;
    std::size_t at = 2;
    std::vector<Call> chosen;
    std::vector<const Row*> rows;
    // A short input gives fewer calls than it asks for. With five bytes and four calls asked for,
    // one pair fits, and the fifth byte is left over as a value.
    for (int i = 0; i < calls && at + 2 <= size; ++i, at += 2) {
        rows.push_back(&kRows[data[at] % std::size(kRows)]);
        chosen.push_back(Call{fabric, rows.back()->name, data[at + 1]});
    }
    // Comes after the prelude is read, since `at` now marks where the values begin; they may be
    // empty, and then the switches answer for themselves from the start.
    fabric.begin(itemCap, data + at, size - at);
    bool broken = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The calls run one after another on one stream of values: what the first leaves over
        // answers the second, so the order of the pairs matters.
        rows[i]->run(chosen[i]);
        broken = broken || chosen[i].broken;
    }
    // Must be reached before returning, since until then the fabric's thread may still read from
    // `data`, which belongs to the caller.
    fabric.end();
    return broken ? 1 : 0;
}
