// A port's operational attributes, the blade slot that holds it, and the commands a port takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "port/port_fixture.h"
#include "port/zel_port_slot.h"
#include "session/zel_connection.h"

namespace {

using testing::ElementsAre;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::kNotForPort;
using zel::test::kUnknownKey;
using zel::test::Mode;

class PortAttributes : public zel::test::PortTest {
  protected:
    void describePort() {
        seed({{"Oper.UserPort.0.3.WWN", "20:03:00:c0:dd:00:00:01"},
              {"Oper.UserPort.0.3.PortID", "010300"},
              {"Oper.UserPort.0.3.GBICType", "4Gb/s SWL LC"},
              {"Oper.UserPort.0.3.OperState", "Online"},
              {"Oper.UserPort.0.3.RunningType", "F"},
              {"Oper.UserPort.0.3.LoginStatus", "LoggedIn"},
              {"Oper.UserPort.0.3.SyncStatus", "SyncAcquired"},
              {"Oper.UserPort.0.3.LinkState", "Active"},
              {"Oper.UserPort.0.3.LinkSpeed", "4Gb/s"},
              {"Oper.UserPort.0.3.EpConnState", "Connected"},
              {"Oper.UserPort.0.3.EpIsoReason", "NotApplicable"},
              {"Oper.UserPort.0.3.MaxCredit", "16"},
              {"Oper.UserPort.0.3.DonatedToPort", "7"},
              {"Config.UserPort.0.3.RSCNEnable", "True"},
              {"Oper.UserPort.0.3.DiagStatus", "Passed"},
              {"Oper.UserPort.0.3.DonorGroup", "2"},
              {"Oper.UserPort.0.3.CreditsToDonate", "12"},
              {"Oper.UserPort.0.3.MediaModuleType", "SFPWithSerialID"},
              {"Oper.UserPort.0.3.PerfTuningMode", "Normal"},
              {"Oper.UserPort.0.3.IOStreamGuardMode", "Enable"},
              {"Oper.UserPort.0.3.HWType", "GL"}});
    }

    void describeGateway() {
        seed({{"Oper.UserPort.0.3.ActiveTFPortMap", "None"},
              {"Oper.UserPort.0.3.ActiveTHPortList", "1,2"},
              {"Oper.UserPort.0.3.FabricWWN", "10:00:00:c0:dd:00:00:0a"},
              {"Oper.UserPort.0.3.NeighborSwitch", "10:00:00:c0:dd:00:00:0b"},
              {"Oper.UserPort.0.3.ServerWWPN", "21:00:00:e0:8b:00:00:0c"},
              {"Oper.UserPort.0.3.LoginLimitExceeded", "True"}});
    }

