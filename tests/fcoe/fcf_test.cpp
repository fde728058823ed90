// FCoE forwarders: create or set, attributes, delete, lists, and their reads with MAC paging.
#include "fcoe_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using zel::sim::Answer;

// The library writes this map into command names as six lower-case hex digits, so these three
// bytes appear below as 0efc01.
const unsigned char kMap1[] = {0x0E, 0xFC, 0x01};
const ZEL_MAC_T kMacA = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// Differs from kMacA in the last byte alone, so a comparison that stopped short of six bytes would
// take the two for the same address.
const ZEL_MAC_T kMacB = {0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
// A field of -1 means leave that attribute as it is: no command is sent for it, and a set with all
// four at -1 succeeds without traffic.
constexpr ZEL_FCF_ATTRS_T kUnchanged{-1, -1, -1, -1};

// The limits come from the base fixture: 16 forwarders, and 4 VLANs and 8 MACs on each. Its SetUp
// clears the log after connecting, so commands() starts with what the test itself sent.
class FcoeForwarders : public zel::test::FcoeTest {
  protected:
    // Holds a forwarder after the library's block is freed. Compare the lists through vlans and
    // macs, not through the pointers inside fcf, which still refer to the freed block.
    struct Read {
        ZEL_RESULT_T rc = ZEL_SUCCESS;
        ZEL_FCF_T fcf{};
        std::vector<uint16_t> vlans;
        std::vector<std::string> macs;
    };
    // Gets one forwarder, copies its lists out and frees it. It asserts nothing itself, so tests
    // of failing reads can use it too: they look at rc and find both lists empty.
    Read read(const unsigned char* map = kMap1) {
        ZEL_FCF_T* fcf = nullptr;
        Read result;
        result.rc = zel_fcoeFcfGet(handle, map, &fcf);
        // With no forwarder handed out there is nothing to copy or free, and rc carries the
        // reason.
        if (fcf == nullptr) return result;
        result.fcf = *fcf;
        result.vlans.assign(fcf->VLANs, fcf->VLANs + fcf->VLANCount);
        for (uint32_t i = 0; i < fcf->MACCount; ++i) {
            // Six bytes make twelve hex digits, and the thirteenth place is for the terminator.
            char text[13];
            zel_ByteToStr(text, fcf->MACs[i], 6);
            result.macs.emplace_back(text);
        }
        // The copies above must come first, since the VLAN and MAC arrays are reached through this
        // block.
        zel_fcoeFcfFree(1, fcf);
        return result;
    }
};

class WithoutVePorts : public FcoeForwarders {
  protected:
    // The constructor runs before SetUp, which writes the features to the switch and then
    // connects. Changing the flag in a test body would be too late to have an effect.
    WithoutVePorts() { features.vePorts = false; }
};

TEST_F(FcoeForwarders, ANewForwarderGetsCreateAttributesVlansAndMacsInOneGroup) {
    // The last field, VEPortCapable, is -1, which is why three attribute commands are expected and
    // not four.
    const ZEL_FCF_ATTRS_T attrs{1, 10, 128, -1};
    const unsigned short vlans[] = {100};
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, &attrs, 1, vlans, 1, &kMacA), ZEL_SUCCESS);
    // commandsFrom drops the reads made before the edit. From there the order is exact: the create
    // must precede the commands on the entry, and saving and activating come before the admin
    // right is released.
    EXPECT_THAT(commandsFrom("Cmd.Switch.EditConfig"),
                ElementsAre("Cmd.Switch.EditConfig", "Cmd.Fcf.Create.0efc01",
                            "Cmd.Fcf.Entry.0efc01.EnforceKeepAliveTimer.True",
                            "Cmd.Fcf.Entry.0efc01.KeepAliveTimer.10", "Cmd.Fcf.Entry.0efc01.FIPPriority.128",
                            "Cmd.Fcf.Entry.0efc01.AddVlan.100", "Cmd.Fcf.Entry.0efc01.AddMAC.001122334455",
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    const Read now = read();
    ASSERT_EQ(now.rc, ZEL_SUCCESS);
    EXPECT_EQ(now.fcf.Attrs.EnforceKeepAliveTOV, 1);
    EXPECT_EQ(now.fcf.Attrs.KeepAliveTOV, 10);
    EXPECT_EQ(now.fcf.Attrs.FIPPriority, 128);
    EXPECT_THAT(now.vlans, ElementsAre(100));
    EXPECT_THAT(now.macs, ElementsAre("001122334455"));
}

TEST_F(FcoeForwarders, AnExistingForwarderGetsOnlyTheDifferences) {
    // Going from {10, 20} to {20, 30} removes 10 and adds 30. VLAN 20 is in both lists and must
    // cause no command.
    const unsigned short before[] = {10, 20}, after[] = {20, 30};
    const ZEL_MAC_T wanted[] = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0x00, 0x11, 0x22, 0x33, 0x44, 0x66}};
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 2, before, 1, &kMacA), ZEL_SUCCESS);
    fabric.clearLog();
    // The same create call serves as a set when the forwarder exists, so Cmd.Fcf.Create must not
    // appear among the commands that follow.
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 2, after, 2, wanted), ZEL_SUCCESS);
    EXPECT_THAT(commandsFrom("Cmd.Switch.EditConfig"),
                ElementsAre("Cmd.Switch.EditConfig", "Cmd.Fcf.Entry.0efc01.RemoveVlan.10",
                            "Cmd.Fcf.Entry.0efc01.AddVlan.30", "Cmd.Fcf.Entry.0efc01.AddMAC.001122334466",
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    fabric.clearLog();
    // The lists now equal what the switch holds. With no difference to send, the call must not
    // even open an edit.
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 2, after, 2, wanted), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Not(Contains("Cmd.Switch.EditConfig")));

    // A count of zero with a null list is a valid request for an empty list. It clears the MACs
    // and leaves the VLANs alone.
    ASSERT_EQ(zel_fcoeFcfSetMacs(handle, kMap1, 0, nullptr), ZEL_SUCCESS);
    EXPECT_THAT(read().macs, IsEmpty());
    EXPECT_THAT(read().vlans, ElementsAre(20, 30));
}

