// What a port's settings may be: the option lists, the speed lists and the library's rules for modes,
// platforms and features.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "port/port_fixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::kUnknownKey;
using zel::test::Mode;

// This must be the same port number as in the seeded "UserPort.0.3" keys; with another number the
// calls would ask for keys that hold no values here.
constexpr int kPort = 3;

// The record keeps each list as a fixed array beside a count. Copying just the first count entries
// keeps the unused tail out of the comparison and gives the matchers a container. The count must
// lie between 0 and N.
template <typename T, std::size_t N>
std::vector<T> listOf(const T (&array)[N], int count) {
    return std::vector<T>(array, array + count);
}

// Tests start from one generous set of options, then change a key, the mode, a feature or the
// chassis and look at what the capabilities record makes of it.
class PortCaps : public zel::test::PortTest {
  protected:
    // A port that offers a choice of almost everything.
    void offerAll() {
        // VIEnable and FANEnable list a single value, so there is nothing to choose and they must
        // come out as not editable. EthSpeedsSupported is left unset here, which exercises the
        // path for a key the switch does not know.
        seed({{"Options.UserPort.0.3.AdminState", "Online,Offline,Diagnostics,Down"},
              {"Options.UserPort.0.3.Type", "GL,Unknown,F,Banana,E"},
              {"Oper.UserPort.0.3.SpeedsSupported", "1Gb/s, 2Gb/s,4Gb/s"},
              {"Options.UserPort.0.3.LCFEnable", "True,False"},
              {"Options.UserPort.0.3.VIEnable", "False"},
              {"Config.Switch.MFSHardEnable", "True"},
              {"Options.UserPort.0.3.MFSEnable", "False,True"},
              {"Options.UserPort.0.3.AutoPerfTuning", "True,False"},
              {"Options.UserPort.0.3.RSCNEnable", "False,True,Auto"},
              {"Options.UserPort.0.3.MSEnable", "True,False"},
              {"Options.UserPort.0.3.ScanEnable", "True,False"},
              {"Options.UserPort.0.3.ALFairness", "True,False"},
              {"Options.UserPort.0.3.ARB_FF", "True,False"},
              {"Options.UserPort.0.3.NoClose", "True,False"},
              {"Options.UserPort.0.3.PDiscEnable", "True,False"},
              {"Options.UserPort.0.3.FANEnable", "True"}});
    }

    // Returns the record even when the call is expected to fail, so a test can check which parts
    // were filled before the failure.
    ZEL_PORT_CONFIG_CAPS_T read(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_PORT_CONFIG_CAPS_T caps;
        // The fill pattern is not zero, so a field the call forgets to write cannot pass for an
        // empty count or a ZEL_FALSE.
        std::memset(&caps, 0x5A, sizeof caps);
        EXPECT_EQ(zel_swPortGetConfigCaps(handle, kPort, &caps), expected);
        return caps;
    }
};

TEST_F(PortCaps, OneGroupOfSeventeenKeysFillsTheRecord) {
    offerAll();
    open();
    const ZEL_PORT_CONFIG_CAPS_T caps = read();
    // ElementsAre fixes both the order and the number of queries: the sixteen seeded keys and then
    // the Ethernet speed list. One more query, or two swapped, fails the test.
    EXPECT_THAT(commands(),
                ElementsAre("Options.UserPort.0.3.AdminState", "Options.UserPort.0.3.Type",
                            "Oper.UserPort.0.3.SpeedsSupported", "Options.UserPort.0.3.LCFEnable",
                            "Options.UserPort.0.3.VIEnable", "Config.Switch.MFSHardEnable",
                            "Options.UserPort.0.3.MFSEnable", "Options.UserPort.0.3.AutoPerfTuning",
                            "Options.UserPort.0.3.RSCNEnable", "Options.UserPort.0.3.MSEnable",
                            "Options.UserPort.0.3.ScanEnable", "Options.UserPort.0.3.ALFairness",
                            "Options.UserPort.0.3.ARB_FF", "Options.UserPort.0.3.NoClose",
                            "Options.UserPort.0.3.PDiscEnable", "Options.UserPort.0.3.FANEnable",
                            "Oper.UserPort.0.3.EthSpeedsSupported"));
    EXPECT_EQ(caps.MaxSymbolicNameLen, 32);
    EXPECT_THAT(listOf(caps.SupportedStates, caps.SupportedStatesCount),
                ElementsAre(ZEL_PS_ONLINE, ZEL_PS_OFFLINE, ZEL_PS_DIAGNOSTICS, ZEL_PS_DOWNED));
    // Unknown and unrecognised types are left out.
    EXPECT_THAT(listOf(caps.SupportedTypes, caps.SupportedTypesCount),
                ElementsAre(ZEL_PORTTYPE_GL, ZEL_PORTTYPE_F, ZEL_PORTTYPE_E));
    // Three speeds in the text give four entries, because AUTO is appended when the port has a
    // choice. The blank after the first comma does not disturb the parsing.
    EXPECT_THAT(listOf(caps.SupportedSpeeds, caps.SupportedSpeedsCount),
                ElementsAre(ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_AUTO));
    EXPECT_EQ(caps.EditExtendedCredit, ZEL_TRUE);
    EXPECT_EQ(caps.EditLCFEnable, ZEL_TRUE);
    EXPECT_EQ(caps.EditVIEnable, ZEL_FALSE);  // one value only
    EXPECT_EQ(caps.EditFANEnable, ZEL_FALSE);
    EXPECT_EQ(caps.EditPDiscEnable, ZEL_TRUE);
    // The switch lists "False,True" for MFSEnable; the locked entry is a full lock because
    // MFSHardEnable is seeded as "True".
    EXPECT_THAT(listOf(caps.SupportedMFSModes, caps.SupportedMFSModesCount),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_FULL_LOCK));
    // Auto only with the feature.
    EXPECT_THAT(listOf(caps.SupportedIOStreamGuardModes, caps.SupportedIOStreamGuardModesCount),
                ElementsAre(ZEL_IOSG_ENABLE, ZEL_IOSG_DISABLE));
    // Without a mode set by the test the map is fixed; the transparent and hybrid modes tested
    // below turn this on.
    EXPECT_EQ(caps.EditTFPortMap, ZEL_FALSE);
    // The switch does not know the Ethernet list: empty, and no error.
    EXPECT_EQ(caps.SupportedEthSpeedsCount, 0);
}

