// Fabric ping and trace route: diagnostics that the switch runs for the client and answers with switch
// events rather than with the answer to the command. Both wait on the connection's one internal listener
// (the shared event wait), which registers the event's notification only when the client has not.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_eventwait.h"
#include "client/zel_handout.h"
#include "client/zel_query.h"
#include "foundation/zel_clock.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "routing/zel_route.h"
#include "session/zel_connection.h"
#include "zel/convert.h"
#include "zel/features.h"

namespace {

using zel::trace::error;
using zel::trace::line;

// A ping waits for all its replies together: the switch's own time-out and this much more.
constexpr std::int64_t kPingGraceMs = 100;
constexpr int kTraceRouteWaitMs = 60000;
constexpr const char* kPingStatusPassed = "Passed";
// The route ended at the hop limit; its hops are handed out with this result.
constexpr ZEL_RESULT_T kMaxHopCountReached = ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED;
// The highest SML error number the switch defines.
constexpr std::uint32_t kMaxSmlError = ZEL_SMLERR_END - ZEL_SMLERR_START - 1;

constexpr zel::EventWaitRow kPingWait{
    .notification = "Notify.Switch.FCPing",
    .code = ZEL_EVENT_FCPING_RESPONSE,
    .checkFailed = "Can't determine event registration",
    .wwnFailed = "Failed getting WWN",
    .registerFailed = "Failed to register for ping response.",
};

constexpr zel::EventWaitRow kTraceRouteWait{
    .notification = "Notify.Switch.FCTrace",
    .code = ZEL_EVENT_TRACEROUTE_COMPLETE,
    .queueLimit = 1,
    .listenerBusy = ZEL_ERR_FAILED,
    .checkFailed = "Can't determine event registration",
    .registerFailed = "Can't register for needed event",
};

}  // namespace

// The bookkeeping of one ping: the replies asked for, those received and their slots.
typedef struct fabric_ping_data_s {
    int requestCount;
    int responseCounter;
    ZEL_FCPING_RESPONSE_T* responses;
} ZEL_FABRIC_PING_DATA_T;

namespace {

// Fills the next slot from one reply, "status,time,sequence". A reply without its fields is counted but
// leaves its slot all zero; false then.
bool parsePingReply(const char* text, ZEL_FCPING_RESPONSE_T& slot) {
    const std::string_view reply(text);
    const std::size_t first = reply.find(',');
    if (first == std::string_view::npos) {
        line(ZEL_TRACE_WARNINGS, "waitForPingResponses", "Error parsing, found no status...");
        line(ZEL_TRACE_WARNINGS, "waitForPingResponses", "%s", text);
        return false;
    }
    const std::string_view rest = reply.substr(first + 1);
    const std::size_t second = rest.find(',');
    if (second == std::string_view::npos) {
        line(ZEL_TRACE_WARNINGS, "waitForPingResponses", "Error parsing, found no time...");
        line(ZEL_TRACE_WARNINGS, "waitForPingResponses", "%.*s", static_cast<int>(rest.size()), rest.data());
        return false;
    }
    slot.success = reply.substr(0, first) == kPingStatusPassed ? ZEL_TRUE : ZEL_FALSE;
    slot.time_us =
        static_cast<unsigned int>(zel_libStrToInt32(std::string(rest.substr(0, second)).c_str(), 0));
    slot.counter =
        static_cast<unsigned int>(zel_libStrToInt32(std::string(rest.substr(second + 1)).c_str(), 0)) - 1U;
    return true;
}

// Collects the replies until all have come or timeoutMs has passed since the start.
ZEL_RESULT_T waitForPingResponses(zel::EventWait& wait, ZEL_FABRIC_PING_DATA_T& pingdata, int timeoutMs) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto start = zel::clock::now();
    const auto elapsed = [&] { return duration_cast<milliseconds>(zel::clock::now() - start).count(); };
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    for (auto spent = elapsed(); spent < timeoutMs; spent = elapsed()) {
        zel::Event event;
        if (const ZEL_RESULT_T next = wait.next(static_cast<int>(timeoutMs - spent), event);
            next != ZEL_SUCCESS) {
            rc = next;
            error(next, "waitForPingResponses", "Failed to get needed fcping event.");
            continue;
        }
        // An unreadable reply took a slot, so one more reply than there are slots can come: it is dropped.
        if (pingdata.responseCounter >= pingdata.requestCount) continue;
        ZEL_FCPING_RESPONSE_T& slot = pingdata.responses[pingdata.responseCounter++];
        const bool parsed = parsePingReply(event->Event.Text, slot);
        if (parsed && pingdata.responseCounter == pingdata.requestCount) return ZEL_SUCCESS;
    }
    return rc;
}

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

