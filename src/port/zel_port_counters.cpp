// Port and Ethernet counters. The switch sends most counters as one text of hexadecimal fields; a poll
// keeps its message dumps out of the trace, since clients poll often.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "port/zel_port.h"
#include "session/zel_smlsingle.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::trace::line;
using C = ZEL_PORT_COUNTERS_T;
using E = ZEL_ETH_PORT_COUNTERS_T;

// Reads a port's traffic and error counters, clears them, and answers for the rate interval. For
// Fibre Channel, nine decimal counters and one long hexadecimal text are fetched in one exchange,
// and handlers then store them through tables of member pointers. For Ethernet, the port's
// hardware type is checked first, then one text is split at its commas and stored in table order,
// with the FIP part depending on the firmware. Both kinds run their counter exchange through poll,
// which quiets the trace for that time, and both keep 64-bit values as two 32-bit halves.
constexpr std::size_t kHexDigits = 16;
// A field of the FC counter text and the comma after it.
constexpr std::size_t kFieldStride = kHexDigits + 1;
// Covers fields 0 to 38. The table also names fields 47 and 48, which a shorter text may lack, so
// they do not count towards this minimum.
constexpr std::size_t kExpectedFcFields = 39;
// Serves twice: as the least number of fields an Ethernet text must have, and as the index in
// kEthCounters where the FIP counters begin.
constexpr std::size_t kEthFields = 41;
// The one interval that can be set, and the one reported back.
constexpr unsigned int kRateInterval = 1;
// Firmware from which the Ethernet counter text carries the FIP counters.
constexpr unsigned char kFipCountersVersion[5] = {0x0A, 0x01, 0xF4, 0x00, 0x10};

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 2 give 4294967298.
uint64_t valueOf(const ZEL_INT64& counter) {
    return (static_cast<uint64_t>(counter.high) << 32) | counter.low;
}

// The reverse of valueOf: 0x100000005 becomes high 1 and low 5.
void store(ZEL_INT64& counter, uint64_t value) {
    counter.high = static_cast<uint32_t>(value >> 32);
    counter.low = static_cast<uint32_t>(value & 0xFFFFFFFFu);
}

// Up to 16 hexadecimal digits, right-aligned in 16 and read two at a time; a pair ends at its first
// character that is no hexadecimal digit.
uint64_t hexValue(std::string_view digits) {
    // Keeps the leading 16 characters of a longer text. A caller that must refuse such a text has
    // to check the length first, as ethFields does.
    if (digits.size() > kHexDigits) digits = digits.substr(0, kHexDigits);
    // Padding on the left keeps the value of a short text: "1F" becomes fourteen zeros and "1F",
    // which is 31. An empty text becomes all zeros and yields 0.
    std::string field(kHexDigits - digits.size(), '0');
    field += digits;
    uint64_t value = 0;
    for (std::size_t i = 0; i < kHexDigits; i += 2) {
        unsigned int byte = 0;
        // A bad character affects its own pair alone: "4G" counts as 4 and "G4" as 0, while the
        // other pairs keep their places.
        for (std::size_t j = i; j < i + 2 && zel::numbers::isHexDigit(field[j]); ++j) {
            byte = byte * 16 + static_cast<unsigned int>(zel::numbers::digitValue(field[j]));
        }
        value = (value << 8) | byte;
    }
    return value;
}

// Ties a key, whose %d takes the port number, to the member that receives its decimal answer, so
// that one loop can ask for them all.
struct Decimal {
    const char* format;
    ZEL_INT64 C::*member;
};

// The decimal counters, then the counter text.
constexpr Decimal cmdPortGetCounters[] = {
    {"Oper.UserPort.0.%d.RxFramePerf", &C::RxFrameRate},
    {"Oper.UserPort.0.%d.TxFramePerf", &C::TxFrameRate},
    {"Oper.UserPort.0.%d.RxBytePerf", &C::RxByteRate},
    {"Oper.UserPort.0.%d.TxBytePerf", &C::TxByteRate},
    {"Oper.UserPort.0.%d.BBCR_FrameFailures", &C::BBCreditFrameFailures},
    {"Oper.UserPort.0.%d.BBCR_RRDYFailures", &C::BBCreditRRDYFailures},
    {"Oper.UserPort.0.%d.FlowErrors", &C::SmoothingOverflowErrors},
    {"Oper.UserPort.0.%d.ShortFramesIn", &C::FramesTruncated},
    {"Oper.UserPort.0.%d.LongFramesIn", &C::FramesTooLong},
};
// Queued after the decimal keys; its single answer fills all the members listed in kFcFields.
constexpr const char* kCounterText = "Oper.UserPort.0.%d.C64.Counters";
constexpr std::size_t cmdPortGetCountersCount = std::size(cmdPortGetCounters) + 1;
// Nine decimal keys and the counter text. A row added to or removed from the table stops the build
// until this number is changed as well.
static_assert(cmdPortGetCountersCount == 10);

