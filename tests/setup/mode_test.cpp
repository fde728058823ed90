// The operating mode: its reading from four settings, the change with the switch offline around it,
// deferred activation, and the 239-domain flag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/zel_connection.h"
#include "setup/zel_swsetup.h"
#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"
#include "zel_settings.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using zel::sim::Answer;
using zel::sim::Fault;
using zel::sim::Match;

// Checks that the operating mode is derived from the switch's settings, and what a change, refused
// or not, leaves behind in the switch and in the session. The tests seed the simulated switch,
// open the session with ready(), call the library and compare the recorded commands, where a write
// appears as its key followed by the value. zel_swGetOperatingMode asks the switch, while
// zel_connGetOperatingMode reports the session's own copy, so several tests check the two
// separately. Features have to be seeded before ready(), and scripted answers before the call that
// uses them.
class Mode : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        sw.set("Oper.Switch.Interop_1Feature", "True");
        sw.set(zel::settings::kTransparentModeKey, "True");
        sw.set("Oper.Switch.AdminState", "Online");
        sw.setRevision(0x06010000);
    }

    // The switch takes the offline and restore commands.
    void takesAdminStates(int times = 2) {
        // One mode change uses two answers, offline and restore; a test that makes two changes
        // passes 4.
        sw.answers("Cmd.Switch.AdminState",
                   std::vector<Answer>(static_cast<std::size_t>(times), Answer::of("")));
    }

    ZEL_OPERATING_MODE_T mode() {
        // Starts at a value no test expects, so a call that reports success without writing the
        // mode shows up as a mismatch.
        ZEL_OPERATING_MODE_T out = ZEL_OM_UNKNOWN;
        EXPECT_EQ(zel_swGetOperatingMode(handle, &out), ZEL_SUCCESS);
        return out;
    }
};

TEST_F(Mode, ReadsTheModeFromItsSettings) {
    struct Case {
        const char* merge;
        const char* legacy;
        const char* transparent;
        const char* hybrid;
        ZEL_OPERATING_MODE_T mode;
    };
    // Transparent mode outranks the merge mode: with it True, SW2 no longer gives ZEL_OM_VARNEL,
    // and the hybrid setting decides among the rest. With it False, the legacy flag tells
    // ZEL_OM_BROCADE from ZEL_OM_BROCADE_B. An unknown word in the merge or the hybrid setting
    // gives ZEL_OM_OTHER.
    const Case cases[] = {
        {"SW2", "False", "False", "False", ZEL_OM_VARNEL},
        {"NonSW2", "False", "False", "False", ZEL_OM_BROCADE},
        {"NonSW2", "True", "False", "False", ZEL_OM_BROCADE_B},
        {"Brocade", "True", "False", "False", ZEL_OM_BROCADE_B},  // as the login reads it
        {"Interop_2", "False", "False", "False", ZEL_OM_HARVON},
        {"Odd", "False", "False", "False", ZEL_OM_OTHER},
        {"SW2", "False", "True", "False", ZEL_OM_TRANSPARENT},
        {"SW2", "False", "True", "True", ZEL_OM_HYBRID},
        {"SW2", "False", "True", "Auto", ZEL_OM_HYBRID_AUTO},
        {"SW2", "False", "True", "Odd", ZEL_OM_OTHER},
    };
    sw.set("Oper.Switch.HybridModeFeature", "True");
    ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.merge) + c.legacy + c.transparent + c.hybrid);
        // The settings change under an open session, so a mode served from the session's copy
        // would fail from the second row on.
        sw.set("Config.Zoning.MergeMode", c.merge);
        sw.set("Config.Switch.NonSW2Legacy", c.legacy);
        sw.set("Config.Switch.TransparentMode", c.transparent);
        sw.set("Config.Switch.HybridMode", c.hybrid);
        EXPECT_EQ(mode(), c.mode);
    }
    fabric.clearLog();
    // The hybrid setting still holds Odd from the last row; with transparent mode off it is not
    // even asked for, so three keys decide the mode.
    sw.set("Config.Switch.TransparentMode", "False");
    mode();
    EXPECT_THAT(commands(), ElementsAre("Config.Switch.NonSW2Legacy", "Config.Zoning.MergeMode",
                                        "Config.Switch.TransparentMode"));
}

