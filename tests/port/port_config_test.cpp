// A port's configuration record: read from the values in force or the defaults, and written as the
// differences from what the switch holds, all in one transaction or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "port/port_fixture.h"
#include "port/zel_port.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::kUnknownKey;
using zel::test::Mode;

// Opening of every expected write: admin rights come first, then the edit session. transaction()
// adds the settings and the closing commands.
const std::vector<std::string> kTransaction = {"Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig"};

// The usual cycle is to read a record, change some fields, write it, and compare what the switch
// received with transaction(). The write works from differences, so the seeded values decide which
// settings are expected.
class PortConfig : public zel::test::PortTest {
  protected:
    // Fills the same keys for the values in force and for the defaults. Just the symbolic name
    // differs, "storage-a" against an empty text, and that tells a test which set was read.
    PortConfig() {
        for (const char* cls : {"Config", "Default"}) {
            const std::string p = std::string(cls) + ".UserPort.0.3.";
            seed({{p + "SymPortName", std::string(cls) == "Config" ? "storage-a" : ""},
                  {p + "AdminState", "Online"},
                  {p + "Type", "GL"},
                  {p + "LinkSpeed", "Auto"},
                  {p + "ExtCredit", "0"},
                  {p + "BBCredit", "16"},
                  {p + "ISLSecurity", "Any"},
                  {p + "ALFairness", "False"},
                  {p + "ARB_FF", "False"},
                  {p + "LCFEnable", "False"},
                  {p + "MFSEnable", "True"},
                  {p + "MFS_TOV", "10"},
                  {p + "NoClose", "False"},
                  {p + "VIEnable", "False"},
                  {p + "CheckAlps", "False"},
                  {p + "RSCNEnable", "False"},
                  {p + "MSEnable", "True"},
                  {p + "FANEnable", "True"},
                  {p + "ScanEnable", "True"},
                  {p + "PDiscEnable", "False"},
                  {p + "AutoPerfTuning", "False"},
                  {p + "PrimaryTFPortMap", "None"},
                  {p + "BackupTFPortMap", "5,4"},
                  {p + "MaxNPIVConnections", "None"},
                  {p + "AutoLoadBalance", "MostRecent"},
                  {p + "EthLinkSpeed", "10Gb/s"},
                  {p + "PfcPriority", "3"}});
        }
        // These keys have no counterpart among the defaults. The speed lists and HWType are what a
        // write is checked against: 1Gb/s is missing from the FC list, and the port is a GL one
        // until a test changes it.
        seed({{"UpperRange.UserPort.0.3.MaxNPIVConnections", "64"},
              {"Config.Switch.MFSHardEnable", "False"},
              {"Oper.UserPort.0.3.SpeedsSupported", "2Gb/s,4Gb/s,8Gb/s"},
              {"Oper.UserPort.0.3.EthSpeedsSupported", "10Gb/s"},
              {"Oper.UserPort.0.3.HWType", "GL"}});
    }

    // Like the caps helper, this fills the record with a non-zero pattern and returns it even
    // after an expected failure, so tests can tell cleared fields from untouched ones.
    ZEL_PORT_CONFIG_T read(ZEL_BOOLEAN_T defaults = ZEL_FALSE, ZEL_RESULT_T expected = ZEL_SUCCESS) {
        ZEL_PORT_CONFIG_T config;
        std::memset(&config, 0x5A, sizeof config);
        EXPECT_EQ(zel_swPortGetConfig(handle, 3, defaults, &config), expected);
        return config;
    }

    // The settings and commands a write sent; its reads are queries.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const zel::sim::Command& command : fabric.smlCommands()) {
            // Dropping the queries matters because a write first reads the switch to find the
            // differences; without the filter a write that changes nothing would not look empty.
            if (command.set) out.push_back(command.text);
        }
        return out;
    }

    // Clearing the log first means sent() reports this write and nothing from earlier reads or
    // writes. The result is returned unchecked, since many tests expect a refusal.
    ZEL_RESULT_T write(const ZEL_PORT_CONFIG_T& config) {
        fabric.clearLog();
        return zel_swPortSetConfig(handle, 3, config);
    }
};

// Builds the full command list of a successful write. One setting gives six entries: two to open,
// the setting, then save, activate and release. Admin is given back last, after the configuration
// is active.
std::vector<std::string> transaction(std::initializer_list<std::string> settings) {
    std::vector<std::string> all = kTransaction;
    all.insert(all.end(), settings);
    all.insert(all.end(), {"Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"});
    return all;
}

