#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/zel_listbounds.h"
#include "support/fabric_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using zel::sim::Switch;

constexpr uint32_t kMsSendError = 141;  // the switch could not ask the port's own switch

std::string d(Switch sw) {
    return std::to_string(sw.domain());
}

// The WWN of port `port` of domain `domain`, as these tests write them.
std::string portWwn(int domain, int port) {
    char text[17];
    std::snprintf(text, sizeof text, "2000000000%02x00%02x", domain, port);
    return text;
}

class FabricObjectsRead : public zel::test::FabricTest {
  protected:
    FabricObjectsRead() : FabricTest(1) {
        Switch gw = fabric.gateway();
        gw.setRevision(0x09070200);
        gw.set("Oper.Switch.ActiveVer", "V9.7.2.0.196");
        ports(gw, 1);
        ports(fabric.at(1), 2);
    }
    // The gateway answers the port keys of every domain.
    void ports(Switch sw, int count) {
        Switch gw = fabric.gateway();
        const std::string at = "Oper.TopologyAll." + d(sw) + ".";
        gw.set(at + "PortEntries", std::to_string(count));
        for (int i = 0; i < count; ++i) {
            const std::string port = at + "Entry." + std::to_string(i) + ".";
            gw.set(port + "PortWwn", portWwn(sw.domain(), i));
            gw.set(port + "PortNumber", std::to_string(i + 10));
            gw.set(port + "PortState", "Online");
            gw.set(port + "PortType", "E");
            gw.set(port + "RemotePortList", "");
        }
    }
    ZEL_FCS_FABRIC_T* readFabric(ZEL_RESULT_T expected) {
        ZEL_FCS_FABRIC_T* out = reinterpret_cast<ZEL_FCS_FABRIC_T*>(1);
        EXPECT_EQ(zel_fcsGetFCSFabric(handle, &out), expected);
        if (expected != ZEL_SUCCESS) {
            EXPECT_EQ(out, nullptr);
        }
        return out;
    }
};

TEST_F(FabricObjectsRead, TheWholeFabricInAFewBatchedQueries) {
    Switch gw = fabric.gateway();
    Switch other = fabric.at(1);
    const std::string remote = "Oper.TopologyAll." + d(other) + ".Entry.1.RemotePortList";
    gw.set(remote, "1000000000000001,1000000000000002,");
    gw.set(remote + ".2", "1000000000000003");
    connect();
    fabric.clearLog();
    ZEL_FCS_FABRIC_T* built = readFabric(ZEL_SUCCESS);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(std::memcmp(zel_FCSFabricName(built), gw.wwn().data(), 8), 0);
    ASSERT_EQ(zel_FCSFabricSwitchesCount(built), 2);

    ZEL_FCS_SWITCH_ELEMENT_T* own = zel_FCSFabricSwitchByIndex(built, 0);
    EXPECT_EQ(zel_FCSSwitchElementDomainID(own), gw.domain());
    EXPECT_EQ(std::memcmp(zel_FCSSwitchElementWWNN(own), gw.wwn().data(), 8), 0);
    EXPECT_EQ(zel_FCSSwitchElementMgmtHostname(own), "sw" + d(gw));
    ASSERT_EQ(zel_FCSSwitchElementPortsCount(own), 1);

    ZEL_FCS_SWITCH_ELEMENT_T* sw = zel_FCSFabricSwitchByWWNN(built, other.wwn().data());
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(zel_FCSSwitchElementMgmtID(sw)[0], other.domain());
    EXPECT_STREQ(zel_FCSSwitchElementIPv4MgmtAddr(sw), ("10.0.0." + d(other)).c_str());
    ASSERT_EQ(zel_FCSSwitchElementPortsCount(sw), 2);
    ZEL_FCS_PORT_ELEMENT_T* port = zel_FCSSwitchElementPortByPortNo(sw, 11);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(zel_FCSPortElementState(port), ZEL_PS_ONLINE);
    EXPECT_EQ(zel_FCSPortElementType(port), ZEL_PORTTYPE_E);
    // The list continued after the two WWNs of the first answer.
    ASSERT_EQ(zel_FCSPortElementRemotePortsCount(port), 3);
    EXPECT_EQ(zel_FCSPortElementRemotePortByIndex(port, 2)[7], 3);
    EXPECT_EQ(zel_FCSPortElementRemotePortsCount(zel_FCSSwitchElementPortByIndex(sw, 0)), 0);
    zel_FCSFabricDestroy(built);

    const std::vector<std::string> sent = commands();
    const std::vector<std::string> head(sent.begin(), sent.begin() + 8);
    const std::string own6 = "Oper.Fabric.Entry." + d(gw) + ".";
    EXPECT_THAT(head, ElementsAre("Oper.Switch.WhoIsPrincipal", "Oper.Eport.LsdbRecordList.255", own6 + "WWN",
                                  "Oper.TopologyAll." + d(gw) + ".PortEntries", own6 + "SymNodeName",
                                  own6 + "NodeIPAddress", own6 + "NodeIPv6Address", own6 + "NodeHostname"));
    EXPECT_THAT(sent, Contains(remote + ".2"));
    // No switch is asked but the connected one.
    EXPECT_THAT(other.commands(), IsEmpty());
}