// The index counts the text's fields from 0. As fields have a fixed width, it gives the place
// directly: index 34 starts at character 34 * 17 = 578.
struct Field {
    ZEL_INT64 C::*member;
    std::size_t index;
};

// Where each counter stands in the counter text. Fields 0, 1 and 39 to 46 are not used.
constexpr Field kFcFields[] = {
    {&C::TotalRxFrames, 34},
    {&C::TotalTxFrames, 33},
    {&C::AddressErrors, 3},
    {&C::Class2RxFrames, 11},
    {&C::Class2TxFrames, 12},
    {&C::Class3RxFrames, 15},
    {&C::Class3TxFrames, 16},
    {&C::Class3Discards, 23},
    {&C::InvalidCRC, 21},
    {&C::FRJTFrames, 24},
    {&C::FBSYFrames, 25},
    {&C::TotalRxBytes, 36},
    {&C::TotalTxBytes, 35},
    {&C::TxWaits, 22},
    {&C::LinkFailures, 26},
    {&C::RxLinkResets, 28},
    {&C::TxLinkResets, 29},
    {&C::NumberLinkResets, 37},
    {&C::LossOfSynchronization, 20},
    {&C::RxOfflineSequences, 30},
    {&C::TxOfflineSequences, 31},
    {&C::NumberOfflineSequences, 38},
    {&C::PrimitiveSequenceProtocolErrors, 27},
    {&C::InvalidTxWords, 19},
    {&C::AlInitErrors, 10},
    {&C::AlInitAttempts, 2},
    {&C::LIPCountTotal, 4},
    {&C::LIPCountF7F7, 5},
    {&C::LIPCountF8F7, 6},
    {&C::LIPCountF7ALPS, 7},
    {&C::LIPCountF8ALPS, 8},
    {&C::LIPCountALPDALPS, 9},
    {&C::DecodeErrors, 19},
    {&C::TotalErrors, 32},
    {&C::Class2RxWords, 13},
    {&C::Class2TxWords, 14},
    {&C::Class3RxWords, 17},
    {&C::Class3TxWords, 18},
    {&C::HardZoningViolations, 47},
    {&C::HardZoningToss, 48},
};

// Carries no index: a row's place in kEthCounters is the field's place in the text, so rows must
// not be reordered. The name serves the trace line about a missing FIP counter.
struct EthField {
    ZEL_INT64 E::*member;
    const char* name;
};

