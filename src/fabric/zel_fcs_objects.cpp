// The fabric objects built from the connected switch's view of the whole fabric: its switches, their
// ports and the remote ports attached to them, in a few batched queries. Every answer goes to the object
// whose key it answers, by position.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "fabric/zel_fcsobj.h"
#include "foundation/zel_lib.h"
#include "session/zel_connection.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;

// The first firmware that answers the fabric-wide topology keys: 9.7.2.0.196.
constexpr unsigned char kFabricObjectsFirmware[] = {9, 7, 2, 0, 0xC4};
constexpr int kMaxDomains = 255;
constexpr std::size_t kValueSize = 256;

struct FabricDeleter {
    void operator()(ZEL_FCS_FABRIC_T* fabric) const { zel_FCSFabricDestroy(fabric); }
};
struct SwListDeleter {
    void operator()(ZEL_FCS_SWLIST_T* list) const { zel_FCSSwListDestroy(list); }
};

ZEL_RESULT_T firmwareGate(ZEL_CONNECTION_T* connection) {
    unsigned char version[sizeof kFabricObjectsFirmware] = {};
    ZEL_TRY(zel_connGetFWVersion(connection, version, sizeof version));
    return zel_fwVersionCmp(version, kFabricObjectsFirmware) < 0 ? ZEL_ERR_COMMAND_NOT_SUPPORTED
                                                                 : ZEL_SUCCESS;
}

// The port fields that the switch could not ask its peer for keep their defaults.
bool peerUnreachable(ZEL_RESULT_T rc) {
    return rc == ZEL_SMLERR_MS_SEND_ERROR || rc == ZEL_SMLERR_MS_DECODE_ERROR;
}

// A reader of one port field; `use` gets the value unless the switch could not reach the port's switch.
template <typename Use>
zel::Reader portField(Use use) {
    return [use](const Answer& answer) {
        const ZEL_RESULT_T rc = answer.result();
        if (peerUnreachable(rc)) return ZEL_SUCCESS;
        ZEL_TRY(rc);
        return use(answer.text());
    };
}

// The remote ports of one port: a list continued with the key followed by the count read so far while
// its text ends with ",".
ZEL_RESULT_T remotePorts(ZEL_CONNECTION_T* connection, const std::string& listKey, const char* firstPage,
                         ZEL_FCS_PORT_ELEMENT_T& port) {
    std::vector<ZelWwn> wwns;
    // The port element counts its remote ports in 16 signed bits.
    static_assert(zel::most::kPortDevices <= INT16_MAX);
    const zel::PagedList list{
        .first = listKey,
        .most = zel::most::kPortDevices,
        .end = zel::PageEnd::kNoTrailingComma,
        .take =
            [&wwns](zel::Page& page) {
                for (std::string_view item : page.items) {
                    ZelWwn wwn{};
                    if (!zel::fabric::oneWwn(std::string(item).c_str(), wwn.data()))
                        return ZEL_ERR_INVALID_RESPONSE;
                    wwns.push_back(wwn);
                }
                return ZEL_SUCCESS;
            },
        .next = [&](const zel::Page&) -> std::optional<std::string> {
            return key("%s.%d", listKey.c_str(), static_cast<int>(wwns.size())).text;
        },
    };
    ZEL_TRY(zel::readPagesFrom(connection, list, firstPage));
    std::vector<ZEL_WWN_T> copies(wwns.size());
    for (std::size_t i = 0; i < wwns.size(); ++i) std::memcpy(copies[i], wwns[i].data(), sizeof(ZEL_WWN_T));
    return zel_FCSPortElementSetRemotePorts(&port, static_cast<int16_t>(copies.size()), copies.data()) !=
                   nullptr
               ? ZEL_SUCCESS
               : ZEL_ERR_MEMORY_ALLOC_ERROR;
}

