// Lists that never end, against a switch that keeps answering fresh entries: each way of reading a list
// stops once it holds more entries than a real fabric has for that kind of list, hands out nothing and
// puts back what it changed on the switch (the zoning context, an edit and admin mode).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_listbounds.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

// The worker of firmware that answers only for its own domain; no such switch logs in, so the test calls
// it on a switch that would answer for all.
extern "C" ZEL_RESULT_T zel_smlGetFabricNameserverData(ZEL_SWITCH_HANDLE_T pConnection, int* recordCount,
                                                       ZEL_UNS_RECORD_T** records);

namespace {

using zel::sim::Switch;

// What a list read handed out after it failed.
struct Outcome {
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    int count = -1;
    bool list = true;  // a list was handed out
};

template <typename T>
Outcome outcome(ZEL_RESULT_T rc, int count, T* list) {
    std::free(list);
    return Outcome{rc, count, list != nullptr};
}

// A whole zone set read: no count, only the set.
Outcome zonesetOutcome(ZEL_RESULT_T rc, ZEL_FZS_ZONESET_T set) {
    const bool handed = set != nullptr;
    if (handed) zel_ZonesetDestroy(&set);
    return Outcome{rc, 0, handed};
}

// The whole zone set reads of the table below.
Outcome zonesetS(ZEL_SWITCH_HANDLE_T h) {
    ZEL_FZS_ZONESET_T set = nullptr;
    const ZEL_RESULT_T rc = zel_fzsGetZoneset(h, "s", &set);
    return zonesetOutcome(rc, set);
}

Outcome allZonesAndAliases(ZEL_SWITCH_HANDLE_T h) {
    ZEL_FZS_ZONESET_T set = nullptr;
    const ZEL_RESULT_T rc = zel_fzsGetAllZonesAndAliases(h, "all", &set);
    return zonesetOutcome(rc, set);
}

Outcome activeZoneset(ZEL_SWITCH_HANDLE_T h) {
    ZEL_FZS_ZONESET_T set = nullptr;
    const ZEL_RESULT_T rc = zel_fzsGetActiveZoneset(h, &set);
    return zonesetOutcome(rc, set);
}

// An answer that holds nothing, which a whole zone set read passes over.
std::optional<zel::sim::Answer> nothing(const std::string&) {
    return zel::sim::Answer::of("");
}

// A source that answers every command of its key with `text`, ahead of what the switch would say.
zel::sim::AnswerSource answering(std::string text) {
    return [text = std::move(text)](const std::string&) { return zel::sim::Answer::of(text); };
}

// A list whose later pages only repeat the `perPage` names of its first page, each page with a cursor
// other than the one it was asked with: the reader is asked on for ever and never given a new name.
zel::sim::AnswerSource repeatingNames(std::size_t perPage) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < perPage; ++i) names.push_back("n" + std::to_string(i));
    std::string first;  // n0,n1,...,nLast,
    for (const std::string& name : names) first += name + ",";
    std::string again = names.back() + ",";  // nLast,n0,...,nLast-1,
    for (std::size_t i = 0; i + 1 < names.size(); ++i) again += names[i] + ",";
    return [first, again, cursor = "." + names.back()](const std::string& command) {
        return zel::sim::Answer::of(command.ends_with(cursor) ? again : first);
    };
}

// A domain's entry list of every port ID its area and port bytes allow, `perPage` a page; the last page
// has no "," after it, so the list ends there.
zel::sim::AnswerSource everyPortIdOf(uint8_t domain, std::size_t perPage) {
    auto given = std::make_shared<std::size_t>(0);
    return [domain, perPage, given](const std::string&) {
        std::string page;
        for (std::size_t i = 0; i < perPage && *given < zel::most::kDevices; ++i, ++*given) {
            char id[7];
            std::snprintf(id, sizeof id, "%02x%04zx", domain, *given);
            page += id;
            page += ',';
        }
        if (*given == zel::most::kDevices && !page.empty()) page.pop_back();
        return zel::sim::Answer::of(page);
    };
}