// Makes the member pointer and the traced name from one word, so the two cannot drift apart.
#define ZEL_ETH_COUNTER(member) \
    { &E::member, #member }

// The Ethernet counter text's fields in order: 41 Ethernet counters, then the 16 FIP counters.
constexpr EthField kEthCounters[] = {
    ZEL_ETH_COUNTER(Login),
    ZEL_ETH_COUNTER(Logout),
    ZEL_ETH_COUNTER(DecodeErrors),
    ZEL_ETH_COUNTER(LossOfSync),
    ZEL_ETH_COUNTER(InvalidCRC),
    ZEL_ETH_COUNTER(Class3Toss),
    ZEL_ETH_COUNTER(FReject),
    ZEL_ETH_COUNTER(FBusy),
    ZEL_ETH_COUNTER(BadFrames),
    ZEL_ETH_COUNTER(FlowErrors),
    ZEL_ETH_COUNTER(ShortFramesIn),
    ZEL_ETH_COUNTER(LongFramesIn),
    ZEL_ETH_COUNTER(TxPkts),
    ZEL_ETH_COUNTER(TxOctets),
    ZEL_ETH_COUNTER(TxUnicastPkts),
    ZEL_ETH_COUNTER(TxControlPkts),
    ZEL_ETH_COUNTER(TxPausePkts),
    ZEL_ETH_COUNTER(TxFcoePkts),
    ZEL_ETH_COUNTER(TxMgmtPkts),
    ZEL_ETH_COUNTER(RxOctets),
    ZEL_ETH_COUNTER(RxOctetsOK),
    ZEL_ETH_COUNTER(RxPkts),
    ZEL_ETH_COUNTER(RxPktsOK),
    ZEL_ETH_COUNTER(RxUndersizePkts),
    ZEL_ETH_COUNTER(RxOversizePkts),
    ZEL_ETH_COUNTER(RxFCSerrorPkts),
    ZEL_ETH_COUNTER(RxSymbolError),
    ZEL_ETH_COUNTER(RxInternalMACError),
    ZEL_ETH_COUNTER(RxLengthError),
    ZEL_ETH_COUNTER(RxUnicastPkts),
    ZEL_ETH_COUNTER(RxControlPkts),
    ZEL_ETH_COUNTER(RxPausePkts),
    ZEL_ETH_COUNTER(RxFcoePkts),
    ZEL_ETH_COUNTER(RxMgmtPkts),
    ZEL_ETH_COUNTER(TotalTxPkts),
    ZEL_ETH_COUNTER(TotalRxPkts),
    ZEL_ETH_COUNTER(TotalTxOctets),
    ZEL_ETH_COUNTER(TotalRxOctets),
    ZEL_ETH_COUNTER(TotalTxErrors),
    ZEL_ETH_COUNTER(TotalRxErrors),
    ZEL_ETH_COUNTER(TotalErrors),
    ZEL_ETH_COUNTER(SolicitationsReceived),
    ZEL_ETH_COUNTER(UnicastAdvertisementsSent),
    ZEL_ETH_COUNTER(CVLSent),
    ZEL_ETH_COUNTER(FIPFLOGIReceived),
    ZEL_ETH_COUNTER(FIPFLOGIReject),
    ZEL_ETH_COUNTER(FIPFLOGIACCSent),
    ZEL_ETH_COUNTER(FIPFDISCReceived),
    ZEL_ETH_COUNTER(FIPFDISCReject),
    ZEL_ETH_COUNTER(FIPFDISCACCSent),
    ZEL_ETH_COUNTER(FIPLOGOReceived),
    ZEL_ETH_COUNTER(FIPLOGOResponse),
    ZEL_ETH_COUNTER(FIPVlanRequest),
    ZEL_ETH_COUNTER(FIPVlanResponse),
    ZEL_ETH_COUNTER(FIPKeepAliveReceived),
    ZEL_ETH_COUNTER(EnodeFKATOVViolation),
    ZEL_ETH_COUNTER(VNPortFKATOVViolation),
};

#undef ZEL_ETH_COUNTER

// Catches a lost or an extra row, 57 in all, but not two rows that changed places.
static_assert(std::size(kEthCounters) == kEthFields + 16, "41 Ethernet and 16 FIP counters");

// The poll's exchange: its dumps are kept out of the trace, one line marking it instead.
template <typename Exchange>
ZEL_RESULT_T poll(const char* functionName, int portNo, Exchange&& exchange) {
    // The client's own level: while another poll runs the effective one is held lower.
    if (zel_traceGetLevel() > ZEL_TRACE_INFO) line(ZEL_TRACE_INFO, functionName, "Polling port %d.", portNo);
    // Has to be a named object, so that it lasts until the exchange has returned. It stands after
    // the line above because that line is meant to appear in the trace.
    zel::trace::QuietScope quiet;
    return exchange();
}

void fillFromText(const char* text, C& counters) {
    const std::size_t length = std::strlen(text);
    // The last field may come without its comma. 39 fields then take 38 * 17 + 16 = 662
    // characters, and the remainder of 16 adds the last one; with a closing comma there are 663,
    // which divide evenly into 39.
    const std::size_t fields = length / kFieldStride + (length % kFieldStride == kHexDigits ? 1 : 0);
    // Any other remainder means a field that was cut or has a wrong width. This is traced but does
    // not end the reading; complete fields are still stored.
    if (length % kFieldStride != kHexDigits && length % kFieldStride != 0) {
        line(ZEL_TRACE_ERRS, "zel_smlPortGetCounters", "Bad C64.Counters: %d %d %d", static_cast<int>(length),
             static_cast<int>(length / kFieldStride), static_cast<int>(length % kFieldStride));
    }
    // Too few fields are also just traced. The members whose fields are missing keep the value
    // they had.
    if (fields < kExpectedFcFields) {
        line(ZEL_TRACE_ERRS, "zel_smlPortGetCounters", "Not enough counters: %d, should be %d.\n",
             static_cast<int>(fields), static_cast<int>(kExpectedFcFields));
    }
    for (const Field& field : kFcFields) {
        const std::size_t start = field.index * kFieldStride;
        // The table is not sorted by index, so a field beyond the end must not stop the loop:
        // later rows may still fit. Index 48, for instance, starts at 816 and needs a text of at
        // least 832 characters.
        if (start + kHexDigits > length) continue;
        store(counters.*field.member, hexValue(std::string_view(text + start, kHexDigits)));
    }
}

ZEL_RESULT_T portCounters(ZEL_CONNECTION_T* connection, int portNo, C& counters) {
    Query query{connection};
    for (const Decimal& decimal : cmdPortGetCounters) {
        // The reference to the table row stays valid after the loop, because the table is static;
        // the handlers run later, in readAll.
        query.read(zel::port::portKey(decimal.format, portNo), [&counters, &decimal](const Answer& answer) {
            zel_DecToUINT64(&(counters.*decimal.member), answer.text());
            return ZEL_SUCCESS;
        });
    }
    query.read(zel::port::portKey(kCounterText, portNo), [&counters](const Answer& answer) {
        fillFromText(answer.text(), counters);
        // The text counts 32-bit words.
        for (ZEL_INT64* bytes : {&counters.TotalRxBytes, &counters.TotalTxBytes}) {
            // Doubling twice turns words into bytes: 10 words become 20 and then 40. This must
            // follow fillFromText, which stores the word counts.
            ZEL_INT64 twice{};
            zel_add64(&twice, bytes, bytes);
            zel_add64(bytes, &twice, &twice);
        }
        return ZEL_SUCCESS;
    });
    // Exchange and reading are separate steps so that the quiet covers the message traffic alone.
    // Complaints from fillFromText about a bad text come after it and are traced at the usual
    // level. If the exchange fails, no handler runs.
    ZEL_TRY(poll("zel_smlPortGetCounters", portNo, [&] { return query.exchange(); }));
    return query.readAll();
}

// The fields of the Ethernet counter text; nothing when one has more than 16 digits.
std::optional<std::vector<uint64_t>> ethFields(const char* text) {
    std::vector<uint64_t> fields;
    std::string_view rest(text);
    for (;;) {
        const std::size_t comma = rest.find(',');
        // With no further comma the length is npos, and substr takes the whole rest as the last
        // field.
        const std::string_view field = rest.substr(0, comma);
        // hexValue would cut a longer field and return a wrong number, so the whole text is
        // refused here.
        if (field.size() > kHexDigits) return std::nullopt;
        // Fields may be shorter than 16 digits: "5,A" gives 5 and 10. An empty field counts as 0
        // and keeps its place, so the fields after it still match their rows.
        fields.push_back(hexValue(field));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return fields;
}

// Goes from the cheap refusal to the costly reading: hardware type, counter text, then firmware
// version. The value buffer is used for both answers, so the type has to be converted before the
// counters are fetched.
ZEL_RESULT_T ethCounters(ZEL_CONNECTION_T* connection, int portNo, E& counters) {
    char value[sizeof(ZEL_SML_STR)];
    const ZEL_RESULT_T hwRead =
        zel_smlGetAttribute(connection, key("Oper.UserPort.0.%d.HWType", portNo).text.c_str(), value);
    // Firmware that does not know the key has only Fibre Channel ports.
    if (hwRead == ZEL_ERR_BAD_SML_CMD) return ZEL_SMLERR_PORT_OPER_NOT_ALLOWED;
    ZEL_TRY(hwRead);
    if (zel_smlCnvToPortHWType(value) != ZEL_PHWT_EXG) return ZEL_SMLERR_PORT_OPER_NOT_ALLOWED;
    // Cleared after the hardware check, so a refused port leaves the caller's record as it was.
    // The zeros also stand for the FIP counters that older firmware does not send.
    std::memset(&counters, 0, sizeof counters);

    ZEL_TRY(poll("zel_swPortGetEthCounters", portNo, [&] {
        return zel_smlGetAttribute(connection, key("Oper.UserPort.0.%d.EXG.Counters", portNo).text.c_str(),
                                   value);
    }));
    const std::optional<std::vector<uint64_t>> fields = ethFields(value);
    if (!fields) return ZEL_ERR_INVALID_RESPONSE;
    // Bounded by both sizes, so a short text stores what it has. The check after the loop then
    // reports the error, and the record is left partly filled.
    for (std::size_t i = 0; i < kEthFields && i < fields->size(); ++i) {
        store(counters.*kEthCounters[i].member, (*fields)[i]);
    }
    if (fields->size() < kEthFields) return ZEL_ERR_INVALID_RESPONSE;

    unsigned char version[5];
    if (const ZEL_RESULT_T rc = zel_connGetFWVersion(connection, version, sizeof version);
        rc != ZEL_SUCCESS) {
        zel::trace::error(rc, "zel_swPortGetEthCounters",
                          "Can't get FW version needed to check for FIP counters");
        // The 41 Ethernet counters are already stored at this point, but the call still fails,
        // since it cannot tell whether FIP counters should be present.
        return rc;
    }
    // For older firmware the result is complete without the FIP part, whose members stay 0.
    if (zel_fwVersionCmp(version, kFipCountersVersion) < 0) return ZEL_SUCCESS;
    for (std::size_t i = kEthFields; i < std::size(kEthCounters); ++i) {
        // The first missing field ends the call, and the trace names it. FIP counters before it
        // are already stored.
        if (i >= fields->size()) {
            line(ZEL_TRACE_ERRS, "zel_swPortGetEthCounters", "Missing FIP Counter: %s", kEthCounters[i].name);
            return ZEL_ERR_INVALID_RESPONSE;
        }
        store(counters.*kEthCounters[i].member, (*fields)[i]);
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

// The sum is formed before dest is written, so dest may be one of the operands. A carry moves into
// the high half: low 0xFFFFFFFF plus 1 gives high 1 and low 0. A sum beyond 64 bits wraps around,
// unlike in zel_DecToUINT64, which stops at the largest value.
void zel_add64(ZEL_INT64* dest, const ZEL_INT64* a, const ZEL_INT64* b) {
    store(*dest, valueOf(*a) + valueOf(*b));
}

// Skips leading blanks and tabs and one plus sign, then reads up to the first character that is no
// digit. A text without digits, or with a minus sign, gives 0.
void zel_DecToUINT64(ZEL_INT64* dest, const char* str) {
    uint64_t value = 0;
    const char* p = str;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+') ++p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const auto digit = static_cast<uint64_t>(*p - '0');
        // A count beyond 64 bits stays at the largest one.
        if (value > (UINT64_MAX - digit) / 10) {
            // The test comes before the multiplication, which would otherwise wrap unnoticed. For
            // 18446744073709551616 the value is 1844674407370955161 before the last digit 6, and
            // the limit for that digit is 1844674407370955160, so the largest value is stored.
            // With a last digit of 5 the number still fits.
            value = UINT64_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    store(*dest, value);
}

void zel_HexToUINT64(ZEL_INT64* dest, const char* str) {
    // strnlen looks at no more than 16 characters, so a field inside a longer text can be passed
    // without a terminator of its own.
    store(*dest, hexValue(std::string_view(str, strnlen(str, kHexDigits))));
}

ZEL_API ZEL_RESULT_T zel_swPortGetCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                           ZEL_PORT_COUNTERS_T* pCounters) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCounters, "pCounters"));
        // Follows the null check, as it writes through the pointer. Counters that a short text
        // leaves out then read as 0.
        std::memset(pCounters, 0, sizeof *pCounters);
        return zel_smlPortGetCounters(hSwitch, portNo, pCounters);
    });
}

