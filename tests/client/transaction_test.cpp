// Configuration transactions: what each sends on every way out, against the simulated switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "session/zel_smlsingle.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using zel::test::TraceCapture;

constexpr uint32_t kNotAdmin = 1;  // not retried, mapped to ZEL_ERR_ADMIN_RIGHTS_REQUIRED
constexpr uint32_t kBadValue = 5;  // mapped to ZEL_ERR_INVALID_VALUE
constexpr char kSetting[] = "Config.Switch.SymbolicName.new";

class Transaction : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        connect();
        sw.set("Config.Switch.SymbolicName", "old");
        fabric.clearLog();
    }

    // A setting group of the given commands, freed with the test.
    ZEL_SML_MSGGROUP_T* group(std::initializer_list<const char*> settings) {
        ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(settings.size()));
        for (const char* setting : settings) EXPECT_EQ(zel_smlMgAddCommand(mg, setting), ZEL_SUCCESS);
        groups.push_back(mg);
        return mg;
    }

    void TearDown() override {
        for (ZEL_SML_MSGGROUP_T* mg : groups) zel_smlMgFree(mg);
        EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED) << "every transaction releases admin";
    }

    zel::sim::Switch sw = fabric.gateway();
    std::vector<ZEL_SML_MSGGROUP_T*> groups;
};

TEST_F(Transaction, EmptyGroupSendsNothing) {
    EXPECT_EQ(zel_mgmtConfigTransactionGroup(handle, group({}), ZEL_MGMT_SWITCH_DB, 5000), ZEL_SUCCESS);
    EXPECT_EQ(zel_smlConfigTransaction(handle, group({}), 5000), ZEL_SUCCESS);
    TraceCapture trace(ZEL_TRACE_INFO);
    EXPECT_EQ(zel_mgmtConfigTransactionSingle(handle, "", ZEL_MGMT_SNMP_DB, 5000), ZEL_SUCCESS);
    EXPECT_EQ(zel_mgmtConfigTransactionSingle(handle, nullptr, ZEL_MGMT_SNMP_DB, 5000), ZEL_SUCCESS);
    EXPECT_TRUE(trace.has("Ignoring a transaction request with no command."));
    EXPECT_EQ(zel_mgmtConfigTransactionGroup(handle, nullptr, ZEL_MGMT_SWITCH_DB, 5000),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

// The general transaction, failing at each of its steps in turn.
TEST_F(Transaction, EveryStepsFailureAndWhatFollowsIt) {
    struct Case {
        const char* failing;  // the command the switch refuses; nullptr: none
        uint32_t smlError;
        ZEL_RESULT_T result;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {nullptr,
         0,
         ZEL_SUCCESS,
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
          "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.ReqAdmin", kNotAdmin, ZEL_ERR_ADMIN_RIGHTS_REQUIRED, {"Cmd.Switch.ReqAdmin"}},
        {"Cmd.Switch.EditConfig",
         kBadValue,
         ZEL_ERR_INVALID_VALUE,
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", "Cmd.Switch.RelAdmin"}},  // nothing to cancel
        {"Config.Switch.SymbolicName",
         kBadValue,
         ZEL_ERR_INVALID_VALUE,
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.CancelConfig",
          "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.SaveConfig",
         kBadValue,
         ZEL_ERR_INVALID_VALUE,
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
          "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.ActConfig",
         kBadValue,
         ZEL_ERR_INVALID_VALUE,  // saved: not cancelled
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
          "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.RelAdmin",
         kNotAdmin,
         ZEL_ERR_ADMIN_RIGHTS_REQUIRED,
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
          "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"}},
    };
    for (const Case& c : cases) {
        const std::string name = c.failing != nullptr ? c.failing : "none";
        if (c.failing != nullptr) sw.fail(c.failing, c.smlError);
        EXPECT_EQ(zel_mgmtConfigTransactionSingle(handle, kSetting, ZEL_MGMT_SWITCH_DB, 5000), c.result)
            << name;
        EXPECT_THAT(commands(), ElementsAreArray(c.sent)) << name;
        EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED) << name;
        if (c.failing != nullptr) sw.unscript(c.failing);
        // Leave the switch as it was: the refused release left admin mode held there.
        if (sw.adminHeld()) {
            EXPECT_EQ(zel_UnlockAdmin(handle), ZEL_SUCCESS);
        }
        sw.set("Config.Switch.SymbolicName", "old");
        fabric.clearLog();
    }
}

TEST_F(Transaction, OneFailedSettingAmongSuccessesFailsTheGroup) {
    sw.set("Config.Switch.Other", "x");
    sw.fail("Config.Switch.Other", kBadValue);
    // A second setting answered 0x60 (counts as done) must not hide the refused third one.
    sw.set("Config.Switch.Quiet", "x");
    sw.fail("Config.Switch.Quiet", 0x60);
    ZEL_SML_MSGGROUP_T* mg = group({kSetting, "Config.Switch.Quiet.y", "Config.Switch.Other.y"});
    EXPECT_EQ(zel_mgmtConfigTransactionGroup(handle, mg, ZEL_MGMT_SWITCH_DB, 5000), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Config.Switch.Quiet.y",
                            "Config.Switch.Other.y", "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Switch.SymbolicName"), "old");
}