// `number` in `digits` hexadecimal digits, as the endless answers write their entries.
std::string hex(std::size_t number, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*zx", digits, number);
    return text;
}

// Each zone's members, `perZone` in one page that ends there, none of them a member that any zone held
// before: two digits of type, then six of port ID. A zone's other keys have no answer.
zel::sim::AnswerSource freshMembers(std::size_t perZone) {
    auto given = std::make_shared<std::size_t>(0);
    return [perZone, given](const std::string& command) {
        std::string page;
        if (command.ends_with(".ZoneMemberList.1024")) {
            for (std::size_t i = 0; i < perZone; ++i) page += (i == 0 ? "" : ",") + hex((*given)++, 8);
        }
        return zel::sim::Answer::of(page);
    };
}

// Each field of a virtual inter-switch link, in the form the switch writes it.
std::optional<zel::sim::Answer> vislField(const std::string& command) {
    static const std::map<std::string, std::string, std::less<>> kFields = {
        {"Mac", "0e:0f:c0:01:02:03"},
        {"LocalPort", "1"},
        {"RemotePort", "2"},
        {"Vlan", "1002"},
        {"WWPN", "20:00:00:11:22:33:44:55"},
        {"WWNN", "10:00:00:11:22:33:44:55"},
        {"DomainId", "7"},
        {"Secs", "60"},
        {"State", "FCF_STATE_EPORT_LOGGED_IN"},
    };
    const auto field = kFields.find(std::string_view(command).substr(command.rfind('.') + 1));
    return zel::sim::Answer::of(field != kFields.end() ? field->second : "");
}

// The server tree of older firmware: `servers` servers of `hosts` virtual hosts each, kNoEnd for a level
// whose next entry always exists. Past them every key of a server or host is answered as the switch
// answers for one that does not exist.
constexpr std::size_t kNoEnd = SIZE_MAX;
constexpr uint32_t kServerDoesNotExist = 484;
constexpr uint32_t kHostDoesNotExist = 485;

zel::sim::AnswerSource serverTree(std::size_t servers, std::size_t hosts) {
    return [servers, hosts](const std::string& command) -> std::optional<zel::sim::Answer> {
        static const std::map<std::string, std::string, std::less<>> kFields = {
            {"Port", "1"},
            {"Vlan", "1002"},
            {"MAC", "0e0fc0010203"},
            {"PortID", "010203"},
            {"PWWN", "2000001122334455"},
            {"Secs", "60"},
            {"State", "HOST_STATE_LOGGED_IN"},
        };
        // "Oper.Fcf.Server.<n>.<field>" or "Oper.Fcf.Server.<n>.VirtualHost.<m>.<field>"
        char* rest = nullptr;
        const std::size_t server =
            std::strtoull(command.c_str() + std::strlen("Oper.Fcf.Server."), &rest, 10);
        if (server >= servers) return zel::sim::Answer::fail(kServerDoesNotExist);
        if (std::string_view(rest).starts_with(".VirtualHost.") &&
            std::strtoull(rest + std::strlen(".VirtualHost."), nullptr, 10) >= hosts) {
            return zel::sim::Answer::fail(kHostDoesNotExist);
        }
        const auto field = kFields.find(std::string_view(command).substr(command.rfind('.') + 1));
        return zel::sim::Answer::of(field != kFields.end() ? field->second : "");
    };
}

struct Case {
    const char* kind;
    std::function<void(Switch&)> endless;  // the list that never ends
    std::function<Outcome(ZEL_SWITCH_HANDLE_T)> read;
    std::string listKey;                 // the queries of the list
    std::optional<std::size_t> queries;  // how many of them it takes to pass the bound; none when the
                                         // fabric's log cannot hold them all, and the last one tells
    std::string last;                    // the last command sent
};

// The queries a page list of `perPage` fresh entries a page asks until it holds more than `most`.
constexpr std::size_t pagesPast(std::size_t most, std::size_t perPage) {
    return most / perPage + 1;
}

