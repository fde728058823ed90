// FCoE limits, the feature gate, and VLANs end to end against the simulated switch.
#include <cstdlib>

#include "fcoe/zel_fcoe.h"
#include "fcoe_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Answer;

// These tests start from a connected handle and an empty log. The limits are the fixture's, among
// them 64 VLANs and a default VLAN of 1.
class FcoeVlans : public zel::test::FcoeTest {
  protected:
    // Reads the ports of a VLAN back through the library. A failed get also returns an empty list,
    // but the expectation inside marks the test as failed, so an IsEmpty check on the result
    // cannot pass by accident.
    std::vector<uint16_t> ports(unsigned short vid) {
        ZEL_FCOE_VLAN_T* vlan = nullptr;
        EXPECT_EQ(zel_fcoeVlanGet(handle, vid, &vlan), ZEL_SUCCESS);
        if (vlan == nullptr) return {};
        // Copied before the free below, because the port array is reached through the VLAN's
        // block.
        std::vector<uint16_t> list(vlan->Ports, vlan->Ports + vlan->PortCount);
        zel_fcoeVlanFree(1, vlan);
        return list;
    }
};

class WithoutFcoe : public zel::test::FcoeTest {
  protected:
    // Set in the constructor because SetUp writes the feature to the switch before it connects.
    WithoutFcoe() { features.fcoe = false; }
};

TEST(FcoeChecks, VlanIdsAndFcMaps) {
    using zel::fcoe::isValidFcMap;
    using zel::fcoe::isValidVid;
    // Ids 1 and 4094 are the ends of the valid range, and 0 and 4095 lie just outside it.
    EXPECT_EQ(isValidVid(1), 1);
    EXPECT_EQ(isValidVid(4094), 1);
    EXPECT_EQ(isValidVid(0), 0);
    EXPECT_EQ(isValidVid(4095), 0);
    // The last byte may be anything from 00 to FF, tried here at both ends. The first two must be
    // 0E and FC, and fd and of each break one of them.
    const unsigned char low[] = {0x0E, 0xFC, 0x00}, high[] = {0x0E, 0xFC, 0xFF}, fd[] = {0x0E, 0xFD, 0x00},
                        of[] = {0x0F, 0xFC, 0x00};
    EXPECT_EQ(isValidFcMap(low), 1);
    EXPECT_EQ(isValidFcMap(high), 1);
    EXPECT_EQ(isValidFcMap(fd), 0);
    EXPECT_EQ(isValidFcMap(of), 0);
    EXPECT_EQ(isValidFcMap(nullptr), 0);
}

TEST(FcoeChecks, ListDifferenceKeepsOrderAndDuplicates) {
    const uint16_t first[] = {4, 4, 7}, second[] = {7};
    uint16_t diff[3] = {};
    // {4, 4, 7} without {7} leaves {4, 4}: the result is the count of items written, and a
    // repeated item stays repeated.
    ASSERT_EQ(zel::fcoe::getPortListDiff(diff, 3, first, 3, second, 1), 2);
    EXPECT_EQ(diff[0], 4);
    EXPECT_EQ(diff[1], 4);
    // A null second list of length 0 takes nothing away, so all three items remain.
    EXPECT_EQ(zel::fcoe::getPortListDiff(diff, 3, first, 3, nullptr, 0), 3);
    // The two addresses differ in their sixth byte only. One survives, the one ending in 6, which
    // shows that the whole address is compared.
    const ZEL_MAC_T macs[] = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}, have[] = {{1, 2, 3, 4, 5, 7}};
    ZEL_MAC_T out[2] = {};
    ASSERT_EQ(zel::fcoe::getMacListDiff(out, 2, macs, 2, have, 1), 1);
    EXPECT_EQ(out[0][5], 6);
}

