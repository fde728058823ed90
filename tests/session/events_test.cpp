#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "sml/sml_test.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using zel::test::FabricTest;
using zel::test::TraceCapture;

// What a callback received, waitable.
struct Received {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<ZEL_EVENT_T> events;

    static void callback(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<Received*>(aux);
        std::lock_guard guard(self->lock);
        self->events.push_back(*event);
        self->changed.notify_all();
    }

    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = 5000ms) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, timeout, [&] { return events.size() >= count; });
    }

    std::vector<int> codes() {
        std::lock_guard guard(lock);
        std::vector<int> out;
        for (const auto& event : events) out.push_back(event.Code);
        return out;
    }
};

// What an internal listener was handed, waitable; the listener owns each copy.
struct Listened {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<ZEL_EVENTOBJ_T> events;

    static int listener(ZEL_EVENTOBJ_T* event, void* data) {
        auto* self = static_cast<Listened*>(data);
        {
            std::lock_guard guard(self->lock);
            self->events.push_back(*event);
            self->changed.notify_all();
        }
        std::free(event);
        return 0;
    }

    bool waitFor(const std::function<bool(const ZEL_EVENTOBJ_T&)>& match) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 5000ms,
                                [&] { return std::any_of(events.begin(), events.end(), match); });
    }
};

// The trace lines that contain `part`.
long countLines(const TraceCapture& trace, const std::string& part) {
    const std::vector<std::string> lines = trace.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class Events : public FabricTest {
  protected:
    std::string wwn() { return zel::sim::wwnText(fabric.gateway().wwn()); }

    // The registration (and acknowledgement) command of a code's notification key.
    std::string registration(const std::string& key, int code, const char* state = "True") {
        return key + "." + std::to_string(code) + "_" + wwn() + ".Ack.True.Reg." + state;
    }

    // A second handle on the direct handle's session.
    ZEL_SWITCH_HANDLE_T joinSession() {
        ZEL_SWITCH_HANDLE_T joined = nullptr;
        EXPECT_EQ(zel_FabricConnect(handle, fabric.gateway().wwn().data(), zel::sim::kUser,
                                    zel::sim::kPassword, &joined),
                  ZEL_SUCCESS);
        return joined;
    }

    long count(const std::string& command) {
        const std::vector<std::string> all = commands();
        return std::count(all.begin(), all.end(), command);
    }

    bool anyContaining(const std::string& part) {
        const std::vector<std::string> all = commands();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& c) { return c.find(part) != std::string::npos; });
    }
};

TEST_F(Events, TheHandleAndTheArgumentsAreCheckedBeforeAnyTraffic) {
    connect();
    fabric.clearLog();
    const auto ignore = [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {};
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS}};
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_enRegisterForEvents(nullptr, nullptr, nullptr), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_enRegisterForEventList(nullptr, ignore, nullptr, nullptr, 0), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_enDeregisterForEvents(nullptr), ZEL_ERR_INVALID_HANDLE);
    EXPECT_EQ(zel_enRegisterForEvents(handle, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("[WARNING] zel_enRegisterForEvents: ZEL_ERR_INVALID_PARAMETER: handler was NULL"));
    EXPECT_EQ(zel_enRegisterForEventList(handle, nullptr, nullptr, blocks, 1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(
        trace.has("[WARNING] zel_enRegisterForEventList: ZEL_ERR_INVALID_PARAMETER: handler was NULL"));
    EXPECT_EQ(zel_enRegisterForEventList(handle, ignore, nullptr, nullptr, 1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(
        trace.has("[WARNING] zel_enRegisterForEventList: ZEL_ERR_INVALID_PARAMETER: eventBlock was NULL"));
    EXPECT_EQ(zel_enRegisterForEventList(handle, ignore, nullptr, blocks, 0), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_enRegisterForEventList(handle, ignore, nullptr, blocks, -1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(blocks[0].result, ZEL_SUCCESS);
    EXPECT_FALSE(anyContaining("Notify."));  // the session's own keep-alive may pass meanwhile
}

TEST_F(Events, ListRegistrationResultsAndDelivery) {
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_NETWORK_CFG_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                     {static_cast<ZEL_EVENTCODE_T>(999), ZEL_SUCCESS}};
    fabric.clearLog();
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 4), ZEL_SUCCESS);
    EXPECT_EQ(blocks[0].result, ZEL_SUCCESS);
    EXPECT_EQ(blocks[1].result, ZEL_SUCCESS);  // required: the session registered it itself
    EXPECT_EQ(blocks[2].result, ZEL_SUCCESS);  // made by the library
    EXPECT_EQ(blocks[3].result, ZEL_ERR_FAILED);
    const std::string wwn = zel::sim::wwnText(fabric.gateway().wwn());
    EXPECT_THAT(commands(), ElementsAre("Notify.UserPort.StateChange.13_" + wwn + ".Ack.True.Reg.True"));

    zel::sim::Event event;
    event.code = 13;
    event.port = 7;
    event.text = "Online;really";
    ASSERT_EQ(fabric.gateway().push(event), 1);
    ASSERT_TRUE(received.waitFor(1));
    EXPECT_EQ(received.events[0].Code, ZEL_EVENT_PORT_STATE_CHANGE);
    EXPECT_EQ(received.events[0].Source.Port, 7);
    EXPECT_STREQ(received.events[0].Text, "Online;really");
    // Acknowledged once, with the key, the tag and the acknowledgement form.
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.gateway().acknowledged().size() == 1; }));
    EXPECT_THAT(fabric.commands(), Contains("Notify.UserPort.StateChange.13_" + wwn + ".Ack.True.Reg.True"));

    ZEL_FLAG_T registered = ZEL_FLAG_UNKNOWN;
    ASSERT_EQ(zel_connIsRegisteredForEvent(handle, ZEL_EVENT_PORT_STATE_CHANGE, &registered), ZEL_SUCCESS);
    EXPECT_EQ(registered, ZEL_FLAG_TRUE);
    ASSERT_EQ(zel_connIsRegisteredForEvent(handle, static_cast<ZEL_EVENTCODE_T>(999), &registered),
              ZEL_SUCCESS);
    EXPECT_EQ(registered, ZEL_FLAG_FALSE);

    fabric.clearLog();
    EXPECT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 0),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), testing::IsEmpty());
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
}