// Each way of reading a list, against a switch whose list never ends.
class EndlessLists : public zel::test::FabricTest {
  protected:
    void expectStops(Switch& sw, const Case& c) {
        SCOPED_TRACE(c.kind);
        c.endless(sw);
        connect();
        fabric.clearLog();
        const Outcome out = c.read(handle);
        EXPECT_EQ(out.rc, ZEL_ERR_INVALID_RESPONSE);
        EXPECT_EQ(out.count, 0);
        EXPECT_FALSE(out.list);
        const std::vector<std::string> sent = commands();
        const auto asked = std::count_if(sent.begin(), sent.end(), [&](const std::string& command) {
            return command.starts_with(c.listKey);
        });
        if (c.queries) {
            EXPECT_EQ(static_cast<std::size_t>(asked), *c.queries);
        }
        ASSERT_FALSE(sent.empty());
        if (!c.last.empty()) {
            EXPECT_EQ(sent.back(), c.last);
        } else {
            EXPECT_TRUE(sent.back().starts_with(c.listKey)) << sent.back();
        }
        EXPECT_FALSE(sw.adminHeld());
        EXPECT_FALSE(sw.zoningEditOpen());
        disconnect();
    }

    static constexpr std::size_t kNamesPerPage = 150;  // eight digits and a comma each
    static constexpr std::size_t kMembersPerZone = 8;
};

