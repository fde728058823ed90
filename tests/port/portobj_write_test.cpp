/*
 * Checks the batched write of port settings against a simulated switch. A test sets fields on port
 * objects, passes the list to zel_swPortCfgSet and compares the commands sent, the results in rc
 * and the values the switch holds afterwards. Field checks come first and can stop the batch
 * before it sends anything; otherwise the settings travel inside admin mode and one edit, which is
 * saved, activated and released. In deferred mode the edit is already open, so the settings alone
 * are sent and take effect at zel_finalizeDeferredActivation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "port/portobj_support.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zel::test::CfgList;
using zel::test::portKey;

class BatchedCfgWrite : public zel::test::PortTest {
  protected:
    // Ports whose settings the switch knows.
    void known(std::initializer_list<int> ports) {
        for (const int port : ports) {
            for (const char* key : {"AdminState", "Type", "LinkSpeed", "MFSEnable", "SymPortName",
                                    "PrimaryTFPortMap", "BackupTFPortMap", "ExtCredit", "AutoPerfTuning"}) {
                // "x" is a value that no test writes, so finding it later proves that a setting
                // did not take effect.
                sw.set(portKey("Config", port, key), "x");
            }
        }
    }
};

// The order is part of the contract: admin mode, open the edit, the settings object by object,
// save, activate, release. Fields that were not set produce no command, which is why port 1 has no
// MFSEnable line.
TEST_F(BatchedCfgWrite, SetFieldsTravelInOneTransaction) {
    known({1, 2});
    open();
    CfgList cfg{1, 2};
    for (std::size_t i = 0; i < cfg.size(); ++i) zel_PortCfgSetState(cfg[i], ZEL_PS_OFFLINE);
    zel_PortCfgSetMFSMode(cfg[1], ZEL_MFS_PARTIAL_LOCK);
    ASSERT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS, ZEL_SUCCESS));
    EXPECT_THAT(
        commands(),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", "Config.UserPort.0.1.AdminState.Offline",
                    "Config.UserPort.0.2.AdminState.Offline", "Config.UserPort.0.2.MFSEnable.True",
                    "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value(portKey("Config", 2, "AdminState")), "Offline");
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(BatchedCfgWrite, InDeferredModeTheSettingsJoinTheOpenEdit) {
    known({3});
    open();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    // Removes what opening the deferred edit sent, so the list below holds the batch's own command
    // and nothing else.
    fabric.clearLog();
    CfgList cfg{3};
    zel_PortCfgSetState(cfg[0], ZEL_PS_OFFLINE);
    ASSERT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Config.UserPort.0.3.AdminState.Offline"));
    // The switch has accepted the setting but still shows the old value; finalizing is what makes
    // it current.
    EXPECT_EQ(sw.value(portKey("Config", 3, "AdminState")), "x");
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(sw.value(portKey("Config", 3, "AdminState")), "Offline");
}

// With no field set there is no reason to enter admin mode, so even the surrounding transaction is
// left out. The objects still report success.
TEST_F(BatchedCfgWrite, ObjectsWithoutSetFieldsSendNothing) {
    open();
    CfgList cfg{1, 2};
    EXPECT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS, ZEL_SUCCESS));
    EXPECT_THAT(commands(), IsEmpty());
}

// A field's own check refuses the whole batch before anything is sent, the objects before it included.
TEST_F(BatchedCfgWrite, AFieldCheckAbandonsTheBatch) {
    struct Case {
        const char* what;
        void (*set)(ZEL_PORTCFG_T*);
        ZEL_RESULT_T result;
    };
    // Each case spoils only the middle object of three, so the test sees what happens to the ones
    // before and after it.
    const Case cases[] = {
        {"extended credits without the feature", [](ZEL_PORTCFG_T* c) { zel_PortCfgSetExtendedCredit(c, 5); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED},
        {"an MFS mode with no text", [](ZEL_PORTCFG_T* c) { zel_PortCfgSetMFSMode(c, ZEL_MFS_OTHER); },
         ZEL_ERR_INVALID_VALUE},
        {"performance tuning before its revision",
         [](ZEL_PORTCFG_T* c) { zel_PortCfgSetAutoPerfTuning(c, ZEL_FLAG_TRUE); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED},
        {"a second command in the name",
         [](ZEL_PORTCFG_T* c) { zel_PortCfgSetSymbolicName(c, "db;Cmd.Switch.Reset"); },
         ZEL_ERR_INVALID_VALUE},
        {"a name longer than a command may be",
         [](ZEL_PORTCFG_T* c) { zel_PortCfgSetSymbolicName(c, std::string(1400, 'n').c_str()); },
         ZEL_ERR_INVALID_SML_CMD_LEN},
        {"more TF ports than a command carries",
         [](ZEL_PORTCFG_T* c) {
             // 300 four-digit ports with commas between them make 300 * 4 + 299 = 1499 characters
             // of value text.
             const std::vector<uint16_t> ports(300, 1000);
             zel_PortCfgSetPrimaryTFMap(c, 300, ports.data());
         },
         ZEL_ERR_INVALID_VALUE},
    };
    feature("ExtCredit", false);
    sw.setRevision(0x04000000);
    open();
    for (const Case& c : cases) {
        // A new list for each case: fields set by an earlier case are gone and rc starts out
        // untouched.
        CfgList cfg{1, 2, 3};
        zel_PortCfgSetState(cfg[0], ZEL_PS_OFFLINE);
        c.set(cfg[1]);
        zel_PortCfgSetState(cfg[2], ZEL_PS_OFFLINE);
        EXPECT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), c.result) << c.what;
        // ZEL_SUCCESS for the outer objects means that their own fields passed, not that they were
        // written. A caller must look at the return value before relying on it.
        EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS, c.result, ZEL_SUCCESS)) << c.what;
    }
    // Checked once after the loop, so it covers the commands of all the cases together.
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(BatchedCfgWrite, ANameMayFillItsCommandToTheLimitAndNoFurther) {
    known({1});
    open();
    const std::string command = "Config.UserPort.0.1.SymPortName.";
    // The limit applies to the whole command, so the name gets what the 32 characters of the
    // prefix leave. A longer port number leaves correspondingly less.
    const std::string longest(zel::sml::kMaxPackedCommand - command.size(), 'n');
    CfgList cfg{1};
    zel_PortCfgSetSymbolicName(cfg[0], (longest + "n").c_str());
    EXPECT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_ERR_INVALID_SML_CMD_LEN);
    EXPECT_THAT(commands(), IsEmpty());
    // The same object is used again: the refused call sent nothing, and the shorter name replaces
    // the one that was too long.
    zel_PortCfgSetSymbolicName(cfg[0], longest.c_str());
    ASSERT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    EXPECT_EQ(sw.value(portKey("Config", 1, "SymPortName")), longest);
}

// An empty map is normally sent as "None". The exception is port 5, which becomes GL in the same
// call: its Type is sent and its empty map is dropped without an error.
TEST_F(BatchedCfgWrite, EmptyMapsClearUnlessTheTypeTakesNone) {
    known({4, 5, 6, 7});
    open();
    CfgList cfg{4, 5, 6, 7};
    const uint16_t ports[] = {3, 4, 7};
    zel_PortCfgSetType(cfg[0], ZEL_PORTTYPE_F);
    zel_PortCfgSetPrimaryTFMap(cfg[0], 0, nullptr);
    zel_PortCfgSetType(cfg[1], ZEL_PORTTYPE_GL);
    zel_PortCfgSetPrimaryTFMap(cfg[1], 0, nullptr);
    zel_PortCfgSetBackupTFMap(cfg[2], 0, nullptr);  // type left alone: the map is still cleared
    zel_PortCfgSetPrimaryTFMap(cfg[3], 3, ports);
    ASSERT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    // Guards the iterators below, which would run past the end of a shorter list. The five
    // settings start at index 2, behind ReqAdmin and EditConfig.
    ASSERT_GE(sent.size(), 7U);
    EXPECT_THAT(std::vector<std::string>(sent.begin() + 2, sent.begin() + 7),
                ElementsAre("Config.UserPort.0.4.Type.F", "Config.UserPort.0.4.PrimaryTFPortMap.None",
                            "Config.UserPort.0.5.Type.GL", "Config.UserPort.0.6.BackupTFPortMap.None",
                            "Config.UserPort.0.7.PrimaryTFPortMap.3,4,7"));
}

// The port numbers share leading digits, so matching a refusal by prefix would blame port 100 for
// what happened to port 1000.
TEST_F(BatchedCfgWrite, ARefusalGoesToTheObjectsOfItsWholePortNumber) {
    known({12, 100, 1000});
    sw.fail(portKey("Config", 1000, "LinkSpeed"), zel::sim::smlerr::kBadValue);
    sw.fail(portKey("Config", 12, "LinkSpeed"), zel::sim::smlerr::kOperSet);
    open();
    // Port 1000 is listed twice, and both of its entries must receive the refusal.
    CfgList cfg{100, 1000, 12, 1000};
    for (std::size_t i = 0; i < cfg.size(); ++i) zel_PortCfgSetLinkSpeed(cfg[i], ZEL_LINKSPEED_8GIG);
    const ZEL_RESULT_T badValue = zel_smlCnvToZELError(static_cast<int>(zel::sim::smlerr::kBadValue));
    const ZEL_RESULT_T operSet = zel_smlCnvToZELError(static_cast<int>(zel::sim::smlerr::kOperSet));
    // Two different refusals occurred; the call returns the one that comes first in the list, not
    // the one for the lowest port.
    EXPECT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), badValue);
    EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS, badValue, operSet, badValue));
    EXPECT_EQ(commands().back(), "Cmd.Switch.RelAdmin");
    // Port 100 was not refused, yet its value is unchanged: one refusal keeps the whole edit from
    // taking effect. Admin mode is still given back.
    EXPECT_EQ(sw.value(portKey("Config", 100, "LinkSpeed")), "x");
    EXPECT_FALSE(sw.adminHeld());
}

// The handle already holds admin mode from an explicit request. The batch must neither share it
// nor release it, so it stops before sending and leaves the release to whoever made the request.
TEST_F(BatchedCfgWrite, AdminModeOfAnotherOperationIsLeftAlone) {
    known({1});
    open();
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    fabric.clearLog();
    CfgList cfg{1};
    zel_PortCfgSetState(cfg[0], ZEL_PS_OFFLINE);
    EXPECT_EQ(zel_swPortCfgSet(handle, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_TRUE(sw.adminHeld());
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
}

}  // namespace