TEST_F(Mode, ChangeTakesTheSwitchOfflineAroundIt) {
    ready();
    takesAdminStates();
    ASSERT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE_B), ZEL_SUCCESS);
    // The first three reads find the current mode, the fourth the administrative state to restore
    // later. The edit opens only once admin mode is held and the switch is offline, and the switch
    // is back online before admin mode is released.
    EXPECT_THAT(commands(),
                ElementsAre("Config.Switch.NonSW2Legacy", "Config.Zoning.MergeMode",
                            "Config.Switch.TransparentMode", "Oper.Switch.AdminState", "Cmd.Switch.ReqAdmin",
                            "Cmd.Switch.AdminState.Offline", "Cmd.Switch.EditConfig",
                            "Config.Switch.TransparentMode.False", "Config.Zoning.MergeMode.NonSW2",
                            "Config.Switch.NonSW2Legacy.True", "Cmd.Switch.SaveConfig",
                            "Cmd.Switch.ActConfig", "Cmd.Switch.AdminState.Online", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_BROCADE_B);
    EXPECT_EQ(mode(), ZEL_OM_BROCADE_B);
    fabric.clearLog();
    // Asking for the mode already in force stops after the three reads, so the switch is not taken
    // offline for nothing.
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE_B), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Config.Switch.NonSW2Legacy", "Config.Zoning.MergeMode",
                                        "Config.Switch.TransparentMode"));
}

TEST_F(Mode, ModesOutsideTheCapabilitiesAreRefused) {
    ready();
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_HYBRID_AUTO), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_HARVON), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_smlSetOperatingMode(handle, ZEL_OM_HYBRID_AUTO), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_smlSetOperatingMode(handle, ZEL_OM_HARVON), ZEL_ERR_INVALID_VALUE);
    // The zel_sml form may send other commands before it refuses, but it has to stop short of
    // reading the administrative state, the first step towards going offline.
    EXPECT_THAT(commands(), testing::Not(testing::Contains("Oper.Switch.AdminState")));
}

TEST_F(Mode, RefusedSettingIsCancelledAndTheStateRestored) {
    ready();
    takesAdminStates();
    // The refusal hits the second of three settings, when the transparent setting is already
    // written into the edit, so there is something to cancel. Code 0x1B comes back as
    // ZEL_SMLERR_ALREADY_IN_CONFIG_MODE.
    sw.fail("Config.Zoning.MergeMode.NonSW2", 0x1B);
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_THAT(tail(4), ElementsAre("Config.Zoning.MergeMode.NonSW2", "Cmd.Switch.CancelConfig",
                                     "Cmd.Switch.AdminState.Online", "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_VARNEL);
    EXPECT_FALSE(sw.adminHeld());
}

// The restore of the administrative state follows whatever went wrong once the switch went offline, and
// only then; the Switch edit is cancelled only when it was open and a setting was refused.
TEST_F(Mode, FailuresAroundTheEdit) {
    struct Case {
        const char* refused;
        std::vector<Answer> adminStates;
        std::vector<std::string> tail;
    };
    const Answer taken = Answer::of("");
    const Answer refused = Answer::fail(0x1B);
    const std::vector<Case> cases = {
        {"Cmd.Switch.AdminState",
         {refused},
         {"Cmd.Switch.ReqAdmin", "Cmd.Switch.AdminState.Offline", "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.EditConfig",
         {taken, taken},
         {"Cmd.Switch.AdminState.Offline", "Cmd.Switch.EditConfig", "Cmd.Switch.AdminState.Online",
          "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.SaveConfig",
         {taken, taken},
         {"Config.Switch.NonSW2Legacy.False", "Cmd.Switch.SaveConfig", "Cmd.Switch.AdminState.Online",
          "Cmd.Switch.RelAdmin"}},
        {"Cmd.Switch.AdminState.Online",
         {taken, refused},
         {"Cmd.Switch.ActConfig", "Cmd.Switch.AdminState.Online", "Cmd.Switch.RelAdmin"}},
    };
    ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        fabric.clearLog();
        sw.answers("Cmd.Switch.AdminState", c.adminStates);
        // Rows whose last admin answer is a refusal have their failure already; the others need it
        // scripted on the command they name.
        if (c.adminStates.back() != refused) sw.fail(c.refused, 0x1B);
        // The four rows return the same code, so the tail tells them apart. The row that reaches
        // the activation comes last: a later request for ZEL_OM_BROCADE would find it in force and
        // stop after the reads.
        EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
        EXPECT_EQ(tail(c.tail.size()), c.tail);
        EXPECT_FALSE(sw.adminHeld());
        EXPECT_THAT(sw.openEdits(), IsEmpty());
        sw.unscript(c.refused);
        sw.unscript("Cmd.Switch.AdminState");
    }
}

// An activation without an answer counts as made; one whose reply refuses it does not.
TEST_F(Mode, UnansweredActivationSucceedsRefusedOneFails) {
    constexpr unsigned kFaster = 20;
    zel::test::FastClock fast(kFaster);
    // Shrinks the ping period by the same factor as the clock: 5000 / 20 = 250 ms.
    fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster));
    ready();
    takesAdminStates(4);
    sw.fault(Match::sml("Cmd.Switch.ActConfig"), Fault::drop(-1));
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE), ZEL_SUCCESS);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_VARNEL)
        << "the session took a mode it was not told of";
    EXPECT_THAT(tail(2), ElementsAre("Cmd.Switch.AdminState.Online", "Cmd.Switch.RelAdmin"));
    sw.clearFaults();
    sw.fault(Match::sml("Cmd.Switch.ActConfig"), Fault::withStatus(zel::sim::status::kInvalidState, -1));
    // This change reaches the activation only because the switch took ZEL_OM_BROCADE although no
    // answer arrived; otherwise ZEL_OM_VARNEL would already be in force. The refusing status
    // surfaces as ZEL_ERR_NO_RESPONSE, and the switch is still brought back online.
    EXPECT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_VARNEL), ZEL_ERR_NO_RESPONSE);
    EXPECT_THAT(tail(2), ElementsAre("Cmd.Switch.AdminState.Online", "Cmd.Switch.RelAdmin"));
}

