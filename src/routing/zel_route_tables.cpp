// What the switch supports of routing, and its two routing tables: the FSPF link state database (one
// record per switch of the fabric with the links it reports) and the steering table (per remote domain
// the default egress port and, per ingress port, the egress ports). Both are read by First/Next walks,
// one query group per record, link or ingress port.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "routing/zel_route.h"
#include "session/zel_connection.h"
#include "zel/convert.h"
#include "zel/features.h"

namespace {

using zel::numbers::decimal;

using zel::Answer;
using zel::key;
using zel::Query;

// The first firmware that reads and sets the FSPF port configuration (10.1.2.44).
constexpr unsigned int kFspfConfigRevision = 0x0A01022C;
// The egress ports the table keeps for one ingress port.
constexpr std::size_t kMaxEgressPorts = 16;
// A value the walk keeps as an identifier: at most the longest SML value.
constexpr std::size_t kMaxIdentifier = 1396;

ZEL_RESULT_T invalid(const char* functionName, const char* what, std::string_view value) {
    zel::trace::error(ZEL_ERR_INVALID_RESPONSE, functionName, "%s: [%.*s]", what,
                      static_cast<int>(value.size()), value.data());
    return ZEL_ERR_INVALID_RESPONSE;
}

// A C integer literal (decimal, "0x" hexadecimal, leading-0 octal), as strtoul reads it.
unsigned int literal(const char* text) {
    return zel::numbers::scan(text, 0).asUInt32();
}

zel::Reader intField(int& target) {
    return [&target](const Answer& answer) {
        target = decimal(answer.value);
        return ZEL_SUCCESS;
    };
}

zel::Reader literalField(unsigned int& target) {
    return [&target](const Answer& answer) {
        target = literal(answer.value);
        return ZEL_SUCCESS;
    };
}

// A switch name: exactly 16 hexadecimal digits.
zel::Reader wwnField(ZEL_WWN_T& target) {
    return [&target](const Answer& answer) {
        const std::string_view text(answer.value);
        const bool wellFormed = text.size() == 2 * sizeof(ZEL_WWN_T) &&
                                std::all_of(text.begin(), text.end(), zel::numbers::isHexDigit);
        if (!wellFormed) return invalid("zel_smlGetLinkStateDB", "Unreadable switch WWN", text);
        zel_StrToByte(target, answer.value, 2 * sizeof(ZEL_WWN_T));
        return ZEL_SUCCESS;
    };
}

// The reader of a First/Next answer inside a group: the next identifier, none at the end of the list,
// and a value no longer than the walk keeps.
zel::Reader nextIdentifier(std::string& next, const char* functionName) {
    return [&next, functionName](const Answer& answer) {
        ZEL_TRY(zel::nextCursor(next)(answer));
        if (next.size() > kMaxIdentifier) return invalid(functionName, "Identifier too long", next);
        return ZEL_SUCCESS;
    };
}

ZEL_RESULT_T linkStateDB(ZEL_CONNECTION_T* connection, int* recordCount, ZEL_LSDB_RECORD_T** block) {
    std::vector<ZEL_LSDB_RECORD_T> records;
    std::vector<ZEL_LSDB_LINK_T> links;
    const zel::Walk walk{
        .first = "Oper.Eport.FirstLsdbRecord",
        .most = zel::most::kDomains,
        .step =
            [&](const std::string& id, std::string& next) {
                ZEL_LSDB_RECORD_T record{};
                record.DomainID = static_cast<unsigned char>(decimal(id.c_str()));
                Query query{connection};
                const char* r = id.c_str();
                query.read(key("Oper.Eport.LsdbRecord.%s.WWN", r), wwnField(record.SwitchName));
                query.read(key("Oper.Eport.LsdbRecord.%s.PortOut", r), intField(record.PortOut));
                query.read(key("Oper.Eport.LsdbRecord.%s.Hops", r), intField(record.Hops));
                query.read(key("Oper.Eport.LsdbRecord.%s.Cost", r), intField(record.Cost));
                query.read(key("Oper.Eport.LsdbRecord.%s.Age", r), intField(record.Age));
                query.read(key("Oper.Eport.LsdbRecord.%s.NumberOfLinks", r), intField(record.LinkCount));
                // The name of the next record is judged once this record's links are read, so that a
                // refused link is the walk's result even when that name is refused too.
                ZEL_RESULT_T nextRecord = ZEL_SUCCESS;
                query.answer(key("Oper.Eport.NextLsdbRecord.%s", r), [&](const Answer& answer) {
                    nextRecord = nextIdentifier(next, "zel_smlGetLinkStateDB")(answer);
                    return ZEL_SUCCESS;
                });
                ZEL_TRY(query.run());
                // Every link leaves through a port of the switch; a count beyond them would be asked
                // link by link for ever.
                if (record.LinkCount > static_cast<int>(zel::most::kSwitchPorts)) {
                    return invalid("zel_smlGetLinkStateDB", "More links than a switch has ports",
                                   std::to_string(record.LinkCount));
                }
                for (int i = 0; i < record.LinkCount; ++i) {
                    ZEL_LSDB_LINK_T link{};
                    Query linkQuery{connection};
                    linkQuery.read(key("Oper.Eport.LsdbRecord.%s.Link.%i.Neighbor", r, i),
                                   literalField(link.NeighborID));
                    linkQuery.read(key("Oper.Eport.LsdbRecord.%s.Link.%i.LocalPort", r, i),
                                   literalField(link.LocalPort));
                    linkQuery.read(key("Oper.Eport.LsdbRecord.%s.Link.%i.RemotePort", r, i),
                                   literalField(link.RemotePort));
                    linkQuery.read(key("Oper.Eport.LsdbRecord.%s.Link.%i.LinkCost", r, i),
                                   intField(link.LinkCost));
                    ZEL_TRY(linkQuery.run());
                    links.push_back(link);
                }
                records.push_back(record);
                return nextRecord;
            },
    };
    ZEL_TRY(zel::walk(connection, walk));
    return zel::route::handOutNested<&ZEL_LSDB_RECORD_T::LinkCount, &ZEL_LSDB_RECORD_T::Links>(
        records, links, recordCount, block);
}

// The distinct egress ports of a "/"-separated list, in their first order.
ZEL_RESULT_T egressPorts(const char* text, std::vector<int>& ports) {
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view item = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (item.empty()) continue;
        const int port = zel::numbers::scan(item, 10).asInt32();
        if (std::find(ports.begin(), ports.end(), port) != ports.end()) continue;
        // A route the table cannot hold must not be handed out as the whole of it.
        if (ports.size() == kMaxEgressPorts)
            return invalid("zel_smlGetSteeringTable", "Too many egress ports", text);
        ports.push_back(port);
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T steeringTable(ZEL_CONNECTION_T* connection, int* recordCount, ZEL_STEERING_T** block) {
    if (zel_connGetPlatform(connection) == ZEL_PFM_PELLOCK) return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    ZEL_FCADDR_T own{};
    ZEL_TRY(zel_connGetFCAddr(connection, &own));
    const int ownDomain = own[0];

    std::vector<ZEL_STEERING_T> entries;
    std::vector<ZEL_PORT_ROUTE_T> routes;
    const zel::Walk walk{
        .first = "Oper.Steering.FirstTableEntry",
        .most = zel::most::kDomains,
        .step =
            [&](const std::string& id, std::string& next) {
                const char* e = id.c_str();
                ZEL_STEERING_T entry{};
                std::string firstInPort;
                Query query{connection};
                query.read(key("Oper.Steering.Entry.%s.DefaultOutPort", e), intField(entry.DefaultPortNo));
                query.answer(key("Oper.Steering.Entry.%s.FirstInPort", e),
                             nextIdentifier(firstInPort, "zel_smlGetSteeringTable"));
                ZEL_TRY(query.exchange());
                const int domain = decimal(e);
                // The own domain's entry is asked like every other, but neither read nor walked.
                if (domain != ownDomain) {
                    ZEL_TRY(query.readAll());
                    entry.RemoteDomainID = static_cast<ZEL_DOMAINID_T>(domain);
                    const zel::Walk ingress{
                        .first = {},
                        .most = zel::most::kSwitchPorts,
                        .step =
                            [&](const std::string& in, std::string& nextIn) {
                                std::vector<int> egress;
                                Query portQuery{connection};
                                portQuery.read(key("Oper.Steering.Entry.%s.InPort.%s.OutPort", e, in.c_str()),
                                               [&egress](const Answer& answer) {
                                                   return egressPorts(answer.value, egress);
                                               });
                                portQuery.answer(key("Oper.Steering.Entry.%s.NextInPort.%s", e, in.c_str()),
                                                 nextIdentifier(nextIn, "zel_smlGetSteeringTable"));
                                ZEL_TRY(portQuery.run());
                                const int inPort = decimal(in.c_str());
                                for (const int out : egress) routes.push_back(ZEL_PORT_ROUTE_T{inPort, out});
                                entry.RouteCount += static_cast<int>(egress.size());
                                return ZEL_SUCCESS;
                            },
                    };
                    ZEL_TRY(zel::walkFrom(ingress, firstInPort));
                    entries.push_back(entry);
                }
                return zel::readCursor(connection, key("Oper.Steering.NextTableEntry.%s", e).text, next);
            },
    };
    ZEL_TRY(zel::walk(connection, walk));
    return zel::route::handOutNested<&ZEL_STEERING_T::RouteCount, &ZEL_STEERING_T::Routes>(
        entries, routes, recordCount, block);
}

// The checks of both table reads.
template <typename Record, typename Worker>
ZEL_RESULT_T readTable(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                       Record** ppRecords, Worker worker) {
    return zel::entry(functionName, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(pRecordCount, "pRecordCount"));
        ZEL_TRY(call.notNull(ppRecords, "ppRecords"));
        *pRecordCount = 0;
        *ppRecords = nullptr;
        return worker(hSwitch, pRecordCount, ppRecords);
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_rtGetCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ROUTE_CAPS_T* pCapabilities) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCapabilities, "pCapabilities"));
        *pCapabilities = ZEL_ROUTE_CAPS_T{};
        if (zel_connGetOperatingMode(hSwitch) == ZEL_OM_TRANSPARENT) return ZEL_SUCCESS;
        const auto supported = [](bool yes) { return yes ? ZEL_TRUE : ZEL_FALSE; };
        pCapabilities->GetLSDBSupported = ZEL_TRUE;
        // The bladed director refuses the steering read.
        pCapabilities->GetSteeringSupported = supported(zel_connGetPlatform(hSwitch) != ZEL_PFM_PELLOCK);
        pCapabilities->FabricPingSupported =
            supported(zel_connCheckFeature(hSwitch, ZEL_SF_FC_PING) == ZEL_SUCCESS);
        pCapabilities->FabricTraceRouteSupported =
            supported(zel_connCheckFeature(hSwitch, ZEL_SF_FC_TRACEROUTE) == ZEL_SUCCESS);
        pCapabilities->FSPFGetSetSupported = supported(zel_connGetRevision(hSwitch) >= kFspfConfigRevision);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_rtGetLinkStateDB(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                          ZEL_LSDB_RECORD_T** ppRecords) {
    return readTable(__func__, hSwitch, pRecordCount, ppRecords, zel_smlGetLinkStateDB);
}

ZEL_API ZEL_RESULT_T zel_rtGetSteeringTable(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                            ZEL_STEERING_T** ppRecords) {
    return readTable(__func__, hSwitch, pRecordCount, ppRecords, zel_smlGetSteeringTable);
}

ZEL_API ZEL_RESULT_T zel_smlGetLinkStateDB(ZEL_CONNECTION_T* pConnection, int* pRecordCount,
                                           ZEL_LSDB_RECORD_T** ppRecords) {
    if (pRecordCount == nullptr || ppRecords == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    return zel::guarded([&] { return linkStateDB(pConnection, pRecordCount, ppRecords); });
}

ZEL_API ZEL_RESULT_T zel_smlGetSteeringTable(ZEL_CONNECTION_T* pConnection, int* pRecordCount,
                                             ZEL_STEERING_T** ppRecords) {
    if (pRecordCount == nullptr || ppRecords == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    return zel::guarded([&] { return steeringTable(pConnection, pRecordCount, ppRecords); });
}

}  // extern "C"
