#include <gtest/gtest.h>

#include <cstring>

#include "session/fabric_fixture.h"

namespace {

class FabricList : public zel::test::FabricTest {
  protected:
    FabricList() : FabricTest(2) {}
};

TEST_F(FabricList, EverySwitchWithItsManagementAddress) {
    connect();
    int count = -1;
    ZEL_FCS_SWITCH_T* list = nullptr;
    ASSERT_EQ(zel_fcsGetSwitchList(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        zel::sim::Switch sw = fabric.at(i);
        EXPECT_EQ(std::memcmp(list[i].Name, sw.wwn().data(), 8), 0) << i;
        EXPECT_EQ(list[i].DomainID, sw.domain()) << i;
        EXPECT_EQ(list[i].ManagementID[0], sw.domain()) << i;
        EXPECT_EQ(list[i].ManagementID[1], 0) << i;
        EXPECT_EQ(std::memcmp(list[i].FabricName, fabric.gateway().wwn().data(), 8), 0) << i;
    }
    zel_libFreeMemory(list);

    ZEL_WWN_T name;
    ASSERT_EQ(zel_fcsGetFabricName(handle, &name), ZEL_SUCCESS);
    EXPECT_EQ(std::memcmp(name, fabric.gateway().wwn().data(), 8), 0);
}

TEST_F(FabricList, MissingOutputsAndUnreachableDomains) {
    connect();
    ZEL_FCS_SWITCH_T* list = nullptr;
    int count = 0;
    EXPECT_EQ(zel_fcsGetSwitchList(handle, nullptr, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetSwitchList(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcsGetFabricName(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A domain whose hop count says it cannot be reached is not in the list.
    fabric.gateway().set("Oper.Eport.LsdbRecord." + std::to_string(fabric.at(2).domain()) + ".Hops", "255");
    ASSERT_EQ(zel_fcsGetSwitchList(handle, &count, &list), ZEL_SUCCESS);
    EXPECT_EQ(count, 2);
    zel_libFreeMemory(list);
    fabric.gateway().fail("Oper.Eport.LsdbRecordList.255", 4);
    EXPECT_EQ(zel_fcsGetSwitchList(handle, &count, &list), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