TEST_F(Transaction, SwitchTransactionAndTheOneThatAlreadyHoldsAdmin) {
    EXPECT_EQ(zel_smlConfigTransaction(handle, group({kSetting}), 5000), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Switch.SymbolicName"), "new");
    fabric.clearLog();

    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_smlConfigTransactionHaveAdmin(handle, group({"Config.Switch.SymbolicName.again"}), 5000),
              ZEL_SUCCESS);
    sw.fail("Cmd.Switch.SaveConfig", kBadValue);
    EXPECT_EQ(zel_smlConfigTransactionHaveAdmin(handle, group({kSetting}), 5000), ZEL_ERR_INVALID_VALUE);
    sw.unscript("Cmd.Switch.SaveConfig");
    sw.fail("Cmd.Switch.EditConfig", kBadValue);
    EXPECT_EQ(zel_smlConfigTransactionHaveAdmin(handle, group({kSetting}), 5000), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_ADMIN);  // not released
    EXPECT_THAT(
        commands(),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", "Config.Switch.SymbolicName.again",
                    "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.EditConfig", kSetting,
                    "Cmd.Switch.SaveConfig", "Cmd.Switch.CancelConfig", "Cmd.Switch.EditConfig"));
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
}

// A group that requests admin and opens the edit inside its own message.
TEST_F(Transaction, GroupCarryingItsOwnAdminRequest) {
    const auto run = [&](const char* setting) {
        ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreateCfgSet(1, 1);
        groups.push_back(mg);
        EXPECT_EQ(zel_smlMgAddCommand(mg, zel_mgmtGetSMLEdit(handle, ZEL_MGMT_SWITCH_DB)), ZEL_SUCCESS);
        EXPECT_EQ(zel_smlMgAddCommand(mg, setting), ZEL_SUCCESS);
        EXPECT_EQ(zel_mgmtRequestAdminWithoutSwitch(handle), ZEL_SUCCESS);
        return zel_smlCfgSetTransaction(handle, mg, 5000);
    };
    EXPECT_EQ(run(kSetting), ZEL_SUCCESS);
    EXPECT_THAT(messages(),
                ElementsAre("Cmd.Switch.ReqAdmin;Cmd.Switch.EditConfig;" + std::string(kSetting),
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.Switch.SymbolicName"), "new");
    fabric.clearLog();

    sw.fail("Config.Switch.SymbolicName", kBadValue);
    EXPECT_EQ(run(kSetting), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting,
                                        "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    sw.unscript("Config.Switch.SymbolicName");
    fabric.clearLog();

    sw.fail("Cmd.Switch.SaveConfig", kBadValue);
    EXPECT_EQ(run(kSetting), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    sw.unscript("Cmd.Switch.SaveConfig");
    fabric.clearLog();

    sw.fail("Cmd.Switch.ActConfig", kBadValue);
    EXPECT_EQ(run(kSetting), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", kSetting, "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
}

TEST_F(Transaction, SystemSetupActivatedTogetherWithTheRelease) {
    sw.set("Config.System.Contact", "nobody");
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtRequestEdit(handle, ZEL_MGMT_SYSTEM_DB), ZEL_SUCCESS);
    ASSERT_EQ(zel_smlSetAttribute(handle, "Config.System.Contact.ops"), ZEL_SUCCESS);
    ASSERT_EQ(zel_mgmtRequestSave(handle, ZEL_MGMT_SYSTEM_DB), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_smlActivateSetupReleaseAdmin(handle, 5000), ZEL_SUCCESS);
    EXPECT_THAT(messages(), ElementsAre("Cmd.System.ActSetup;Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
    int count = -1;
    EXPECT_EQ(zel_mgmtGetAdminNestingLevel(handle, &count), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);

    // When the group fails, admin mode is released on its own.
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    sw.fail("Cmd.System.ActSetup", kBadValue);
    fabric.clearLog();
    EXPECT_EQ(zel_smlActivateSetupReleaseAdmin(handle, 5000), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(messages(), ElementsAre("Cmd.System.ActSetup;Cmd.Switch.RelAdmin", "Cmd.Switch.RelAdmin"));

    // In deferred mode the activation is owed to the finalize, and admin mode is left as it is.
    sw.unscript("Cmd.System.ActSetup");
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_smlActivateSetupReleaseAdmin(handle, 5000), ZEL_SUCCESS);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_DEFERRED);
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(messages(),
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.System.ActSetup", "Cmd.Switch.RelAdmin"));
}

}  // namespace
