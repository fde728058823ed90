// FSPF state and counters, switch-wide and per port, and their reset. The switch writes a counter set
// as one text of fixed-width fields: field n (from 1) is eight hexadecimal digits at position 9(n - 1),
// followed by one separator.
#include <cstring>
#include <string_view>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "routing/zel_route.h"
#include "session/zel_smlsingle.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;

constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kFieldPitch = 9;
constexpr std::size_t kPortFields = 9;
constexpr std::size_t kGlobalFields = 11;
constexpr std::size_t kMaxAgeField = 10;
constexpr std::size_t kSpfComputeField = 11;

// The characters that a text of `fields` fields needs: the last one without its separator.
constexpr std::size_t layoutLength(std::size_t fields) {
    return kFieldPitch * (fields - 1) + kFieldWidth;
}

// Field n (from 1) of a counters text long enough to hold it, as an unsigned 32-bit number.
unsigned int counterField(const char* text, std::size_t n) {
    const std::string_view field(text + kFieldPitch * (n - 1), kFieldWidth);
    return zel::numbers::scan(field, 16).asUInt32();
}

// A text too short for its layout would leave counters unread: the whole set is refused instead.
ZEL_RESULT_T checkLayout(const char* text, std::size_t fields) {
    if (std::strlen(text) >= layoutLength(fields)) return ZEL_SUCCESS;
    zel::trace::error(ZEL_ERR_INVALID_RESPONSE, "zel_fspfCounters", "Counters too short: [%s]", text);
    return ZEL_ERR_INVALID_RESPONSE;
}

zel::Reader decimalField(unsigned int& target) {
    return [&target](const Answer& answer) {
        target = static_cast<unsigned int>(zel::numbers::scan(answer.value, 10).asInt32());
        return ZEL_SUCCESS;
    };
}

zel::Reader textField(ZEL_STRING_T& target) {
    return [&target](const Answer& answer) {
        zel::copyText(target, answer.value);
        return ZEL_SUCCESS;
    };
}

ZEL_RESULT_T switchStats(ZEL_CONNECTION_T* connection, ZEL_FSPF_STATS_T& stats) {
    Query query{connection};
    query.read(key("Oper.Fspf.MinLSArrival"), decimalField(stats.MinLSArrival));
    query.read(key("Oper.Fspf.MinLSInterval"), decimalField(stats.MinLSInterval));
    query.read(key("Oper.Fspf.MaxAge"), decimalField(stats.MaxAge));
    query.read(key("Oper.Fspf.LSRefreshTime"), decimalField(stats.LSRefreshTime));
    query.read(key("Oper.Fspf.NumLSRs"), decimalField(stats.NumLSRs));
    query.read(key("Oper.Fspf.Counters"), [&stats](const Answer& answer) {
        ZEL_TRY(checkLayout(answer.value, kGlobalFields));
        ZEL_TRY(zel_fspfCounters(&stats.GlobalCounters, answer.value));
        stats.LsrMaxAgeCnt = counterField(answer.value, kMaxAgeField);
        stats.SpfComputeCnt = counterField(answer.value, kSpfComputeField);
        return ZEL_SUCCESS;
    });
    return query.run();
}

ZEL_RESULT_T portStats(ZEL_CONNECTION_T* connection, int port, ZEL_FSPF_PORT_STATS_T& stats) {
    Query query{connection};
    query.read(key("Oper.Fspf.Port.%d.LinkCost", port), decimalField(stats.LinkCost));
    query.read(key("Oper.Fspf.Port.%d.State", port), textField(stats.State));
    query.read(key("Oper.Fspf.Port.%d.NeighborState", port), textField(stats.NeighborState));
    query.read(key("Oper.Fspf.Port.%d.NeighborDomain", port), decimalField(stats.NeighborDomain));
    query.read(key("Oper.Fspf.Port.%d.NeighborInterface", port), decimalField(stats.NeighborPort));
    query.read(key("Oper.Fspf.Port.%d.Counters", port), [&stats](const Answer& answer) {
        return zel_fspfCounters(&stats.PortCounters, answer.value);
    });
    return query.run();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fspfCounters(ZEL_FSPF_PORT_COUNTERS_T* pCounters, const char* respstr) {
    if (pCounters == nullptr || respstr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    ZEL_TRY(checkLayout(respstr, kPortFields));
    unsigned int* const counters[kPortFields] = {
        &pCounters->LsuSendCnt,   &pCounters->LsuRecvCnt,   &pCounters->LsuRetransCnt,
        &pCounters->LsaSendCnt,   &pCounters->LsaRecvCnt,   &pCounters->HelloSendCnt,
        &pCounters->HelloRecvCnt, &pCounters->BadPacketCnt, &pCounters->BadChecksumCnt,
    };
    for (std::size_t n = 1; n <= kPortFields; ++n) *counters[n - 1] = counterField(respstr, n);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_rtFspfGetStats(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FSPF_STATS_T* fspfStats) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(fspfStats, "fspfStats"));
        return switchStats(hSwitch, *fspfStats);
    });
}

ZEL_API ZEL_RESULT_T zel_rtFspfPortGetStats(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                            ZEL_FSPF_PORT_STATS_T* fspfStats) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(fspfStats, "fspfStats"));
        return portStats(hSwitch, portNo, *fspfStats);
    });
}

ZEL_API ZEL_RESULT_T zel_rtFspfClearCounters(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        return zel::commandUnderAdmin(hSwitch, "Cmd.Fspf.ClearCounters");
    });
}

ZEL_API ZEL_RESULT_T zel_rtFspfPortClearCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        return zel::commandUnderAdmin(hSwitch, key("Cmd.Fspf.Port.%d.ClearCounters", portNo).text.c_str());
    });
}

}  // extern "C"