TEST_F(FabricObjectsRead, AFabricLeftWithOneSwitchIsReadFromTheFirstQueryAlone) {
    Switch gw = fabric.gateway();
    Switch other = fabric.at(1);
    // The other switch is out of reach, and domain 77 has no record.
    gw.set("Oper.Eport.LsdbRecordList.255", d(gw) + "," + d(other) + ",77");
    gw.set("Oper.Eport.LsdbRecord." + d(other) + ".Hops", "255");
    gw.set("Oper.Fabric.Entry." + d(gw) + ".NodeIPAddress", "fe80::1234:5678:9abc");
    connect();
    fabric.clearLog();
    ZEL_FCS_FABRIC_T* built = readFabric(ZEL_SUCCESS);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(zel_FCSFabricSwitchesCount(built), 1);
    ZEL_FCS_SWITCH_ELEMENT_T* own = zel_FCSFabricSwitchByIndex(built, 0);
    EXPECT_EQ(zel_FCSSwitchElementDomainID(own), gw.domain());
    EXPECT_EQ(zel_FCSSwitchElementPortsCount(own), 1);
    // Longer than an IPv4 address can be: left empty, the rest still read.
    EXPECT_STREQ(zel_FCSSwitchElementIPv4MgmtAddr(own), "");
    EXPECT_EQ(zel_FCSSwitchElementMgmtHostname(own), "sw" + d(gw));
    EXPECT_EQ(zel_FCSFabricSwitchByDomainID(built, other.domain()), nullptr);
    zel_FCSFabricDestroy(built);
    for (const std::string& command : commands()) {
        EXPECT_NE(command, "Oper.Fabric.Entry." + d(other) + ".WWN");
        EXPECT_NE(command, "Oper.Fabric.Entry.77.WWN");
    }
    EXPECT_THAT(commands(), Contains("Oper.TopologyAll." + d(gw) + ".Entry.0.RemotePortList"));
}

