// Logins, the version record, routing through the gateway and the request log, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace {

using namespace zel::simtest;
using ::testing::ElementsAre;
using zel::sim::Fabric;

constexpr Addr kGateway = {0x01, 0x00, 0x00};

struct LoginCase {
    const char* name;
    Client::Kind kind;
    const char* user;
    const char* password;
    uint8_t status;
};

TEST(SimLogin, ChecksThePasswordInTheFormOfTheLink) {
    Fabric fabric("127.50.1.1");
    fabric.gateway().addAccount("guest", "");
    const LoginCase cases[] = {
        {"md5 text on plain", Client::Kind::Tcp, "admin", kPasswordMd5, 0x00},
        {"md5 text with another salt", Client::Kind::Tcp, "admin", "$1$Ab12$jeHOS3EfwvPqD2uxhWaAz1", 0x00},
        {"md5 text of another password", Client::Kind::Tcp, "admin", "$1$t3stSalt$T/Wd9.R7ZwF8uFTH0Gyli1",
         0x0E},
        {"clear password on plain", Client::Kind::Tcp, "admin", "Sim-pass1", 0x0E},
        {"clear password on TLS", Client::Kind::Tls, "admin", "Sim-pass1", 0x00},
        {"md5 text on TLS", Client::Kind::Tls, "admin", kPasswordMd5, 0x0E},
        {"unknown user", Client::Kind::Tcp, "nobody", kPasswordMd5, 0x0E},
        {"empty password, empty field", Client::Kind::Tcp, "guest", "", 0x00},
        {"empty password, a field", Client::Kind::Tcp, "guest", "$1$t3stSalt$", 0x0E},
    };
    uint32_t sequence = 3;
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(c.kind, fabric.address());
        Reply reply = client.exchange(login(kDirect, sequence, c.user, c.password));
        ASSERT_EQ(reply.bytes.size(), 28u);
        EXPECT_TRUE(reply.checksumOk());
        EXPECT_EQ(reply.status(), c.status);
        EXPECT_EQ(reply.command(), kConfig);
        EXPECT_EQ(reply.sequence(), sequence);
        EXPECT_EQ(reply.dest(), kGateway);
        EXPECT_EQ(read32(reply.bytes, 16), 0x502u);
        EXPECT_EQ(fabric.received().back().password, c.password);
        ++sequence;
    }
    EXPECT_EQ(fabric.gateway().loginAttempts(), 9);
}

TEST(SimLogin, SessionLimitAnswersThenAcceptsAndRequestsNeedALogin) {
    Fabric fabric("127.50.1.2");
    fabric.gateway().refuseLogins(2);
    Client client(Client::Kind::Tcp, fabric.address());
    EXPECT_EQ(client.exchange(sml(kQuery, kDirect, 3, "Oper.Switch.MaxPorts")).status(), 0x0F);
    EXPECT_EQ(logIn(client, kDirect, 4).status(), 0x05);
    EXPECT_EQ(logIn(client, kDirect, 5).status(), 0x05);
    EXPECT_EQ(logIn(client, kDirect, 6).status(), 0x00);
    EXPECT_EQ(ask(client, kQuery, kDirect, "Oper.Switch.MaxPorts"), "20#0");
    EXPECT_EQ(fabric.gateway().sessionCount(), 1);
    EXPECT_EQ(ask(client, kSet, kDirect, "Cmd.Switch.CloseSession"), "#0");
    EXPECT_EQ(fabric.gateway().sessionCount(), 0);
    EXPECT_EQ(client.exchange(sml(kQuery, kDirect, 7, "Oper.Switch.MaxPorts")).status(), 0x0F);
}

TEST(SimVersion, RecordCarriesRevisionChassisWwnAndTheRealAddress) {
    Fabric fabric("127.50.1.3");
    fabric.gateway().setRevision(0x06060100);
    fabric.gateway().setChassisType(56);
    Client client(Client::Kind::Tcp, fabric.address());
    Reply reply = client.exchange(message(kVersion, kDirect, 0x01020304, {}));
    const Bytes header = {0x11, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                          0x00, 0x07, 0x00, 0x48, 0x01, 0x02, 0x03, 0x04};
    ASSERT_EQ(reply.bytes.size(), 88u);
    EXPECT_EQ(Bytes(reply.bytes.begin(), reply.bytes.begin() + 16), header);
    EXPECT_EQ(read32(reply.bytes, 20), 0x06060100u);  // flash_revision
    EXPECT_EQ(read32(reply.bytes, 40), 56u);          // chassis_type
    EXPECT_EQ(read32(reply.bytes, 44) & 0xFF, 1u);    // chassis_number: the domain
    const Bytes wwn = {0x10, 0x00, 50, 1, 3, 0x00, 0x00, 0x01};
    EXPECT_EQ(Bytes(reply.bytes.begin() + 60, reply.bytes.begin() + 68), wwn);
    EXPECT_EQ(zel::sim::wwnText(fabric.gateway().wwn()), "1000320103000001");
    EXPECT_TRUE(reply.checksumOk());
}

