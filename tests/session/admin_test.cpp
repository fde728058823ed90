#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Deferred : public zel::test::FabricTest {};

TEST_F(Deferred, FinalizeSavesOnceAndReleases) {
    connect();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    int inDeferred = 0;
    EXPECT_EQ(zel_getDeferredActivationMode(handle, &inDeferred), ZEL_SUCCESS);
    EXPECT_EQ(inDeferred, 1);
    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    fabric.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_getDeferredActivationMode(handle, &inDeferred), ZEL_SUCCESS);
    EXPECT_EQ(inDeferred, 0);
    EXPECT_FALSE(fabric.gateway().adminHeld());
    EXPECT_THAT(fabric.gateway().openEdits(), IsEmpty());
}

TEST_F(Deferred, FailedSaveCancelsAndReleases) {
    connect();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.gateway().fail("Cmd.Switch.SaveConfig", 5);
    fabric.clearLog();
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
}

TEST_F(Deferred, NullOutputAndUnlock) {
    connect();
    EXPECT_EQ(zel_getDeferredActivationMode(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    fabric.clearLog();
    EXPECT_EQ(zel_UnlockAdmin(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.CancelAdmin"));
}

}  // namespace
