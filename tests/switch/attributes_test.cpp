// Switch attributes and supported features, on each kind of switch and on both sides of the firmware
// gates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "switch/switch_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::test::Chassis;
using zel::test::kUnknownKey;

constexpr uint32_t kRevision = 0x08010200;  // the simulated switch's own

// GoogleTest builds a new fixture for each test, so the record starts zeroed in a test but carries
// over from one read to the next within it. The tests that read in a loop clear it themselves, so
// that a value from an earlier round cannot pass for a new one.
class Attributes : public zel::test::SwitchTest {
  protected:
    // Goes through the fixture's handle, so a test calls open() or connect() first.
    ZEL_RESULT_T read() { return zel_swSwitchGetAttributes(handle, &attributes); }

    ZEL_SWITCH_ATTRIBUTES_T attributes{};
};

// ElementsAre pins the order as well as the set of keys. Both chassis are asked for their blades
// before the number of chassis is known, because those keys travel in one group; with a count of 1
// the second answer is left out of the total. The ASIC key follows the group, once, for slot 0.
TEST_F(Attributes, FixedSwitchAsksEveryKeyOfItsFirmwareInOneGroupThenItsSlot) {
    open();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_THAT(
        commands(),
        ElementsAre("Config.Snmp.SysDescr", "Config.Mfg.WWN", "Oper.Switch.OperState", "Oper.Switch.DomainID",
                    "Oper.Switch.PrincipalSwitch", "Config.Mfg.Mac", "Config.Mfg.ChassisSerialNum",
                    "Oper.Switch.ActiveVersion", "Oper.Switch.SwVersion.0", "Oper.Switch.SwVersion.1",
                    "Oper.Switch.MaxPorts", "Oper.Switch.Chassis", "Oper.Chassis.0.Blades",
                    "Oper.Chassis.1.Blades", "Oper.Switch.DiagStatus", "Oper.Switch.FlasherVersion",
                    "Oper.Switch.UpstrmPrincipal", "Oper.Switch.ActiveVer", "Oper.Switch.PendingVer",
                    "Oper.Switch.ResetReason", "Oper.Switch.Uptime", "Oper.Blade.0.NumberOfAsics"));
    // The name is raw bytes and may contain a zero byte, so it is compared by length and not as a
    // C string.
    const zel::sim::Wwn wwn = sw.wwn();
    EXPECT_EQ(std::memcmp(attributes.Name, wwn.data(), wwn.size()), 0);
    EXPECT_STREQ(attributes.Model, "Simulated Fibre Channel switch");
    EXPECT_EQ(attributes.SwitchState, ZEL_SS_ONLINE);
    EXPECT_EQ(attributes.DomainID, 1);
    EXPECT_EQ(attributes.PrincipalSwitch, ZEL_TRUE);
    EXPECT_EQ(attributes.UpstreamPrincipalPortNo, -1) << "65535 is no port";
    EXPECT_STREQ(attributes.MacAddress, "00:c0:dd:10:20:30");
    EXPECT_STREQ(attributes.SerialNo, "SIM0000042");
    EXPECT_STREQ(attributes.FirmwareImageVersion, "V8.1.2.0") << "from ActiveVer, not the bank's version";
    EXPECT_STREQ(attributes.PendingImageVersion, "V8.1.2.0");
    EXPECT_EQ(attributes.FirmwareImageCode, kRevision);
    EXPECT_STREQ(attributes.FlasherVersion, "F2.1");
    EXPECT_EQ(attributes.PortCount, 20);
    EXPECT_EQ(attributes.AsicCount, 2);
    EXPECT_EQ(attributes.ChassisCount, 1);
    EXPECT_EQ(attributes.BladeCount, 1);
    EXPECT_EQ(attributes.SwitchStatus, ZEL_HS_GOOD);
    EXPECT_EQ(attributes.LastReset, ZEL_LR_POWERUP);
    // No PrimaryCPU or FTFailover key is in the list above, so this value and the null timestamp
    // below stand for "not asked" and not for an answer.
    EXPECT_EQ(attributes.PrimaryCPU, ZEL_PCPU_UNKNOWN);
    EXPECT_EQ(ZEL_DATETIME_ISNULL(&attributes.SwitchoverTimestamp), ZEL_TRUE);
    EXPECT_EQ(attributes.Uptime, 86400);
}