TEST_F(FcoeForwarders, ARefusedChangeLeavesTheForwarderAsItWas) {
    constexpr uint32_t kVlanPerFcfLimit = 494;  // the switch's number for 4590
    const unsigned short before[] = {10}, after[] = {20};
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 1, before, 1, &kMacA), ZEL_SUCCESS);
    // Only the addition of VLAN 20 is refused. The removal of VLAN 10 is sent before it and
    // accepted, so the edit is half done when the error arrives.
    fabric.gateway().fail("Cmd.Fcf.Entry.0efc01.AddVlan.20", kVlanPerFcfLimit);
    fabric.clearLog();
    EXPECT_EQ(zel_fcoeFcfSetVlans(handle, kMap1, 1, after), ZEL_SMLERR_FCOE_VLAN_PER_FCF_LIMIT_REACHED);
    EXPECT_THAT(
        commandsFrom("Cmd.Switch.EditConfig"),
        ElementsAre("Cmd.Switch.EditConfig", "Cmd.Fcf.Entry.0efc01.RemoveVlan.10",
                    "Cmd.Fcf.Entry.0efc01.AddVlan.20", "Cmd.Switch.CancelConfig", "Cmd.Switch.RelAdmin"));
    // The removal that the switch accepted went with the cancelled edit.
    EXPECT_THAT(read().vlans, ElementsAre(10));

    const unsigned char kMap2[] = {0x0E, 0xFC, 0x02};
    // The same refusal on a forwarder that does not exist yet: here the cancelled edit must take
    // the create with it, so the read afterwards finds no entry at all.
    fabric.gateway().fail("Cmd.Fcf.Entry.0efc02.AddVlan.20", kVlanPerFcfLimit);
    EXPECT_EQ(zel_fcoeFcfCreate(handle, kMap2, nullptr, 1, after, 0, nullptr),
              ZEL_SMLERR_FCOE_VLAN_PER_FCF_LIMIT_REACHED);
    EXPECT_EQ(read(kMap2).rc, ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST);
    // The failing path has to give the admin right back as well, or it would stay held after the
    // call returned.
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

