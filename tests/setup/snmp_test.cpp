// The SNMP agent's settings: the read of both sources, the write with the name apart, the checks, and
// communities kept out of the message dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "message_dump.h"
#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Reads and writes the SNMP record through the C API and compares it with the keys of a simulated
// switch and with the commands sent. The fixture stores different values under the current and the
// default prefix and then connects; read() fetches a full record, which the tests alter and write
// back. The switch name belongs to the switch configuration and is changed in an edit of its own
// before the SNMP edit opens, so it outlives a failure of the latter. A read sends commands too,
// so tests that examine a write clear the log in between.
constexpr const char* kDestinationWords[] = {"TrapAddr", "TrapPort", "TrapVersion", "TrapSeverity",
                                             "TrapEnable"};

// The first destination carries no number: n = 0 gives Config.Snmp.TrapAddr and n = 2 gives
// Config.Snmp.TrapAddr2. Record index and key number therefore agree, with 0 left unwritten.
std::string numbered(const char* prefix, const char* word, int n) {
    return std::string(prefix) + word + (n == 0 ? "" : std::to_string(n));
}

class Snmp : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        for (const char* prefix : {"Config.Snmp.", "Default.Snmp."}) {
            // The prefixes differ in their first letter, which is enough to choose between the
            // current values and the factory values.
            const bool current = prefix[0] == 'C';
            sw.set(std::string(prefix) + "Contact", current ? "ops desk" : "");
            sw.set(std::string(prefix) + "Location", current ? "hall 2" : "");
            sw.set(std::string(prefix) + "ReadComm", current ? "rd-Secret7" : "public");
            sw.set(std::string(prefix) + "WriteComm", current ? "wr-Secret8" : "private");
            sw.set(std::string(prefix) + "TrapComm", current ? "tp-Secret9" : "public");
            sw.set(std::string(prefix) + "TrapAuth", current ? "True" : "False");
            for (int n = 0; n < 5; ++n) {
                // Addresses are stored as eight hex digits, one pair for each byte: 0a000001 is
                // read as 10.0.0.1.
                sw.set(numbered(prefix, "TrapAddr", n), current ? "0a000001" : "00000000");
                // Both spellings mean the same port, 0xA2 = 162. The current source uses the hex
                // form, so the read has to understand the prefix.
                sw.set(numbered(prefix, "TrapPort", n), current ? "0xA2" : "162");
                sw.set(numbered(prefix, "TrapVersion", n), "2");
                // Destination 3 has a capital letter. The severity words are matched by case, so
                // this one is read as ZEL_STS_OTHER while its neighbours are warnings.
                sw.set(numbered(prefix, "TrapSeverity", n), n == 3 ? "Warning" : "warning");
                // Destination 1 alone is enabled, and in the current source alone, so a mix-up of
                // index or source shows.
                sw.set(numbered(prefix, "TrapEnable", n), n == 1 && current ? "True" : "False");
            }
        }
        sw.set("Default.Switch.SymName", "factory");
        sw.set("Config.Switch.SymName", "edge-7");
        ready();
    }

    ZEL_SNMP_CONFIG_T read(ZEL_BOOLEAN_T defaults = ZEL_FALSE) {
        ZEL_SNMP_CONFIG_T config;
        // Pre-filling the record makes a field that the read leaves out differ from any expected
        // value. The call sends 32 commands: the name, six single settings and five for each of
        // five destinations.
        std::memset(&config, 0x5A, sizeof config);
        EXPECT_EQ(zel_swSnmpGetConfig(handle, defaults, &config), ZEL_SUCCESS);
        return config;
    }
};