ZEL_RESULT_T fabricPing(ZEL_CONNECTION_T* connection, const unsigned char* targetWwn, int requestCount,
                        int timeout_s, int* pResponseCount, ZEL_FCPING_RESPONSE_T** ppResponses) {
    static constexpr const char* kName = "zel_rtFabricPing";
    ZEL_WWN_T own{};
    if (const ZEL_RESULT_T rc = zel_connGetWWN(connection, &own); rc != ZEL_SUCCESS) {
        error(rc, kName, "Failed getting WWN");
        return rc;
    }
    *pResponseCount = 0;
    *ppResponses = nullptr;
    std::unique_ptr<ZEL_FCPING_RESPONSE_T, FreeDeleter> responses(static_cast<ZEL_FCPING_RESPONSE_T*>(
        std::calloc(static_cast<std::size_t>(requestCount), sizeof(ZEL_FCPING_RESPONSE_T))));
    if (!responses) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "Can't allocate ping response array");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    ZEL_FABRIC_PING_DATA_T pingdata{requestCount, 0, responses.get()};
    zel::EventWaitRow row = kPingWait;
    row.queueLimit = requestCount;
    // Computed wide: a long time-out would overflow an int.
    const int timeoutMs = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{timeout_s} * 1000 + kPingGraceMs, std::int64_t{INT_MAX}));
    const std::string start =
        zel::key("Cmd.Switch.FCPing.%s.%d.%d", zel::wwnKey(targetWwn).c_str(), requestCount, timeout_s).text;
    const ZEL_RESULT_T rc = zel::waitForEvent(connection, row, kName, [&](zel::EventWait& wait) {
        if (const ZEL_RESULT_T started = wait.start(start.c_str()); started != ZEL_SUCCESS) {
            error(started, kName, "Failed to start fc ping.");
            return started;
        }
        return waitForPingResponses(wait, pingdata, timeoutMs);
    });
    if (rc != ZEL_SUCCESS) return rc;
    *pResponseCount = pingdata.responseCounter;
    *ppResponses = responses.release();
    return ZEL_SUCCESS;
}

// The next field of a hop, cut from `rest`: up to the next ",", or for the last field of a hop up to the
// next ";" or the end of the text. ZEL_ERR_FAILED when there is no "," or the last field is empty.
ZEL_RESULT_T takeField(std::string_view& rest, bool lastOfHop, std::string& field) {
    const std::size_t end = rest.find(lastOfHop ? ';' : ',');
    if (end == std::string_view::npos && !lastOfHop) return ZEL_ERR_FAILED;
    field.assign(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return lastOfHop && field.empty() ? ZEL_ERR_FAILED : ZEL_SUCCESS;
}

ZEL_RESULT_T hopWwn(std::string_view& rest, ZEL_WWN_T wwn) {
    std::string field;
    ZEL_TRY(takeField(rest, false, field));
    return zel_strToByteArray(wwn, sizeof(ZEL_WWN_T), field.c_str()) == static_cast<int>(sizeof(ZEL_WWN_T))
               ? ZEL_SUCCESS
               : ZEL_ERR_INVALID_RESPONSE;
}

// An unsigned decimal number of at most `max`.
ZEL_RESULT_T hopNumber(std::string_view& rest, bool lastOfHop, std::uint32_t max, std::uint32_t& value) {
    std::string field;
    ZEL_TRY(takeField(rest, lastOfHop, field));
    const zel::numbers::Integer parsed = zel::numbers::scan(field.c_str(), 10);
    if (parsed.overflow || parsed.asUInt32() > max) return ZEL_ERR_INVALID_RESPONSE;
    value = parsed.asUInt32();
    return ZEL_SUCCESS;
}

// The hops after the status: six fields each, "," between the fields and ";" between the hops. Each
// field is read as it is cut, in order, so the first fault in the text is the one reported.
ZEL_RESULT_T parseHops(std::string_view rest, std::vector<ZEL_TRACEROUTE_ENTRY_T>& hops) {
    while (!rest.empty()) {
        ZEL_TRACEROUTE_ENTRY_T& hop = hops.emplace_back();
        std::uint32_t domain = 0;
        std::uint32_t ingress = 0;
        std::uint32_t egress = 0;
        ZEL_TRY(hopWwn(rest, hop.SwitchWwn));
        ZEL_TRY(hopNumber(rest, false, UINT8_MAX, domain));
        ZEL_TRY(hopWwn(rest, hop.IngressPortWwn));
        ZEL_TRY(hopNumber(rest, false, INT_MAX, ingress));
        ZEL_TRY(hopWwn(rest, hop.EgressPortWwn));
        ZEL_TRY(hopNumber(rest, true, INT_MAX, egress));
        hop.DomainID = static_cast<ZEL_DOMAINID_T>(domain);
        hop.IngressPortNo = static_cast<int>(ingress);
        hop.EgressPortNo = static_cast<int>(egress);
    }
    return ZEL_SUCCESS;
}

// The route's status, "0" or the switch's SML error number in hexadecimal, as a result.
ZEL_RESULT_T routeStatus(const std::string& status) {
    if (status == "0") return ZEL_SUCCESS;
    const zel::numbers::Integer parsed = zel::numbers::scan(status.c_str(), 16);
    // No number, or one beyond 32 bits, would read as success or wrap into it.
    if (parsed.overflow || parsed.asUInt32() == 0) return ZEL_ERR_INVALID_RESPONSE;
    if (parsed.asUInt32() > kMaxSmlError) return ZEL_ERR_FAILED;
    return static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + parsed.asUInt32());
}