TEST_F(Events, AttributeChangeComesFirstWhenBothAreRegistered) {
    connect();
    Received alone;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_SWITCH_OPERCHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_SWITCH_ATTR_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &alone, blocks, 1), ZEL_SUCCESS);
    zel::sim::Event event;
    event.code = 31;
    fabric.gateway().push(event);
    ASSERT_TRUE(alone.waitFor(1));

    Received both;
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &both, blocks, 2), ZEL_SUCCESS);
    event.port = 1;
    fabric.gateway().push(event);
    ASSERT_TRUE(both.waitFor(2));
    EXPECT_THAT(alone.codes(), ElementsAre(ZEL_EVENT_SWITCH_OPERCHANGE));
    EXPECT_THAT(both.codes(), ElementsAre(ZEL_EVENT_SWITCH_ATTR_CHANGE, ZEL_EVENT_SWITCH_OPERCHANGE));
}

TEST_F(Events, LostLinkRaisesLostThenRestoredAndRestoresRegistrations) {
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 3), ZEL_SUCCESS);
    fabric.clearLog();
    fabric.closeLinks();
    ASSERT_TRUE(received.waitFor(2, 20000ms));
    EXPECT_THAT(received.codes(), ElementsAre(ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CONNECTION_RESTORED));
    const std::string wwn = zel::sim::wwnText(fabric.gateway().wwn());
    EXPECT_THAT(fabric.commands(), Contains("Notify.UserPort.StateChange.13_" + wwn + ".Ack.True.Reg.True"));
    char* value = nullptr;
    fabric.gateway().set("Oper.Switch.Colour", "Green");
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
}

TEST_F(Events, DeregisterFromTheCallbackIsRefused) {
    connect();
    struct Context {
        ZEL_RESULT_T fromCallback = ZEL_SUCCESS;
        ZEL_RESULT_T disconnectFromCallback = ZEL_SUCCESS;
        Received received;
    } context;
    auto callback = [](ZEL_SWITCH_HANDLE_T h, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<Context*>(aux);
        self->fromCallback = zel_enDeregisterForEvents(h);
        self->disconnectFromCallback = zel_Disconnect(h);
        Received::callback(h, event, &self->received);
    };
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, callback, &context, blocks, 1), ZEL_SUCCESS);
    fabric.clearLog();
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    zel::sim::Event event;
    event.code = 13;
    fabric.gateway().push(event);
    ASSERT_TRUE(context.received.waitFor(1));
    EXPECT_EQ(context.fromCallback, ZEL_ERR_FAILED);
    EXPECT_EQ(context.disconnectFromCallback, ZEL_ERR_FAILED);
    // A wrong call, as the release from the callback is: a warning, nothing failed.
    EXPECT_TRUE(
        trace.has("[WARNING] zel_enDeregisterForEvents: ZEL_ERR_FAILED: can't call from eventHandlerThread"));
    // Refused without traffic and without change: the registration stands and events keep coming.
    EXPECT_FALSE(anyContaining("Reg.False"));
    event.port = 1;
    EXPECT_EQ(fabric.gateway().push(event), 1);
    EXPECT_TRUE(context.received.waitFor(2));
}

