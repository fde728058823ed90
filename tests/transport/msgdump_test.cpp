// The level-4 dump: one dump per util message, with the login password and SML secrets shown as '*'.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/ip_context.h"
#include "support/switch_peer.h"
#include "support/zel_test.h"
#include "transport/zel_msgdump.h"

namespace {

using namespace zel::test;
using zel::net::Direction;
using zel::net::MessageDump;

// One dump as the trace shows it, its bytes read back from the hexadecimal column.
struct Dump {
    bool incoming;
    std::string bytes;
    std::string text;  // the text column, all rows
};

std::vector<Dump> dumpsIn(const TraceCapture& trace) {
    static const std::regex row(R"(^\S+ (I<|O>) (\d{4,}) (.{72})(.*)$)");
    std::vector<Dump> dumps;
    for (const std::string& line : trace.lines()) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        if (std::stoi(match[2]) == 0) dumps.push_back(Dump{match[1] == "I<", {}, {}});
        const std::string hex = match[3];
        for (std::size_t i = 0; i + 1 < hex.size(); ++i) {
            if (hex[i] == ' ') continue;
            dumps.back().bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            ++i;
        }
        dumps.back().text += match[4];
    }
    return dumps;
}

std::string masked(std::string message, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < message.size(); ++i) message[i] = '*';
    return message;
}

// The body of a message: from the end of the header to the checksum.
std::string maskedBody(const std::string& message) {
    return masked(message, 16, message.size() - 4);
}

std::string field(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, '\0');
    return out;
}

// A login request of 160 bytes: sub-command 0x502, address, port, flags, user name, password.
std::string login(const std::string& user, const std::string& password) {
    const std::string body =
        std::string("\x00\x00\x05\x02", 4) + std::string(8, '\0') + field(user, 64) + field(password, 64);
    return utilMessage(48, 3, body);
}

std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(MessageDump, LoginShowsStarsForItsPasswordOnly) {
    TraceCapture trace(ZEL_TRACE_MSGS);
    const std::string request = login("admin", "$1$saltsalt$hashhashhashhashhashha");
    ASSERT_EQ(request.size(), 160u);
    MessageDump dump;
    dump.stream(Direction::kOutgoing, bytesOf(request));

    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_FALSE(dumps[0].incoming);
    EXPECT_EQ(dumps[0].bytes, masked(request, 92, 156));
    EXPECT_NE(dumps[0].text.find("admin"), std::string::npos);
    EXPECT_NE(dumps[0].text.find(std::string(32, '*')), std::string::npos);
    EXPECT_FALSE(trace.has("hashhash"));
}

TEST(MessageDump, SecretKeysMaskTheRequestAndItsReply) {
    // The password, shared-secret and community keys of the user, RADIUS and SNMP services.
    const char* commands[] = {"Cmd.Switch.AddUser.ops.$1$saltsalt$hash.Admin",
                              "Cmd.Switch.OldPassword.ops.$1$old",
                              "Cmd.Switch.NewPassword.ops.$1$new",
                              "Config.Radius.Server.1.Secret.s3cr3t",
                              "Config.Radius.Server.1.SecretSecondary.s3",
                              "Config.Snmp.ReadComm.public",
                              "Config.Snmp.WriteComm.private",
                              "Config.Snmp.TrapComm.traps",
                              "Default.Snmp.ReadComm"};
    uint32_t sequence = 100;
    for (const char* command : commands) {
        TraceCapture trace(ZEL_TRACE_MSGS);
        MessageDump dump;
        const std::string request = utilMessage(0x401, sequence, command);
        const std::string other = utilMessage(0x400, sequence + 1, "Oper.Switch.SwVersion.0");
        const std::string reply = utilMessage(0x401, sequence, "public");
        const std::string otherReply = utilMessage(0x400, sequence + 1, "4.4.0.4");
        dump.stream(Direction::kOutgoing, bytesOf(request + other));
        dump.stream(Direction::kIncoming, bytesOf(otherReply + reply));

        const auto dumps = dumpsIn(trace);
        ASSERT_EQ(dumps.size(), 4u) << command;
        EXPECT_EQ(dumps[0].bytes, maskedBody(request)) << command;
        EXPECT_EQ(dumps[1].bytes, other) << command;
        EXPECT_EQ(dumps[2].bytes, otherReply) << command;
        EXPECT_EQ(dumps[3].bytes, maskedBody(reply)) << command;
        sequence += 10;
    }
}

