#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"
#include "zel_settings.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;
using zel::sim::kPassword;
using zel::sim::kUser;
using zel::sim::ListenerMode;
using zel::sim::Transport;

class Transports : public zel::test::FabricTest {
  protected:
    std::string loginPassword() const {
        std::string password;
        for (const auto& message : fabric.received()) {
            if (message.command == 48 && message.subCommand == 0x502) password = message.password;
        }
        return password;
    }

    void initializeTls() {
        const std::string seed = dir.file("seed");
        zel::test::writeFile(seed, std::string(1024, 'r'));
        ZEL_LIB_INITSSL_T options{const_cast<char*>(seed.c_str())};
        ASSERT_EQ(zel_libInitializeSSL(&options), ZEL_SUCCESS);
    }

    zel::test::TempDir dir;
};

TEST_F(Transports, UdpWhenNeitherStreamAnswers) {
    fabric.setListener(Transport::Tcp, ListenerMode::Refuse);
    fabric.setListener(Transport::Tls, ListenerMode::Refuse);
    connect();
    ASSERT_NE(handle, nullptr);
    fabric.gateway().set("Oper.Switch.Colour", "Ochre");
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Ochre");
    zel_libFreeMemory(value);
    EXPECT_THAT(loginPassword(), StartsWith("$1$"));
}

struct Checked {
    std::string address;
    std::string certificate;
    int answer = 1;
};

Checked* checked = nullptr;

int checkCertificate(char* address, char* certificate) {
    checked->address = address;
    checked->certificate = certificate;
    return checked->answer;
}

TEST_F(Transports, TlsSendsThePasswordAsTypedAndAsksTheCallback) {
    initializeTls();
    Checked seen;
    checked = &seen;
    ASSERT_EQ(
        zel_SSLConnect(fabric.address().c_str(), kUser, kPassword, checkCertificate, ZEL_FALSE, &handle),
        ZEL_SUCCESS);
    EXPECT_EQ(loginPassword(), kPassword);
    EXPECT_EQ(seen.address, fabric.address());
    EXPECT_THAT(seen.certificate, HasSubstr("BEGIN CERTIFICATE"));
    disconnect();

    seen.answer = 0;
    ZEL_SWITCH_HANDLE_T refused = nullptr;
    EXPECT_EQ(
        zel_SSLConnect(fabric.address().c_str(), kUser, kPassword, checkCertificate, ZEL_FALSE, &refused),
        ZEL_ERR_SSL_NEGOTIATION);
    EXPECT_EQ(refused, nullptr);
    checked = nullptr;
}

// A TLS link that allows plain text may come back on the plain port; its login then carries the hash.
TEST_F(Transports, AReconnectOverPlainLogsInWithTheHash) {
    initializeTls();
    zel::test::FastClock fast(10);
    fabric.setPingPeriod(500ms);
    fabric.setListener(Transport::Tcp, ListenerMode::Refuse);
    Checked seen;
    checked = &seen;
    ASSERT_EQ(zel_SSLConnect(fabric.address().c_str(), kUser, kPassword, checkCertificate, ZEL_TRUE, &handle),
              ZEL_SUCCESS);
    EXPECT_EQ(loginPassword(), kPassword);
    fabric.setListener(Transport::Tls, ListenerMode::Refuse);
    fabric.setListener(Transport::Tcp, ListenerMode::Serve);
    fabric.clearLog();
    fabric.closeLinks();
    ASSERT_TRUE(fabric.waitFor([&] { return !loginPassword().empty(); }, 10000ms));
    EXPECT_THAT(loginPassword(), StartsWith(std::string("$1$") + zel::settings::kMd5Salt + "$"));
    for (const auto& message : fabric.received()) {
        if (message.command == 48 && message.subCommand == 0x502) {
            EXPECT_EQ(message.transport, Transport::Tcp);
        }
    }
    ASSERT_TRUE(zel::test::eventually([&] { return zel_connCheckStatus(handle) == ZEL_SUCCESS; }));
    checked = nullptr;
}

// Over TLS the login carries the password itself, which must leave room in its 64-byte field.
TEST_F(Transports, ATlsPasswordTooLongForTheLoginIsRefusedBeforeSending) {
    initializeTls();
    Checked seen;
    checked = &seen;
    ASSERT_EQ(
        zel_SSLConnect(fabric.address().c_str(), kUser, kPassword, checkCertificate, ZEL_FALSE, &handle),
        ZEL_SUCCESS);
    checked = nullptr;
    ZEL_COMAGENT_T* agent = handle->session->agent;
    ZEL_SESSION_T* session = nullptr;
    ASSERT_EQ(zel_sessionCreate(&session), ZEL_SUCCESS);
    ASSERT_EQ(zel_agentAddSession(agent, session), ZEL_SUCCESS);
    fabric.clearLog();
    const std::string password(64, 'p');
    EXPECT_EQ(zel_sessionOpenOB(session, kUser, password.c_str()), ZEL_ERR_INVALID_PARAMETER);
    // The handle's own keep-alives may pass meanwhile; no login does.
    for (const zel::sim::Received& received : fabric.received()) {
        EXPECT_FALSE(received.command == 48 && received.subCommand == 0x502) << "a login went out";
    }
    EXPECT_EQ(zel_agentDeleteSession(agent, session), ZEL_SUCCESS);
}

TEST_F(Transports, NothingAnsweringIsNoSwitch) {
    zel::test::FastClock fast(20);
    fabric.setListener(Transport::Tcp, ListenerMode::Refuse);
    fabric.setListener(Transport::Tls, ListenerMode::Refuse);
    fabric.setListener(Transport::Udp, ListenerMode::Silence);
    ZEL_SWITCH_HANDLE_T none = nullptr;
    EXPECT_EQ(zel_IPConnect(fabric.address().c_str(), kUser, kPassword, &none), ZEL_ERR_NO_SWITCH_AT_ADDR);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