TEST_F(Events, DeregistrationKeepsWhatAnotherHandleOfTheSessionUses) {
    connect();
    ZEL_SWITCH_HANDLE_T other = joinSession();
    ASSERT_NE(other, nullptr);
    Received mine;
    Received theirs;
    ZEL_EVENT_REGBLOCK_T held[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                   {ZEL_EVENT_PORT_ATTR_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &mine, held, 2), ZEL_SUCCESS);
    ZEL_EVENT_REGBLOCK_T shared[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(other, Received::callback, &theirs, shared, 1), ZEL_SUCCESS);

    // The other handle's release switches off what nobody else uses, and leaves 13 and 14 on.
    fabric.clearLog();
    EXPECT_EQ(zel_enDeregisterForEvents(other), ZEL_SUCCESS);
    EXPECT_EQ(count(registration("Notify.Fabric.OperChange", 1, "False")), 1);
    EXPECT_FALSE(anyContaining(".13_" + wwn()));
    EXPECT_FALSE(anyContaining(".14_" + wwn()));
    zel::sim::Event event;
    event.code = 13;
    EXPECT_EQ(fabric.gateway().push(event), 1);
    ASSERT_TRUE(mine.waitFor(1));

    // While a handle waits on an internal listener nothing is switched off.
    Listened listened;
    ASSERT_EQ(zel_connAddInternalListener(other, Listened::listener, &listened), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
    EXPECT_FALSE(anyContaining("Reg.False"));
    ASSERT_EQ(zel_connRemoveInternalListener(other, Listened::listener), ZEL_SUCCESS);

    // Alone on its session a handle switches off everything, its own codes included.
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &mine, held, 2), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
    EXPECT_EQ(count(registration("Notify.UserPort.StateChange", 13, "False")), 1);
    EXPECT_EQ(count(registration("Notify.UserPort.OperChange", 14, "False")), 1);
    EXPECT_EQ(count(registration("Notify.Fabric.OperChange", 1, "False")), 1);
    EXPECT_EQ(zel_Disconnect(other), ZEL_SUCCESS);
}

// While the link is down the switch cannot be told, yet the handle's events end: the re-open renews
// none of its registrations and its callback stays silent.
TEST_F(Events, DeregistrationWhileTheLinkIsDownStopsTheEventsAllTheSame) {
    zel::test::FastClock fast(10);
    fabric.setPingPeriod(500ms);
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 1), ZEL_SUCCESS);
    fabric.setListener(zel::sim::Transport::Tcp, zel::sim::ListenerMode::Refuse);
    fabric.closeLinks();
    ASSERT_TRUE(
        zel::test::eventually([&] { return zel_connCheckStatus(handle) == ZEL_ERR_CONNECTION_LOST; }));
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_ERR_CONNECTION_LOST);

    fabric.clearLog();
    fabric.setListener(zel::sim::Transport::Tcp, zel::sim::ListenerMode::Serve);
    ASSERT_TRUE(zel::test::eventually([&] { return zel_connCheckStatus(handle) == ZEL_SUCCESS; }, 30000ms));
    EXPECT_FALSE(anyContaining(".13_" + wwn()));
    zel::sim::Event event;
    event.code = 13;
    EXPECT_EQ(fabric.gateway().push(event), 0);  // no session of the switch is registered for it
    event.tag = "13_" + wwn();
    EXPECT_EQ(fabric.gateway().push(event), 1);
    // Handled in order: once this answer is in, the notification has been handed to the handle.
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.MaxPorts", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_FALSE(received.waitFor(1, 500ms));
}

TEST_F(Events, UnansweredRegistrationsAreNotRegistered) {
    connect();
    Received received;
    fabric.gateway().fault(zel::sim::Match::sml("Notify.UserPort.StateChange"), zel::sim::Fault::close());
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS},
                                     {ZEL_EVENT_PORT_ATTR_CHANGE, ZEL_SUCCESS},
                                     {ZEL_EVENT_NETWORK_CFG_CHANGE, ZEL_ERR_FAILED},
                                     {static_cast<ZEL_EVENTCODE_T>(999), ZEL_SUCCESS}};
    EXPECT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 4),
              ZEL_ERR_CONNECTION_LOST);
    EXPECT_EQ(blocks[0].result, ZEL_ERR_FAILED);
    EXPECT_EQ(blocks[1].result, ZEL_ERR_FAILED);
    EXPECT_EQ(blocks[2].result, ZEL_SUCCESS);  // required: sent by the session, not by this call
    EXPECT_EQ(blocks[3].result, ZEL_ERR_FAILED);
}

TEST_F(Events, RestoreCoversTheCodesOfEveryHandle) {
    connect();
    ZEL_SWITCH_HANDLE_T other = joinSession();
    ASSERT_NE(other, nullptr);
    Received mine;
    Received theirs;
    fabric.clearLog();
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &mine, blocks, 3), ZEL_SUCCESS);
    ASSERT_EQ(zel_enRegisterForEvents(other, Received::callback, &theirs), ZEL_SUCCESS);
    const std::vector<std::string> registered = commands();
    ASSERT_GT(registered.size(), 60U);  // more than one message of restore

    fabric.clearLog();
    fabric.closeLinks();
    ASSERT_TRUE(mine.waitFor(2, 20000ms));
    EXPECT_THAT(mine.codes(), ElementsAre(ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CONNECTION_RESTORED));
    // Every code either handle registered is restored, once: the first handle's and the later one's.
    for (const std::string& command : std::set<std::string>(registered.begin(), registered.end())) {
        EXPECT_EQ(count(command), 1) << command;
    }
    zel::sim::Event event;
    event.code = 14;
    EXPECT_EQ(fabric.gateway().push(event), 1);
    EXPECT_TRUE(theirs.waitFor(1));
    EXPECT_EQ(zel_Disconnect(other), ZEL_SUCCESS);
}

