// The FSPF configuration of ports: the object, its write in one transaction and its read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "session/zel_smlsingle.h"
#include "support/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kBadValue = 7;  // one the library passes on as ZEL_SMLERR_START + 7
// The value the simulated switch refuses a second EditConfig with; the write hands it on as
// ZEL_SMLERR_START + 27.
constexpr uint32_t kAlreadyInEdit = 27;
constexpr ZEL_RESULT_T kRefused = static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + kBadValue);

// Releases an object through the library's own destroy call, the counterpart of the create call in
// make. The list arrays in the tests hold borrowed pointers from get(), so each Cfg has to outlive
// the calls that use its list.
struct CfgDelete {
    void operator()(ZEL_FSPF_PORTCFG_T* cfg) const { zel_rtFspfPortCfgDestroy(cfg); }
};
using Cfg = std::unique_ptr<ZEL_FSPF_PORTCFG_T, CfgDelete>;

// Runs the port configuration calls against a simulated gateway switch. A test scripts the
// parameters with keys, connects where the call needs a handle, and then compares the logged
// commands, the result codes and the values the switch holds. The log is cleared after connect, so
// that an exact command list covers the call under test alone.
class PortConfig : public zel::test::FabricTest {
  protected:
    // Returned by value, yet it refers to the one gateway: what is set through one temporary is
    // seen by later calls and by the library.
    zel::sim::Switch sw() { return fabric.gateway(); }

    // The four parameters of a port, configured and default.
    void keys(int port, const char* cost, const char* hello, const char* dead, const char* retransmit) {
        const std::string p = std::to_string(port);
        // Both families get the same values because the read chooses between them by its second
        // argument: 0 asks for "Config.Fspf.Port.3.LinkCost", 1 for
        // "Default.Fspf.Port.3.LinkCost".
        for (const char* kind : {"Config", "Default"}) {
            const std::string key = std::string(kind) + ".Fspf.Port." + p + ".";
            sw().set(key + "LinkCost", cost);
            sw().set(key + "HelloInterval", hello);
            sw().set(key + "DeadHello", dead);
            sw().set(key + "RetransmitInterval", retransmit);
        }
    }

    Cfg make(unsigned short port) { return Cfg(zel_rtFspfPortCfgCreate(port)); }
};

// Needs no connect: creating, setting, copying and clearing an object work on the object alone.
TEST_F(PortConfig, TheObjectKeepsItsPortAndTellsWhatIsSet) {
    Cfg cfg = make(7);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgPort(cfg.get()), 7);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCostReadOK(cfg.get()), 0);
    // A setter returns the object it was given, and a cost of 0 counts as set.
    EXPECT_EQ(zel_rtFspfPortCfgSetLinkCost(cfg.get(), 0), cfg.get());
    EXPECT_EQ(zel_rtFspfPortCfgLinkCostReadOK(cfg.get()), 1);
    // Only -1 means "not set". Another negative value such as -2 still counts as set, so a test
    // for "below zero" in ReadOK would fail here.
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), -2);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCostReadOK(cfg.get()), 1);
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), -1);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCostReadOK(cfg.get()), 0);

    Cfg from = make(9);
    zel_rtFspfPortCfgSetHelloInterval(from.get(), 2);
    zel_rtFspfPortCfgSetDeadHello(from.get(), 20);
    zel_rtFspfPortCfgSetRetransmitInterval(from.get(), 5);
    // Copy takes over the parameters but not the port: cfg stays on port 7 although its source is
    // on port 9.
    EXPECT_EQ(zel_rtFspfPortCfgCopy(cfg.get(), from.get()), cfg.get());
    EXPECT_EQ(zel_rtFspfPortCfgPort(cfg.get()), 7);
    EXPECT_EQ(zel_rtFspfPortCfgHelloInterval(cfg.get()), 2);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHello(cfg.get()), 20);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHelloReadOK(cfg.get()), 1);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitInterval(cfg.get()), 5);
    // Init unsets the parameters and, like Copy, leaves the port alone.
    EXPECT_EQ(zel_rtFspfPortCfgInit(cfg.get()), cfg.get());
    EXPECT_EQ(zel_rtFspfPortCfgPort(cfg.get()), 7);
    EXPECT_EQ(zel_rtFspfPortCfgHelloIntervalReadOK(cfg.get()), 0);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitIntervalReadOK(cfg.get()), 0);
    // The highest port number is stored like any other, although it is also what the port getter
    // answers for a null object.
    zel_rtFspfPortCfgSetPort(cfg.get(), 65535);
    EXPECT_EQ(zel_rtFspfPortCfgPort(cfg.get()), 65535);
    zel_rtFspfPortCfgDestroy(nullptr);
}

