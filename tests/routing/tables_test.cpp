// Routing capabilities, the link state database and the steering table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/zel_listbounds.h"
#include "routing/zel_route.h"
#include "support/fabric_fixture.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using zel::sim::smlerr::kEndOfList;
constexpr uint32_t kChassisBladedDirector = 56;
constexpr uint32_t kPlainError = 7;  // one the library passes on as ZEL_SMLERR_START + 7

// Scripts the tables of a simulated gateway as chains of attributes: a first name, the attributes
// of each entry, and a next name that either leads on or reports the end of the list. The tests
// then check the block the library builds from the walk and the commands it sent on the way.
// Scripts stay in place until they are changed or unscripted, so later calls in a test build on
// earlier ones.
class RoutingTables : public zel::test::FabricTest {
  protected:
    zel::sim::Switch sw() { return fabric.gateway(); }

    // A link state record with its links, each link {neighbor, local port, remote port, cost}.
    void record(const std::string& id, const std::string& wwn, int portOut, int links,
                const std::vector<std::vector<std::string>>& linkValues = {}) {
        const std::string key = "Oper.Eport.LsdbRecord." + id;
        sw().set(key + ".WWN", wwn);
        sw().set(key + ".PortOut", std::to_string(portOut));
        sw().set(key + ".Hops", "1");
        sw().set(key + ".Cost", "500");
        sw().set(key + ".Age", "17");
        // The announced number is separate from linkValues, so a record can claim more links than
        // are scripted for it.
        sw().set(key + ".NumberOfLinks", std::to_string(links));
        for (std::size_t i = 0; i < linkValues.size(); ++i) {
            const std::string link = key + ".Link." + std::to_string(i) + ".";
            sw().set(link + "Neighbor", linkValues[i][0]);
            sw().set(link + "LocalPort", linkValues[i][1]);
            sw().set(link + "RemotePort", linkValues[i][2]);
            sw().set(link + "LinkCost", linkValues[i][3]);
        }
    }

    void bladedDirector() {
        sw().setChassisType(kChassisBladedDirector);
        // The refusal belongs to the simulated platform just as the chassis type does. Both are
        // set before connect, since the library refuses steering on this platform without sending
        // a command.
        sw().fail("Oper.UserPort.0.0.AsicType", 4);
    }

    // Keeps the order and the repeats of the log, so that callers can check both the sequence and
    // the number of commands. The match is a plain substring, which is why callers include the
    // dots around a name.
    std::vector<std::string> commandsWith(const std::string& part) {
        std::vector<std::string> found;
        for (const std::string& command : commands()) {
            if (command.find(part) != std::string::npos) found.push_back(command);
        }
        return found;
    }
};

