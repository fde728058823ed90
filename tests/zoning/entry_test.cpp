// The checks every zoning call makes before its own: the operating mode, then the zoning feature, then
// the arguments; and the calls that leave some of them out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::IsEmpty;
using testing::Not;

constexpr const char* kTransparent = "ZEL_ERR_NOT_SUPPORTED_BY_MODE: in ZEL_OM_TRANSPARENT";
constexpr const char* kNoZoning = "ERROR: ZEL_SF_ZONING not supported";

class ZoningEntry : public zel::test::FabricTest {
  protected:
    // Calls whose arguments are missing, so that only a check before the arguments' can give what the
    // call returns.
    std::vector<std::function<ZEL_RESULT_T()>> standardCalls() {
        return {
            [&] { return zel_fzsGetZoneList(handle, nullptr, nullptr); },
            [&] { return zel_fzsGetZoneset(handle, nullptr, nullptr); },
            [&] { return zel_fzsAddZoneset(handle, nullptr); },
            [&] { return zel_fzsAddZone(handle, nullptr, nullptr); },
            [&] { return zel_fzsGetZoneAliasMemberList(handle, nullptr, nullptr, nullptr, nullptr); },
            [&] { return zel_fzsGetAutoSaveMode(handle, nullptr); },
            [&] { return zel_fzsClearZoneDB(handle); },
        };
    }
};

TEST_F(ZoningEntry, TransparentModeRefusesEveryZoningCallBeforeTheFeatureAndTheArguments) {
    fabric.gateway().set("Config.Switch.TransparentMode", "True");
    fabric.gateway().set("Oper.Switch.ZoningFeature", "False");
    connect();
    fabric.clearLog();
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        for (const auto& call : standardCalls()) EXPECT_EQ(call(), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
        EXPECT_TRUE(trace.has(kTransparent));
    }
    // The merge mode, the capture and the short-checked calls refuse it without a trace.
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_ZONE_MERGE_MODE_T mode = ZEL_MM_ACTIVE;
    EXPECT_EQ(zel_fzsGetZoneMergeMode(handle, &mode), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(mode, ZEL_MM_UNKNOWN);
    EXPECT_EQ(zel_fzsSetZoneMergeMode(handle, ZEL_MM_ACTIVE), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_fzsCaptureActiveZoneset(handle), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_fzsRenameZone(handle, "a", "b"), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_FALSE(trace.has(kTransparent));
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(ZoningEntry, WithoutZoningOnlyTheCallsThatSkipTheFeatureGoOut) {
    fabric.gateway().set("Oper.Switch.ZoningFeature", "False");
    connect();
    fabric.clearLog();
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        for (const auto& call : standardCalls()) EXPECT_EQ(call(), ZEL_ERR_COMMAND_NOT_SUPPORTED);
        EXPECT_TRUE(trace.has(kNoZoning));
    }
    EXPECT_THAT(commands(), IsEmpty());
    ZEL_ZONE_MERGE_MODE_T mode = ZEL_MM_UNKNOWN;
    EXPECT_EQ(zel_fzsGetZoneMergeMode(handle, &mode), ZEL_SUCCESS);
    EXPECT_EQ(zel_fzsRestoreZoneDB(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_fzsCreateZoneset(handle, "s"), ZEL_SUCCESS);
    EXPECT_EQ(zel_fzsCaptureActiveZoneset(handle), ZEL_ERR_NO_ACTIVE_ZONESET);
    EXPECT_THAT(commands(), Not(IsEmpty()));
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

}  // namespace
