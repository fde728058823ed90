#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zel_api.h"

namespace {

const unsigned char kA[8] = {0x21, 0, 0, 0, 0, 0, 0, 1};
const unsigned char kB[8] = {0x21, 0, 0, 0, 0, 0, 0, 2};
const unsigned char kC[8] = {0x21, 0, 0, 0, 0, 0, 0, 3};

struct ListDeleter {
    void operator()(ZEL_FCS_SWLIST_T* list) const { zel_FCSSwListDestroy(list); }
};
using List = std::unique_ptr<ZEL_FCS_SWLIST_T, ListDeleter>;

TEST(FabricObjects, CountsStartUnsetAndLookupsFindTheFirstMatch) {
    List list(zel_FCSSwListCreate());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(zel_FCSSwListSwitchesCount(list.get()), -1);
    ASSERT_EQ(zel_FCSSwListSetSwitchesCount(list.get(), 0), list.get());
    EXPECT_EQ(zel_FCSSwListSwitchesCount(list.get()), 0);
    EXPECT_EQ(zel_FCSSwListSwitchByDomainID(list.get(), 0), nullptr);
    EXPECT_EQ(zel_FCSSwListSwitchByWWNN(list.get(), kA), nullptr);

    ASSERT_EQ(zel_FCSSwListSetSwitchesCount(list.get(), 2), list.get());
    ZEL_FCS_SWITCH_ELEMENT_T* second = zel_FCSSwListSwitchByIndex(list.get(), 1);
    ASSERT_NE(second, nullptr);
    // A fresh element is nil.
    EXPECT_EQ(zel_FCSSwitchElementPortsCount(second), -1);
    EXPECT_STREQ(zel_FCSSwitchElementLogicalName(second), "");
    zel_FCSSwitchElementSetDomainID(second, 5);
    EXPECT_EQ(zel_FCSSwitchElementMgmtID(second)[0], 5);
    EXPECT_EQ(zel_FCSSwitchElementMgmtID(second)[1], 0);
    zel_FCSSwitchElementSetWWNN(second, kC);
    EXPECT_EQ(zel_FCSSwListSwitchByDomainID(list.get(), 5), second);
    EXPECT_EQ(zel_FCSSwListSwitchByWWNN(list.get(), kC), second);

    ASSERT_EQ(zel_FCSSwitchElementSetPortsCount(second, 3), second);
    ZEL_FCS_PORT_ELEMENT_T* last = zel_FCSSwitchElementPortByIndex(second, 2);
    EXPECT_EQ(zel_FCSPortElementPortNo(last), -1);
    zel_FCSPortElementSetWWPN(last, kB);
    zel_FCSPortElementSetPortNo(last, 7);
    EXPECT_EQ(zel_FCSSwListSwitchByWWPN(list.get(), kB), second);
    EXPECT_EQ(zel_FCSSwListSwitchByWWPN(list.get(), kA), nullptr);
    EXPECT_EQ(zel_FCSSwitchElementPortByPortNo(second, 7), last);
    EXPECT_EQ(zel_FCSSwitchElementPortByWWPN(second, kB), last);
    EXPECT_EQ(zel_FCSSwitchElementPortByIndex(second, 3), nullptr);
    EXPECT_EQ(zel_FCSSwitchElementSetPortsCount(second, -4), second);
    EXPECT_EQ(zel_FCSSwitchElementPortsCount(second), -1);

    // Re-initialising keeps the count and the array, and empties each element.
    zel_FCSSwListReInit(list.get());
    EXPECT_EQ(zel_FCSSwListSwitchesCount(list.get()), 2);
    EXPECT_EQ(zel_FCSSwitchElementDomainID(zel_FCSSwListSwitchByIndex(list.get(), 1)), 0);
}

TEST(FabricObjects, NamesAreStoredWholeAndAddressesOnlyWhenTheyFit) {
    List list(zel_FCSSwListCreate());
    zel_FCSSwListSetSwitchesCount(list.get(), 1);
    ZEL_FCS_SWITCH_ELEMENT_T* sw = zel_FCSSwListSwitchByIndex(list.get(), 0);
    for (const std::string& name : {std::string(15, 'a'), std::string(16, 'b'), std::string(300, 'c')}) {
        ASSERT_EQ(zel_FCSSwitchElementSetLogicalName(sw, name.c_str()), sw);
        EXPECT_EQ(zel_FCSSwitchElementLogicalName(sw), name);
        ASSERT_EQ(zel_FCSSwitchElementSetMgmtHostname(sw, name.c_str()), sw);
        EXPECT_EQ(zel_FCSSwitchElementMgmtHostname(sw), name);
    }
    ASSERT_EQ(zel_FCSSwitchElementSetLogicalName(sw, nullptr), sw);
    EXPECT_STREQ(zel_FCSSwitchElementLogicalName(sw), "");
    // A size that its 16 bits cannot hold.
    const std::string huge(32767, 'x');
    EXPECT_EQ(zel_FCSSwitchElementSetMgmtHostname(sw, huge.c_str()), nullptr);
    EXPECT_EQ(zel_FCSSwitchElementMgmtHostname(sw), std::string(300, 'c'));
    EXPECT_EQ(zel_FCSSwitchElementSetMgmtHostname(sw, huge.substr(1).c_str()), sw);

    ASSERT_EQ(zel_FCSSwitchElementSetIPv4MgmtAddr(sw, "192.168.100.200"), sw);
    EXPECT_EQ(zel_FCSSwitchElementSetIPv4MgmtAddr(sw, "192.168.100.2001"), nullptr);
    EXPECT_EQ(zel_FCSSwitchElementSetIPv4MgmtAddr(sw, nullptr), nullptr);
    EXPECT_STREQ(zel_FCSSwitchElementIPv4MgmtAddr(sw), "192.168.100.200");
    const std::string v6(39, '1');
    EXPECT_EQ(zel_FCSSwitchElementSetIPv6MgmtAddr(sw, v6.c_str()), sw);
    EXPECT_EQ(zel_FCSSwitchElementSetIPv6MgmtAddr(sw, (v6 + "1").c_str()), nullptr);
    EXPECT_EQ(zel_FCSSwitchElementIPv6MgmtAddr(sw), v6);

    // The element lives in the list's array: destroying it only empties it.
    zel_FCSSwitchElementDestroy(sw);
    EXPECT_STREQ(zel_FCSSwitchElementIPv4MgmtAddr(sw), "");
    EXPECT_EQ(zel_FCSSwListSwitchByIndex(list.get(), 0), sw);
}

TEST(FabricObjects, RemotePortsOneInlineSeveralInAList) {
    List list(zel_FCSSwListCreate());
    zel_FCSSwListSetSwitchesCount(list.get(), 1);
    ZEL_FCS_SWITCH_ELEMENT_T* sw = zel_FCSSwListSwitchByIndex(list.get(), 0);
    zel_FCSSwitchElementSetPortsCount(sw, 1);
    ZEL_FCS_PORT_ELEMENT_T* port = zel_FCSSwitchElementPortByIndex(sw, 0);
    EXPECT_EQ(zel_FCSPortElementRemotePortsCount(port), -1);
    ZEL_WWN_T buffer[3] = {};
    EXPECT_EQ(zel_FCSPortElementRemotePortsList(port, 3, buffer), -1);

    ZEL_WWN_T three[3];
    std::memcpy(three[0], kA, 8);
    std::memcpy(three[1], kB, 8);
    std::memcpy(three[2], kC, 8);
    ASSERT_EQ(zel_FCSPortElementSetRemotePorts(port, 3, three), port);
    EXPECT_EQ(std::memcmp(zel_FCSPortElementRemotePortByIndex(port, 2), kC, 8), 0);
    EXPECT_EQ(zel_FCSPortElementRemotePortsList(port, 2, buffer), 2);
    EXPECT_EQ(std::memcmp(buffer[1], kB, 8), 0);
    EXPECT_EQ(zel_FCSPortElementRemotePortsList(port, -1, buffer), -1);

    ASSERT_EQ(zel_FCSPortElementSetRemotePorts(port, 1, &three[1]), port);
    EXPECT_EQ(zel_FCSPortElementRemotePortsCount(port), 1);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(zel_FCSPortElementRemotePortsList(port, 2, buffer), 1);
    EXPECT_EQ(std::memcmp(buffer[0], kB, 8), 0);
    // Below two remote ports any index reads the inline one.
    EXPECT_EQ(std::memcmp(zel_FCSPortElementRemotePortByIndex(port, 9), kB, 8), 0);
    ASSERT_EQ(zel_FCSPortElementSetRemotePorts(port, -7, nullptr), port);
    EXPECT_EQ(zel_FCSPortElementRemotePortsCount(port), -1);
}

TEST(FabricObjects, AFabricForwardsToItsOwnListAndRefusesCountsBeyondSixteenBits) {
    ZEL_FCS_FABRIC_T* fabric = zel_FCSFabricCreate();
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(zel_FCSFabricSwitchesCount(fabric), -1);
    zel_FCSFabricSetName(fabric, kA);
    EXPECT_EQ(std::memcmp(zel_FCSFabricName(fabric), kA, 8), 0);
    ASSERT_EQ(zel_FCSFabricSetSwitchesCount(fabric, 2), fabric);
    // Set twice: the first array and all below it go.
    zel_FCSSwitchElementSetLogicalName(zel_FCSFabricSwitchByIndex(fabric, 0), std::string(40, 'n').c_str());
    ASSERT_EQ(zel_FCSFabricSetSwitchesCount(fabric, 3), fabric);
    EXPECT_STREQ(zel_FCSSwitchElementLogicalName(zel_FCSFabricSwitchByIndex(fabric, 0)), "");
    ZEL_FCS_SWLIST_T* own = zel_FCSFabricSwList(fabric);
    EXPECT_EQ(zel_FCSSwListSwitchesCount(own), 3);
    zel_FCSSwitchElementSetDomainID(zel_FCSSwListSwitchByIndex(own, 2), 9);
    EXPECT_EQ(zel_FCSFabricSwitchByDomainID(fabric, 9), zel_FCSSwListSwitchByIndex(own, 2));

    EXPECT_EQ(zel_FCSSwListSetSwitchesCount(own, 32768), nullptr);
    EXPECT_EQ(zel_FCSSwListSetSwitchesCount(own, -32769), nullptr);
    EXPECT_EQ(zel_FCSSwListSwitchesCount(own), 3);
    zel_FCSFabricDestroy(fabric);
    zel_FCSFabricDestroy(nullptr);
    zel_FCSSwListDestroy(nullptr);
    EXPECT_EQ(zel_FCSFabricSwitchByIndex(nullptr, 0), nullptr);
}

}  // namespace