TEST_F(Events, AHandleLeavingDuringTheRestoreDoesNotDisturbIt) {
    connect();
    ZEL_SWITCH_HANDLE_T other = joinSession();
    ASSERT_NE(other, nullptr);
    Received mine;
    Received theirs;
    ASSERT_EQ(zel_enRegisterForEvents(handle, Received::callback, &mine), ZEL_SUCCESS);
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(other, Received::callback, &theirs, blocks, 2), ZEL_SUCCESS);
    // The first chunk's answer waits while the handle whose list it comes from leaves.
    fabric.gateway().fault(zel::sim::Match::sml(registration("Notify.Fabric.OperChange", 1)),
                           zel::sim::Fault::hold());
    fabric.clearLog();
    fabric.closeLinks();
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.gateway().heldCount() == 1; }, 20000ms));
    disconnect();
    fabric.gateway().releaseHeld();
    ASSERT_TRUE(theirs.waitFor(1, 20000ms));
    EXPECT_THAT(theirs.codes(), ElementsAre(ZEL_EVENT_CONNECTION_RESTORED));
    EXPECT_EQ(count(registration("Notify.UserPort.StateChange", 13)), 1);
    EXPECT_EQ(count(registration("Notify.Switch.AdminAlarm", 101)), 1);  // in a later chunk
    EXPECT_EQ(zel_Disconnect(other), ZEL_SUCCESS);
}

TEST_F(Events, ADuplicateIsNotAcknowledgedAgainWhileTheFirstAcknowledgementWaits) {
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_PORT_ATTR_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 2), ZEL_SUCCESS);
    const std::string acknowledgement = registration("Notify.UserPort.StateChange", 13);
    fabric.gateway().fault(zel::sim::Match::sml(acknowledgement), zel::sim::Fault::hold());
    fabric.clearLog();
    zel::sim::Event event;
    event.code = 13;
    EXPECT_EQ(fabric.gateway().push(event), 1);
    EXPECT_EQ(fabric.gateway().push(event), 1);
    // Handled in order: once 14 arrives, both 13s have been seen.
    event.code = 14;
    EXPECT_EQ(fabric.gateway().push(event), 1);
    ASSERT_TRUE(fabric.waitFor([&] {
        const std::vector<int> codes = received.codes();
        return std::find(codes.begin(), codes.end(), ZEL_EVENT_PORT_ATTR_CHANGE) != codes.end();
    }));
    fabric.gateway().releaseHeld();
    ASSERT_TRUE(fabric.waitFor([&] {
        const std::vector<std::string> acknowledged = fabric.gateway().acknowledged();
        return std::find(acknowledged.begin(), acknowledged.end(), "14_" + wwn()) != acknowledged.end();
    }));
    EXPECT_EQ(count(acknowledgement), 1);
}

// A switch that varies its tags behind an acknowledgement it does not answer: one knob, the hold.
class AcknowledgementFlood : public Events {
  protected:
    static constexpr int kBound = 256;  // the acknowledgements waiting on one session at most

    // Registers for port state changes (and the session's loss and restore), holds the acknowledgement
    // of the registered tag, and pushes that tag and then `count` others, tag(1) to tag(count).
    void flood(int count) {
        connect();
        ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                         {ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                         {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED}};
        ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 3), ZEL_SUCCESS);
        fabric.gateway().fault(zel::sim::Match::sml(acknowledgement(0)), zel::sim::Fault::hold());
        fabric.clearLog();
        for (int n = 0; n <= count; ++n) push(n);
    }

    // The registered tag, and for n above 0 the same with more text, which still routes to the session.
    std::string tag(int n) { return "13_" + wwn() + (n > 0 ? "x" + std::to_string(n) : ""); }
    std::string acknowledgement(int n) {
        return "Notify.UserPort.StateChange." + tag(n) + ".Ack.True.Reg.True";
    }

    // Each push on another port, so that the handle's event queue keeps every one.
    void push(int n) {
        zel::sim::Event event;
        event.code = 13;
        event.port = pushed++;
        event.tag = tag(n);
        ASSERT_EQ(fabric.gateway().push(event), 1);
    }

    long acknowledgements() {
        const std::vector<std::string> all = commands();
        return std::count_if(all.begin(), all.end(), [&](const std::string& c) {
            return c.starts_with("Notify.UserPort.StateChange.13_") && c.ends_with(".Ack.True.Reg.True");
        });
    }

    long refusals() const { return countLines(trace, "Exchange list full at 256 acknowledgements: "); }

    void TearDown() override { disconnect(); }  // ends the event thread while `received` lives

    TraceCapture trace{ZEL_TRACE_ERRS};
    Received received;
    int pushed = 0;
};

