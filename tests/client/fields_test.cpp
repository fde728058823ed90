// The field table: one table of rows reads a record, compares it and writes its differences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_fields.h"
#include "sml/zel_smlmsg.h"
#include "support/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using zel::Query;
using namespace zel::fields;

// A small configuration record with one member of each kind a table has to handle.
struct Settings {
    // Holds 32 characters and the terminator, which is why its row says 32. A longer answer is cut
    // to fit when read, but a name that fills all 33 bytes is refused when written.
    char Name[33];
    ZEL_SWITCHSTATE_T State;
    unsigned int Timeout;
    ZEL_DOMAINID_T Domain;
    ZEL_BOOLEAN_T Legacy;  // the switch's key says the opposite
    int RouteDelay;        // -1 where the switch has no such setting
    ZEL_BOOLEAN_T Fdmi;
    ZEL_BOOLEAN_T HardMfs;  // read and written under different gates
    unsigned int Balance;   // no default key
    unsigned int Credit;
    // Each element has a row and a key of its own, picked by the index given to `at`.
    unsigned short Ports[2];
    unsigned short Version;
    char Community[33];
};
using S = Settings;

// Row order is behaviour: reads ask the keys in this order and writes add their commands in it, so
// a moved or added row changes the expected lists below. In `number`, the argument after the
// member is the absent value and the next one is the base; base 0 takes C notation, so "0x10"
// reads as 16 and "017" as 15.
constexpr Row<S> kRows[] = {
    {.key = "Config.Switch.SymName",
     .defaultKey = "Default.Switch.SymName",
     .field = text<at<&S::Name>, 32>()},
    {.key = "Config.Switch.AdminState",
     .defaultKey = "Default.Switch.AdminState",
     .field = enumeration<at<&S::State>, zel_smlCnvToZELSwitchState, zel_smlCnvFromZELSwitchState>()},
    {.key = "Config.Switch.R_A_TOV",
     .defaultKey = "Default.Switch.R_A_TOV",
     .field = number<at<&S::Timeout>>()},
    {.key = "Config.Switch.DomainID",
     .defaultKey = "Default.Switch.DomainID",
     .field = number<at<&S::Domain>>(),
     .mode = notTransparent},
    {.key = "Config.Switch.NonSW2Legacy",
     .defaultKey = "Default.Switch.NonSW2Legacy",
     .field = inverted<at<&S::Legacy>>(),
     .read = {.above = 0x010500FF},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = notTransparent},
    {.key = "Config.Switch.DNSRouteDelay",
     .defaultKey = "Default.Switch.DNSRouteDelay",
     .field = number<at<&S::RouteDelay>, -1, 10, Written::kUnsigned>(),
     .read = {.above = 0x0400FFFF},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = notTransparent},
    {.key = "Config.Switch.FdmiEnable",
     .defaultKey = "Default.Switch.FdmiEnable",
     .field = boolean<at<&S::Fdmi>>(),
     .read = {.feature = ZEL_SF_FDMI},
     .whenClosed = Closed::kRefusedUnlessAbsent},
    {.key = "Config.Switch.MFSHardEnable",
     .defaultKey = "Default.Switch.MFSHardEnable",
     .field = boolean<at<&S::HardMfs>>(),
     .read = {.above = 0x01040029, .platform = ZEL_PFM_BREMOR},
     .write = Gate{.above = 0x01040034},
     .whenClosed = Closed::kRefusedUnlessAbsent},
    {.key = "Config.Switch.AutoBalanceTOV",
     .defaultKey = nullptr,
     .field = number<at<&S::Balance>>(),
     .read = {.above = 0x08FFFFFF},
     .whenClosed = Closed::kRefusedUnlessAbsent},
    {.key = "Config.Switch.ExtCredit",
     .defaultKey = "Default.Switch.ExtCredit",
     .field = number<at<&S::Credit>>(),
     .read = {.feature = ZEL_SF_EXTENDED_CREDITS},
     .whenClosed = Closed::kNotSupported},
    {.key = "Config.Snmp.TrapPort",
     .defaultKey = "Default.Snmp.TrapPort",
     .field = number<at<&S::Ports, 0>, 0, 0>()},
    {.key = "Config.Snmp.TrapPort1",
     .defaultKey = "Default.Snmp.TrapPort1",
     .field = number<at<&S::Ports, 1>, 0, 0>()},
    {.key = "Config.Snmp.TrapVersion",
     .defaultKey = "Default.Snmp.TrapVersion",
     .field = number<at<&S::Version>, 2>(),
     .answer = Query::Policy::kDefault},
    {.key = "Config.Snmp.ReadComm",
     .defaultKey = "Default.Snmp.ReadComm",
     .field = text<at<&S::Community>, 32>(),
     .secret = true},
};

