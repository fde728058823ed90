// The IP settings of the management ports, the one-port and several-port forms, and the connection that
// follows a changed address.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/zel_connection.h"
#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Checks how the management-port settings are read, written and activated, and when the session's
// own address follows a change. A typical test reads a whole configuration, alters a field and
// writes it back, so the untouched fields return as they were read. The write reads the current
// settings first and then runs the edit under admin mode; hostOf() shows where the connection
// points before and after. A test for a director calls director() before ready(), since the keys
// in use depend on chassis and revision.
constexpr unsigned kPellockChassis = 56;

std::string hostOf(ZEL_SWITCH_HANDLE_T handle) {
    const sockaddr_storage address = zel_connGetIPAddr(handle);
    // Zero-filled, so a failed conversion yields an empty string rather than stray bytes. The
    // address is taken as IPv4.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    return text;
}

class Network : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        for (const char* prefix : {"Config.System.", "Default.System."}) {
            const std::string p = prefix;
            // Current and default values differ in address and discovery, which lets a test see
            // which set was read.
            const bool current = p[0] == 'C';
            sw.set(p + "IPAddress", current ? "0a010203" : "0a000001");
            sw.set(p + "IPMask", "ffffff00");
            sw.set(p + "GatewayAddr", "0a010201");
            sw.set(p + "Discovery", current ? "Static" : "Dhcp");
            sw.set(p + "OBSecEnable", "True");
            for (int port = 0; port < 2; ++port) {
                const std::string eth = p + "Eth." + std::to_string(port) + ".";
                sw.set(eth + "IPAddress", port == 0 ? "0a010203" : "0a010204");
                // Differs from the unnumbered mask ffffff00, so the wrong family of keys would
                // give a different result.
                sw.set(eth + "IPMask", "ffff0000");
                sw.set(eth + "GatewayAddr", "0a010201");
                sw.set(eth + "Discovery", "Rarp");
                sw.set(eth + "UseFrontPort", port == 0 ? "True" : "False");
            }
        }
    }

    // The revision carries the major number in its top byte and the minor in the next: 0x06030000
    // is 6.3.
    void director(unsigned revision) {
        sw.setChassisType(kPellockChassis);
        sw.set("Oper.UserPort.0.0.AsicType", "Drelk");
        sw.setRevision(revision);
    }

    ZEL_NETWORK_CONFIG_T read(int ethIndex = 0, ZEL_BOOLEAN_T defaults = ZEL_FALSE) {
        ZEL_NETWORK_CONFIG_T config;
        // A pattern instead of zeros, so a field the call leaves unwritten cannot pass for a valid
        // zero.
        std::memset(&config, 0x5A, sizeof config);
        EXPECT_EQ(zel_swNetworkGetSettings(handle, defaults, ethIndex, &config), ZEL_SUCCESS);
        return config;
    }
};