// What one answer of the switch makes of the record, the rest being the simulated switch's own.
TEST_F(Attributes, SingleAnswers) {
    // Before the read, `values` replaces answers and `refusals` makes keys fail with the given
    // error code. `check` looks at the record even when the read is expected to fail, and may be
    // empty.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::pair<std::string, uint32_t>> refusals;
        ZEL_RESULT_T result;
        std::function<void(const ZEL_SWITCH_ATTRIBUTES_T&)> check;
    };
    // Eight bytes take 16 hex digits. Text of 15 or 17 digits is neither padded nor cut: the name
    // stays zero and the read still succeeds. The checks capture this array by reference, so it
    // has to outlive the table.
    const ZEL_WWN_T zero{};
    // The table separates optional answers from required ones: refusal 13 on the serial number
    // gives an empty text and success, while the same 13 on OperState or MaxPorts fails the read.
    // Blade counts are summed over the chassis: 1 and 5 give 6, but 1 and 2147483647 pass the
    // largest 32-bit int and are rejected. Uptime has the same upper limit, so 2147483648 is one
    // too many, while the negative -5 is kept as it is.
    const std::vector<Case> cases = {
        {"Wwn15",
         {{"Config.Mfg.WWN", "10000000c9a1b2c"}},
         {},
         ZEL_SUCCESS,
         [&](const auto& a) { EXPECT_EQ(std::memcmp(a.Name, zero, sizeof zero), 0); }},
        {"Wwn17",
         {{"Config.Mfg.WWN", "10000000c9a1b2c3d"}},
         {},
         ZEL_SUCCESS,
         [&](const auto& a) { EXPECT_EQ(std::memcmp(a.Name, zero, sizeof zero), 0); }},
        {"Domain3",
         {{"Oper.Switch.DomainID", "3"}},
         {},
         ZEL_SUCCESS,
         [](const auto& a) {
             EXPECT_EQ(a.DomainID, 3);
             // The domain also becomes the first element of the management ID, with zeros after
             // it.
             EXPECT_THAT(a.ManagementID, ElementsAre(3, 0, 0));
         }},
        {"UpstreamPort",
         {{"Oper.Switch.UpstrmPrincipal", "7"}},
         {},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.UpstreamPrincipalPortNo, 7); }},
        {"UpstreamRefused",
         {},
         {{"Oper.Switch.UpstrmPrincipal", kUnknownKey}},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.UpstreamPrincipalPortNo, -1); }},
        {"SerialRefused",
         {},
         {{"Config.Mfg.ChassisSerialNum", 13}},
         ZEL_SUCCESS,
         [](const auto& a) {
             // A refused optional text ends up empty and leaves its neighbours alone: the MAC
             // address, asked for just before it, is still there.
             EXPECT_STREQ(a.SerialNo, "");
             EXPECT_STREQ(a.MacAddress, "00:c0:dd:10:20:30");
             EXPECT_EQ(a.AsicCount, 2) << "the slots are still asked";
         }},
        {"FlasherRefused",
         {},
         {{"Oper.Switch.FlasherVersion", kUnknownKey}},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_STREQ(a.FlasherVersion, ""); }},
        {"SecondChassisCounts",
         {{"Oper.Switch.Chassis", "2"}, {"Oper.Chassis.1.Blades", "5"}},
         {},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.BladeCount, 6); }},
        {"BladeTotalBeyondAnInt",
         {{"Oper.Switch.Chassis", "2"}, {"Oper.Chassis.1.Blades", "2147483647"}},
         {},
         ZEL_ERR_INVALID_RESPONSE,
         [](const auto&) {}},
        {"SecondChassisIgnoredForOne",
         {{"Oper.Chassis.1.Blades", "5"}},
         {{"Oper.Chassis.1.Blades", 13}},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.BladeCount, 1); }},
        {"LongModelIsCut",
         {{"Config.Snmp.SysDescr", std::string(300, 'm')}},
         {},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(std::string(a.Model), std::string(255, 'm')); }},
        {"StateRefused",
         {},
         {{"Oper.Switch.OperState", 13}},
         ZEL_ERR_INVALID_VALUE,
         [](const auto& a) {
             // The record is filled in a fixed order, so a failure splits it into a filled and a
             // zero part. The WWN comes before the state and is in place. The upstream port is 0
             // and not -1, because even the "no port" value is written only when its turn comes.
             EXPECT_EQ(a.Name[0], 0x10) << "fields before the failure stay";
             EXPECT_EQ(a.DomainID, 0) << "fields after it stay zero";
             EXPECT_EQ(a.FirmwareImageCode, 0u);
             EXPECT_EQ(a.UpstreamPrincipalPortNo, 0);
         }},
        {"PortCountRefused",
         {},
         {{"Oper.Switch.MaxPorts", 13}},
         ZEL_ERR_INVALID_VALUE,
         [](const auto& a) {
             // In StateRefused this word is still zero, so the two cases together place it after
             // the operating state and before the port count.
             EXPECT_EQ(a.FirmwareImageCode, kRevision) << "the revision word comes before the port count";
             EXPECT_EQ(a.PortCount, 0);
             EXPECT_EQ(a.ChassisCount, 0);
         }},
        {"UptimeBeyond32Bits",
         {{"Oper.Switch.Uptime", "4294967296"}},
         {},
         ZEL_ERR_INVALID_RESPONSE,
         [](const auto& a) { EXPECT_EQ(a.AsicCount, 0) << "the slots are not asked"; }},
        {"UptimeBeyondLong", {{"Oper.Switch.Uptime", "2147483648"}}, {}, ZEL_ERR_INVALID_RESPONSE, {}},
        {"UptimeNegative",
         {{"Oper.Switch.Uptime", "-5"}},
         {},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.Uptime, -5); }},
        {"SlotRefused",
         {},
         {{"Oper.Blade.0.NumberOfAsics", kUnknownKey}},
         ZEL_SUCCESS,
         [](const auto& a) { EXPECT_EQ(a.AsicCount, 0); }},
    };
    // One login serves all the cases, so each round has to undo what it scripted.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, value] : c.values) sw.set(key, value);
        for (const auto& [key, error] : c.refusals) sw.fail(key, error);
        // Needed for the checks that expect zero after a failure, which would otherwise see the
        // previous round's values.
        attributes = {};
        EXPECT_EQ(read(), c.result);
        if (c.check) c.check(attributes);
        // A refusal left behind would also hit the later cases that expect a normal answer from
        // the same key.
        for (const auto& [key, error] : c.refusals) sw.unscript(key);
        // Puts back the fixed switch's own answers after the values a case has set. With the
        // chassis count of 2 from BladeTotalBeyondAnInt still in force, SecondChassisIgnoredForOne
        // would have a second chassis to count.
        sw.setChassis(Chassis::Fixed);
    }
}