// Forty characters, eight more than the name row keeps, so reading it shows the cut.
const std::string kName40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";

// Uses each feature's enum value as its index in the table. Features not listed stay off, and
// revision, platform and mode are left for the caller to set.
Facts withFeatures(std::initializer_list<ZEL_SWITCHFEATURE_T> features) {
    Facts facts;
    for (ZEL_SWITCHFEATURE_T feature : features) facts.features.enabled[feature] = 1;
    return facts;
}

// The facts are revision 0x01040030, Castrel and FDMI only. A gate with nothing given is open, and
// one failing part closes a gate whose other parts hold, as in the Bremor case, where the revision
// alone would pass. The bound 0x81040030 has its top bit set: compared as signed it would be
// negative, lie below the revision and open the gate.
TEST(FieldGate, EveryPartThatIsGivenMustHold) {
    Facts facts = withFeatures({ZEL_SF_FDMI});
    facts.revision = 0x01040030;
    facts.platform = ZEL_PFM_CASTREL;
    struct Case {
        Gate gate;
        bool open;
    } cases[] = {
        {Gate{}, true},
        {Gate{.above = 0x0104002F}, true},
        {Gate{.above = 0x01040030}, false},  // above is strict
        {Gate{.above = 0x81040030}, false},  // and unsigned
        {Gate{.feature = ZEL_SF_FDMI}, true},
        {Gate{.feature = ZEL_SF_FCOE}, false},
        {Gate{.above = 0x01040029, .platform = ZEL_PFM_BREMOR}, false},
        {Gate{.above = 0x01040029, .platform = ZEL_PFM_CASTREL}, true},
        {Gate{.also = [](const Facts& f) { return f.revision == 0x01040030; }}, true},
        {Gate{.feature = ZEL_SF_FDMI, .also = [](const Facts&) { return false; }}, false},
    };
    // The bound and the feature are printed because the cases carry no names.
    for (const Case& c : cases)
        EXPECT_EQ(c.gate.open(facts), c.open) << c.gate.above << " " << c.gate.feature;
}

// The first number goes to the first %d, so {0, 17} gives "0.17". Too few numbers leave the
// placeholder standing in the key, and a number without a placeholder is dropped; neither is
// reported as an error.
TEST(FieldKey, NumbersFillThePlaceholdersInOrder) {
    EXPECT_EQ(fill("Config.UserPort.%d.%d.BBCredit", {0, 17}), "Config.UserPort.0.17.BBCredit");
    EXPECT_EQ(fill("Config.Snmp.TrapAddr%d", {3}), "Config.Snmp.TrapAddr3");
    EXPECT_EQ(fill("Config.UserPort.0.%d.Type", {}), "Config.UserPort.0.%d.Type");
    EXPECT_EQ(fill("Config.Switch.SymName", {4}), "Config.Switch.SymName");
}

