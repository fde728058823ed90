// Port binding: the read, and the write that sends only the differences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "security/security_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Answer;

using zel::sim::smlerr::kEndOfList;

// The WWN 2000000000000<n>0 and its text.
void wwnOf(int n, unsigned char* wwn) {
    // Only the last byte varies, which lets the tests recognize a name by its byte 7. The target
    // needs room for eight bytes.
    const unsigned char bytes[8] = {0x20, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(n)};
    std::memcpy(wwn, bytes, 8);
}

// Must stay in step with wwnOf: both spell the same name, so that a WWN written from bytes can be
// found in the commands as text.
std::string textOf(int n) {
    // Fourteen fixed digits, two for n and the terminator. For n = 7 the text is
    // "2000000000000007"; an n above 255 would need a third digit and be cut off.
    char text[17];
    std::snprintf(text, sizeof text, "20000000000000%02x", n);
    return text;
}

// Scripts port 3 as bound to the names 1 and 2, which is the state the writes are compared with.
// SetUp does not connect, so a test can still change the switch before it calls connectWith. The
// command log is empty after connectWith, so the tests can compare it right away.
class PortBinding : public zel::test::SecurityTest {
  protected:
    void SetUp() override {
        sw().set("Config.Security.PortBinding.3.Enable", "True");
        sw().set("Oper.Security.PortBinding.3.ListWWN", textOf(1) + "," + textOf(2));
    }

    ZEL_PORTBINDING_CONFIG_T read(int port = 3, ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_PORTBINDING_CONFIG_T config;
        // Garbage in the record shows that the call clears it, also when it fails.
        std::memset(&config, 0x55, sizeof config);
        EXPECT_EQ(zel_secGetPortBindingConfig(handle, port, &config), expected);
        return config;
    }

    ZEL_PORTBINDING_CONFIG_T with(ZEL_BOOLEAN_T enabled, std::initializer_list<int> wwns) {
        ZEL_PORTBINDING_CONFIG_T config{};
        config.PortBindingEnabled = enabled;
        // The count is both the next free slot and the final number of names, so a list may not
        // exceed the 32 names the record holds.
        for (const int n : wwns) wwnOf(n, config.DeviceNames[config.DeviceNamesCount++]);
        return config;
    }

    // In the order the library asks for them: the switch first, then the list.
    static constexpr const char* kReadKeys[2] = {"Config.Security.PortBinding.3.Enable",
                                                 "Oper.Security.PortBinding.3.ListWWN"};
};