// A Create that ran out of memory hands the client a NULL that it may pass on unchecked.
TEST_F(PortConfig, AMissingObjectIsNeitherReadNorWritten) {
    // Init and the setters return the pointer they were given, so a null runs through a chain of
    // calls as null.
    EXPECT_EQ(zel_rtFspfPortCfgInit(nullptr), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgSetPort(nullptr, 3), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgSetLinkCost(nullptr, 1), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgSetHelloInterval(nullptr, 1), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgSetDeadHello(nullptr, 1), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgSetRetransmitInterval(nullptr, 1), nullptr);
    // The getters answer a null object as if nothing were set: 65535 for the port, -1 for each
    // parameter and 0 for each ReadOK.
    EXPECT_EQ(zel_rtFspfPortCfgPort(nullptr), 65535);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCost(nullptr), -1);
    EXPECT_EQ(zel_rtFspfPortCfgHelloInterval(nullptr), -1);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHello(nullptr), -1);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitInterval(nullptr), -1);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCostReadOK(nullptr), 0);
    EXPECT_EQ(zel_rtFspfPortCfgHelloIntervalReadOK(nullptr), 0);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHelloReadOK(nullptr), 0);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitIntervalReadOK(nullptr), 0);
    Cfg cfg = make(7);
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), 10);
    // Copy returns its destination. With a null source the destination is left as it was, so the
    // cost of 10 set above survives.
    EXPECT_EQ(zel_rtFspfPortCfgCopy(nullptr, cfg.get()), nullptr);
    EXPECT_EQ(zel_rtFspfPortCfgCopy(cfg.get(), nullptr), cfg.get());
    EXPECT_EQ(zel_rtFspfPortCfgLinkCost(cfg.get()), 10);
}

TEST_F(PortConfig, AWriteSendsWhatIsSetInOneTransactionAndReadsBack) {
    keys(3, "500", "2", "20", "5");
    connect();
    fabric.clearLog();
    Cfg cfg = make(3);
    zel_rtFspfPortCfgSetHelloInterval(cfg.get(), 5);
    ZEL_FSPF_PORTCFG_T* list[] = {cfg.get()};
    // Starts as a failure, so that a success below proves the call wrote the entry.
    ZEL_RESULT_T rc[1] = {ZEL_ERR_FAILED};
    ASSERT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc), ZEL_SUCCESS);
    EXPECT_EQ(rc[0], ZEL_SUCCESS);
    // One parameter is set, so one setting stands between the opening and the closing commands.
    // The order matters: admin mode comes before the edit, and saving and activating come before
    // the release.
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig",
                                        "Config.Fspf.Port.3.HelloInterval.5", "Cmd.Switch.SaveConfig",
                                        "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_FALSE(sw().adminHeld());

    // A local value that was never written; the read below has to replace it with the switch's
    // 500.
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), 77);
    fabric.clearLog();
    ASSERT_EQ(zel_rtFspfPortCfgGet(handle, 0, 1, list, rc), ZEL_SUCCESS);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCost(cfg.get()), 500);
    // The 5 is the value written above, whereas the dead interval is still the scripted 20,
    // because the write left out what was not set.
    EXPECT_EQ(zel_rtFspfPortCfgHelloInterval(cfg.get()), 5);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHello(cfg.get()), 20);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitInterval(cfg.get()), 5);
    // A read asks for the four parameters in a fixed order and needs neither admin mode nor an
    // edit.
    EXPECT_THAT(commands(),
                ElementsAre("Config.Fspf.Port.3.LinkCost", "Config.Fspf.Port.3.HelloInterval",
                            "Config.Fspf.Port.3.DeadHello", "Config.Fspf.Port.3.RetransmitInterval"));
}