// "Not in admin mode" (0x60) counts as success and brings no value, also for a key whose answer the
// reader judges itself.
TEST_F(Attributes, AnAnswerThatOnlyCountsAsSuccessAddsNoBlades) {
    open();
    sw.set("Oper.Switch.Chassis", "2");
    // The answer carries the text "5" together with status 0x60. Were the text used, the total
    // would be 1 + 5 = 6; the expected 1 shows that only the first chassis was counted.
    sw.answers("Oper.Chassis.1.Blades", {zel::sim::Answer{"5", 0x60}});
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(attributes.ChassisCount, 2);
    EXPECT_EQ(attributes.BladeCount, 1);
}

TEST_F(Attributes, WithoutSnmpTheModelIsUnknownAndNotAsked) {
    sw.set("Oper.Switch.SNMPFeature", "False");
    connect();
    // Drops the login's messages, so that front() below is the first key of the read itself.
    fabric.clearLog();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_STREQ(attributes.Model, "Unknown");
    EXPECT_EQ(commands().front(), "Config.Mfg.WWN");
    EXPECT_FALSE(sent("Config.Snmp.SysDescr"));
    // Without the model key every later answer moves up one place: the domain is the fourth key of
    // the full group but the third here. A reader that counted on fixed positions would pick up a
    // neighbouring answer.
    EXPECT_EQ(attributes.DomainID, 1) << "the answers are read against their own keys";
}

TEST_F(Attributes, WithoutSnmpARefusedWwnKeepsTheUnknownModel) {
    sw.set("Oper.Switch.SNMPFeature", "False");
    connect();
    // The model needs no answer on this switch but still takes its turn ahead of the WWN, so it
    // survives the WWN's failure, while the state after it stays zero.
    sw.fail("Config.Mfg.WWN", 13);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    EXPECT_STREQ(attributes.Model, "Unknown");
    EXPECT_EQ(attributes.SwitchState, 0);
}