TEST_F(PortConfig, ReadsTheValuesInForce) {
    open();
    const ZEL_PORT_CONFIG_T c = read();
    const std::vector<std::string> asked = commands();
    // The fixture seeds 27 port keys. Without the two Ethernet ones 25 remain, and the upper bound
    // and MFSHardEnable bring the count back to 27.
    ASSERT_EQ(asked.size(), 27u);  // no FCoE keys on this switch
    EXPECT_EQ(asked.front(), "Config.UserPort.0.3.SymPortName");
    // The bound is asked for before the limit itself, so that a limit of "None" can be replaced by
    // it.
    EXPECT_EQ(asked[23], "UpperRange.UserPort.0.3.MaxNPIVConnections");
    EXPECT_EQ(asked.back(), "Config.Switch.MFSHardEnable");
    EXPECT_STREQ(c.SymbolicName, "storage-a");
    EXPECT_EQ(c.State, ZEL_PS_ONLINE);
    EXPECT_EQ(c.LinkSpeed, ZEL_LINKSPEED_AUTO);
    EXPECT_EQ(c.BBCredit, 16u);
    EXPECT_EQ(c.ISLSecurity, ZEL_IS_ANY);
    EXPECT_EQ(c.MFSMode, ZEL_MFS_PARTIAL_LOCK);  // a Bremor switch without a hard lock
    // One key, RSCNEnable, feeds two fields with opposite sense: its "False" means the guard is on
    // and the flag is off.
    EXPECT_EQ(c.IOStreamGuardMode, ZEL_IOSG_ENABLE);
    EXPECT_EQ(c.RSCNEnable, ZEL_FALSE);
    EXPECT_EQ(c.ScanEnable, ZEL_TRUE);
    // The text "None" is an empty map, not an error.
    EXPECT_EQ(c.PrimaryTFMapCount, 0);
    // The ports keep the order of the switch's text, "5,4"; sorting matters only when maps are
    // compared.
    EXPECT_THAT(std::vector<uint16_t>(c.BackupTFMap, c.BackupTFMap + c.BackupTFMapCount), ElementsAre(5, 4));
    // On success the two single-port fields read -1, even though the backup map holds two ports.
    // The map arrays and their counts carry the real data.
    EXPECT_EQ(c.PrimaryTFPortMap, -1);
    EXPECT_EQ(c.BackupTFPortMap, -1);
    EXPECT_EQ(c.MaxNPIVConnections, 64u);  // "None": the upper bound
    EXPECT_EQ(c.AutoLoadBalance, ZEL_TFB_MOSTRECENT);
    // Both Ethernet keys are seeded, but without the FCOE feature they are not asked for, and
    // these markers for no value are stored instead.
    EXPECT_EQ(c.EthLinkSpeed, ZEL_LINKSPEED_UNKNOWN);
    EXPECT_EQ(c.PFCPriority, 255);
}

TEST_F(PortConfig, ReadsTheDefaultsWithTheBoundInForce) {
    feature("FCOE");
    open();
    const ZEL_PORT_CONFIG_T c = read(ZEL_TRUE);
    const std::vector<std::string> asked = commands();
    // Two more than without the feature: EthLinkSpeed and PfcPriority, which come just before the
    // closing MFSHardEnable.
    ASSERT_EQ(asked.size(), 29u);
    EXPECT_EQ(asked.front(), "Default.UserPort.0.3.SymPortName");
    // The bound has no default of its own, so this key keeps its class even when the defaults are
    // read.
    EXPECT_EQ(asked[23], "UpperRange.UserPort.0.3.MaxNPIVConnections");
    EXPECT_EQ(asked[24], "Default.UserPort.0.3.MaxNPIVConnections");
    EXPECT_EQ(asked[26], "Default.UserPort.0.3.EthLinkSpeed");
    EXPECT_STREQ(c.SymbolicName, "");
    EXPECT_EQ(c.EthLinkSpeed, ZEL_LINKSPEED_10GIG);
    EXPECT_EQ(c.PFCPriority, 3);
}