TEST_F(AcknowledgementFlood, PastTheBoundNotificationsAreHandedOnUnacknowledged) {
    constexpr int kOthers = 400;
    flood(kOthers);
    // A duplicate whose acknowledgement waits is not acknowledged again; a refused one is refused again.
    push(1);
    push(kOthers);
    ASSERT_TRUE(received.waitFor(kOthers + 3, 30000ms));  // every one handed on, in order
    // The held acknowledgement and 255 more wait; tag(256) on and the second tag(400) are refused.
    constexpr long kRefused = kOthers - (kBound - 1) + 1;
    EXPECT_EQ(refusals(), kRefused);
    EXPECT_TRUE(trace.has(tag(kOthers) + " not acknowledged (" + std::to_string(kRefused) + " refused)."));
    EXPECT_EQ(acknowledgements(), 1);  // only the held one went out

    fabric.gateway().releaseHeld();
    char* value = nullptr;  // queued behind every waiting acknowledgement, answered once they went out
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.MaxPorts", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_EQ(acknowledgements(), kBound);
    EXPECT_EQ(count(acknowledgement(0)), 1);
    EXPECT_EQ(count(acknowledgement(1)), 1);
    EXPECT_EQ(count(acknowledgement(kBound - 1)), 1);
    EXPECT_EQ(count(acknowledgement(kBound)), 0);
    EXPECT_EQ(count(acknowledgement(kOthers)), 0);

    // Those that went out left room: a tag is acknowledged again, and nothing more refused.
    push(kOthers + 1);
    ASSERT_TRUE(fabric.waitFor([&] { return count(acknowledgement(kOthers + 1)) == 1; }));
    EXPECT_EQ(refusals(), kRefused);
}

TEST_F(AcknowledgementFlood, ALostSessionForgetsTheAcknowledgementsThatWaited) {
    flood(kBound);
    ASSERT_TRUE(received.waitFor(kBound + 1, 30000ms));
    ASSERT_EQ(refusals(), 1);  // tag(256): the bound is reached

    fabric.closeLinks();
    ASSERT_TRUE(received.waitFor(kBound + 3, 30000ms));
    const std::vector<int> codes = received.codes();
    EXPECT_THAT(std::vector<int>(codes.end() - 2, codes.end()),
                ElementsAre(ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CONNECTION_RESTORED));
    push(kBound + 1);
    ASSERT_TRUE(fabric.waitFor([&] { return count(acknowledgement(kBound + 1)) == 1; }));
    EXPECT_EQ(refusals(), 1);
}

// A switch that floods network changes and answers each address query slowly: a few queries wait at
// most, so the handle's own request, queued behind them, still comes through within its deadline.
TEST_F(Events, NetworkChangesQueueAFewAddressQueriesAtMost) {
    constexpr int kChanges = 20;
    connect();
    fabric.gateway().fault(zel::sim::Match::sml("Config.System.IPAddress"),
                           zel::sim::Fault::delayed(1500ms, -1));
    Listened listened;
    ASSERT_EQ(zel_connAddInternalListener(handle, Listened::listener, &listened), ZEL_SUCCESS);
    fabric.clearLog();
    TraceCapture trace{ZEL_TRACE_ERRS};
    const auto change = [&](int port) {
        zel::sim::Event event;
        event.code = ZEL_EVENT_NETWORK_CFG_CHANGE;
        event.tag = "16_" + wwn();
        event.port = port;
        return fabric.gateway().push(event);
    };
    for (int n = 0; n < kChanges; ++n) ASSERT_EQ(change(n), 1);
    ASSERT_TRUE(
        listened.waitFor([](const ZEL_EVENTOBJ_T& e) { return e.Event.Source.Port == kChanges - 1; }));
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.MaxPorts", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_EQ(count("Config.System.IPAddress"), 4);
    EXPECT_TRUE(trace.has("4 address queries waiting: the network change asks none"));
    // The queries answered before that request left room: the next change asks again.
    ASSERT_EQ(change(kChanges), 1);
    EXPECT_TRUE(fabric.waitFor([&] { return count("Config.System.IPAddress") == 5; }));
    EXPECT_EQ(zel_connRemoveInternalListener(handle, Listened::listener), ZEL_SUCCESS);
}

TEST_F(Events, AnUnknownTagIsHandedOnAsOtherAndNotAcknowledged) {
    connect();
    Listened listened;
    ASSERT_EQ(zel_connAddInternalListener(handle, Listened::listener, &listened), ZEL_SUCCESS);
    fabric.clearLog();
    zel::sim::Event event;
    event.code = 300;
    event.tag = "300_" + wwn();
    event.text = "odd";
    EXPECT_EQ(fabric.gateway().push(event), 1);
    ASSERT_TRUE(listened.waitFor([&](const ZEL_EVENTOBJ_T& e) {
        return e.Event.Code == ZEL_EVENT_OTHER && e.Tag == "300_" + wwn() &&
               std::strcmp(e.Event.Text, "odd") == 0;
    }));
    // An acknowledgement would be queued ahead of this request.
    char* value = nullptr;
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.MaxPorts", &value, nullptr), ZEL_SUCCESS);
    zel_libFreeMemory(value);
    EXPECT_FALSE(anyContaining("300_"));
    EXPECT_EQ(zel_connRemoveInternalListener(handle, Listened::listener), ZEL_SUCCESS);
}