TEST_F(PortConfig, NothingSetSendsNothingAndDeferredSendsOnlyTheSettings) {
    keys(3, "500", "2", "20", "5");
    connect();
    Cfg cfg = make(3);
    ZEL_FSPF_PORTCFG_T* list[] = {cfg.get()};
    ZEL_RESULT_T rc[1] = {ZEL_ERR_FAILED};
    fabric.clearLog();
    // An object without any set parameter and a count of 0 with null arrays both succeed without
    // opening a transaction.
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc), ZEL_SUCCESS);
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 0, nullptr, nullptr), ZEL_SUCCESS);
    EXPECT_THAT(commands(), IsEmpty());

    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    // Drops whatever starting the deferred activation sent, so that the checks below see the
    // settings alone.
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc), ZEL_SUCCESS);
    EXPECT_THAT(commands(), IsEmpty());
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), 100);
    zel_rtFspfPortCfgSetRetransmitInterval(cfg.get(), 6);
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc), ZEL_SUCCESS);
    // Inside a deferred activation the write adds no opening or closing commands; the finalize
    // call further down sends the closing ones.
    EXPECT_THAT(commands(),
                ElementsAre("Config.Fspf.Port.3.LinkCost.100", "Config.Fspf.Port.3.RetransmitInterval.6"));
    fabric.clearLog();
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw().value("Config.Fspf.Port.3.LinkCost"), "100");
}

TEST_F(PortConfig, FailuresAreMarkedOnTheObjectsOfTheirWholePort) {
    // 3, 123 and 1234 are chosen because 123 is a prefix of 1234. Matching a failed command to its
    // port by a bare text prefix would mark the wrong object.
    keys(3, "500", "2", "20", "5");
    keys(123, "500", "2", "20", "5");
    keys(1234, "500", "2", "20", "5");
    sw().fail("Config.Fspf.Port.1234.DeadHello", kBadValue);
    connect();
    Cfg a = make(1234);
    Cfg b = make(123);
    // A second object for the same port as a, carrying the parameter that gets refused.
    Cfg c = make(1234);
    Cfg d = make(3);
    zel_rtFspfPortCfgSetLinkCost(a.get(), 10);
    zel_rtFspfPortCfgSetLinkCost(b.get(), 10);
    zel_rtFspfPortCfgSetDeadHello(c.get(), 30);
    zel_rtFspfPortCfgSetLinkCost(d.get(), 10);
    ZEL_FSPF_PORTCFG_T* list[] = {a.get(), b.get(), c.get(), d.get()};
    ZEL_RESULT_T rc[4] = {};
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 4, list, rc), kRefused);
    EXPECT_EQ(rc[0], kRefused);  // its own command passed, but its port's did not
    EXPECT_EQ(rc[1], ZEL_SUCCESS);
    EXPECT_EQ(rc[2], kRefused);
    // Success here means only that no command of this port was refused, not that the change took
    // effect.
    EXPECT_EQ(rc[3], ZEL_SUCCESS);
    EXPECT_FALSE(sw().adminHeld());
    EXPECT_THAT(sw().openEdits(), IsEmpty());
    // One refused setting undoes the whole group: port 3 keeps 500 although its own cost of 10 was
    // accepted.
    EXPECT_EQ(sw().value("Config.Fspf.Port.3.LinkCost"), "500");
}

TEST_F(PortConfig, ARefusedPreambleMarksNoObject) {
    keys(0, "500", "2", "20", "5");
    connect();
    // An edit the switch already has open behind the library's back: the group's own edit word is
    // refused while its settings pass.
    ASSERT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.ReqAdmin"), ZEL_SUCCESS);
    ASSERT_EQ(zel_smlSetAttribute(handle, "Cmd.Switch.EditConfig"), ZEL_SUCCESS);
    Cfg cfg = make(0);
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), 10);
    ZEL_FSPF_PORTCFG_T* list[] = {cfg.get()};
    ZEL_RESULT_T rc[1] = {ZEL_ERR_FAILED};
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc),
              static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + kAlreadyInEdit));
    // The entry moved from its failure start value to success because the setting itself passed.
    // Only the return value tells of the refused edit command, so a caller has to look at both.
    EXPECT_EQ(rc[0], ZEL_SUCCESS);
}

