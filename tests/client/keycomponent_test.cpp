// The check of a text that becomes one component of an SML key.
#include <gtest/gtest.h>

#include "client/zel_entry.h"

namespace {

TEST(KeyComponent, RefusesWhatWouldStartAnotherCommandOrChangeTheKey) {
    const zel::Call call("zel_test", nullptr);
    EXPECT_EQ(call.keyComponent("zone_1$^-", "zoneName"), ZEL_SUCCESS);
    EXPECT_EQ(call.keyComponent("", "zoneName"), ZEL_SUCCESS);  // its length is the caller's to judge
    EXPECT_EQ(call.keyComponent("z;Cmd.Switch.Reset", "zoneName"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(call.keyComponent("z.Delete", "zoneName"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(call.keyComponent(nullptr, "zoneName"), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(zel::isKeyComponent("a b"));
    EXPECT_FALSE(zel::isKeyComponent(";"));
}

}  // namespace