TEST_F(Snmp, ReadsEveryFieldInTheSwitchOrder) {
    const ZEL_SNMP_CONFIG_T c = read();
    EXPECT_STREQ(c.Name, "edge-7");
    EXPECT_STREQ(c.Contact, "ops desk");
    EXPECT_STREQ(c.Location, "hall 2");
    EXPECT_STREQ(c.ReadCommunity, "rd-Secret7");
    EXPECT_STREQ(c.WriteCommunity, "wr-Secret8");
    EXPECT_STREQ(c.TrapCommunity, "tp-Secret9");
    EXPECT_EQ(c.TrapAuthentication, ZEL_TRUE);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(c.TrapAddress[n], "10.0.0.1");
        EXPECT_EQ(c.TrapPort[n], 162);
        EXPECT_EQ(c.TrapVersion[n], 2);
        EXPECT_EQ(c.TrapSeverity[n], n == 3 ? ZEL_STS_OTHER : ZEL_STS_WARNING);
        EXPECT_EQ(c.TrapEnable[n], n == 1 ? ZEL_TRUE : ZEL_FALSE);
    }
    std::vector<std::string> expected = {
        "Config.Switch.SymName", "Config.Snmp.Contact",  "Config.Snmp.Location", "Config.Snmp.ReadComm",
        "Config.Snmp.WriteComm", "Config.Snmp.TrapComm", "Config.Snmp.TrapAuth"};
    // The read finishes one destination with its five words before it starts the next, instead of
    // fetching all addresses first.
    for (int n = 0; n < 5; ++n) {
        for (const char* word : kDestinationWords) expected.push_back(numbered("Config.Snmp.", word, n));
    }
    // This comparison has to come before the two reads below, which add their own commands to the
    // log.
    EXPECT_EQ(commands(), expected);
    EXPECT_STREQ(read(ZEL_TRUE).Name, "factory");
    EXPECT_STREQ(read(ZEL_TRUE).ReadCommunity, "public");
}

TEST_F(Snmp, RefusedNameAndVersionAreToleratedAnyOtherRefusalEndsTheRead) {
    // The refused name becomes an empty text and the read goes on.
    sw.fail("Config.Switch.SymName", 0x1B);
    sw.fail("Config.Snmp.TrapVersion2", 0x1B);
    // Destination 0 gets a version other than 2, which shows that versions are really read and
    // that the 2 at the refused destination 2 is a fallback.
    sw.set("Config.Snmp.TrapVersion", "3");
    ZEL_SNMP_CONFIG_T c = read();
    EXPECT_STREQ(c.Name, "");
    EXPECT_EQ(c.TrapVersion[0], 3);
    EXPECT_EQ(c.TrapVersion[2], 2);
    // TrapEnable1 is the last key of destination 1, so everything of destinations 0 and 1 before
    // it is kept. The record still holds port 162 for destination 2 from the read above, and the 0
    // below shows that the failed call cleared it.
    sw.fail("Config.Snmp.TrapEnable1", 0x1B);
    EXPECT_EQ(zel_swSnmpGetConfig(handle, ZEL_FALSE, &c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(c.TrapSeverity[1], ZEL_STS_WARNING);  // read before the refusal
    EXPECT_EQ(c.TrapPort[2], 0);                    // cleared after it
}

TEST_F(Snmp, WriteSendsEverySettingAndTheNameOnlyWhenChanged) {
    ZEL_SNMP_CONFIG_T c = read();
    fabric.clearLog();
    std::strcpy(c.Contact, "night shift");
    // The number 12 has no word of its own and goes out as "Other", checked at position 30.
    c.TrapSeverity[4] = static_cast<ZEL_SNMP_TRAPSEVERITY_T>(12);
    c.TrapPort[2] = 1162;
    ASSERT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_SUCCESS);
    std::vector<std::string> sent = commands();
    // The name read, the admin request and the start of the edit come first, then 31 settings
    // (four texts, 25 destination values, trap community and trap authentication), then save and
    // activation, and last the release: 37 in all.
    ASSERT_EQ(sent.size(), 1U + 1 + 1 + 31 + 2 + 1);
    EXPECT_THAT(std::vector(sent.begin(), sent.begin() + 3),
                ElementsAre("Config.Switch.SymName", "Cmd.Switch.ReqAdmin", "Cmd.Snmp.StartSetup"));
    EXPECT_EQ(sent[3], "Config.Snmp.Contact.night shift");
    // Destinations begin at position 7 with five commands each, so field f of destination n is at
    // 7 + 5n + f. The port of destination 2 is at 7 + 10 + 1 = 18, and the severity of destination
    // 4 at 7 + 20 + 3 = 30.
    EXPECT_EQ(sent[7], "Config.Snmp.TrapAddr.0a000001");
    // The port is written in decimal even though the switch held it as 0xA2.
    EXPECT_EQ(sent[8], "Config.Snmp.TrapPort.162");
    EXPECT_EQ(sent[9], "Config.Snmp.TrapVersion.2");
    EXPECT_EQ(sent[10], "Config.Snmp.TrapSeverity.warning");
    EXPECT_EQ(sent[11], "Config.Snmp.TrapEnable.False");
    EXPECT_EQ(sent[18], "Config.Snmp.TrapPort2.1162");
    EXPECT_EQ(sent[30], "Config.Snmp.TrapSeverity4.Other");
    // In a write the trap community and authentication follow the destinations, whereas a read
    // fetches them before.
    EXPECT_THAT(std::vector(sent.end() - 5, sent.end()),
                ElementsAre("Config.Snmp.TrapComm.tp-Secret9", "Config.Snmp.TrapAuth.True",
                            "Cmd.Snmp.SaveSetup", "Cmd.Snmp.ActSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_STREQ(read().Contact, "night shift");
    EXPECT_EQ(read().TrapPort[2], 1162);

    fabric.clearLog();
    std::strcpy(c.Name, "edge-8");
    ASSERT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_SUCCESS);
    sent = commands();
    // The name has been saved and activated before the SNMP edit starts, and both edits run under
    // one admin request. The first command is the read that finds the name changed.
    EXPECT_THAT(std::vector(sent.begin(), sent.begin() + 7),
                ElementsAre("Config.Switch.SymName", "Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig",
                            "Config.Switch.SymName.edge-8", "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig",
                            "Cmd.Snmp.StartSetup"));
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "edge-8");
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Snmp, RefusedSettingCancelsTheSnmpEditButTheNameStays) {
    ZEL_SNMP_CONFIG_T c = read();
    std::strcpy(c.Name, "edge-9");
    std::strcpy(c.Location, "hall 3");
    // The refusal comes late, after the new location has been sent, so the test can show that the
    // cancel takes back a setting that was already accepted.
    sw.fail("Config.Snmp.TrapEnable3", 0x1B);
    fabric.clearLog();
    EXPECT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(std::vector(sent.end() - 2, sent.end()),
                ElementsAre("Cmd.Snmp.CancelSetup", "Cmd.Switch.RelAdmin"));
    // The two values part here: the name was already saved in its own edit, while the location
    // went with the cancelled one.
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "edge-9");
    EXPECT_EQ(sw.value("Config.Snmp.Location"), "hall 2");
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_THAT(sw.openEdits(), IsEmpty());
}