TEST_F(Network, OnePortSwitchReadsAndWritesTheUnnumberedKeys) {
    ready();
    ZEL_NETWORK_CONFIG_T c = read();
    EXPECT_STREQ(c.IPAddress, "10.1.2.3");
    EXPECT_STREQ(c.NetworkMask, "255.255.255.0");
    EXPECT_STREQ(c.GatewayAddress, "10.1.2.1");
    EXPECT_EQ(c.NetworkDiscovery, ZEL_IAM_STATIC);
    // The timeout and the front port flag have no key among the five commands below: the library
    // supplies them itself, and the timeout of 5 set further down sends nothing.
    EXPECT_EQ(c.ARPTimeout, 30000U);
    EXPECT_EQ(c.SecurityMode, ZEL_SM_FABRIC);
    EXPECT_EQ(c.UseFrontPort, ZEL_TRUE);
    EXPECT_THAT(commands(),
                ElementsAre("Config.System.IPAddress", "Config.System.IPMask", "Config.System.GatewayAddr",
                            "Config.System.Discovery", "Config.System.OBSecEnable"));
    EXPECT_EQ(read(0, ZEL_TRUE).NetworkDiscovery, ZEL_IAM_DHCP);

    fabric.clearLog();
    std::strcpy(c.GatewayAddress, "10.1.2.254");
    c.NetworkDiscovery = ZEL_IAM_BOOTP;
    c.SecurityMode = ZEL_SM_SWITCH;
    c.ARPTimeout = 5;
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    // 5 reads, the admin request, the setup start, 5 settings, the save, then activation and
    // release make 15. Asserted first because the range below starts at the sixth entry.
    ASSERT_EQ(sent.size(), 5U + 1 + 1 + 5 + 1 + 2);
    EXPECT_THAT(
        std::vector(sent.begin() + 5, sent.end()),
        ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.System.StartSetup", "Config.System.IPAddress.0a010203",
                    "Config.System.IPMask.ffffff00", "Config.System.GatewayAddr.0a0102fe",
                    "Config.System.Discovery.Bootp", "Config.System.OBSecEnable.Other",
                    "Cmd.System.SaveSetup", "Cmd.System.ActSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.value("Config.System.GatewayAddr"), "0a0102fe");
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Network, DirectorAbove62HasPortsOfItsOwn) {
    director(0x06030000);
    ready();
    ZEL_NETWORK_CONFIG_T c = read(1);
    EXPECT_STREQ(c.IPAddress, "10.1.2.4");
    EXPECT_EQ(c.UseFrontPort, ZEL_FALSE);
    EXPECT_EQ(c.NetworkDiscovery, ZEL_IAM_RARP);
    // OBSecEnable keeps its unnumbered key even here, as the security mode is not held per port.
    EXPECT_THAT(commands(), ElementsAre("Config.System.Eth.1.IPAddress", "Config.System.Eth.1.IPMask",
                                        "Config.System.Eth.1.GatewayAddr", "Config.System.Eth.1.Discovery",
                                        "Config.System.Eth.1.UseFrontPort", "Config.System.OBSecEnable"));
    fabric.clearLog();
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 1, c), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    // Skips 8 entries: 6 reads, the admin request and the setup start.
    EXPECT_THAT(std::vector(sent.begin() + 8, sent.begin() + 13),
                ElementsAre("Config.System.Eth.1.IPAddress.0a010204", "Config.System.Eth.1.IPMask.ffff0000",
                            "Config.System.Eth.1.GatewayAddr.0a010201", "Config.System.Eth.1.Discovery.Rarp",
                            "Config.System.Eth.1.UseFrontPort.False"));
}

TEST_F(Network, PortsAndFrontPortsOnlyWhereTheSwitchHasThem) {
    struct Case {
        const char* name;
        bool pellock;
        unsigned revision;
        int ethIndex;
        ZEL_BOOLEAN_T useFrontPort;
        ZEL_RESULT_T result;
    };
    const Case cases[] = {
        {"another platform, port 1", false, 0x08010200, 1, ZEL_TRUE, ZEL_ERR_INVALID_INSTANCE},
        {"another platform, no front port", false, 0x08010200, 0, ZEL_FALSE, ZEL_ERR_INVALID_VALUE},
        {"director below 6.2, port 1", true, 0x06010000, 1, ZEL_TRUE, ZEL_ERR_INVALID_INSTANCE},
        // At exactly 6.2 the director answers only the unnumbered keys: port 1 would overwrite port 0.
        {"director at 6.2, port 1", true, 0x06020000, 1, ZEL_TRUE, ZEL_ERR_INVALID_INSTANCE},
        {"director at 6.2, no front port", true, 0x06020000, 0, ZEL_FALSE, ZEL_ERR_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chassis type stays in the simulated switch from row to row, so the rows for another
        // platform have to come before the directors.
        if (c.pellock) director(c.revision);
        ready();
        ZEL_NETWORK_CONFIG_T config{};
        // Port 0 can be read on these switches, so its rows test only the write.
        if (c.ethIndex > 0) {
            EXPECT_EQ(zel_swNetworkGetSettings(handle, ZEL_FALSE, c.ethIndex, &config), c.result);
        }
        config.UseFrontPort = c.useFrontPort;
        EXPECT_EQ(zel_swNetworkSetSettings(handle, c.ethIndex, config), c.result);
        // The refusal comes even before the reads with which a write begins.
        EXPECT_THAT(commands(), IsEmpty());
        disconnect();
    }
}

TEST_F(Network, ConnectionFollowsTheAddressOfItsOwnPort) {
    ready();
    const std::string own = hostOf(handle);
    ZEL_NETWORK_CONFIG_T c = read();
    // Writes back what was just read. The address is no change for the port, so the session must
    // stay where it is.
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_SUCCESS);
    EXPECT_EQ(hostOf(handle), own) << "an unchanged address moved the connection";
    std::strcpy(c.IPAddress, "10.9.9.9");
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_SUCCESS);
    EXPECT_EQ(hostOf(handle), "10.9.9.9");
}