// The route event's text: its status, then the hops. Hops are kept for success and the hop limit only.
// A route cut at the hop limit stays that, even when its hops cannot be read: they are then left out.
ZEL_RESULT_T parseRoute(const char* text, std::vector<ZEL_TRACEROUTE_ENTRY_T>& hops) {
    const std::string_view route(text);
    if (route.empty()) return ZEL_ERR_FAILED;
    const std::size_t semicolon = route.find(';');
    const ZEL_RESULT_T status = routeStatus(std::string(route.substr(0, semicolon)));
    if (status != ZEL_SUCCESS && status != kMaxHopCountReached) return status;
    if (semicolon != std::string_view::npos) {
        if (const ZEL_RESULT_T rc = parseHops(route.substr(semicolon + 1), hops); rc != ZEL_SUCCESS) {
            hops.clear();
            return status == kMaxHopCountReached ? status : rc;
        }
    }
    return status;
}

ZEL_RESULT_T traceRoute(ZEL_CONNECTION_T* connection, const unsigned char* sourcePortName,
                        const unsigned char* destPortName, int maxHops, int* pRouteEntryCount,
                        ZEL_TRACEROUTE_ENTRY_T** ppRouteEntries) {
    static constexpr const char* kName = "zel_rtGetTraceRoute";
    ZEL_WWN_T own{};
    ZEL_TRY(zel_connGetWWN(connection, &own));
    *pRouteEntryCount = 0;
    *ppRouteEntries = nullptr;
    const std::string start =
        zel::key("Cmd.Switch.FCTraceRoute.%s.%s.%d", zel::wwnKey(sourcePortName).c_str(),
                 zel::wwnKey(destPortName).c_str(), maxHops)
            .text;
    std::vector<ZEL_TRACEROUTE_ENTRY_T> hops;
    const ZEL_RESULT_T rc = zel::waitForEvent(connection, kTraceRouteWait, kName, [&](zel::EventWait& wait) {
        if (const ZEL_RESULT_T started = wait.start(start.c_str()); started != ZEL_SUCCESS) {
            error(started, kName, "Failed to start traceroute.");
            return ZEL_ERR_FAILED;
        }
        zel::Event event;
        // Whatever kept the event from coming, the route is unknown.
        if (wait.next(kTraceRouteWaitMs, event) != ZEL_SUCCESS) return ZEL_ERR_FAILED;
        return parseRoute(event->Event.Text, hops);
    });
    if (rc != ZEL_SUCCESS && rc != kMaxHopCountReached) return rc;
    ZEL_TRY(zel::handOut(hops, ppRouteEntries, pRouteEntryCount));
    return rc;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_rtFabricPing(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* targetWwn,
                                      int requestCount, int timeout_s, int* pResponseCount,
                                      ZEL_FCPING_RESPONSE_T** ppResponses) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FC_PING, "ZEL_SF_FC_PING"));
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(targetWwn, "targetWwn"));
        ZEL_TRY(call.notNull(pResponseCount, "pResponseCount"));
        ZEL_TRY(call.notNull(ppResponses, "ppResponses"));
        ZEL_TRY(call.value(timeout_s >= 0, "timeout_s < 0"));
        if (requestCount < 1) {
            error(ZEL_ERR_INVALID_VALUE, call.name(), "ZEL_ERR_INVALID_VALUE: requestCount < 1");
            return ZEL_ERR_INVALID_VALUE;
        }
        return fabricPing(hSwitch, targetWwn, requestCount, timeout_s, pResponseCount, ppResponses);
    });
}

ZEL_API ZEL_RESULT_T zel_rtGetTraceRoute(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* sourcePortName,
                                         const unsigned char* destPortName, int maxHops,
                                         int* pRouteEntryCount, ZEL_TRACEROUTE_ENTRY_T** ppRouteEntries) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FC_TRACEROUTE, "ZEL_SF_FC_TRACEROUTE"));
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(sourcePortName, "sourcePortName"));
        ZEL_TRY(call.notNull(destPortName, "destPortName"));
        ZEL_TRY(call.notNull(pRouteEntryCount, "pRouteEntryCount"));
        ZEL_TRY(call.notNull(ppRouteEntries, "ppRouteEntries"));
        ZEL_TRY(call.value(maxHops >= 0, "maxHops < 0"));
        return traceRoute(hSwitch, sourcePortName, destPortName, maxHops, pRouteEntryCount, ppRouteEntries);
    });
}

}  // extern "C"
