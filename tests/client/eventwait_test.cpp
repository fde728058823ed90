// The wait for a completion event: listener, registration, queue and their undoing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/zel_eventwait.h"
#include "foundation/zel_try.h"
#include "session/zel_connection.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using zel::Deregistration;
using zel::Event;
using zel::EventWait;
using zel::EventWaitRow;
using zel::Keep;
using zel::sim::Answer;
using zel::sim::Fault;
using zel::sim::Match;

// The row used by most tests here. Its code is 54 on the wire, so its tag reads 54_ and then the
// gateway's name. Fields left out keep their defaults: with those, an event is kept by its code
// and the withdrawal ends in Ack.False.Reg.False.
constexpr EventWaitRow kSupportDone{.notification = "Notify.Switch.SupportComplete",
                                    .code = ZEL_EVENT_CREATE_SUPPORT_DONE,
                                    .registerFailed = "error registering for SupportComplete event",
                                    .withdrawFailed = "Error de-registering for SupportComplete"};
// Time for an event that is expected to come. Tests that wait for nothing to arrive pass a shorter
// time, since they have to sit it out in full.
constexpr int kWaitMs = 5000;

// Without a tag the event still matches a wait that goes by tag, as the unpack case below relies
// on. A test passes one to make the event belong to another registration.
zel::sim::Event switchEvent(int code, const std::string& text, const std::string& tag = {}) {
    zel::sim::Event event;
    event.code = code;
    event.text = text;
    event.tag = tag;
    return event;
}

// Connects before each test and scripts the start command, so a test body only chooses which
// events the switch raises and then compares the exact commands that the wait sent.
class EventWaits : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        connect();
        wwn = zel::sim::wwnText(fabric.gateway().wwn());
        // Three empty successes, one for each start command sent; the tests here send at most two.
        fabric.gateway().answers("Cmd.Switch.DumpSupport", {Answer::of(""), Answer::of(""), Answer::of("")});
        // Drops the login's commands, so that the log compared later begins with the wait's own
        // registration.
        fabric.clearLog();
    }

    // The switch answers the start command, and then raises `after`.
    void raisesAfterStart(const zel::sim::Event& after,
                          std::optional<zel::sim::Event> before = std::nullopt) {
        // `before` is raised ahead of the command's answer and `after` once it is given. With both
        // set, the wait meets `before` first.
        fabric.gateway().fault(Match::sml("Cmd.Switch.DumpSupport"), Fault::pass(std::move(before), after));
    }

    // Starts the capture and takes one event; its text goes to `text`.
    ZEL_RESULT_T capture(EventWait& wait, std::string& text) {
        // The start has to come before the wait for the event: the switch raises its events around
        // the answer to this command. If either step fails, `text` stays as it was.
        ZEL_TRY(wait.start("Cmd.Switch.DumpSupport"));
        Event event;
        ZEL_TRY(wait.next(kWaitMs, event));
        text = event->Event.Text;
        return ZEL_SUCCESS;
    }

    // For example Notify.Switch.SupportComplete.54_, the name, then .Ack.True.Reg.True. The
    // session acknowledges an event with the same text, so in a log only the position tells a
    // registration from an acknowledgement.
    std::string registration(const char* key = "Notify.Switch.SupportComplete", int code = 54) const {
        return std::string(key) + "." + std::to_string(code) + "_" + wwn + ".Ack.True.Reg.True";
    }
    // The default form, with both flags False. A row that asks for Deregistration::kAckTrue sends
    // another ending, which its test spells out.
    std::string withdrawal(const char* key = "Notify.Switch.SupportComplete", int code = 54) const {
        return std::string(key) + "." + std::to_string(code) + "_" + wwn + ".Ack.False.Reg.False";
    }
    // Reads the connection's own field, so it shows whether the listener is in place without
    // asking the switch.
    bool listenerAttached() const { return handle->listenerCompareFunc != nullptr; }

    std::string wwn;
};