// Scripts an answer for the current key of each row, but a default for the name only; a test that
// reads defaults has to supply the others it will ask for.
class Fields : public zel::test::FabricTest {
  protected:
    // The answers are set before connecting, and the facts are taken from the handle, so they can
    // only follow connect(). Several values are picked to make a conversion visible: 300 does not
    // fit the domain, and "True" must come out false through the inverted row.
    void SetUp() override {
        zel::sim::Switch sw = fabric.gateway();
        sw.set("Config.Switch.SymName", kName40);
        sw.set("Config.Switch.AdminState", "Offline");
        sw.set("Config.Switch.R_A_TOV", "10000");
        sw.set("Config.Switch.DomainID", "300");
        sw.set("Config.Switch.NonSW2Legacy", "True");
        sw.set("Config.Switch.DNSRouteDelay", "25");
        sw.set("Config.Switch.FdmiEnable", "True");
        sw.set("Config.Switch.MFSHardEnable", "True");
        sw.set("Config.Switch.AutoBalanceTOV", "7");
        sw.set("Config.Switch.ExtCredit", "12");
        sw.set("Config.Snmp.TrapPort", "0x10");
        sw.set("Config.Snmp.TrapPort1", "017");
        // The switch refuses this key, but its row has the kDefault policy, so the read goes on
        // and stores the row's absent value, 2.
        sw.fail("Config.Snmp.TrapVersion", zel::sim::smlerr::kBadValue);
        sw.set("Config.Snmp.ReadComm", "public");
        sw.set("Default.Switch.SymName", "factory");
        connect();
        facts = factsOf(handle);
        // Overrides what the connection reported, so the gates do not depend on the simulated
        // switch. This revision is above the read bounds of the legacy, route delay and hard MFS
        // rows but below 0x08FFFFFF, which keeps the balance row closed; Bremor is the platform
        // the hard MFS read gate asks for.
        facts.revision = 0x08010200;
        facts.platform = ZEL_PFM_BREMOR;
        facts.features.enabled[ZEL_SF_FDMI] = 1;
        facts.features.enabled[ZEL_SF_EXTENDED_CREDITS] = 1;
        // Drops the commands sent by connecting, so that commands() starts with the test's own.
        fabric.clearLog();
    }

    // ask() enters the open rows into the query and run() gives the result, so a refusal that a
    // row does not tolerate comes back from here. The record is filled through the reference and
    // must outlive the call.
    ZEL_RESULT_T read(Source source, S& record) {
        Query query{handle};
        ask(query, kRows, facts, source, record);
        return query.run();
    }

    // Tests change these between reads to open and close gates without connecting again.
    Facts facts;
};

// AutoBalanceTOV has the answer "7" in the script yet is missing from the expected commands: its
// gate is closed, so the key is never sent.
TEST_F(Fields, ReadAsksTheOpenRowsInTableOrderAndConvertsEachAnswer) {
    S record{};
    ASSERT_EQ(read(Source::kCurrent, record), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Config.Switch.SymName", "Config.Switch.AdminState", "Config.Switch.R_A_TOV",
                            "Config.Switch.DomainID", "Config.Switch.NonSW2Legacy",
                            "Config.Switch.DNSRouteDelay", "Config.Switch.FdmiEnable",
                            "Config.Switch.MFSHardEnable", "Config.Switch.ExtCredit", "Config.Snmp.TrapPort",
                            "Config.Snmp.TrapPort1", "Config.Snmp.TrapVersion", "Config.Snmp.ReadComm"));
    EXPECT_EQ(std::string(record.Name), kName40.substr(0, 32));
    EXPECT_EQ(record.State, ZEL_SS_OFFLINE);
    EXPECT_EQ(record.Timeout, 10000u);
    EXPECT_EQ(record.Domain, 44);  // the low 8 bits of 300
    EXPECT_EQ(record.Legacy, ZEL_FALSE);
    EXPECT_EQ(record.RouteDelay, 25);
    EXPECT_EQ(record.Fdmi, ZEL_TRUE);
    EXPECT_EQ(record.HardMfs, ZEL_TRUE);
    EXPECT_EQ(record.Balance, 0u);  // not asked at this revision
    EXPECT_EQ(record.Credit, 12u);
    EXPECT_EQ(record.Ports[0], 16);  // C notation: hexadecimal
    EXPECT_EQ(record.Ports[1], 15);  // and octal
    EXPECT_EQ(record.Version, 2);    // a tolerated refusal gives the absent value
    EXPECT_STREQ(record.Community, "public");
}