TEST_F(Network, LinkLostWhileActivatingCountsAsMadeAndIsReported) {
    ready();
    ZEL_NETWORK_CONFIG_T c = read();
    std::strcpy(c.IPAddress, "10.9.9.8");
    // A new address may itself cut the link before the reply arrives, so a loss at this command
    // counts as success for the address, while the caller still learns from
    // ZEL_ERR_CONNECTION_LOST that the session is gone.
    sw.fault(zel::sim::Match::sml("Cmd.System.ActSetup"), zel::sim::Fault::close());
    EXPECT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(hostOf(handle), "10.9.9.8");
    EXPECT_THAT(commands(), Not(testing::Contains("Cmd.System.CancelSetup")));
}

TEST_F(Network, LinkLostBeforeTheActivationLeavesTheConnectionAlone) {
    ready();
    const std::string own = hostOf(handle);
    ZEL_NETWORK_CONFIG_T c = read();
    std::strcpy(c.IPAddress, "10.9.9.6");
    // The same loss one command earlier. The result code is the same too, and only hostOf() shows
    // that the new address was not taken over.
    sw.fault(zel::sim::Match::sml("Cmd.System.SaveSetup"), zel::sim::Fault::close());
    EXPECT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(hostOf(handle), own) << "the switch never took the new address";
}

TEST_F(Network, AnotherPortMovesTheConnectionOnlyWhenItRunsOverThatPort) {
    director(0x06030000);
    ready();
    const std::string own = hostOf(handle);
    ZEL_NETWORK_CONFIG_T c = read(1);  // 10.1.2.4: not the address the connection uses
    std::strcpy(c.IPAddress, "10.9.9.7");
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 1, c), ZEL_SUCCESS);
    EXPECT_EQ(hostOf(handle), own);
    // Port 1 carrying the connection's own address: the connection follows it.
    in_addr address{};
    ASSERT_EQ(inet_pton(AF_INET, own.c_str(), &address), 1);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", ntohl(address.s_addr));
    sw.set("Config.System.Eth.1.IPAddress", hex);
    // The configuration still holds 10.9.9.7. The write reads port 1's current address first,
    // finds the one the connection uses, and so moves the session to the new one.
    ASSERT_EQ(zel_swNetworkSetSettings(handle, 1, c), ZEL_SUCCESS);
    EXPECT_EQ(hostOf(handle), "10.9.9.7");
}

// A refused activation cancels the saved edit: the switch keeps its earlier address.
TEST_F(Network, RefusedActivationIsCancelled) {
    ready();
    const std::string own = hostOf(handle);
    ZEL_NETWORK_CONFIG_T c = read();
    std::strcpy(c.IPAddress, "10.9.9.5");
    // A refusal is a definite answer, unlike a lost link, so the change does not count as made.
    sw.answers("Cmd.System.ActSetup", {zel::sim::Answer::fail(0x1B)});
    EXPECT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(commands().back(), "Cmd.System.CancelSetup");
    EXPECT_EQ(hostOf(handle), own);
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Network, AddressFillingItsFieldIsRefusedBeforeAnyTraffic) {
    ready();
    ZEL_NETWORK_CONFIG_T c = read();
    fabric.clearLog();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // Leaves no terminator within the field, so the length check has to be bounded by the field's
    // size.
    std::memset(c.GatewayAddress, '1', sizeof c.GatewayAddress);
    EXPECT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: config.GatewayAddress"));
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Network, RefusedSettingCancelsAndReleases) {
    ready();
    ZEL_NETWORK_CONFIG_T c = read();
    sw.fail("Config.System.Discovery", 0x1B);
    sw.set("Config.System.Discovery", "Static");
    EXPECT_NE(zel_swNetworkSetSettings(handle, 0, c), ZEL_SUCCESS);
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_THAT(sw.openEdits(), IsEmpty());
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    // While a deferred activation is open, the write is turned away before its first read.
    EXPECT_EQ(zel_swNetworkSetSettings(handle, 0, c), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

}  // namespace
