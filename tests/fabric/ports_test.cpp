#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/zel_query.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using zel::sim::Switch;

using zel::sim::smlerr::kEndOfList;

// A port's keys as a switch answers them.
void seedPort(Switch sw, int port, const std::string& wwn, const std::string& gbic) {
    const std::string at = "Oper.UserPort.0." + std::to_string(port) + ".";
    sw.set(at + "WWN", wwn);
    sw.set(at + "PortID", "0" + std::to_string(sw.domain()) + "0" + std::to_string(port) + "00");
    sw.set(at + "RunningType", "F");
    sw.set(at + "OperState", "Online");
    sw.set(at + "GBICType", gbic);
    sw.set(at + "MediaModuleType", "XFP");
}

class Ports : public zel::test::FabricTest {
  protected:
    Ports() : FabricTest(2) {}

    void seedSwitch(Switch sw) {
        sw.set("Oper.Switch.MaxPorts", "2");
        seedPort(sw, 0, "2000" + zel::sim::wwnText(sw.wwn()).substr(4), "SFPWithSerialID");
        seedPort(sw, 1, "2001" + zel::sim::wwnText(sw.wwn()).substr(4), "NotInstalled");
    }
    // Reads the port list of `sw`; a failure must leave nothing behind.
    ZEL_RESULT_T read(Switch sw) {
        int count = -1;
        ZEL_FCS_PORT_T* list = reinterpret_cast<ZEL_FCS_PORT_T*>(1);
        const ZEL_RESULT_T rc = zel_fcsGetPortList(handle, sw.wwn().data(), &count, &list);
        ports.assign(list, list + (list == nullptr ? 0 : count));
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return rc;
    }
    // No temporary login is left on any in-band switch.
    bool noTemporaryLogins() {
        return zel::test::eventually(
            [&] { return fabric.at(1).sessionCount() + fabric.at(2).sessionCount() == 0; });
    }

    std::vector<ZEL_FCS_PORT_T> ports;
};

TEST_F(Ports, TheConnectedSwitchAnswersItselfWithSixKeysAPort) {
    seedSwitch(fabric.gateway());
    connect();
    fabric.clearLog();
    ASSERT_EQ(read(fabric.gateway()), ZEL_SUCCESS);
    ASSERT_EQ(ports.size(), 2U);
    EXPECT_EQ(ports[0].PortNo, 0);
    EXPECT_EQ(ports[1].PortNo, 1);
    EXPECT_EQ(ports[0].PortName[0], 0x20);
    EXPECT_EQ(ports[1].PortName[1], 0x01);
    EXPECT_EQ(ports[1].PortID[2], 0x00);
    EXPECT_EQ(ports[1].PortID[1], 0x01);
    EXPECT_EQ(ports[0].Type, ZEL_PORTTYPE_F);
    EXPECT_EQ(ports[0].State, ZEL_PS_ONLINE);
    // The media module's own type, unless no transceiver is installed.
    EXPECT_EQ(ports[0].ModuleType, ZEL_PMT_XFP);
    EXPECT_EQ(ports[1].ModuleType, ZEL_PMT_NOT_INSTALLED);
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Switch.MaxPorts", "Oper.UserPort.0.0.WWN", "Oper.UserPort.0.0.PortID",
                            "Oper.UserPort.0.0.RunningType", "Oper.UserPort.0.0.OperState",
                            "Oper.UserPort.0.0.GBICType", "Oper.UserPort.0.0.MediaModuleType",
                            "Oper.UserPort.0.1.WWN", "Oper.UserPort.0.1.PortID",
                            "Oper.UserPort.0.1.RunningType", "Oper.UserPort.0.1.OperState",
                            "Oper.UserPort.0.1.GBICType", "Oper.UserPort.0.1.MediaModuleType"));
    EXPECT_EQ(fabric.gateway().sessionCount(), 1);
}

