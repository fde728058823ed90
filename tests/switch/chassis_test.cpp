// Chassis attributes, blade configuration, reset and beacon, and blade attributes with their sensors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switch/switch_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Fault;
using zel::sim::Match;
using zel::test::Chassis;
using zel::test::kBadValue;
using zel::test::kUnknownKey;

// The record is zeroed once per test and shared by all its reads. Several tests read again after
// changing one answer, so a check after a second read should name a field that the change affects.
class ChassisAttributes : public zel::test::SwitchTest {
  protected:
    ZEL_RESULT_T read(int chassis = 0) { return zel_swChassisGetAttributes(handle, chassis, &attributes); }

    ZEL_CHASSIS_ATTRIBUTES_T attributes{};
};

// The two counts come first, since they decide how many supply and fan keys follow. Each fan is
// asked for its status and its direction in turn. A fixed switch has no slots to ask, so its
// single slot takes its status from the switch's operating state at the end.
TEST_F(ChassisAttributes, FixedSwitchHasOneSlotFromItsState) {
    open();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Oper.Chassis.0.PowerSupplies", "Oper.Chassis.0.Fans",
                                        "Oper.Chassis.0.BackplaneVersion", "Oper.Chassis.0.PowerSupply.0",
                                        "Oper.Chassis.0.PowerSupply.1", "Oper.Chassis.0.Fan.0",
                                        "Oper.Chassis.0.FanDirection.0", "Oper.Chassis.0.Fan.1",
                                        "Oper.Chassis.0.FanDirection.1", "Oper.Switch.OperState"));
    EXPECT_EQ(attributes.PowerSupplyCount, 2);
    // Exactly two entries of the whole array may be good, so the entries beyond the count are
    // checked as well.
    EXPECT_THAT(attributes.PowerSupplyStatus, testing::Contains(ZEL_HS_GOOD).Times(2));
    EXPECT_EQ(attributes.FanCount, 2);
    EXPECT_EQ(attributes.FanStatus[1], ZEL_HS_GOOD);
    EXPECT_EQ(attributes.FanDirection[0], ZEL_FD_BACKTOFRONT) << "the switch's FrontToBack";
    EXPECT_EQ(attributes.SlotCount, 1);
    EXPECT_EQ(attributes.BladeStatus[0], ZEL_HS_GOOD);
    EXPECT_STREQ(attributes.BackPlaneVersion, "BP-3");

    // The second read covers the other branches: a downed switch makes its one slot bad, and a
    // refused direction or backplane version gives a placeholder without failing the call.
    sw.set("Oper.Switch.OperState", "Downed");
    sw.set("Oper.Chassis.0.FanDirection.1", "BackToFront");
    sw.fail("Oper.Chassis.0.FanDirection.0", kUnknownKey);
    sw.fail("Oper.Chassis.0.BackplaneVersion", kUnknownKey);
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(attributes.BladeStatus[0], ZEL_HS_BAD);
    EXPECT_EQ(attributes.FanDirection[0], ZEL_FD_UNKNOWN);
    // Directions are turned round in both cases: the switch's BackToFront is reported as front to
    // back, just as its FrontToBack is reported as back to front above.
    EXPECT_EQ(attributes.FanDirection[1], ZEL_FD_FRONTOBACK);
    EXPECT_STREQ(attributes.BackPlaneVersion, "N/A");
}

TEST_F(ChassisAttributes, BladedSwitchAsksEverySlot) {
    open(Chassis::Bladed);
    sw.set("Oper.Chassis.0.Fans", "12");
    // Fans 2 to 11 get answers of their own, so that the entries up to the record's limit hold
    // scripted values. Being bad, they also stand out from the good ones.
    for (int fan = 2; fan < 12; ++fan) {
        sw.set("Oper.Chassis.0.Fan." + std::to_string(fan), "Bad");
        sw.set("Oper.Chassis.0.FanDirection." + std::to_string(fan), "FrontToBack");
    }
    sw.set("Oper.Blade.3.DiagStatus", "Failed");
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_TRUE(sent("Oper.Chassis.0.MaxSlots"));
    // The record has room for 9 fans, so of the 12 reported, fans 0 to 8 are asked and fan 9 is
    // not.
    EXPECT_TRUE(sent("Oper.Chassis.0.Fan.8"));
    EXPECT_FALSE(sent("Oper.Chassis.0.Fan.9"));
    EXPECT_FALSE(sent("Oper.Switch.OperState"));
    EXPECT_EQ(attributes.FanCount, 9);
    EXPECT_EQ(attributes.FanStatus[8], ZEL_HS_BAD);
    EXPECT_EQ(attributes.SlotCount, 4);
    // Each slot's status comes from its own DiagStatus. The fifth entry lies beyond the 4 slots
    // and stays unknown.
    EXPECT_THAT(std::vector<ZEL_HW_STATUS_T>(attributes.BladeStatus, attributes.BladeStatus + 5),
                ElementsAre(ZEL_HS_GOOD, ZEL_HS_GOOD, ZEL_HS_GOOD, ZEL_HS_BAD, ZEL_HS_UNKNOWN));
}

