// Faults on replies, listener modes, framing of what clients send, and many links at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "raw_client.h"
#include "sim/sim.h"

namespace {

using namespace zel::simtest;
using ::testing::Contains;
using ::testing::HasSubstr;
using zel::sim::Fabric;
using zel::sim::Fault;
using zel::sim::ListenerMode;
using zel::sim::Match;
using zel::sim::Transport;
using Clock = std::chrono::steady_clock;

struct Rig {
    explicit Rig(const char* address) : fabric(address), client(Client::Kind::Tcp, fabric.address()) {
        if (logIn(client, kDirect).status() != 0) throw std::runtime_error("login refused");
    }
    Fabric fabric;
    Client client;
};

TEST(SimFaults, RepliesHeldSplitDuplicatedOrPrecededByGarbage) {
    Rig rig("127.50.4.1");
    auto sw = rig.fabric.gateway();
    const Bytes request = sml(kQuery, kDirect, 21, "Oper.Switch.MaxPorts");
    const Bytes expected = rig.client.exchange(request).bytes;
    ASSERT_EQ(expected.size(), 24u);

    sw.fault(Match::sml("Oper.Switch.MaxPorts"), Fault::split(3, milliseconds{60}));
    auto start = Clock::now();
    rig.client.send(request);
    EXPECT_EQ(rig.client.receiveBytes(24), expected);
    EXPECT_GE(Clock::now() - start, milliseconds{110});

    sw.fault(Match::sml("Oper.Switch.MaxPorts"), Fault::duplicate());
    rig.client.send(request);
    EXPECT_EQ(rig.client.receive()->bytes, expected);
    EXPECT_EQ(rig.client.receive()->bytes, expected);

    const Bytes garbage = {0x00, 0x01, 0x11, 0x00, 0xFF, 0xFF};
    sw.fault(Match::sml("Oper.Switch.MaxPorts"), Fault::garbage(garbage));
    rig.client.send(request);
    EXPECT_EQ(rig.client.receiveBytes(30), [&] {
        Bytes both = garbage;
        both.insert(both.end(), expected.begin(), expected.end());
        return both;
    }());

    sw.fault(Match::util(kQuery), Fault::hold());
    rig.client.send(request);
    EXPECT_FALSE(rig.client.receive(milliseconds{100}));
    sw.releaseHeld();
    EXPECT_EQ(rig.client.receive()->bytes, expected);
}

TEST(SimFaults, LostRequestsAreNotExecutedAndRepliesCanBeReplaced) {
    Rig rig("127.50.4.2");
    auto sw = rig.fabric.gateway();
    sw.fault(Match::sml("Cmd.Switch.ReqAdmin"), Fault::drop());
    rig.client.send(sml(kSet, kDirect, 30, "Cmd.Switch.ReqAdmin"));
    EXPECT_FALSE(rig.client.receive(milliseconds{150}));
    EXPECT_FALSE(sw.adminHeld());
    EXPECT_EQ(ask(rig.client, kSet, kDirect, "Cmd.Switch.ReqAdmin", 31), "#0");

    sw.fault(Match::util(kQuery), Fault::withStatus(0x06));
    Reply refused = rig.client.exchange(sml(kQuery, kDirect, 32, "Oper.Switch.MaxPorts"));
    EXPECT_EQ(refused.status(), 0x06);
    EXPECT_EQ(refused.bytes.size(), 20u);
    EXPECT_EQ(refused.sequence(), 32u);

    sw.fault(Match::util(kQuery), Fault::withText("\xC2\xA7unclosed#0"));
    EXPECT_EQ(ask(rig.client, kQuery, kDirect, "Oper.Switch.MaxPorts", 33), "\xC2\xA7unclosed#0");

    sw.fault(Match::util(kQuery), Fault::raw({0xDE, 0xAD, 0xBE, 0xEF}));
    rig.client.send(sml(kQuery, kDirect, 34, "Oper.Switch.MaxPorts"));
    EXPECT_EQ(rig.client.receiveBytes(4), Bytes({0xDE, 0xAD, 0xBE, 0xEF}));

    sw.fault(Match::util(kVersion), Fault::close());
    rig.client.send(message(kVersion, kDirect, 35, {}));
    EXPECT_TRUE(rig.client.closedByPeer());
    EXPECT_TRUE(rig.fabric.waitFor([&] { return rig.fabric.linkCount() == 0; }));
    EXPECT_FALSE(sw.adminHeld());
}

TEST(SimFaults, FramingDropsGarbageAndWaitsForTheRestOfAMessage) {
    Rig rig("127.50.4.3");
    Bytes request = sml(kQuery, kDirect, 40, "Oper.Switch.DomainID");
    Bytes noisy = {0x42, 0x11, 0x00, 0x11};
    noisy.insert(noisy.end(), request.begin(), request.end());
    rig.client.send(noisy);
    EXPECT_EQ(rig.client.receive()->text(), "1#0");
    EXPECT_THAT(rig.fabric.protocolErrors(), Contains(HasSubstr("without a message start")));

    Bytes corrupt = request;
    corrupt.back() ^= 1;
    rig.client.send(corrupt);
    EXPECT_FALSE(rig.client.receive(milliseconds{100}));
    EXPECT_THAT(rig.fabric.protocolErrors(), Contains(HasSubstr("checksum of a 40-byte message")));

    size_t errors = rig.fabric.protocolErrors().size();
    rig.client.send(Bytes(request.begin(), request.begin() + 7));
    EXPECT_FALSE(rig.client.receive(milliseconds{100}));
    rig.client.send(Bytes(request.begin() + 7, request.end()));
    EXPECT_EQ(rig.client.receive()->sequence(), 40u);
    EXPECT_EQ(rig.fabric.protocolErrors().size(), errors);
}

TEST(SimListeners, RefuseSilenceAndFailedHandshake) {
    Fabric fabric("127.50.4.4");
    fabric.setListener(Transport::Tcp, ListenerMode::Refuse);
    EXPECT_THROW(Client(Client::Kind::Tcp, fabric.address()), std::runtime_error);
    fabric.setListener(Transport::Tcp, ListenerMode::Silence);
    {
        Client silent(Client::Kind::Tcp, fabric.address());
        silent.send(message(kVersion, kDirect, 3, {}));
        EXPECT_FALSE(silent.receive(milliseconds{150}));
    }
    fabric.setListener(Transport::Tcp, ListenerMode::Serve);
    Client plain(Client::Kind::Tcp, fabric.address());
    EXPECT_EQ(plain.exchange(message(kVersion, kDirect, 4, {})).bytes.size(), 88u);

    fabric.setListener(Transport::Tls, ListenerMode::FailHandshake);
    EXPECT_THROW(Client(Client::Kind::Tls, fabric.address()), std::runtime_error);
    fabric.setListener(Transport::Tls, ListenerMode::Serve);
    Client secure(Client::Kind::Tls, fabric.address());
    EXPECT_EQ(logIn(secure, kDirect).status(), 0x00);

    fabric.setListener(Transport::Udp, ListenerMode::Silence);
    Client datagrams(Client::Kind::Udp, fabric.address());
    datagrams.send(message(kVersion, kDirect, 2, {}));
    EXPECT_FALSE(datagrams.receive(milliseconds{150}));
}

TEST(SimLinks, ElevenHundredLinksAtOnceAllAnswer) {
    Fabric fabric("127.50.4.5");
    fabric.setLogging(false);
    constexpr int kLinks = 1100;
    // One thread hashes every login in turn: under an emulated processor the last answer comes seconds
    // after the first, in no particular order of the links.
    constexpr milliseconds kAllLoggedIn{60000};
    std::vector<std::unique_ptr<Client>> clients;
    clients.reserve(kLinks);
    for (int i = 0; i < kLinks; ++i)
        clients.push_back(std::make_unique<Client>(Client::Kind::Tcp, fabric.address()));
    for (int i = 0; i < kLinks; ++i) clients[i]->send(login(kDirect, 3, "admin", kPasswordMd5));
    int answered = 0;
    for (auto& client : clients)
        answered += client->receive(kAllLoggedIn) && client->receive(milliseconds{0}) == std::nullopt;
    EXPECT_EQ(answered, kLinks);
    EXPECT_EQ(fabric.gateway().sessionCount(), kLinks);
    EXPECT_EQ(fabric.linkCount(), kLinks);
}

}  // namespace