TEST_F(Mode, CancelledDeferredEditPutsTheEarlierModeBack) {
    ready();
    takesAdminStates(4);
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE), ZEL_SUCCESS);
    // While deferred, the session's copy moves as soon as the setting is made, before any
    // activation, so a cancel has to put the old mode back.
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_BROCADE);
    ASSERT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_VARNEL);

    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE_B), ZEL_SUCCESS);
    ASSERT_EQ(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_BROCADE_B);
    EXPECT_EQ(mode(), ZEL_OM_BROCADE_B);
}

// A finalize whose save the switch refuses ends in a cancel too: the switch stays in its earlier mode.
TEST_F(Mode, FailedFinalizePutsTheEarlierModeBack) {
    ready();
    takesAdminStates(2);
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_swSetOperatingMode(handle, ZEL_OM_BROCADE), ZEL_SUCCESS);
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_BROCADE);
    // The save belongs to the finalize, so the change itself has succeeded by now. Unlike a
    // refused save in an immediate change, this one is followed by a cancel.
    sw.fail("Cmd.Switch.SaveConfig", 0x1B);
    EXPECT_NE(zel_finalizeDeferredActivation(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), testing::Contains("Cmd.Switch.CancelConfig"));
    EXPECT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_VARNEL);
}

TEST_F(Mode, Harvon239Domains) {
    sw.set("Oper.Switch.Harvon239Feature", "True");
    sw.set("Config.Switch.Harvon239Domains", "False");
    ready();
    ZEL_BOOLEAN_T enabled = ZEL_TRUE;
    ASSERT_EQ(zel_swGetHarvon239DomainsEnabled(handle, &enabled), ZEL_SUCCESS);
    EXPECT_EQ(enabled, ZEL_FALSE);
    // A nonzero value other than ZEL_TRUE counts as true: 7 reaches the switch as the word True.
    ASSERT_EQ(zel_swSetHarvon239DomainsEnabled(handle, static_cast<ZEL_BOOLEAN_T>(7)), ZEL_SUCCESS);
    EXPECT_EQ(sw.value("Config.Switch.Harvon239Domains"), "True");
    ASSERT_EQ(zel_swGetHarvon239DomainsEnabled(handle, &enabled), ZEL_SUCCESS);
    EXPECT_EQ(enabled, ZEL_TRUE);
    EXPECT_EQ(zel_swGetHarvon239DomainsEnabled(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);

    // The session is opened anew so that its own copy of the mode is ZEL_OM_TRANSPARENT; the
    // refusal below sends nothing to find that out.
    disconnect();
    sw.set("Config.Switch.TransparentMode", "True");
    ready();
    ASSERT_EQ(zel_connGetOperatingMode(handle), ZEL_OM_TRANSPARENT);
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swSetHarvon239DomainsEnabled(handle, ZEL_FALSE), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_TRUE(trace.has("ZEL_ERR_NOT_SUPPORTED_BY_MODE: in ZEL_OM_TRANSPARENT"));
    EXPECT_THAT(commands(), IsEmpty());

    disconnect();
    sw.set("Oper.Switch.Harvon239Feature", "False");
    ready();
    // The switch is still set to transparent mode, yet the result names the missing feature: the
    // feature is checked before the mode.
    EXPECT_EQ(zel_swSetHarvon239DomainsEnabled(handle, ZEL_FALSE), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swGetHarvon239DomainsEnabled(handle, &enabled), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ERROR: ZEL_SF_HARVON_239_DOMAINS not supported"));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