// The five keys of one port (processFCSPortResp).
void askPort(ZEL_CONNECTION_T* connection, Query& ports, unsigned int domain, int index,
             ZEL_FCS_PORT_ELEMENT_T& port) {
    ports.answer(key("Oper.TopologyAll.%u.Entry.%d.PortWwn", domain, index),
                 portField([&port](const char* value) {
                     ZEL_WWN_T wwn{};
                     if (!zel::fabric::oneWwn(value, wwn)) return ZEL_ERR_INVALID_RESPONSE;
                     zel_FCSPortElementSetWWPN(&port, wwn);
                     return ZEL_SUCCESS;
                 }));
    ports.answer(key("Oper.TopologyAll.%u.Entry.%d.PortNumber", domain, index),
                 portField([&port](const char* value) {
                     const std::optional<int32_t> number = zel::fabric::decimal(value);
                     if (!number) return ZEL_ERR_INVALID_RESPONSE;
                     zel_FCSPortElementSetPortNo(&port, static_cast<int16_t>(*number));
                     return ZEL_SUCCESS;
                 }));
    ports.answer(key("Oper.TopologyAll.%u.Entry.%d.PortState", domain, index),
                 portField([&port](const char* value) {
                     zel_FCSPortElementSetState(&port, zel_smlCnvToZELPortState(value));
                     return ZEL_SUCCESS;
                 }));
    ports.answer(key("Oper.TopologyAll.%u.Entry.%d.PortType", domain, index),
                 portField([&port](const char* value) {
                     zel_FCSPortElementSetType(&port, zel_smlCnvToZELPortType(value));
                     return ZEL_SUCCESS;
                 }));
    std::string listKey = key("Oper.TopologyAll.%u.Entry.%d.RemotePortList", domain, index).text;
    ports.answer(key("%s", listKey.c_str()), [connection, listKey, &port](const Answer& answer) {
        const ZEL_RESULT_T rc = answer.result();
        if (peerUnreachable(rc)) return ZEL_SUCCESS;
        if (rc == ZEL_ERR_SML_END_OF_LIST) return remotePorts(connection, listKey, "", port);
        ZEL_TRY(rc);
        return remotePorts(connection, listKey, answer.text(), port);
    });
}

// One key of a switch and the reader of its answer.
struct Ask {
    zel::Command command;
    zel::Reader reader;
};

// The six keys of one switch (doFCSDomains); its port count adds its ports' keys to the port query. The
// element is looked up when the answers are read.
std::vector<Ask> switchKeys(ZEL_CONNECTION_T* connection, Query& ports, unsigned int domain,
                            ZEL_FCS_SWITCH_ELEMENT_T* const& sw) {
    std::vector<Ask> asks;
    asks.push_back({key("Oper.Fabric.Entry.%u.WWN", domain), [&sw](const Answer& answer) {
                        // A domain block without its switch element.
                        if (sw == nullptr) return ZEL_ERR_INVALID_RESPONSE;
                        ZEL_WWN_T wwn{};
                        if (!zel::fabric::oneWwn(answer.value, wwn)) return ZEL_ERR_INVALID_RESPONSE;
                        zel_FCSSwitchElementSetWWNN(sw, wwn);
                        return ZEL_SUCCESS;
                    }});
    asks.push_back({key("Oper.TopologyAll.%u.PortEntries", domain),
                    [connection, &ports, domain, &sw](const Answer& answer) {
                        const std::optional<int> count = zel::fabric::count(answer.value);
                        // Every port adds its keys to the one port query of all the switches.
                        if (!count || *count > static_cast<int>(zel::most::kSwitchPorts)) {
                            return ZEL_ERR_INVALID_RESPONSE;
                        }
                        if (zel_FCSSwitchElementSetPortsCount(sw, static_cast<int16_t>(*count)) == nullptr) {
                            return ZEL_ERR_MEMORY_ALLOC_ERROR;
                        }
                        for (int i = 0; i < *count; ++i) {
                            askPort(connection, ports, domain, i, *zel_FCSSwitchElementPortByIndex(sw, i));
                        }
                        return ZEL_SUCCESS;
                    }});
    // A name or address that cannot be stored is left unset.
    asks.push_back({key("Oper.Fabric.Entry.%u.SymNodeName", domain), [&sw](const Answer& answer) {
                        zel_FCSSwitchElementSetLogicalName(sw, answer.value);
                        return ZEL_SUCCESS;
                    }});
    asks.push_back({key("Oper.Fabric.Entry.%u.NodeIPAddress", domain), [&sw](const Answer& answer) {
                        char address[kValueSize];
                        zel_FCSSwitchElementSetIPv4MgmtAddr(
                            sw, zel_smlCnvToIPString(address, sizeof address, answer.value));
                        return ZEL_SUCCESS;
                    }});
    asks.push_back({key("Oper.Fabric.Entry.%u.NodeIPv6Address", domain), [&sw](const Answer& answer) {
                        char address[kValueSize];
                        zel_FCSSwitchElementSetIPv6MgmtAddr(
                            sw, zel_smlCnvToIPString(address, sizeof address, answer.value));
                        return ZEL_SUCCESS;
                    }});
    asks.push_back({key("Oper.Fabric.Entry.%u.NodeHostname", domain), [&sw](const Answer& answer) {
                        char name[kValueSize];
                        zel_FCSSwitchElementSetMgmtHostname(
                            sw, zel_smlCnvToIPString(name, sizeof name, answer.value));
                        return ZEL_SUCCESS;
                    }});
    return asks;
}

