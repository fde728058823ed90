// SML replies item by item, cut replies, scripted keys, and admin mode with the configuration databases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace {

using namespace zel::simtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zel::sim::Answer;
using zel::sim::Fabric;

// A fresh fabric of its own (tests run side by side) and a client logged in to its gateway.
struct Rig {
    explicit Rig(const char* address) : fabric(address), client(Client::Kind::Tcp, fabric.address()) {
        if (logIn(client, kDirect).status() != 0) throw std::runtime_error("login refused");
    }
    std::string get(const std::string& text) { return ask(client, kQuery, kDirect, text, ++sequence); }
    std::string set(const std::string& text) { return ask(client, kSet, kDirect, text, ++sequence); }

    Fabric fabric;
    Client client;
    uint32_t sequence = 10;
};

// A second client of the same gateway.
struct TwoSessions : Rig {
    explicit TwoSessions(const char* address) : Rig(address), other(Client::Kind::Tcp, fabric.address()) {
        if (logIn(other, kDirect).status() != 0) throw std::runtime_error("login refused");
    }
    std::string setOther(const std::string& text) { return ask(other, kSet, kDirect, text, ++sequence); }
    Client other;
};

TEST(SimItems, OneItemPerCommandWithHexErrorsAndQuoting) {
    Rig rig("127.50.2.1");
    rig.fabric.gateway().set("Oper.Switch.Motto", "a;b#c");
    EXPECT_EQ(
        rig.get(
            "Oper.Switch.MaxPorts;Oper.Switch.DomainID;Oper.No.Such;Cmd.Switch.ReqAdmin;Oper.Switch.Motto"),
        "20#0;1#0;#4;#9;\xC2\xA7"
        "a;b#c\xC2\xA7#0");
    EXPECT_EQ(rig.set("Oper.Switch.MaxPorts.30;Nonsense"), "#8;#4");

    // The data part is padded to four bytes: "20#0" needs no padding and so carries no NUL.
    Reply reply = rig.client.exchange(sml(kQuery, kDirect, 77, "Oper.Switch.MaxPorts"));
    EXPECT_EQ(reply.bytes.size(), 24u);
    EXPECT_EQ(reply.text(), "20#0");
    EXPECT_EQ(reply.sequence(), 77u);
    EXPECT_TRUE(reply.checksumOk());
}

TEST(SimItems, ScriptedErrorsAndAnswerSequencesComeBeforeValues) {
    Rig rig("127.50.2.2");
    auto sw = rig.fabric.gateway();
    sw.answers("Oper.Switch.FTFailovers", {Answer::of("2"), Answer::fail(0x33)});
    sw.fail("Oper.Switch.SSHFeature", 0x60);
    EXPECT_EQ(rig.get("Oper.Switch.FTFailovers;Oper.Switch.SSHFeature"), "2#0;#60");
    EXPECT_EQ(rig.get("Oper.Switch.FTFailovers"), "#33");
    EXPECT_EQ(rig.get("Oper.Switch.FTFailovers"), "0#0");
    sw.unscript("Oper.Switch.SSHFeature");
    EXPECT_EQ(rig.get("Oper.Switch.SSHFeature"), "True#0");
    // A scripted command key covers the command with its value.
    sw.answers("Cmd.Switch.OldPassword", {Answer::fail(0x59)});
    EXPECT_EQ(rig.set("Cmd.Switch.OldPassword.ops.$1$x$y"), "#59");
}

TEST(SimItems, ASourceAnswersEveryCommandOfItsKeyOrLeavesItToTheSwitch) {
    Rig rig("127.50.2.7");
    auto sw = rig.fabric.gateway();
    std::vector<std::string> asked;
    sw.answerFrom("Oper", [&asked](const std::string& command) -> std::optional<Answer> {
        asked.push_back(command);
        if (command == "Oper.Switch.DomainID") return std::nullopt;
        return Answer{"x;" + std::to_string(asked.size()), asked.size() == 2 ? 0x31u : 0u, false};
    });
    sw.fail("Oper.Switch.SSHFeature", 0x60);
    EXPECT_EQ(rig.get("Oper.Switch.MaxPorts;Oper.No.Such;Oper.Switch.DomainID;Oper.Switch.SSHFeature"),
              "\xC2\xA7x;1\xC2\xA7#0;\xC2\xA7x;2\xC2\xA7#31;1#0;#60");
    EXPECT_THAT(asked, ElementsAre("Oper.Switch.MaxPorts", "Oper.No.Such", "Oper.Switch.DomainID"));

    // A sequence of the same key is used up first; a query of another category is not the source's.
    sw.answers("Oper", {Answer::of("first")});
    EXPECT_EQ(rig.get("Oper.Switch.MaxPorts;Oper.Switch.MaxPorts;Config.Switch.SymName"),
              "first#0;\xC2\xA7x;4\xC2\xA7#0;sim-1#0");
    sw.unscript("Oper");
    EXPECT_EQ(rig.get("Oper.Switch.MaxPorts"), "20#0");
    EXPECT_EQ(asked.size(), 4u);
}