// Does not clear the record itself; zel_swPortGetCounters does that before calling. The pointer
// must not be null.
ZEL_API ZEL_RESULT_T zel_smlPortGetCounters(ZEL_CONNECTION_T* pConnection, int portNo,
                                            ZEL_PORT_COUNTERS_T* pCounters) {
    return zel::guarded([&] { return portCounters(pConnection, portNo, *pCounters); });
}

ZEL_API ZEL_RESULT_T zel_swPortGetEthCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              ZEL_ETH_PORT_COUNTERS_T* pCounters) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // Tested before the pointer, so on a switch without FCoE the caller gets the feature's
        // error even if the pointer is null as well.
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(pCounters, "pCounters"));
        return ethCounters(hSwitch, portNo, *pCounters);
    });
}

ZEL_API ZEL_RESULT_T zel_swPortClearCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch,
                      [&](zel::Call&) { return zel_smlPortClearCounters(hSwitch, portNo); });
}

ZEL_API ZEL_RESULT_T zel_smlPortClearCounters(ZEL_CONNECTION_T* pConnection, int portNo) {
    return zel::guarded([&] {
        // Clearing changes the switch, so the command goes through commandUnderAdmin, where the
        // counter readings above use plain queries.
        return zel::commandUnderAdmin(pConnection,
                                      key("Cmd.UserPort.0.%d.ClearCounters", portNo).text.c_str());
    });
}

// Sends nothing and stores nothing: it accepts 1 and refuses any other interval.
ZEL_API ZEL_RESULT_T zel_swSetRateInterval(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int interval) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        return interval == kRateInterval ? ZEL_SUCCESS : ZEL_ERR_INVALID_VALUE;
    });
}

ZEL_API ZEL_RESULT_T zel_swGetRateInterval(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pInterval) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        // The answer is a constant, so the switch is not asked; the pointer is checked because it
        // is written next.
        ZEL_TRY(call.notNull(pInterval, "pInterval"));
        *pInterval = kRateInterval;
        return ZEL_SUCCESS;
    });
}

}  // extern "C"
