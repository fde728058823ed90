// A connection's admin state, row by row, and deferred activation, against the simulated switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/zel_admin.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::test::TraceCapture;

constexpr uint32_t kNotAdmin = 1;  // not retried, mapped to ZEL_ERR_ADMIN_RIGHTS_REQUIRED
constexpr uint32_t kBadValue = 5;  // mapped to ZEL_ERR_INVALID_VALUE

class Admin : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        connect();
        sw.set("Config.Switch.SymbolicName", "old");
        sw.set("Config.Snmp.Contact", "nobody");
        fabric.clearLog();
    }

    ZEL_ADMINMODE_T state() const { return handle->adminState; }
    int nesting() const {
        int count = -99;
        EXPECT_EQ(zel_mgmtGetAdminNestingLevel(handle, &count), ZEL_SUCCESS);
        return count;
    }
    // The commands sent since the last call.
    std::vector<std::string> sent() {
        std::vector<std::string> out = commands();
        fabric.clearLog();
        return out;
    }

    zel::sim::Switch sw = fabric.gateway();
};

TEST_F(Admin, RequestTwiceSendsBothAndOneReleaseEndsIt) {
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    EXPECT_EQ(state(), ZEL_ADMINMODE_ADMIN);
    EXPECT_EQ(handle->adminModeActive, 1);
    EXPECT_EQ(nesting(), 1);
    EXPECT_FALSE(trace.has("already active"));

    EXPECT_EQ(zel_mgmtRequestAdmin(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(state(), ZEL_ADMINMODE_ADMIN);
    EXPECT_EQ(nesting(), 1);
    EXPECT_TRUE(trace.has("Requested to enter admin mode - already active!"));
    EXPECT_TRUE(trace.has("Sending ReqAdmin but found admin already active!"));
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.ReqAdmin"));

    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_EQ(nesting(), 0);
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_FALSE(trace.has("it was not active"));

    // Released once more: sent all the same, and refused.
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(nesting(), 0);
    EXPECT_TRUE(trace.has("Requested to exit admin mode but already inactive!"));
    EXPECT_TRUE(trace.has("Releasing admin lock but it was not active!"));
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.RelAdmin", "Cmd.Switch.RelAdmin"));
}

TEST_F(Admin, RefusedCommandsAndWhereTheyLeaveTheState) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    sw.fail("Cmd.Switch.ReqAdmin", kNotAdmin);
    EXPECT_EQ(zel_mgmtRequestAdmin(handle), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(nesting(), 0);
    EXPECT_TRUE(trace.has("Failed to get admin"));

    // A repeated request that the switch refuses drops the state.
    sw.unscript("Cmd.Switch.ReqAdmin");
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    sw.fail("Cmd.Switch.ReqAdmin", kNotAdmin);
    EXPECT_EQ(zel_mgmtRequestAdmin(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_EQ(nesting(), 1);

    // A refused release still ends the state, but not the count.
    sw.unscript("Cmd.Switch.ReqAdmin");
    ASSERT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_EQ(nesting(), 2);
    sw.fail("Cmd.Switch.RelAdmin", kNotAdmin);
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_EQ(nesting(), 2);
    EXPECT_TRUE(trace.has("Failed to release admin on switch"));
}

TEST_F(Admin, WithoutSwitchOnlyRecords) {
    TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_EQ(state(), ZEL_ADMINMODE_ADMIN);
    EXPECT_EQ(handle->adminModeActive, 1);
    EXPECT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(nesting(), 1);
    EXPECT_EQ(zel_mgmtReleaseAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_EQ(zel_mgmtReleaseAdminWithoutSwitch(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(nesting(), 0);
    EXPECT_TRUE(trace.has("Requesting admin without switch"));
    EXPECT_TRUE(trace.has("Releasing admin without switch"));
    EXPECT_FALSE(trace.has("Entering Admin, found admin already active!"));
    EXPECT_FALSE(trace.has("Releasing admin lock but it was not active!"));
    EXPECT_THAT(sent(), IsEmpty());

    // The belief that the switch granted admin mode disagrees with the state: only warned about.
    handle->adminModeActive = 1;
    EXPECT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_TRUE(trace.has("Entering Admin, found admin already active!"));
    handle->adminModeActive = 0;
    EXPECT_EQ(zel_mgmtReleaseAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_TRUE(trace.has("Releasing admin lock but it was not active!"));
}

TEST_F(Admin, DeferredModeOnlyCountsAdminRequestsAndReleases) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_DEFERRED);
    EXPECT_EQ(handle->adminModeActive, 1);
    EXPECT_EQ(nesting(), 0);

    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    EXPECT_FALSE(trace.has("AdminNesting"));
    EXPECT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_EQ(nesting(), 2);
    EXPECT_TRUE(trace.has("Failure: AdminNesting > 1"));
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_mgmtReleaseAdminWithoutSwitch(handle), ZEL_SUCCESS);
    EXPECT_EQ(nesting(), 0);
    EXPECT_FALSE(trace.has("AdminNesting < 0"));
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
    EXPECT_EQ(nesting(), -1);
    EXPECT_TRUE(trace.has("Failure: AdminNesting < 0"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_DEFERRED);

    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_TRUE(trace.has("Reject Deferred - Deferred already active"));
    EXPECT_THAT(sent(), IsEmpty());

    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Admin, DeferredCallsThatDoNotFitTheStateSendNothing) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_TRUE(trace.has("Reject Finalize - Deferred not active"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);

    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_TRUE(trace.has("Reject Deferred - Admin is active"));
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_TRUE(trace.has("Reject Finalize - Admin is active"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_ADMIN);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Admin, BeginThatFailsStaysUnprivileged) {
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    sw.fail("Cmd.Switch.ReqAdmin", kNotAdmin);
    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.ReqAdmin"));
    EXPECT_TRUE(trace.has("Failed to get admin"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);

    sw.unscript("Cmd.Switch.ReqAdmin");
    sw.fail("Cmd.Switch.EditConfig", kBadValue);
    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_TRUE(trace.has("Failed to enter EditConfig mode"));
    // The release of the recovery goes out while admin mode was never believed granted.
    EXPECT_TRUE(trace.has("Releasing admin lock but it was not active!"));
    EXPECT_FALSE(trace.has("Double Fail"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_FALSE(sw.adminHeld());

    sw.fail("Cmd.Switch.RelAdmin", kNotAdmin);
    EXPECT_EQ(zel_beginDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("Double Fail: No RelAdmin for recovery attempt"));
    EXPECT_EQ(nesting(), 0);
}

TEST_F(Admin, DatabaseCommandsAndTheDeferredRule) {
    TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_STREQ(zel_mgmtGetSMLEdit(handle, ZEL_MGMT_SWITCH_DB), "Cmd.Switch.EditConfig");
    EXPECT_STREQ(zel_mgmtGetSMLEdit(handle, ZEL_MGMT_RADIUS_DB), "Cmd.Radius.StartSetup");
    EXPECT_EQ(zel_mgmtGetSMLEdit(handle, static_cast<ZEL_MGMT_DB_T>(5)), nullptr);
    EXPECT_TRUE(trace.has("Severe Error! Index out of range for SML string!"));
    for (int db : {5, -1}) {
        EXPECT_EQ(zel_mgmtRequestEdit(handle, static_cast<ZEL_MGMT_DB_T>(db)), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_mgmtRequestActivate(handle, static_cast<ZEL_MGMT_DB_T>(db)), ZEL_ERR_INVALID_VALUE);
    }
    EXPECT_TRUE(trace.has("Index out of range for SML array!"));
    EXPECT_THAT(sent(), IsEmpty());

    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_mgmtGetSMLEdit(handle, ZEL_MGMT_SWITCH_DB), nullptr);
    EXPECT_TRUE(trace.has("Suppressing request (while in deferred)"));
    EXPECT_STREQ(zel_mgmtGetSMLEdit(handle, ZEL_MGMT_SNMP_DB), "Cmd.Snmp.StartSetup");
    // The switch database's edit is already open: its edit, save and cancel are not sent; the other
    // databases' are, and every activation is recorded instead.
    for (ZEL_MGMT_DB_T db : {ZEL_MGMT_SWITCH_DB, ZEL_MGMT_SNMP_DB}) {
        EXPECT_EQ(zel_mgmtRequestEdit(handle, db), ZEL_SUCCESS);
        EXPECT_EQ(zel_mgmtRequestCancel(handle, db), ZEL_SUCCESS);
        EXPECT_EQ(zel_mgmtRequestActivate(handle, db), ZEL_SUCCESS);
    }
    EXPECT_THAT(sent(), ElementsAre("Cmd.Snmp.StartSetup", "Cmd.Snmp.CancelSetup"));
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SWITCH_DB], 1);
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SNMP_DB], 1);

    int inDeferred = 0;
    EXPECT_EQ(zel_mgmtIsDeferredModeActive(handle, &inDeferred), ZEL_SUCCESS);
    EXPECT_EQ(inDeferred, 1);
    EXPECT_EQ(zel_mgmtIsDeferredModeActive(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_mgmtGetAdminNestingLevel(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_mgmtRequestAdmin(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

class Deferred : public Admin {};

TEST_F(Deferred, FinalizeSavesOnceAndReleases) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    int inDeferred = 0;
    EXPECT_EQ(zel_getDeferredActivationMode(handle, &inDeferred), ZEL_SUCCESS);
    EXPECT_EQ(inDeferred, 1);
    fabric.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_getDeferredActivationMode(handle, &inDeferred), ZEL_SUCCESS);
    EXPECT_EQ(inDeferred, 0);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_THAT(sw.openEdits(), IsEmpty());
}

TEST_F(Deferred, TransactionsSendTheirSettingsAndFinalizeActivatesEachDatabaseOnce) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    for (const char* name : {"a", "b", "c"}) {
        const std::string setting = std::string("Config.Switch.SymbolicName.") + name;
        ASSERT_EQ(zel_mgmtConfigTransactionSingle(handle, setting.c_str(), ZEL_MGMT_SWITCH_DB, 5000),
                  ZEL_SUCCESS);
    }
    EXPECT_THAT(sent(), ElementsAre("Config.Switch.SymbolicName.a", "Config.Switch.SymbolicName.b",
                                    "Config.Switch.SymbolicName.c"));
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SWITCH_DB], 3);
    ASSERT_EQ(zel_mgmtConfigTransactionSingle(handle, "Config.Snmp.Contact.ops", ZEL_MGMT_SNMP_DB, 5000),
              ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Snmp.StartSetup", "Config.Snmp.Contact.ops", "Cmd.Snmp.SaveSetup"));
    // Recorded out of order; issued switch first, then by database.
    for (ZEL_MGMT_DB_T db : {ZEL_MGMT_SYSTEM_DB, ZEL_MGMT_SERVICES_DB, ZEL_MGMT_RADIUS_DB})
        ASSERT_EQ(zel_mgmtRequestActivate(handle, db), ZEL_SUCCESS);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(state(), ZEL_ADMINMODE_DEFERRED);
    EXPECT_EQ(nesting(), 0);

    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Radius.ActSetup",
                                    "Cmd.Services.ActSetup", "Cmd.Snmp.ActSetup", "Cmd.System.ActSetup",
                                    "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Switch.SymbolicName"), "c");
    EXPECT_EQ(sw.value("Config.Snmp.Contact"), "ops");

    // Nothing is owed any more.
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.RelAdmin"));
}

TEST_F(Deferred, FailedSaveCancelsAndTheActivationsStayOwed) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtRequestActivate(handle, ZEL_MGMT_SWITCH_DB), ZEL_SUCCESS);
    sw.fail("Cmd.Switch.SaveConfig", kBadValue);
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("Need to save deferred changes..."));
    EXPECT_TRUE(trace.has("Failed to save deferred changes"));
    EXPECT_THAT(sent(),
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SWITCH_DB], 1);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_ERR_ADMINMODE_MISMATCH);

    // A cancel does not clear them either; the next finalize of this connection issues them.
    sw.unscript("Cmd.Switch.SaveConfig");
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
}

