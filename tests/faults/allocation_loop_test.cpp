// Every allocation of a call can fail: for a few calls the calling thread's Nth allocation fails, for
// every N until the call no longer allocates that often. The call must end in ZEL_ERR_MEMORY_ALLOC_ERROR or
// in the success of a run without failure, hand out nothing on an error, leak nothing (the sanitizers' leak
// check), leave no admin mode behind, and the handle must work on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "faults/fault_cases.h"
#include "faults/nth_allocation.h"
#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace zel::test {
namespace {

// More allocations than any of these calls makes: the loop stops before, when an N is no longer reached.
constexpr size_t kAllocationLimit = 100000;

// A call of the library alone, so that only its allocations are failed; `handedOut` then reads (and
// frees) what it handed out, outside the failure.
struct AllocationCase {
    const char* name;
    std::function<ZEL_RESULT_T(ZEL_SWITCH_HANDLE_T)> call;
    std::function<std::string(ZEL_RESULT_T)> handedOut;
};

class AllocationLoop : public ::testing::Test {
  protected:
    void loop(const FaultCase& setup, const AllocationCase& c) {
        std::string expected;
        {
            auto fabric = openFabric();
            ZEL_SWITCH_HANDLE_T handle = open(*fabric, setup);
            ASSERT_EQ(c.call(handle), ZEL_SUCCESS);
            expected = c.handedOut(ZEL_SUCCESS);
            EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
        }
        size_t n = 1;
        for (; n < kAllocationLimit; ++n) {
            SCOPED_TRACE(std::string(c.name) + ": allocation " + std::to_string(n) + " fails");
            auto fabric = openFabric();
            ZEL_SWITCH_HANDLE_T handle = open(*fabric, setup);
            ASSERT_NE(handle, nullptr);
            ZEL_RESULT_T rc = ZEL_ERR_FAILED;
            bool reached = false;
            try {
                FailNthAllocation failure(n);
                rc = c.call(handle);
                reached = failure.failed();
            } catch (...) {
                ADD_FAILURE() << "an exception escaped the call";
            }
            const std::string got = c.handedOut(rc);
            if (rc == ZEL_SUCCESS) {
                EXPECT_EQ(got, expected) << "a success that answers otherwise";
            } else {
                EXPECT_EQ(rc, ZEL_ERR_MEMORY_ALLOC_ERROR) << "a failed allocation is not reported as such";
            }
            EXPECT_TRUE(eventually([&] {
                ZEL_SWITCH_ATTRIBUTES_T attributes;
                return zel_swSwitchGetAttributes(handle, &attributes) == ZEL_SUCCESS;
            })) << "the handle no longer works";
            EXPECT_FALSE(fabric->gateway().adminHeld()) << "admin mode left held";
            EXPECT_FALSE(fabric->gateway().zoningEditOpen()) << "a zoning edit left open";
            EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
            if (!reached) break;
        }
        EXPECT_GT(n, 1U) << "the call allocates nothing";
        EXPECT_LT(n, kAllocationLimit);
    }

    static ZEL_SWITCH_HANDLE_T open(sim::Fabric& fabric, const FaultCase& setup) {
        sim::Switch gw = fabric.gateway();
        if (setup.prepare) setup.prepare(gw);
        ZEL_SWITCH_HANDLE_T handle = nullptr;
        EXPECT_EQ(zel_IPConnect(fabric.address().c_str(), sim::kUser, sim::kPassword, &handle), ZEL_SUCCESS);
        if (handle != nullptr && setup.setUp) setup.setUp(handle, gw);
        fabric.clearLog();
        return handle;
    }
};

TEST_F(AllocationLoop, PlainRead) {
    ZEL_SWITCH_ATTRIBUTES_T a{};
    loop(FaultCase{}, {"PlainRead", [&](ZEL_SWITCH_HANDLE_T h) { return zel_swSwitchGetAttributes(h, &a); },
                       [&](ZEL_RESULT_T rc) {
                           return rc == ZEL_SUCCESS ? std::string(a.Model) + "|" + a.SerialNo + "|" +
                                                          std::to_string(a.PortCount)
                                                    : std::string();
                       }});
}

TEST_F(AllocationLoop, PagedZoneList) {
    int count = -1;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    loop(faultCase("PagedZoneList"),
         {"PagedZoneList", [&](ZEL_SWITCH_HANDLE_T h) { return zel_fzsGetZoneList(h, &count, &names); },
          [&](ZEL_RESULT_T rc) {
              std::string out;
              if (rc != ZEL_SUCCESS) {
                  EXPECT_EQ(names, nullptr);
                  EXPECT_EQ(count, 0);
              }
              for (int i = 0; names != nullptr && i < count; ++i) out += std::string(names[i]) + ",";
              std::free(names);
              names = nullptr;
              return out;
          }});
}

TEST_F(AllocationLoop, PagedNameServer) {
    int count = -1;
    ZEL_UNS_RECORD_T* records = nullptr;
    loop(faultCase("PagedNameServer"),
         {"PagedNameServer",
          [&](ZEL_SWITCH_HANDLE_T h) { return zel_unsGetFabricNameserverData(h, &count, &records); },
          [&](ZEL_RESULT_T rc) {
              std::string out;
              if (rc != ZEL_SUCCESS) {
                  EXPECT_EQ(records, nullptr);
                  EXPECT_EQ(count, 0);
              }
              for (int i = 0; records != nullptr && i < count; ++i)
                  out += std::string(records[i].SymbolicNodeName) + ",";
              zel_libFreeMemory(records);
              records = nullptr;
              return out;
          }});
}

TEST_F(AllocationLoop, ZoneCreation) {
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z9");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    id.DomainPortID.DomainId = 1;
    id.DomainPortID.PortNo = 9;
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, id));
    loop(FaultCase{}, {"ZoneCreation", [&](ZEL_SWITCH_HANDLE_T h) { return zel_fzsCreateZone(h, zone); },
                       [](ZEL_RESULT_T) { return std::string(); }});
    zel_ZoneDestroy(&zone);
}

TEST_F(AllocationLoop, FieldTableWrite) {
    ZEL_SWITCH_CONFIG_T config{};
    {
        auto fabric = openFabric();
        ZEL_SWITCH_HANDLE_T handle = open(*fabric, FaultCase{});
        ASSERT_EQ(zel_swSwitchGetConfig(handle, ZEL_FALSE, &config), ZEL_SUCCESS);
        EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
    }
    config.EDTimeout = 2100;
    loop(FaultCase{},
         {"FieldTableWrite", [&](ZEL_SWITCH_HANDLE_T h) { return zel_swSwitchSetConfig(h, config); },
          [](ZEL_RESULT_T) { return std::string(); }});
}

}  // namespace
}  // namespace zel::test
