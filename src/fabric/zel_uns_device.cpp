// What the name server tells about devices: the port WWNs a device can see, whether devices logged in
// and registered for state changes, and the server's own counters.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_numbers.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "zel/nameserver.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::fabric::hex;

using Wwn = std::array<unsigned char, sizeof(ZEL_WWN_T)>;

constexpr std::size_t kMaxWwnText = 2 * sizeof(ZEL_WWN_T);
// "True,False": the second word starts after the first and its comma.
constexpr std::size_t kAfterTrue = 5;
constexpr std::size_t kAfterFalse = 6;
// Ten fields of eight hexadecimal digits, each followed by one separator.
constexpr std::size_t kCounterDigits = 8;
constexpr std::size_t kCounterPitch = 9;
constexpr std::size_t kCounters = 10;
constexpr std::size_t kStatisticsLength = kCounterPitch * (kCounters - 1) + kCounterDigits;

ZEL_RESULT_T visibility(ZEL_CONNECTION_T* connection, const unsigned char* device, std::vector<Wwn>& seen) {
    const std::string first = key("Oper.NameServer.PortWwn.%s.VisibilityList.99", hex(device).text).text;
    const zel::PagedList list{
        .first = first,
        .most = zel::most::kDevices,
        .end = zel::PageEnd::kNoTrailingComma,
        .take =
            [&seen](zel::Page& page) {
                for (std::string_view item : page.items) {
                    Wwn wwn{};
                    if (!zel::fabric::oneWwn(std::string(item).c_str(), wwn.data()))
                        return ZEL_ERR_INVALID_RESPONSE;
                    seen.push_back(wwn);
                }
                return ZEL_SUCCESS;
            },
        .next = [&first](const zel::Page& page) -> std::optional<std::string> {
            return first + "." + std::string(page.cursor().substr(0, kMaxWwnText));
        },
    };
    const ZEL_RESULT_T rc = zel::readPages(connection, list);
    // A switch without visibility lists does not know the key.
    return rc == ZEL_ERR_BAD_SML_CMD ? ZEL_ERR_COMMAND_NOT_SUPPORTED : rc;
}

// One device's answer "<True|False>,<True|False>".
ZEL_RESULT_T deviceState(const Answer& answer, ZEL_UNS_DEVICE_STATE_T& state) {
    ZEL_TRY(answer.result());
    const char* value = answer.text();
    const bool loggedIn = value[0] == 'T';
    const std::size_t second = loggedIn ? kAfterTrue : kAfterFalse;
    if (std::strlen(value) <= second) return ZEL_ERR_INVALID_RESPONSE;
    state.PlogidNS = loggedIn ? ZEL_TRUE : ZEL_FALSE;
    state.ScnReg = value[second] == 'T' ? ZEL_TRUE : ZEL_FALSE;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T deviceStates(ZEL_CONNECTION_T* connection, const ZEL_WWN_T* devices, unsigned int count,
                          ZEL_UNS_DEVICE_STATE_T* states, ZEL_RESULT_T* results) {
    for (unsigned int i = 0; i < count; ++i) {
        std::memcpy(states[i].PortName, devices[i], sizeof(ZEL_WWN_T));
        results[i] = ZEL_ERR_FAILED;
    }
    if (count == 0) return ZEL_SUCCESS;
    Query query{connection};
    for (unsigned int i = 0; i < count; ++i) {
        query.answer(key("Oper.NameServer.PortWwn.%s.DeviceState", hex(devices[i]).text),
                     [&state = states[i], &result = results[i]](const Answer& answer) {
                         result = deviceState(answer, state);
                         return ZEL_SUCCESS;
                     });
    }
    ZEL_TRY(query.exchange());
    // A device without an answer keeps its failure.
    query.readAll();
    return ZEL_SUCCESS;
}

ZEL_RESULT_T statistics(ZEL_CONNECTION_T* connection, ZEL_UNS_STATISTICS_T& stats) {
    std::array<char, zel::sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(connection, "Oper.NameServer.Statistics", value.data()));
    const std::string_view text(value.data());
    if (text.size() < kStatisticsLength) return ZEL_ERR_INVALID_RESPONSE;
    std::array<uint32_t, kCounters> counters{};
    for (std::size_t k = 0; k < kCounters; ++k) {
        counters[k] = zel::numbers::scan(text.substr(k * kCounterPitch, kCounterDigits), 16).asUInt32();
    }
    stats = ZEL_UNS_STATISTICS_T{counters[0], counters[1], counters[2], counters[3], counters[4],
                                 counters[5], counters[6], counters[7], counters[8], counters[9]};
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_unsGetVisibilityList(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* devWwpn,
                                              int* wwpnCount, ZEL_WWN_T** wwpns) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(devWwpn, "devWwpn"));
        ZEL_TRY(call.notNull(wwpnCount, "wwpnCount"));
        ZEL_TRY(call.notNull(wwpns, "wwpns"));
        *wwpnCount = 0;
        *wwpns = nullptr;
        std::vector<Wwn> seen;
        ZEL_TRY(visibility(hSwitch, devWwpn, seen));
        static_assert(sizeof(Wwn) == sizeof(ZEL_WWN_T));
        return zel::handOut(seen, reinterpret_cast<Wwn**>(wwpns), wwpnCount);
    });
}

ZEL_API ZEL_RESULT_T zel_unsGetNsDeviceState(ZEL_SWITCH_HANDLE_T hSwitch, const ZEL_WWN_T* devWwpn,
                                             unsigned int wwnCount, ZEL_UNS_DEVICE_STATE_T* devState,
                                             ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(devWwpn, "devWwpn"));
        ZEL_TRY(call.notNull(devState, "devState"));
        ZEL_TRY(call.notNull(rcList, "rcList"));
        return deviceStates(hSwitch, devWwpn, wwnCount, devState, rcList);
    });
}

ZEL_API ZEL_RESULT_T zel_unsGetNsStatistics(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_UNS_STATISTICS_T* nsStats) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(nsStats, "nsStats"));
        return statistics(hSwitch, *nsStats);
    });
}

}  // extern "C"