TEST_F(FabricObjectsRead, PortFieldsTheSwitchCouldNotFetchKeepTheirDefaults) {
    Switch gw = fabric.gateway();
    const std::string port = "Oper.TopologyAll." + d(gw) + ".Entry.0.";
    gw.fail(port + "PortWwn", kMsSendError);
    gw.fail(port + "RemotePortList", kMsSendError);
    connect();
    ZEL_FCS_FABRIC_T* built = readFabric(ZEL_SUCCESS);
    ASSERT_NE(built, nullptr);
    ZEL_FCS_PORT_ELEMENT_T* first = zel_FCSSwitchElementPortByIndex(zel_FCSFabricSwitchByIndex(built, 0), 0);
    const unsigned char zero[8] = {};
    EXPECT_EQ(std::memcmp(zel_FCSPortElementWWPN(first), zero, 8), 0);
    EXPECT_EQ(zel_FCSPortElementPortNo(first), 10);
    EXPECT_EQ(zel_FCSPortElementRemotePortsCount(first), -1);
    zel_FCSFabricDestroy(built);

    // Any other refusal, a count no switch holds or a remote list that does not move fails it all.
    gw.fail(port + "PortState", 4);
    readFabric(ZEL_ERR_BAD_SML_CMD);
    gw.unscript(port + "PortState");
    gw.set("Oper.TopologyAll." + d(gw) + ".PortEntries", "65536");
    readFabric(ZEL_ERR_INVALID_RESPONSE);
    // More ports than a switch has: none of them is asked.
    gw.set("Oper.TopologyAll." + d(gw) + ".PortEntries", std::to_string(zel::most::kSwitchPorts + 1));
    fabric.clearLog();
    readFabric(ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(commands(), Not(Contains("Oper.TopologyAll." + d(gw) + ".Entry.0.PortWwn")));
    ports(gw, 1);
    gw.unscript(port + "RemotePortList");
    gw.set(port + "RemotePortList", "1000000000000001,");
    gw.set(port + "RemotePortList.1", ",");
    readFabric(ZEL_ERR_INVALID_RESPONSE);
}

TEST_F(FabricObjectsRead, SwitchesOfTheCallersDomainsEachGetTheirOwnAnswers) {
    Switch gw = fabric.gateway();
    Switch other = fabric.at(1);
    connect();
    fabric.clearLog();
    const uint16_t domains[] = {other.domain(), gw.domain(), other.domain()};
    ZEL_FCS_SWLIST_T* list = nullptr;
    ASSERT_EQ(zel_fcsGetFCSSwList(handle, 3, domains, &list), ZEL_SUCCESS);
    ASSERT_EQ(zel_FCSSwListSwitchesCount(list), 3);
    // A domain given twice fills both of its elements.
    for (int16_t i : {0, 2}) {
        ZEL_FCS_SWITCH_ELEMENT_T* sw = zel_FCSSwListSwitchByIndex(list, i);
        EXPECT_EQ(std::memcmp(zel_FCSSwitchElementWWNN(sw), other.wwn().data(), 8), 0) << i;
        EXPECT_EQ(zel_FCSSwitchElementPortsCount(sw), 2) << i;
    }
    zel_FCSSwListDestroy(list);
    EXPECT_THAT(commands(), Contains("Oper.TopologyAll." + d(other) + ".Entry.1.PortWwn"));

    // None: an empty list and no traffic.
    fabric.clearLog();
    ASSERT_EQ(zel_fcsGetFCSSwList(handle, 0, nullptr, &list), ZEL_SUCCESS);
    EXPECT_EQ(zel_FCSSwListSwitchesCount(list), 0);
    zel_FCSSwListDestroy(list);
    EXPECT_THAT(commands(), IsEmpty());

    // A domain not in the fabric, and counts or pointers that cannot be.
    const uint16_t unknown[] = {gw.domain(), 77};
    list = reinterpret_cast<ZEL_FCS_SWLIST_T*>(1);
    EXPECT_EQ(zel_fcsGetFCSSwList(handle, 2, unknown, &list), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(list, nullptr);
    list = reinterpret_cast<ZEL_FCS_SWLIST_T*>(1);
    EXPECT_EQ(zel_fcsGetFCSSwList(handle, 32768, unknown, &list), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(zel_fcsGetFCSSwList(handle, 1, nullptr, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetFCSSwList(handle, 1, unknown, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(FabricObjectsRead, OlderFirmwareIsRefusedBeforeAnyCheck) {
    fabric.gateway().set("Oper.Switch.ActiveVer", "V9.7.2.0.195");
    connect();
    fabric.clearLog();
    EXPECT_EQ(zel_fcsGetFCSFabric(handle, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    ZEL_FCS_SWLIST_T* list = reinterpret_cast<ZEL_FCS_SWLIST_T*>(1);
    EXPECT_EQ(zel_fcsGetFCSSwList(handle, 0, nullptr, &list), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(list, reinterpret_cast<ZEL_FCS_SWLIST_T*>(1));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
