// The checks of a public call that do not need a switch.
#include <gtest/gtest.h>

#include "client/zel_entry.h"
#include "support/zel_test.h"

namespace {

// A null value and a forbidden character fail with different codes: null gives
// ZEL_ERR_INVALID_PARAMETER, ";" or "." gives ZEL_ERR_INVALID_VALUE. An empty string and a space
// both pass.
TEST(EntryChecks, AKeyComponentHoldsNeitherASemicolonNorADot) {
    struct Case {
        const char* value;
        ZEL_RESULT_T expected;
    };
    // Opened before the loop, so the trace checks after it can look through the messages of all
    // the cases.
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    for (const Case& c : {Case{"group-1_$^", ZEL_SUCCESS}, Case{"", ZEL_SUCCESS}, Case{"a b", ZEL_SUCCESS},
                          Case{"a;Cmd.Switch.CancelAdmin", ZEL_ERR_INVALID_VALUE},
                          Case{"a.Delete", ZEL_ERR_INVALID_VALUE}, Case{";", ZEL_ERR_INVALID_VALUE},
                          Case{".", ZEL_ERR_INVALID_VALUE}, Case{nullptr, ZEL_ERR_INVALID_PARAMETER}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "NULL");
        // The check runs inside a call entry because the traced line starts with the name given
        // here and ends with the parameter's name.
        EXPECT_EQ(zel::entryWithoutHandle(
                      "zel_test", [&](zel::Call& call) { return call.keyComponent(c.value, "groupName"); }),
                  c.expected);
    }
    EXPECT_TRUE(trace.has("zel_test: ZEL_ERR_INVALID_VALUE: groupName"));
    EXPECT_TRUE(trace.has("zel_test: ZEL_ERR_INVALID_PARAMETER: groupName was NULL"));
    EXPECT_TRUE(zel::isKeyComponent("a b"));
    EXPECT_FALSE(zel::isKeyComponent(";"));
    EXPECT_FALSE(zel::isKeyComponent(nullptr));
}

}  // namespace