// The tag that names no code is an error line, and so at level 0 it is not written, to standard error
// nor to a trace file.
TEST_F(Events, AnUnknownTagIsTracedOnlyWhenTheLevelAllows) {
    connect();
    Listened listened;
    ASSERT_EQ(zel_connAddInternalListener(handle, Listened::listener, &listened), ZEL_SUCCESS);
    int pushed = 0;
    // Pushes a notification of `tag` and waits until the session has handled it.
    const auto handled = [&](const std::string& tag) {
        zel::sim::Event event;
        event.tag = tag;
        event.text = "odd " + std::to_string(++pushed);
        return fabric.gateway().push(event) == 1 && listened.waitFor([&](const ZEL_EVENTOBJ_T& e) {
            return e.Tag == tag && e.Event.Text == *event.text;
        });
    };
    const std::string line = "[ERROR] zel_enGetEventResponse: Invalid Event Tag, not acknowledged!: ";
    for (const std::string code : {"300", "0", "255"}) {
        const std::string tag = code + "_" + wwn();
        SCOPED_TRACE(tag);
        {
            zel::test::StandardErrorCapture standardError;
            ASSERT_TRUE(handled(tag));
            EXPECT_EQ(standardError.text(), "");
        }
        {
            TraceCapture trace(ZEL_TRACE_NONE);
            ASSERT_TRUE(handled(tag));
            EXPECT_EQ(trace.lines().size(), 1U) << trace.text();  // the file's opening line alone
        }
        TraceCapture trace(ZEL_TRACE_ERRS);
        ASSERT_TRUE(handled(tag));
        EXPECT_TRUE(trace.has(line + tag)) << trace.text();
    }
    EXPECT_EQ(zel_connRemoveInternalListener(handle, Listened::listener), ZEL_SUCCESS);
}

TEST_F(Events, FailoverCountRisingRaisesCpuSwitchoverOnEveryHandleOfTheSession) {
    struct Case {
        const char* before;
        bool raised;
    };
    for (const Case c : {Case{"2", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.before);
        fabric.gateway().set("Oper.Switch.FTFailovers", c.before);
        connect();
        ZEL_SWITCH_HANDLE_T other = joinSession();
        ASSERT_NE(other, nullptr);
        Received mine;
        Received theirs;
        ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_CPU_SWITCHOVER, ZEL_ERR_FAILED},
                                         {ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                         {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED}};
        ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &mine, blocks, 3), ZEL_SUCCESS);
        ASSERT_EQ(zel_enRegisterForEventList(other, Received::callback, &theirs, blocks, 3), ZEL_SUCCESS);
        fabric.gateway().set("Oper.Switch.FTFailovers", "3");
        fabric.clearLog();
        fabric.closeLinks();
        ASSERT_TRUE(mine.waitFor(c.raised ? 3 : 2, 20000ms));
        ASSERT_TRUE(theirs.waitFor(c.raised ? 3 : 2, 20000ms));
        const std::vector<int> expected =
            c.raised ? std::vector<int>{ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CPU_SWITCHOVER,
                                        ZEL_EVENT_CONNECTION_RESTORED}
                     : std::vector<int>{ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CONNECTION_RESTORED};
        EXPECT_EQ(mine.codes(), expected);
        EXPECT_EQ(theirs.codes(), expected);
        for (const ZEL_EVENT_T& made : mine.events) {
            EXPECT_EQ(made.Text[0], '\0');
            EXPECT_EQ(made.Source.Chassis + made.Source.Blade + made.Source.Port, 0);
        }
        EXPECT_EQ(zel_Disconnect(other), ZEL_SUCCESS);
        disconnect();
    }
}