TEST_F(Attributes, SwitchWithoutRevisionHasNoVersionTexts) {
    // The version keys are still sent, but their answers are not used for the texts when the
    // revision is 0xFFFFFFFF. Fields later in the record, such as the reset reason, are filled as
    // usual.
    open(Chassis::Fixed, 0xFFFFFFFF);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_TRUE(sent("Oper.Switch.ActiveVer"));
    EXPECT_TRUE(sent("Oper.Switch.PendingVer"));
    EXPECT_STREQ(attributes.FirmwareImageVersion, "");
    EXPECT_STREQ(attributes.PendingImageVersion, "");
    EXPECT_EQ(attributes.LastReset, ZEL_LR_POWERUP);
}

TEST_F(Attributes, BladedSwitchCountsTheAsicsOfEverySlotThatAnswers) {
    open(Chassis::Bladed);
    // Slots 0 to 3 are asked. Slot 0 has 2 ASICs, slot 1 refuses and adds nothing, slot 2 now adds
    // 1 and slot 3 none, which makes 3. A refusing slot does not fail the read.
    sw.set("Oper.Blade.2.NumberOfAsics", "1");
    sw.fail("Oper.Blade.1.NumberOfAsics", kUnknownKey);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_TRUE(sent("Oper.Blade.3.NumberOfAsics"));
    EXPECT_FALSE(sent("Oper.Blade.4.NumberOfAsics"));
    EXPECT_EQ(attributes.AsicCount, 3);
    EXPECT_EQ(attributes.PrimaryCPU, ZEL_PCPU_UNKNOWN) << "not a director";
    EXPECT_FALSE(sent("Oper.Switch.PrimaryCPU"));
}

TEST_F(Attributes, ASlotCountBeyondWhatAByteNamesAsksTheSlotsItCanName) {
    open(Chassis::Bladed);
    // Slot numbers stop at 254, so 255 slots are asked however large the reported count is. The
    // slots beyond the simulated four add nothing, and the total stays at 4.
    sw.set("Oper.Chassis.0.MaxSlots", "2147483647");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(attributes.AsicCount, 4);
    EXPECT_TRUE(sent("Oper.Blade.254.NumberOfAsics"));
    EXPECT_FALSE(sent("Oper.Blade.255.NumberOfAsics"));
}

TEST_F(Attributes, AnAsicTotalBeyondAnIntIsNoAnswer) {
    open(Chassis::Bladed);
    // Slots 1 to 3 have 2 ASICs together, so the sum would be 2147483649, more than the int can
    // hold.
    sw.set("Oper.Blade.0.NumberOfAsics", "2147483647");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    // The exact limit still counts as an answer: 2147483645 + 2 = 2147483647.
    sw.set("Oper.Blade.0.NumberOfAsics", "2147483645");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(attributes.AsicCount, 2147483647);
}

TEST_F(Attributes, DirectorFailoverKeysAboveTheirRevisions) {
    struct Case {
        uint32_t revision;
        bool primary;
        bool failover;
    };
    // Both gates exclude the named revision itself: 0x06020000 does not ask for the primary CPU
    // and 0x06020001 does, and the failover keys start likewise at 0x06060001. Each gate is tried
    // on its last closed and its first open revision.
    for (const Case& c : {Case{0x06020000, false, false}, Case{0x06020001, true, false},
                          Case{0x06060000, true, false}, Case{0x06060001, true, true}}) {
        SCOPED_TRACE(c.revision);
        open(Chassis::Director, c.revision);
        sw.set("Oper.Switch.PrimaryCPU", "9");
        sw.set("Oper.Switch.FTFailovers", "3");
        sw.set("Oper.Switch.FTFailoverReason", "Administrative");
        sw.set("Oper.Switch.FTFailoverTimestamp", "Mon Mar  2 14:05:09 2026");
        // The record outlives the round, so failover values must not be carried into it.
        attributes = {};
        ASSERT_EQ(read(), ZEL_SUCCESS);
        EXPECT_EQ(sent("Oper.Switch.PrimaryCPU"), c.primary);
        EXPECT_EQ(attributes.PrimaryCPU, c.primary ? ZEL_PCPU_CPU1 : ZEL_PCPU_UNKNOWN);
        // These four keys share one gate: they are sent together or not at all.
        for (const char* key : {"Oper.Switch.FTSecondaryStatus", "Oper.Switch.FTFailoverReason",
                                "Oper.Switch.FTFailoverTimestamp", "Oper.Switch.FTFailovers"}) {
            EXPECT_EQ(sent(key), c.failover) << key;
        }
        EXPECT_EQ(attributes.NumberOfSwitchovers, c.failover ? 3 : 0);
        EXPECT_EQ(attributes.SecondaryCPUStatus, c.failover ? ZEL_SCS_HOTSTANDBY : ZEL_SCS_UNKNOWN);
        EXPECT_EQ(attributes.SwitchoverReason, c.failover ? ZEL_SOR_ADMINISTRATIVE : ZEL_SOR_UNKNOWN);
        EXPECT_EQ(ZEL_DATETIME_ISNULL(&attributes.SwitchoverTimestamp), c.failover ? ZEL_FALSE : ZEL_TRUE);
        if (c.failover) {
            // Months count from zero as in struct tm, so March is 2. The day is 2 as well, but
            // counts from one.
            EXPECT_EQ(attributes.SwitchoverTimestamp.tm_mon, 2);
            EXPECT_EQ(attributes.SwitchoverTimestamp.tm_mday, 2);
            EXPECT_EQ(attributes.SwitchoverTimestamp.tm_hour, 14);
        }
        EXPECT_EQ(attributes.AsicCount, 8) << "four I/O blades of two ASICs";
        disconnect();
    }
}