void add(Query& query, std::vector<Ask>& asks) {
    for (Ask& ask : asks) query.read(std::move(ask.command), std::move(ask.reader));
}

// Every answer of the switch query is verified before any is read.
ZEL_RESULT_T runVerified(Query& query) {
    ZEL_TRY(query.exchange());
    ZEL_TRY(query.verify());
    return query.readAll();
}

// The fabric's name, its domain list less the unreachable domains, and a switch element for each
// (parseInitFcsReq).
ZEL_RESULT_T initFabric(ZEL_CONNECTION_T* connection, ZEL_FCS_FABRIC_T& fabric, const char* principal,
                        const char* domainList, std::vector<uint16_t>& kept) {
    ZEL_WWN_T name{};
    if (!zel::fabric::oneWwn(principal, name)) return ZEL_ERR_INVALID_RESPONSE;
    zel_FCSFabricSetName(&fabric, name);
    uint16_t domains[kMaxDomains] = {};
    const int found = zel_strToPortArray(domains, kMaxDomains, domainList);
    if (found < 1) return ZEL_ERR_INVALID_RESPONSE;
    auto count = static_cast<int16_t>(found < kMaxDomains ? found : kMaxDomains);
    ZEL_TRY(cullStaleDomainRecords(connection, &count, domains));
    if (zel_FCSFabricSetSwitchesCount(&fabric, count) == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    kept.assign(domains, domains + count);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readFabric(ZEL_CONNECTION_T* connection, ZEL_FCS_FABRIC_T& fabric) {
    const ZEL_DOMAINID_T own = zel_connGetDomainID(connection);
    std::string principal;
    std::string domainList;
    Query ports{connection};
    ZEL_FCS_SWITCH_ELEMENT_T* ownSwitch = nullptr;
    std::vector<Ask> ownKeys = switchKeys(connection, ports, own, ownSwitch);

    // The own switch's answers are kept until the other switches are read.
    Query first{connection};
    std::vector<std::string> ownAnswers(ownKeys.size());
    first.read(key("Oper.Switch.WhoIsPrincipal"), [&](const Answer& answer) {
        principal = answer.value;
        return ZEL_SUCCESS;
    });
    first.read(key("Oper.Eport.LsdbRecordList.255"), [&](const Answer& answer) {
        domainList = answer.value;
        return ZEL_SUCCESS;
    });
    for (std::size_t i = 0; i < ownKeys.size(); ++i) {
        first.read(ownKeys[i].command, [&ownAnswers, i](const Answer& answer) {
            ownAnswers[i] = answer.value;
            return ZEL_SUCCESS;
        });
    }
    ZEL_TRY(runVerified(first));

    std::vector<uint16_t> domains;
    ZEL_TRY(initFabric(connection, fabric, principal.c_str(), domainList.c_str(), domains));
    // One slot per element, so that each block fills the element it was asked for.
    std::vector<ZEL_FCS_SWITCH_ELEMENT_T*> elements(domains.size(), nullptr);
    Query switches{connection};
    for (std::size_t i = 0; i < domains.size(); ++i) {
        ZEL_FCS_SWITCH_ELEMENT_T* sw = zel_FCSFabricSwitchByIndex(&fabric, static_cast<int16_t>(i));
        zel_FCSSwitchElementSetDomainID(sw, static_cast<ZEL_DOMAINID_T>(domains[i]));
        elements[i] = sw;
        if (domains[i] == own) continue;
        std::vector<Ask> asks = switchKeys(connection, ports, domains[i], elements[i]);
        add(switches, asks);
    }
    if (switches.size() > 0) ZEL_TRY(runVerified(switches));
    // Read by the own switch's readers, which hold it by reference.
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
    ownSwitch = zel_FCSFabricSwitchByDomainID(&fabric, own);
    for (std::size_t i = 0; i < ownKeys.size(); ++i) {
        ZEL_TRY(ownKeys[i].reader(Answer{ownAnswers[i].c_str(), 0}));
    }
    return ports.run();
}

ZEL_RESULT_T readSwitches(ZEL_CONNECTION_T* connection, const uint16_t* domains, std::size_t count,
                          ZEL_FCS_SWLIST_T& list) {
    Query switches{connection};
    Query ports{connection};
    std::vector<ZEL_FCS_SWITCH_ELEMENT_T*> elements(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        elements[i] = zel_FCSSwListSwitchByIndex(&list, static_cast<int16_t>(i));
        zel_FCSSwitchElementSetDomainID(elements[i], static_cast<ZEL_DOMAINID_T>(domains[i]));
        std::vector<Ask> asks = switchKeys(connection, ports, domains[i], elements[i]);
        add(switches, asks);
    }
    ZEL_TRY(runVerified(switches));
    return ports.run();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcsGetFCSFabric(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCS_FABRIC_T** fabric) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(firmwareGate(hSwitch));
        ZEL_TRY(call.notNull(fabric, "fabric"));
        *fabric = nullptr;
        std::unique_ptr<ZEL_FCS_FABRIC_T, FabricDeleter> built(zel_FCSFabricCreate());
        if (!built) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        ZEL_TRY(readFabric(hSwitch, *built));
        *fabric = built.release();
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcsGetFCSSwList(ZEL_SWITCH_HANDLE_T hSwitch, uint16_t domainsCount,
                                         const uint16_t* domains, ZEL_FCS_SWLIST_T** swList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(firmwareGate(hSwitch));
        ZEL_TRY(call.notNull(swList, "swList"));
        if (domainsCount > 0) ZEL_TRY(call.notNull(domains, "domains"));
        *swList = nullptr;
        // The list's count is 16 bits wide.
        ZEL_TRY(call.value(domainsCount <= INT16_MAX, "domainsCount"));
        std::unique_ptr<ZEL_FCS_SWLIST_T, SwListDeleter> built(zel_FCSSwListCreate());
        if (!built || zel_FCSSwListSetSwitchesCount(built.get(), domainsCount) == nullptr) {
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        if (domainsCount > 0) ZEL_TRY(readSwitches(hSwitch, domains, domainsCount, *built));
        *swList = built.release();
        return ZEL_SUCCESS;
    });
}

}  // extern "C"
