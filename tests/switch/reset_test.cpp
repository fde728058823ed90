// Resets and shutdown, the reset counter, the switch beacon and the donor groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "session/zel_records.h"
#include "session/zel_smlsingle.h"
#include "support/zel_test.h"
#include "switch/switch_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Fault;
using zel::sim::Match;
using zel::test::Chassis;

// Calls the switch service's functions on a handle connected to a simulated switch, then compares
// the result, the stored output and the exact commands that arrived. A test lays down answers,
// values or faults under a key in `sw`, and the next library call that uses the key meets them.
// `open()` empties the log once connected, so `commands()` starts with the first call under test;
// later `clearLog()` calls narrow it again. State in the switch lasts for the whole test, so the
// order of the steps counts.
class Resets : public zel::test::SwitchTest {
  protected:
    // Goes through the library, so it adds a read of its own to the log; take the log's content
    // first or clear it afterwards. The failure check is an EXPECT because gtest's ASSERT can't be
    // used in a function that returns a value.
    unsigned int resets() {
        ZEL_SWITCH_COUNTERS counters{};
        EXPECT_EQ(zel_swSwitchGetCounters(handle, &counters), ZEL_SUCCESS);
        return counters.Resets;
    }
};

// After the switch takes the command it goes away, so admin mode only ends on the library's side; a
// refusal releases it on the switch.
TEST_F(Resets, CommandsThatTakeTheSwitchAway) {
    struct Case {
        const char* command;
        ZEL_RESULT_T (*call)(ZEL_SWITCH_HANDLE_T);
        unsigned int resets;  // the count after the command
    };
    // The rows share one switch, so the counts build up and their order matters: four resets give
    // 1, 2, 3 and 4, and the shutdown leaves 4. The shutdown stays last because the check after
    // the loop reads the state it leaves.
    const std::vector<Case> cases = {
        {"Cmd.Switch.Reset", zel_swSwitchForceReset, 1},
        {"Cmd.Switch.PostReset", zel_swSwitchForcePostReset, 2},
        {"Cmd.Switch.ResetFactory", zel_swResetFactory, 3},
        {"Cmd.Switch.HotStart", zel_swSwitchForceHotReset, 4},
        {"Cmd.Switch.Shutdown", zel_swSwitchForceShutdown, 4},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fabric.clearLog();
        ASSERT_EQ(c.call(handle), ZEL_SUCCESS);
        EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", c.command));
        EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED);
        EXPECT_EQ(resets(), c.resets);

        // Runs the same call again, now refused. Refusals must not count as resets: after the
        // refused Reset the counter is still 1, which is why the next row expects 2 and not 3.
        sw.fail(c.command, zel::test::kBadValue);
        fabric.clearLog();
        EXPECT_EQ(c.call(handle), ZEL_ERR_INVALID_VALUE);
        EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", c.command, "Cmd.Switch.RelAdmin"));
        EXPECT_FALSE(sw.adminHeld());
        sw.unscript(c.command);
    }
    EXPECT_EQ(sw.value("Oper.Switch.OperState"), "Downed");
}