// Covers both ways a field goes unasked: its read gate is closed, or the defaults are read and its
// row has no default key. The read succeeds either way.
TEST_F(Fields, ClosedGatesAndMissingDefaultKeysGiveTheAbsentValue) {
    // Opens the balance row, as 0x09000000 is above 0x08FFFFFF. The platform below closes the hard
    // MFS row although its revision bound still holds.
    facts.revision = 0x09000000;
    facts.platform = ZEL_PFM_CASTREL;
    facts.features.enabled[ZEL_SF_FDMI] = 0;
    S current{};
    ASSERT_EQ(read(Source::kCurrent, current), ZEL_SUCCESS);
    EXPECT_EQ(current.Balance, 7u);
    EXPECT_EQ(current.HardMfs, ZEL_FALSE);
    const std::vector<std::string> asked = commands();
    // The record started zeroed, so a false value alone would not prove the gate worked; the count
    // shows that the key was not sent.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Config.Switch.MFSHardEnable"), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Config.Switch.FdmiEnable"), 0);

    // Answers for the default keys that will be asked, apart from the name, which SetUp already
    // gave. Route delay, FDMI and hard MFS need none because their gates are closed in this read.
    for (const char* key :
         {"Default.Switch.AdminState", "Default.Switch.R_A_TOV", "Default.Switch.DomainID",
          "Default.Switch.NonSW2Legacy", "Default.Switch.ExtCredit", "Default.Snmp.TrapPort",
          "Default.Snmp.TrapPort1", "Default.Snmp.TrapVersion", "Default.Snmp.ReadComm"}) {
        fabric.gateway().set(key, "0");
    }
    fabric.clearLog();
    // Not above 0x0400FFFF, so the route delay row closes. The legacy row, with its bound of
    // 0x010500FF, stays open.
    facts.revision = 0x04000000;
    S defaults{};
    // A value that must not survive: the field ends as 0, which shows that a row that is not asked
    // still writes its absent value instead of leaving the record alone.
    defaults.Balance = 99;
    ASSERT_EQ(read(Source::kDefaults, defaults), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Default.Switch.SymName", "Default.Switch.AdminState", "Default.Switch.R_A_TOV",
                            "Default.Switch.DomainID", "Default.Switch.NonSW2Legacy",
                            "Default.Switch.ExtCredit", "Default.Snmp.TrapPort", "Default.Snmp.TrapPort1",
                            "Default.Snmp.TrapVersion", "Default.Snmp.ReadComm"));
    EXPECT_STREQ(defaults.Name, "factory");
    EXPECT_EQ(defaults.RouteDelay, -1);  // not asked below 0x04010000
    EXPECT_EQ(defaults.Balance, 0u);     // never asked for defaults
}

// A row without a tolerant policy fails the whole read. Rows before it have stored their answers,
// here the state; those after it have not, so the domain is 0 and not 44, and the credit is 0 and
// not 12. A failed read therefore leaves a partly filled record.
TEST_F(Fields, ARequiredRefusalEndsTheReadWhereItStands) {
    fabric.gateway().fail("Config.Switch.R_A_TOV", zel::sim::smlerr::kBadValue);
    S record{};
    EXPECT_EQ(read(Source::kCurrent, record), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(record.State, ZEL_SS_OFFLINE);
    EXPECT_EQ(record.Domain, 0);
    EXPECT_EQ(record.Credit, 0u);
}

using Group = std::unique_ptr<ZEL_SML_MSGGROUP_T, decltype(&zel_smlMgFree)>;

// The returned pointer owns the group and frees it with zel_smlMgFree. Tests lend it out with
// get() and must keep the Group alive meanwhile.
Group newGroup() {
    return Group(zel_smlMgCreate(ZEL_MGT_SMLSET, 0), &zel_smlMgFree);
}

// Copies each command's text into a string, so the result stays valid after the group is freed.
std::vector<std::string> commandsOf(ZEL_SML_MSGGROUP_T* group) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(group->cmdcount));
    for (int i = 0; i < group->cmdcount; ++i) out.emplace_back(zel_smlMgGetCommand(group, i));
    return out;
}