TEST_F(EventWaits, TheEventArrivesAndEverythingIsUndone) {
    // An event of a code the wait does not keep comes first and does not end the wait.
    raisesAfterStart(switchEvent(54, "Passed"), switchEvent(300, "other", "300_" + wwn));
    std::string text;
    // Registration and listener are both in place by the time the body runs, which is why they are
    // checked inside it; after the call returns they must be gone.
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kSupportDone, "test", [&](EventWait& wait) {
        EXPECT_TRUE(wait.registered());
        EXPECT_EQ(wait.tag(), "54_" + wwn);
        EXPECT_TRUE(listenerAttached());
        return capture(wait, text);
    });
    ASSERT_EQ(rc, ZEL_SUCCESS);
    EXPECT_EQ(text, "Passed");
    // The session acknowledges the event with the registration's own text, before the withdrawal.
    EXPECT_THAT(commands(),
                ElementsAre(registration(), "Cmd.Switch.DumpSupport", registration(), withdrawal()));
    // The command log shows that the withdrawal was sent; this shows that the switch took it.
    EXPECT_THAT(fabric.gateway().registrations(), Not(Contains("54_" + wwn)));
    EXPECT_FALSE(listenerAttached());
}

TEST_F(EventWaits, NoEventInTimeIsNoDataAndStillUndone) {
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kSupportDone, "test", [&](EventWait& wait) {
        ZEL_TRY(wait.start("Cmd.Switch.DumpSupport"));
        Event event;
        // No event is scripted, so the wait runs its full 200 ms. The body returns that result,
        // and since the withdrawal succeeds it becomes the result of the whole call.
        const ZEL_RESULT_T waited = wait.next(200, event);
        EXPECT_FALSE(event);
        return waited;
    });
    EXPECT_EQ(rc, ZEL_ERR_NO_DATA);
    // With no event there is no acknowledgement, so the registration text appears once.
    EXPECT_THAT(commands(), ElementsAre(registration(), "Cmd.Switch.DumpSupport", withdrawal()));
    EXPECT_FALSE(listenerAttached());
}

TEST_F(EventWaits, AClientsOwnRegistrationIsNeitherMadeNorWithdrawn) {
    ZEL_EVENT_REGBLOCK_T block[] = {{ZEL_EVENT_CREATE_SUPPORT_DONE, ZEL_ERR_FAILED}};
    // The client registers for the same code through the public API first, so the wait finds the
    // tag already taken.
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, block, 1),
              ZEL_SUCCESS);
    fabric.clearLog();
    raisesAfterStart(switchEvent(54, "Passed"));
    std::string text;
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kSupportDone, "test", [&](EventWait& wait) {
        // False means that the wait made no registration of its own and so has none to withdraw at
        // the end.
        EXPECT_FALSE(wait.registered());
        return capture(wait, text);
    });
    ASSERT_EQ(rc, ZEL_SUCCESS);
    EXPECT_EQ(text, "Passed");
    // The acknowledgement may go out after the wait has returned, and no withdrawal follows it
    // here. Read at once, the log could still hold just the start command.
    ASSERT_TRUE(fabric.waitFor([&] { return !fabric.gateway().acknowledged().empty(); }));
    // The only registration text is the session's acknowledgement of the event.
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.DumpSupport", registration()));
    EXPECT_THAT(fabric.gateway().registrations(), Contains("54_" + wwn));
    ZEL_FLAG_T registered = ZEL_FLAG_UNKNOWN;
    // The registration is recorded on both sides, so the connection is asked as well as the
    // switch.
    ASSERT_EQ(zel_connIsRegisteredForEvent(handle, ZEL_EVENT_CREATE_SUPPORT_DONE, &registered), ZEL_SUCCESS);
    EXPECT_EQ(registered, ZEL_FLAG_TRUE);
}

TEST_F(EventWaits, ASecondWaitOnTheConnectionSendsNothingAndLeavesTheFirstAlone) {
    raisesAfterStart(switchEvent(54, "Passed"));
    std::string text;
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kSupportDone, "first", [&](EventWait& first) {
        // Clears the first wait's registration from the log; whatever appears after this would
        // come from the second wait.
        fabric.clearLog();
        bool ran = false;
        // The second wait is turned down before it registers or runs its body.
        EXPECT_EQ(zel::waitForEvent(handle, kSupportDone, "second",
                                    [&](EventWait&) {
                                        ran = true;
                                        return ZEL_SUCCESS;
                                    }),
                  ZEL_ERR_SYNCH_FAILURE);
        EXPECT_FALSE(ran);
        EXPECT_THAT(commands(), IsEmpty());
        // Both waits use the same row and so the same tag. If the refused one undid anything, it
        // would take away the first one's listener or registration, and the capture below would
        // get no event.
        EXPECT_TRUE(listenerAttached());
        EXPECT_THAT(fabric.gateway().registrations(), Contains("54_" + wwn));
        return capture(first, text);
    });
    EXPECT_EQ(rc, ZEL_SUCCESS);
    EXPECT_EQ(text, "Passed");
    EXPECT_FALSE(listenerAttached());
}