// Three ways of getting no count are told apart: a refused key means one supply, a success without
// a value means none, and a lost connection fails the call.
TEST_F(ChassisAttributes, PowerSupplyCount) {
    open();
    sw.fail("Oper.Chassis.0.PowerSupplies", kUnknownKey);
    ASSERT_EQ(read(), ZEL_SUCCESS) << "a switch that does not count them has one";
    EXPECT_EQ(attributes.PowerSupplyCount, 1);
    EXPECT_FALSE(sent("Oper.Chassis.0.PowerSupply.1"));

    // "Not in admin mode" (0x60) counts as success, and a success of that kind brings no value.
    sw.unscript("Oper.Chassis.0.PowerSupplies");
    sw.answers("Oper.Chassis.0.PowerSupplies", {zel::sim::Answer{"2", 0x60}});
    // The read above asked for supply 0, so the log has to be emptied before checking that this
    // one does not.
    fabric.clearLog();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(attributes.PowerSupplyCount, 0);
    EXPECT_FALSE(sent("Oper.Chassis.0.PowerSupply.0"));

    // A lost answer is no count: it must not hide a failed second supply.
    sw.unscript("Oper.Chassis.0.PowerSupplies");
    sw.set("Oper.Chassis.0.PowerSupply.1", "Bad");
    // Closes the connection on the exchange that carries this key, so the count gets no answer of
    // any kind, unlike the refusal at the top of the test.
    sw.fault(Match::sml("Oper.Chassis.0.PowerSupplies"), Fault::close());
    EXPECT_EQ(read(), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(attributes.PowerSupplyCount, 0);
}

TEST_F(ChassisAttributes, RefusalsThatFailTheCall) {
    open();
    // The supply count is optional for kUnknownKey, but a fan count refused with kBadValue ends
    // the read. The supply count comes before it in the group and is kept.
    sw.fail("Oper.Chassis.0.Fans", kBadValue);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(attributes.PowerSupplyCount, 2) << "read before the failure";
    sw.unscript("Oper.Chassis.0.Fans");

    // Supplies are read one after another and before the fans: supply 0 keeps its status, and no
    // fan has been reached when supply 1 fails.
    sw.fail("Oper.Chassis.0.PowerSupply.1", kBadValue);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(attributes.PowerSupplyStatus[0], ZEL_HS_GOOD);
    EXPECT_EQ(attributes.FanStatus[0], ZEL_HS_UNKNOWN);

    // Chassis 2 is out of range as well, so this result shows that the null record is noticed
    // before the chassis number.
    EXPECT_EQ(zel_swChassisGetAttributes(handle, 2, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(read(2), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(read(-1), ZEL_ERR_INVALID_VALUE);
}

// A count beyond its array is kept within it as soon as it is read, so that a failure after it leaves no
// count that would walk a caller off the record's arrays.
TEST_F(ChassisAttributes, CountsKeptWithinTheArraysAlsoOnFailure) {
    open(Chassis::Bladed);
    sw.set("Oper.Chassis.0.PowerSupplies", "12");
    sw.fail("Oper.Chassis.0.Fans", kBadValue);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    // The reported 12 is cut to 9 although the fan count right after it fails the call, so the cut
    // does not wait for the end of the read.
    EXPECT_EQ(attributes.PowerSupplyCount, 9);
    sw.unscript("Oper.Chassis.0.Fans");
    sw.set("Oper.Chassis.0.Fans", "12");
    // Moves the failure one step on: the fan count has been read and cut by now, the slot count
    // has not.
    sw.fail("Oper.Chassis.0.MaxSlots", kBadValue);
    EXPECT_EQ(read(), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(attributes.FanCount, 9);
    EXPECT_EQ(attributes.SlotCount, 0) << "not read";
}

class Blades : public zel::test::SwitchTest {};

TEST_F(Blades, OnlyOnBladedSwitches) {
    open();
    ZEL_BLADE_CONFIG_T config{};
    // The null record goes unnoticed here, because the kind of switch is checked before the
    // arguments. The same holds for the beacon calls below, one with a null status and one with
    // slot -1.
    EXPECT_EQ(zel_swBladeGetConfig(handle, ZEL_FALSE, 0, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swBladeSetConfig(handle, 0, config), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swBladeForceReset(handle, 0), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swBladeGetBeacon(handle, 0, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED) << "director only";
    EXPECT_EQ(zel_swBladeSetBeacon(handle, -1, ZEL_BS_ON), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Blades, AdministrativeStateSetThenRead) {
    open(Chassis::Bladed);
    ZEL_BLADE_CONFIG_T config{};
    EXPECT_EQ(zel_swBladeGetConfig(handle, ZEL_FALSE, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swBladeGetConfig(handle, ZEL_FALSE, -1, &config), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    // A negative slot is turned down without a message, while slot 4 needs the slot count first:
    // there are 4 slots, numbered 0 to 3. The set below fails in the same way but finds the count
    // already known, so MaxSlots is in the log once for two calls.
    EXPECT_EQ(zel_swBladeGetConfig(handle, ZEL_FALSE, 4, &config), ZEL_ERR_INVALID_INSTANCE);
    config.BladeState = ZEL_BLS_OFFLINE;
    EXPECT_EQ(zel_swBladeSetConfig(handle, 4, config), ZEL_ERR_INVALID_INSTANCE);
    EXPECT_THAT(commands(), ElementsAre("Oper.Chassis.0.MaxSlots")) << "the slot count is kept afterwards";

    ASSERT_EQ(zel_swBladeSetConfig(handle, 1, config), ZEL_SUCCESS);
    EXPECT_TRUE(sent("Config.Blade.1.AdminState.Offline"));
    // The admin session taken for the change is given back before the call returns, and after a
    // refused change too, as checked at the end.
    EXPECT_FALSE(sw.adminHeld());
    // Primed with values that differ from the expected ones, so that both fields must have been
    // written by the read.
    config = {ZEL_BLS_UNKNOWN, ZEL_BFT_OTHER};
    ASSERT_EQ(zel_swBladeGetConfig(handle, ZEL_FALSE, 1, &config), ZEL_SUCCESS);
    EXPECT_EQ(config.BladeState, ZEL_BLS_OFFLINE);
    EXPECT_EQ(config.FRUType, ZEL_BFT_UNKNOWN);
    fabric.clearLog();
    // ZEL_TRUE selects the default configuration in place of the current one. Its state is still
    // online although the blade was just set offline.
    ASSERT_EQ(zel_swBladeGetConfig(handle, ZEL_TRUE, 1, &config), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Default.Blade.1.AdminState"));
    EXPECT_EQ(config.BladeState, ZEL_BLS_ONLINE);

    // A state without a switch text of its own goes out as "Other", which the switch refuses.
    fabric.clearLog();
    // The refusal is scripted for the key alone; the value that the set command appends, here
    // "Other", is not part of it.
    sw.fail("Config.Blade.1.AdminState", kBadValue);
    config.BladeState = ZEL_BLS_OFF;
    EXPECT_EQ(zel_swBladeSetConfig(handle, 1, config), ZEL_ERR_INVALID_VALUE);
    EXPECT_TRUE(sent("Config.Blade.1.AdminState.Other"));
    EXPECT_FALSE(sw.adminHeld());
}

// The blade's type is asked before admin rights are requested, so a blade that cannot be reset is
// turned down without taking them. The slot count is asked on the first call and remembered, which
// is why the second list starts with the type.
TEST_F(Blades, ResetOnlyIoAndCpuBlades) {
    open(Chassis::Bladed);
    EXPECT_EQ(zel_swBladeForceReset(handle, 2), ZEL_ERR_NOT_SUPPORTED_BY_BLADE) << "a power supply";
    EXPECT_THAT(commands(), ElementsAre("Oper.Chassis.0.MaxSlots", "Oper.Blade.2.Type"));
    fabric.clearLog();
    ASSERT_EQ(zel_swBladeForceReset(handle, 1), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Oper.Blade.1.Type", "Cmd.Switch.ReqAdmin", "Cmd.Blade.1.Reset",
                                        "Cmd.Switch.RelAdmin"));
    // Rejected by the remembered slot count, as slots end at 3.
    EXPECT_EQ(zel_swBladeForceReset(handle, 4), ZEL_ERR_INVALID_INSTANCE);
}

TEST_F(Blades, DirectorBeaconSetThenRead) {
    open(Chassis::Director);
    ZEL_BEACON_STATUS_T status = ZEL_BS_UNKNOWN;
    EXPECT_EQ(zel_swBladeGetBeacon(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swBladeSetBeacon(handle, -1, ZEL_BS_ON), ZEL_ERR_INVALID_VALUE);
    // Unlike the blade configuration, the beacon is set without asking for the slot count: the
    // list starts with the admin request.
    ASSERT_EQ(zel_swBladeSetBeacon(handle, 3, ZEL_BS_ON), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Blade.3.Beacon.True", "Cmd.Switch.RelAdmin"));
    ASSERT_EQ(zel_swBladeGetBeacon(handle, 3, &status), ZEL_SUCCESS);
    EXPECT_EQ(status, ZEL_BS_ON);
    // Setting an unknown state is not an error: it goes out as False and switches the beacon off.
    ASSERT_EQ(zel_swBladeSetBeacon(handle, 3, ZEL_BS_UNKNOWN), ZEL_SUCCESS);
    EXPECT_TRUE(sent("Cmd.Blade.3.Beacon.False"));
    ASSERT_EQ(zel_swBladeGetBeacon(handle, 3, &status), ZEL_SUCCESS);
    EXPECT_EQ(status, ZEL_BS_OFF);

    sw.fail("Oper.Blade.3.IsBeaconOn", kUnknownKey);
    // Reset to a value that the earlier reads did not leave behind, so that the check after the
    // refusal can tell whether the call touched it.
    status = ZEL_BS_UNKNOWN;
    EXPECT_EQ(zel_swBladeGetBeacon(handle, 3, &status), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(status, ZEL_BS_UNKNOWN) << "left as it was";
}

// The slot has no default here, since the expected answers depend on the kind of blade in it.
// Within a test the record is reused from read to read.
class BladeAttributes : public zel::test::SwitchTest {
  protected:
    ZEL_RESULT_T read(int slot) { return zel_swBladeGetAttributes(handle, slot, &attributes); }

    ZEL_BLADE_ATTRIBUTES_T attributes{};
};

// A fixed switch is not asked for a blade type or FRU type: its one blade is reported as an I/O
// blade anyway. The group brings the sensor counts, and the sensor keys follow from them: two
// temperature values without a status, then a voltage value with its status.
TEST_F(BladeAttributes, FixedSwitchsOnlyBlade) {
    open();
    ASSERT_EQ(read(0), ZEL_SUCCESS);
    EXPECT_THAT(
        commands(),
        ElementsAre("Oper.Blade.0.DiagStatus", "Oper.Blade.0.HwVersion", "Oper.Blade.0.TempSensors",
                    "Oper.Blade.0.TempStatus", "Oper.Blade.0.VoltageSensors", "Oper.Blade.0.OperState",
                    "Oper.Blade.0.CreditPool", "Oper.Blade.0.UserPorts", "Oper.Blade.0.FirstUserPort",
                    "Oper.Blade.0.TempSensor.0.Value", "Oper.Blade.0.TempSensor.1.Value",
                    "Oper.Blade.0.VoltageSensor.0.Value", "Oper.Blade.0.VoltageSensor.0.Status"));
    EXPECT_EQ(attributes.Type, ZEL_BLADETYPE_IO);
    EXPECT_STREQ(attributes.HWVersion, "HW-0");
    EXPECT_STREQ(attributes.Model, "");
    EXPECT_EQ(attributes.FieldReplaceable, ZEL_FALSE);
    EXPECT_EQ(attributes.HotSwappable, ZEL_FALSE);
    EXPECT_EQ(attributes.BladeStatus, ZEL_HS_GOOD);
    EXPECT_EQ(attributes.TempSensorCount, 2);
    EXPECT_THAT(std::vector<int>(attributes.Temperature, attributes.Temperature + 2), ElementsAre(30, 31));
    EXPECT_EQ(attributes.TempSensorStatus[0], ZEL_TEMP_UNKNOWN) << "no status key without blades";
    EXPECT_EQ(attributes.TempStatus, ZEL_TEMP_NORMAL);
    EXPECT_EQ(attributes.VoltageSensorCount, 1);
    EXPECT_DOUBLE_EQ(attributes.Voltage[0], 3.3);
    EXPECT_EQ(attributes.VoltageStatus[0], ZEL_VOLTAGE_GOOD);
    EXPECT_EQ(attributes.BladeState, ZEL_BLS_ONLINE);
    EXPECT_EQ(attributes.CreditPool, 600);
    EXPECT_EQ(attributes.PortCount, 20);
    EXPECT_EQ(attributes.FirstPortNo, 0);
    EXPECT_EQ(attributes.IPortCount, 0);
    // No key for these ports is in the list above, so the count is 0 and the first port is -1,
    // meaning none.
    EXPECT_EQ(attributes.FirstIPortNo, -1);
    EXPECT_EQ(attributes.IsPrimary, ZEL_FALSE);
    EXPECT_EQ(attributes.SlotNo, 0);
}

TEST_F(BladeAttributes, DirectorCpuBladeThatIsNotPrimary) {
    open(Chassis::Director);
    // Blade 9 holds the primary CPU, so blade 8 is the CPU blade that is not primary, and the read
    // of slot 9 below shows the opposite.
    sw.set("Oper.Switch.PrimaryCPU", "9");
    ASSERT_EQ(read(8), ZEL_SUCCESS);
    // The type has to be known first, because it decides which keys follow: a CPU blade is asked
    // for its FRU type but not for a credit pool.
    EXPECT_EQ(commands().front(), "Oper.Blade.8.Type");
    EXPECT_TRUE(sent("Oper.Blade.8.FRUType"));
    EXPECT_FALSE(sent("Oper.Blade.8.CreditPool"));
    EXPECT_TRUE(sent("Oper.Blade.8.TempSensor.1.Status"));
    EXPECT_EQ(attributes.Type, ZEL_BLADETYPE_CPU);
    EXPECT_STREQ(attributes.Model, "CPU");
    EXPECT_EQ(attributes.FieldReplaceable, ZEL_TRUE);
    EXPECT_EQ(attributes.HotSwappable, ZEL_FALSE);
    EXPECT_EQ(attributes.IsPrimary, ZEL_FALSE);
    EXPECT_EQ(attributes.FirstPortNo, -1);
    EXPECT_EQ(attributes.TempSensorStatus[1], ZEL_TEMP_NORMAL);
    ASSERT_EQ(read(9), ZEL_SUCCESS);
    EXPECT_EQ(attributes.IsPrimary, ZEL_TRUE);
    // An I/O blade for contrast: it is hot swappable, has no FRU type and has a first port number,
    // none of which holds for the CPU blade.
    ASSERT_EQ(read(1), ZEL_SUCCESS);
    EXPECT_EQ(attributes.HotSwappable, ZEL_TRUE);
    EXPECT_EQ(attributes.FRUType, ZEL_BFT_UNKNOWN) << "an I/O blade has no FRU type";
    EXPECT_EQ(attributes.FirstPortNo, 16);
}

TEST_F(BladeAttributes, EmptySlotAsksNoSensor) {
    open(Chassis::Director);
    // On an installed blade's required answer, kBadValue would fail the read. Here the read stops
    // using answers once the status says that the slot is empty.
    sw.fail("Oper.Blade.5.OperState", kBadValue);  // ignored with the rest of the answers
    ASSERT_EQ(read(5), ZEL_SUCCESS);
    EXPECT_FALSE(sent("Oper.Blade.5.TempSensor.0.Value"));
    EXPECT_EQ(attributes.BladeStatus, ZEL_HS_NOTINSTALLED);
    EXPECT_STREQ(attributes.HWVersion, "");
    EXPECT_EQ(attributes.TempSensorCount, 0);
    EXPECT_EQ(attributes.PortCount, 0);
    // Even for an empty slot the port number is set to "none" and the slot number is filled in;
    // they do not depend on an answer.
    EXPECT_EQ(attributes.FirstPortNo, -1);
    EXPECT_EQ(attributes.SlotNo, 5);
}

TEST_F(BladeAttributes, SensorReadings) {
    open(Chassis::Director);
    // Counts may be given in hexadecimal: 0x10 is 16, which the record's limit then cuts to 9.
    sw.set("Oper.Blade.0.TempSensors", "0x10");
    for (int i = 0; i < 9; ++i) sw.set("Oper.Blade.0.TempSensor." + std::to_string(i) + ".Value", "40");
    // Replaces the 40 set by the loop. A sensor without a reading gets -99 as its temperature, or
    // 9999.99 as its voltage, and still counts as a sensor.
    sw.set("Oper.Blade.0.TempSensor.3.Value", "NotApplicable");
    sw.set("Oper.Blade.0.VoltageSensors", "2");
    sw.set("Oper.Blade.0.VoltageSensor.1.Value", "NotApplicable");
    sw.set("Oper.Blade.0.VoltageSensor.1.Status", "Bad");
    // An unknown status key leaves this one sensor's status unknown, whereas kBadValue on a
    // voltage status below fails the whole read.
    sw.fail("Oper.Blade.0.TempSensor.2.Status", kUnknownKey);
    ASSERT_EQ(read(0), ZEL_SUCCESS);
    EXPECT_EQ(attributes.TempSensorCount, 9) << "16 kept within the record";
    EXPECT_TRUE(sent("Oper.Blade.0.TempSensor.8.Value"));
    EXPECT_FALSE(sent("Oper.Blade.0.TempSensor.9.Value"));
    EXPECT_EQ(attributes.Temperature[3], -99);
    EXPECT_EQ(attributes.Temperature[8], 40);
    EXPECT_EQ(attributes.TempSensorStatus[2], ZEL_TEMP_UNKNOWN);
    EXPECT_DOUBLE_EQ(attributes.Voltage[1], 9999.99);
    EXPECT_EQ(attributes.VoltageStatus[1], ZEL_VOLTAGE_BAD);

    // Temperatures are read before voltages, so they are complete when this failure comes.
    sw.fail("Oper.Blade.0.VoltageSensor.1.Status", kBadValue);
    EXPECT_EQ(read(0), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(attributes.Temperature[8], 40) << "read before the failure";
    sw.unscript("Oper.Blade.0.VoltageSensor.1.Status");
    // A refused reading is not treated like "NotApplicable": it fails the call instead of giving
    // -99.
    sw.fail("Oper.Blade.0.TempSensor.4.Value", kBadValue);
    EXPECT_EQ(read(0), ZEL_ERR_INVALID_VALUE);
}

// Answers the blade's group absorbs, and one it does not.
TEST_F(BladeAttributes, AbsorbedRefusals) {
    open(Chassis::Bladed);
    sw.fail("Oper.Blade.0.HwVersion", kBadValue);
    sw.fail("Oper.Blade.0.TempStatus", kBadValue);
    // For this count the kind of refusal matters. An unknown key means no voltage sensors, so none
    // is asked for, but kBadValue on the same key fails the read further down. The version and the
    // temperature status absorb even kBadValue.
    sw.fail("Oper.Blade.0.VoltageSensors", kUnknownKey);
    ASSERT_EQ(read(0), ZEL_SUCCESS);
    EXPECT_STREQ(attributes.HWVersion, "");
    EXPECT_EQ(attributes.TempStatus, ZEL_TEMP_UNKNOWN);
    EXPECT_EQ(attributes.VoltageSensorCount, 0);
    EXPECT_FALSE(sent("Oper.Blade.0.VoltageSensor.0.Value"));
    EXPECT_TRUE(sent("Oper.Blade.0.TempSensor.1.Value"));
    sw.fail("Oper.Blade.0.VoltageSensors", kBadValue);
    EXPECT_EQ(read(0), ZEL_ERR_INVALID_VALUE);

    // A power supply has neither sensors nor ports.
    fabric.clearLog();
    // The type is asked first and cuts the group down to three more keys, so the log holds four
    // commands and no operating state, sensor or port key.
    ASSERT_EQ(read(2), ZEL_SUCCESS);
    EXPECT_EQ(attributes.Type, ZEL_BLADETYPE_PS);
    EXPECT_EQ(attributes.FirstPortNo, -1);
    EXPECT_EQ(attributes.TempSensorCount, 0);
    EXPECT_FALSE(sent("Oper.Blade.2.OperState"));
    EXPECT_EQ(commands().size(), 4u) << "type, status, version and FRU type";
    EXPECT_EQ(read(-1), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swBladeGetAttributes(handle, 0, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// Values that need no answer take their turn among the answers: a failed read leaves zero after it.
TEST_F(BladeAttributes, FailedReadLeavesZeroAfterTheFailure) {
    // This revision lies below the gate for Oper.Switch.PrimaryCPU, so the primary CPU cannot be
    // asked for. It also reads temperatures from the BoardTemp keys, which are scripted below.
    open(Chassis::Director, 0x06000000);
    sw.set("Oper.Blade.8.BoardTemp.0", "35");
    sw.set("Oper.Blade.8.BoardTemp.1", "36");
    ASSERT_EQ(read(8), ZEL_SUCCESS);
    EXPECT_FALSE(sent("Oper.Switch.PrimaryCPU"));
    EXPECT_FALSE(sent("Oper.Blade.8.TempSensor.0.Value")) << "this firmware names its sensors by board";
    EXPECT_EQ(attributes.Temperature[1], 36);
    EXPECT_EQ(attributes.IsPrimary, ZEL_TRUE) << "this firmware's one CPU blade";
    EXPECT_EQ(attributes.FirstPortNo, -1);
    EXPECT_EQ(attributes.FirstIPortNo, -1);

    // The type, the slot number and the replaceable flag come before the status and are kept. The
    // port numbers come after it and are 0, not the -1 of the successful read, because "no port"
    // is also a value that waits for its turn.
    sw.fail("Oper.Blade.8.DiagStatus", kBadValue);
    EXPECT_EQ(read(8), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(attributes.Type, ZEL_BLADETYPE_CPU);
    EXPECT_EQ(attributes.SlotNo, 8) << "known once the exchange succeeded";
    EXPECT_EQ(attributes.FieldReplaceable, ZEL_TRUE);
    // The successful read before this one had filled in sensors, so the zero shows that the call
    // clears the record itself before it starts.
    EXPECT_EQ(attributes.TempSensorCount, 0);
    EXPECT_EQ(attributes.FirstPortNo, 0);
    EXPECT_EQ(attributes.FirstIPortNo, 0);
    EXPECT_EQ(attributes.IsPrimary, ZEL_FALSE);

    // A failed exchange leaves everything but the type.
    sw.unscript("Oper.Blade.8.DiagStatus");
    // The type comes from an exchange of its own, which has already succeeded when the connection
    // closes. The rest of the record waits for the lost group, so the slot number falls back from
    // 8 to 0.
    sw.fault(Match::sml("Oper.Blade.8.DiagStatus"), Fault::close());
    EXPECT_EQ(read(8), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(attributes.Type, ZEL_BLADETYPE_CPU);
    EXPECT_EQ(attributes.SlotNo, 0);
    EXPECT_EQ(attributes.FieldReplaceable, ZEL_FALSE);
}

TEST_F(BladeAttributes, WithoutEnvironmentMonitoringNoSensors) {
    // Scripted before open(), so that the login already finds the feature missing. The sensor
    // counts are then not asked for and stay 0, which also rules out the readings, while the
    // blade's state is read as usual.
    sw.set("Oper.Switch.EnhEnvMonFeature", "False");
    open(Chassis::Bladed);
    ASSERT_EQ(read(0), ZEL_SUCCESS);
    EXPECT_FALSE(sent("Oper.Blade.0.TempSensors"));
    EXPECT_FALSE(sent("Oper.Blade.0.TempSensor.0.Value"));
    EXPECT_EQ(attributes.TempSensorCount, 0);
    EXPECT_EQ(attributes.VoltageSensorCount, 0);
    EXPECT_EQ(attributes.BladeState, ZEL_BLS_ONLINE);
}

}  // namespace
