// The zoning settings of the switch database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks the zoning settings twice over: by what the getters and setters return and by the
// commands they send to the fixture's switch. The command log is the shared state, so it is
// emptied after connecting and again before a call whose commands are compared in full. Several
// tests expect an empty log, which proves that a value was refused before anything was sent.
// Firmware differences are played through by reconnecting with another revision or without the
// default zone feature.
constexpr uint32_t kAttributeNotFound = 4;

class Settings : public zel::test::FabricTest {
  protected:
    void SetUp() override { start(0x08010200); }

    void start(uint32_t revision, bool defaultZone = true) {
        // Revision and feature go in before connect(), as the handle learns there what the switch
        // can do; that is why restart() disconnects first.
        fabric.gateway().setRevision(revision);
        if (!defaultZone) fabric.gateway().set("Oper.Switch.DefaultZoneFeature", "False");
        connect();
        // Drops the commands of the connection itself, so that tests can compare the whole log.
        fabric.clearLog();
    }

    void restart(uint32_t revision, bool defaultZone = true) {
        disconnect();
        start(revision, defaultZone);
    }
};

TEST_F(Settings, LimitsComeInOneGroupAndAMissingOneKeepsThoseBeforeIt) {
    ZEL_FZS_LIMITATIONS_T limits{};
    ASSERT_EQ(zel_fzsGetZoningLimitations(handle, &limits), ZEL_SUCCESS);
    EXPECT_EQ(limits.MaxZones, 2000);
    // No command in the list below asks for this limit; it takes the value of MaxZones.
    EXPECT_EQ(limits.MaxZonesPerZoneset, 2000);
    EXPECT_EQ(limits.MaxMembersPerZone, 2000);
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.MaxZoneSets", "Oper.Zoning.MaxZones",
                                        "Oper.Zoning.MaxTotalMem", "Oper.Zoning.MaxAliases",
                                        "Oper.Zoning.MaxMemPerAlias", "Oper.Zoning.MaxMemPerZone"));

    // The fourth of six reads fails: the three before it keep their values and the rest are 0.
    // MaxMembersPerZone held 2000 from the first call, so its 0 also shows that old values are
    // cleared.
    fabric.gateway().fail("Oper.Zoning.MaxAliases", kAttributeNotFound);
    EXPECT_EQ(zel_fzsGetZoningLimitations(handle, &limits), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(limits.MaxZonesets, 256);
    EXPECT_EQ(limits.MaxMembers, 10000);
    EXPECT_EQ(limits.MaxZonesPerZoneset, 2000);
    EXPECT_EQ(limits.MaxAliases, 0);
    EXPECT_EQ(limits.MaxMembersPerZone, 0);
}

TEST_F(Settings, MergeModesInBothForms) {
    ZEL_ZONE_MERGE_MODE_T mode{};
    ASSERT_EQ(zel_fzsGetZoneMergeMode(handle, &mode), ZEL_SUCCESS);
    EXPECT_EQ(mode, ZEL_MM_ACTIVE);
    ASSERT_EQ(zel_fzsSetZoneMergeMode(handle, ZEL_MM_ALL), ZEL_SUCCESS);
    // The two forms write different keys: this one ends in NonSW2, the older one further down in
    // SW2.
    EXPECT_THAT(commands(), Contains("Config.Zoning.MergeMode.NonSW2"));
    ZEL_ZONEDB_MERGE_MODE_T old{};
    ASSERT_EQ(zel_fzsGetZoneDBMergeMode(handle, &old), ZEL_SUCCESS);
    EXPECT_EQ(old, ZEL_ZMM_MERGE);

    fabric.clearLog();
    // Only the two named modes are written: a stray value must not switch the fabric's interoperability.
    EXPECT_EQ(zel_fzsSetZoneMergeMode(handle, static_cast<ZEL_ZONE_MERGE_MODE_T>(7)), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsSetZoneMergeMode(handle, ZEL_MM_OTHER), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsSetZoneDBMergeMode(handle, static_cast<ZEL_ZONEDB_MERGE_MODE_T>(9)),
              ZEL_ERR_INVALID_VALUE);
    // Not even admin access was requested for the three refused values.
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_fzsSetZoneDBMergeMode(handle, ZEL_ZMM_NOMERGE), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Config.Zoning.MergeMode.SW2"));
}