TEST_F(Ports, AnotherSwitchIsReachedInBandForTheCallOnly) {
    seedSwitch(fabric.at(2));
    connect();
    fabric.clearLog();
    ASSERT_EQ(read(fabric.at(2)), ZEL_SUCCESS);
    ASSERT_EQ(ports.size(), 2U);
    EXPECT_EQ(ports[0].PortID[0], fabric.at(2).domain());
    EXPECT_THAT(fabric.at(2).commands(), Contains("Oper.UserPort.0.1.GBICType"));
    EXPECT_THAT(fabric.gateway().commands(), Not(Contains("Oper.Switch.MaxPorts")));
    EXPECT_TRUE(noTemporaryLogins());

    // The worker's failure on the remote switch is the result, and the login is still closed.
    fabric.at(2).set("Oper.UserPort.0.1.WWN", "2001");
    EXPECT_EQ(read(fabric.at(2)), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_TRUE(noTemporaryLogins());
    fabric.at(2).fail("Oper.UserPort.0.1.OperState", 4);
    EXPECT_EQ(read(fabric.at(2)), ZEL_ERR_BAD_SML_CMD);
    EXPECT_TRUE(noTemporaryLogins());
}

TEST_F(Ports, ASwitchThatCannotBeReachedLeavesNoLoginBehind) {
    seedSwitch(fabric.at(2));
    connect();
    // The in-band login is refused, then the switch named is in no fabric.
    fabric.at(2).refuseLogins(1, zel::sim::status::kLoginRefused);
    EXPECT_EQ(read(fabric.at(2)), ZEL_ERR_INVALID_LOGIN);
    EXPECT_TRUE(ports.empty());
    EXPECT_TRUE(noTemporaryLogins());
    int count = -1;
    ZEL_FCS_PORT_T* list = reinterpret_cast<ZEL_FCS_PORT_T*>(1);
    const unsigned char stranger[8] = {0x10, 0, 0, 0, 0, 0, 0, 0x77};
    EXPECT_EQ(zel_fcsGetPortList(handle, stranger, &count, &list), ZEL_ERR_INVALID_TARGET);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(noTemporaryLogins());
    // The caller's own connection is untouched and the switch is reached again.
    EXPECT_EQ(fabric.gateway().sessionCount(), 1);
    EXPECT_EQ(read(fabric.at(2)), ZEL_SUCCESS);
    EXPECT_EQ(ports.size(), 2U);
    EXPECT_TRUE(noTemporaryLogins());
}

TEST_F(Ports, OlderFirmwareHasNoMediaModuleKey) {
    seedSwitch(fabric.gateway());
    fabric.gateway().setRevision(0x04000000);
    connect();
    ASSERT_EQ(read(fabric.gateway()), ZEL_SUCCESS);
    ASSERT_EQ(ports.size(), 2U);
    // Derived from the transceiver text alone.
    EXPECT_EQ(ports[0].ModuleType, ZEL_PMT_SFP);
    for (const std::string& command : commands()) EXPECT_THAT(command, Not(HasSubstr("MediaModuleType")));
}

TEST_F(Ports, PortCountsAndAnswersThatCannotBeRead) {
    seedSwitch(fabric.gateway());
    connect();
    struct Case {
        const char* key;
        const char* value;
        ZEL_RESULT_T rc;
        size_t ports;
    } cases[] = {
        {"Oper.Switch.MaxPorts", "0", ZEL_SUCCESS, 0},
        {"Oper.Switch.MaxPorts", "many", ZEL_ERR_INVALID_RESPONSE, 0},
        {"Oper.Switch.MaxPorts", "-1", ZEL_ERR_INVALID_RESPONSE, 0},
        // A count the switch could never hold would size the list and the query.
        {"Oper.Switch.MaxPorts", "65536", ZEL_ERR_INVALID_RESPONSE, 0},
        {"Oper.Switch.MaxPorts", "4294967297", ZEL_ERR_INVALID_RESPONSE, 0},
        {"Oper.UserPort.0.1.PortID", "port", ZEL_ERR_INVALID_RESPONSE, 0},
        {"Oper.UserPort.0.0.WWN", "2000000000000001,2000000000000002", ZEL_ERR_INVALID_RESPONSE, 0},
    };
    for (const Case& c : cases) {
        seedSwitch(fabric.gateway());
        fabric.gateway().set(c.key, c.value);
        EXPECT_EQ(read(fabric.gateway()), c.rc) << c.key << " " << c.value;
        EXPECT_EQ(ports.size(), c.ports) << c.key << " " << c.value;
    }
    // The ports are asked a batch at a time: a count the switch does not back costs one batch, in which
    // a refusal still comes before a value that cannot be read.
    seedSwitch(fabric.gateway());
    fabric.gateway().set("Oper.Switch.MaxPorts", std::to_string(zel::most::kSwitchPorts));
    fabric.gateway().set("Oper.UserPort.0.1.PortID", "port");
    fabric.clearLog();
    EXPECT_EQ(read(fabric.gateway()), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(commands().size(), 1u + 6u * zel::kEntriesAsked);

    int count = 0;
    ZEL_FCS_PORT_T* list = nullptr;
    EXPECT_EQ(zel_fcsGetPortList(handle, nullptr, &count, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetPortList(handle, fabric.gateway().wwn().data(), nullptr, &list),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetPortList(handle, fabric.gateway().wwn().data(), &count, nullptr),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetPortList(nullptr, fabric.gateway().wwn().data(), &count, &list),
              ZEL_ERR_INVALID_HANDLE);
}

class Topology : public zel::test::FabricTest {
  protected:
    Topology() : FabricTest(1) {}

    // Port 5 of `sw` by its port WWN of format 2.
    std::vector<unsigned char> portFive(Switch sw) {
        const zel::sim::Wwn node = sw.wwn();
        std::vector<unsigned char> wwn(node.begin(), node.end());
        wwn[0] = 0x20;
        wwn[1] = 0x05;
        return wwn;
    }
    void seedEntry(Switch sw, const std::string& entry, const std::string& next, bool withAddress) {
        const std::string at = "Oper.Topology.0.5.Entry." + entry + ".";
        sw.set(at + "RemotePortNumber", "12");
        sw.set(at + "RemoteNodeWwn", "10000000c9" + entry.substr(0, 6));
        sw.set(at + "RemotePortWwn", "21000000c9" + entry.substr(0, 6));
        if (withAddress) sw.set(at + "RemoteIPAddr", "10.1.2.3");
        sw.set(at + "RemotePortType", "N_Port");
        sw.set("Oper.Topology.0.5.NextRemoteEntry." + entry, next);
    }
    ZEL_RESULT_T read(Switch sw) {
        int count = -1;
        ZEL_FCS_ATTACHED_NODE_T* list = reinterpret_cast<ZEL_FCS_ATTACHED_NODE_T*>(1);
        const ZEL_RESULT_T rc = zel_fcsGetPortTopology(handle, portFive(sw).data(), &count, &list);
        nodes.assign(list, list + (list == nullptr ? 0 : count));
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return rc;
    }

    std::vector<ZEL_FCS_ATTACHED_NODE_T> nodes;
};

TEST_F(Topology, WalksTheRemoteEntriesOfAPortOfAnotherSwitch) {
    Switch sw = fabric.at(1);
    sw.set("Oper.Topology.0.5.FirstRemoteEntry", "0a0b0c");
    seedEntry(sw, "0a0b0c", "0a0b0d", true);
    seedEntry(sw, "0a0b0d", "", false);
    connect();
    ASSERT_EQ(read(sw), ZEL_SUCCESS);
    ASSERT_EQ(nodes.size(), 2U);
    EXPECT_EQ(nodes[0].PortNo, 12);
    EXPECT_EQ(nodes[0].PortID[0], 0x0a);
    EXPECT_EQ(nodes[1].PortID[2], 0x0d);
    EXPECT_EQ(nodes[0].NodeName[4], 0xc9);
    EXPECT_EQ(nodes[1].PortName[7], 0x0d);
    EXPECT_STREQ(nodes[0].MgmtAddress, "10.1.2.3");
    // An entry without an address is kept.
    EXPECT_STREQ(nodes[1].MgmtAddress, "");
    EXPECT_STREQ(nodes[1].RemotePortType, "N_Port");
    EXPECT_THAT(sw.commands(), Contains("Oper.Topology.0.5.NextRemoteEntry.0a0b0d"));
    EXPECT_TRUE(zel::test::eventually([&] { return sw.sessionCount() == 0; }));

    // A walk that fails on the remote switch closes its login as well.
    sw.fail("Oper.Topology.0.5.Entry.0a0b0d.RemotePortWwn", 4);
    EXPECT_EQ(read(sw), ZEL_ERR_BAD_SML_CMD);
    EXPECT_TRUE(zel::test::eventually([&] { return sw.sessionCount() == 0; }));
}

TEST_F(Topology, EndsFailsOrRefusesTheWalk) {
    Switch sw = fabric.gateway();
    connect();
    // Nothing attached: the end of the list, or an empty first entry.
    sw.answers("Oper.Topology.0.5.FirstRemoteEntry",
               {zel::sim::Answer::fail(kEndOfList), zel::sim::Answer::of("")});
    EXPECT_EQ(read(sw), ZEL_SUCCESS);
    EXPECT_THAT(nodes, IsEmpty());
    EXPECT_EQ(read(sw), ZEL_SUCCESS);
    EXPECT_THAT(nodes, IsEmpty());
    sw.unscript("Oper.Topology.0.5.FirstRemoteEntry");

    // A failed entry read discards what was collected.
    sw.set("Oper.Topology.0.5.FirstRemoteEntry", "0a0b0c");
    seedEntry(sw, "0a0b0c", "0a0b0d", true);
    seedEntry(sw, "0a0b0d", "", true);
    sw.fail("Oper.Topology.0.5.Entry.0a0b0d.RemotePortType", 4);
    EXPECT_EQ(read(sw), ZEL_ERR_BAD_SML_CMD);

    // An entry that names itself as the next would be asked for ever.
    seedEntry(sw, "0a0b0d", "0a0b0d", true);
    sw.unscript("Oper.Topology.0.5.Entry.0a0b0d.RemotePortType");
    EXPECT_EQ(read(sw), ZEL_ERR_INVALID_RESPONSE);

    // A port name that names no switch.
    auto before = commands().size();
    int count = 0;
    ZEL_FCS_ATTACHED_NODE_T* list = nullptr;
    const unsigned char formatOne[8] = {0x10, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(zel_fcsGetPortTopology(handle, formatOne, &count, &list), ZEL_ERR_FAILED);
    EXPECT_EQ(zel_fcsGetPortTopology(handle, nullptr, &count, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(commands().size(), before);
}

}  // namespace