TEST(EventParsing, TheObjectIsClearedFirstSoAMissingTextIsEmpty) {
    const auto parse = [](const std::string& text, ZEL_EVENTOBJ_T& event) {
        ZEL_SML_RET_T* reply = zel::test::makeReply(text);
        std::memset(&event, 0x55, sizeof event);
        const ZEL_RESULT_T rc = zel_enParseEvent(reply, static_cast<int>(zel::test::heldBytes(text)), &event);
        std::free(reply);
        return rc;
    };
    ZEL_EVENTOBJ_T event;
    ASSERT_EQ(parse("13_100000c0dd00aa01;9;1;2;3", event), ZEL_SUCCESS);
    EXPECT_EQ(event.Event.Code, ZEL_EVENT_PORT_STATE_CHANGE);
    EXPECT_STREQ(event.Tag, "13_100000c0dd00aa01");
    EXPECT_EQ(event.Event.Source.Chassis, 1);
    EXPECT_EQ(event.Event.Source.Blade, 2);
    EXPECT_EQ(event.Event.Source.Port, 3);
    EXPECT_EQ(std::string(event.Event.Text, sizeof event.Event.Text),
              std::string(sizeof event.Event.Text, '\0'));

    struct Case {
        std::string tag;
        ZEL_EVENTCODE_T code;
    };
    for (const Case& c : {Case{"300_1", ZEL_EVENT_OTHER}, Case{"0_1", ZEL_EVENT_OTHER},
                          Case{"254_1", ZEL_EVENT_CONNECTION_RESTORED}, Case{"PING_1", ZEL_EVENT_OTHER}}) {
        ASSERT_EQ(parse(c.tag + ";1;0;0;0;x", event), ZEL_SUCCESS) << c.tag;
        EXPECT_EQ(event.Event.Code, c.code) << c.tag;
    }
    const std::string longTag = "13_" + std::string(45, 'a');
    ASSERT_EQ(parse(longTag + ";1;0;0;0;x", event), ZEL_SUCCESS);
    EXPECT_EQ(std::string(event.Tag), longTag.substr(0, 39));

    // A notification that cannot be parsed leaves a cleared object.
    ASSERT_NE(parse("no separators", event), ZEL_SUCCESS);
    EXPECT_EQ(event.Event.Code, 0);
    EXPECT_EQ(event.Tag[0], '\0');
}

// While the callback is busy, an event identical to one still waiting is dropped; once taken, it is
// queued again.
TEST_F(Events, AnEventStillWaitingIsNotQueuedTwice) {
    connect();
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        Received received;
    } gate;
    auto callback = [](ZEL_SWITCH_HANDLE_T h, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<Gate*>(aux);
        Received::callback(h, event, &self->received);
        std::unique_lock guard(self->lock);
        self->opened.wait(guard, [&] { return self->open; });
    };
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, callback, &gate, blocks, 1), ZEL_SUCCESS);
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    zel::sim::Event event;
    event.code = 13;
    event.port = 1;
    fabric.gateway().push(event);
    ASSERT_TRUE(gate.received.waitFor(1));
    event.port = 2;
    fabric.gateway().push(event);
    fabric.gateway().push(event);
    ASSERT_TRUE(zel::test::eventually([&] { return trace.has("Duplicate event, possibly blocked."); }));
    {
        std::lock_guard guard(gate.lock);
        gate.open = true;
    }
    gate.opened.notify_all();
    ASSERT_TRUE(gate.received.waitFor(2));
    fabric.gateway().push(event);
    ASSERT_TRUE(gate.received.waitFor(3));
    std::vector<int> ports;
    {
        std::lock_guard guard(gate.received.lock);
        for (const ZEL_EVENT_T& e : gate.received.events) ports.push_back(e.Source.Port);
    }
    EXPECT_THAT(ports, ElementsAre(1, 2, 2));
    // The callback may still be on its way out of the gate: end the event thread while the gate lives.
    disconnect();
}

// The internal listener sees every event of the connection, registered or not; there is one of it.
TEST_F(Events, TheInternalListenerSeesUnregisteredEvents) {
    connect();
    struct Kept {
        std::mutex lock;
        std::vector<int> codes;
        static int listen(ZEL_EVENTOBJ_T* event, void* data) {
            auto* self = static_cast<Kept*>(data);
            std::lock_guard guard(self->lock);
            self->codes.push_back(event->Event.Code);
            std::free(event);
            return 0;
        }
    } kept;
    ASSERT_EQ(zel_connAddInternalListener(handle, Kept::listen, &kept), ZEL_SUCCESS);
    EXPECT_EQ(zel_connAddInternalListener(handle, Kept::listen, &kept), ZEL_ERR_SYNCH_FAILURE);
    zel::sim::Event event;
    event.code = 13;
    event.tag = "13_" + zel::sim::wwnText(fabric.gateway().wwn());
    ASSERT_EQ(fabric.gateway().push(event), 1);
    ASSERT_TRUE(zel::test::eventually([&] {
        std::lock_guard guard(kept.lock);
        return !kept.codes.empty();
    }));
    {
        std::lock_guard guard(kept.lock);
        EXPECT_THAT(kept.codes, ElementsAre(ZEL_EVENT_PORT_STATE_CHANGE));
    }
    ZEL_EVENT_T* queued = nullptr;
    EXPECT_EQ(zel_connWaitForEvent(handle, &queued, 0), ZEL_SUCCESS);
    EXPECT_EQ(queued, nullptr);
    EXPECT_EQ(zel_connRemoveInternalListener(handle, Kept::listen), ZEL_SUCCESS);
    EXPECT_EQ(zel_connRemoveInternalListener(handle, Kept::listen), ZEL_ERR_SYNCH_FAILURE);
}

