// Every allocation of a call can fail: for each call of the fault table the calling thread's Nth
// allocation fails, for every N until the call no longer allocates that often. The call must end in
// ZEL_ERR_MEMORY_ALLOC_ERROR or in the success of a run without failure, hand out nothing on an error,
// leak nothing (the sanitizers' leak check), leave no admin mode or edit behind, and the handle must
// work on.
#include <gtest/gtest.h>

#include <string>

#include "faults/fault_cases.h"
#include "faults/nth_allocation.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace zel::test {
namespace {

// More allocations than any of these calls makes: the loop stops before, when an N is no longer reached.
constexpr size_t kAllocationLimit = 100000;

class AllocationLoop : public ::testing::TestWithParam<FaultCase> {
  protected:
    FastClock fast{kFaster};
};

TEST_P(AllocationLoop, EveryAllocationFailsOnce) {
    const FaultCase& c = GetParam();

    Outcome expected;
    std::string expectedState;
    {
        Attempt run(c);
        ASSERT_NE(run.handle, nullptr);
        sim::Switch gw = run.fabric->gateway();
        if (c.arm) c.arm(gw);
        expected = c.call(run.handle);
        ASSERT_EQ(expected.rc, ZEL_SUCCESS) << c.name;
        if (c.state) expectedState = c.state(run.handle, gw);
    }

    size_t n = 1;
    for (; n < kAllocationLimit; ++n) {
        SCOPED_TRACE(std::string(c.name) + ": allocation " + std::to_string(n) + " fails");
        Attempt run(c);
        ASSERT_NE(run.handle, nullptr);
        sim::Switch gw = run.fabric->gateway();
        if (c.arm) c.arm(gw);
        Outcome got;
        bool reached = false;
        try {
            FailNthAllocation failure(n);
            got = c.call(run.handle);
            reached = failure.failed();
        } catch (...) {
            ADD_FAILURE() << "an exception escaped the call";
        }
        if (got.rc == ZEL_SUCCESS) {
            EXPECT_EQ(got.digest, expected.digest) << "a success that answers otherwise";
        } else {
            EXPECT_EQ(got.rc, ZEL_ERR_MEMORY_ALLOC_ERROR) << "a failed allocation is not reported as such";
        }
        ASSERT_TRUE(handleWorks(run.handle)) << "the handle no longer works";
        EXPECT_FALSE(gw.adminHeld()) << "admin mode left held";
        EXPECT_TRUE(gw.openEdits().empty()) << "an edit left open";
        EXPECT_FALSE(gw.zoningEditOpen()) << "a zoning edit left open";
        EXPECT_FALSE(gw.sfpSetupOpen()) << "a transceiver page write left open";
        if (got.rc == ZEL_SUCCESS && c.state) {
            EXPECT_EQ(c.state(run.handle, gw), expectedState) << "a success that left another state";
        }
        if (!reached) break;
    }
    EXPECT_GT(n, 1U) << "the call allocates nothing";
    EXPECT_LT(n, kAllocationLimit);
}

INSTANTIATE_TEST_SUITE_P(Calls, AllocationLoop, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

}  // namespace
}  // namespace zel::test
