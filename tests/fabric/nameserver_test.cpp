#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"

// The worker of firmware that answers only for its own domain; no such switch logs in, so the test calls it
// on a switch that would answer for all.
extern "C" ZEL_RESULT_T zel_smlGetFabricNameserverData(ZEL_SWITCH_HANDLE_T pConnection, int* recordCount,
                                                       ZEL_UNS_RECORD_T** records);

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zel::sim::NsDevice;
using zel::sim::Switch;

// Device `n` on port `port` of area `area` of the switch.
NsDevice device(Switch sw, int area, int n) {
    NsDevice d;
    d.portId = {sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.portWwn = {0x21, 0, 0, 0, 0, sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.nodeWwn = {0x20, 0, 0, 0, 0, sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.portNumber = std::to_string(area);
    d.fc4Types = std::string(62, '0') + "08";
    d.symNodeName = "host " + std::to_string(n);
    return d;
}

class NameServer : public zel::test::FabricTest {
  protected:
    NameServer() : FabricTest(1) {
        gw.setNameServerPageSize(2);
        gw.addDevice(device(gw, 1, 1));
        gw.addDevice(device(gw, 1, 2));
        gw.addDevice(device(gw, 2, 3));
        other.addDevice(device(other, 4, 1));
    }
    ZEL_RESULT_T check(ZEL_RESULT_T rc, int count, ZEL_UNS_RECORD_T* list) {
        found.assign(list, list + (list == nullptr ? 0 : count));
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return rc;
    }
    ZEL_RESULT_T fabricData() {
        int count = -1;
        ZEL_UNS_RECORD_T* list = reinterpret_cast<ZEL_UNS_RECORD_T*>(1);
        const ZEL_RESULT_T rc = zel_unsGetFabricNameserverData(handle, &count, &list);
        return check(rc, count, list);
    }
    ZEL_RESULT_T domainData(int domain, int16_t area) {
        int count = 0;
        ZEL_UNS_RECORD_T* list = nullptr;
        const ZEL_RESULT_T rc =
            zel_unsGetDomainNameserverData(handle, static_cast<ZEL_DOMAINID_T>(domain), area, &count, &list);
        return check(rc, count, list);
    }
    ZEL_RESULT_T entries(const std::vector<std::array<unsigned char, 3>>& ids) {
        int count = -1;
        ZEL_UNS_RECORD_T* list = reinterpret_cast<ZEL_UNS_RECORD_T*>(1);
        std::vector<ZEL_FCADDR_T> raw(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) std::memcpy(raw[i], ids[i].data(), 3);
        const ZEL_RESULT_T rc =
            zel_unsGetFabricNameserverEntryList(handle, raw.size(), raw.data(), &count, &list);
        return check(rc, count, list);
    }
    std::string entryKey(Switch sw, const char* pid, const char* attribute) {
        return "Oper.NameServerAll." + std::to_string(sw.domain()) + ".Entry." + pid + "." + attribute;
    }

    Switch gw = fabric.gateway();
    Switch other = fabric.at(1);
    std::vector<ZEL_UNS_RECORD_T> found;
};

TEST_F(NameServer, TheWholeFabricFromTheConnectedSwitch) {
    connect();
    fabric.clearLog();
    ASSERT_EQ(fabricData(), ZEL_SUCCESS);
    ASSERT_EQ(found.size(), 4U);
    EXPECT_EQ(std::memcmp(found[0].SwitchName, gw.wwn().data(), 8), 0);
    EXPECT_EQ(std::memcmp(found[3].SwitchName, other.wwn().data(), 8), 0);
    EXPECT_EQ(found[2].PortId[1], 2);
    EXPECT_EQ(found[2].SwitchPort, 2);
    EXPECT_EQ(found[2].PortName[7], 3);
    EXPECT_EQ(found[2].NodeName[0], 0x20);
    EXPECT_EQ(found[0].Fc4Types[31], 0x08);
    EXPECT_STREQ(found[0].SymbolicPortName, "");
    EXPECT_STREQ(found[1].SymbolicNodeName, "host 2");
    EXPECT_EQ(found[3].PortType, ZEL_PORTTYPE_N);
    // The entry list continues after the last address of a page that ends with ",".
    const std::string list = "Oper.NameServerAll." + std::to_string(gw.domain()) + ".NsEntryList.0";
    char second[8];
    std::snprintf(second, sizeof second, "%02x0102", gw.domain());
    EXPECT_THAT(commands(), Contains(list + "." + second));
    // Nothing but the connected switch is asked.
    EXPECT_THAT(other.commands(), IsEmpty());
}

TEST_F(NameServer, OlderFirmwareAsksEverySwitchOverALoginOfItsOwn) {
    connect();
    fabric.clearLog();
    int count = -1;
    ZEL_UNS_RECORD_T* list = nullptr;
    ASSERT_EQ(zel_smlGetFabricNameserverData(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(check(ZEL_SUCCESS, count, list), ZEL_SUCCESS);
    ASSERT_EQ(found.size(), 4U);
    EXPECT_EQ(found[3].PortId[0], other.domain());
    EXPECT_THAT(other.commands(),
                Contains("Oper.NameServerAll." + std::to_string(other.domain()) + ".NsEntryList.0"));
    EXPECT_TRUE(zel::test::eventually([&] { return other.sessionCount() == 0; }));

    // A failure on the other switch is the result, and its login is closed all the same.
    char pid[7];
    std::snprintf(pid, sizeof pid, "%02x0401", other.domain());
    other.fail(entryKey(other, pid, "PortType"), 4);
    list = reinterpret_cast<ZEL_UNS_RECORD_T*>(1);
    EXPECT_EQ(zel_smlGetFabricNameserverData(handle, &count, &list), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(check(ZEL_ERR_BAD_SML_CMD, count, list), ZEL_ERR_BAD_SML_CMD);
    EXPECT_TRUE(zel::test::eventually([&] { return other.sessionCount() == 0; }));
}

TEST_F(NameServer, ADomainOrOneAreaOfIt) {
    connect();
    ASSERT_EQ(domainData(gw.domain(), 1), ZEL_SUCCESS);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[1].PortId[2], 2);
    ASSERT_EQ(domainData(other.domain(), -1), ZEL_SUCCESS);
    EXPECT_EQ(found.size(), 1U);
    ASSERT_EQ(domainData(77, -1), ZEL_SUCCESS);
    EXPECT_THAT(found, IsEmpty());

    int count = 0;
    ZEL_UNS_RECORD_T* records = nullptr;
    ASSERT_EQ(zel_unsGetSwitchNameserverData(handle, &count, &records), ZEL_SUCCESS);
    EXPECT_EQ(count, 3);
    zel_libFreeMemory(records);

    fabric.clearLog();
    EXPECT_EQ(domainData(gw.domain(), 256), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(domainData(gw.domain(), -2), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_unsGetDomainNameserverData(handle, 1, -1, nullptr, &records), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_unsGetSwitchNameserverData(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(NameServer, EntriesThatAreLeftOutOrFailTheList) {
    NsDevice unknownPort = device(gw, 3, 9);
    unknownPort.portNumber = "Unknown";
    unknownPort.fabricPortName = {0x21, 0x05, 0, 0, 0, 0, 0, 1};
    gw.addDevice(unknownPort);
    NsDevice underivable = device(gw, 3, 10);
    underivable.portNumber = "Unknown";
    underivable.fabricPortName = {0x50, 0x05, 0, 0, 0, 0, 0, 1};
    gw.addDevice(underivable);
    connect();
    const auto own = [&](uint8_t area, uint8_t port) {
        return std::array<unsigned char, 3>{gw.domain(), area, port};
    };
    // An entry the switch cannot decode (not registered) and a domain outside the fabric are left out.
    ASSERT_EQ(entries({own(1, 1), own(7, 7), {77, 0, 1}, own(3, 9), own(3, 10)}), ZEL_SUCCESS);
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0].SwitchPort, 1);
    EXPECT_EQ(found[1].SwitchPort, 5);
    EXPECT_EQ(found[2].SwitchPort, -1);

    ASSERT_EQ(entries({}), ZEL_SUCCESS);
    EXPECT_THAT(found, IsEmpty());
    int count = 0;
    ZEL_UNS_RECORD_T* records = nullptr;
    EXPECT_EQ(zel_unsGetFabricNameserverEntryList(handle, 2, nullptr, &count, &records),
              ZEL_ERR_INVALID_PARAMETER);

    char pid[7];
    std::snprintf(pid, sizeof pid, "%02x0101", gw.domain());
    struct Case {
        const char* attribute;
        const char* value;
        ZEL_RESULT_T rc;
    } cases[] = {
        {"FC4TypeBitMap", "0008", ZEL_ERR_INVALID_RESPONSE},
        {"PortWwn", "21", ZEL_ERR_INVALID_RESPONSE},
        {"PortNumber", "port", ZEL_ERR_INVALID_RESPONSE},
    };
    for (const Case& c : cases) {
        gw.answers(entryKey(gw, pid, c.attribute), {zel::sim::Answer::of(c.value)});
        EXPECT_EQ(entries({own(1, 1), own(1, 2)}), c.rc) << c.attribute;
    }
    gw.fail(entryKey(gw, pid, "COSList"), 4);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(entries({own(1, 1)}), ZEL_ERR_BAD_SML_CMD);
    // The refused key's place in the entry's ten.
    EXPECT_TRUE(trace.has("Failed parsing (5)"));
    EXPECT_TRUE(trace.has("Call failed, forcing record count to 0."));
}

TEST_F(NameServer, RefusedInTransparentMode) {
    gw.set("Config.Switch.TransparentMode", "True");
    connect();
    fabric.clearLog();
    int count = 0;
    ZEL_UNS_RECORD_T* records = nullptr;
    ZEL_UNS_STATISTICS_T stats{};
    EXPECT_EQ(zel_unsGetFabricNameserverData(handle, &count, &records), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_unsGetNsStatistics(handle, &stats), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(NameServer, VisibilityListPageByPage) {
    NsDevice host = device(gw, 1, 1);
    host.portWwn = {0x21, 0, 0, 0, 0, 0, 0, 0x42};
    host.visible = {{0x50, 0, 0, 0, 0, 0, 0, 1}, {0x50, 0, 0, 0, 0, 0, 0, 2}, {0x50, 0, 0, 0, 0, 0, 0, 3}};
    gw.addDevice(host);
    connect();
    fabric.clearLog();
    int count = 0;
    ZEL_WWN_T* wwns = nullptr;
    ASSERT_EQ(zel_unsGetVisibilityList(handle, host.portWwn.data(), &count, &wwns), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(wwns[2][7], 3);
    zel_libFreeMemory(wwns);
    EXPECT_THAT(commands(),
                ElementsAre("Oper.NameServer.PortWwn.2100000000000042.VisibilityList.99",
                            "Oper.NameServer.PortWwn.2100000000000042.VisibilityList.99.5000000000000002"));

    const std::string first = "Oper.NameServer.PortWwn.2100000000000042.VisibilityList.99";
    gw.fail(first, 4);
    wwns = reinterpret_cast<ZEL_WWN_T*>(1);
    EXPECT_EQ(zel_unsGetVisibilityList(handle, host.portWwn.data(), &count, &wwns),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(wwns, nullptr);
    gw.unscript(first);
    gw.answers(first, {zel::sim::Answer::of("5000000000000001,50")});
    EXPECT_EQ(zel_unsGetVisibilityList(handle, host.portWwn.data(), &count, &wwns), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(wwns, nullptr);
}

TEST_F(NameServer, DeviceStatesEachWithItsOwnResult) {
    NsDevice loggedOut = device(gw, 1, 7);
    loggedOut.loggedIn = false;
    loggedOut.scnRegistered = true;
    gw.addDevice(loggedOut);
    NsDevice cut = device(gw, 1, 8);
    gw.addDevice(cut);
    gw.answers("Oper.NameServer.PortWwn." + zel::sim::wwnText(cut.portWwn) + ".DeviceState",
               {zel::sim::Answer::of("True")});
    connect();
    ZEL_WWN_T devices[4];
    std::memcpy(devices[0], device(gw, 1, 1).portWwn.data(), 8);
    std::memcpy(devices[1], "\x21\x00\x00\x00\x00\x00\x00\x99", 8);
    std::memcpy(devices[2], loggedOut.portWwn.data(), 8);
    std::memcpy(devices[3], cut.portWwn.data(), 8);
    ZEL_UNS_DEVICE_STATE_T states[4];
    for (ZEL_UNS_DEVICE_STATE_T& state : states) {
        state.PlogidNS = static_cast<ZEL_BOOLEAN_T>(7);
        state.ScnReg = static_cast<ZEL_BOOLEAN_T>(7);
    }
    ZEL_RESULT_T results[4];
    ASSERT_EQ(zel_unsGetNsDeviceState(handle, devices, 4, states, results), ZEL_SUCCESS);
    EXPECT_THAT(results,
                ElementsAre(ZEL_SUCCESS, ZEL_ERR_BAD_SML_CMD, ZEL_SUCCESS, ZEL_ERR_INVALID_RESPONSE));
    EXPECT_EQ(states[0].PlogidNS, ZEL_TRUE);
    EXPECT_EQ(states[0].ScnReg, ZEL_FALSE);
    EXPECT_EQ(states[2].PlogidNS, ZEL_FALSE);
    EXPECT_EQ(states[2].ScnReg, ZEL_TRUE);
    // A failed device keeps what the caller left, its name excepted.
    EXPECT_EQ(states[1].PlogidNS, 7);
    EXPECT_EQ(states[3].ScnReg, 7);
    EXPECT_EQ(states[1].PortName[7], 0x99);

    fabric.clearLog();
    EXPECT_EQ(zel_unsGetNsDeviceState(handle, devices, 0, states, results), ZEL_SUCCESS);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_unsGetNsDeviceState(handle, devices, 1, states, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(NameServer, StatisticsReadAsUnsignedCountersOfAWholeLayout) {
    connect();
    gw.set("Oper.NameServer.Statistics",
           "0000002a 00000001 00000002 00000003 00000004 00000005 80000000 00000007 00000008 ffffffff");
    ZEL_UNS_STATISTICS_T stats{};
    ASSERT_EQ(zel_unsGetNsStatistics(handle, &stats), ZEL_SUCCESS);
    EXPECT_EQ(stats.Requests, 42U);
    EXPECT_EQ(stats.Rejects, 5U);
    EXPECT_EQ(stats.RSCNsSent, 0x80000000U);
    EXPECT_EQ(stats.SwRSCNsRcvd, 4294967295U);
    // One character short of the last field: nothing changes.
    gw.set("Oper.NameServer.Statistics",
           "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 0000000");
    EXPECT_EQ(zel_unsGetNsStatistics(handle, &stats), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(stats.Requests, 42U);
    gw.fail("Oper.NameServer.Statistics", 4);
    EXPECT_EQ(zel_unsGetNsStatistics(handle, &stats), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(stats.Requests, 42U);
    EXPECT_EQ(zel_unsGetNsStatistics(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

}  // namespace