// AUTO needs at least two speeds to choose from: "8Gb/s" alone stays a list of one, and "NONE"
// gives an empty list. Empty items between commas and a tab before a speed are skipped.
TEST_F(PortCaps, SpeedLists) {
    struct Case {
        std::vector<Answer> fc;
        std::vector<ZEL_LINKSPEED_T> speeds;
    } cases[] = {
        {{Answer::of("NONE")}, {}},
        {{Answer::of("8Gb/s")}, {ZEL_LINKSPEED_8GIG}},
        {{Answer::of("2Gb/s,,\t4Gb/s,")}, {ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_4GIG, ZEL_LINKSPEED_AUTO}},
        // A key the firmware does not know: the FC defaults.
        {{Answer::fail(kUnknownKey)}, {ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_AUTO}},
    };
    offerAll();
    sw.set("Oper.UserPort.0.3.EthSpeedsSupported", "10Gb/s,1Gb/s");
    open();
    for (const Case& c : cases) {
        // The session stays open across the cases, so the speed list is asked for again on every
        // call and not kept from the first one.
        sw.answers("Oper.UserPort.0.3.SpeedsSupported", c.fc);
        const ZEL_PORT_CONFIG_CAPS_T caps = read();
        EXPECT_THAT(listOf(caps.SupportedSpeeds, caps.SupportedSpeedsCount), ElementsAreArray(c.speeds));
        // Ethernet speeds never gain AUTO.
        EXPECT_THAT(listOf(caps.SupportedEthSpeeds, caps.SupportedEthSpeedsCount),
                    ElementsAre(ZEL_LINKSPEED_10GIG, ZEL_LINKSPEED_1GIG));
    }
}