TEST(SimVersion, AnswersTheUdpProbeFromItsOwnAddress) {
    Fabric fabric("127.50.1.4");
    // A connected datagram socket takes datagrams from the fabric's address and port only.
    Client client(Client::Kind::Udp, fabric.address());
    const Bytes probe = {0x11, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFD, 0x00, 0x07,
                         0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0x19};
    EXPECT_EQ(message(kVersion, kDirect, 2, {}), probe);
    client.send(probe);
    auto reply = client.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.size(), 88u);
    EXPECT_EQ(reply->sequence(), 2u);
    EXPECT_EQ(reply->dest(), kGateway);
    // The same peer then logs in and talks SML in datagrams.
    EXPECT_EQ(logIn(client, kDirect).status(), 0x00);
    EXPECT_EQ(ask(client, kQuery, kDirect, "Oper.Switch.DomainID"), "1#0");
    EXPECT_EQ(fabric.linkCount(), 1);
}

TEST(SimRouting, InbandSwitchesAnswerForThemselvesAndUnknownAddressesAreUnroutable) {
    Fabric fabric("127.50.1.5", 2);
    const Addr second = {0x02, 0x00, 0x00};
    const Addr third = {0x03, 0x00, 0x00};
    Client client(Client::Kind::Tcp, fabric.address());
    ASSERT_EQ(logIn(client, kDirect).status(), 0x00);

    Reply login = logIn(client, second, 4);
    EXPECT_EQ(login.status(), 0x00);
    EXPECT_EQ(login.dest(), second);
    Reply domain = client.exchange(sml(kQuery, second, 5, "Oper.Switch.DomainID"));
    EXPECT_EQ(domain.text(), "2#0");
    EXPECT_EQ(domain.dest(), second);
    // Logged in to the gateway and the second switch, not to the third.
    EXPECT_EQ(client.exchange(sml(kQuery, third, 6, "Oper.Switch.DomainID")).status(), 0x0F);

    Reply lost = client.exchange(sml(kQuery, {0x09, 0x00, 0x00}, 7, "Oper.Switch.DomainID"));
    EXPECT_EQ(lost.status(), 0x0C);
    EXPECT_EQ(lost.dest(), Addr({0x09, 0x00, 0x00}));
    EXPECT_EQ(lost.sequence(), 7u);

    Reply gateway = client.exchange(sml(kQuery, kDirect, 8, "Oper.Switch.DomainID"));
    EXPECT_EQ(gateway.text(), "1#0");
    EXPECT_EQ(gateway.dest(), kGateway);
    EXPECT_THAT(fabric.at(1).commands(), ElementsAre("Oper.Switch.DomainID"));
}

TEST(SimRouting, GatewayListsTheFabricsSwitches) {
    Fabric fabric("127.50.1.6", 2);
    fabric.gateway().set("Oper.Eport.LsdbRecord.3.Hops", "255");
    Client client(Client::Kind::Tcp, fabric.address());
    ASSERT_EQ(logIn(client, kDirect).status(), 0x00);
    EXPECT_EQ(ask(client, kQuery, kDirect,
                  "Oper.Switch.WhoIsPrincipal;Oper.Eport.LsdbRecordList.255;Oper.Eport.LsdbRecord.1.Hops;"
                  "Oper.Eport.LsdbRecord.2.Hops;Oper.Eport.LsdbRecord.3.Hops;Oper.Eport.LsdbRecord.4.Hops"),
              "1000320106000001#0;1,2,3#0;0#0;1#0;255#0;#31");
    EXPECT_EQ(ask(client, kQuery, kDirect,
                  "Oper.Fabric.Entry.2.WWN;Oper.Fabric.Entry.2.NodeID;Oper.Fabric.Entry.2.SymNodeName;"
                  "Oper.Fabric.Entry.2.NodeIPAddress;Oper.Fabric.Entry.7.WWN"),
              "1000320106000002#0;fffc02#0;sim-2#0;0a000002#0;#4");
    fabric.setPrincipal(2);
    EXPECT_EQ(ask(client, kQuery, kDirect, "Oper.Switch.WhoIsPrincipal"), "1000320106000003#0");
}

TEST(SimLog, RecordsEveryMessageAndTheCommandsAsSent) {
    Fabric fabric("127.50.1.7");
    Client client(Client::Kind::Tcp, fabric.address());
    ASSERT_EQ(logIn(client, kDirect).status(), 0x00);
    fabric.clearLog();
    EXPECT_EQ(ask(client, kQuery, kDirect, "Config.System.IPAddress;", 41), "7f320107#0");
    ASSERT_TRUE(fabric.waitFor([&] { return fabric.received().size() == 1; }));
    zel::sim::Received entry = fabric.received().front();
    EXPECT_EQ(entry.command, kQuery);
    EXPECT_EQ(entry.sequence, 41u);
    EXPECT_EQ(entry.dest, (zel::sim::FcAddr{0xFF, 0xFF, 0xFD}));
    EXPECT_EQ(entry.length, 44u);
    EXPECT_EQ(entry.text, "Config.System.IPAddress;");
    EXPECT_EQ(entry.switchIndex, 0);
    EXPECT_THAT(fabric.commands(), ElementsAre("Config.System.IPAddress", ""));
    EXPECT_TRUE(fabric.protocolErrors().empty());
}

}  // namespace
