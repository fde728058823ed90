/*
 * Checks the batched read of port attributes, which fills one object and one result code per port
 * from a single call. A test describes its ports' keys on the simulated switch, connects, reads
 * through an AttrsList and then compares fields, read flags and the number of keys asked. On a
 * bladed switch the read also works out each port's slot from a cache of blade ranges that lives
 * as long as the connection, so the order of reads within a test matters there. The blade fixtures
 * connect in SetUp, and their tests change the switch's keys under a live handle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "port/portobj_support.h"

namespace {

using ::testing::ElementsAre;
using zel::test::AttrsList;
using zel::test::kNotForPort;
using zel::test::listOf;
using zel::test::Mode;
using zel::test::portKey;

bool zero(const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Tests on this fixture describe their ports and set the mode and features first, then call open()
// themselves.
class BatchedAttrs : public zel::test::PortTest {
  protected:
    // Sets the 22 keys that a native switch is asked for about one port, a number the command
    // counts below build on. RSCNEnable is the one kept under Config, not Oper. The last byte of
    // the WWN is the port in two hex digits: port 1 gives 01, port 19 gives 13.
    void describe(int port) {
        const auto set = [&](const char* attribute, const std::string& value) {
            sw.set(portKey("Oper", port, attribute), value);
        };
        set("WWN", "20:00:00:c0:dd:00:00:" + std::string(port < 16 ? "0" : "") + hex(port));
        set("PortID", "0x0a0100");
        set("GBICType", "NotInstalled");
        set("OperState", "Online");
        set("RunningType", "F");
        set("LoginStatus", "LoggedIn");
        set("SyncStatus", "SyncLost");
        set("LinkState", "Active");
        set("LinkSpeed", "8Gb/s");
        set("EpConnState", "None");
        set("IsoReason", "NotApplicable");
        set("MaxCredit", "0x10");
        set("DonatedToPort", "None");
        sw.set(portKey("Config", port, "RSCNEnable"), "True");
        set("DiagStatus", "Passed");
        set("DonorGroup", "2");
        set("CreditsToDonate", "012");
        set("PerfTuningMode", "LCF");
        set("IOStreamGuardMode", "Enable");
        set("HWType", "GL");
        set("LinkedPort", "7");
        set("MediaModuleType", "SFPWithSerialID");
    }
    // Writes no leading zero; describe() adds it for ports below 16.
    static std::string hex(int n) {
        char text[8];
        std::snprintf(text, sizeof text, "%x", n);
        return text;
    }
    // Returns the result of the whole call, while attrs.rc receives one result per port in the
    // order of the list.
    ZEL_RESULT_T read(AttrsList& attrs) {
        return zel_swPortAttrsGet(handle, attrs.size(), attrs.list(), attrs.rc.data());
    }
};

TEST_F(BatchedAttrs, ANativeSwitchAnswersTheGeneralKeysAndFillsTheModeFields) {
    describe(1);
    open();
    AttrsList attrs{1};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_EQ(commands().size(), 22U);
    EXPECT_EQ(commands().front(), "Oper.UserPort.0.1.WWN");
    ZEL_PORTATTRS_T* port = attrs[0];
    const unsigned char wwn[8] = {0x20, 0, 0, 0xc0, 0xdd, 0, 0, 1};
    EXPECT_EQ(std::memcmp(zel_PortAttrsWWPN(port), wwn, 8), 0);
    EXPECT_EQ(zel_PortAttrsWWPNReadOK(port), 1);
    const unsigned char id[3] = {0x0a, 0x01, 0x00};
    EXPECT_EQ(std::memcmp(zel_PortAttrsPortID(port), id, 3), 0);
    EXPECT_EQ(zel_PortAttrsMediaModuleType(port), ZEL_PMT_SFP);
    EXPECT_EQ(zel_PortAttrsMediaModuleTypeReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsType(port), ZEL_PORTTYPE_F);
    EXPECT_EQ(zel_PortAttrsIsLoggedIn(port), ZEL_FLAG_TRUE);
    EXPECT_EQ(zel_PortAttrsIsSyncAcquired(port), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortAttrsLinkState(port), ZEL_LINKSTATE_ACTIVE);
    // MaxCredit is "0x10" and reads as hexadecimal, 16. CreditsToDonate further down is "012" and
    // reads as octal, 8 + 2 = 10.
    EXPECT_EQ(zel_PortAttrsCredits(port), 16);
    // "None" reads as -1, a real answer that differs from INT_MIN, the value of a field that was
    // not read.
    EXPECT_EQ(zel_PortAttrsDonatedToPort(port), -1);
    EXPECT_EQ(zel_PortAttrsChassis(port), 0);
    EXPECT_EQ(zel_PortAttrsPOSTStatus(port), ZEL_HS_GOOD);
    EXPECT_EQ(zel_PortAttrsDonorCredits(port), 10);  // octal
    EXPECT_EQ(zel_PortAttrsPerfTuningMode(port), ZEL_PTM_LCF);
    EXPECT_EQ(zel_PortAttrsIOStreamGuardMode(port), ZEL_IOSG_ENABLE);  // the guard's own key wins
    EXPECT_EQ(zel_PortAttrsHWType(port), ZEL_PHWT_GL);
    EXPECT_EQ(zel_PortAttrsPTPartner(port), 7);
    // Without blades every port is in slot 0, and the donor group stays as read.
    EXPECT_EQ(zel_PortAttrsSlot(port), 0);
    EXPECT_EQ(zel_PortAttrsDonorGroupIndex(port), 2);
    // The gateway keys were not asked, as the 22 commands show, yet these fields count as read:
    // zero WWNs, an unknown login limit and an empty TF list. The FIP flag, which belongs to FCoE
    // switches, stays unread.
    EXPECT_TRUE(zero(zel_PortAttrsFabricWWN(port), 8));
    EXPECT_EQ(zel_PortAttrsFabricWWNReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsServerWWPNReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsLoginLimitExceeded(port), ZEL_FLAG_UNKNOWN);
    EXPECT_EQ(zel_PortAttrsLoginLimitExceededReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsActiveTFPortCount(port), 0);
    EXPECT_EQ(zel_PortAttrsIsFIPProcessingPortReadOK(port), 0);
}

TEST_F(BatchedAttrs, BadAndMissingValuesStayWithTheirPort) {
    describe(2);
    describe(3);
    describe(4);
    // Two WWNs where one belongs: the value is refused whole, and the first of the two is not
    // taken.
    sw.set(portKey("Oper", 2, "WWN"), "20:00:00:c0:dd:00:00:02,20:00:00:c0:dd:00:00:03");
    sw.set(portKey("Oper", 3, "DonatedToPort"), "5");
    // These keys may be missing without an error. Port 3 still ends with ZEL_SUCCESS, and the
    // fields checked below hold fallback values.
    for (const char* key : {"LinkedPort", "DiagStatus", "PerfTuningMode", "IOStreamGuardMode", "HWType"}) {
        sw.remove(portKey("Oper", 3, key));
    }
    sw.set(portKey("Oper", 4, "LinkedPort"), "port");
    sw.set(portKey("Oper", 4, "RunningType"), "Donor");
    sw.set(portKey("Oper", 4, "DonatedToPort"), "9");
    open();
    AttrsList attrs{2, 3, 4};
    // The call reports the failure of ports 2 and 4, although port 3 between them succeeded.
    EXPECT_EQ(read(attrs), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(attrs.rc, ElementsAre(ZEL_ERR_INVALID_RESPONSE, ZEL_SUCCESS, ZEL_ERR_INVALID_RESPONSE));
    EXPECT_EQ(zel_PortAttrsWWPNReadOK(attrs[0]), 0);
    // Port 3 runs as F, so its DonatedToPort of 5 is dropped. Port 4 runs as Donor and keeps its
    // 9, even though its LinkedPort could not be read.
    EXPECT_EQ(zel_PortAttrsDonatedToPort(attrs[1]), INT_MIN);  // not a donor
    EXPECT_EQ(zel_PortAttrsDonatedToPortReadOK(attrs[1]), 0);
    EXPECT_EQ(zel_PortAttrsPTPartner(attrs[1]), -1);
    EXPECT_EQ(zel_PortAttrsPOSTStatus(attrs[1]), ZEL_HS_UNKNOWN);
    EXPECT_EQ(zel_PortAttrsHWType(attrs[1]), ZEL_PHWT_GL);
    // The guard's own key was removed, so RSCNEnable decides: "True" there means the guard is off.
    EXPECT_EQ(zel_PortAttrsIOStreamGuardMode(attrs[1]), ZEL_IOSG_DISABLE);  // the RSCN form stays
    EXPECT_EQ(zel_PortAttrsPTPartnerReadOK(attrs[2]), 0);
    EXPECT_EQ(zel_PortAttrsDonatedToPort(attrs[2]), 9);
}

TEST_F(BatchedAttrs, TransparentModeAsksTheModeKeys) {
    describe(5);
    setMode(Mode::Transparent);
    sw.set(portKey("Oper", 5, "ActiveTFPortMap"), "3,4");
    sw.set(portKey("Oper", 5, "ActiveTHPortList"), "");
    sw.set(portKey("Oper", 5, "FabricWWN"), "10:00:00:c0:dd:00:00:aa");
    // A refusal that says the key is not for this port is no error: the neighbour's WWN still
    // counts as read. The malformed ServerWWPN below is what makes the call fail.
    sw.fail(portKey("Oper", 5, "NeighborSwitch"), kNotForPort);
    sw.set(portKey("Oper", 5, "ServerWWPN"), "none of it");
    sw.set(portKey("Oper", 5, "LoginLimitExceeded"), "False");
    open();
    AttrsList attrs{5};
    EXPECT_EQ(read(attrs), ZEL_ERR_INVALID_RESPONSE);
    // The 22 general keys and the six set above for this mode.
    EXPECT_EQ(commands().size(), 28U);
    ZEL_PORTATTRS_T* port = attrs[0];
    EXPECT_THAT(listOf(zel_PortAttrsActiveTFPorts(port), zel_PortAttrsActiveTFPortCount(port)),
                ElementsAre(3, 4));
    EXPECT_EQ(zel_PortAttrsActiveTHPortCount(port), 0);
    EXPECT_EQ(zel_PortAttrsActiveTHPortsReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsFabricWWN(port)[7], 0xaa);
    EXPECT_EQ(zel_PortAttrsNeighborSwitchWWNReadOK(port), 1);
    EXPECT_EQ(zel_PortAttrsServerWWPNReadOK(port), 0);
    EXPECT_EQ(zel_PortAttrsLoginLimitExceeded(port), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortAttrsLoginLimitExceededReadOK(port), 1);
}

TEST_F(BatchedAttrs, FcoeSwitchesReportTheEthernetSide) {
    describe(6);
    describe(7);
    feature("FCOE");
    sw.set(portKey("Oper", 6, "FIPProcessingPort"), "True");
    sw.set(portKey("Oper", 7, "FIPProcessingPort"), "False");
    // Port 6 has no MAC key at all, which gives zeros that count as read. Port 7 has a malformed
    // one, which gives zeros that do not, and an error for that port.
    sw.set(portKey("Oper", 7, "MAC"), "00:c0:dd:zz");
    open();
    AttrsList attrs{6, 7};
    EXPECT_EQ(read(attrs), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(attrs.rc, ElementsAre(ZEL_SUCCESS, ZEL_ERR_INVALID_RESPONSE));
    // Two ports with 24 keys each: the 22 general ones, FIPProcessingPort and MAC.
    EXPECT_EQ(commands().size(), 48U);
    EXPECT_EQ(zel_PortAttrsIsFIPProcessingPort(attrs[0]), ZEL_FLAG_TRUE);
    EXPECT_TRUE(zero(zel_PortAttrsEthMAC(attrs[0]), 6));
    EXPECT_EQ(zel_PortAttrsEthMACReadOK(attrs[0]), 1);
    EXPECT_TRUE(zero(zel_PortAttrsEthMAC(attrs[1]), 6));
    EXPECT_EQ(zel_PortAttrsEthMACReadOK(attrs[1]), 0);
}

// A chassis of three slots: ports 0 to 7 in slot 0, a CPU blade without ports in slot 1, and ports
// 8 to 15 in slot 2. Ports 16 to 19 are described but belong to no blade.
class BatchedBladedAttrs : public BatchedAttrs {
  protected:
    void SetUp() override {
        feature("Bladed");
        sw.set("Oper.Chassis.0.MaxSlots", "3");
        blade(0, "IO", 0, 8);
        blade(1, "CPU", 0, 0);
        blade(2, "IO", 8, 8);
        for (int port = 0; port < 20; ++port) describe(port);
        open();
    }
    // Writes the numbers as given, so a test can describe negative or overflowing ranges. Called
    // after the connect, it changes what the next read finds and leaves the cache as it was.
    void blade(int slot, const char* type, int first, int ports) {
        const std::string stem = "Oper.Blade." + std::to_string(slot) + ".";
        sw.set(stem + "Type", type);
        sw.set(stem + "State", "Online");
        sw.set(stem + "FirstUserPort", std::to_string(first));
        sw.set(stem + "UserPorts", std::to_string(ports));
    }
    std::vector<std::string> bladeCommands() const {
        std::vector<std::string> out;
        for (const std::string& command : commands()) {
            if (command.starts_with("Oper.Blade.")) out.push_back(command);
        }
        return out;
    }
};

TEST_F(BatchedBladedAttrs, TheCacheIsCheckedAndRebuiltWhenABladeMoved) {
    AttrsList attrs{3, 9};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    // Three slots with four keys each.
    EXPECT_EQ(bladeCommands().size(), 12U);  // an empty cache is rebuilt at once
    EXPECT_EQ(zel_PortAttrsSlot(attrs[0]), 0);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 2);

    fabric.clearLog();
    // The cached blades of the two ports are asked again, four keys each. The CPU blade holds
    // neither port and is left out.
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_THAT(bladeCommands(),
                ElementsAre("Oper.Blade.0.Type", "Oper.Blade.0.State", "Oper.Blade.0.FirstUserPort",
                            "Oper.Blade.0.UserPorts", "Oper.Blade.2.Type", "Oper.Blade.2.State",
                            "Oper.Blade.2.FirstUserPort", "Oper.Blade.2.UserPorts"));

    blade(2, "CPU", 0, 0);
    blade(1, "IO", 8, 8);
    fabric.clearLog();
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    // The check of both cached blades finds slot 2 changed, and the rebuild then asks all three
    // slots: 8 + 12 = 20.
    EXPECT_EQ(bladeCommands().size(), 8U + 12U);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 1);
}

TEST_F(BatchedBladedAttrs, APortNoBladeHoldsAnyMoreReadsAsUnknown) {
    AttrsList attrs{9, 12};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    // The blade goes; the slot after it (the last one read) fails its type.
    blade(2, "IO", -8, 8);
    sw.fail("Oper.Blade.2.Type", zel::sim::smlerr::kBadValue);
    // Slot 255 stands for a port that no blade holds. Neither losing the blade nor the refused
    // type turns the read into an error.
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[0]), 255);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 255);
}

// The list lookup reads the blades' port numbers in decimal, heeds "NotInstalled" only on the platform
// that reports empty slots so, and a refusal of any key of a cached blade sends the lookup to a rebuild
// that passes that blade over without an error.
TEST_F(BatchedBladedAttrs, BladeNumbersAreDecimalAndARefusedBladeIsPassedOver) {
    sw.set("Oper.Blade.0.State", "NotInstalled");
    // Read as decimal, the blade starts at port 10, so port 9 has no slot. Read as octal it would
    // start at 8 and hold port 9.
    sw.set("Oper.Blade.2.FirstUserPort", "010");
    AttrsList attrs{3, 9, 10};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[0]), 0);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 255);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[2]), 2);

    sw.fail("Oper.Blade.2.State", zel::sim::smlerr::kBadValue);
    AttrsList again{10};
    fabric.clearLog();
    EXPECT_EQ(read(again), ZEL_SUCCESS);
    EXPECT_THAT(again.rc, ElementsAre(ZEL_SUCCESS));
    // Port 10 alone is asked for, so one cached blade is checked, with four keys, before the
    // rebuild of three.
    EXPECT_EQ(bladeCommands().size(), 4U + 12U);
    EXPECT_EQ(zel_PortAttrsSlot(again[0]), 255);
}

// The same chassis on the platform where "NotInstalled" empties a slot. The chassis type and the
// refused AsicType have to be in place before the base SetUp connects.
class BatchedCastrelAttrs : public BatchedBladedAttrs {
  protected:
    void SetUp() override {
        sw.setChassisType(kCastrelChassis);
        sw.fail("Oper.UserPort.0.0.AsicType", zel::sim::smlerr::kAttributeNotFound);
        BatchedBladedAttrs::SetUp();
    }
    static constexpr uint32_t kCastrelChassis = 26;
};

TEST_F(BatchedCastrelAttrs, AnIOBladeThatIsNotInstalledHoldsNoPorts) {
    sw.set("Oper.Blade.0.State", "NotInstalled");
    AttrsList attrs{3, 9};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[0]), 255);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 2);
}

TEST_F(BatchedBladedAttrs, BladeRangesPastTheCacheArePassedOver) {
    // 2147483600 + 100 runs past the largest int. The range from -4 would cover port 3, yet that
    // port gets no slot, so a bad range is dropped whole and not cut to fit. The range 250 to 256
    // ends one port past the slot cache.
    blade(0, "IO", 2147483600, 100);
    blade(1, "IO", -4, 8);
    blade(2, "IO", 250, 7);
    AttrsList attrs{3, 9};
    ASSERT_EQ(read(attrs), ZEL_SUCCESS);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[0]), 255);
    EXPECT_EQ(zel_PortAttrsSlot(attrs[1]), 255);
}

TEST_F(BatchedBladedAttrs, APortBeyondTheSwitchIsRefusedAfterTheAttributes) {
    AttrsList attrs{3, 20};
    // One port out of range withholds the slots of the whole batch. Port 3 has its attributes by
    // then, but its slot stays unread and no blade key is asked.
    EXPECT_EQ(read(attrs), ZEL_ERR_INVALID_INSTANCE);
    EXPECT_EQ(zel_PortAttrsWWPNReadOK(attrs[0]), 1);
    EXPECT_EQ(zel_PortAttrsSlotReadOK(attrs[0]), 0);
    EXPECT_TRUE(bladeCommands().empty());
}

TEST_F(BatchedAttrs, PortsPastTheSlotCacheAreRefused) {
    describe(3);
    feature("Bladed");
    // With 300 ports the switch itself has a port 256. The refusal comes from the slot cache,
    // which ends at port 255.
    sw.set("Oper.Switch.MaxPorts", "300");
    open();
    AttrsList attrs{3, 256};
    EXPECT_EQ(read(attrs), ZEL_ERR_INVALID_INSTANCE);
    EXPECT_EQ(zel_PortAttrsSlotReadOK(attrs[0]), 0);
}

}  // namespace
