/*
 * Checks how the library lists the switches of a simulated fabric and reads its fabric name. Each
 * test connects first, then scripts answers on the gateway under keys that hold a domain number,
 * and calls the library. The scripted keys cover the principal switch, the domain list, the hop
 * count of a domain and the details of an entry. Some answers may be missing and leave a field
 * empty, some take a domain off the list, and others fail the call, which must then give no list
 * at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using zel::test::TraceCapture;

class FabricList : public zel::test::FabricTest {
  protected:
    // The 2 gives a fabric of three switches, so fabric.at() is used with indexes 0 to 2.
    FabricList() : FabricTest(2) {}

    // The key of one domain's detail or hop count.
    std::string entry(int index, const char* attribute) {
        return "Oper.Fabric.Entry." + std::to_string(fabric.at(index).domain()) + "." + attribute;
    }
    std::string hops(int index) {
        return "Oper.Eport.LsdbRecord." + std::to_string(fabric.at(index).domain()) + ".Hops";
    }
    // Reads the list; its entries are kept in `switches`.
    ZEL_RESULT_T read() {
        int count = -1;
        // Count and list start with values no good answer has, so after an error the checks for 0
        // and null pass only if the call wrote both.
        ZEL_FCS_SWITCH_T* list = reinterpret_cast<ZEL_FCS_SWITCH_T*>(1);
        const ZEL_RESULT_T rc = zel_fcsGetSwitchList(handle, &count, &list);
        // The entries are copied because the list is freed before read() returns. A null list
        // gives an empty range, which also clears what an earlier read left in the vector.
        switches.assign(list == nullptr ? nullptr : list, list == nullptr ? nullptr : list + count);
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return rc;
    }

    std::vector<ZEL_FCS_SWITCH_T> switches;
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
        // Each entry carries the same fabric name, the gateway's WWN, which zel_fcsGetFabricName
        // must also give below.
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
    // The variables still hold the count of 2 and the freed pointer from the call before, so the
    // checks below prove that a failed call overwrites both.
    EXPECT_EQ(zel_fcsGetSwitchList(handle, &count, &list), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(FabricList, DetailsTheSwitchDoesNotGiveAreLeftEmpty) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    // Error 4 on these three details leaves the fields empty and the entry in the list. The same
    // error on the WWN or on a hop count fails the whole call in later tests.
    sw.fail(entry(1, "NodeID"), 4);
    sw.fail(entry(1, "SymNodeName"), 4);
    sw.fail(entry(1, "NodeIPAddress"), 4);
    sw.set(entry(2, "NodeID"), "fffc05");
    sw.set(entry(2, "SymNodeName"), std::string(300, 'n'));
    TraceCapture trace(ZEL_TRACE_INFO);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(std::memcmp(switches[1].Name, fabric.at(1).wwn().data(), 8), 0);
    EXPECT_EQ(switches[1].ManagementID[0], 0);
    EXPECT_STREQ(switches[1].LogicalName, "");
    EXPECT_STREQ(switches[1].MgmtAddress, "");
    EXPECT_TRUE(trace.has("Ignoring lack of management ID"));
    EXPECT_TRUE(trace.has("Ignoring lack of Logical Name"));
    EXPECT_TRUE(trace.has("Ignoring lack of IP address"));
    // The last byte of the node ID comes first in the management ID: fffc05 gives 0x05.
    EXPECT_EQ(switches[2].ManagementID[0], 0x05);
    EXPECT_EQ(switches[2].ManagementID[2], 0);
    // The name of 300 characters is cut to 255, and the field still ends in a null.
    EXPECT_EQ(std::string(switches[2].LogicalName), std::string(255, 'n'));
    EXPECT_STREQ(switches[2].MgmtAddress, ("10.0.0." + std::to_string(fabric.at(2).domain())).c_str());
}

TEST_F(FabricList, CullingByHopCountAndEmptyRecord) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    std::string domains;
    for (int i = 0; i < 3; ++i) domains += std::to_string(fabric.at(i).domain()) + ",";
    sw.set("Oper.Eport.LsdbRecordList.255", domains + "99");  // 99 has no link state record
    sw.set(hops(0), "255");
    // An error number that maps to success is no reason to stop judging the domains before it.
    sw.fail(hops(2), 0x60);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    ASSERT_EQ(switches.size(), 2u);
    // Domain 0 is dropped for its hop count of 255 and 99 for want of a record. Domain 2 stays
    // although its hop count was answered with error 0x60, and the order of the domain list is
    // kept.
    EXPECT_EQ(switches[0].DomainID, fabric.at(1).domain());
    EXPECT_EQ(switches[1].DomainID, fabric.at(2).domain());

    sw.unscript(hops(2));
    for (int i = 0; i < 3; ++i) sw.set(hops(i), "255");
    EXPECT_EQ(read(), ZEL_SUCCESS);  // every domain culled
    EXPECT_TRUE(switches.empty());

    TraceCapture trace(ZEL_TRACE_ERRS);
    // Unlike 0x60, error 4 is a real failure: one unreadable hop count fails the list instead of
    // dropping just that domain.
    sw.fail(hops(1), 4);
    EXPECT_EQ(read(), ZEL_ERR_BAD_SML_CMD);
    EXPECT_TRUE(trace.has("Failed to cull domain records!"));
}

TEST_F(FabricList, AtMost255DomainsAreTaken) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    // 255 domains without a link state record, then the fabric's own: those beyond are not asked.
    std::string domains;
    for (int i = 0; i < 255; ++i) domains += "99,";
    for (int i = 0; i < 3; ++i) domains += std::to_string(fabric.at(i).domain()) + ",";
    sw.set("Oper.Eport.LsdbRecordList.255", domains);
    // The log is emptied after connecting, so that the count below holds only the requests of this
    // read.
    fabric.clearLog();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_TRUE(switches.empty());
    int asked = 0;
    for (const std::string& command : commands()) {
        // The fabric's first own domain is entry 256, the first one past the limit, so its hop
        // count must not be asked.
        EXPECT_NE(command, hops(0));
        asked += command == "Oper.Eport.LsdbRecord.99.Hops" ? 1 : 0;
    }
    // Repeated domains are not merged: 255 entries of 99 mean 255 requests.
    EXPECT_EQ(asked, 255);
}

TEST_F(FabricList, ALinkLostDuringTheDetailsLeavesNothing) {
    connect();
    TraceCapture trace(ZEL_TRACE_ERRS);
    fabric.gateway().fault(zel::sim::Match::sml(entry(1, "WWN")), zel::sim::Fault::close());
    EXPECT_EQ(read(), ZEL_ERR_CONNECTION_LOST);
    EXPECT_TRUE(trace.has("Failed to get detailed data from switch"));
}

TEST_F(FabricList, UnreadableAnswersFailTheList) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    TraceCapture trace(ZEL_TRACE_ERRS);
    // Two names where one is expected cannot be parsed. Each scripted answer is taken back before
    // the next step, so that the next error has a single cause.
    sw.set("Oper.Switch.WhoIsPrincipal", "100000c0dd00aa01,100000c0dd00aa02");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_TRUE(trace.has("Failed to parse principal switch response!"));
    sw.remove("Oper.Switch.WhoIsPrincipal");

    sw.set("Oper.Eport.LsdbRecordList.255", "");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_TRUE(trace.has("Failed to parse domain list!"));
    sw.remove("Oper.Eport.LsdbRecordList.255");

    // An entry cannot do without its WWN, so a refusal here fails the call, where a refused NodeID
    // would only leave a field empty.
    sw.fail(entry(1, "WWN"), 4);
    EXPECT_EQ(read(), ZEL_ERR_BAD_SML_CMD);
    sw.unscript(entry(1, "WWN"));
    sw.set(entry(1, "WWN"), "not-a-wwn");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_TRUE(trace.has("fetching switch WWNN"));
    sw.fail(entry(1, "WWN"), 0x60);  // success without a value is no WWN
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    sw.unscript(entry(1, "WWN"));
    sw.remove(entry(1, "WWN"));

    // A NodeID that is given but cannot be parsed is an error, while a refused one is ignored.
    sw.set(entry(2, "NodeID"), "fffc05,fffc06");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_TRUE(trace.has("fetching NodeID"));
}

TEST_F(FabricList, FabricNameOfAnotherLengthLeavesZeros) {
    connect();
    // 14 hex digits make 7 bytes, one short of the 8 of a WWN.
    fabric.gateway().set("Oper.Switch.WhoIsPrincipal", "100000c0dd00aa");
    ZEL_WWN_T name;
    // The fill with 0xEE proves that the zeros found afterwards were written by the failing call.
    std::memset(name, 0xEE, sizeof name);
    EXPECT_EQ(zel_fcsGetFabricName(handle, &name), ZEL_ERR_FAILED);
    EXPECT_EQ(std::memcmp(name, std::array<uint8_t, 8>{}.data(), 8), 0);
}

}  // namespace