TEST_F(FcoeForwarders, ListItemsAreAddedAndRemovedOneCommandEachInOneTransaction) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 0, nullptr), ZEL_SUCCESS);
    const unsigned short vids[] = {10, 20};
    const ZEL_MAC_T macs[] = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0x00, 0x11, 0x22, 0x33, 0x44, 0x66}};
    fabric.clearLog();
    // Two items give two AddVlan commands, but one edit, one save and one activation around them.
    ASSERT_EQ(zel_fcoeFcfAddVlans(handle, kMap1, 2, vids), ZEL_SUCCESS);
    EXPECT_THAT(commandsFrom("Cmd.Switch.EditConfig"),
                ElementsAre("Cmd.Switch.EditConfig", "Cmd.Fcf.Entry.0efc01.AddVlan.10",
                            "Cmd.Fcf.Entry.0efc01.AddVlan.20", "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    ASSERT_EQ(zel_fcoeFcfAddMacs(handle, kMap1, 2, macs), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_fcoeFcfRemoveVlans(handle, kMap1, 1, vids), ZEL_SUCCESS);
    // A count of 1 from the address of the second element removes just the MAC ending in 66, so
    // the first one must still be there in the read below.
    ASSERT_EQ(zel_fcoeFcfRemoveMacs(handle, kMap1, 1, &macs[1]), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Contains("Cmd.Fcf.Entry.0efc01.RemoveVlan.10"));
    EXPECT_THAT(sent, Contains("Cmd.Fcf.Entry.0efc01.RemoveMAC.001122334466"));
    const Read now = read();
    EXPECT_THAT(now.vlans, ElementsAre(20));
    EXPECT_THAT(now.macs, ElementsAre("001122334455"));
}

// Two stages of checking are told apart here: a list that is too long needs the switch's limits,
// so the four limit queries go out, while the later calls are settled from their arguments and
// send nothing.
TEST_F(FcoeForwarders, ChecksComeBeforeAnyTraffic) {
    // Five VLANs are one more than the fixture's limit of 4. In badVid the first id is good and
    // the second is 0, so the whole list has to be checked before its first command is sent.
    const unsigned short five[] = {1, 2, 3, 4, 5}, badVid[] = {5, 0};
    const unsigned char wrong[] = {0x0E, 0xFD, 0x00};
    EXPECT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 5, five, 0, nullptr), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), ElementsAre("Oper.Vlan.MaxVlansAllowed", "Oper.Fcf.MaxFCFsAllowed",
                                        "Oper.Fcf.MaxMACsPerFCF", "Oper.Fcf.MaxVlansPerFCF"));
    // Clears the limit queries of the call above, so that the empty log at the end speaks for the
    // calls from here on.
    fabric.clearLog();
    EXPECT_EQ(zel_fcoeFcfCreate(handle, wrong, nullptr, 0, nullptr, 0, nullptr), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 1, nullptr, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcoeFcfAddVlans(handle, nullptr, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A zero count returns success before the map's value is checked, so even a map out of range
    // passes. The call above shows that a null map is refused earlier still.
    EXPECT_EQ(zel_fcoeFcfAddVlans(handle, wrong, 0, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(zel_fcoeFcfAddVlans(handle, kMap1, 2, badVid), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcoeFcfRemoveMacs(handle, kMap1, 1, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fcoeFcfSetAttrs(handle, kMap1, &kUnchanged), ZEL_SUCCESS);
    EXPECT_EQ(zel_fcoeFcfDelete(handle, wrong), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
}

// Deleting what is not there counts as success, while setting VLANs on it reports the missing
// entry and does not create it. Both must leave the admin right released.
TEST_F(FcoeForwarders, MissingForwardersDeleteQuietlyButAreNotSet) {
    EXPECT_EQ(zel_fcoeFcfDelete(handle, kMap1), ZEL_SUCCESS);
    EXPECT_FALSE(fabric.gateway().adminHeld());
    const unsigned short vids[] = {3};
    EXPECT_EQ(zel_fcoeFcfSetVlans(handle, kMap1, 1, vids), ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST);
    EXPECT_EQ(read().rc, ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST);
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

TEST_F(WithoutVePorts, VePortCapableIsNeitherSentNorAsked) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 0, nullptr), ZEL_SUCCESS);
    fabric.clearLog();
    // VEPortCapable is the one field given. Without the feature it is dropped, which leaves
    // nothing to set: success, and no edit.
    const ZEL_FCF_ATTRS_T ve{-1, -1, -1, 1};
    EXPECT_EQ(zel_fcoeFcfSetAttrs(handle, kMap1, &ve), ZEL_SUCCESS);
    EXPECT_THAT(commands(), IsEmpty());
    const Read now = read();
    ASSERT_EQ(now.rc, ZEL_SUCCESS);
    // The attribute reads as 0 without a query, since the switch is not asked for it.
    EXPECT_EQ(now.fcf.Attrs.VEPortCapable, 0);
    EXPECT_THAT(commands(), Not(Contains(testing::HasSubstr("VEPortCapable"))));
}

TEST_F(FcoeForwarders, FcMapListsAreSixDigitItems) {
    struct Case {
        const char* answer;
        ZEL_RESULT_T rc;
        unsigned short count;
    };
    // The second items have five and seven digits, and the trailing comma leaves an empty last
    // item: each fails the whole list. An entirely empty answer is different, a valid list of no
    // maps.
    const Case cases[] = {{"0efc00,0efc05", ZEL_SUCCESS, 2},
                          {"0efc00,0efc5", ZEL_ERR_INVALID_RESPONSE, 0},
                          {"0efc00,0efc055", ZEL_ERR_INVALID_RESPONSE, 0},
                          {"0efc00,", ZEL_ERR_INVALID_RESPONSE, 0},
                          {"", ZEL_SUCCESS, 0}};
    for (const Case& c : cases) {
        fabric.gateway().answers("Oper.Fcf.FcfList.16", {Answer::of(c.answer)});
        // Starts at a value no case expects, so a count the call did not write is noticed.
        unsigned short count = 99;
        ZEL_FCMAP_T* maps = nullptr;
        EXPECT_EQ(zel_fcoeFcfGetFcMaps(handle, &count, &maps), c.rc) << c.answer;
        if (c.rc != ZEL_SUCCESS) continue;
        EXPECT_EQ(count, c.count) << c.answer;
        if (c.count == 0) {
            EXPECT_EQ(maps, nullptr);
        } else {
            // The second item of "0efc00,0efc05" ends in the byte 05, which shows that the digits
            // became bytes in the right order.
            EXPECT_EQ(maps[1][2], 0x05);
        }
        zel_libFreeMemory(maps);
    }
}

TEST_F(FcoeForwarders, EachForwarderIsOneGroupBehindTheContextOutsideDeferredMode) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 0, nullptr), ZEL_SUCCESS);
    // The same map twice: repeated requests are not merged, so two groups, each with its own
    // context command, are expected.
    ZEL_FCMAP_T maps[] = {{0x0E, 0xFC, 0x01}, {0x0E, 0xFC, 0x01}};
    fabric.clearLog();
    ZEL_FCF_T* fcfs = nullptr;
    ASSERT_EQ(zel_fcoeFcfGetList(handle, 2, maps, &fcfs), ZEL_SUCCESS);
    zel_fcoeFcfFree(2, fcfs);
    const std::vector<std::string> sent = commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Oper.Switch.SetContext.Running"), 2);
    // The order inside a group is left open here. The endings 64 and 8 match the VLAN and MAC
    // limits set in the fixture.
    EXPECT_THAT(
        commandsFrom("Oper.Switch.SetContext.Running"),
        testing::IsSupersetOf({"Oper.Fcf.Entry.0efc01.VEPortCapable", "Oper.Fcf.Entry.0efc01.VlanList.64",
                               "Oper.Fcf.Entry.0efc01.MACList.8"}));
    // In deferred mode the same read must leave the context command out, so the check below is the
    // reverse of the one above.
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_fcoeFcfGetList(handle, 2, maps, &fcfs), ZEL_SUCCESS);
    zel_fcoeFcfFree(2, fcfs);
    EXPECT_THAT(commands(), Not(Contains("Oper.Switch.SetContext.Running")));
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_fcoeFcfGetList(handle, 0, nullptr, nullptr), ZEL_SUCCESS);
}