// Starts from a record the switch itself gave, so the baseline holds converted values such as the
// name cut to 32 characters. Equal records must then add nothing, even for fields whose stored
// form differs from the switch's text.
TEST_F(Fields, AChangedFieldCostsOneSettingInOneTransaction) {
    S current{};
    ASSERT_EQ(read(Source::kCurrent, current), ZEL_SUCCESS);
    S wanted = current;
    Group same = newGroup();
    ASSERT_EQ(addSettings(same.get(), kRows, facts, wanted, &current), ZEL_SUCCESS);
    EXPECT_EQ(same->cmdcount, 0);

    // The only difference between the records, so out of the whole table just the R_A_TOV row adds
    // a command.
    wanted.Timeout = 2000;
    Group group = newGroup();
    ASSERT_EQ(addSettings(group.get(), kRows, facts, wanted, &current), ZEL_SUCCESS);
    // Removes the queries of the earlier read; what remains is the transaction alone.
    fabric.clearLog();
    ASSERT_EQ(zel_smlConfigTransaction(handle, group.get(), 5000), ZEL_SUCCESS);
    // The group holds only the setting. The transaction puts the admin request and the opening of
    // the edit before it, and the save, the activation and the release after it.
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig", "Config.Switch.R_A_TOV.2000",
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(fabric.gateway().value("Config.Switch.R_A_TOV"), "2000");
    // The admin lock must be given back once the transaction is over.
    EXPECT_FALSE(fabric.gateway().adminHeld());
}

// Each case changes one thing against a current record and names what the walk gives.
struct Change {
    // Printed when a case fails, which is how a failure is traced to its case.
    const char* what;
    // A plain function pointer, so the lambdas in the cases cannot capture anything. It runs after
    // the loop has set its usual facts and may override them.
    void (*facts)(Facts&);
    // Gets both records, because some cases need the baseline altered: setting current.RouteDelay
    // to 25 makes the untouched -1 in wanted a change.
    void (*change)(S& current, S& wanted);
    ZEL_RESULT_T result;
    std::vector<std::string> settings;  // on success
};

// For cases that keep the facts the loop sets up.
void none(Facts&) {}