// Separates a refused key from an unknown one: an unknown speed list is replaced by defaults and
// the call succeeds, while a refused one makes the call return the switch's error.
TEST_F(PortCaps, RefusedListsEndTheCall) {
    offerAll();
    open();
    sw.answers("Oper.UserPort.0.3.SpeedsSupported", {Answer::fail(kNotAllowed)});
    ZEL_PORT_CONFIG_CAPS_T caps = read(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    // What came before stays; the defaults of a refused FC list are stored too.
    EXPECT_EQ(caps.SupportedStatesCount, 4);
    // Three entries fit the defaults for an unknown key: 1 and 2 Gb/s plus AUTO.
    EXPECT_EQ(caps.SupportedSpeedsCount, 3);
    // Extended credit is settled after the speed list, so it is not reached. ZEL_FALSE in place of
    // the fill pattern shows that the call clears the record before it reads.
    EXPECT_EQ(caps.EditExtendedCredit, ZEL_FALSE);

    // AdminState is the first key of the group, so a refusal here leaves the lists after it empty.
    sw.answers("Options.UserPort.0.3.AdminState", {Answer::fail(kNotAllowed)});
    caps = read(ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_EQ(caps.SupportedTypesCount, 0);

    EXPECT_EQ(zel_swPortGetConfigCaps(handle, kPort, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// The options are the same as in the first test, so the differences come from the mode alone.
TEST_F(PortCaps, TransparentModeOffersOnlyTheTFMap) {
    offerAll();
    setMode(Mode::Transparent);
    open();
    const ZEL_PORT_CONFIG_CAPS_T caps = read();
    EXPECT_EQ(caps.EditTFPortMap, ZEL_TRUE);
    // VIEnable and FANEnable would be ZEL_FALSE in any mode, as one value is offered for them. For
    // a flag such as LCFEnable, offered as "True,False", it is the mode that overrides the option
    // list.
    for (ZEL_BOOLEAN_T edit :
         {caps.EditExtendedCredit, caps.EditLCFEnable, caps.EditVIEnable, caps.EditAutoPerfTuning,
          caps.EditMSEnable, caps.EditScanEnable, caps.EditALFairness, caps.EditARB_FF, caps.EditNoClose,
          caps.EditPDiscEnable, caps.EditFANEnable}) {
        EXPECT_EQ(edit, ZEL_FALSE);
    }
    EXPECT_EQ(caps.SupportedMFSModesCount, 0);
    EXPECT_EQ(caps.SupportedIOStreamGuardModesCount, 0);
    // The mode does not empty everything: the admin states are still listed in full.
    EXPECT_EQ(caps.SupportedStatesCount, 4);
}

// The guard modes come from the RSCNEnable list with the sense reversed: "False" stands for ENABLE
// and "True" for DISABLE. Of "False,True,Auto", this mode drops the first and the feature admits
// the last.
TEST_F(PortCaps, StreamGuardModesFollowModeAndFeature) {
    offerAll();
    setMode(Mode::Interop2);
    feature("AutoIOSG");
    open();
    ZEL_PORT_CONFIG_CAPS_T caps = read();
    // No guard to switch on in this mode; Auto with the feature.
    EXPECT_THAT(listOf(caps.SupportedIOStreamGuardModes, caps.SupportedIOStreamGuardModesCount),
                ElementsAre(ZEL_IOSG_DISABLE, ZEL_IOSG_AUTO));
    // With the list unknown the plain pair is returned, and neither the mode nor the feature
    // changes it.
    sw.answers("Options.UserPort.0.3.RSCNEnable", {Answer::fail(kUnknownKey)});
    caps = read();
    EXPECT_THAT(listOf(caps.SupportedIOStreamGuardModes, caps.SupportedIOStreamGuardModesCount),
                ElementsAre(ZEL_IOSG_ENABLE, ZEL_IOSG_DISABLE));
    // A hybrid switch may change its TF maps.
    disconnect();
    // The mode changes while disconnected, so the new connection starts with it.
    setMode(Mode::Hybrid);
    connect();
    EXPECT_EQ(read().EditTFPortMap, ZEL_TRUE);
}

// A partial lock takes two things together: the right kind of switch and MFSHardEnable reading
// "False". The steps below take them away one at a time.
TEST_F(PortCaps, MfsLockKindOnBremor) {
    offerAll();
    sw.set("Config.Switch.MFSHardEnable", "False");
    open();
    ZEL_PORT_CONFIG_CAPS_T caps = read();
    EXPECT_THAT(listOf(caps.SupportedMFSModes, caps.SupportedMFSModesCount),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_PARTIAL_LOCK));
    // Unreadable, the lock is a hard one.
    sw.answers("Config.Switch.MFSHardEnable", {Answer::fail(kUnknownKey)});
    caps = read();
    EXPECT_THAT(listOf(caps.SupportedMFSModes, caps.SupportedMFSModesCount),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_FULL_LOCK));
    disconnect();

    // Only a Bremor switch has partial locks.
    sw.setChassisType(50);
    // The chip is looked up under port 0, although the capabilities are asked for port 3.
    sw.set("Oper.UserPort.0.0.AsicType", "Drelk");
    connect();
    caps = read();
    EXPECT_THAT(listOf(caps.SupportedMFSModes, caps.SupportedMFSModesCount),
                ElementsAre(ZEL_MFS_NORMAL, ZEL_MFS_FULL_LOCK));
}

TEST_F(PortCaps, TenGigPortsOfLidovaAreGOrF) {
    offerAll();
    sw.setChassisType(50);
    sw.set("Oper.UserPort.0.0.AsicType", "Drelk");
    sw.set("Oper.UserPort.0.3.SpeedsSupported", "10Gb/s");
    open();
    ZEL_PORT_CONFIG_CAPS_T caps = read();
    // The offered types are "GL,Unknown,F,Banana,E", yet the result is G and F: on this chassis a
    // first speed of 10Gb/s replaces the option list and also rules out extended credit.
    EXPECT_THAT(listOf(caps.SupportedTypes, caps.SupportedTypesCount),
                ElementsAre(ZEL_PORTTYPE_G, ZEL_PORTTYPE_F));
    EXPECT_EQ(caps.EditExtendedCredit, ZEL_FALSE);
    // Another first speed keeps the types.
    sw.answers("Oper.UserPort.0.3.SpeedsSupported", {Answer::of("8Gb/s,10Gb/s")});
    caps = read();
    // The three are GL, F and E from the option list. 10Gb/s is still supported but no longer
    // first, which shows that the position decides.
    EXPECT_EQ(caps.SupportedTypesCount, 3);
    EXPECT_EQ(caps.EditExtendedCredit, ZEL_TRUE);
}

}  // namespace