TEST(MessageDump, SeveralMessagesInOneBufferAndBytesBetweenThem) {
    TraceCapture trace(ZEL_TRACE_MSGS);
    const std::string query = utilMessage(0x400, 7, "Oper.Switch.SwVersion.0");
    const std::string request = login("ops", "clear text over TLS");
    MessageDump dump;
    const std::string stray("\x11\x00zz", 4);  // a version word with no message behind it
    dump.stream(Direction::kOutgoing, bytesOf("garbage!" + query + stray + request));

    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].bytes, "garbage!");
    EXPECT_EQ(dumps[1].bytes, query);
    EXPECT_EQ(dumps[2].bytes, stray);
    EXPECT_EQ(dumps[3].bytes, masked(request, 92, 156));
}

TEST(MessageDump, MessageInPiecesIsDumpedOnceWhole) {
    TraceCapture trace(ZEL_TRACE_MSGS);
    MessageDump dump;
    const std::string request = utilMessage(0x401, 31, "Cmd.Switch.NewPassword.ops.$1$new");
    const std::string reply = utilMessage(0x401, 31, "Success, and something secret");
    const std::string next = utilMessage(0x402, 32, "Notify.Switch.OperChange");
    dump.stream(Direction::kOutgoing, bytesOf(request));

    const std::string incoming = reply + next;
    dump.stream(Direction::kIncoming, bytesOf(incoming.substr(0, 1)));
    dump.stream(Direction::kIncoming, bytesOf(incoming.substr(1, 20)));
    EXPECT_EQ(dumpsIn(trace).size(), 1u);  // the request only
    dump.stream(Direction::kIncoming, bytesOf(incoming.substr(21, reply.size() - 21 + 3)));
    auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[1].incoming);
    EXPECT_EQ(dumps[1].bytes, maskedBody(reply));
    dump.stream(Direction::kIncoming, bytesOf(incoming.substr(reply.size() + 3)));
    dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[2].bytes, next);

    // A login fed one byte at a time: one dump, masked.
    const std::string request2 = login("ops", "one byte at a time");
    for (const char c : request2) dump.stream(Direction::kOutgoing, bytesOf(std::string(1, c)));
    dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[3].bytes, masked(request2, 92, 156));
}

TEST(MessageDump, MarkedSequenceNumberNeedsNoKey) {
    TraceCapture trace(ZEL_TRACE_MSGS);
    MessageDump dump;
    dump.markSecret(44);
    const std::string request = utilMessage(0x401, 44, "Cmd.Switch.Unlock.hunter2");
    const std::string reply = utilMessage(0x401, 44, "hunter2 accepted");
    dump.stream(Direction::kOutgoing, bytesOf(request));
    dump.stream(Direction::kIncoming, bytesOf(reply));
    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].bytes, maskedBody(request));
    EXPECT_EQ(dumps[1].bytes, maskedBody(reply));
    EXPECT_FALSE(trace.has("hunter2"));
}

TEST(MessageDump, SecretsAreFollowedBelowTheDumpLevel) {
    TraceCapture trace(ZEL_TRACE_INFO);
    MessageDump dump;
    const std::string request = utilMessage(0x400, 61, "Config.Snmp.ReadComm");
    const std::string reply = utilMessage(0x400, 61, "public");
    const std::string request2 = login("ops", "half before, half after");
    dump.stream(Direction::kOutgoing, bytesOf(request + request2.substr(0, 100)));
    EXPECT_TRUE(dumpsIn(trace).empty());

    zel_traceSetLevel(ZEL_TRACE_MSGS);
    dump.stream(Direction::kOutgoing, bytesOf(request2.substr(100)));
    dump.stream(Direction::kIncoming, bytesOf(reply));
    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].bytes, masked(request2, 92, 156));
    EXPECT_EQ(dumps[1].bytes, maskedBody(reply));
}

