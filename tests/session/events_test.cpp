#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "session/fabric_fixture.h"
#include "session/zel_connection.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using zel::test::FabricTest;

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

class Events : public FabricTest {};

TEST_F(Events, ListRegistrationResultsAndDelivery) {
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_NETWORK_CFG_CHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                     {static_cast<ZEL_EVENTCODE_T>(999), ZEL_SUCCESS}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 4), ZEL_SUCCESS);
    EXPECT_EQ(blocks[0].result, ZEL_SUCCESS);
    EXPECT_EQ(blocks[1].result, ZEL_SUCCESS);  // required: the session registered it itself
    EXPECT_EQ(blocks[2].result, ZEL_SUCCESS);  // made by the library
    EXPECT_EQ(blocks[3].result, ZEL_ERR_FAILED);
    const std::string wwn = zel::sim::wwnText(fabric.gateway().wwn());
    EXPECT_THAT(fabric.commands(), Contains("Notify.UserPort.StateChange.13_" + wwn + ".Ack.True.Reg.True"));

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

    EXPECT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 0),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_enDeregisterForEvents(handle), ZEL_SUCCESS);
}

TEST_F(Events, AttributeChangeComesFirstWhenBothAreRegistered) {
    connect();
    Received received;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_SWITCH_OPERCHANGE, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_SWITCH_ATTR_CHANGE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Received::callback, &received, blocks, 2), ZEL_SUCCESS);
    zel::sim::Event event;
    event.code = 31;
    fabric.gateway().push(event);
    ASSERT_TRUE(received.waitFor(2));
    EXPECT_THAT(received.codes(), ElementsAre(ZEL_EVENT_SWITCH_ATTR_CHANGE, ZEL_EVENT_SWITCH_OPERCHANGE));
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
    zel::sim::Event event;
    event.code = 13;
    fabric.gateway().push(event);
    ASSERT_TRUE(context.received.waitFor(1));
    EXPECT_EQ(context.fromCallback, ZEL_ERR_FAILED);
    EXPECT_EQ(context.disconnectFromCallback, ZEL_ERR_FAILED);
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