TEST_F(FcoeForwarders, SixteenBitAnswersKeepTheirLowBits) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 0, nullptr), ZEL_SUCCESS);
    // One answer serves each read() below. 65540 is 65536 + 4, so its low 16 bits give 4.
    // 4294967296 is 2 to the 32nd, too large for 32 bits, and fails the read.
    fabric.gateway().answers("Oper.Fcf.Entry.0efc01.KeepAliveTimer",
                             {Answer::of("65540"), Answer::of("4294967296")});
    EXPECT_EQ(read().fcf.Attrs.KeepAliveTOV, 4);
    EXPECT_EQ(read().rc, ZEL_ERR_INVALID_RESPONSE);
}

TEST_F(FcoeForwarders, NumbersWithoutDigitsAreInvalidResponses) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 0, nullptr), ZEL_SUCCESS);
    fabric.gateway().answers("Oper.Fcf.Entry.0efc01.FIPPriority", {Answer::of("high")});
    EXPECT_EQ(read().rc, ZEL_ERR_INVALID_RESPONSE);
    // The VLAN read depends on the port maximum, so a maximum without digits fails it and the
    // output pointer stays null.
    fabric.gateway().set("Oper.Switch.MaxPorts", "many");
    const unsigned short vid = 1;
    ZEL_FCOE_VLAN_T* vlans = nullptr;
    EXPECT_EQ(zel_fcoeVlanGetList(handle, 1, &vid, &vlans), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(vlans, nullptr);
}