TEST(SimCut, ReplyStopsBeforeTheItemThatWouldNotFit) {
    Rig rig("127.50.2.3");
    auto sw = rig.fabric.gateway();
    std::string text;
    for (int i = 0; i < 60; ++i) {
        std::string key = "Oper.Switch.Long" + std::to_string(i);
        sw.set(key, std::string(40, 'v'));
        text += (i == 0 ? "" : ";") + key;
    }
    // 33 items of 42 characters and their 32 separators fill 1418 of the 1448 characters a reply holds.
    std::string reply = rig.get(text);
    EXPECT_EQ(reply.size(), 33u * 42 + 32);
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '#'), 33);

    sw.set("Oper.Switch.Huge", std::string(1500, 'h'));
    EXPECT_EQ(rig.get("Oper.Switch.Huge;Oper.Switch.MaxPorts"), "#2e;20#0");
}

TEST(SimCut, CommandsBeyondTheItemCapAreNotExecuted) {
    Rig rig("127.50.2.4");
    auto sw = rig.fabric.gateway();
    sw.setItemCap(3);
    EXPECT_EQ(
        rig.set(
            "Cmd.Switch.ReqAdmin;Cmd.Switch.EditConfig;Config.Switch.SymName.renamed;Cmd.Switch.SaveConfig"),
        "#0;#0;#0");
    EXPECT_THAT(sw.openEdits(), ElementsAre(3));
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "sim-1");
    EXPECT_EQ(rig.get("Oper.Switch.SymbolicName"), "sim-1#0");
    EXPECT_EQ(rig.set("Cmd.Switch.SaveConfig"), "#0");
    EXPECT_THAT(sw.openEdits(), IsEmpty());
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "renamed");
    EXPECT_EQ(rig.get("Oper.Switch.SymbolicName"), "renamed#0");
}

TEST(SimAdmin, OneHolderAndEditsThatNeedIt) {
    TwoSessions rig("127.50.2.5");
    auto sw = rig.fabric.gateway();
    EXPECT_EQ(rig.set("Cmd.Switch.RelAdmin"), "#60");
    EXPECT_EQ(rig.set("Cmd.Switch.EditConfig"), "#1");
    EXPECT_EQ(rig.set("Cmd.Switch.ReqAdmin"), "#0");
    EXPECT_EQ(rig.set("Cmd.Switch.ReqAdmin"), "#0");
    EXPECT_EQ(rig.setOther("Cmd.Switch.ReqAdmin"), "#15");
    EXPECT_EQ(rig.setOther("Cmd.Switch.RelAdmin"), "#df");

    EXPECT_EQ(
        rig.set("Cmd.Switch.SaveConfig;Cmd.Switch.CancelConfig;Cmd.Snmp.SaveSetup;Config.Switch.SymName.x"),
        "#1e;#1e;#4b;#1e");
    EXPECT_EQ(rig.set("Cmd.Switch.EditConfig;Cmd.Switch.EditConfig;Cmd.Snmp.StartSetup;Cmd.Snmp.StartSetup"),
              "#0;#1b;#0;#4a");
    EXPECT_EQ(rig.set("Config.Switch.SymName.x;Config.Switch.NoSuchKey.1;Cmd.Switch.CancelConfig"),
              "#0;#4;#0");
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "sim-1");
    EXPECT_THAT(sw.openEdits(), ElementsAre(2));
    EXPECT_EQ(rig.set("Cmd.Snmp.SaveSetup;Cmd.Snmp.ActSetup;Cmd.Switch.ActConfig"), "#0;#0;#0");

    // The switch cancels its admin mode for anyone who asks.
    EXPECT_EQ(rig.setOther("Cmd.Switch.CancelAdmin"), "#0");
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_EQ(rig.setOther("Cmd.Switch.ReqAdmin;Cmd.System.StartSetup"), "#0;#0");
    EXPECT_EQ(rig.set("Cmd.Switch.ReqAdmin"), "#15");
}

TEST(SimAdmin, LostLinkGivesUpAdminAndItsEdits) {
    Rig rig("127.50.2.6");
    auto sw = rig.fabric.gateway();
    EXPECT_EQ(rig.set("Cmd.Switch.ReqAdmin;Cmd.Switch.EditConfig;Config.Switch.SymName.kept"), "#0;#0;#0");
    rig.fabric.closeLinks();
    ASSERT_TRUE(rig.fabric.waitFor([&] { return !sw.adminHeld(); }));
    EXPECT_THAT(sw.openEdits(), IsEmpty());
    EXPECT_EQ(sw.value("Config.Switch.SymName"), "sim-1");
}

}  // namespace