// A row's gate and mode matter only once its field differs. Behind a closed gate,
// kRefusedUnlessAbsent drops a change to the absent value and refuses any other with
// ZEL_ERR_INVALID_VALUE, while kNotSupported refuses even a change to 0. A route delay of -1 that
// does go out is written as 32 unsigned bits, which is 4294967295.
TEST(FieldWrite, RefusalsAndClosedGatesFollowTheirRows) {
    const Change changes[] = {
        {"transparent refuses a changed domain, also after a changed name",
         [](Facts& f) { f.mode = ZEL_OM_TRANSPARENT; },
         [](S&, S& w) {
             // The name row comes first in the table and accepts its change, so the refusal of the
             // domain must still decide the result.
             w.Name[0] = 'n';
             w.Domain = 9;
         },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE,
         {}},
        {"transparent lets a time-out through",
         [](Facts& f) { f.mode = ZEL_OM_TRANSPARENT; },
         [](S&, S& w) { w.Timeout = 5; },
         ZEL_SUCCESS,
         {"Config.Switch.R_A_TOV.5"}},
        {"an unchanged field never refuses",
         [](Facts& f) { f.mode = ZEL_OM_TRANSPARENT; },
         [](S& c, S& w) { c.Domain = w.Domain = 9; },
         ZEL_SUCCESS,
         {}},
        {"old firmware refuses a route delay",
         [](Facts& f) { f.revision = 0x04000000; },
         [](S&, S& w) { w.RouteDelay = 5; },
         ZEL_ERR_INVALID_VALUE,
         {}},
        {"old firmware lets the absent route delay pass unsent",
         [](Facts& f) { f.revision = 0x04000000; },
         [](S& c, S& w) {
             // The baseline differs from the wanted -1, so the row counts as changed. Its gate is
             // closed, but -1 is its absent value, so it passes with no command; the wanted 5 of
             // the case before is refused.
             c.RouteDelay = 5;
             w.RouteDelay = -1;
         },
         ZEL_SUCCESS,
         {}},
        {"-1 goes out unsigned",
         none,
         [](S& c, S&) { c.RouteDelay = 25; },
         ZEL_SUCCESS,
         {"Config.Switch.DNSRouteDelay.4294967295"}},
        {"no feature refuses FDMI on",
         [](Facts& f) { f.features.enabled[ZEL_SF_FDMI] = 0; },
         [](S&, S& w) { w.Fdmi = ZEL_TRUE; },
         ZEL_ERR_INVALID_VALUE,
         {}},
        {"no feature drops FDMI off",
         [](Facts& f) { f.features.enabled[ZEL_SF_FDMI] = 0; },
         [](S& c, S&) { c.Fdmi = ZEL_TRUE; },
         ZEL_SUCCESS,
         {}},
        {"the write gate, not the read gate, decides",
         [](Facts& f) { f.revision = 0x01040030; },
         [](S&, S& w) { w.HardMfs = ZEL_TRUE; },
         ZEL_ERR_INVALID_VALUE,
         {}},
        {"on any platform above the write gate",
         [](Facts& f) { f.platform = ZEL_PFM_CASTREL; },
         [](S&, S& w) { w.HardMfs = ZEL_TRUE; },
         ZEL_SUCCESS,
         {"Config.Switch.MFSHardEnable.True"}},
        {"a missing feature that is not supported",
         [](Facts& f) { f.features.enabled[ZEL_SF_EXTENDED_CREDITS] = 0; },
         [](S& c, S&) { c.Credit = 3; },
         ZEL_ERR_COMMAND_NOT_SUPPORTED,
         {}},
        {"a name filling its array is too long",
         none,
         [](S&, S& w) { std::memset(w.Name, 'x', sizeof w.Name); },
         ZEL_ERR_STRING_TOO_LARGE,
         {}},
        {"a name of 32 characters goes out whole",
         none,
         [](S&, S& w) {
             // Fills indexes 0 to 31 and leaves index 32 for the terminator. The earlier case that
             // fills the whole array has no terminator and is refused as too long.
             std::memset(w.Name, 'x', 32);
             w.Name[32] = '\0';
         },
         ZEL_SUCCESS,
         {"Config.Switch.SymName." + std::string(32, 'x')}},
        {"a name cannot carry a second command",
         none,
         [](S&, S& w) { std::strcpy(w.Name, "x;Cmd.Switch.Reset"); },
         ZEL_ERR_INVALID_VALUE,
         {}},
        {"the inverted sense and an enumeration's text",
         none,
         [](S&, S& w) {
             // Legacy is set first here, yet the state's command is expected first, since the
             // table's order decides and not the order of the changes. True goes out as "False"
             // because the key has the opposite sense.
             w.Legacy = ZEL_TRUE;
             w.State = ZEL_SS_DIAGNOSTICS;
         },
         ZEL_SUCCESS,
         {"Config.Switch.AdminState.Diagnostics", "Config.Switch.NonSW2Legacy.False"}},
        {"array elements go out with their own keys",
         none,
         [](S&, S& w) { w.Ports[1] = 162; },
         ZEL_SUCCESS,
         {"Config.Snmp.TrapPort1.162"}},
    };
    for (const Change& c : changes) {
        // Built anew for each case, so what one case switches off does not reach the next.
        Facts facts = withFeatures({ZEL_SF_FDMI, ZEL_SF_EXTENDED_CREDITS});
        facts.revision = 0x08010200;
        // Any mode but transparent will do for the rows marked notTransparent; the transparent
        // cases replace it.
        facts.mode = ZEL_OM_VARNEL;
        c.facts(facts);
        S current{};
        // The absent values of the route delay and version rows, as a read would leave them when
        // the switch gives no answer. The case that sends -1 relies on wanted inheriting it from
        // here.
        current.RouteDelay = -1;
        current.Version = 2;
        // Copied before the case runs, so the records differ only in what the case changes.
        S wanted = current;
        c.change(current, wanted);
        Group group = newGroup();
        EXPECT_EQ(addSettings(group.get(), kRows, facts, wanted, &current), c.result) << c.what;
        // After a refusal the group may already hold commands of earlier rows, so its content is
        // compared only on success.
        if (c.result == ZEL_SUCCESS) {
            EXPECT_EQ(commandsOf(group.get()), c.settings) << c.what;
        }
    }
}