TEST_F(EventWaits, ARefusedRegistrationRunsNothingAndLeavesNoListener) {
    // The switch's refusal comes back to the caller as ZEL_ERR_INVALID_VALUE.
    fabric.gateway().fail("Notify.Switch.SupportComplete", zel::sim::smlerr::kBadValue);
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    bool ran = false;
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kSupportDone, "zel_smlGetSupportFile", [&](EventWait&) {
        ran = true;
        return ZEL_SUCCESS;
    });
    EXPECT_EQ(rc, ZEL_ERR_INVALID_VALUE);
    EXPECT_FALSE(ran);
    // A registration that was refused leaves nothing to withdraw, so the log ends with it.
    EXPECT_THAT(commands(), ElementsAre(registration()));
    EXPECT_FALSE(listenerAttached());
    // The error trace joins the caller's name, handed to waitForEvent, with the row's
    // registerFailed text.
    EXPECT_TRUE(trace.has("zel_smlGetSupportFile"));
    EXPECT_TRUE(trace.has("error registering for SupportComplete event"));
}

TEST_F(EventWaits, TheFirstErrorWinsAndAThrowingBodyIsUndoneToo) {
    // The switch takes each registration and refuses each withdrawal.
    fabric.gateway().answers("Notify.Switch.SupportComplete",
                             {Answer::of(""), Answer::fail(zel::sim::smlerr::kBadValue), Answer::of(""),
                              Answer::fail(zel::sim::smlerr::kBadValue), Answer::of(""),
                              Answer::fail(zel::sim::smlerr::kBadValue)});
    // The body succeeds, so the refused withdrawal is the first error and decides the result.
    EXPECT_EQ(zel::waitForEvent(handle, kSupportDone, "test", [](EventWait&) { return ZEL_SUCCESS; }),
              ZEL_ERR_INVALID_VALUE);
    // Here the body has already failed: its ZEL_ERR_NO_DATA is returned and the withdrawal's error
    // does not replace it.
    EXPECT_EQ(zel::waitForEvent(handle, kSupportDone, "test", [](EventWait&) { return ZEL_ERR_NO_DATA; }),
              ZEL_ERR_NO_DATA);
    // The exception reaches the caller unchanged, but after the undoing: the third withdrawal in
    // the log below belongs to this call.
    EXPECT_THROW(zel::waitForEvent(handle, kSupportDone, "test",
                                   [](EventWait&) -> ZEL_RESULT_T { throw std::runtime_error("body"); }),
                 std::runtime_error);
    EXPECT_THAT(commands(), ElementsAre(registration(), withdrawal(), registration(), withdrawal(),
                                        registration(), withdrawal()));
    // A refused withdrawal must not keep the listener attached, or the connection could take no
    // further wait.
    EXPECT_FALSE(listenerAttached());
}

TEST_F(EventWaits, AnEventKeptBeforeTheStartIsNotItsAnswer) {
    // A completion left over from an earlier capture arrives while the registration is answered.
    fabric.gateway().fault(Match::sml("Notify.Switch.SupportComplete"),
                           Fault::pass(switchEvent(54, "Stale"), std::nullopt));
    // Both events have the same code and no tag of their own, so the moment of arrival is all that
    // tells them apart: the stale one comes before the start command, the other after its answer.
    raisesAfterStart(switchEvent(54, "Passed"));
    std::string text;
    ASSERT_EQ(
        zel::waitForEvent(handle, kSupportDone, "test", [&](EventWait& wait) { return capture(wait, text); }),
        ZEL_SUCCESS);
    // "Stale" here would mean that the start had left an earlier event in the queue.
    EXPECT_EQ(text, "Passed");
}