    ZEL_PORT_ATTRIBUTES_T read(ZEL_RESULT_T expected = ZEL_SUCCESS, int port = 3) {
        ZEL_PORT_ATTRIBUTES_T attrs;
        std::memset(&attrs, 0x5A, sizeof attrs);
        EXPECT_EQ(zel_swPortGetAttributes(handle, port, &attrs), expected);
        return attrs;
    }
};

TEST_F(PortAttributes, NativePortWithoutBlades) {
    describePort();
    open();
    const ZEL_PORT_ATTRIBUTES_T attrs = read();
    EXPECT_THAT(commands(),
                ElementsAre("Oper.UserPort.0.3.WWN", "Oper.UserPort.0.3.PortID", "Oper.UserPort.0.3.GBICType",
                            "Oper.UserPort.0.3.OperState", "Oper.UserPort.0.3.RunningType",
                            "Oper.UserPort.0.3.LoginStatus", "Oper.UserPort.0.3.SyncStatus",
                            "Oper.UserPort.0.3.LinkState", "Oper.UserPort.0.3.LinkSpeed",
                            "Oper.UserPort.0.3.EpConnState", "Oper.UserPort.0.3.EpIsoReason",
                            "Oper.UserPort.0.3.MaxCredit", "Oper.UserPort.0.3.DonatedToPort",
                            "Config.UserPort.0.3.RSCNEnable", "Oper.UserPort.0.3.DiagStatus",
                            "Oper.UserPort.0.3.DonorGroup", "Oper.UserPort.0.3.CreditsToDonate",
                            "Oper.UserPort.0.3.MediaModuleType", "Oper.UserPort.0.3.PerfTuningMode",
                            "Oper.UserPort.0.3.IOStreamGuardMode", "Oper.UserPort.0.3.HWType"));
    const unsigned char wwn[8] = {0x20, 0x03, 0x00, 0xc0, 0xdd, 0x00, 0x00, 0x01};
    EXPECT_EQ(std::memcmp(attrs.PortName, wwn, 8), 0);
    EXPECT_EQ(attrs.PortID[1], 0x03);
    EXPECT_EQ(attrs.OperationalState, ZEL_PS_ONLINE);
    EXPECT_EQ(attrs.OperationalType, ZEL_PORTTYPE_F);
    EXPECT_EQ(attrs.IsLoggedIn, ZEL_TRUE);
    EXPECT_EQ(attrs.OperationalLinkSpeed, ZEL_LINKSPEED_4GIG);
    EXPECT_EQ(attrs.EportIsolReason, ZEL_IR_NONE);
    EXPECT_EQ(attrs.Credits, 16u);
    EXPECT_EQ(attrs.DonatedToPortNo, -1);  // not a donor
    EXPECT_EQ(attrs.PortStatus, ZEL_HS_GOOD);
    EXPECT_EQ(attrs.DonorGroupIndex, 2);
    EXPECT_EQ(attrs.DonorCredits, 12u);
    EXPECT_EQ(attrs.TransType, ZEL_PMT_SFP);
    EXPECT_EQ(attrs.IOStreamGuardMode, ZEL_IOSG_ENABLE);  // the guard's own key wins over RSCNEnable
    EXPECT_EQ(attrs.HWType, ZEL_PHWT_GL);
    EXPECT_EQ(attrs.MediaInfo[0], '\0');
    EXPECT_EQ(attrs.ChassisNo, 0);
    EXPECT_EQ(attrs.SlotNo, 0);
    EXPECT_EQ(attrs.ActiveTFPortNoMap, -1);
    EXPECT_EQ(attrs.ActiveTFPortCount, 0);
    EXPECT_EQ(attrs.ActiveTHPortCount, 0);
    EXPECT_EQ(attrs.LoginLimitExceeded, -1);
    EXPECT_EQ(attrs.IsFIPProcessingPort, -1);
    EXPECT_EQ(attrs.LinkedPort, 0);
    const unsigned char zero[8] = {};
    EXPECT_EQ(std::memcmp(attrs.FabricWWN, zero, 8), 0);
    EXPECT_EQ(std::memcmp(attrs.ServerWWPN, zero, 8), 0);
}

TEST_F(PortAttributes, ValuesThatDependOnOthers) {
    describePort();
    sw.set("Oper.UserPort.0.3.SyncStatus", "NoSync");
    sw.set("Oper.UserPort.0.3.RunningType", "Donor");
    sw.set("Oper.UserPort.0.3.DonatedToPort", "0x10");
    sw.set("Oper.UserPort.0.3.GBICType", "NotInstalled");
    sw.fail("Oper.UserPort.0.3.DiagStatus", kNotAllowed);
    sw.fail("Oper.UserPort.0.3.DonorGroup", kNotAllowed);
    sw.fail("Oper.UserPort.0.3.CreditsToDonate", kNotAllowed);
    open();
    const ZEL_PORT_ATTRIBUTES_T attrs = read();
    EXPECT_EQ(attrs.OperationalLinkSpeed, ZEL_LINKSPEED_UNKNOWN);
    EXPECT_EQ(attrs.DonatedToPortNo, 16);
    EXPECT_EQ(attrs.TransType, ZEL_PMT_NOT_INSTALLED);  // the media module does not replace an empty port
    EXPECT_EQ(attrs.PortStatus, ZEL_HS_UNKNOWN);
    EXPECT_EQ(attrs.DonorGroupIndex, -1);
    EXPECT_EQ(attrs.DonorCredits, 0xFFFFFFFFu);
}

TEST_F(PortAttributes, ChecksAndRefusals) {
    describePort();
    open();
    for (int port : {-1, 20}) read(ZEL_ERR_INVALID_VALUE, port);
    EXPECT_EQ(zel_swPortGetAttributes(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), ElementsAre());

    sw.answers("Oper.UserPort.0.3.WWN", {Answer::of("20:03")});
    read(ZEL_ERR_INVALID_RESPONSE);
    sw.answers("Oper.UserPort.0.3.OperState", {Answer::fail(kNotAllowed)});
    const ZEL_PORT_ATTRIBUTES_T stopped = read(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    // Later fields stay cleared, those without a key of their own too.
    EXPECT_EQ(stopped.OperationalType, ZEL_PORTTYPE_UNKNOWN);
    EXPECT_EQ(stopped.LoginLimitExceeded, 0);
    EXPECT_EQ(stopped.ActiveTFPortNoMap, 0);
    EXPECT_EQ(stopped.IsFIPProcessingPort, 0);
    // A refused hardware type is the result, yet the slot is not looked up and nothing later is lost.
    sw.answers("Oper.UserPort.0.3.HWType", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(read(ZEL_SMLERR_OPERATION_NOT_ALLOWED).HWType, ZEL_PHWT_UNKNOWN);
    sw.answers("Oper.UserPort.0.3.HWType", {Answer::fail(kUnknownKey)});
    EXPECT_EQ(read().HWType, ZEL_PHWT_GL);
}

TEST_F(PortAttributes, GatewayModeRows) {
    describePort();
    describeGateway();
    setMode(Mode::Hybrid);
    sw.setRevision(0x09000000);
    open();
    ZEL_PORT_ATTRIBUTES_T attrs = read();
    EXPECT_EQ(attrs.ActiveTFPortCount, 0);
    EXPECT_THAT(
        std::vector<uint16_t>(attrs.ActiveTHPortList, attrs.ActiveTHPortList + attrs.ActiveTHPortCount),
        ElementsAre(1, 2));
    EXPECT_EQ(attrs.FabricWWN[7], 0x0a);
    EXPECT_EQ(attrs.NeighborSwitchWWN[7], 0x0b);
    EXPECT_EQ(attrs.ServerWWPN[7], 0x0c);
    EXPECT_EQ(attrs.LoginLimitExceeded, ZEL_TRUE);

    // Not for this port: a zero WWN and success; unknown to the firmware: the read fails.
    sw.answers("Oper.UserPort.0.3.FabricWWN", {Answer::fail(kNotForPort)});
    sw.answers("Oper.UserPort.0.3.LoginLimitExceeded", {Answer::fail(kNotForPort)});
    attrs = read();
    EXPECT_EQ(attrs.FabricWWN[7], 0);
    EXPECT_EQ(attrs.LoginLimitExceeded, -1);
    sw.answers("Oper.UserPort.0.3.FabricWWN", {Answer::fail(kUnknownKey)});
    read(ZEL_ERR_BAD_SML_CMD);
    sw.answers("Oper.UserPort.0.3.ServerWWPN", {Answer::of("nonsense")});
    read(ZEL_ERR_INVALID_RESPONSE);
    // The limit is unread, not "not exceeded", when the reading stops at the active TF map.
    sw.answers("Oper.UserPort.0.3.ActiveTFPortMap", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(read(ZEL_SMLERR_OPERATION_NOT_ALLOWED).LoginLimitExceeded, -1);

    std::string many = "0";
    for (int port = 1; port < 46; ++port) many += "," + std::to_string(port);
    sw.answers("Oper.UserPort.0.3.ActiveTFPortMap", {Answer::of(many)});
    EXPECT_EQ(read(ZEL_ERR_FAILED).ActiveTFPortCount, 45);
}

TEST_F(PortAttributes, FeatureRows) {
    describePort();
    feature("EthernetPassthrough");
    feature("FCOE");
    sw.setRevision(0x09010000);
    seed({{"Oper.UserPort.0.3.LinkedPort", "12"}, {"Oper.UserPort.0.3.FIPProcessingPort", "True"}});
    open();
    ZEL_PORT_ATTRIBUTES_T attrs = read();
    EXPECT_EQ(attrs.LinkedPort, 12);
    EXPECT_EQ(attrs.IsFIPProcessingPort, ZEL_TRUE);
    EXPECT_EQ(commands().back(), "Oper.UserPort.0.3.FIPProcessingPort");

    sw.answers("Oper.UserPort.0.3.LinkedPort", {Answer::fail(kUnknownKey)});
    sw.answers("Oper.UserPort.0.3.FIPProcessingPort", {Answer::fail(kNotAllowed)});
    attrs = read();
    EXPECT_EQ(attrs.LinkedPort, -1);
    EXPECT_EQ(attrs.IsFIPProcessingPort, -1);
    // A refused hardware type is the result even when the linked port fails after it.
    sw.answers("Oper.UserPort.0.3.HWType", {Answer::fail(kNotAllowed)});
    sw.answers("Oper.UserPort.0.3.LinkedPort", {Answer::fail(0x05)});
    EXPECT_EQ(read(ZEL_SMLERR_OPERATION_NOT_ALLOWED).LinkedPort, -1);
}

// A bladed switch of three slots: an I/O blade for ports 0 to 7 in slot 1, one for 8 to 15 in slot 2.
class BladeSlots : public zel::test::PortTest {
  protected:
    BladeSlots() {
        feature("Bladed");
        seed({{"Oper.Chassis.0.MaxSlots", "3"},
              {"Oper.Blade.0.Type", "CPU"},
              {"Oper.Blade.0.State", "Online"},
              {"Oper.Blade.0.FirstUserPort", "0"},
              {"Oper.Blade.0.UserPorts", "0"}});
        blade(1, "IO", 0, 8);
        blade(2, "IO", 8, 8);
    }

    void blade(int slot, const std::string& type, int first, int count) {
        const std::string prefix = "Oper.Blade." + std::to_string(slot) + ".";
        seed({{prefix + "Type", type},
              {prefix + "State", "Online"},
              {prefix + "FirstUserPort", std::to_string(first)},
              {prefix + "UserPorts", std::to_string(count)}});
    }

    int slotOf(int port, ZEL_RESULT_T expected = ZEL_SUCCESS) {
        int slot = -1;
        EXPECT_EQ(zel_smlFindSlot(handle, port, &slot), expected);
        return slot;
    }

    static std::vector<std::string> table(int slots) {
        std::vector<std::string> keys{"Oper.Switch.MaxPorts"};
        for (int slot = 0; slot < slots; ++slot) {
            for (const char* part : {"Type", "State", "FirstUserPort", "UserPorts"}) {
                keys.push_back("Oper.Blade." + std::to_string(slot) + "." + part);
            }
        }
        return keys;
    }
};

TEST_F(BladeSlots, CacheIsCheckedAndRebuilt) {
    open();
    int slots = 0;
    ASSERT_EQ(zel_connGetSlotCount(handle, &slots), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(slotOf(9), 2);
    EXPECT_EQ(commands(), table(3));

    fabric.clearLog();
    EXPECT_EQ(slotOf(9), 2);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.MaxPorts", "Oper.Blade.2.Type",
                                        "Oper.Blade.2.FirstUserPort", "Oper.Blade.2.UserPorts"));
    // The blade now ends at the port: rebuilt, and found in its new place.
    blade(2, "IO", 0, 9);
    blade(1, "IO", 9, 8);
    fabric.clearLog();
    EXPECT_EQ(slotOf(9), 1);
    EXPECT_EQ(commands().size(), 4 + table(3).size() - 1);

    EXPECT_EQ(slotOf(256, ZEL_ERR_INVALID_VALUE), -1);
    EXPECT_EQ(slotOf(20, ZEL_ERR_INVALID_INSTANCE), -1);
}

TEST_F(BladeSlots, ARemovedBladeLeavesItsPortsWithoutSlot) {
    open();
    EXPECT_EQ(slotOf(3), 1);
    blade(1, "Empty", 0, 0);
    EXPECT_EQ(slotOf(3), zel::port::slots::kUnknownSlot);
}

TEST_F(BladeSlots, BladesWithImpossibleRangesArePassedOver) {
    struct Case {
        int first;
        std::string count;
    } cases[] = {{-4, "8"}, {250, "8"}, {0, "-1"}, {1, "4294967295"}, {2, "0x7FFFFFFF"}};
    open();
    for (const Case& c : cases) {
        blade(1, "IO", c.first, 0);
        sw.set("Oper.Blade.1.UserPorts", c.count);
        EXPECT_EQ(slotOf(3), zel::port::slots::kUnknownSlot) << c.first << " " << c.count;
        EXPECT_EQ(slotOf(9), 2);
    }
    // A refused read of a blade that counts ends the single-port rebuild.
    blade(1, "IO", 0, 8);
    sw.answers("Oper.Blade.1.FirstUserPort", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(slotOf(4, ZEL_SMLERR_OPERATION_NOT_ALLOWED), -1);
}

TEST_F(BladeSlots, ACachedSlotWhoseBladeNowLiesFarBelowIsRebuilt) {
    open();
    ASSERT_EQ(slotOf(3), 1);
    // The blade's range now starts at the lowest 32-bit number: port 3 lies far beyond its end.
    sw.set("Oper.Blade.1.FirstUserPort", "-2147483648");
    sw.set("Oper.Blade.1.UserPorts", "5");
    fabric.clearLog();
    EXPECT_EQ(slotOf(3), zel::port::slots::kUnknownSlot);
    EXPECT_EQ(commands().size(), 4 + table(3).size() - 1);
}

TEST_F(BladeSlots, ARefusedRebuildKeepsWhatTheBladesBeforeItClaimed) {
    sw.fail("Oper.Blade.2.FirstUserPort", kNotAllowed);
    open();
    EXPECT_EQ(slotOf(3, ZEL_SMLERR_OPERATION_NOT_ALLOWED), -1);
    // Slot 1 was read before the refusal: its port is found through the cache, without a rebuild.
    fabric.clearLog();
    EXPECT_EQ(slotOf(3), 1);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.MaxPorts", "Oper.Blade.1.Type",
                                        "Oper.Blade.1.FirstUserPort", "Oper.Blade.1.UserPorts"));
    EXPECT_EQ(slotOf(9, ZEL_SMLERR_OPERATION_NOT_ALLOWED), -1);
}

TEST_F(BladeSlots, SlotsTheCacheCannotNameAreNotAsked) {
    // Slot 256 would read as slot 0 in a byte of the cache, and 255 means "no slot".
    sw.set("Oper.Chassis.0.MaxSlots", "100000");
    for (int slot = 3; slot < 257; ++slot) blade(slot, "Empty", 0, 0);
    blade(1, "Empty", 0, 0);
    blade(256, "IO", 0, 8);
    open();
    int slots = 0;
    ASSERT_EQ(zel_connGetSlotCount(handle, &slots), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(slotOf(3), zel::port::slots::kUnknownSlot);
    EXPECT_EQ(commands(), table(255));
    EXPECT_EQ(slotOf(9), 2);
}

TEST_F(BladeSlots, TheStateOfAnIOBlade) {
    open();
    // Only Castrel tells an empty slot by its state; elsewhere the text is not looked at.
    sw.set("Oper.Blade.1.State", "NotInstalled");
    EXPECT_EQ(slotOf(3), 1);
    // A refused state of a blade that counts ends the rebuild like its other answers.
    blade(1, "IO", 8, 8);
    sw.answers("Oper.Blade.1.State", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(slotOf(3, ZEL_SMLERR_OPERATION_NOT_ALLOWED), -1);
    disconnect();

    sw.setChassisType(25);
    sw.set("Oper.UserPort.0.0.AsicType", "Drelk");
    blade(1, "IO", 0, 8);
    sw.set("Oper.Blade.1.State", "Slot NotInstalled");
    open();
    ASSERT_EQ(zel_connGetPlatform(handle), ZEL_PFM_CASTREL);
    EXPECT_EQ(slotOf(3), zel::port::slots::kUnknownSlot);
    EXPECT_EQ(slotOf(9), 2);
}

TEST_F(BladeSlots, AttributesCarryTheSlot) {
    sw.set("Oper.UserPort.0.9.WWN", "20:09:00:c0:dd:00:00:01");
    for (const char* attribute :
         {"PortID", "GBICType", "OperState", "RunningType", "LoginStatus", "SyncStatus", "LinkState",
          "LinkSpeed", "EpConnState", "EpIsoReason", "MaxCredit", "DonatedToPort", "DiagStatus", "DonorGroup",
          "CreditsToDonate", "MediaModuleType", "PerfTuningMode", "IOStreamGuardMode", "HWType"}) {
        sw.set(std::string("Oper.UserPort.0.9.") + attribute, "0");
    }
    sw.set("Config.UserPort.0.9.RSCNEnable", "False");
    open();
    ZEL_PORT_ATTRIBUTES_T attrs{};
    EXPECT_EQ(zel_swPortGetAttributes(handle, 9, &attrs), ZEL_SUCCESS);
    EXPECT_EQ(attrs.SlotNo, 2);
}

class PortCommands : public zel::test::PortTest {};

TEST_F(PortCommands, EachRunsUnderAdminModeOfItsOwn) {
    setMode(Mode::Transparent);
    open();
    EXPECT_EQ(zel_swPortForceLip(handle, 3), ZEL_SUCCESS);
    EXPECT_EQ(zel_swPortForceReset(handle, 3), ZEL_SUCCESS);
    EXPECT_EQ(zel_swPortForceLoadBalance(handle, 3), ZEL_SUCCESS);
    EXPECT_THAT(
        commands(),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.ForceLip", "Cmd.Switch.RelAdmin",
                    "Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.Reset", "Cmd.Switch.RelAdmin",
                    "Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.ForceLoadBalance", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());

    // A refused command still releases admin mode, and its refusal is the result.
    sw.fail("Cmd.UserPort.0.3.Reset", kNotAllowed);
    fabric.clearLog();
    EXPECT_EQ(zel_swPortForceReset(handle, 3), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.Reset", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_swPortForceLoadBalance(handle, -1), ZEL_ERR_INVALID_VALUE);
    // The login limit needs firmware 9.
    EXPECT_EQ(zel_swPortClearLoginLimitExceeded(handle, 3), ZEL_ERR_COMMAND_NOT_SUPPORTED);
}

TEST_F(PortCommands, GatewayCommandsCheckDeferredModeFirmwareAndMode) {
    sw.setRevision(0x08FFFFFF);
    open();
    // Deferred mode is looked at before the operating mode, the firmware before the mode.
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_swPortForceLoadBalance(handle, 3), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    ASSERT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_swPortForceLoadBalance(handle, 3), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_swPortClearLoginLimitExceeded(handle, 3), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    disconnect();

    sw.setRevision(0x09000000);
    connect();
    EXPECT_EQ(zel_swPortClearLoginLimitExceeded(handle, 3), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    disconnect();
    setMode(Mode::HybridAuto);
    open();
    EXPECT_EQ(zel_swPortClearLoginLimitExceeded(handle, 3), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.UserPort.0.3.ClearLoginLimitExceeded",
                                        "Cmd.Switch.RelAdmin"));
}

}  // namespace
