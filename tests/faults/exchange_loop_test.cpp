// Every exchange of a call can fail: for representative calls of each kind (a plain read, transactions,
// zoning edits, paged reads, event waits, a batch, deferred activation, a setup edit) the Nth request
// of the call is refused or its link dropped, for every N. The call must end in an error or in the same
// success as a run without fault, leave no admin mode or edit behind, and the handle must work on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "faults/fault_cases.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace zel::test {
namespace {

using sim::Fault;
using sim::Match;

constexpr uint32_t kRefusal = sim::smlerr::kBadValue;

enum class Failure { Refusal, DroppedLink };

bool isKeepAlive(const sim::Received& request) {
    return request.command == 7 || request.text == "Oper.Switch.Nop";
}

// The requests of the call the log holds, keep-alives left out.
std::vector<sim::Received> exchanges(sim::Fabric& fabric) {
    std::vector<sim::Received> out;
    for (sim::Received& request : fabric.received()) {
        if (!isKeepAlive(request)) out.push_back(std::move(request));
    }
    return out;
}

// A refusal the way the switch sends one: the SML error of the first command (the others not executed),
// or an invalid-state header for a request without SML.
Fault refusal(const sim::Received& request) {
    constexpr uint16_t kQuery = 0x400;
    constexpr uint16_t kSet = 0x401;
    if (request.command == kQuery || request.command == kSet) {
        char text[16];
        std::snprintf(text, sizeof text, "#%x", kRefusal);
        return Fault::withText(text);
    }
    return Fault::withStatus(sim::status::kInvalidState);
}

class ExchangeLoop : public ::testing::TestWithParam<FaultCase> {
  protected:
    FastClock fast{kFaster};
};

TEST_P(ExchangeLoop, EveryExchangeFailsOnceByRefusalAndByDroppedLink) {
    const FaultCase& c = GetParam();

    // The run without fault: what the call sends and what it leaves.
    size_t count = 0;
    std::vector<sim::Received> clean;
    Outcome expected;
    std::string expectedState;
    {
        Attempt run(c);
        ASSERT_NE(run.handle, nullptr);
        sim::Switch gw = run.fabric->gateway();
        if (c.arm) c.arm(gw);
        expected = c.call(run.handle);
        ASSERT_EQ(expected.rc, ZEL_SUCCESS) << c.name;
        clean = exchanges(*run.fabric);
        count = clean.size();
        ASSERT_GT(count, 0U);
        EXPECT_FALSE(gw.adminHeld());
        if (c.state) expectedState = c.state(run.handle, gw);
    }

    for (const Failure failure : {Failure::Refusal, Failure::DroppedLink}) {
        const char* how = failure == Failure::Refusal ? "refused" : "dropped";
        size_t errors = 0;
        for (size_t n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::string(c.name) + ": exchange " + std::to_string(n) + " of " +
                         std::to_string(count) + " " + how +
                         " (in the run without fault: " + clean[n - 1].text + ")");
            Attempt run(c);
            ASSERT_NE(run.handle, nullptr);
            sim::Switch gw = run.fabric->gateway();
            Fault fault = failure == Failure::Refusal ? refusal(clean[n - 1]) : Fault::close();
            fault.skip = static_cast<int>(n - 1);
            gw.fault(Match::anyButKeepAlive(), fault);
            if (c.arm) c.arm(gw);

            const Outcome got = c.call(run.handle);
            if (got.rc != ZEL_SUCCESS) ++errors;
            gw.clearFaults();
            const std::vector<sim::Received> sent = exchanges(*run.fabric);
            const std::string failed = sent.size() >= n ? sent[n - 1].text : "none";
            SCOPED_TRACE("the request that failed: " + failed);
            if (got.rc == ZEL_SUCCESS) {
                EXPECT_EQ(got.digest, expected.digest) << "a success that answers otherwise";
            }
            // A fault that dropped the link can still be on its way: wait for the switch to see the
            // handle's new session before judging what it holds.
            if (failure == Failure::DroppedLink) {
                EXPECT_TRUE(
                    eventually([&] { return gw.sessionCount() > 0; }, std::chrono::milliseconds{10000}));
            }
            ASSERT_TRUE(handleWorks(run.handle)) << "the handle no longer works";
            // A switch that refuses to give admin mode back keeps it: that is the switch's doing.
            if (!(failure == Failure::Refusal && failed == "Cmd.Switch.RelAdmin")) {
                EXPECT_FALSE(gw.adminHeld()) << "admin mode left held";
            }
            EXPECT_TRUE(gw.openEdits().empty()) << "an edit left open";
            EXPECT_FALSE(gw.zoningEditOpen()) << "a zoning edit left open";
            if (got.rc == ZEL_SUCCESS && c.state) {
                EXPECT_EQ(c.state(run.handle, gw), expectedState) << "a success that left another state";
            }
        }
        // The faults reach the call: most of its exchanges cannot fail unnoticed.
        EXPECT_GT(errors, 0U) << c.name << ": no " << how << " exchange failed the call";
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, ExchangeLoop, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

}  // namespace
}  // namespace zel::test
