// The field table: one row per member of a configuration record says which key holds it, how its text
// converts both ways and under which conditions it is asked and set. The same rows drive the read of
// the record, its comparison with the switch's current configuration and the settings that carry the
// differences, so the three can never disagree about a key.
//
// A setting is the row's key with the value as one more dotted component ("Config.Switch.R_A_TOV.2000").
// Rows stand in wire order, which need not be the record's order; a service whose read and write orders
// differ keeps two tables of the same fields.
//
//     using C = ZEL_SWITCH_CONFIG_T;
//     constexpr fields::Row<C> kConfig[] = {
//         {.key = "Config.Switch.SymName", .defaultKey = "Default.Switch.SymName",
//          .field = fields::text<fields::at<&C::SymbolicName>, 32>()},
//         {.key = "Config.Switch.DomainID", .defaultKey = "Default.Switch.DomainID",
//          .field = fields::number<fields::at<&C::DomainID>>(), .mode = fields::notTransparent},
//         {.key = "Config.Switch.FdmiEnable", .defaultKey = "Default.Switch.FdmiEnable",
//          .field = fields::boolean<fields::at<&C::FDMIEnable>>(), .read = {.feature = ZEL_SF_FDMI},
//          .whenClosed = fields::Closed::kRefusedUnlessAbsent, .mode = fields::notTransparent},
//         {.key = "Config.Switch.AutoBalanceTOV", .defaultKey = nullptr,
//          .field = fields::number<fields::at<&C::AutoBalanceTOV>>(), .read = {.above = 0x08FFFFFF},
//          .whenClosed = fields::Closed::kRefusedUnlessAbsent},
//     };
//
//     const fields::Facts facts = fields::factsOf(connection);
//     Query query{connection};
//     fields::ask(query, kConfig, facts, fields::Source::kCurrent, config);
//     ZEL_TRY(query.run());
//
//     ZEL_TRY(fields::addSettings(group, kConfig, facts, wanted, &current));
//     return zel_smlConfigTransaction(connection, group, 5000);
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_try.h"
#include "session/zel_records.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"

namespace zel::fields {

// What a worker knows of its switch, taken once at the start of an operation.
struct Facts {
    ZEL_CONNECTION_T* connection = nullptr;  // for converters that need it (addresses); may be null
    unsigned int revision = 0;
    ZEL_PLATFORM_T platform = ZEL_PFM_INITIALIZING;
    ZEL_OPERATING_MODE_T mode = ZEL_OM_UNKNOWN;
    ZEL_RAWFEATURES_T features{};
    // What a service's own converters need besides (a port's speed lists, say); null unless it sets one.
    const void* context = nullptr;

    bool has(ZEL_SWITCHFEATURE_T feature) const {
        return static_cast<unsigned int>(feature) < ZEL_SF_MAX && features.enabled[feature] != 0;
    }
};

// The revision, platform, operating mode and features of the connection's switch.
Facts factsOf(ZEL_CONNECTION_T* connection);

// A condition on the switch; every part that is given must hold.
struct Gate {
    unsigned int above = 0;                          // the revision is above this (unsigned, strict); 0: any
    ZEL_SWITCHFEATURE_T feature = ZEL_SF_NONE;       // the switch has this feature
    ZEL_PLATFORM_T platform = ZEL_PFM_INITIALIZING;  // the switch is this platform
    bool (*also)(const Facts&) = nullptr;            // anything else