// The arguments are null or out of range on purpose. Had one been checked before the feature, the
// result would be an argument error and not ZEL_ERR_COMMAND_NOT_SUPPORTED. The empty log shows
// that the gate asks the switch nothing.
TEST_F(WithoutFcoe, EveryGatedCallRefusesBeforeLookingAtItsArguments) {
    EXPECT_EQ(zel_fcoeGetLimits(handle, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeVlanGetDefaultVid(handle, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeVlanCreate(handle, 0, 1, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeVlanGetList(handle, 1, nullptr, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeVlanDelete(handle, 0), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeFcfCreate(handle, nullptr, nullptr, 0, nullptr, 0, nullptr),
              ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeFcfGet(handle, nullptr, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeGetVLinks(handle, nullptr, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fcoeClearVirtualLinks(handle, nullptr, 1), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(WithoutFcoe, RenameHasNoGateAndReturnsTheSwitchsAnswer) {
    const unsigned char from[] = {0x0E, 0xFC, 0x01}, to[] = {0x0E, 0xFC, 0x02};
    // The forwarder does not exist, so the error comes from the switch and proves that the command
    // reached it in spite of the missing feature.
    EXPECT_EQ(zel_fcoeFcfRename(handle, from, to), ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST);
    EXPECT_THAT(commands(), testing::Contains("Cmd.Fcf.Rename.0efc01.0efc02"));
}

TEST_F(FcoeVlans, LimitsAreReadInOneGroupAndBadNumbersStopTheRead) {
    ZEL_FCOE_LIMITS_T limits{};
    ASSERT_EQ(zel_fcoeGetLimits(handle, &limits), ZEL_SUCCESS);
    EXPECT_EQ(limits.MaxVlansAllowed, 64);
    EXPECT_EQ(limits.MaxFcfsAllowed, 16u);
    EXPECT_EQ(limits.MaxMacsPerFcf, 8u);
    EXPECT_EQ(limits.MaxVlansPerFcf, 4u);
    EXPECT_EQ(commands(), limitQueries());

    // 65536 does not fit in 16 bits and leaves 0, while "x12" does not start with a digit and is
    // the number that stops the read.
    fabric.gateway().set("Oper.Vlan.MaxVlansAllowed", "65536");
    fabric.gateway().set("Oper.Fcf.MaxFCFsAllowed", "x12");
    EXPECT_EQ(zel_fcoeGetLimits(handle, &limits), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(limits.MaxVlansAllowed, 0);  // the low 16 bits of 65536
    EXPECT_EQ(limits.MaxFcfsAllowed, 0u);
    // The switch still answers 4 for this limit, so the 0 shows two things: the values of the
    // first read were cleared, and nothing after the bad number was taken over.
    EXPECT_EQ(limits.MaxVlansPerFcf, 0u);
}

TEST_F(FcoeVlans, DefaultVlanWithoutDigitsIsAnInvalidResponse) {
    unsigned short vid = 99;
    ASSERT_EQ(zel_fcoeVlanGetDefaultVid(handle, &vid), ZEL_SUCCESS);
    EXPECT_EQ(vid, 1);
    fabric.gateway().set("Oper.Vlan.DefaultVlan", "none");
    // A marker that must survive: on failure the call leaves the caller's variable untouched.
    vid = 99;
    EXPECT_EQ(zel_fcoeVlanGetDefaultVid(handle, &vid), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(vid, 99);
    EXPECT_EQ(zel_fcoeVlanGetDefaultVid(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(FcoeVlans, ANewVlanIsCreatedWithItsPortsInOneTransaction) {
    const unsigned short wanted[] = {3, 5};
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 10, 2, wanted), ZEL_SUCCESS);
    // The present state is read after the admin right is obtained and before the edit is opened,
    // because the differences to send depend on it. The VLAN does not exist yet, so a create comes
    // first and the ports follow in the order given.
    EXPECT_THAT(
        commandsFrom("Cmd.Switch.ReqAdmin"),
        ElementsAre("Cmd.Switch.ReqAdmin", "Oper.Switch.MaxPorts", "Oper.Switch.SetContext.Running",
                    "Oper.Vlan.Entry.10.UserPortList.20", "Cmd.Switch.EditConfig", "Cmd.Vlan.Create.10",
                    "Cmd.Vlan.Entry.10.AddPort.3", "Cmd.Vlan.Entry.10.AddPort.5", "Cmd.Switch.SaveConfig",
                    "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(ports(10), ElementsAre(3, 5));
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

TEST_F(FcoeVlans, AnExistingVlanGetsRemovalsBeforeAdditionsAndNoEditWhenEqual) {
    // {1, 2, 3} to {2, 3, 4} needs two commands: port 1 is removed, then port 4 added. Ports 2 and
    // 3 are in both lists and are not mentioned.
    const unsigned short first[] = {1, 2, 3}, second[] = {2, 3, 4};
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 7, 3, first), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 7, 3, second), ZEL_SUCCESS);
    EXPECT_THAT(
        commandsFrom("Cmd.Switch.EditConfig"),
        ElementsAre("Cmd.Switch.EditConfig", "Cmd.Vlan.Entry.7.RemovePort.1", "Cmd.Vlan.Entry.7.AddPort.4",
                    "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(ports(7), ElementsAre(2, 3, 4));

    fabric.clearLog();
    // An equal list opens no edit, but the admin right was already taken for the comparison, so
    // its release is still the last command.
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 7, 3, second), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Cmd.Switch.EditConfig"), 0);
    EXPECT_EQ(sent.back(), "Cmd.Switch.RelAdmin");

    // Zero ports with a null list is allowed on create and empties the existing VLAN.
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 7, 0, nullptr), ZEL_SUCCESS);
    EXPECT_THAT(ports(7), IsEmpty());
}

TEST_F(FcoeVlans, BadArgumentsSendNothing) {
    const unsigned short some[] = {1};
    EXPECT_EQ(zel_fcoeVlanCreate(handle, 0, 1, some), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fcoeVlanCreate(handle, 4095, 1, some), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fcoeVlanCreate(handle, 5, 1, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcoeVlanDelete(handle, 4095), ZEL_ERR_INVALID_VALUE);
    // Unlike the create, this call refuses a null list even when the count is 0. With a real
    // pointer and a count of 0, as in the next call, it succeeds and does nothing.
    EXPECT_EQ(zel_fcoeVlanAddPorts(handle, 5, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcoeVlanAddPorts(handle, 5, 0, some), ZEL_SUCCESS);
    EXPECT_EQ(zel_fcoeVlanRemovePorts(handle, 0, 1, some), ZEL_ERR_INVALID_VALUE);
    ZEL_FCOE_VLAN_T* vlans = nullptr;
    // The id list is required even for zero ids.
    EXPECT_EQ(zel_fcoeVlanGetList(handle, 0, nullptr, &vlans), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_fcoeVlanFree(3, nullptr), ZEL_SUCCESS);
}

TEST_F(FcoeVlans, PortsAreAddedAsGivenAndRefusalsCancelTheEdit) {
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 4, 0, nullptr), ZEL_SUCCESS);
    // The library does not drop the repeated port: both commands go out, and the simulated switch
    // accepts the second one too.
    const unsigned short twice[] = {6, 6};
    ASSERT_EQ(zel_fcoeVlanAddPorts(handle, 4, 2, twice), ZEL_SUCCESS);
    EXPECT_THAT(commandsFrom("Cmd.Vlan.Entry.4.AddPort.6"),
                ElementsAre("Cmd.Vlan.Entry.4.AddPort.6", "Cmd.Vlan.Entry.4.AddPort.6",
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    // Port 9 was never added to VLAN 4. The library does not look first but sends the removal, and
    // the switch's refusal leads to the cancel.
    const unsigned short absent[] = {9};
    fabric.clearLog();
    EXPECT_EQ(zel_fcoeVlanRemovePorts(handle, 4, 1, absent), ZEL_SMLERR_FCOE_PORT_NOT_IN_VLAN);
    EXPECT_THAT(commandsFrom("Cmd.Switch.CancelConfig"),
                ElementsAre("Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    ASSERT_EQ(zel_fcoeVlanDelete(handle, 4), ZEL_SUCCESS);
    ZEL_FCOE_VLAN_T* vlan = nullptr;
    EXPECT_EQ(zel_fcoeVlanGet(handle, 4, &vlan), ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST);
    EXPECT_EQ(vlan, nullptr);
}

TEST_F(FcoeVlans, VlanIdListsExpandRangesAndRefuseBackwardOnes) {
    // Each of the three calls below takes one answer. "1-3,10" expands to 1, 2, 3 and 10, "5-3"
    // runs backwards and fails, and the empty answer is a valid empty list.
    fabric.gateway().answers("Oper.Vlan.VlanList.64",
                             {Answer::of("1-3,10"), Answer::of("5-3"), Answer::of("")});
    unsigned short count = 0;
    unsigned short* vids = nullptr;
    ASSERT_EQ(zel_fcoeVlanGetVids(handle, &count, &vids), ZEL_SUCCESS);
    ASSERT_EQ(count, 4);
    EXPECT_THAT(std::vector<unsigned short>(vids, vids + count), ElementsAre(1, 2, 3, 10));
    zel_libFreeMemory(vids);
    EXPECT_THAT(commands(), ElementsAre("Oper.Vlan.MaxVlansAllowed", "Oper.Fcf.MaxFCFsAllowed",
                                        "Oper.Fcf.MaxMACsPerFCF", "Oper.Fcf.MaxVlansPerFCF",
                                        "Oper.Switch.SetContext.Running", "Oper.Vlan.VlanList.64"));
    vids = nullptr;
    // The failed call must leave this 7 in place, and the empty list after it must then overwrite
    // it with 0.
    count = 7;
    // A backward range gives ZEL_ERR_FAILED, not the ZEL_ERR_INVALID_RESPONSE that numbers without
    // digits give.
    EXPECT_EQ(zel_fcoeVlanGetVids(handle, &count, &vids), ZEL_ERR_FAILED);
    EXPECT_EQ(count, 7);
    ASSERT_EQ(zel_fcoeVlanGetVids(handle, &count, &vids), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vids, nullptr);
}

TEST_F(FcoeVlans, AnEmptyRequestStillAsksThePortMaximumAndTheContext) {
    const unsigned short none[] = {0};
    // Any non-null value will do. The pointer's own address is used as a marker and not read
    // through, so a null afterwards can only have been written by the call.
    ZEL_FCOE_VLAN_T* vlans = reinterpret_cast<ZEL_FCOE_VLAN_T*>(&vlans);
    ASSERT_EQ(zel_fcoeVlanGetList(handle, 0, none, &vlans), ZEL_SUCCESS);
    EXPECT_EQ(vlans, nullptr);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.MaxPorts", "Oper.Switch.SetContext.Running"));
}

TEST_F(FcoeVlans, DeferredActivationLeavesOutTheContextAndHoldsTheChange) {
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 12, 0, nullptr), ZEL_SUCCESS);
    std::vector<std::string> sent = commands();
    // Deferred reads look at the open edit and not at the running configuration, so the context
    // command must be absent. No save is sent either, as the change waits for the finalize.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Oper.Switch.SetContext.Running"), 0);
    EXPECT_THAT(sent, testing::Contains("Cmd.Vlan.Create.12"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Cmd.Switch.SaveConfig"), 0);
    // The open edit is what the next call reads: the VLAN is there, and only the port is added.
    const unsigned short port[] = {2};
    fabric.clearLog();
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 12, 1, port), ZEL_SUCCESS);
    sent = commands();
    EXPECT_THAT(sent, testing::Contains("Cmd.Vlan.Entry.12.AddPort.2"));
    EXPECT_THAT(sent, testing::Not(testing::Contains("Cmd.Vlan.Create.12")));
    // The cancel discards both calls made since the begin, the create and the added port, so the
    // VLAN is gone.
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    ZEL_FCOE_VLAN_T* vlan = nullptr;
    EXPECT_EQ(zel_fcoeVlanGet(handle, 12, &vlan), ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST);

    // The same change once more, this time finalized: the read below runs outside deferred mode
    // and finds the VLAN with its port.
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_fcoeVlanCreate(handle, 12, 1, port), ZEL_SUCCESS);
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(ports(12), ElementsAre(2));
}

TEST_F(FcoeVlans, ARefusedChangeLeavesTheSwitchAsItWas) {
    constexpr uint32_t kGlPortInVlan = 499;  // the switch's number for 4595
    // Port 5 is the last of the commands, so the create and port 3 have already been accepted when
    // the refusal comes.
    fabric.gateway().fail("Cmd.Vlan.Entry.10.AddPort.5", kGlPortInVlan);
    const unsigned short wanted[] = {3, 5};
    EXPECT_EQ(zel_fcoeVlanCreate(handle, 10, 2, wanted), ZEL_SMLERR_FCOE_CANNOT_ASSIGN_GL_PORT_TO_VLAN);
    EXPECT_THAT(commandsFrom("Cmd.Vlan.Create.10"),
                ElementsAre("Cmd.Vlan.Create.10", "Cmd.Vlan.Entry.10.AddPort.3",
                            "Cmd.Vlan.Entry.10.AddPort.5", "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    // The create and the first port went with the cancelled edit.
    ZEL_FCOE_VLAN_T* vlan = nullptr;
    EXPECT_EQ(zel_fcoeVlanGet(handle, 10, &vlan), ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST);
    EXPECT_EQ(vlan, nullptr);
    // The cancel must also close the edit on the switch, not just undo what was in it.
    EXPECT_THAT(fabric.gateway().openEdits(), IsEmpty());
}

}  // namespace