TEST(MessageDump, UnfinishedMessagesAreMaskedAsFarAsTheyGo) {
    TraceCapture trace(ZEL_TRACE_MSGS);
    MessageDump dump;
    const std::string request = login("ops", "cut short by the end of the stream");
    dump.stream(Direction::kOutgoing, bytesOf(request.substr(0, 120)));
    dump.endStreams();

    // A datagram stands alone: two messages and the start of a third that never completes.
    const std::string first = utilMessage(0x400, 5, "Oper.Switch.SwVersion.0");
    const std::string second = utilMessage(0x401, 6, "Cmd.Switch.AddUser.ops.$1$hash");
    dump.datagram(Direction::kIncoming, bytesOf(first + second + request.substr(0, 100)));
    dump.datagram(Direction::kIncoming, bytesOf("no message in here"));

    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0].bytes, masked(request.substr(0, 120), 92, 156));
    EXPECT_EQ(dumps[1].bytes, first);
    EXPECT_EQ(dumps[2].bytes, maskedBody(second));
    EXPECT_EQ(dumps[3].bytes, masked(request.substr(0, 100), 92, 156));
    EXPECT_EQ(dumps[4].bytes, "no message in here");  // not joined to the cut message before it
}

// ---- through the transport

TEST(MessageDump, TransportDumpsEachMessageAndSendsTheBytesUnchanged) {
    SwitchPeer peer("127.30.4.1");
    peer.tcp(Listen::kAccept);
    Opened opened = openContext("127.30.4.1", ZEL_IP_ENC_PLAIN, true);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();
    TraceCapture trace(ZEL_TRACE_MSGS);

    const std::string request = login("ops", "$1$saltsalt$passwordhash");
    const std::string secret = utilMessage(0x401, 9, "Cmd.Switch.OldPassword.ops.$1$saltsalt$oldhash");
    const std::string marked = utilMessage(0x401, 10, "Cmd.Switch.Special.value");
    zel::ip::markSecret(context, 10);
    const std::string out = request + secret + marked;
    ASSERT_EQ(zel_ipSendData(context, out.data(), static_cast<int>(out.size())),
              static_cast<int>(out.size()));
    ASSERT_TRUE(peer.waitReceived(Channel::kTcp, out.size()));
    EXPECT_EQ(peer.received(Channel::kTcp), out);  // the wire carries the secrets unchanged

    const std::string reply = utilMessage(0x401, 9, "Success");
    char buffer[2048];
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    std::size_t got = 0;
    for (const std::string& piece : {reply.substr(0, 10), reply.substr(10)}) {
        peer.send(Channel::kTcp, piece);
        for (std::size_t want = got + piece.size(); got < want;) {
            ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
            const int n = zel_ipRecvData(context, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            got += static_cast<std::size_t>(n);
        }
    }

    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].bytes, masked(request, 92, 156));
    EXPECT_EQ(dumps[1].bytes, maskedBody(secret));
    EXPECT_EQ(dumps[2].bytes, maskedBody(marked));
    EXPECT_TRUE(dumps[3].incoming);
    EXPECT_EQ(dumps[3].bytes, maskedBody(reply));
    EXPECT_FALSE(trace.has("passwordhash"));
}

TEST(MessageDump, DatagramContextDumpsEachDatagram) {
    SwitchPeer peer("127.30.4.2");
    peer.udp(Probe::kAnswer);
    TraceCapture trace(ZEL_TRACE_MSGS);
    Opened opened = openContext("127.30.4.2", ZEL_IP_ENC_PLAIN);
    ASSERT_EQ(opened.rc, ZEL_SUCCESS);
    ZEL_IP_CONTEXT_T* context = opened.context.get();

    const std::string secret = utilMessage(0x400, 12, "Config.Snmp.WriteComm");
    ASSERT_EQ(zel_ipSendData(context, secret.data(), static_cast<int>(secret.size())),
              static_cast<int>(secret.size()));
    const std::string reply = utilMessage(0x400, 12, "private");
    peer.send(Channel::kUdp, reply);
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    ASSERT_EQ(zel_ipSelect(context, 2000, &readable, nullptr, nullptr), ZEL_SUCCESS);
    char buffer[2048];
    ASSERT_EQ(zel_ipRecvData(context, buffer, sizeof buffer), static_cast<int>(reply.size()));

    const auto dumps = dumpsIn(trace);
    ASSERT_EQ(dumps.size(), 4u);  // the probe, its answer, the request and its reply
    EXPECT_FALSE(dumps[0].incoming);
    EXPECT_EQ(dumps[0].bytes.size(), 20u);
    EXPECT_TRUE(dumps[1].incoming);
    EXPECT_EQ(dumps[2].bytes, maskedBody(secret));
    EXPECT_EQ(dumps[3].bytes, maskedBody(reply));
    EXPECT_FALSE(trace.has("private"));
}

}  // namespace