TEST_F(Attributes, DirectorSwitchoverTimestamp) {
    open(Chassis::Director);
    // "NotApplicable" is recognised by how the text begins, so words after it do no harm. A date
    // without its year is not accepted and fails the read.
    for (const auto& [text, result] :
         {std::pair{"NotApplicable", ZEL_SUCCESS}, std::pair{"NotApplicable since boot", ZEL_SUCCESS},
          std::pair{"Mon Mar  2 14:05:09", ZEL_ERR_INVALID_VALUE}}) {
        SCOPED_TRACE(text);
        sw.set("Oper.Switch.FTFailoverTimestamp", text);
        attributes = {};
        // Makes the date non-null beforehand, so that a null date afterwards shows that the read
        // wrote it.
        attributes.SwitchoverTimestamp.tm_year = 1;
        EXPECT_EQ(read(), result);
        if (result == ZEL_SUCCESS) {
            EXPECT_EQ(ZEL_DATETIME_ISNULL(&attributes.SwitchoverTimestamp), ZEL_TRUE);
        }
    }
}

TEST_F(Attributes, NullRecordIsRefusedBeforeAnythingIsSent) {
    open();
    // The arguments are checked before any exchange, which the empty command list at the end
    // confirms for all three calls.
    EXPECT_EQ(zel_swSwitchGetAttributes(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swSwitchGetSupportedFeatures(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swSwitchGetAttributes(nullptr, &attributes), ZEL_ERR_INVALID_HANDLE);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST(DateTime, NullOnlyWhenEveryFieldIsZero) {
    ZEL_DATETIME_T date = G_NIL_DATETIME;
    EXPECT_EQ(ZEL_DATETIME_ISNULL(&date), ZEL_TRUE);
    // Even the `unused` fields count, so a date is null only if the whole structure is zero; the
    // weekday below is enough on its own too.
    date.unused[1] = 1;
    EXPECT_EQ(ZEL_DATETIME_ISNULL(&date), ZEL_FALSE);
    date = G_NIL_DATETIME;
    date.tm_wday = 3;
    EXPECT_EQ(ZEL_DATETIME_ISNULL(&date), ZEL_FALSE);
}

class Features : public zel::test::SwitchTest {};

TEST_F(Features, CopiedFromLoginWithoutAMessage) {
    // Scripted before open(), because the features are picked up during login and the later call
    // sends no message that could fetch a change.
    sw.set("Oper.Switch.FCOEFeature", "True");
    sw.set("Oper.Switch.ResetFactoryFeature", "False");
    open(Chassis::Director);
    ZEL_SWITCH_FEATURES_T features;
    // Starts from non-zero bytes, so that a flag expected to be false has to be written by the
    // call and cannot merely have been zero already.
    std::memset(&features, 0xFF, sizeof features);
    ASSERT_EQ(zel_swSwitchGetSupportedFeatures(handle, &features), ZEL_SUCCESS);
    EXPECT_EQ(features.Zoning, ZEL_TRUE);
    EXPECT_EQ(features.Security, ZEL_FALSE);
    EXPECT_EQ(features.SNMP, ZEL_TRUE);
    EXPECT_EQ(features.FCOE, ZEL_TRUE);
    EXPECT_EQ(features.ResetFactory, ZEL_FALSE);
    EXPECT_EQ(features.CPU_Failover, ZEL_TRUE);
    EXPECT_EQ(features.EmbeddedGUI, ZEL_FALSE);
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