    bool open(const Facts& facts) const {
        if (above != 0 && facts.revision <= above) return false;
        if (feature != ZEL_SF_NONE && !facts.has(feature)) return false;
        if (platform != ZEL_PFM_INITIALIZING && facts.platform != platform) return false;
        return also == nullptr || also(facts);
    }
};

// How one member converts. Its absent value (makeAbsent, isAbsent) is the one it takes when its key is
// not asked (a closed gate, no default key) and when a tolerated answer is refused; a change to it is the
// one that a closed write gate lets pass without a setting.
template <typename R>
struct Field {
    ZEL_RESULT_T (*read)(R& record, const char* value, const Facts& facts);
    // The value part of the member's setting; a refusal (ZEL_ERR_STRING_TOO_LARGE) ends the write.
    ZEL_RESULT_T (*write)(const R& record, std::string& value, const Facts& facts);
    bool (*same)(const R& left, const R& right);
    void (*makeAbsent)(R& record);
    bool (*isAbsent)(const R& record);
};

// What a changed field whose write gate is closed leads to.
enum class Closed : unsigned char {
    kIgnored,              // nothing is sent for it
    kRefusedUnlessAbsent,  // ZEL_ERR_INVALID_VALUE, unless the new value is the absent one (then nothing)
    kNotSupported,         // ZEL_ERR_COMMAND_NOT_SUPPORTED
};

// Whether a change may be made in an operating mode; a change refused here is ZEL_ERR_NOT_SUPPORTED_BY_MODE,
// tested before the write gate.
using ModeTest = bool (*)(ZEL_OPERATING_MODE_T mode);

inline bool notTransparent(ZEL_OPERATING_MODE_T mode) {
    return mode != ZEL_OM_TRANSPARENT;
}

// The NPIV-gateway modes.
inline bool npivGateway(ZEL_OPERATING_MODE_T mode) {
    return mode == ZEL_OM_TRANSPARENT || mode == ZEL_OM_HYBRID || mode == ZEL_OM_HYBRID_AUTO;
}

template <typename R>
struct Row {
    // The key as asked; a setting adds ".<value>". Each "%d" takes the next of the numbers the read or
    // write is given (a port: "Config.UserPort.0.%d.SymPortName").
    const char* key;
    const char* defaultKey;  // the default's key; nullptr: asked only for the current configuration
    Field<R> field;
    Gate read{};                  // when the key is asked
    std::optional<Gate> write{};  // when a change is sent; without it the read gate
    Closed whenClosed = Closed::kIgnored;
    ModeTest mode = nullptr;
    Query::Policy answer = Query::Policy::kRequired;  // a tolerated refusal gives the absent value
    bool secret = false;                              // a community or a secret: masked in message dumps
};

enum class Source : unsigned char { kCurrent, kDefaults };

// When a member whose key is not asked takes its absent value.
enum class Absent : unsigned char {
    kAtOnce,  // as the keys are added
    // In its turn among the answers: once the answer of the asked row before it has been read (or has
    // taken its tolerated default), so that a failed read leaves zero in every member after the failure.
    // A member before the first asked row, or after one whose answer is ignored, takes it at once.
    kInTurn,
};

// `pattern` with each "%d" replaced by the next of `numbers` in decimal; a "%d" without a number stays.
std::string fill(const char* pattern, std::initializer_list<int> numbers);

// Adds to `query` the key of every row whose read gate holds, with a reader that converts its answer
// into `record`; every other row's member takes its absent value as `absent` says. `record` and `facts`
// must outlive the query's run; the rows need not.
template <typename R>
void ask(Query& query, std::span<const Row<R>> rows, const Facts& facts, Source source, R& record,
         std::initializer_list<int> numbers = {}, Absent absent = Absent::kAtOnce) {
    using MakeAbsent = void (*)(R&);
    const auto keyOf = [&](const Row<R>& row) -> const char* {
        const char* key = source == Source::kDefaults ? row.defaultKey : row.key;
        return key != nullptr && row.read.open(facts) ? key : nullptr;
    };
    bool inTurn = false;  // the members not asked are being left to the last asked row's answer
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row<R>& row = rows[i];
        const char* key = keyOf(row);
        if (key == nullptr) {
            if (!inTurn) row.field.makeAbsent(record);
            continue;
        }
        // The members not asked up to the next asked row, which take their absent values after this
        // row's answer.
        std::vector<MakeAbsent> after;
        inTurn = absent == Absent::kInTurn && row.answer != Query::Policy::kIgnored;
        for (std::size_t j = i + 1; inTurn && j < rows.size() && keyOf(rows[j]) == nullptr; ++j) {
            after.push_back(rows[j].field.makeAbsent);
        }
        // The converter travels by value: the rows need not outlive the query.
        const Field<R> field = row.field;
        Query::Read& read = query.read(Command{fill(key, numbers), row.secret},
                                       [field, &record, &facts, after](const Answer& answer) -> ZEL_RESULT_T {
                                           ZEL_TRY(field.read(record, answer.value, facts));
                                           for (const MakeAbsent makeAbsent : after) makeAbsent(record);
                                           return ZEL_SUCCESS;
                                       });
        const auto fallback = [field, &record, after] {
            field.makeAbsent(record);
            for (const MakeAbsent makeAbsent : after) makeAbsent(record);
        };
        switch (row.answer) {
            case Query::Policy::kRequired:
                break;
            case Query::Policy::kDefault:
                read.orElse(fallback);
                break;
            case Query::Policy::kDefaultOn96:
                read.orElse(fallback).onlyWhenUnknown();
                break;
            case Query::Policy::kIgnored:
                read.ignored();
                break;
        }
    }
}