TEST_F(Settings, FlagsAndTheDefaultZoneMode) {
    // One row per on/off setting, so that each pair of functions goes through the same steps.
    struct Flag {
        ZEL_RESULT_T (*get)(ZEL_SWITCH_HANDLE_T, ZEL_BOOLEAN_T*);
        ZEL_RESULT_T (*set)(ZEL_SWITCH_HANDLE_T, ZEL_BOOLEAN_T);
        std::string key;
        ZEL_BOOLEAN_T initial;
    };
    const Flag flags[] = {
        {zel_fzsGetAutoSaveMode, zel_fzsSetAutoSaveMode, "Config.Zoning.AutoSave", ZEL_TRUE},
        {zel_fzsGetDiscardInactiveZoning, zel_fzsSetDiscardInactiveZoning, "Config.Zoning.DiscardInactive",
         ZEL_FALSE},
    };
    for (const Flag& f : flags) {
        // Starts as the opposite of the expected value, so a getter that writes nothing is caught.
        ZEL_BOOLEAN_T flag = f.initial == ZEL_TRUE ? ZEL_FALSE : ZEL_TRUE;
        ASSERT_EQ(f.get(handle, &flag), ZEL_SUCCESS) << f.key;
        EXPECT_EQ(flag, f.initial) << f.key;
        const ZEL_BOOLEAN_T changed = f.initial == ZEL_TRUE ? ZEL_FALSE : ZEL_TRUE;
        fabric.clearLog();
        ASSERT_EQ(f.set(handle, changed), ZEL_SUCCESS) << f.key;
        // The match is exact in content and order: the change is made inside an edit, saved, then
        // activated, and admin access is released last. The value is part of the key, as in
        // Config.Zoning.AutoSave.False.
        EXPECT_THAT(commands(),
                    ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig",
                                f.key + (changed == ZEL_TRUE ? ".True" : ".False"), "Cmd.Switch.SaveConfig",
                                "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
        ASSERT_EQ(f.get(handle, &flag), ZEL_SUCCESS) << f.key;
        EXPECT_EQ(flag, changed) << f.key;
    }
    EXPECT_EQ(zel_fzsGetDiscardInactiveZoning(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);

    ZEL_DEF_ZONE_MODE_T mode{};
    ASSERT_EQ(zel_fzsGetDefaultZoneMode(handle, &mode), ZEL_SUCCESS);
    EXPECT_EQ(mode, ZEL_DZM_ALL);
    fabric.clearLog();
    // Unlike the merge modes, an unknown default zone mode is not held back but sent as Other.
    zel_fzsSetDefaultZoneMode(handle, ZEL_DZM_UNKNOWN);
    EXPECT_THAT(commands(), Contains("Config.Zoning.Default.Other"));

    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    // A setting cannot be changed while activation is deferred, and the refusal comes before any
    // command.
    EXPECT_EQ(zel_fzsSetAutoSaveMode(handle, ZEL_TRUE), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

TEST_F(Settings, EveryValueThatEnablesTheDefaultZoneIsGated) {
    // The 2 is neither boolean constant, yet it goes out as True.
    ASSERT_EQ(zel_fzsSetDefaultZoneEnable(handle, static_cast<ZEL_BOOLEAN_T>(2)), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Config.Zoning.DefaultZone.True"));
    ZEL_BOOLEAN_T enabled = ZEL_FALSE;
    ASSERT_EQ(zel_fzsGetDefaultZoneEnable(handle, &enabled), ZEL_SUCCESS);
    EXPECT_EQ(enabled, ZEL_TRUE);

    restart(0x08010200, false);
    // A check that compared with ZEL_TRUE alone would let the 2 through to a switch without the
    // feature.
    EXPECT_EQ(zel_fzsSetDefaultZoneEnable(handle, static_cast<ZEL_BOOLEAN_T>(2)),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_fzsGetDefaultZoneEnable(handle, &enabled), ZEL_SUCCESS);
    // The variable held ZEL_TRUE, so the getter did write its answer.
    EXPECT_EQ(enabled, ZEL_FALSE);

    // This firmware learns no default zone feature, whose check comes before the revision's.
    restart(0x04FFFFFF);
    EXPECT_EQ(zel_fzsSetDefaultZoneEnable(handle, ZEL_TRUE), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    enabled = ZEL_TRUE;
    ASSERT_EQ(zel_fzsGetDefaultZoneEnable(handle, &enabled), ZEL_SUCCESS);
    EXPECT_EQ(enabled, ZEL_FALSE);
    // Covers both calls since the restart: the getter, too, answered without asking the switch.
    EXPECT_THAT(commands(), IsEmpty());
    // Only enabling is gated; switching the default zone off is still sent to this firmware.
    EXPECT_EQ(zel_fzsSetDefaultZoneEnable(handle, ZEL_FALSE), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Config.Zoning.DefaultZone.False"));
}

}  // namespace
