// What a handle tells and changes about its switch: slot count, operating mode, firmware bytes and the
// switch's IP address, also as the switch itself reports a new one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
#include "support/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using zel::sim::Answer;
using zel::sim::kPassword;
using zel::sim::kUser;

sockaddr_storage ipv4(const char* text) {
    sockaddr_storage address{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    inet_pton(AF_INET, text, &v4->sin_addr);
    return address;
}

std::string hostOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    }
    return text;
}

int portOf(const sockaddr_storage& address) {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

class Accessors : public zel::test::FabricTest {
  protected:
    Accessors() : FabricTest(1) {}

    ZEL_SWITCH_HANDLE_T inband() {
        ZEL_SWITCH_HANDLE_T remote = nullptr;
        EXPECT_EQ(zel_FabricConnect(handle, fabric.at(1).wwn().data(), kUser, kPassword, &remote),
                  ZEL_SUCCESS);
        return remote;
    }
};

TEST_F(Accessors, SlotCountIsAskedOnlyOfABladedSwitchAndKept) {
    connect();
    fabric.clearLog();
    int slots = 0;
    ASSERT_EQ(zel_connGetSlotCount(handle, &slots), ZEL_SUCCESS);
    EXPECT_EQ(slots, 1);
    EXPECT_THAT(commands(), ElementsAre());
    disconnect();

    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.BladedFeature", "True");
    sw.answers("Oper.Chassis.0.MaxSlots", {Answer::of("0"), Answer::of("0x10")});
    connect();
    fabric.clearLog();
    // A count of 0 is handed out but not kept.
    ASSERT_EQ(zel_connGetSlotCount(handle, &slots), ZEL_SUCCESS);
    EXPECT_EQ(slots, 0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(zel_connGetSlotCount(handle, &slots), ZEL_SUCCESS);
        EXPECT_EQ(slots, 16);
    }
    EXPECT_THAT(commands(), ElementsAre("Oper.Chassis.0.MaxSlots", "Oper.Chassis.0.MaxSlots"));
}

TEST_F(Accessors, OperatingModeReaddressesTheSession) {
    fabric.gateway().setDomain(5);
    connect();
    // The keep-alive must reach the switch before the mode moves the session to an address this switch
    // does not have: sent there, it would come back re-routed, and the answer would teach the session
    // the switch's own address.
    ASSERT_TRUE(firstKeepAliveArrived());
    const ZEL_OPERATING_MODE_T mode = zel_connGetOperatingMode(handle);
    ASSERT_NE(mode, ZEL_OM_HARVON);
    ZEL_FCADDR_T address;
    EXPECT_EQ(zel_connSetOperatingMode(handle, ZEL_OM_HARVON), ZEL_SUCCESS);
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_THAT(address, ElementsAre(0x65, 0x00, 0x00));
    EXPECT_EQ(zel_connGetDomainID(handle), 5);
    EXPECT_EQ(zel_connSetOperatingMode(handle, ZEL_OM_HARVON), ZEL_SUCCESS);
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_THAT(address, ElementsAre(0x65, 0x00, 0x00));
    EXPECT_EQ(zel_connSetOperatingMode(handle, mode), ZEL_SUCCESS);
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_THAT(address, ElementsAre(0x05, 0x00, 0x00));
}

TEST_F(Accessors, FirmwareVersionFillsTheBufferItIsGiven) {
    fabric.gateway().set("Oper.Switch.ActiveVer", "V6.6.1.0");
    connect();
    unsigned char version[8];
    std::memset(version, 0xEE, sizeof version);
    ASSERT_EQ(zel_connGetFWVersion(handle, version, 3), ZEL_SUCCESS);
    EXPECT_THAT(version, ElementsAre(6, 6, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE));
    ASSERT_EQ(zel_connGetFWVersion(handle, version, sizeof version), ZEL_SUCCESS);
    EXPECT_THAT(version, ElementsAre(6, 6, 1, 0, 0, 0, 0, 0));
}

TEST_F(Accessors, OnlyTheDirectHandleMovesTheSwitchsAddress) {
    connect();
    ZEL_SWITCH_HANDLE_T remote = inband();
    ASSERT_NE(remote, nullptr);
    const sockaddr_storage before = zel_connGetIPAddr(handle);
    ASSERT_EQ(hostOf(before), fabric.address());
    EXPECT_EQ(zel_connSetIPAddr(remote, ipv4("127.61.2.3")), ZEL_SUCCESS);
    EXPECT_EQ(hostOf(zel_connGetIPAddr(handle)), fabric.address());

    sockaddr_storage other{};
    other.ss_family = AF_INET6;
    EXPECT_EQ(zel_connSetIPAddr(handle, other), ZEL_ERR_INVALID_IPADDRESS);
    EXPECT_EQ(hostOf(zel_connGetIPAddr(handle)), fabric.address());

    EXPECT_EQ(zel_connSetIPAddr(handle, ipv4("127.61.2.3")), ZEL_SUCCESS);
    const sockaddr_storage after = zel_connGetIPAddr(handle);
    EXPECT_EQ(hostOf(after), "127.61.2.3");
    EXPECT_EQ(portOf(after), portOf(before));
    // The in-band handle is carried by the same link, so it reports the same address.
    EXPECT_EQ(hostOf(zel_connGetIPAddr(remote)), "127.61.2.3");
    EXPECT_EQ(zel_connSetIPAddr(handle, before), ZEL_SUCCESS);
    EXPECT_EQ(zel_Disconnect(remote), ZEL_SUCCESS);
}

// After a network change the session asks for the switch's address and takes one of the link's family.
TEST_F(Accessors, ANetworkChangeTakesTheReportedAddressOfTheLinksFamily) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.answers("Config.System.IPAddress",
               {Answer::of("2-20010db8000000000000000000000001"), Answer::of("1-7f3d0203")});
    sw.set("Oper.Switch.Colour", "Plum");
    zel::sim::Event change;
    change.code = ZEL_EVENT_NETWORK_CFG_CHANGE;
    const auto asked = [&] {
        int count = 0;
        for (const std::string& command : commands()) count += command == "Config.System.IPAddress" ? 1 : 0;
        return count;
    };
    const auto flush = [&] {
        // The session's queue is worked in order: once this is answered, so is the address query.
        char* value = nullptr;
        EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
        zel_libFreeMemory(value);
    };
    ASSERT_EQ(sw.push(change), 1);
    ASSERT_TRUE(fabric.waitFor([&] { return asked() == 1; }));
    flush();
    EXPECT_EQ(hostOf(zel_connGetIPAddr(handle)), fabric.address());

    ASSERT_EQ(sw.push(change), 1);
    ASSERT_TRUE(fabric.waitFor([&] { return asked() == 2; }));
    flush();
    const sockaddr_storage after = zel_connGetIPAddr(handle);
    EXPECT_EQ(after.ss_family, AF_INET);
    EXPECT_EQ(hostOf(after), "127.61.2.3");
    EXPECT_EQ(portOf(after), 5000);
}

