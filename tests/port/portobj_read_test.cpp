/*
 * Checks the batched reads of port capabilities and port settings against a simulated switch. A
 * test puts key texts into sw, calls open(), passes a list of port objects to zel_swPortCapsGet or
 * zel_swPortCfgGet, then compares the typed getters, the per-port results in rc and the commands
 * sent. Nothing from open() shows in commands(), so the indexes used below count from the batched
 * call, and a second call in the same test needs fabric.clearLog() first. A failure stays with its
 * port: the call returns that port's code while its neighbours keep ZEL_SUCCESS and their values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/portobj_support.h"
#include "sml/zel_smlcnv.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zel::test::CapsList;
using zel::test::CfgList;
using zel::test::listOf;
using zel::test::Mode;
using zel::test::portKey;

// The constructor runs before the test's body, so a sw.set of the lock key in the body wins over
// this removal. Without one, an offered MFSEnable of "True" reads as ZEL_MFS_FULL_LOCK; with the
// key at "False" it reads as ZEL_MFS_PARTIAL_LOCK.
class BatchedCaps : public zel::test::PortTest {
  protected:
    // The platform decides the MFS lock unless the switch knows the switch-wide key; a test that wants
    // the switch to say sets it again.
    BatchedCaps() { sw.remove("Config.Switch.MFSHardEnable"); }

    // A port that offers everything the read looks at.
    void offer(int port) {
        // The order inside a list matters: conversion keeps it, and ElementsAre compares in order,
        // so swapping two words here breaks the tests that read them.
        sw.set(portKey("Options", port, "AdminState"), "Online,Offline,Diagnostics");
        sw.set(portKey("Options", port, "Type"), "GL,F,E");
        // The blank before 2Gb/s does not spoil the entry; it still converts to
        // ZEL_LINKSPEED_2GIG.
        sw.set(portKey("Oper", port, "SpeedsSupported"), "1Gb/s, 2Gb/s,4Gb/s");
        for (const char* option : {"LCFEnable", "VIEnable", "AutoPerfTuning", "MSEnable", "ScanEnable",
                                   "ALFairness", "ARB_FF", "NoClose", "PDiscEnable", "FANEnable"}) {
            // An option counts as editable when the switch offers both values, which is what the
            // Edit getters report.
            sw.set(portKey("Options", port, option), "True,False");
        }
        // Has to follow the loop, which gives NoClose both values as well. Set before it, this
        // single value would be overwritten and zel_PortCapsEditNoClose would answer TRUE.
        sw.set(portKey("Options", port, "NoClose"), "False");
        sw.set(portKey("Options", port, "MFSEnable"), "False,True");
        sw.set(portKey("Options", port, "RSCNEnable"), "True,False,Auto");
        // "None" stands for an empty list, not for a failed read: the speed count becomes 0 and
        // the port still succeeds.
        sw.set(portKey("Oper", port, "EthSpeedsSupported"), "None");
    }
};

// With a size of 0 the list and result pointers are not needed, so null is fine for both. With a
// size of 2 each of them is required, and so is each object in the list.
TEST_F(BatchedCaps, NothingToReadTouchesNothingAndNullListsAreRefused) {
    open();
    EXPECT_EQ(zel_swPortCapsGet(handle, 0, nullptr, nullptr), ZEL_SUCCESS);
    CapsList caps{1, 2};
    EXPECT_EQ(zel_swPortCapsGet(handle, 2, nullptr, caps.rc.data()), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortCapsGet(handle, 2, caps.list(), nullptr), ZEL_ERR_INVALID_PARAMETER);
    // The hole sits in the second slot, behind a valid object. The arguments are checked as a
    // whole before the first port is asked, so even caps[0] is not read.
    ZEL_PORTCAPS_T* withHole[] = {caps[0], nullptr};
    EXPECT_EQ(zel_swPortCapsGet(handle, 2, withHole, caps.rc.data()), ZEL_ERR_INVALID_PARAMETER);
    // A refused call leaves the results alone as well; a caller that looks at rc after
    // ZEL_ERR_INVALID_PARAMETER finds its own old values there.
    EXPECT_THAT(caps.rc, ElementsAre(zel::test::kUntouched, zel::test::kUntouched));
    EXPECT_THAT(commands(), IsEmpty());
}

// Port 1 has one refused key and port 2 has none. The refusal must cost port 1 its types and
// nothing else, which is why the loop below expects the same remaining values from both.
TEST_F(BatchedCaps, OneGroupReadsEveryPortAndEachPortKeepsItsOwnFailure) {
    offer(1);
    offer(2);
    sw.fail(portKey("Options", 1, "Type"), zel::sim::smlerr::kBadValue);
    open();
    CapsList caps{1, 2};
    // The expected code comes from the library's own conversion, so the test does not depend on
    // which ZEL code a switch error maps to.
    const ZEL_RESULT_T refused = zel_smlCnvToZELError(static_cast<int>(zel::sim::smlerr::kBadValue));
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), refused);
    EXPECT_THAT(caps.rc, ElementsAre(refused, ZEL_SUCCESS));
    const std::vector<std::string> sent = commands();
    // 17 commands for each port: the 16 keys that offer() sets plus the lock key. Port 1 takes
    // indexes 0 to 16 and port 2 starts at 17. A key added to the read moves these numbers and the
    // ones in the FCoE test.
    ASSERT_EQ(sent.size(), 34U);
    EXPECT_EQ(sent[0], "Options.UserPort.0.1.AdminState");
    EXPECT_EQ(sent[5], "Config.Switch.MFSHardEnable");
    EXPECT_EQ(sent[16], "Oper.UserPort.0.1.EthSpeedsSupported");
    EXPECT_EQ(sent[17], "Options.UserPort.0.2.AdminState");
    for (ZEL_PORTCAPS_T* port : {caps[0], caps[1]}) {
        EXPECT_EQ(zel_PortCapsMaxSymbolicNameLen(port), 32);
        EXPECT_THAT(listOf(zel_PortCapsStates(port), zel_PortCapsStatesCount(port)),
                    ElementsAre(ZEL_PS_ONLINE, ZEL_PS_OFFLINE, ZEL_PS_DIAGNOSTICS));
        // The switch names three speeds and the getter gives four: ZEL_LINKSPEED_AUTO is added at
        // the end by the read itself.
        EXPECT_THAT(
            listOf(zel_PortCapsSpeeds(port), zel_PortCapsSpeedsCount(port)),
            ElementsAre(ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_AUTO));
        EXPECT_EQ(zel_PortCapsEditExtendedCredit(port), ZEL_FLAG_TRUE);
        EXPECT_EQ(zel_PortCapsEditLCFEnable(port), ZEL_FLAG_TRUE);
        EXPECT_EQ(zel_PortCapsEditNoClose(port), ZEL_FLAG_FALSE);  // a single value is no choice
        EXPECT_EQ(zel_PortCapsEditPDiscEnable(port), ZEL_FLAG_TRUE);
        EXPECT_EQ(zel_PortCapsEditTFPortMap(port), ZEL_FLAG_FALSE);
        // The simulated platform's MFS lock is hard unless the switch says otherwise.
        EXPECT_THAT(listOf(zel_PortCapsMFSModes(port), zel_PortCapsMFSModesCount(port)),
                    ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_FULL_LOCK));
        // AUTO only with the feature.
        EXPECT_THAT(listOf(zel_PortCapsIOStreamGuardModes(port), zel_PortCapsIOStreamGuardModesCount(port)),
                    ElementsAre(ZEL_IOSG_DISABLE, ZEL_IOSG_ENABLE));
        EXPECT_EQ(zel_PortCapsEthSpeedsCount(port), 0);
    }
    // The refused key shows up in ReadOK for that one field; the loop has just read the other
    // fields of the same object.
    EXPECT_EQ(zel_PortCapsTypesReadOK(caps[0]), 0);
    EXPECT_THAT(listOf(zel_PortCapsTypes(caps[1]), zel_PortCapsTypesCount(caps[1])),
                ElementsAre(ZEL_PORTTYPE_GL, ZEL_PORTTYPE_F, ZEL_PORTTYPE_E));
}

// Separates two kinds of odd word in a list: one that voids the whole list and fails its port, and
// one that is kept as an OTHER entry.
TEST_F(BatchedCaps, OptionListsThatDoNotConvertWholeAreNotSet) {
    offer(3);
    offer(4);
    // NotInstalled spoils the list even though Online and Offline around it are valid. No partial
    // list is stored: the count is -1 and the port gets ZEL_ERR_INVALID_RESPONSE.
    sw.set(portKey("Options", 3, "AdminState"), "Online,NotInstalled,Offline");
    // Parked is a word with no state of its own. It becomes ZEL_PS_OTHER, so the list keeps its
    // length of two and the port succeeds.
    sw.set(portKey("Options", 4, "AdminState"), "Online,Parked");
    sw.set(portKey("Options", 4, "Type"), "");
    open();
    CapsList caps{3, 4};
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(caps.rc, ElementsAre(ZEL_ERR_INVALID_RESPONSE, ZEL_SUCCESS));
    EXPECT_EQ(zel_PortCapsStatesCount(caps[0]), -1);
    EXPECT_THAT(listOf(zel_PortCapsStates(caps[1]), zel_PortCapsStatesCount(caps[1])),
                ElementsAre(ZEL_PS_ONLINE, ZEL_PS_OTHER));
    // A count of 0 with ReadOK 1 means read and found empty, unlike the -1 of caps[0], which means
    // not set.
    EXPECT_EQ(zel_PortCapsTypesCount(caps[1]), 0);
    EXPECT_EQ(zel_PortCapsTypesReadOK(caps[1]), 1);
}

// The port offers the same options as in the other tests, so the changed answers come from the
// switch's mode alone. The call still succeeds: transparent mode is an answer, not a failure.
TEST_F(BatchedCaps, TransparentModeLeavesOnlyTheTFMapsToEdit) {
    offer(5);
    setMode(Mode::Transparent);
    open();
    CapsList caps{5};
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), ZEL_SUCCESS);
    using Edit = ZEL_FLAG_T (*)(const ZEL_PORTCAPS_T*);
    // Extended credit and the True,False options read TRUE elsewhere and must turn FALSE here.
    // NoClose would be FALSE in either case, because offer() leaves it a single value.
    for (const Edit edit :
         {zel_PortCapsEditExtendedCredit, zel_PortCapsEditLCFEnable, zel_PortCapsEditVIEnable,
          zel_PortCapsEditAutoPerfTuning, zel_PortCapsEditMSEnable, zel_PortCapsEditScanEnable,
          zel_PortCapsEditALFairness, zel_PortCapsEditARB_FF, zel_PortCapsEditNoClose,
          zel_PortCapsEditPDiscEnable, zel_PortCapsEditFANEnable}) {
        EXPECT_EQ(edit(caps[0]), ZEL_FLAG_FALSE);
    }
    EXPECT_EQ(zel_PortCapsEditTFPortMap(caps[0]), ZEL_FLAG_TRUE);
    // The mode lists are set but empty. ReadOK 1 lets a caller tell "nothing to choose" from
    // "could not be read", which the count of 0 alone would not say.
    EXPECT_EQ(zel_PortCapsMFSModesCount(caps[0]), 0);
    EXPECT_EQ(zel_PortCapsMFSModesReadOK(caps[0]), 1);
    EXPECT_EQ(zel_PortCapsIOStreamGuardModesCount(caps[0]), 0);
    EXPECT_EQ(zel_PortCapsIOStreamGuardModesReadOK(caps[0]), 1);
}

// Port 6 misses three keys and still succeeds, each missing key giving a default. Port 7 has a
// refused key and a malformed list, and it is the list that decides its result.
TEST_F(BatchedCaps, UnknownOptionKeysGiveTheirDefaults) {
    offer(6);
    offer(7);
    sw.remove(portKey("Options", 6, "RSCNEnable"));
    sw.remove(portKey("Options", 6, "LCFEnable"));
    sw.remove(portKey("Options", 6, "PDiscEnable"));
    // Refusing PDiscEnable has the same effect on the edit flag as removing it on port 6: both
    // read FALSE.
    sw.fail(portKey("Options", 7, "PDiscEnable"), zel::sim::smlerr::kBadValue);
    sw.set("Config.Switch.MFSHardEnable", "False");
    // The empty entry between the commas makes the list malformed. The two good words around it
    // are not used, and the MFS modes of port 7 end with ReadOK 0.
    sw.set(portKey("Options", 7, "MFSEnable"), "False,,True");
    open();
    CapsList caps{6, 7};
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(caps.rc, ElementsAre(ZEL_SUCCESS, ZEL_ERR_INVALID_RESPONSE));
    // The default runs in the opposite order to a list that was read: ENABLE first here, DISABLE
    // first when the switch answers "True,False,Auto". Code that takes the first entry as
    // preferred sees the difference.
    EXPECT_THAT(listOf(zel_PortCapsIOStreamGuardModes(caps[0]), zel_PortCapsIOStreamGuardModesCount(caps[0])),
                ElementsAre(ZEL_IOSG_ENABLE, ZEL_IOSG_DISABLE));
    EXPECT_EQ(zel_PortCapsEditLCFEnable(caps[0]), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortCapsEditPDiscEnable(caps[0]), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortCapsEditPDiscEnable(caps[1]), ZEL_FLAG_FALSE);
    // The switch says its lock is partial.
    EXPECT_THAT(listOf(zel_PortCapsMFSModes(caps[0]), zel_PortCapsMFSModesCount(caps[0])),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_PARTIAL_LOCK));
    EXPECT_EQ(zel_PortCapsMFSModesReadOK(caps[1]), 0);
}

// The lock key is absent because the fixture removed it and this test does not set it again. That
// is no error, so the lock falls back to hard.
TEST_F(BatchedCaps, AnUnknownLockKeyLeavesTheLockHardAndOtherRefusalsReplaceTheEntry) {
    offer(8);
    sw.fail(portKey("Options", 8, "VIEnable"), zel::sim::smlerr::kBadValue);
    // Two keys of one port are refused but its entry holds one code. EthSpeedsSupported is the
    // last of the 17 keys and its code is the one reported; the VIEnable refusal shows only as
    // ReadOK 0.
    sw.fail(portKey("Oper", 8, "EthSpeedsSupported"), zel::sim::smlerr::kOperSet);
    open();
    CapsList caps{8};
    const ZEL_RESULT_T refused = zel_smlCnvToZELError(static_cast<int>(zel::sim::smlerr::kOperSet));
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), refused);
    EXPECT_EQ(zel_PortCapsEditVIEnableReadOK(caps[0]), 0);
    EXPECT_THAT(listOf(zel_PortCapsMFSModes(caps[0]), zel_PortCapsMFSModesCount(caps[0])),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_FULL_LOCK));
    EXPECT_EQ(zel_PortCapsEthSpeedsReadOK(caps[0]), 0);
}

// Port 10 has no HWType key, so its class cannot be read. That must not fail the port: rc stays
// ZEL_SUCCESS for both.
TEST_F(BatchedCaps, AnFcoeSwitchAsksEachPortsHardwareClassFirst) {
    offer(9);
    offer(10);
    feature("FCOE");
    sw.set(portKey("Oper", 9, "HWType"), "EXG");
    sw.set(portKey("Oper", 9, "SpeedsSupported"), "4Gb/s,8Gb/s");
    // Both ports get the same speed text, so the difference in their converted lists comes from
    // the hardware class alone.
    sw.set(portKey("Oper", 10, "SpeedsSupported"), "4Gb/s,8Gb/s");
    sw.set(portKey("Oper", 10, "EthSpeedsSupported"), "1Gb/s,10Gb/s");
    setMode(Mode::Native);
    open();
    CapsList caps{9, 10};
    EXPECT_EQ(zel_swPortCapsGet(handle, caps.size(), caps.list(), caps.rc.data()), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    // Two ports at 17 commands make 34, and one HWType question for each brings the total to 36.
    ASSERT_EQ(sent.size(), 36U);
    EXPECT_EQ(sent[34], "Oper.UserPort.0.9.HWType");   // after the group, before its port is read
    EXPECT_EQ(sent[35], "Oper.UserPort.0.10.HWType");  // a failed read leaves the port GL
    // Only a port that is not EXG also negotiates.
    EXPECT_THAT(listOf(zel_PortCapsSpeeds(caps[0]), zel_PortCapsSpeedsCount(caps[0])),
                ElementsAre(ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_8GIG));
    EXPECT_THAT(listOf(zel_PortCapsSpeeds(caps[1]), zel_PortCapsSpeedsCount(caps[1])),
                ElementsAre(ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_8GIG, ZEL_LINKSPEED_AUTO));
    // No AUTO is added to Ethernet speeds, although the same port gets it in its other speed list.
    EXPECT_THAT(listOf(zel_PortCapsEthSpeeds(caps[1]), zel_PortCapsEthSpeedsCount(caps[1])),
                ElementsAre(ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_10GIG));
}

class BatchedCfgRead : public zel::test::PortTest {
  protected:
    // Fills the 26 attributes of one port under the given class, so the same texts can serve as
    // current settings ("Config") and as defaults ("Default"). A test overrides single values
    // after this call; before it, they would be overwritten.
    void configure(const char* klass, int port) {
        const auto set = [&](const char* attribute, const char* value) {
            sw.set(portKey(klass, port, attribute), value);
        };
        set("SymPortName", "db-host-7");
        set("AdminState", "Online");
        set("Type", "F");
        set("LinkSpeed", "8Gb/s");
        set("BBCredit", "16");
        set("ExtCredit", "40");
        set("ISLSecurity", "Any");
        set("ALFairness", "True");
        set("ARB_FF", "False");
        set("LCFEnable", "False");
        set("MFSEnable", "True");
        set("MFS_TOV", "100");
        set("NoClose", "Maybe");
        set("VIEnable", "False");
        set("RSCNEnable", "True");
        set("MSEnable", "True");
        set("FANEnable", "True");
        set("ScanEnable", "True");
        set("PDiscEnable", "False");
        set("AutoPerfTuning", "True");
        set("PrimaryTFPortMap", "3,4,7");
        set("BackupTFPortMap", "None");
        set("MaxNPIVConnections", "None");
        set("AutoLoadBalance", "MostRecent");
        set("EthLinkSpeed", "10Gb/s");
        set("PfcPriority", "0x3");
    }
};

// The second argument of zel_swPortCfgGet picks the class: 0 reads Config keys, 1 reads Default
// keys. The two classes ask in different orders, so a value has to be matched by its key and not
// by its position.
TEST_F(BatchedCfgRead, EachValueGoesToTheFieldItsKeyNames) {
    configure("Config", 1);
    // Supplies the number behind "None": MaxNPIVConnections is configured as "None", and the
    // getter then reports this upper bound of 64.
    sw.set(portKey("UpperRange", 1, "MaxNPIVConnections"), "64");
    configure("Default", 2);
    sw.set(portKey("Default", 2, "BBCredit"), "8");
    open();
    CfgList cfg{1};
    ASSERT_EQ(zel_swPortCfgGet(handle, 0, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS));
    const std::vector<std::string> sent = commands();
    // configure() sets 26 keys. Without FCoE the two Ethernet ones are not asked, which leaves 24,
    // and the UpperRange question makes 25.
    ASSERT_EQ(sent.size(), 25U);
    EXPECT_EQ(sent[4], "Config.UserPort.0.1.BBCredit");
    EXPECT_EQ(sent[22], "UpperRange.UserPort.0.1.MaxNPIVConnections");
    ZEL_PORTCFG_T* port = cfg[0];
    EXPECT_STREQ(zel_PortCfgSymbolicName(port), "db-host-7");
    EXPECT_EQ(zel_PortCfgState(port), ZEL_PS_ONLINE);
    EXPECT_EQ(zel_PortCfgType(port), ZEL_PORTTYPE_F);
    EXPECT_EQ(zel_PortCfgLinkSpeed(port), ZEL_LINKSPEED_8GIG);
    EXPECT_EQ(zel_PortCfgBBCredit(port), 16);
    EXPECT_EQ(zel_PortCfgExtendedCredit(port), 40);
    EXPECT_EQ(zel_PortCfgISLSecurity(port), ZEL_IS_ANY);
    EXPECT_EQ(zel_PortCfgALFairness(port), ZEL_FLAG_TRUE);
    EXPECT_EQ(zel_PortCfgARB_FF(port), ZEL_FLAG_FALSE);
    // The key's text is just "True"; which kind of lock that means is not part of the value.
    EXPECT_EQ(zel_PortCfgMFSMode(port), ZEL_MFS_FULL_LOCK);
    EXPECT_EQ(zel_PortCfgMFS_TOV(port), 100);
    // "Maybe" is neither True nor False. It gives the UNKNOWN flag and does not fail the port.
    EXPECT_EQ(zel_PortCfgNoClose(port), ZEL_FLAG_UNKNOWN);
    // The sense is inverted: RSCNEnable "True" means the stream guard is disabled.
    EXPECT_EQ(zel_PortCfgIOStreamGuardMode(port), ZEL_IOSG_DISABLE);
    EXPECT_EQ(zel_PortCfgPDiscEnable(port), ZEL_FLAG_FALSE);
    EXPECT_THAT(listOf(zel_PortCfgPrimaryTFMap(port), zel_PortCfgPrimaryTFMapCount(port)),
                ElementsAre(3, 4, 7));
    // "None" clears the map, and ReadOK 1 shows that the switch did answer.
    EXPECT_EQ(zel_PortCfgBackupTFMapCount(port), 0);
    EXPECT_EQ(zel_PortCfgBackupTFMapReadOK(port), 1);
    EXPECT_EQ(zel_PortCfgMaxNPIVConnections(port), 64);
    EXPECT_EQ(zel_PortCfgAutoLoadBalance(port), ZEL_TFB_MOSTRECENT);
    EXPECT_EQ(zel_PortCfgEthLinkSpeedReadOK(port), 0);  // not asked without FCoE

    // Drops the 25 commands of the first read, so that index 4 below belongs to the second one.
    fabric.clearLog();
    CfgList defaults{2};
    ASSERT_EQ(zel_swPortCfgGet(handle, 1, defaults.size(), defaults.list(), defaults.rc.data()), ZEL_SUCCESS);
    // BBCredit was at index 4 for Config and is at 5 here, behind ExtCredit. Their values differ,
    // 8 and 40, so a read that went by position would swap them and fail the checks below.
    EXPECT_EQ(commands()[4], "Default.UserPort.0.2.ExtCredit");
    EXPECT_EQ(commands()[5], "Default.UserPort.0.2.BBCredit");
    EXPECT_EQ(zel_PortCfgBBCredit(defaults[0]), 8);
    EXPECT_EQ(zel_PortCfgExtendedCredit(defaults[0]), 40);
    // "None" without an upper bound is no limit, not a limit of 0.
    EXPECT_EQ(zel_PortCfgMaxNPIVConnectionsReadOK(defaults[0]), 0);
}

// Port 1 lacks five keys that have defaults and succeeds. Port 2 has two values that do not fit
// their fields and fails with ZEL_ERR_INVALID_RESPONSE, without touching port 1.
TEST_F(BatchedCfgRead, TolerantKeysFillTheirDefaultsAndBadValuesStayWithTheirPort) {
    configure("Config", 1);
    configure("Config", 2);
    // The defaults expected below differ from what configure() wrote for the first four keys: 40
    // becomes 0, the scan and tuning flags go from True to FALSE, and PDiscEnable goes from False
    // to TRUE.
    for (const char* key : {"ExtCredit", "ScanEnable", "PDiscEnable", "AutoPerfTuning", "BackupTFPortMap"}) {
        sw.remove(portKey("Config", 1, key));
    }
    // One character more than the 32 that the capabilities report as the longest symbolic name.
    sw.set(portKey("Config", 2, "SymPortName"), std::string(33, 'n'));
    // This is 2 to the power of 32, one above the largest unsigned 32-bit value. It must be
    // refused, not wrapped to 0.
    sw.set(portKey("Config", 2, "MFS_TOV"), "4294967296");
    open();
    CfgList cfg{1, 2};
    EXPECT_EQ(zel_swPortCfgGet(handle, 0, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(cfg.rc, ElementsAre(ZEL_SUCCESS, ZEL_ERR_INVALID_RESPONSE));
    EXPECT_EQ(zel_PortCfgExtendedCredit(cfg[0]), 0);
    EXPECT_EQ(zel_PortCfgScanEnable(cfg[0]), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortCfgPDiscEnable(cfg[0]), ZEL_FLAG_TRUE);
    EXPECT_EQ(zel_PortCfgAutoPerfTuning(cfg[0]), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortCfgBackupTFMapCount(cfg[0]), 0);
    EXPECT_EQ(zel_PortCfgSymbolicNameReadOK(cfg[1]), 0);
    EXPECT_EQ(zel_PortCfgMFS_TOVReadOK(cfg[1]), 0);
    // The overflowing MFS_TOV voids only itself; the MFS mode of the same port is still read.
    EXPECT_EQ(zel_PortCfgMFSModeReadOK(cfg[1]), 1);
}

TEST_F(BatchedCfgRead, FcoeSwitchesAddTheEthernetKeys) {
    configure("Config", 9);
    feature("FCOE");
    open();
    CfgList cfg{9};
    ASSERT_EQ(zel_swPortCfgGet(handle, 0, cfg.size(), cfg.list(), cfg.rc.data()), ZEL_SUCCESS);
    // The 25 commands of a plain switch plus EthLinkSpeed and PfcPriority. The upper bound has no
    // value here, and the read succeeds all the same.
    EXPECT_EQ(commands().size(), 27U);
    EXPECT_EQ(zel_PortCfgEthLinkSpeed(cfg[0]), ZEL_LINKSPEED_10GIG);
    // The switch writes this value with a 0x prefix; "0x3" has to arrive as the number 3.
    EXPECT_EQ(zel_PortCfgPFCPriority(cfg[0]), 3);
}

}  // namespace