TEST_F(EndlessLists, EveryWayOfReadingAListStopsPastItsBoundAndHandsOutNothing) {
    Switch sw = fabric.gateway();
    // The director has the interconnect links; a zoning context must be put back after the zone list.
    sw.setChassis(zel::sim::Chassis::Director);
    sw.set("Oper.Switch.ZoningContextFeature", "True");
    const std::string domainList = "Oper.NameServerAll." + std::to_string(sw.domain()) + ".NsEntryList.0";
    constexpr std::size_t kPortIdsPerPage = 190;  // six digits and a comma each

    const Case cases[] = {
        {"paged zone names",
         [&](Switch& s) { s.answerEndlessly("Oper.Zoning.ZoneList.2000", kNamesPerPage, 8); },
         [](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_FZS_ZONE_NAME_T* names = nullptr;
             const ZEL_RESULT_T rc = zel_fzsGetZoneList(h, &count, &names);
             return outcome(rc, count, names);
         },
         "Oper.Zoning.ZoneList.2000", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Zoning.Context.Running"},
        {"paged zone names inside a zoning edit",
         [](Switch& s) { s.answerEndlessly("Oper.Zoning.ZoneSet.s.ZoneList.2000", kNamesPerPage, 8); },
         [](ZEL_SWITCH_HANDLE_T h) {
             return Outcome{zel_fzsRemoveZonesetOnly(h, "s"), 0, false};
         },
         "Oper.Zoning.ZoneSet.s.ZoneList.2000", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Switch.RelAdmin"},
        {"name server pages of a domain",
         [&](Switch& s) { s.answerEndlessly(domainList, kPortIdsPerPage, 6); },
         [&](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_UNS_RECORD_T* records = nullptr;
             const ZEL_RESULT_T rc = zel_unsGetDomainNameserverData(
                 h, static_cast<ZEL_DOMAINID_T>(sw.domain()), -1, &count, &records);
             return outcome(rc, count, records);
         },
         domainList, pagesPast(zel::most::kDevices, kPortIdsPerPage), ""},
        {"a First/Next walk",
         [](Switch& s) {
             s.setCurrentUsers({"ops"});
             s.answerEndlessly("Oper.Switch.NextCurrentUser", 1, 8);
         },
         [](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_USERNAME_T* users = nullptr;
             const ZEL_RESULT_T rc = zel_swCurrUserList(h, &count, &users);
             return outcome(rc, count, users);
         },
         "Oper.Switch.NextCurrentUser", zel::most::kAccounts, ""},
        {"entries of a counted list",
         [](Switch& s) {
             s.set("Oper.Blade.8.ICCEntries", "2147483647");
             s.set("Oper.Blade.9.ICCEntries", "0");
             s.answerEndlessly("Oper.Blade.8.ICC", 1, 2);
         },
         [](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_INTERCONNECT_STATUS_T* links = nullptr;
             const ZEL_RESULT_T rc = zel_swGetInterconnectStatus(h, &links, &count);
             return outcome(rc, count, links);
         },
         "Oper.Blade.8.ICC.", 0, "Oper.Blade.9.ICCEntries"},
    };
    for (const Case& c : cases) expectStops(sw, c);
}

// The whole zone set reads page through passes of their own, each zone's members and the aliases they
// name beside the zone list.
TEST_F(EndlessLists, AWholeZoneSetReadStopsPastTheZonesAliasesOrMembersADatabaseHolds) {
    Switch sw = fabric.gateway();
    sw.set("Oper.Switch.ZoningContextFeature", "True");
    const Case cases[] = {
        {"zones of a whole zone set",
         [](Switch& s) {
             s.answerEndlessly("Oper.Zoning.ZoneSet.s.ZoneList.1024", kNamesPerPage, 8);
             s.answerFrom("Oper.Zoning.Zone", nothing);
         },
         zonesetS, "Oper.Zoning.ZoneSet.s.ZoneList.1024", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Zoning.Context.Running"},
        {"aliases of all zones and aliases",
         [](Switch& s) {
             s.set("Oper.Zoning.ZoneList.0", "");
             s.answerEndlessly("Oper.Zoning.AliasList.0", kNamesPerPage, 8);
             s.answerFrom("Oper.Zoning.Alias", nothing);
         },
         allZonesAndAliases, "Oper.Zoning.AliasList.0", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Zoning.Context.Running"},
        {"zone names that the pages only repeat",
         [](Switch& s) {
             s.answerFrom("Oper.Zoning.ZoneSet.s.ZoneList.1024", repeatingNames(kNamesPerPage));
             s.answerFrom("Oper.Zoning.Zone", nothing);
         },
         zonesetS, "Oper.Zoning.ZoneSet.s.ZoneList.1024", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Zoning.Context.Running"},
        {"alias names that the pages only repeat",
         [](Switch& s) {
             s.set("Oper.Zoning.ZoneList.0", "");
             s.answerFrom("Oper.Zoning.AliasList.0", repeatingNames(kNamesPerPage));
             s.answerFrom("Oper.Zoning.Alias", nothing);
         },
         allZonesAndAliases, "Oper.Zoning.AliasList.0", pagesPast(zel::most::kZoningNames, kNamesPerPage),
         "Cmd.Zoning.Context.Running"},
        {"members of one zone of the active zone set",
         [](Switch& s) {
             s.answerFrom("Oper.Zoning.ActiveZoneSet", answering("a"));
             s.answerFrom("Oper.Zoning.ActiveZoneSet.ZoneList.1024", answering("z"));
             s.answerFrom("Oper.Zoning.ActiveZone.z.ZoneType", nothing);
             // Two digits of type, then six of port ID: a member that no page held before.
             s.answerEndlessly("Oper.Zoning.ActiveZone.z.ZoneMemberList.1024", kNamesPerPage, 8);
         },
         activeZoneset, "Oper.Zoning.ActiveZone.z.ZoneMemberList.1024",
         pagesPast(zel::most::kZoneMembers, kNamesPerPage), ""},
        {"members of all the zones of the active zone set together",
         [](Switch& s) {
             s.answerEndlessly("Oper.Zoning.ActiveZoneSet.ZoneList.1024", kNamesPerPage, 8);
             s.answerFrom("Oper.Zoning.ActiveZone", freshMembers(kMembersPerZone));
         },
         activeZoneset,
         // A pass asks the members of the zones of one page and the next page: the pass that brings the
         // members past the bound has asked one page more.
         "Oper.Zoning.ActiveZoneSet.ZoneList.1024",
         pagesPast(zel::most::kZoneMembers, kNamesPerPage * kMembersPerZone) + 1, ""},
    };
    for (const Case& c : cases) expectStops(sw, c);
}

// The name server's records of the whole fabric are bounded together, not only domain by domain: a
// domain whose list ends within its own bound stops past the room the domains before it left.
TEST_F(EndlessLists, TheFabricsNameServerRecordsStopPastTheDevicesAFabricHolds) {
    Switch sw = fabric.gateway();
    Switch other = fabric.addSwitch(static_cast<uint8_t>(sw.domain() + 1));
    zel::sim::NsDevice device;
    device.portId = {sw.domain(), 1, 1};
    device.portWwn = {0x21, 0, 0, 0, 0, sw.domain(), 1, 1};
    device.nodeWwn = {0x20, 0, 0, 0, 0, sw.domain(), 1, 1};
    sw.addDevice(device);
    const std::string otherList = "Oper.NameServerAll." + std::to_string(other.domain()) + ".NsEntryList.0";
    constexpr std::size_t kPortIdsPerPage = 190;  // six digits and a comma each
    const Case cases[] = {
        {"records of all domains together",
         [&](Switch& s) { s.answerFrom(otherList, everyPortIdOf(other.domain(), kPortIdsPerPage)); },
         [](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_UNS_RECORD_T* records = nullptr;
             const ZEL_RESULT_T rc = zel_unsGetFabricNameserverData(h, &count, &records);
             return outcome(rc, count, records);
         },
         // The gateway's one device leaves room for one port ID less than the other domain lists.
         otherList, pagesPast(zel::most::kDevices - 1, kPortIdsPerPage), ""},
        {"records of older firmware, read switch by switch",
         [&](Switch& s) {
             s.unscript(otherList);
             other.setNameServerPageSize(kPortIdsPerPage);
             for (std::size_t n = 0; n < zel::most::kDevices; ++n) {
                 zel::sim::NsDevice each = device;
                 const auto high = static_cast<uint8_t>(n >> 8);
                 const auto low = static_cast<uint8_t>(n);
                 each.portId = {other.domain(), high, low};
                 each.portWwn = {0x21, 0, 0, 0, other.domain(), high, low, 0};
                 each.nodeWwn = {0x20, 0, 0, 0, other.domain(), high, low, 0};
                 other.addDevice(each);
             }
         },
         [](ZEL_SWITCH_HANDLE_T h) {
             int count = -1;
             ZEL_UNS_RECORD_T* records = nullptr;
             const ZEL_RESULT_T rc = zel_smlGetFabricNameserverData(h, &count, &records);
             return outcome(rc, count, records);
         },
         // Each switch's records are read whole, its own domain's bound holding them, before they count;
         // the connection to the other switch closes after them.
         otherList, std::nullopt, "Cmd.Switch.CloseSession"},
    };
    const zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    for (const Case& c : cases) expectStops(sw, c);
    // The bound traced is the fabric's, not the room a domain had left, at the page after the last port
    // ID of the pages before the one that passed it.
    const std::size_t lastHeld =
        (pagesPast(zel::most::kDevices - 1, kPortIdsPerPage) - 1) * kPortIdsPerPage - 1;
    EXPECT_TRUE(trace.has("More than 65536 entries, and the list goes on at " + otherList + "." +
                          hex(other.domain(), 2) + hex(lastHeld, 4)))
        << trace.text();
}

// The virtual-link list of newer firmware asks each link's fields in the pass after its page.
TEST_F(EndlessLists, TheVirtualLinkListStopsPastTheLinksAForwarderCanHave) {
    Switch sw = fabric.gateway();
    constexpr std::size_t kLinksPerPage = 64;  // as many as the first page's key asks
    const Case cases[] = {
        {"virtual links of the list of newer firmware",
         [](Switch& s) {
             s.set("Oper.Switch.FCOEFeature", "True");
             s.set("Oper.Fcf.SMLSupport", "VLinkList");
             s.answerEndlessly("Oper.Fcf.VLinkList.64", kLinksPerPage, 8, "-FCF");
             s.answerFrom("Oper.Fcf.VLink", vislField);
         },
         [](ZEL_SWITCH_HANDLE_T h) {
             size_t count = 1;
             ZEL_VLINK_T* links = nullptr;
             const ZEL_RESULT_T rc = zel_fcoeGetVLinks(h, &links, &count);
             return outcome(rc, static_cast<int>(count), links);
         },
         // Nine fields a link: the last page asked follows the last link the bound lets in.
         "Oper.Fcf.VLinkList.64", std::nullopt,
         "Oper.Fcf.VLinkList.64." + hex(zel::most::kVirtualLinks - 1, 8) + "-FCF"},
    };
    for (const Case& c : cases) expectStops(sw, c);
}

// The server tree of older firmware is read in batches of four until the switch answers that the next
// server or host does not exist. Its servers are ENodes; its virtual hosts, all servers together, are as
// many as the virtual links of the newer list can be.
TEST_F(EndlessLists, TheServerTreeStopsPastTheServersOrTheHostsOfOneServerASwitchCanHave) {
    Switch sw = fabric.gateway();
    sw.set("Oper.Switch.FCOEFeature", "True");
    const auto tree = [](ZEL_SWITCH_HANDLE_T h) {
        int count = -1;
        ZEL_FCOE_SERVER_T* servers = nullptr;
        const ZEL_RESULT_T rc = zel_fcoeGetVirtualLinks(h, &servers, &count);
        const bool handed = servers != nullptr;
        zel_fcoeFreeVirtualLinks(&servers, count);
        return Outcome{rc, count, handed};
    };
    const Case cases[] = {
        {"servers of the tree", [](Switch& s) { s.answerFrom("Oper.Fcf.Server", serverTree(kNoEnd, 0)); },
         tree, "Oper.Fcf.Server.",
         // Three keys a server, in batches of four: the batch that holds the first server past the bound.
         3 * (zel::most::kEnodeMacs + 4),
         "Oper.Fcf.Server." + std::to_string(zel::most::kEnodeMacs + 3) + ".MAC"},
        {"virtual hosts of one server",
         [](Switch& s) { s.answerFrom("Oper.Fcf.Server", serverTree(1, kNoEnd)); }, tree,
         "Oper.Fcf.Server.0.VirtualHost.", std::nullopt,
         "Oper.Fcf.Server.0.VirtualHost." + std::to_string(zel::most::kVirtualLinks + 3) + ".State"},
    };
    for (const Case& c : cases) expectStops(sw, c);
}

// A switch without the newer list: its virtual links are the hosts of the tree, 4,095 a server here. The
// first 17 servers hold 69,615 of them, 17 short of the bound that all servers share.
TEST_F(EndlessLists, VirtualLinksFromTheServerTreeStopPastTheLinksAForwarderCanHave) {
    Switch sw = fabric.gateway();
    sw.set("Oper.Switch.FCOEFeature", "True");
    const Case cases[] = {
        {"virtual links from the tree, its hosts spread over servers",
         [](Switch& s) { s.answerFrom("Oper.Fcf.Server", serverTree(18, 4095)); },
         [](ZEL_SWITCH_HANDLE_T h) {
             // The tree's form leaves both as they were on a failure: that is what passes as nothing
             // handed out here.
             size_t count = 5;
             ZEL_VLINK_T before{};
             ZEL_VLINK_T* links = &before;
             const ZEL_RESULT_T rc = zel_fcoeGetVLinks(h, &links, &count);
             const bool untouched = count == 5 && links == &before;
             if (links != &before) std::free(links);
             return Outcome{rc, untouched ? 0 : static_cast<int>(count), !untouched};
         },
         "Oper.Fcf.Server.", std::nullopt, "Oper.Fcf.Server.17.VirtualHost.19.State"},
    };
    const zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    for (const Case& c : cases) expectStops(sw, c);
    // The bound traced is that of all servers together, not the room the last one had left.
    EXPECT_TRUE(
        trace.has("More than 69632 entries, and the list goes on at Oper.Fcf.Server.17.VirtualHost.17.Port"))
        << trace.text();
}

}  // namespace