// With no baseline there is nothing to compare, so zero values are sent too. The balance row's
// gate is closed and its wanted 0 is the absent value, so it is left out without an error. Hard
// MFS is sent although no platform was set, because its write gate asks for a revision only.
TEST(FieldWrite, WithoutACurrentRecordEveryOpenFieldIsSentAndASecretMarksTheGroup) {
    Facts facts = withFeatures({ZEL_SF_FDMI, ZEL_SF_EXTENDED_CREDITS});
    facts.revision = 0x08010200;
    S wanted{};
    std::strcpy(wanted.Name, "edge");
    wanted.RouteDelay = 30;
    wanted.Ports[0] = 162;
    wanted.Version = 2;
    std::strcpy(wanted.Community, "public");
    Group group = newGroup();
    ASSERT_EQ(addSettings(group.get(), kRows, facts, wanted, nullptr), ZEL_SUCCESS);
    // Fields left at zero show their conversions: state 0 is written as "Other", and a false
    // Legacy as "True" by the inverted row.
    EXPECT_THAT(
        commandsOf(group.get()),
        ElementsAre("Config.Switch.SymName.edge", "Config.Switch.AdminState.Other", "Config.Switch.R_A_TOV.0",
                    "Config.Switch.DomainID.0", "Config.Switch.NonSW2Legacy.True",
                    "Config.Switch.DNSRouteDelay.30", "Config.Switch.FdmiEnable.False",
                    "Config.Switch.MFSHardEnable.False", "Config.Switch.ExtCredit.0",
                    "Config.Snmp.TrapPort.162", "Config.Snmp.TrapPort1.0", "Config.Snmp.TrapVersion.2",
                    "Config.Snmp.ReadComm.public"));
    // Set by the community row, the only one in the table marked secret.
    EXPECT_NE(group->secret, 0);
}

// The same numbers go to each row's key, so one table serves any port: {0, 7} turns "%d.%d" into
// "0.7" in both commands. The missing default keys do not matter when writing.
TEST(FieldWrite, PortRowsTakeTheirNumbers) {
    struct Port {
        char Name[33];
        unsigned int Credit;
    };
    static constexpr Row<Port> kPortRows[] = {
        {.key = "Config.UserPort.%d.%d.SymPortName",
         .defaultKey = nullptr,
         .field = text<at<&Port::Name>, 32>()},
        {.key = "Config.UserPort.%d.%d.BBCredit",
         .defaultKey = nullptr,
         .field = number<at<&Port::Credit>>()},
    };
    // Both members differ from those of the wanted record, so both rows must produce a command.
    const Port current{"old", 8};
    const Port wanted{"new", 16};
    Group group = newGroup();
    // Facts with nothing filled in are enough, since these rows have no gate and no mode.
    ASSERT_EQ(addSettings(group.get(), kPortRows, Facts{}, wanted, &current, {0, 7}), ZEL_SUCCESS);
    EXPECT_THAT(commandsOf(group.get()),
                ElementsAre("Config.UserPort.0.7.SymPortName.new", "Config.UserPort.0.7.BBCredit.16"));
    // No row here is marked secret, so the group stays unmarked, unlike the one that carries the
    // community.
    EXPECT_EQ(group->secret, 0);
}

}  // namespace
