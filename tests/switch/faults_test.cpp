// Fault lists, the director's interconnect links and the CPU switch-over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/zel_query.h"
#include "session/zel_records.h"
#include "switch/switch_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::test::Chassis;

// A stamp of 28 characters with its zone, then the name up to the next '|', then the description,
// which runs to the end and may hold further '|' characters.
const char* const kFault = "Mon Mar  2 14:05:09 CET 2026|FanFault|Fan 1 stopped|again";

// The library allocates the list and the caller frees it. The fixture keeps the latest one, so a
// test may ask several times and needn't clean up, even when an ASSERT ends it early.
class Faults : public zel::test::SwitchTest {
  protected:
    void TearDown() override { release(); }

    void release() {
        // `unset` is a member of the fixture and not a heap block, so it must never reach free().
        // It is still in `list` when a call has failed to store anything.
        if (list != &unset) std::free(list);
        list = nullptr;
    }

    ZEL_RESULT_T switchFaults() {
        release();
        // A number no test expects, so that a count left untouched is noticed even where 0 is the
        // right answer.
        count = -7;
        list = &unset;  // the call must store over it
        return zel_swSwitchGetFaultList(handle, &count, &list);
    }

    // Sets the count and the entries from 0 on. Entries of an earlier, longer call stay in the
    // switch but lie beyond the new count. A test that wants a count at odds with the entries has
    // to set it after this.
    void faults(const std::vector<std::string>& texts) {
        sw.set("Oper.Switch.FaultCount", std::to_string(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            sw.set("Oper.Switch.Fault." + std::to_string(i), texts[i]);
    }

    int count = 0;
    ZEL_FAULT_RECORD_T unset{};
    ZEL_FAULT_RECORD_T* list = nullptr;
};

TEST_F(Faults, SwitchFaultsWithTheirZoneDroppedFromTheTimestamp) {
    open(Chassis::Director);
    faults({kFault, "Tue Mar  3 01:00:00 UTC 2026|PowerFault|"});
    ASSERT_EQ(switchFaults(), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Switch.FaultCount", "Oper.Switch.Fault.0", "Oper.Switch.Fault.1"));
    ASSERT_EQ(count, 2);
    // The fields follow struct tm: months count from 0, so March is 2, and years from 1900, so
    // 2026 is 126.
    EXPECT_EQ(list[0].TimeStamp.tm_mon, 2);
    EXPECT_EQ(list[0].TimeStamp.tm_mday, 2);
    EXPECT_EQ(list[0].TimeStamp.tm_min, 5);
    EXPECT_EQ(list[0].TimeStamp.tm_year, 126);
    EXPECT_STREQ(list[0].FaultName, "FanFault");
    EXPECT_STREQ(list[0].Description, "Fan 1 stopped|again");
    EXPECT_STREQ(list[1].FaultName, "PowerFault");
    EXPECT_STREQ(list[1].Description, "");
}

TEST_F(Faults, NoFaultAsksNoEntry) {
    open(Chassis::Director);
    ASSERT_EQ(switchFaults(), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    // The call has to replace the marker by null itself; with no fault there is nothing allocated
    // to free.
    EXPECT_EQ(list, nullptr);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.FaultCount"));
}

// Whatever fails, no partial list is handed out.
TEST_F(Faults, BrokenAnswersHandOutNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        ZEL_RESULT_T result;
    };
    // A text that breaks the layout is an invalid response, while one with the right layout and an
    // unreadable month is an invalid value. The first stamp lacks a zone and its space, 24
    // characters where 28 are due. In the last case the first entry is good, so a record already
    // read has to be given up.
    const std::vector<Case> cases = {
        {"StampOf24", {"Mon Mar  2 14:05:09 2026|FanFault|x"}, ZEL_ERR_INVALID_RESPONSE},
        {"NoSeparator", {"Mon Mar  2 14:05:09 CET 2026"}, ZEL_ERR_INVALID_RESPONSE},
        {"NoNameEnd", {"Mon Mar  2 14:05:09 CET 2026|FanFault"}, ZEL_ERR_INVALID_RESPONSE},
        {"UnknownMonth", {"Mon Xyz  2 14:05:09 CET 2026|FanFault|x"}, ZEL_ERR_INVALID_VALUE},
        {"SecondBroken", {kFault, "garbage"}, ZEL_ERR_INVALID_RESPONSE},
    };
    open(Chassis::Director);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        faults(c.texts);
        EXPECT_EQ(switchFaults(), c.result);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(list, nullptr);
    }
    faults({kFault, kFault, kFault, kFault, kFault});
    // Two good entries come before the refused one and two after it; none of them may reach the
    // caller.
    sw.fail("Oper.Switch.Fault.2", zel::test::kBadValue);
    EXPECT_EQ(switchFaults(), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(list, nullptr);
    // A negative count must not size the list.
    sw.set("Oper.Switch.FaultCount", "-1");
    // Entry 2 is still scripted to fail with a different error, so this result shows that the
    // count was turned down before any entry was asked.
    EXPECT_EQ(switchFaults(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

// The entries are asked a batch at a time: a count the switch does not back costs one batch, not a
// list and a query of that size.
TEST_F(Faults, ACountBeyondTheEntriesAsksOneBatchOnly) {
    open(Chassis::Director);
    faults({kFault, kFault});
    // Has to follow faults(), which writes the true count of 2 under the same key.
    sw.set("Oper.Switch.FaultCount", std::to_string(zel::most::kFaults));
    EXPECT_EQ(switchFaults(), ZEL_ERR_BAD_SML_CMD);  // "Oper.Switch.Fault.2" is unknown
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    const std::vector<std::string> sent = commands();
    // One command for the count and one full batch, entries 0 to 255. The whole batch is sent
    // although entry 2 already fails, and no second batch follows.
    ASSERT_EQ(sent.size(), 1u + zel::kEntriesAsked);
    EXPECT_EQ(sent.back(), "Oper.Switch.Fault.255");

    // A list longer than one batch reads whole.
    std::vector<std::string> many(zel::kEntriesAsked + 3, kFault);
    many.back() = "Tue Mar  3 01:00:00 UTC 2026|PowerFault|";
    faults(many);
    ASSERT_EQ(switchFaults(), ZEL_SUCCESS);
    ASSERT_EQ(count, zel::kEntriesAsked + 3);
    EXPECT_STREQ(list[zel::kEntriesAsked + 2].FaultName, "PowerFault");
}

TEST_F(Faults, BladeFaultsNeedABladedSwitchAndASlot) {
    open();
    // The null pointers are deliberate: on a switch without fault lists the lack of support is
    // reported before the parameters are looked at.
    EXPECT_EQ(zel_swBladeGetFaultList(handle, 0, nullptr, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swSwitchGetFaultList(handle, nullptr, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    disconnect();

    open(Chassis::Director);
    EXPECT_EQ(zel_swBladeGetFaultList(handle, 3, nullptr, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swBladeGetFaultList(handle, 3, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // The slot is checked here too, so none of the three refusals costs a command, as the empty
    // log below confirms.
    EXPECT_EQ(zel_swBladeGetFaultList(handle, -1, &count, &list), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    sw.set("Oper.Blade.3.FaultCount", "1");
    sw.set("Oper.Blade.3.Fault.0", kFault);
    ASSERT_EQ(zel_swBladeGetFaultList(handle, 3, &count, &list), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Oper.Blade.3.FaultCount", "Oper.Blade.3.Fault.0"));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].FaultName, "FanFault");
}

// Holds the links of the latest read(). Each read() frees the previous list, and TearDown() the
// last one, so the tests never free `links` themselves.
class Interconnect : public zel::test::SwitchTest {
  protected:
    void TearDown() override { std::free(links); }

    ZEL_RESULT_T read() {
        std::free(links);
        links = nullptr;
        count = -7;
        return zel_swGetInterconnectStatus(handle, &links, &count);
    }

    ZEL_INTERCONNECT_STATUS_T* links = nullptr;
    int count = 0;
};

TEST_F(Interconnect, LinksOfBothCpuBladesSlotEightFirst) {
    open(Chassis::Director);
    // A reason the library doesn't know isn't an error; it is reported as OTHER, and the remaining
    // links are read as usual.
    sw.set("Oper.Blade.9.ICC.1.IsoReason", "SomethingNew");
    sw.set("Oper.Blade.9.ICC.1.State", "Isolated");
    sw.set("Oper.Blade.8.ICC.0.LSDBID", "a0");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    ASSERT_EQ(count, 4);
    // Two counts, then three keys (state, reason and LSDBID) for each of the four links.
    EXPECT_EQ(commands().size(), 2u + 12u);
    EXPECT_EQ(links[0].slotNo, 8);
    EXPECT_EQ(links[0].LSDBID, 0xa0);
    EXPECT_EQ(links[1].ICCIndex, 1);
    EXPECT_EQ(links[1].LSDBID, 31) << "1f is hexadecimal";
    EXPECT_EQ(links[1].ICCState, ZEL_PELLOCK_CPU_ICC_STATUS_ONLINE);
    EXPECT_EQ(links[1].IsoReason, ZEL_PELLOCK_CPU_ICC_ISOREASON_NOTAPPLICABLE);
    EXPECT_EQ(links[3].slotNo, 9);
    EXPECT_EQ(links[3].ICCIndex, 1);
    EXPECT_EQ(links[3].ICCState, ZEL_PELLOCK_CPU_ICC_STATUS_ISOLATED);
    EXPECT_EQ(links[3].IsoReason, ZEL_PELLOCK_CPU_ICC_ISOREASON_OTHER);
}

TEST_F(Interconnect, CountsOfEachBlade) {
    open(Chassis::Director);
    // Uneven counts, 3 and 0, show that each blade's own count is used and that a blade without
    // links adds no record.
    sw.set("Oper.Blade.8.ICCEntries", "3");
    sw.set("Oper.Blade.8.ICC.2.State", "Offline");
    sw.set("Oper.Blade.8.ICC.2.LSDBID", "2");
    sw.set("Oper.Blade.8.ICC.2.IsoReason", "AdminOffline");
    sw.set("Oper.Blade.9.ICCEntries", "0");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(links[2].slotNo, 8);
    EXPECT_EQ(links[2].ICCIndex, 2);
    EXPECT_EQ(links[2].IsoReason, ZEL_PELLOCK_CPU_ICC_ISOREASON_ADMINOFFLINE);

    sw.set("Oper.Blade.8.ICCEntries", "0");
    fabric.clearLog();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(links, nullptr);
    // With both counts at 0 only the counts are asked, and the call succeeds with a null list.
    EXPECT_THAT(commands(), ElementsAre("Oper.Blade.8.ICCEntries", "Oper.Blade.9.ICCEntries"));

    // Counts of -1 and 2 must not make a list of one record filled with two.
    sw.set("Oper.Blade.8.ICCEntries", "-1");
    sw.set("Oper.Blade.9.ICCEntries", "2");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(links, nullptr);

    sw.set("Oper.Blade.8.ICCEntries", "2");
    // The refused link belongs to the second blade, so the answers for slot 8 are good and must be
    // discarded with the rest.
    sw.fail("Oper.Blade.9.ICC.0.LSDBID", zel::test::kBadValue);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(links, nullptr);

    // Two counts whose sum is no count; a count the switch does not back costs one batch of links.
    sw.set("Oper.Blade.8.ICCEntries", "2147483647");
    // Slot 9 still reports 2 links, and 2147483647 + 2 doesn't fit a 32-bit int. The sum has to be
    // refused before it sizes a list.
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE);
    sw.set("Oper.Blade.8.ICCEntries", std::to_string(zel::most::kInterconnectLinks));
    sw.set("Oper.Blade.9.ICCEntries", "0");
    fabric.clearLog();
    EXPECT_EQ(read(), ZEL_ERR_BAD_SML_CMD);  // the third link of slot 8 is unknown
    // Two counts, then three keys for each link of a single batch: 2 + 3 * 256 = 770 commands,
    // however large the count.
    EXPECT_EQ(commands().size(), 2u + 3u * zel::kEntriesAsked);
    EXPECT_EQ(links, nullptr);
}

TEST_F(Interconnect, OtherSwitchesFromTheDirectorsRevisionIfTheyHaveTheFeature) {
    open(Chassis::Fixed, 0x06050000);
    EXPECT_EQ(read(), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swSwitchOver(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();

    sw.set("Oper.Switch.ICCFeature", "True");
    sw.setRevision(0x06060000);
    connect();
    // Zero counts are enough for the call to succeed, so no link has to be set up for this switch.
    sw.set("Oper.Blade.8.ICCEntries", "0");
    sw.set("Oper.Blade.9.ICCEntries", "0");
    EXPECT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(zel_swSwitchOver(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED) << "no CPU fail-over";
    // Now that the switch supports the call, each null pointer is reported as such; on an
    // unsupported switch the support error comes first.
    EXPECT_EQ(zel_swGetInterconnectStatus(handle, nullptr, &count), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swGetInterconnectStatus(handle, &links, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// Adds nothing to the base; TEST_F takes the suite's name from the fixture class.
class Switchover : public zel::test::SwitchTest {};

TEST_F(Switchover, AcceptedEndsAdminWithoutARelease) {
    open(Chassis::Director);
    ASSERT_EQ(zel_swSwitchOver(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.FTFailover"));
    // No release is sent after an accepted switch-over, so the session has to drop its own admin
    // state; otherwise it would believe it still held a mode the switch has ended.
    EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED);
    ZEL_SWITCH_ATTRIBUTES_T attributes{};
    // The same handle goes on working after the switch-over and reads the new primary CPU.
    ASSERT_EQ(zel_swSwitchGetAttributes(handle, &attributes), ZEL_SUCCESS);
    EXPECT_EQ(attributes.PrimaryCPU, ZEL_PCPU_CPU1);
    EXPECT_EQ(attributes.NumberOfSwitchovers, 1);
    EXPECT_EQ(attributes.SwitchoverReason, ZEL_SOR_ADMINISTRATIVE);
}

TEST_F(Switchover, RefusedReleasesAdmin) {
    open(Chassis::Director);
    sw.fail("Cmd.Switch.FTFailover", zel::test::kBadValue);
    // The caller gets the error of the refused switch-over, not the outcome of the release that
    // follows. Here the release is needed, because a refused command leaves admin mode held.
    EXPECT_EQ(zel_swSwitchOver(handle), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.FTFailover", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
}

}  // namespace