TEST_F(PortBinding, TheReadIsClearedFirstAndKeepsTheSwitchsOrder) {
    connectWith();
    ZEL_PORTBINDING_CONFIG_T config = read();
    EXPECT_EQ(config.PortBindingEnabled, ZEL_TRUE);
    ASSERT_EQ(config.DeviceNamesCount, 2);
    EXPECT_EQ(config.DeviceNames[0][7], 1);
    EXPECT_EQ(config.DeviceNames[1][7], 2);
    // The slot behind the last name is zero and no longer the 0x55 pattern.
    EXPECT_EQ(config.DeviceNames[2][0], 0);
    EXPECT_THAT(commands(), ElementsAre(kReadKeys[0], kReadKeys[1]));

    // The end of the list is an empty list; a trailing "," adds nothing.
    sw().answers(kReadKeys[1], {Answer::fail(kEndOfList)});
    EXPECT_EQ(read().DeviceNamesCount, 0);
    sw().answers(kReadKeys[1], {Answer::of(textOf(5) + ",")});
    EXPECT_EQ(read().DeviceNamesCount, 1);
    // Port 0 is a port; a refused Enable leaves the record cleared.
    sw().fail("Config.Security.PortBinding.0.Enable", 4);
    config = read(0, ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(config.PortBindingEnabled, ZEL_FALSE);
    EXPECT_EQ(config.DeviceNamesCount, 0);
}

TEST_F(PortBinding, AListTheRecordCannotHoldGivesNoEntries) {
    connectWith();
    std::string many;
    // Thirty-three names, one more than the record holds.
    for (int n = 0; n < 33; ++n) many += (n > 0 ? "," : "") + textOf(n);
    // The second list has a sound first name and a second one that is a digit too long.
    for (const std::string& list : {many, textOf(1) + "," + textOf(2) + "0"}) {
        sw().answers(kReadKeys[1], {Answer::of(list)});
        const ZEL_PORTBINDING_CONFIG_T config = read(3, ZEL_ERR_INVALID_RESPONSE);
        // The switch was read before the list failed and stays in the record, while the names are
        // dropped as a whole, even the sound ones before the bad one.
        EXPECT_EQ(config.PortBindingEnabled, ZEL_TRUE);
        EXPECT_EQ(config.DeviceNamesCount, 0);
        EXPECT_EQ(config.DeviceNames[0][0], 0);
    }
    // Cutting at the last comma leaves 32 names, which fill the record exactly.
    sw().answers(kReadKeys[1], {Answer::of(many.substr(0, many.rfind(',')))});
    EXPECT_EQ(read().DeviceNamesCount, 32);
}

TEST_F(PortBinding, AWriteSendsOnlyTheDifferencesInOneTransaction) {
    connectWith();
    // What was read, written back: nothing more than the read.
    ASSERT_EQ(zel_secSetPortBindingConfig(handle, 3, read()), ZEL_SUCCESS);
    // The pair appears twice: once for read() and once because the write reads the port itself to
    // find the differences. Finding none, it opens no transaction.
    EXPECT_THAT(commands(), ElementsAre(kReadKeys[0], kReadKeys[1], kReadKeys[0], kReadKeys[1]));

    fabric.clearLog();
    // The switch has 1 and 2, the caller wants 2 and 7. So 1 is removed, 7 is added and 2 causes
    // no command.
    ASSERT_EQ(zel_secSetPortBindingConfig(handle, 3, with(ZEL_FALSE, {2, 7})), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre(kReadKeys[0], kReadKeys[1], "Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig",
                            "Config.Security.PortBinding.3.Enable.False",
                            "Cmd.Security.PortBinding.3.RemoveWWN." + textOf(1),
                            "Cmd.Security.PortBinding.3.AddWWN." + textOf(7), "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    ZEL_PORTBINDING_CONFIG_T now = read();
    EXPECT_EQ(now.PortBindingEnabled, ZEL_FALSE);
    ASSERT_EQ(now.DeviceNamesCount, 2);
    // 2 keeps its place and 7 is appended, which is the switch's order.
    EXPECT_EQ(now.DeviceNames[0][7], 2);
    EXPECT_EQ(now.DeviceNames[1][7], 7);

    // Any nonzero value is on, and differs from off as a number.
    fabric.clearLog();
    ASSERT_EQ(zel_secSetPortBindingConfig(handle, 3, with(static_cast<ZEL_BOOLEAN_T>(2), {2, 7})),
              ZEL_SUCCESS);
    EXPECT_THAT(commandsWith("PortBinding.3.Enable."),
                ElementsAre("Config.Security.PortBinding.3.Enable.True"));
}

TEST_F(PortBinding, ARefusedCommandCancelsTheWholeWrite) {
    connectWith();
    fabric.clearLog();
    // The same WWN twice is added twice, and the switch refuses the second.
    EXPECT_EQ(zel_secSetPortBindingConfig(handle, 3, with(ZEL_TRUE, {1, 2, 9, 9})), ZEL_ERR_DUPLICATE_OBJECT);
    // The wanted names are compared with the switch's list and not with each other, so both 9s
    // count as missing.
    EXPECT_THAT(commandsWith("AddWWN"), ElementsAre("Cmd.Security.PortBinding.3.AddWWN." + textOf(9),
                                                    "Cmd.Security.PortBinding.3.AddWWN." + textOf(9)));
    EXPECT_THAT(commandsWith("CancelConfig"), ElementsAre("Cmd.Switch.CancelConfig"));
    // The first 9 had been accepted; the cancel takes it back, and the names 1 and 2 remain.
    EXPECT_EQ(read().DeviceNamesCount, 2);
    EXPECT_FALSE(sw().adminHeld());
}

TEST_F(PortBinding, ChecksBeforeAnyTraffic) {
    connectWith();
    ZEL_PORTBINDING_CONFIG_T config = with(ZEL_TRUE, {1});
    {
        // Captured in a block of its own, so that the trace belongs to these two calls.
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        EXPECT_EQ(zel_secGetPortBindingConfig(handle, -1, &config), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secSetPortBindingConfig(handle, -1, config), ZEL_ERR_INVALID_VALUE);
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: portNo < 0"));
    }
    EXPECT_EQ(zel_secGetPortBindingConfig(handle, 3, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A count the record cannot hold: nothing is read, nothing unbound.
    for (const int count : {-1, 33}) {
        config.DeviceNamesCount = count;
        EXPECT_EQ(zel_secSetPortBindingConfig(handle, 3, config), ZEL_ERR_INVALID_VALUE) << count;
    }
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();
    // Changed while disconnected, so that the next handle is opened without the feature.
    sw().set("Oper.Switch.PortBindingFeature", "False");
    connectWith();
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        // The port and the record are invalid too, yet the missing feature is reported: it is
        // checked before the arguments.
        EXPECT_EQ(zel_secGetPortBindingConfig(handle, -1, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
        EXPECT_EQ(zel_secSetPortBindingConfig(handle, 3, config), ZEL_ERR_COMMAND_NOT_SUPPORTED);
        EXPECT_TRUE(trace.has("ERROR: ZEL_SF_PORT_BINDING not supported"));
    }
    disconnect();
    connectWith(true, true);
    // With the same bad arguments the mode error comes back, so the mode check also comes before
    // the argument checks.
    EXPECT_EQ(zel_secGetPortBindingConfig(handle, -1, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