// A missing output is refused rather than written through, at every layer a service or the session
// itself asks.
TEST_F(Accessors, MissingOutputsAreRefused) {
    connect();
    ZEL_SESSION_T* session = handle->session;
    ZEL_COMAGENT_T* agent = session->agent;
    const std::vector<std::pair<const char*, std::function<ZEL_RESULT_T()>>> calls = {
        {"zel_connGetFCAddr", [&] { return zel_connGetFCAddr(handle, nullptr); }},
        {"zel_connGetWWN", [&] { return zel_connGetWWN(handle, nullptr); }},
        {"zel_connGetFWVersion", [&] { return zel_connGetFWVersion(handle, nullptr, 5); }},
        {"zel_connGetSlotCount", [&] { return zel_connGetSlotCount(handle, nullptr); }},
        {"zel_connIsRegisteredForEvent",
         [&] { return zel_connIsRegisteredForEvent(handle, ZEL_EVENT_PORT_STATE_CHANGE, nullptr); }},
        {"zel_sessionGetConnectionCount", [&] { return zel_sessionGetConnectionCount(session, nullptr); }},
        {"zel_sessionGetIsProxy", [&] { return zel_sessionGetIsProxy(session, nullptr); }},
        {"zel_sessionGetStatus", [&] { return zel_sessionGetStatus(session, nullptr); }},
        {"zel_sessionGetFeatures", [&] { return zel_sessionGetFeatures(session, nullptr); }},
        {"zel_sessionUpdateFCAddr", [&] { return zel_sessionUpdateFCAddr(session, nullptr); }},
        {"zel_sessionGetIPAddr", [&] { return zel_sessionGetIPAddr(session, nullptr); }},
        {"zel_agentFindSession", [&] { return zel_agentFindSession(agent, session->switchName, nullptr); }},
        {"zel_FindSessionBySeqNumber", [&] { return zel_FindSessionBySeqNumber(agent, 3, nullptr); }},
        {"zel_agentGetSessionCount", [&] { return zel_agentGetSessionCount(agent, nullptr); }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(call(), ZEL_ERR_INVALID_PARAMETER) << name;
    int count = 0;
    EXPECT_EQ(zel_sessionGetConnectionCount(session, &count), ZEL_SUCCESS);
    EXPECT_EQ(count, 1);
}

}  // namespace