template <typename R, std::size_t N>
void ask(Query& query, const Row<R> (&rows)[N], const Facts& facts, Source source, R& record,
         std::initializer_list<int> numbers = {}, Absent absent = Absent::kAtOnce) {
    ask(query, std::span<const Row<R>>(rows), facts, source, record, numbers, absent);
}

// Adds to `group` the setting of every field of `wanted` that differs from `current`, in row order; with
// `current` null every field counts as changed. An unchanged field never refuses. A changed one is tested
// by its mode test, then by its closed write gate as the row says, then by its converter; the first
// refusal, or a setting the group does not take (ZEL_ERR_INVALID_VALUE for a ";", a length error), ends
// the walk with its result, and the caller discards the group unsent.
template <typename R>
ZEL_RESULT_T addSettings(ZEL_SML_MSGGROUP_T* group, std::span<const Row<R>> rows, const Facts& facts,
                         const R& wanted, const std::type_identity_t<R>* current,
                         std::initializer_list<int> numbers = {}) {
    for (const Row<R>& row : rows) {
        if (current != nullptr && row.field.same(wanted, *current)) continue;
        if (row.mode != nullptr && !row.mode(facts.mode)) return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
        if (!row.write.value_or(row.read).open(facts)) {
            switch (row.whenClosed) {
                case Closed::kIgnored:
                    continue;
                case Closed::kRefusedUnlessAbsent:
                    if (row.field.isAbsent(wanted)) continue;
                    return ZEL_ERR_INVALID_VALUE;
                case Closed::kNotSupported:
                    return ZEL_ERR_COMMAND_NOT_SUPPORTED;
            }
        }
        std::string value;
        ZEL_TRY(row.field.write(wanted, value, facts));
        const std::string setting = fill(row.key, numbers) + "." + value;
        ZEL_TRY(sml::addCommand(group, setting.c_str(), row.secret));
    }
    return ZEL_SUCCESS;
}

template <typename R, std::size_t N>
ZEL_RESULT_T addSettings(ZEL_SML_MSGGROUP_T* group, const Row<R> (&rows)[N], const Facts& facts,
                         const R& wanted, const std::type_identity_t<R>* current,
                         std::initializer_list<int> numbers = {}) {
    return addSettings(group, std::span<const Row<R>>(rows), facts, wanted, current, numbers);
}

// Where a member lives: a member of the record, or element `kIndex` of an array member.
inline constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

template <typename T>
struct MemberPointer;
template <typename R, typename M>
struct MemberPointer<M R::*> {
    using Record = R;
    using Member = M;
};

template <auto kMember, std::size_t kIndex = kWhole>
struct at {
    using Record = typename MemberPointer<decltype(kMember)>::Record;
    using Member = typename MemberPointer<decltype(kMember)>::Member;
    using Type = std::conditional_t<kIndex == kWhole, Member, std::remove_extent_t<Member>>;

    // The member in `record`, const when the record is.
    template <typename Of>
    static decltype(auto) in(Of& record) {
        static_assert(std::is_same_v<std::remove_const_t<Of>, Record>, "a member of another record");
        if constexpr (kIndex == kWhole) {
            return (record.*kMember);
        } else {
            static_assert(kIndex < std::extent_v<Member>, "the element lies outside the array");
            return ((record.*kMember)[kIndex]);
        }
    }
};

// The shared members of the converters below: equality and the absent value.
template <typename P, auto kAbsent>
struct Plain {
    using R = typename P::Record;
    using T = typename P::Type;
    static bool same(const R& left, const R& right) { return P::in(left) == P::in(right); }
    static void makeAbsent(R& record) { P::in(record) = static_cast<T>(kAbsent); }
    static bool isAbsent(const R& record) { return P::in(record) == static_cast<T>(kAbsent); }
};