TEST_F(FcoeForwarders, MacPagesAreFollowedAfterTheirLastMac) {
    const ZEL_MAC_T macs[] = {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 3}};
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 3, macs), ZEL_SUCCESS);
    // With two MACs to a page, three MACs need two queries. The second one carries the last MAC
    // received, 000000000002, as its ending.
    fabric.gateway().setFcoeMacPage(2);
    fabric.clearLog();
    EXPECT_THAT(read().macs, ElementsAre("000000000001", "000000000002", "000000000003"));
    EXPECT_EQ(commands().back(), "Oper.Fcf.Entry.0efc01.MACList.8.000000000002");

    // A page ending in "," that holds no MAC ends the list; a bad item fails it.
    fabric.gateway().answers("Oper.Fcf.Entry.0efc01.MACList.8", {Answer::of(","), Answer::of("0011223344,")});
    // The first read takes the "," answer and must not ask for another page. The second takes
    // "0011223344,", an item of ten digits where a MAC has twelve.
    fabric.clearLog();
    EXPECT_THAT(read().macs, IsEmpty());
    EXPECT_EQ(commands().back(), "Oper.Fcf.Entry.0efc01.MACList.8");
    EXPECT_EQ(read().rc, ZEL_ERR_INVALID_RESPONSE);
}

// The switch's own limit of MACs on one forwarder, 8 here, bounds the list: past it the pages are a
// switch that does not end the list, and no further page is asked.
TEST_F(FcoeForwarders, MacPagesPastTheSwitchsOwnLimitFailTheRead) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 1, &kMacB), ZEL_SUCCESS);
    fabric.gateway().answerEndlessly("Oper.Fcf.Entry.0efc01.MACList.8", 4, 12);
    fabric.clearLog();
    const Read past = read();
    EXPECT_EQ(past.rc, ZEL_ERR_INVALID_RESPONSE);
    // The MACs of the pages accepted before the limit was passed are not handed out: the read
    // fails as a whole.
    EXPECT_THAT(past.macs, IsEmpty());
    const std::vector<std::string> sent = commands();
    const auto macPage = [](const std::string& c) { return c.starts_with("Oper.Fcf.Entry.0efc01.MACList."); };
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), macPage), 3);  // 4 and 8 held; the third makes 12
}

TEST_F(FcoeForwarders, ARefusedLaterMacPageFailsTheReadAndIsTraced) {
    const ZEL_MAC_T macs[] = {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 3}};
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 3, macs), ZEL_SUCCESS);
    fabric.gateway().setFcoeMacPage(2);
    // The first page, with two MACs, still succeeds. Only the query that follows it is refused,
    // and its error becomes the result of the whole read.
    fabric.gateway().fail("Oper.Fcf.Entry.0efc01.MACList.8.000000000002", 0x1B);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(read().rc, ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_TRUE(trace.has("Failed getting next MACList"));
}

TEST_F(FcoeForwarders, APageThatDoesNotMoveOnEndsTheRead) {
    ASSERT_EQ(zel_fcoeFcfCreate(handle, kMap1, nullptr, 0, nullptr, 1, &kMacB), ZEL_SUCCESS);
    fabric.gateway().answers("Oper.Fcf.Entry.0efc01.MACList.8", {Answer::of("001122334466,")});
    // The follow-up page ends with the very MAC it was asked to start after. The next query would
    // be the same command again, so the read has to stop here or it would go round without end.
    fabric.gateway().answers("Oper.Fcf.Entry.0efc01.MACList.8.001122334466",
                             {Answer::of("001122334466,"), Answer::of("001122334466,")});
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(read().rc, ZEL_ERR_INVALID_RESPONSE);
    // Every page was answered: no query failed.
    EXPECT_FALSE(trace.has("Failed getting next MACList"));
}

TEST_F(FcoeForwarders, AFailedGetNamesItsListArgument) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    ZEL_FCF_T* fcf = nullptr;
    EXPECT_EQ(zel_fcoeFcfGet(handle, nullptr, &fcf), ZEL_ERR_INVALID_PARAMETER);
    // The call takes a single map, yet the trace names the argument fcmaps, as for a list.
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: fcmaps was NULL"));
    EXPECT_EQ(zel_fcoeFcfGet(nullptr, kMap1, &fcf), ZEL_ERR_INVALID_HANDLE);
    // Freeing a null list succeeds whatever count is given, here 2.
    EXPECT_EQ(zel_fcoeFcfFree(2, nullptr), ZEL_SUCCESS);
}

}  // namespace