TEST_F(PortConfig, AHandleThatHoldsAdminModeKeepsItAndSendsNothing) {
    keys(3, "500", "2", "20", "5");
    connect();
    // Taken through the library, so the handle knows it holds admin mode, unlike the raw commands
    // in the test before.
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    Cfg cfg = make(3);
    zel_rtFspfPortCfgSetLinkCost(cfg.get(), 10);
    ZEL_FSPF_PORTCFG_T* list[] = {cfg.get()};
    ZEL_RESULT_T rc[1] = {};
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, rc), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_THAT(commands(), IsEmpty());
    // The refused write must not give up the admin mode that the caller took; the release below is
    // still the caller's to make.
    EXPECT_TRUE(sw().adminHeld());
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
}

TEST_F(PortConfig, AReadFillsWhatItCanAndNamesTheFailure) {
    keys(3, "500", "2", "20", "5");
    // 2147483648 is one more than a signed 32-bit integer can hold, so this answer cannot be
    // stored.
    keys(4, "600", "3", "2147483648", "6");
    sw().fail("Default.Fspf.Port.3.HelloInterval", kBadValue);
    connect();
    Cfg a = make(3);
    Cfg b = make(4);
    // A value from before the read; as the switch refuses this parameter, it has to end as -1 and
    // not stay 9.
    zel_rtFspfPortCfgSetHelloInterval(a.get(), 9);
    ZEL_FSPF_PORTCFG_T* list[] = {a.get(), b.get()};
    ZEL_RESULT_T rc[2] = {};
    fabric.clearLog();
    // The 1 selects the default values, which is where the refusal is scripted. The call returns
    // the first object's failure, while rc keeps a separate one for each object.
    EXPECT_EQ(zel_rtFspfPortCfgGet(handle, 1, 2, list, rc), kRefused);
    EXPECT_EQ(rc[0], kRefused);
    EXPECT_EQ(rc[1], ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(zel_rtFspfPortCfgLinkCost(a.get()), 500);
    EXPECT_EQ(zel_rtFspfPortCfgHelloInterval(a.get()), -1);
    // The read goes on after a failed parameter, and the second object is read although the first
    // one failed.
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitInterval(a.get()), 5);
    EXPECT_EQ(zel_rtFspfPortCfgDeadHello(b.get()), -1);
    EXPECT_EQ(zel_rtFspfPortCfgRetransmitInterval(b.get()), 6);
    EXPECT_EQ(commands().front(), "Default.Fspf.Port.3.LinkCost");
}

TEST_F(PortConfig, ChecksBeforeAnyTraffic) {
    connect();
    Cfg cfg = make(3);
    ZEL_FSPF_PORTCFG_T* list[] = {cfg.get()};
    ZEL_FSPF_PORTCFG_T* withNull[] = {cfg.get(), nullptr};
    ZEL_RESULT_T rc[2] = {ZEL_ERR_FAILED, ZEL_ERR_FAILED};
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, nullptr, rc), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, list, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A null in the second place refuses the whole list before the first object is looked at.
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 2, withNull, rc), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtFspfPortCfgGet(handle, 0, 2, withNull, rc), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtFspfPortCfgGet(handle, 0, 0, nullptr, nullptr), ZEL_SUCCESS);
    // The refused calls leave rc as the caller had it.
    EXPECT_EQ(rc[0], ZEL_ERR_FAILED);
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();
    // Set between two connections, so that the new handle is opened in this mode.
    sw().set("Config.Switch.TransparentMode", "True");
    connect();
    // Both arrays are null and the answer is still the mode error: the mode is checked before the
    // parameters.
    EXPECT_EQ(zel_rtFspfPortCfgSet(handle, 1, nullptr, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_rtFspfPortCfgGet(handle, 0, 1, list, rc), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
}

}  // namespace