TEST_F(EventWaits, TheListenerKeepsUpToTheQueuesLimitAndFreesTheRest) {
    const EventWaitRow ping{
        .notification = "Notify.Switch.FCPing", .code = ZEL_EVENT_FCPING_RESPONSE, .queueLimit = 2};
    std::vector<int> kept;
    std::vector<std::string> texts;
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, ping, "test", [&](EventWait& wait) {
        // As the agent thread hands them over: a copy of each event, owned by the listener.
        for (const auto& [code, reply] : {std::pair{58, "Passed,120,1"}, std::pair{13, "Online"},
                                          std::pair{58, "Passed,95,2"}, std::pair{58, "Failed,0,3"}}) {
            // The object comes from the C heap because the listener takes it over and releases it.
            // It is zeroed, so whatever is not set below, such as a tag, is empty.
            auto* event = static_cast<ZEL_EVENTOBJ_T*>(std::calloc(1, sizeof(ZEL_EVENTOBJ_T)));
            event->Event.Code = static_cast<ZEL_EVENTCODE_T>(code);
            std::strcpy(event->Event.Text, reply);
            // Called directly with the wait as its context, so the test needs no start command and
            // decides the order of the events itself.
            kept.push_back(zel::keepListener(event, &wait));
        }
        // Nothing more arrives, so the loop ends at the first 100 ms that find the queue empty.
        Event event;
        while (wait.next(100, event) == ZEL_SUCCESS) texts.emplace_back(event->Event.Text);
        return ZEL_SUCCESS;
    });
    EXPECT_EQ(rc, ZEL_SUCCESS);
    // Code 13 is not this wait's, hence the 0. The last reply gives 1 although the queue already
    // holds its two: the result says that the event was the wait's, not that it was stored.
    EXPECT_THAT(kept, ElementsAre(1, 0, 1, 1));
    // The third reply found the queue full.
    EXPECT_THAT(texts, ElementsAre("Passed,120,1", "Passed,95,2"));
}

TEST_F(EventWaits, KeptByEitherCodeOrByTheExactTag) {
    // A loop-back test registers one completion code and takes either.
    const EventWaitRow loopback{.notification = "Notify.UserPort.TestDone",
                                .code = ZEL_EVENT_PORT_TEST_COMPLETE_2,
                                .alsoKept = ZEL_EVENT_PORT_TEST_COMPLETE};
    // The registration is for code 60 and the event has code 19 with a tag to match, so it gets in
    // through alsoKept alone.
    raisesAfterStart(switchEvent(19, "passed", "19_" + wwn));
    std::string text;
    ASSERT_EQ(
        zel::waitForEvent(handle, loopback, "test", [&](EventWait& wait) { return capture(wait, text); }),
        ZEL_SUCCESS);
    EXPECT_EQ(text, "passed");
    // The withdrawal names the registered code, 60, not the 19 of the event that arrived.
    EXPECT_THAT(commands(), Contains(withdrawal("Notify.UserPort.TestDone", 60)));

    // An unpack wait keeps only its own tag, and this one withdraws in the client's form.
    const EventWaitRow unpack{.notification = "Notify.Switch.UnpackComplete",
                              .code = ZEL_EVENT_UNPACK_COMPLETE,
                              .keep = Keep::kTag,
                              .deregistration = Deregistration::kAckTrue};
    // Removes the loop-back test's commands, so the match below can come only from the unpack
    // wait.
    fabric.clearLog();
    // The "Failed" event comes first and has the right code but another tag. A wait that went by
    // code would take it and end with the wrong text.
    raisesAfterStart(switchEvent(92, "Passed"), switchEvent(92, "Failed", "92_0000000000000000"));
    ASSERT_EQ(zel::waitForEvent(handle, unpack, "test", [&](EventWait& wait) { return capture(wait, text); }),
              ZEL_SUCCESS);
    EXPECT_EQ(text, "Passed");
    EXPECT_THAT(commands(), Contains("Notify.Switch.UnpackComplete.92_" + wwn + ".Ack.True.Reg.False"));
    // The switch drops the registration for this form too: Reg.False is enough, whatever the Ack
    // flag says.
    EXPECT_THAT(fabric.gateway().registrations(), Not(Contains("92_" + wwn)));
}

}  // namespace