// A missing or refused key does not have to fail the read: these settings fall back to a value of
// their own and the call still succeeds. A malformed bound or an oversized map does end it.
TEST_F(PortConfig, KeysTheFirmwareDoesNotKnow) {
    open();
    sw.answers("Config.UserPort.0.3.MaxNPIVConnections", {Answer::fail(kUnknownKey)});
    sw.answers("Config.UserPort.0.3.ExtCredit", {Answer::fail(kNotAllowed)});
    sw.answers("Config.UserPort.0.3.BackupTFPortMap", {Answer::fail(kUnknownKey)});
    sw.answers("Config.UserPort.0.3.AutoLoadBalance", {Answer::fail(kUnknownKey)});
    ZEL_PORT_CONFIG_T c = read();
    // The bound is known to be 64 here, but it stands in for the text "None" and not for an
    // unknown limit.
    EXPECT_EQ(c.MaxNPIVConnections, 0x7FFFFFFFu);
    EXPECT_EQ(c.ExtendedCredit, 0u);
    EXPECT_EQ(c.BackupTFMapCount, 0);
    EXPECT_EQ(c.AutoLoadBalance, ZEL_TFB_UNKNOWN);
    sw.answers("UpperRange.UserPort.0.3.MaxNPIVConnections", {Answer::fail(kUnknownKey)});
    // An unknown bound gives a different value from an unknown limit, so the two cases can be told
    // apart in the record.
    EXPECT_EQ(read().MaxNPIVConnections, 0xFFFFFFFFu);
    // A negative bound is an answer that makes no sense, unlike a missing key, so it is reported
    // and not replaced.
    sw.answers("UpperRange.UserPort.0.3.MaxNPIVConnections", {Answer::of("-3")});
    read(ZEL_FALSE, ZEL_ERR_INVALID_RESPONSE);

    std::string many = "0";
    // Builds "0,1,...,45", which is 46 ports and one more than a map holds.
    for (int port = 1; port < 46; ++port) many += "," + std::to_string(port);
    sw.answers("Config.UserPort.0.3.PrimaryTFPortMap", {Answer::of(many)});
    // The maps are read before the bound, so it is the full map that ends this call. The 45 ports
    // that fit are kept.
    c = read(ZEL_FALSE, ZEL_ERR_FAILED);
    EXPECT_EQ(c.PrimaryTFMapCount, 45);
    // What the reading did not reach stays as cleared, the FCoE settings this switch lacks too.
    EXPECT_EQ(c.PrimaryTFPortMap, 0);
    EXPECT_EQ(c.PFCPriority, 0);
    EXPECT_EQ(zel_swPortGetConfig(handle, 3, ZEL_FALSE, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// The round trip must be stable: values such as the substituted limit of 64 or the -1 map fields
// must not count as changes. With no difference not even admin is requested.
TEST_F(PortConfig, WritingBackWhatWasReadSendsNothing) {
    open();
    const ZEL_PORT_CONFIG_T c = read();
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(zel_swPortSetConfig(handle, -1, c), ZEL_ERR_INVALID_VALUE);
}

TEST_F(PortConfig, AChangedNameIsOneSettingAndIsReadBack) {
    open();
    ZEL_PORT_CONFIG_T c = read();
    // The new name contains a dot, the same character that separates a key from its value. Reading
    // it back whole shows that the value is not split there.
    std::strcpy(c.SymbolicName, "storage.b");
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.SymPortName.storage.b"}));
    EXPECT_STREQ(read().SymbolicName, "storage.b");
    // A held admin session would outlive the write, so its release is checked on the switch
    // itself.
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(PortConfig, RefusedChangesSendNothing) {
    // Each row spoils one field of a valid record. Some pairs share a field but test different
    // rules: priority 8 is out of range, while 4 is in range but not for a GL port. A map count of
    // 1 fails on the mode, while 46 already fails on its size.
    struct Case {
        const char* what;
        void (*change)(ZEL_PORT_CONFIG_T&);
        ZEL_RESULT_T rc;
    } cases[] = {
        {"a second command in the name",
         [](ZEL_PORT_CONFIG_T& c) { std::strcpy(c.SymbolicName, "a;Cmd.Switch.Reset"); },
         ZEL_ERR_INVALID_VALUE},
        {"an unterminated name",
         [](ZEL_PORT_CONFIG_T& c) { std::memset(c.SymbolicName, 'x', sizeof c.SymbolicName); },
         ZEL_ERR_STRING_TOO_LARGE},
        {"a speed the port lacks", [](ZEL_PORT_CONFIG_T& c) { c.LinkSpeed = ZEL_LINKSPEED_1GIG; },
         ZEL_ERR_INVALID_VALUE},
        {"another MFS mode", [](ZEL_PORT_CONFIG_T& c) { c.MFSMode = ZEL_MFS_OTHER; }, ZEL_ERR_INVALID_VALUE},
        {"a priority above 7", [](ZEL_PORT_CONFIG_T& c) { c.PFCPriority = 8; }, ZEL_ERR_INVALID_VALUE},
        {"a priority on a GL port", [](ZEL_PORT_CONFIG_T& c) { c.PFCPriority = 4; }, ZEL_ERR_INVALID_VALUE},
        {"an Ethernet speed not offered", [](ZEL_PORT_CONFIG_T& c) { c.EthLinkSpeed = ZEL_LINKSPEED_1GIG; },
         ZEL_ERR_INVALID_VALUE},
        {"a TF map outside the gateway modes", [](ZEL_PORT_CONFIG_T& c) { c.PrimaryTFMapCount = 1; },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE},
        {"a TF map count beyond the map, in any mode", [](ZEL_PORT_CONFIG_T& c) { c.BackupTFMapCount = 46; },
         ZEL_ERR_INVALID_VALUE},
        {"a login limit outside them", [](ZEL_PORT_CONFIG_T& c) { c.MaxNPIVConnections = 8; },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE},
    };
    // The feature is needed for the priority and Ethernet speed rows to reach their checks.
    feature("FCOE");
    open();
    for (const Case& test : cases) {
        ZEL_PORT_CONFIG_T c = read();
        // Changing 16 to 20 is acceptable by itself. That nothing is sent shows the whole record
        // is checked before the transaction opens.
        c.BBCredit = 20;  // a change before the refused one is not sent either
        test.change(c);
        EXPECT_EQ(write(c), test.rc) << test.what;
        EXPECT_THAT(sent(), IsEmpty()) << test.what;
    }
}

TEST_F(PortConfig, SpeedsMustBeOffered) {
    open();
    ZEL_PORT_CONFIG_T c = read();
    c.LinkSpeed = ZEL_LINKSPEED_8GIG;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.LinkSpeed.8Gb/s"}));
    // With one speed left there is nothing to negotiate, so AUTO is refused here just as the
    // capabilities leave it out of such a list.
    sw.set("Oper.UserPort.0.3.SpeedsSupported", "8Gb/s");
    c.LinkSpeed = ZEL_LINKSPEED_AUTO;
    EXPECT_EQ(write(c), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(sent(), IsEmpty());
}

// The capabilities read speed lists with blanks after their commas; the write offers the same speeds.
TEST_F(PortConfig, SpeedsAfterABlankAreOffered) {
    sw.set("Oper.UserPort.0.3.SpeedsSupported", "2Gb/s, 4Gb/s,\t8Gb/s");
    sw.set("Oper.UserPort.0.3.EthSpeedsSupported", "10Gb/s, 1Gb/s");
    feature("FCOE");
    // An Ethernet speed can be changed once the port is no longer a GL one, so both the feature
    // and this type are set before opening.
    sw.set("Oper.UserPort.0.3.HWType", "EXG");
    open();
    ZEL_PORT_CONFIG_T c = read();
    c.LinkSpeed = ZEL_LINKSPEED_4GIG;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.LinkSpeed.4Gb/s"}));
    c = read();
    // This speed follows a tab in the list and the Ethernet one below follows a blank, so both
    // kinds of gap are covered.
    c.LinkSpeed = ZEL_LINKSPEED_8GIG;
    c.EthLinkSpeed = ZEL_LINKSPEED_1GIG;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    // Two changes share one transaction, with the FC speed ahead of the Ethernet speed.
    EXPECT_EQ(sent(),
              transaction({"Config.UserPort.0.3.LinkSpeed.8Gb/s", "Config.UserPort.0.3.EthLinkSpeed.1Gb/s"}));
}

TEST_F(PortConfig, TransparentModeRefusesTheSwitchSettings) {
    setMode(Mode::Transparent);
    open();
    ZEL_PORT_CONFIG_T c = read();
    std::strcpy(c.SymbolicName, "renamed");
    c.BBCredit = 20;
    // A changed name and a changed credit are both in the record; the mode refuses the write and
    // neither is sent.
    EXPECT_EQ(write(c), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_THAT(sent(), IsEmpty());
    // A map on an F port is not for this mode's port type.
    c = read();
    c.Type = ZEL_PORTTYPE_F;
    c.PrimaryTFMap[0] = 7;
    c.PrimaryTFMapCount = 1;
    EXPECT_EQ(write(c), ZEL_ERR_NOT_ALLOWED_FOR_PORT_TYPE);
    // The record is otherwise the same as the one just refused. The map is judged by the type
    // being written, not by the GL type the switch still holds, and the type is sent ahead of the
    // map.
    c.Type = ZEL_PORTTYPE_TH;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.Type.TH", "Config.UserPort.0.3.PrimaryTFPortMap.7"}));
}

// Hybrid mode accepts maps, on an F port too, where transparent mode refused one.
TEST_F(PortConfig, TFMapsInHybridMode) {
    setMode(Mode::Hybrid);
    open();
    ZEL_PORT_CONFIG_T c = read();
    // The same map in another order is no change; a map on an F port is sent.
    c.BackupTFMap[0] = 4;
    c.BackupTFMap[1] = 5;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_THAT(sent(), IsEmpty());
    c.Type = ZEL_PORTTYPE_F;
    c.PrimaryTFMap[0] = 1;
    c.PrimaryTFMap[1] = 2;
    c.PrimaryTFMapCount = 2;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(),
              transaction({"Config.UserPort.0.3.Type.F", "Config.UserPort.0.3.PrimaryTFPortMap.1,2"}));

    // A count beyond the map would send what lies past it.
    c = read();
    c.PrimaryTFMapCount = 46;
    EXPECT_EQ(write(c), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(sent(), IsEmpty());
    // A map emptied on a GL port leaves the switch as well.
    c = read();
    // An empty map is sent as the word "None", the same text that reads back as a count of 0.
    c.BackupTFMapCount = 0;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.BackupTFPortMap.None"}));
    EXPECT_EQ(read().BackupTFMapCount, 0);
}

TEST_F(PortConfig, ModesTurnedIntoSwitchTexts) {
    setMode(Mode::Interop2);
    open();
    ZEL_PORT_CONFIG_T c = read();
    // Both lock kinds are sent as "True", so the text equals what the switch already holds. The
    // setting is still sent because the comparison is made on the mode, not on the text.
    c.MFSMode = ZEL_MFS_FULL_LOCK;  // read as a partial lock: a change, sent as a lock
    // The flag in this record still says ZEL_FALSE, yet "True" is sent: a changed guard mode
    // decides the shared key.
    c.IOStreamGuardMode = ZEL_IOSG_DISABLE;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(),
              transaction({"Config.UserPort.0.3.MFSEnable.True", "Config.UserPort.0.3.RSCNEnable.True"}));
    c = read();
    c.IOStreamGuardMode = ZEL_IOSG_ENABLE;  // the guard cannot be switched on in this mode
    EXPECT_EQ(write(c), ZEL_ERR_INVALID_VALUE);
    // Only the flag changed: the flag is written.
    c = read();
    // The guard mode stays as read, so here the flag alone decides the value of the same key.
    c.RSCNEnable = ZEL_FALSE;
    EXPECT_EQ(write(c), ZEL_SUCCESS);
    EXPECT_EQ(sent(), transaction({"Config.UserPort.0.3.RSCNEnable.False"}));
}

// The first two lists hold 1, 2, 2, 3 in different orders. The third has the same length and the
// same distinct values but repeats 3 instead of 2, which a plain membership test would miss.
TEST(PortLists, OrderDoesNotCountRepeatsDo) {
    const uint16_t a[] = {3, 1, 2, 2};
    const uint16_t b[] = {2, 3, 2, 1};
    const uint16_t c[] = {1, 2, 3, 3};
    // A stale error is planted so the next check can show that a successful comparison resets
    // errno.
    errno = ENOMEM;
    EXPECT_EQ(zel_portListsDiffer(a, 4, b, 4), 0);
    EXPECT_EQ(errno, 0);
    EXPECT_NE(zel_portListsDiffer(a, 4, c, 4), 0);
    EXPECT_NE(zel_portListsDiffer(a, 3, b, 4), 0);
    EXPECT_EQ(zel_portListsDiffer(a, 0, b, 0), 0);
    uint16_t ports[] = {9, 1, 65535, 4};
    // 65535 must come last: compared as a signed 16-bit number it would be -1 and sort first.
    std::qsort(ports, 4, sizeof ports[0], zel_lpcmp);
    EXPECT_THAT(ports, ElementsAre(1, 4, 9, 65535));
}

}  // namespace