// A save that fails is followed by the release only, without a cancel.
TEST_F(Snmp, RefusedSaveIsReleasedNotCancelled) {
    const ZEL_SNMP_CONFIG_T c = read();
    sw.answers("Cmd.Snmp.SaveSetup", {zel::sim::Answer::fail(0x1B)});
    fabric.clearLog();
    EXPECT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    const std::vector<std::string> sent = commands();
    // The save is directly followed by the release, so the activation is left out as well.
    EXPECT_THAT(std::vector(sent.end() - 2, sent.end()),
                ElementsAre("Cmd.Snmp.SaveSetup", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Snmp, TextsAreCheckedBeforeAnyTraffic) {
    const ZEL_SNMP_CONFIG_T good = read();
    fabric.clearLog();
    struct Case {
        const char* name;
        void (*spoil)(ZEL_SNMP_CONFIG_T&);
        ZEL_RESULT_T result;
        const char* trace;
    };
    // The first four rows fill a whole array and leave no terminator, so the length check must
    // stop at the size of the field. The other three are short enough but contain a ";", which
    // would end the setting and begin another command.
    const Case cases[] = {
        {"contact fills its field",
         [](ZEL_SNMP_CONFIG_T& c) { std::memset(c.Contact, 'x', sizeof c.Contact); },
         ZEL_ERR_STRING_TOO_LARGE, "ZEL_ERR_STRING_TOO_LARGE: config.Contact"},
        {"location fills its field",
         [](ZEL_SNMP_CONFIG_T& c) { std::memset(c.Location, 'x', sizeof c.Location); },
         ZEL_ERR_STRING_TOO_LARGE, "ZEL_ERR_STRING_TOO_LARGE: config.Location"},
        {"trap community fills its field",
         [](ZEL_SNMP_CONFIG_T& c) { std::memset(c.TrapCommunity, 'x', sizeof c.TrapCommunity); },
         ZEL_ERR_STRING_TOO_LARGE, "ZEL_ERR_STRING_TOO_LARGE: config.TrapCommunity"},
        {"unterminated name", [](ZEL_SNMP_CONFIG_T& c) { std::memset(c.Name, 'x', sizeof c.Name); },
         ZEL_ERR_STRING_TOO_LARGE, "config.Name"},
        {"further command in the contact",
         [](ZEL_SNMP_CONFIG_T& c) { std::strcpy(c.Contact, "a;Cmd.Switch.Reset"); }, ZEL_ERR_INVALID_VALUE,
         "ZEL_ERR_INVALID_VALUE: config.Contact"},
        {"further command in a community",
         [](ZEL_SNMP_CONFIG_T& c) { std::strcpy(c.WriteCommunity, "x;Cmd.Switch.Reset"); },
         ZEL_ERR_INVALID_VALUE, "config.WriteCommunity"},
        {"further command in the name",
         [](ZEL_SNMP_CONFIG_T& c) { std::strcpy(c.Name, "n;Cmd.Switch.Reset"); }, ZEL_ERR_INVALID_VALUE,
         "config.Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an intact copy, so the spoiled field is the one possible reason for
        // the refusal.
        ZEL_SNMP_CONFIG_T config = good;
        c.spoil(config);
        // A new capture for each row keeps a message of an earlier row from satisfying this one.
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        EXPECT_EQ(zel_swSnmpSetConfig(handle, config), c.result);
        EXPECT_TRUE(trace.has(c.trace)) << trace.text();
    }
    ZEL_SNMP_CONFIG_T dotted = good;
    // 64 characters with the terminator at index 64 are accepted, in contrast to the filled array
    // in the first row.
    std::memset(dotted.Contact, 'c', 64);
    dotted.Contact[64] = '\0';
    std::strcpy(dotted.Location, "bay 4.2");  // a dot in the last component is allowed
    // The log still covers all seven refused writes here. It has to be checked before the accepted
    // write below sends its commands.
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_swSnmpSetConfig(handle, dotted), ZEL_SUCCESS);
    EXPECT_EQ(sw.value("Config.Snmp.Contact"), std::string(64, 'c'));
    EXPECT_EQ(sw.value("Config.Snmp.Location"), "bay 4.2");
}

TEST_F(Snmp, CommunitiesStayOutOfTheMessageDump) {
    // The capture starts before the read, so the three communities that arrive from the switch are
    // covered as well as the new one that is sent.
    zel::test::TraceCapture trace(ZEL_TRACE_MSGS);
    ZEL_SNMP_CONFIG_T c = read();
    std::strcpy(c.ReadCommunity, "rd-Fresh42");
    ASSERT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_SUCCESS);
    const std::string dumped = zel::test::dumpedText(trace.lines());
    // Without this guard a dump that could not be turned back into text would pass the search
    // below, since nothing can be found in it.
    ASSERT_NE(dumped.find("Cmd.Snmp.StartSetup"), std::string::npos) << "no readable dump";
    for (const char* community : {"rd-Secret7", "wr-Secret8", "tp-Secret9", "rd-Fresh42"}) {
        EXPECT_EQ(dumped.find(community), std::string::npos) << community;
    }
    // The new community did arrive at the switch, so it was part of a message and its absence from
    // the dump means something.
    EXPECT_EQ(sw.value("Config.Snmp.ReadComm"), "rd-Fresh42");
}

TEST_F(Snmp, NeedsTheFeatureAndNoDeferredActivationForTheWrite) {
    ZEL_SNMP_CONFIG_T c = read();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    // Deferred activation blocks the write alone; the same handle can still read.
    EXPECT_EQ(zel_swSnmpGetConfig(handle, ZEL_FALSE, &c), ZEL_SUCCESS);
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    disconnect();
    // The feature is learned at login, so it is switched off between the two sessions.
    sw.set("Oper.Switch.SNMPFeature", "False");
    connect();
    fabric.clearLog();
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swSnmpGetConfig(handle, ZEL_FALSE, &c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swSnmpSetConfig(handle, c), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_SNMP not supported"));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