TEST_F(RoutingTables, CapabilitiesFollowModeFeaturesPlatformAndRevision) {
    struct Case {
        uint32_t revision;
        uint32_t chassis;
        bool ping;
        bool transparent;
        ZEL_ROUTE_CAPS_T expected;
    };
    // The first two revisions differ by one in the last byte, and the FSPF calls are expected only
    // from the higher one. Trace route is expected even where the ping feature is off, and
    // transparent mode turns all five off whatever else the switch offers.
    for (const Case& c : {
             Case{0x0A01022C, 0, true, false, {ZEL_TRUE, ZEL_TRUE, ZEL_TRUE, ZEL_TRUE, ZEL_TRUE}},
             Case{0x0A01022B, 0, false, false, {ZEL_TRUE, ZEL_TRUE, ZEL_FALSE, ZEL_TRUE, ZEL_FALSE}},
             // The bladed director refuses the steering read, so it does not report it.
             Case{0x0A010300,
                  kChassisBladedDirector,
                  true,
                  false,
                  {ZEL_TRUE, ZEL_FALSE, ZEL_TRUE, ZEL_TRUE, ZEL_TRUE}},
             Case{0x0A010300, 0, true, true, {ZEL_FALSE, ZEL_FALSE, ZEL_FALSE, ZEL_FALSE, ZEL_FALSE}},
         }) {
        SCOPED_TRACE(std::to_string(c.revision) + "/" + std::to_string(c.chassis));
        sw().setRevision(c.revision);
        // Nothing in the loop undoes this, so a row for another chassis belongs before the bladed
        // one. The transparent row can follow it because it expects nothing to be supported.
        if (c.chassis != 0) bladedDirector();
        sw().set("Oper.Switch.FCPingFeature", c.ping ? "True" : "False");
        sw().set("Config.Switch.TransparentMode", c.transparent ? "True" : "False");
        connect();
        fabric.clearLog();
        ZEL_ROUTE_CAPS_T caps;
        // Filled with a pattern that is neither true nor false, so a field the call forgets to
        // write fails its comparison.
        std::memset(&caps, 0x55, sizeof caps);
        ASSERT_EQ(zel_rtGetCapabilities(handle, &caps), ZEL_SUCCESS);
        EXPECT_EQ(caps.GetLSDBSupported, c.expected.GetLSDBSupported);
        EXPECT_EQ(caps.GetSteeringSupported, c.expected.GetSteeringSupported);
        EXPECT_EQ(caps.FabricPingSupported, c.expected.FabricPingSupported);
        EXPECT_EQ(caps.FabricTraceRouteSupported, c.expected.FabricTraceRouteSupported);
        EXPECT_EQ(caps.FSPFGetSetSupported, c.expected.FSPFGetSetSupported);
        EXPECT_EQ(zel_rtGetCapabilities(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
        // The answers come from what the handle already knows after connect; asking for them costs
        // no command, not even with a null output.
        EXPECT_THAT(commands(), IsEmpty());
        // Each row needs a fresh connection, as the capabilities are taken from what connect
        // learned.
        disconnect();
    }
}

TEST_F(RoutingTables, LinkStateRecordsAndTheirLinksInOneBlock) {
    sw().set("Oper.Eport.FirstLsdbRecord", "1");
    // The port texts differ in base on purpose: "0x10" is read as 16 and "010" as 8.
    record("1", "100000c0dd00aa01", 3, 2, {{"2", "0x10", "5", "250"}, {"3", "010", "6", "500"}});
    sw().set("Oper.Eport.NextLsdbRecord.1", "2");
    // A record without links in the middle shows that it takes no room in the link area and gets a
    // null pointer.
    record("2", "100000c0dd00aa02", 4, 0);
    // 259 is 0x103, so the domain comes out as 3, while the commands go on using the whole number
    // 259.
    sw().set("Oper.Eport.NextLsdbRecord.2", "259");
    record("259", "100000c0dd00aa03", 7, 3,
           {{"1", "1", "2", "10"}, {"2", "3", "4", "20"}, {"4294967295", "5", "6", "30"}});
    // The end of the list comes as a refusal with its own code and ends the walk as a success.
    sw().fail("Oper.Eport.NextLsdbRecord.259", kEndOfList);
    connect();
    fabric.clearLog();

    int count = -1;
    ZEL_LSDB_RECORD_T* records = nullptr;
    ASSERT_EQ(zel_rtGetLinkStateDB(handle, &count, &records), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(records[0].DomainID, 1);
    // The sixteen hex digits become eight bytes in text order: "10" is the first and the final
    // "01" the last.
    EXPECT_EQ(records[0].SwitchName[0], 0x10);
    EXPECT_EQ(records[0].SwitchName[7], 0x01);
    EXPECT_EQ(records[0].PortOut, 3);
    EXPECT_EQ(records[0].Hops, 1);
    EXPECT_EQ(records[0].Cost, 500);
    EXPECT_EQ(records[0].Age, 17);
    EXPECT_EQ(records[2].DomainID, 3);  // the identifier's low byte
    // The links lie right behind the three records: 2 of the first, none of the second, 3 of the third.
    auto* firstLink = reinterpret_cast<ZEL_LSDB_LINK_T*>(records + 3);
    EXPECT_EQ(records[0].Links, firstLink);
    EXPECT_EQ(records[1].LinkCount, 0);
    EXPECT_EQ(records[1].Links, nullptr);
    // The first record's two links come before, and the second record adds none, so the third one
    // starts at index 2.
    EXPECT_EQ(records[2].Links, firstLink + 2);
    EXPECT_EQ(records[0].Links[0].NeighborID, 2U);
    EXPECT_EQ(records[0].Links[0].LocalPort, 16U);
    EXPECT_EQ(records[0].Links[1].LocalPort, 8U);
    EXPECT_EQ(records[0].Links[1].LinkCost, 500);
    // The largest unsigned 32-bit value; a signed conversion would refuse it or clip it.
    EXPECT_EQ(records[2].Links[2].NeighborID, 4294967295U);
    EXPECT_EQ(records[2].Links[2].RemotePort, 6U);
    // One release frees the records and their links, because they are one block. The Links
    // pointers must not be freed or used after it.
    zel_libFreeMemory(records);
    EXPECT_THAT(commandsWith("Oper.Eport.LsdbRecord.2.Link."), IsEmpty());
    // Four attributes for each of the 2 + 0 + 3 links, so 20 commands and no link asked twice.
    EXPECT_EQ(commandsWith(".Link.").size(), 4U * 5U);
}

TEST_F(RoutingTables, EmptyTablesAndFailuresHandOutNothing) {
    sw().fail("Oper.Eport.FirstLsdbRecord", kEndOfList);
    sw().fail("Oper.Steering.FirstTableEntry", kEndOfList);
    connect();
    int count = -1;
    // A pointer that is not null and is never followed; it shows that the call itself sets the
    // output to null.
    ZEL_LSDB_RECORD_T* records = reinterpret_cast<ZEL_LSDB_RECORD_T*>(1);
    EXPECT_EQ(zel_rtGetLinkStateDB(handle, &count, &records), ZEL_SUCCESS);
    // An empty table is a success with a count of 0 and no block, so there is nothing to free.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(records, nullptr);
    ZEL_STEERING_T* steering = reinterpret_cast<ZEL_STEERING_T*>(1);
    EXPECT_EQ(zel_rtGetSteeringTable(handle, &count, &steering), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(steering, nullptr);

    struct Case {
        const char* what;
        const char* wwn;
        bool linkFails;
        ZEL_RESULT_T expected;
        int links = 1;
    };
    // One link more than a switch has ports is the smallest number that has to be refused.
    constexpr int kPastThePorts = static_cast<int>(zel::most::kSwitchPorts) + 1;
    for (const Case& c : {Case{"a garbled WWN", "100000c0dd00aa0z", false, ZEL_ERR_INVALID_RESPONSE},
                          Case{"a short WWN", "100000c0dd00aa", false, ZEL_ERR_INVALID_RESPONSE},
                          Case{"a refused link", "100000c0dd00aa01", true, ZEL_ERR_BAD_SML_CMD},
                          Case{"more links than ports", "100000c0dd00aa01", false, ZEL_ERR_INVALID_RESPONSE,
                               kPastThePorts}}) {
        SCOPED_TRACE(c.what);
        // The end of the list scripted at the top would otherwise still answer for the first
        // record.
        sw().unscript("Oper.Eport.FirstLsdbRecord");
        sw().set("Oper.Eport.FirstLsdbRecord", "1");
        record("1", c.wwn, 3, c.links, {{"2", "1", "5", "250"}});
        sw().set("Oper.Eport.NextLsdbRecord.1", "2");
        // A sound second record, so that in the rows with a bad WWN or link count the fault lies
        // in the first record alone.
        record("2", "100000c0dd00aa02", 4, 1, {{"1", "5", "1", "250"}});
        sw().fail("Oper.Eport.NextLsdbRecord.2", kEndOfList);
        // Here the first record and its link have been read before the failure, and still nothing
        // is handed out. The refusal stays scripted for the last row, which expects the first
        // record's link count to decide the result.
        if (c.linkFails) sw().fail("Oper.Eport.LsdbRecord.2.Link.0.LinkCost", 4);
        count = -1;
        records = reinterpret_cast<ZEL_LSDB_RECORD_T*>(1);
        EXPECT_EQ(zel_rtGetLinkStateDB(handle, &count, &records), c.expected);
        // A failure resets both outputs, so a caller never sees a partial table or a count without
        // a block.
        EXPECT_EQ(count, 0);
        EXPECT_EQ(records, nullptr);
    }
}

TEST_F(RoutingTables, ARecordsLinksAreReadBeforeTheNextRecordIsJudged) {
    sw().set("Oper.Eport.FirstLsdbRecord", "1");
    record("1", "100000c0dd00aa01", 3, 1, {{"2", "1", "5", "250"}});
    sw().fail("Oper.Eport.NextLsdbRecord.1", kPlainError);
    connect();
    fabric.clearLog();
    int count = -1;
    ZEL_LSDB_RECORD_T* records = reinterpret_cast<ZEL_LSDB_RECORD_T*>(1);
    EXPECT_EQ(zel_rtGetLinkStateDB(handle, &count, &records),
              static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + kPlainError));
    // All four attributes of the first record's link went out, although the name of the next
    // record is refused.
    EXPECT_EQ(commandsWith(".Link.0.").size(), 4U);
    // A refused link is the result, not the refused name after it.
    sw().fail("Oper.Eport.LsdbRecord.1.Link.0.Neighbor", 4);
    // Both refusals are scripted now, so the code shows which one is met first. The 4 has a
    // library error of its own, whereas the 7 was passed on as ZEL_SMLERR_START + 7.
    EXPECT_EQ(zel_rtGetLinkStateDB(handle, &count, &records), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(records, nullptr);
}

TEST_F(RoutingTables, ChecksComeBeforeAnyTraffic) {
    sw().set("Config.Switch.TransparentMode", "True");
    connect();
    fabric.clearLog();
    int count = 0;
    ZEL_LSDB_RECORD_T* records = nullptr;
    ZEL_STEERING_T* steering = nullptr;
    EXPECT_EQ(zel_rtGetLinkStateDB(handle, &count, &records), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    // The count is null, yet the mode error comes back: the mode is checked before the outputs.
    EXPECT_EQ(zel_rtGetSteeringTable(handle, nullptr, &steering), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    // The handle is opened again so that the parameter checks behind the mode check can be
    // reached.
    disconnect();
    sw().set("Config.Switch.TransparentMode", "False");
    connect();
    EXPECT_EQ(zel_rtGetLinkStateDB(handle, nullptr, &records), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtGetSteeringTable(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtGetLinkStateDB(nullptr, &count, &records), ZEL_ERR_INVALID_HANDLE);
    // The log also holds the commands of the second connect, so the check looks for the table
    // names instead of an empty log.
    EXPECT_THAT(commands(), Not(Contains(HasSubstr("Lsdb"))));
    EXPECT_THAT(commands(), Not(Contains(HasSubstr("Steering"))));
}

TEST_F(RoutingTables, SteeringKeepsWholePortNumbersAndSkipsTheOwnDomain) {
    const std::string own = std::to_string(sw().domain());
    sw().set("Oper.Steering.FirstTableEntry", own);
    // Its answers are not looked at.
    sw().fail("Oper.Steering.Entry." + own + ".DefaultOutPort", 4);
    // The own entry does offer an ingress port, so leaving it out is the library's choice and not
    // the result of an empty list.
    sw().set("Oper.Steering.Entry." + own + ".FirstInPort", "0");
    sw().set("Oper.Steering.NextTableEntry." + own, "7");
    // 260 and 300 do not fit in a byte; they show that port numbers are kept whole, unlike the
    // domain in the link state records.
    sw().set("Oper.Steering.Entry.7.DefaultOutPort", "260");
    sw().set("Oper.Steering.Entry.7.FirstInPort", "260");
    sw().set("Oper.Steering.Entry.7.InPort.260.OutPort", "300");
    sw().set("Oper.Steering.Entry.7.NextInPort.260", "3");
    // One ingress port with several egress ports gives one route for each distinct one: the second
    // 5 is dropped, which leaves 5, 7 and 9 in the order of their first appearance.
    sw().set("Oper.Steering.Entry.7.InPort.3.OutPort", "5/7/5/9");
    sw().fail("Oper.Steering.Entry.7.NextInPort.3", kEndOfList);
    sw().set("Oper.Steering.NextTableEntry.7", "9");
    sw().set("Oper.Steering.Entry.9.DefaultOutPort", "2");
    // A domain without ingress ports stays in the table, with no routes and a null pointer.
    sw().fail("Oper.Steering.Entry.9.FirstInPort", kEndOfList);
    sw().fail("Oper.Steering.NextTableEntry.9", kEndOfList);
    connect();
    fabric.clearLog();

    int count = -1;
    ZEL_STEERING_T* entries = nullptr;
    ASSERT_EQ(zel_rtGetSteeringTable(handle, &count, &entries), ZEL_SUCCESS);
    // Three entries are walked, and the own domain is left out of the count.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[0].RemoteDomainID, 7);
    EXPECT_EQ(entries[0].DefaultPortNo, 260);
    // One route from port 260 and three from port 3.
    ASSERT_EQ(entries[0].RouteCount, 4);
    // The routes follow the two entries in the same block, so the skipped entry leaves no gap and
    // one release frees everything.
    EXPECT_EQ(entries[0].Routes, reinterpret_cast<ZEL_PORT_ROUTE_T*>(entries + 2));
    const int expected[4][2] = {{260, 300}, {3, 5}, {3, 7}, {3, 9}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[0].Routes[i].InPort, expected[i][0]) << i;
        EXPECT_EQ(entries[0].Routes[i].OutPort, expected[i][1]) << i;
    }
    EXPECT_EQ(entries[1].RemoteDomainID, 9);
    EXPECT_EQ(entries[1].RouteCount, 0);
    EXPECT_EQ(entries[1].Routes, nullptr);
    zel_libFreeMemory(entries);
    // The own entry is asked, but not walked.
    EXPECT_THAT(commands(), Contains("Oper.Steering.Entry." + own + ".FirstInPort"));
    EXPECT_THAT(commandsWith("Oper.Steering.Entry." + own + ".InPort"), IsEmpty());
}

TEST_F(RoutingTables, SteeringRefusesWhatItCannotHold) {
    sw().set("Oper.Steering.FirstTableEntry", "7");
    sw().set("Oper.Steering.Entry.7.DefaultOutPort", "1");
    sw().set("Oper.Steering.Entry.7.FirstInPort", "2");
    std::string egress;
    // Builds "1/2/3" and so on up to 17, one more distinct port than an ingress port can have.
    for (int port = 1; port <= 17; ++port) egress += (port > 1 ? "/" : "") + std::to_string(port);
    sw().set("Oper.Steering.Entry.7.InPort.2.OutPort", egress);
    sw().fail("Oper.Steering.Entry.7.NextInPort.2", kEndOfList);
    sw().fail("Oper.Steering.NextTableEntry.7", kEndOfList);
    connect();
    int count = -1;
    ZEL_STEERING_T* entries = reinterpret_cast<ZEL_STEERING_T*>(1);
    EXPECT_EQ(zel_rtGetSteeringTable(handle, &count, &entries), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entries, nullptr);
    // Sixteen distinct ports fit, repeats included.
    sw().set("Oper.Steering.Entry.7.InPort.2.OutPort", egress.substr(0, egress.rfind('/')) + "/16/1");
    // Cutting off "/17" and adding "/16/1" leaves eighteen numbers but sixteen distinct ports, so
    // the limit applies after the repeats are dropped.
    ASSERT_EQ(zel_rtGetSteeringTable(handle, &count, &entries), ZEL_SUCCESS);
    EXPECT_EQ(entries[0].RouteCount, 16);
    zel_libFreeMemory(entries);
    // An ingress walk whose next port is the one just asked would never end.
    sw().unscript("Oper.Steering.Entry.7.NextInPort.2");
    // Port 2 names itself as its successor, so the walk has to compare the answer with the port it
    // just asked about.
    sw().set("Oper.Steering.Entry.7.NextInPort.2", "2");
    EXPECT_EQ(zel_rtGetSteeringTable(handle, &count, &entries), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(entries, nullptr);
}

TEST_F(RoutingTables, SteeringIsRefusedOnTheBladedDirector) {
    // Has to come before connect, as the refusal below rests on what the handle learned there.
    bladedDirector();
    connect();
    fabric.clearLog();
    int count = -1;
    ZEL_STEERING_T* entries = reinterpret_cast<ZEL_STEERING_T*>(1);
    EXPECT_EQ(zel_rtGetSteeringTable(handle, &count, &entries), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    // The outputs are reset even though the call is refused before any traffic.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entries, nullptr);
    EXPECT_THAT(commands(), IsEmpty());
}

// The workers are exported: a caller that skips the public checks gets a refusal, not a crash, even when
// the table it would have written to is not empty.
TEST_F(RoutingTables, TheExportedWorkersRefuseMissingOutputs) {
    sw().set("Oper.Eport.FirstLsdbRecord", "1");
    record("1", "100000c0dd00aa01", 3, 0);
    sw().fail("Oper.Eport.NextLsdbRecord.1", kEndOfList);
    sw().set("Oper.Steering.FirstTableEntry", "7");
    sw().set("Oper.Steering.Entry.7.DefaultOutPort", "1");
    sw().fail("Oper.Steering.Entry.7.FirstInPort", kEndOfList);
    sw().fail("Oper.Steering.NextTableEntry.7", kEndOfList);
    connect();
    int count = 0;
    ZEL_LSDB_RECORD_T* records = nullptr;
    ZEL_STEERING_T* entries = nullptr;
    // These calls go to the workers directly, with one output missing at a time, so that each
    // check is tested on its own.
    EXPECT_EQ(zel_smlGetLinkStateDB(handle, nullptr, &records), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlGetLinkStateDB(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlGetSteeringTable(handle, nullptr, &entries), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlGetSteeringTable(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    ZEL_FSPF_PORT_COUNTERS_T counters{};
    // The counters parser follows the same rule for both of its pointers, the text and the record.
    EXPECT_EQ(zel_fspfCounters(&counters, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fspfCounters(nullptr, std::string(80, '0').c_str()), ZEL_ERR_INVALID_PARAMETER);
    // With their outputs they still read.
    ASSERT_EQ(zel_smlGetLinkStateDB(handle, &count, &records), ZEL_SUCCESS);
    EXPECT_EQ(count, 1);
    zel_libFreeMemory(records);
    ASSERT_EQ(zel_smlGetSteeringTable(handle, &count, &entries), ZEL_SUCCESS);
    // The same handle and the same tables now succeed, so the refusals above came from the missing
    // outputs and not from the data.
    EXPECT_EQ(count, 1);
    zel_libFreeMemory(entries);
}

}  // namespace