// The agent thread looks events up in the registration list while the client registers and deregisters.
TEST_F(Events, RegistrationMayChangeWhileEventsArrive) {
    connect();
    std::atomic<bool> stop{false};
    std::thread pusher([&] {
        zel::sim::Event event;
        event.code = 13;
        for (int port = 0; !stop; ++port) {
            event.port = port % 64;
            fabric.gateway().push(event);
            std::this_thread::sleep_for(1ms);
        }
    });
    Received received;
    for (int round = 0; round < 20; ++round) {
        ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
        ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 1), ZEL_SUCCESS);
        ASSERT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
    }
    stop = true;
    pusher.join();
    for (const int code : received.codes()) EXPECT_EQ(code, ZEL_EVENT_PORT_STATE_CHANGE);
}

}  // namespace

namespace {

// A callback that records each event and then blocks until opened, so that events pile up behind it.
struct HeldCallback {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    Received received;

    static void callback(ZEL_SWITCH_HANDLE_T h, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<HeldCallback*>(aux);
        Received::callback(h, event, &self->received);
        std::unique_lock guard(self->lock);
        self->opened.wait(guard, [&] { return self->open; });
    }

    void release() {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        opened.notify_all();
    }

    std::vector<int> ports() {
        std::lock_guard guard(received.lock);
        std::vector<int> out;
        for (const ZEL_EVENT_T& e : received.events) out.push_back(e.Source.Port);
        return out;
    }
};

class EventFlood : public Events {
  protected:
    // Registers for port state changes and has the callback hold port 0's event.
    void registerAndHoldTheFirst() {
        connect();
        ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED}};
        ASSERT_EQ(zel_enRegisterForEventList(handle, HeldCallback::callback, &held, blocks, 1), ZEL_SUCCESS);
        pushPort(0);
        ASSERT_TRUE(held.received.waitFor(1));
    }

    void pushPort(int port) {
        zel::sim::Event event;
        event.code = 13;
        event.port = port;
        fabric.gateway().push(event);
    }

    long linesWith(const std::string& part) const { return countLines(trace, part); }

    void TearDown() override {
        held.release();
        disconnect();  // ends the event thread while the callback's state lives
    }

    TraceCapture trace{ZEL_TRACE_WARNINGS};
    HeldCallback held;
};

constexpr int kBound = 4096;  // the events that wait for a handle's callback at most

TEST_F(EventFlood, PastTheBoundTheOldestWaitingEventIsDroppedAndTraced) {
    registerAndHoldTheFirst();
    for (int port = 1; port <= kBound + 10; ++port) pushPort(port);
    ASSERT_TRUE(zel::test::eventually([&] { return trace.has("dropped the oldest (10 dropped)"); }, 30000ms));
    // Deep in the queue, a duplicate is still found; a dropped event is no longer waiting.
    pushPort(2000);
    ASSERT_TRUE(zel::test::eventually([&] { return trace.has("Duplicate event, possibly blocked."); }));
    pushPort(1);
    ASSERT_TRUE(zel::test::eventually([&] { return trace.has("dropped the oldest (11 dropped)"); }));
    held.release();
    ASSERT_TRUE(held.received.waitFor(kBound + 1, 30000ms));
    std::vector<int> expected{0};
    for (int port = 12; port <= kBound + 10; ++port) expected.push_back(port);
    expected.push_back(1);
    EXPECT_EQ(held.ports(), expected);
    EXPECT_EQ(linesWith("dropped the oldest"), 11);
}

// Below the bound every event waits, however far past the session's limit, which is only traced.
TEST_F(EventFlood, BelowTheBoundNothingIsDropped) {
    registerAndHoldTheFirst();
    constexpr int kWaiting = 1000;  // past four times the limit this switch's 20 ports give
    for (int port = 1; port <= kWaiting; ++port) pushPort(port);
    pushPort(500);
    ASSERT_TRUE(
        zel::test::eventually([&] { return trace.has("Duplicate event, possibly blocked."); }, 30000ms));
    held.release();
    ASSERT_TRUE(held.received.waitFor(kWaiting + 1, 30000ms));
    std::vector<int> expected;
    for (int port = 0; port <= kWaiting; ++port) expected.push_back(port);
    EXPECT_EQ(held.ports(), expected);
    EXPECT_EQ(linesWith("INTERNAL ERROR: FIFO"), 1);
    EXPECT_GT(linesWith("SEVERE ERROR: FIFO Overflow"), 0);
    EXPECT_EQ(linesWith("dropped the oldest"), 0);
}

// A port count that overflows an int still gives the event queue a limit, and no more than the bound.
TEST_F(Events, AHugePortCountLimitsTheEventQueueToTheBound) {
    fabric.gateway().set("Oper.Switch.MaxPorts", "2147483647");
    TraceCapture trace(ZEL_TRACE_INFO);
    connect();
    EXPECT_EQ(zel_connGetMaxPorts(handle), 2147483647);
    EXPECT_TRUE(trace.has("to " + std::to_string(kBound) + "."));
}

}  // namespace