TEST_F(Deferred, FailedActivationStillIssuesTheRestThenCancels) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtRequestActivate(handle, ZEL_MGMT_SNMP_DB), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtRequestActivate(handle, ZEL_MGMT_SWITCH_DB), ZEL_SUCCESS);
    sw.fail("Cmd.Switch.ActConfig", kBadValue);
    sw.fail("Cmd.Snmp.ActSetup", kNotAdmin);
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);  // the first failure
    EXPECT_TRUE(trace.has("Failed in deferred activate"));
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Snmp.ActSetup",
                                    "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SWITCH_DB], 0);
    EXPECT_EQ(handle->deferredActivations[ZEL_MGMT_SNMP_DB], 0);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
}

TEST_F(Deferred, ReleaseIsAlwaysSentAndCountsWhenNothingElseFailed) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    sw.fail("Cmd.Switch.RelAdmin", kNotAdmin);
    EXPECT_EQ(zel_finalizeDeferredActivation(handle), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_EQ(handle->adminModeActive, 0);

    sw.unscript("Cmd.Switch.RelAdmin");
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    sw.fail("Cmd.Switch.CancelConfig", kBadValue);
    sw.fail("Cmd.Switch.RelAdmin", kNotAdmin);
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(trace.has("Failed to CancelConfig"));
    EXPECT_THAT(sent(), ElementsAre("Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(state(), ZEL_ADMINMODE_UNPRIVILEGED);
}

TEST_F(Deferred, NullOutputAndUnlock) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_getDeferredActivationMode(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("bad parameters"));
    EXPECT_EQ(zel_beginDeferredActivation(nullptr), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_UnlockAdmin(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.CancelAdmin"));
}

}  // namespace
