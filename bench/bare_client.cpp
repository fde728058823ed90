/*
 * Speaks the switch's message format over one blocking TCP socket, on the caller's own thread. The
 * constructor connects, logs in and takes the destination address out of the login reply; query()
 * then handles one request and its reply at a time. Both go through exchange(), which frames the
 * body with message(), sends it and reads until the reply with the same sequence number is
 * complete. Bytes received beyond that reply stay in buffer_ for the next call, and no lock guards
 * this state, so one thread at a time may use a client.
 */
#include "bare_client.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zel::bench {

namespace {

constexpr uint16_t kPort = 5000;
constexpr uint16_t kVersionWord = 0x1100;
constexpr uint16_t kCmdConfig = 48;
constexpr uint16_t kCmdQuery = 0x400;
constexpr uint32_t kSubLogin = 0x502;
constexpr size_t kHeaderSize = 16;
constexpr size_t kChecksumSize = 4;
constexpr size_t kLoginBody = 140;
constexpr size_t kLoginUser = 12;  // offsets in the login body
constexpr size_t kLoginPassword = 76;
constexpr size_t kLoginReplyStatus = kHeaderSize + 5;
constexpr size_t kMaxRequestText = 1396;
constexpr int kReplyTimeoutMs = 10000;
constexpr char kMd5Setting[] = "$1$benchslt";

void put16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

void put32(uint8_t* p, uint32_t value) {
    // Highest byte first, whatever the host's byte order: 0x502 goes out as 00 00 05 02.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Header, body padded with zero bytes to a multiple of four, and the byte sum of all that.
Bytes message(uint16_t command, const std::array<uint8_t, 3>& dest, uint32_t sequence, const Bytes& body) {
    // Padding and the header bytes not set below stay zero. A 21-byte body is padded to 24, which
    // makes 16 + 24 + 4 = 44 bytes.
    Bytes bytes(kHeaderSize + (body.size() + 3) / 4 * 4 + kChecksumSize, 0);
    put16(bytes.data(), kVersionWord);
    std::copy(dest.begin(), dest.end(), bytes.begin() + 5);
    put16(bytes.data() + 8, command);
    // The length field leaves out the header but counts padding and checksum: 144 for the 140-byte
    // login body.
    put16(bytes.data() + 10, static_cast<uint16_t>(bytes.size() - kHeaderSize));
    put32(bytes.data() + 12, sequence);
    std::copy(body.begin(), body.end(), bytes.begin() + kHeaderSize);
    uint32_t sum = 0;
    for (size_t i = 0; i + kChecksumSize < bytes.size(); ++i) sum += bytes[i];
    put32(bytes.data() + bytes.size() - kChecksumSize, sum);
    return bytes;
}

// A plain link carries the password's MD5-crypt text; the switch takes the salt from it.
std::string md5Crypt(const std::string& password) {
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_r(password.c_str(), kMd5Setting, data.get());
    // crypt_r reports failure as null or as a text starting with '*', depending on the library, so
    // both are tested.
    if (hash == nullptr || hash[0] == '*') throw std::runtime_error("MD5-crypt is not available");
    return hash;
}

}  // namespace

BareClient::BareClient(const std::string& address, const std::string& user, const std::string& password) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(kPort);
    if (::inet_pton(AF_INET, address.c_str(), &sin.sin_addr) != 1) throw std::runtime_error("bad address");
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot reach " + address);
    }
    Bytes body(kLoginBody, 0);
    put32(body.data(), kSubLogin);
    std::string hash = md5Crypt(password);
    std::copy(user.begin(), user.end(), body.begin() + kLoginUser);
    std::copy(hash.begin(), hash.end(), body.begin() + kLoginPassword);
    Bytes reply = exchange(kCmdConfig, body);
    // exchange() returns at least 20 bytes, so reply[2] exists; the status at offset 21 may not,
    // hence the size test before it is read.
    if (reply[2] != 0 || reply.size() <= kLoginReplyStatus || reply[kLoginReplyStatus] != 0) {
        ::close(fd_);
        throw std::runtime_error("login refused");
    }
    // The switch answers with its own address; later requests go to it, as the library's do.
    std::copy(reply.begin() + 5, reply.begin() + 8, dest_.begin());
}

BareClient::~BareClient() {
    if (fd_ >= 0) ::close(fd_);
}

std::string BareClient::query(const std::string& text) {
    Bytes reply = exchange(kCmdQuery, Bytes(text.begin(), text.end()));
    auto begin = reply.begin() + kHeaderSize;
    // The text ends at its first zero byte, or at the checksum when no padding follows it.
    return std::string(begin, std::find(begin, reply.end() - kChecksumSize, uint8_t{0}));
}

Bytes BareClient::exchange(uint16_t command, const Bytes& body) {
    // The login takes number 3, the first query 4. The number is used up even when the exchange
    // throws.
    const uint32_t sequence = sequence_++;
    Bytes request = message(command, dest_, sequence, body);
    // MSG_NOSIGNAL turns a closed link into an error return instead of a SIGPIPE that would end
    // the process. A partial send counts as failure too.
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        throw std::runtime_error("send failed");
    }
    for (;;) {
        while (buffer_.size() >= kHeaderSize) {
            const size_t total = kHeaderSize + (static_cast<size_t>(buffer_[10]) << 8 | buffer_[11]);
            // Room for the checksum is required here because query() steps back four bytes from
            // the end of the reply.
            if (total < kHeaderSize + kChecksumSize) throw std::runtime_error("malformed reply");
            // The message is still incomplete: leave the inner loop to receive more and test
            // again.
            if (buffer_.size() < total) break;
            Bytes reply(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
            // Anything else (a notification) is not what this client waits for.
            if (get32(reply.data() + 12) == sequence) return reply;
        }
        receiveSome();
    }
}

void BareClient::receiveSome() {
    pollfd entry{fd_, POLLIN, 0};
    // The ten seconds apply to each wait, not to the whole exchange, so a notification that
    // arrives starts them afresh.
    if (::poll(&entry, 1, kReplyTimeoutMs) <= 0) throw std::runtime_error("no reply");
    uint8_t chunk[8192];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) throw std::runtime_error("link closed");
    buffer_.insert(buffer_.end(), chunk, chunk + got);
}

// With 20-character keys, the first takes 20 characters and each later one 21, so 66 keys fill
// 1385 and the next starts a new text. A key longer than the limit is not split but gets a text of
// its own.
std::vector<std::string> packQueries(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    std::string text;
    for (const std::string& key : keys) {
        // A message's text holds at most 1396 characters, the ';' before a key included.
        if (!text.empty() && text.size() + key.size() + 1 > kMaxRequestText) {
            // A moved-from string has no specified content, so it is cleared before the next key
            // is added.
            texts.push_back(std::move(text));
            text.clear();
        }
        if (!text.empty()) text += ';';
        text += key;
    }
    if (!text.empty()) texts.push_back(std::move(text));
    return texts;
}

}  // namespace zel::bench
