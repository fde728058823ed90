// IP contexts over IPv6 and by host name, in a network namespace of their own, where ::1 and 127.0.0.1
// belong to this suite alone.
#include <gtest/gtest.h>

#include <string>

#include "support/ip_context.h"
#include "support/switch_peer.h"
#include "support/zel_test.h"
#include "tls/zel_ssl.h"

namespace {

using namespace zel::test;

// Opens contexts to a SwitchPeer on the loopback addresses and checks what the context then holds:
// numeric host text, address family, port and TLS session. Traffic is exchanged where the path
// over IPv6 differs from IPv4. The certificate callback records the address it is given in this
// global, which the TLS test reads after the open has returned.
std::string seenAddress;

int acceptAndRecord(char* address, char* /*certificate*/) {
    seenAddress = address;
    // 1 accepts the peer; the test relies on this for its successful open.
    return 1;
}

class OwnNetwork : public ::testing::Test {
  protected:
    void SetUp() override { startTls(); }
    void TearDown() override { zel_sslFinalize(); }
};

TEST_F(OwnNetwork, StreamCarriesOnlyFamilyPortAndAddress) {
    SwitchPeer peer("::1");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("::1", ZEL_IP_ENC_PLAIN, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    const ZEL_IP_CONTEXT_T& context = *opened.context;
    EXPECT_STREQ(context.host, "::1");
    ASSERT_EQ(context.sin_remote.ss_family, AF_INET6);
    const auto* remote = reinterpret_cast<const sockaddr_in6*>(&context.sin_remote);
    // An IPv6 socket address has these two fields besides port and address; they must stay zero.
    EXPECT_EQ(remote->sin6_flowinfo, 0u);
    EXPECT_EQ(remote->sin6_scope_id, 0u);
    EXPECT_EQ(remotePort(context), 5000);
    EXPECT_EQ(context.sin_local.ss_family, AF_INET6);
    EXPECT_EQ(zel_ipSendData(opened.context.get(), "v6", 2), 2);
    EXPECT_TRUE(peer.waitReceived(Channel::kTcp, 2));
}

TEST_F(OwnNetwork, ProbeAnsweredOverIpv6) {
    SwitchPeer peer("::1");
    peer.udp(Probe::kAnswer);
    Opened opened = openContext("::1", ZEL_IP_ENC_PLAIN);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_EQ(opened.context->socket_type, ZEL_IP_SOCKET_DATAGRAM);

    const std::string event = utilMessage(0x402, 4, "Notify.Switch.OperChange");
    peer.send(Channel::kUdp, event);
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    // The event must be waiting before the receive below, which is expected to return the whole
    // datagram.
    ASSERT_EQ(zel_ipSelect(opened.context.get(), 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    char buffer[256];
    EXPECT_EQ(zel_ipRecvData(opened.context.get(), buffer, sizeof buffer), static_cast<int>(event.size()));
}

TEST_F(OwnNetwork, TlsCallbackSeesTheIpv6Peer) {
    SwitchPeer peer("::1");
    peer.tls(Listen::kAccept);
    Opened opened = openContext("::1", ZEL_IP_ENC_TLS, false, acceptAndRecord);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    EXPECT_NE(opened.context->ssl_context, nullptr);
    EXPECT_EQ(seenAddress, "::1");
}

TEST_F(OwnNetwork, HostNameBecomesNumericText) {
    SwitchPeer peer("127.0.0.1");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("localhost", ZEL_IP_ENC_PLAIN, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    // The context keeps the resolved address, not the name it was opened with.
    EXPECT_STREQ(opened.context->host, "127.0.0.1");
}

}  // namespace
