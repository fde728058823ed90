// Registrations, pushed events with their acknowledgement, and ping notifications.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace {

using namespace zel::simtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zel::sim::Event;
using zel::sim::Fabric;
using zel::sim::Fault;
using zel::sim::Match;

constexpr Addr kGateway = {0x01, 0x00, 0x00};

struct Rig {
    explicit Rig(const char* address) : fabric(address), client(Client::Kind::Tcp, fabric.address()) {
        if (logIn(client, kDirect).status() != 0) throw std::runtime_error("login refused");
        wwn = zel::sim::wwnText(fabric.gateway().wwn());
    }
    std::string set(const std::string& text) { return ask(client, kSet, kDirect, text, ++sequence); }

    Fabric fabric;
    Client client;
    std::string wwn;
    uint32_t sequence = 10;
};

TEST(SimEvents, RegisteredEventIsPushedTaggedAndAcknowledged) {
    Rig rig("127.50.3.1");
    auto sw = rig.fabric.gateway();
    const std::string tag = "13_" + rig.wwn;
    const std::string registration = "Notify.UserPort.StateChange." + tag + ".Ack.True.Reg.True";
    EXPECT_EQ(rig.set(registration), "#0");
    EXPECT_THAT(sw.registrations(), ElementsAre(tag));

    EXPECT_EQ(sw.push(Event{13, 0, 1, 5, "Online; link up", ""}), 1);
    auto notification = rig.client.receive();
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->command(), kNotify);
    EXPECT_EQ(notification->dest(), kGateway);
    EXPECT_EQ(notification->status(), 0);
    EXPECT_TRUE(notification->checksumOk());
    EXPECT_EQ(notification->text(), tag + ";1;0;1;5;Online; link up");
    EXPECT_EQ(sw.unacknowledged(), 1u);

    // The acknowledgement repeats the registration.
    EXPECT_EQ(rig.set(registration), "#0");
    EXPECT_THAT(sw.acknowledged(), ElementsAre(tag));
    EXPECT_EQ(sw.unacknowledged(), 0u);

    EXPECT_EQ(sw.push(Event{13, 0, 1, 6, std::nullopt, ""}), 1);
    EXPECT_EQ(rig.client.receive()->text(), tag + ";2;0;1;6");
    EXPECT_EQ(sw.push(Event{14, 0, 1, 6, "other code", ""}), 0);

    // Events around the answer to a request: one just before it, one just behind it.
    sw.fault(Match::sml("Oper.Switch.MaxPorts"),
             Fault::pass(Event{13, 0, 1, 7, "before", ""}, Event{13, 0, 1, 8, "after", ""}));
    rig.client.send(sml(kQuery, kDirect, 50, "Oper.Switch.MaxPorts"));
    EXPECT_EQ(rig.client.receive()->text(), tag + ";3;0;1;7;before");
    EXPECT_EQ(rig.client.receive()->text(), "20#0");
    EXPECT_EQ(rig.client.receive()->text(), tag + ";4;0;1;8;after");
}

TEST(SimEvents, RegistrationKeysAreCheckedAndBothDeregistrationFormsWork) {
    Rig rig("127.50.3.2");
    auto sw = rig.fabric.gateway();
    EXPECT_EQ(rig.set("Notify.UserPort.OperChange.13_" + rig.wwn + ".Ack.True.Reg.True"), "#5");
    EXPECT_EQ(rig.set("Notify.UserPort.Nonsense.13_" + rig.wwn + ".Ack.True.Reg.True"), "#4");
    EXPECT_EQ(rig.set("Notify.UserPort.StateChange.13_" + rig.wwn + ".Ack.Maybe.Reg.True"), "#5");
    // One key serves two codes.
    EXPECT_EQ(rig.set("Notify.Blade.StateChange.39_" + rig.wwn +
                      ".Ack.True.Reg.True;"
                      "Notify.Blade.StateChange.81_" +
                      rig.wwn + ".Ack.True.Reg.True"),
              "#0;#0");
    EXPECT_EQ(rig.set("Notify.Blade.StateChange.39_" + rig.wwn + ".Ack.True.Reg.False"), "#0");
    EXPECT_THAT(sw.registrations(), ElementsAre("81_" + rig.wwn));
    EXPECT_EQ(rig.set("Notify.Blade.StateChange.81_" + rig.wwn + ".Ack.False.Reg.False"), "#0");
    EXPECT_THAT(sw.registrations(), IsEmpty());
    EXPECT_EQ(sw.push(Event{81, 0, 0, 0, "x", ""}), 0);

    // An event with a tag of its own reaches every session, registered or not, and wants no
    // acknowledgement.
    EXPECT_EQ(sw.push(Event{0, 1, 2, 3, "odd", "300_" + rig.wwn}), 1);
    EXPECT_EQ(rig.client.receive()->text(), "300_" + rig.wwn + ";1;1;2;3;odd");
    EXPECT_EQ(sw.unacknowledged(), 0u);
}

TEST(SimEvents, PingsSayWhetherTheSwitchHoldsARequest) {
    Rig rig("127.50.3.3");
    auto sw = rig.fabric.gateway();
    rig.fabric.setPingPeriod(milliseconds{40});
    const std::string tag = "PING_" + rig.wwn;
    EXPECT_EQ(rig.set("Cmd.Switch.PingTimer.5;Notify.Switch.Ping." + tag + ".Ack.False.Reg.True"), "#0;#0");
    auto ping = rig.client.receive();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->command(), kNotify);
    EXPECT_EQ(ping->text(), tag + ";1;0;0;0;None");

    sw.fault(Match::sml("Oper.Switch.Nop"), Fault::hold());
    rig.client.send(sml(kQuery, kDirect, 99, "Oper.Switch.Nop"));
    ASSERT_TRUE(rig.fabric.waitFor([&] { return sw.heldCount() == 1; }));
    size_t before = rig.fabric.sent().size();
    auto pingsSince = [&] {
        std::vector<std::string> texts;
        auto sent = rig.fabric.sent();
        for (size_t i = before; i < sent.size(); ++i) texts.push_back(sent[i].text);
        return texts;
    };
    ASSERT_TRUE(rig.fabric.waitFor([&] { return pingsSince().size() >= 2; }));
    for (const std::string& text : pingsSince()) EXPECT_THAT(text, ::testing::EndsWith(";0;0;0;Waiting"));
    sw.releaseHeld();
    for (;;) {
        auto next = rig.client.receive();
        ASSERT_TRUE(next);
        if (next->command() == kQuery) {
            EXPECT_EQ(next->sequence(), 99u);
            EXPECT_EQ(next->text(), "#0");
            break;
        }
    }
    EXPECT_EQ(sw.unacknowledged(), 0u);
    EXPECT_EQ(rig.set("Cmd.Switch.PingTimer.0"), "#5");
}

}  // namespace