// A text of at most kMax characters in a character array: read cut to kMax, compared as text within the
// array, and refused on writing (ZEL_ERR_STRING_TOO_LARGE) when longer or unterminated in the array.
template <typename P, std::size_t kMax>
constexpr Field<typename P::Record> text() {
    using R = typename P::Record;
    using T = typename P::Type;
    static_assert(std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>,
                  "a text lives in a char array");
    static_assert(kMax < std::extent_v<T>, "the text and its terminator must fit the array");
    struct Ops {
        static ZEL_RESULT_T read(R& record, const char* value, const Facts&) {
            char* field = P::in(record);
            const std::size_t length = strnlen(value, kMax);
            std::memcpy(field, value, length);
            std::memset(field + length, 0, sizeof(T) - length);
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const Facts&) {
            const char* field = P::in(record);
            const std::size_t length = strnlen(field, sizeof(T));
            if (length > kMax) return ZEL_ERR_STRING_TOO_LARGE;
            value.assign(field, length);
            return ZEL_SUCCESS;
        }
        static bool same(const R& left, const R& right) {
            return std::strncmp(P::in(left), P::in(right), sizeof(T)) == 0;
        }
        static void makeAbsent(R& record) { std::memset(P::in(record), 0, sizeof(T)); }
        static bool isAbsent(const R& record) { return P::in(record)[0] == '\0'; }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

// How a number is written: as its member's type says ("%d" for a signed one, "%u" otherwise), or always
// unsigned, so that -1 goes out as 4294967295.
enum class Written : unsigned char { kAsMember, kUnsigned };

// A number: read in kBase (10, or 0 for the C forms "0x1f" and "017") as strtol or strtoul would, a
// text without digits giving 0, and stored in the member's width (so a byte keeps the low 8 bits).
template <typename P, auto kAbsent = 0, int kBase = 10, Written kWritten = Written::kAsMember>
constexpr Field<typename P::Record> number() {
    using R = typename P::Record;
    using T = typename P::Type;
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a number lives in an integer member of 32 bits");
    struct Ops : Plain<P, kAbsent> {
        static ZEL_RESULT_T read(R& record, const char* value, const Facts&) {
            const numbers::Integer parsed = numbers::scan(value, kBase);
            if constexpr (std::is_signed_v<T>) {
                P::in(record) = static_cast<T>(parsed.asInt32());
            } else {
                P::in(record) = static_cast<T>(parsed.asUInt32());
            }
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const Facts&) {
            char text[16];
            if constexpr (std::is_signed_v<T> && kWritten == Written::kAsMember) {
                std::snprintf(text, sizeof text, "%d", static_cast<int>(P::in(record)));
            } else {
                std::snprintf(text, sizeof text, "%u", static_cast<unsigned int>(P::in(record)));
            }
            value = text;
            return ZEL_SUCCESS;
        }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

// ZEL_TRUE for exactly "True"; written "True" for any value but ZEL_FALSE.
template <typename P, ZEL_BOOLEAN_T kAbsent = ZEL_FALSE>
constexpr Field<typename P::Record> boolean() {
    using R = typename P::Record;
    struct Ops : Plain<P, kAbsent> {
        static ZEL_RESULT_T read(R& record, const char* value, const Facts&) {
            P::in(record) = zel_smlCnvToZELBoolean(value);
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const Facts&) {
            value = zel_smlCnvFromZELBoolean(P::in(record));
            return ZEL_SUCCESS;
        }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

// A switch setting whose sense is the member's opposite: ZEL_TRUE unless the text is exactly "True";
// ZEL_FALSE is written "True", any other value "False".
template <typename P, ZEL_BOOLEAN_T kAbsent = ZEL_FALSE>
constexpr Field<typename P::Record> inverted() {
    using R = typename P::Record;
    struct Ops : Plain<P, kAbsent> {
        static ZEL_RESULT_T read(R& record, const char* value, const Facts&) {
            P::in(record) = zel_smlCnvToZELBoolean(value) == ZEL_TRUE ? ZEL_FALSE : ZEL_TRUE;
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const Facts&) {
            value = zel_smlCnvFromZELBoolean(P::in(record) == ZEL_FALSE ? ZEL_TRUE : ZEL_FALSE);
            return ZEL_SUCCESS;
        }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

// An enumeration through its converters: kTo reads the switch's text, kFrom writes it, either returning
// a static text (const char* (T)) or filling a buffer of at least 12 bytes (char* (char*, T)).
template <typename P, auto kTo, auto kFrom, auto kAbsent = 0>
constexpr Field<typename P::Record> enumeration() {
    using R = typename P::Record;
    using T = typename P::Type;
    struct Ops : Plain<P, kAbsent> {
        static ZEL_RESULT_T read(R& record, const char* value, const Facts&) {
            P::in(record) = static_cast<T>(kTo(value));
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const Facts&) {
            const char* text = nullptr;
            char buffer[64] = {};
            if constexpr (std::is_invocable_v<decltype(kFrom), T>) {
                text = kFrom(P::in(record));
            } else {
                text = kFrom(buffer, P::in(record));
            }
            value = text != nullptr ? text : "";
            return ZEL_SUCCESS;
        }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

}  // namespace zel::fields
