// The check of caller text placed in an SML key.
#include <gtest/gtest.h>

#include "client/zel_entry.h"
#include "support/zel_test.h"

namespace {

using Place = zel::Call::KeyPlace;

// Dots separate the components of a key, so "bob.True" in the middle would add one; a file name at
// the end may contain them. An empty text passes in the middle.
TEST(KeyComponent, SemicolonNeverAndDotOnlyInTheLastComponent) {
    const zel::Call call("zel_test", nullptr);
    struct Case {
        const char* value;
        Place place;
        ZEL_RESULT_T result;
    };
    const Case cases[] = {
        {"ops", Place::kMiddle, ZEL_SUCCESS},
        {"", Place::kMiddle, ZEL_SUCCESS},
        {"bob.True", Place::kMiddle, ZEL_ERR_INVALID_VALUE},
        {"bob;Cmd.Switch.Reset", Place::kMiddle, ZEL_ERR_INVALID_VALUE},
        {"images/fw-1.2.bin", Place::kLast, ZEL_SUCCESS},
        {"fw;Cmd.Switch.Reset", Place::kLast, ZEL_ERR_INVALID_VALUE},
        {";", Place::kLast, ZEL_ERR_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(call.keyComponent(c.value, "name", c.place), c.result);
    }
    // Null is an invalid parameter, not an invalid value, so callers can tell the two apart.
    EXPECT_EQ(call.keyComponent(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST(KeyComponent, RefusalIsTracedWithWhatWasRefused) {
    const zel::Call call("zel_swUserRemove", nullptr);
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // No place is given, and the dot is refused, so the default is as strict as kMiddle. The trace
    // shows the call's name and the argument's label.
    EXPECT_EQ(call.keyComponent("a.b", "name"), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("zel_swUserRemove")) << trace.text();
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: name")) << trace.text();
}

}  // namespace