// With admin mode refused, the log ends at the request: no reset goes out, and no release follows
// a mode that was never granted.
TEST_F(Resets, RefusedAdminModeSendsNoCommand) {
    open();
    sw.fail("Cmd.Switch.ReqAdmin", zel::test::kNotAdmin);
    for (auto call : {zel_swSwitchForceReset, zel_swSwitchForceHotReset, zel_swSwitchOver}) {
        fabric.clearLog();
        const ZEL_RESULT_T rc = call(handle);
        // `open()` lays out a fixed chassis by default, so the switch-over is turned down for the
        // kind of switch. That result wins over the scripted admin refusal, which would otherwise
        // have shown here.
        if (call == zel_swSwitchOver) {
            EXPECT_EQ(rc, ZEL_ERR_COMMAND_NOT_SUPPORTED) << "not a director";
            continue;
        }
        EXPECT_EQ(rc, ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
        EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin"));
    }
}

TEST_F(Resets, FeaturesAndModeAreCheckedFirst) {
    // Both features are switched off before `open()`, because the two calls below send nothing and
    // so must already know the answer from the connection.
    sw.set("Oper.Switch.ResetFactoryFeature", "False");
    sw.set("Oper.Switch.NDCLAFeature", "False");
    open();
    EXPECT_EQ(zel_swResetFactory(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swSwitchForceHotReset(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    // Drops whatever starting the deferred mode sent, so the empty log below speaks for the
    // shutdown alone.
    fabric.clearLog();
    EXPECT_EQ(zel_swSwitchForceShutdown(handle), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

// The switch restarts its firmware under the hot start: an answer that never comes counts as success.
TEST_F(Resets, HotResetWhoseConnectionDropsSucceeds) {
    open();
    sw.fault(Match::sml("Cmd.Switch.HotStart"), Fault::close());
    EXPECT_EQ(zel_swSwitchForceHotReset(handle), ZEL_SUCCESS);
    EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_FALSE(sent("Cmd.Switch.RelAdmin"));
}

// Here the connection stays up and just the answer is missing, so the library has to reach its own
// time limit. The accelerated clock keeps that wait short in real time.
TEST_F(Resets, HotResetWithoutAnswerSucceeds) {
    zel::test::FastClock fast(20);
    // The period is given in real time while the library counts accelerated time: 250 ms times 20
    // makes the five seconds. A change to the clock's factor needs a matching change here.
    fabric.setPingPeriod(std::chrono::milliseconds(250));  // five seconds of the library's time
    open();
    sw.fault(Match::sml("Cmd.Switch.HotStart"), Fault::drop(-1));
    EXPECT_EQ(zel_swSwitchForceHotReset(handle), ZEL_SUCCESS);
    EXPECT_EQ(handle->adminState, ZEL_ADMINMODE_UNPRIVILEGED);
    EXPECT_FALSE(sent("Cmd.Switch.RelAdmin"));
    sw.clearFaults();
}

// An explicit refusal is still a failure, unlike a lost answer. The switch is still there, so
// admin mode is released on it.
TEST_F(Resets, HotResetRefusalsHaveTheirOwnResults) {
    open();
    sw.fail("Cmd.Switch.HotStart", 203);
    EXPECT_EQ(zel_swSwitchForceHotReset(handle), ZEL_ERR_HOTRESET_NOT_RUNNING);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.HotStart", "Cmd.Switch.RelAdmin"));
}

TEST_F(Resets, CounterReadFailureLeavesZero) {
    open();
    sw.fail("Oper.Switch.Resets", zel::test::kUnknownKey);
    // Starts at 77 so that the zero below can only have been stored by the failing call.
    ZEL_SWITCH_COUNTERS counters{77};
    EXPECT_EQ(zel_swSwitchGetCounters(handle, &counters), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(counters.Resets, 0u);
    EXPECT_EQ(zel_swSwitchGetCounters(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

class Beacon : public zel::test::SwitchTest {
  protected:
    // Starts from ZEL_BS_UNKNOWN, so a call that stores nothing can't pass for one that reports
    // the beacon off.
    ZEL_BEACON_STATUS_T read(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_BEACON_STATUS_T status = ZEL_BS_UNKNOWN;
        EXPECT_EQ(zel_swSwitchGetBeacon(handle, &status), expected);
        return status;
    }
};

TEST_F(Beacon, SetThenRead) {
    open();
    EXPECT_EQ(read(), ZEL_BS_OFF);
    fabric.clearLog();
    ASSERT_EQ(zel_swSwitchSetBeacon(handle, ZEL_BS_ON), ZEL_SUCCESS);
    EXPECT_EQ(read(), ZEL_BS_ON);
    // The new state is part of the key, not a separate value. Reading the beacon comes after the
    // release and asks for no admin mode.
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.Beacon.True",
                                        "Cmd.Switch.RelAdmin", "Oper.Switch.IsBeaconOn"));
    // Whatever is not ZEL_BS_ON turns the beacon off, even 7, which is cast in from outside the
    // names used here. The beacon is lit again on each pass so that going off is a real change.
    for (const ZEL_BEACON_STATUS_T other :
         {ZEL_BS_UNKNOWN, ZEL_BS_OFF, static_cast<ZEL_BEACON_STATUS_T>(7)}) {
        ASSERT_EQ(zel_swSwitchSetBeacon(handle, ZEL_BS_ON), ZEL_SUCCESS);
        fabric.clearLog();
        ASSERT_EQ(zel_swSwitchSetBeacon(handle, other), ZEL_SUCCESS);
        EXPECT_TRUE(sent("Cmd.Switch.Beacon.False"));
        EXPECT_EQ(read(), ZEL_BS_OFF);
    }
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Beacon, SwitchRefusesACommandWithoutAdminMode) {
    open();
    // zel_smlSetAttribute sends the bare command without asking for admin mode first, so the
    // refusal comes from the switch itself. The two checks after it show that neither command took
    // effect.
    EXPECT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.Beacon.True"), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.Reset"), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_EQ(read(), ZEL_BS_OFF);
    EXPECT_EQ(sw.value("Oper.Switch.Resets"), "0");
}

TEST_F(Beacon, FailuresReadAsOff) {
    open();
    // The switch holds "True" while the read fails, so the ZEL_BS_OFF below comes from the library
    // and not from the switch.
    sw.set("Oper.Switch.IsBeaconOn", "True");
    sw.fail("Oper.Switch.IsBeaconOn", zel::test::kUnknownKey);
    EXPECT_EQ(read(ZEL_ERR_BAD_SML_CMD), ZEL_BS_OFF);
    EXPECT_EQ(zel_swSwitchGetBeacon(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    sw.fail("Cmd.Switch.Beacon", zel::test::kBadValue);
    fabric.clearLog();
    EXPECT_EQ(zel_swSwitchSetBeacon(handle, ZEL_BS_ON), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.Beacon.True", "Cmd.Switch.RelAdmin"));
}

// Keeps the list that the library hands out and frees it with `free()`, before each new `read()`
// and at the end of the test.
class DonorGroups : public zel::test::SwitchTest {
  protected:
    void TearDown() override { release(); }

    void release() {
        // `list` still points at `unset` if the call stored nothing; that is a member of the
        // fixture and must not reach `free()`.
        if (list != &unset) std::free(list);
        list = nullptr;
    }

    ZEL_RESULT_T read() {
        release();
        // Neither -7 nor the address of `unset` is a plausible answer, so `expectNothing()` proves
        // that a failed call stored 0 and null itself.
        count = -7;
        list = &unset;
        return zel_swSwitchGetDonorGroups(handle, &count, &list);
    }

    void expectNothing() {
        EXPECT_EQ(count, 0);
        EXPECT_EQ(list, nullptr);
    }

    int count = 0;
    ZEL_DONOR_GROUP_T unset{};
    ZEL_DONOR_GROUP_T* list = nullptr;
};

TEST_F(DonorGroups, ListedByTheSwitch) {
    open();
    // Group 0 keeps the simulated switch's own values, 1200 credits in slot 0; only group 1 is
    // given others, so a mix-up of the two would show.
    sw.set("Oper.Switch.DonorGroups", "2");
    sw.set("Oper.Switch.DonorGroupCredits.1", "300");
    sw.set("Oper.Switch.DonorGroupBlade.1", "1");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.DonorGroups", "Oper.Switch.DonorGroupCredits.0",
                                        "Oper.Switch.DonorGroupBlade.0", "Oper.Switch.DonorGroupCredits.1",
                                        "Oper.Switch.DonorGroupBlade.1"));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].Credits, 1200);
    EXPECT_EQ(list[0].SlotNo, 0);
    EXPECT_EQ(list[1].Credits, 300);
    EXPECT_EQ(list[1].SlotNo, 1);

    // Fails the very last read, when group 0 is already complete: a partial list is not handed
    // out.
    sw.fail("Oper.Switch.DonorGroupBlade.1", zel::test::kUnknownKey);
    EXPECT_EQ(read(), ZEL_ERR_BAD_SML_CMD);
    expectNothing();
    sw.set("Oper.Switch.DonorGroups", "-2");
    EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE) << "a negative count sizes nothing";
    expectNothing();
}

TEST_F(DonorGroups, NoGroupJustAfterTheGate) {
    // One above the 0x04000000 of the next test: this revision asks for the donor groups, that one
    // still reads the pools of the blades. Together they pin the boundary.
    open(Chassis::Fixed, 0x04000001);
    sw.set("Oper.Switch.DonorGroups", "0");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    expectNothing();
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.DonorGroups"));
}

TEST_F(DonorGroups, OlderFirmwareHasAPoolPerIoBlade) {
    open(Chassis::Fixed, 0x04000000);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Oper.Blade.0.CreditPool"));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].Credits, 600);
    disconnect();

    open(Chassis::Director, 0x04000000);
    // Makes slots 0 to 9 anything but IO, so that just slots 2 and 5 count. The results below
    // carry the slot number, not the position in the list.
    for (int slot = 0; slot < 10; ++slot) sw.set("Oper.Blade." + std::to_string(slot) + ".Type", "CPU");
    sw.set("Oper.Blade.2.Type", "IO");
    sw.set("Oper.Blade.5.Type", "IO");
    sw.set("Oper.Blade.5.CreditPool", "450");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].SlotNo, 2);
    EXPECT_EQ(list[0].Credits, 600);
    EXPECT_EQ(list[1].SlotNo, 5);
    EXPECT_EQ(list[1].Credits, 450);
    // The scan goes on past the last IO blade to slot 9.
    EXPECT_TRUE(sent("Oper.Blade.9.Type"));

    sw.fail("Oper.Blade.5.CreditPool", zel::test::kUnknownKey);
    EXPECT_EQ(read(), ZEL_ERR_BAD_SML_CMD);
    expectNothing();
}

TEST_F(DonorGroups, TransparentModeIsRefusedBeforeThePointers) {
    sw.set("Config.Switch.TransparentMode", "True");
    open();
    // Both pointers are null too, so the result shows which check comes first. The mode is changed
    // between connections, as these calls send nothing to ask for it.
    EXPECT_EQ(zel_swSwitchGetDonorGroups(handle, nullptr, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    disconnect();
    sw.set("Config.Switch.TransparentMode", "False");
    open();
    EXPECT_EQ(zel_swSwitchGetDonorGroups(handle, nullptr, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swSwitchGetDonorGroups(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
