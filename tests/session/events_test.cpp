#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "session/fabric_fixture.h"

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

}  // namespace
