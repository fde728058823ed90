#include "raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace zel::simtest {

namespace {

void put32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

uint32_t read32(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | bytes[offset + i];
    return value;
}

Bytes message(uint16_t command, const Addr& dest, uint32_t sequence, const Bytes& body) {
    size_t padded = (body.size() + 3) / 4 * 4;
    Bytes bytes(16 + padded + 4, 0);
    bytes[0] = 0x11;
    bytes[5] = dest[0];
    bytes[6] = dest[1];
    bytes[7] = dest[2];
    bytes[8] = static_cast<uint8_t>(command >> 8);
    bytes[9] = static_cast<uint8_t>(command);
    size_t length = bytes.size() - 16;
    bytes[10] = static_cast<uint8_t>(length >> 8);
    bytes[11] = static_cast<uint8_t>(length);
    put32(bytes, 12, sequence);
    std::copy(body.begin(), body.end(), bytes.begin() + 16);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 < bytes.size(); ++i) sum += bytes[i];
    put32(bytes, bytes.size() - 4, sum);
    return bytes;
}

Bytes login(const Addr& dest, uint32_t sequence, const std::string& user, const std::string& password) {
    Bytes body(140, 0);
    put32(body, 0, 0x502);
    std::copy(user.begin(), user.end(), body.begin() + 12);
    std::copy(password.begin(), password.end(), body.begin() + 76);
    return message(48, dest, sequence, body);
}

Bytes sml(uint16_t command, const Addr& dest, uint32_t sequence, const std::string& text) {
    return message(command, dest, sequence, Bytes(text.begin(), text.end()));
}

bool Reply::checksumOk() const {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 < bytes.size(); ++i) sum += bytes[i];
    return bytes.size() >= 20 && read32(bytes, bytes.size() - 4) == sum;
}

std::string Reply::text() const {
    auto begin = bytes.begin() + 16;
    auto end = std::find(begin, bytes.end() - 4, uint8_t{0});
    return std::string(begin, end);
}

struct Client::Tls {
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    ~Tls() {
        SSL_free(ssl);
        SSL_CTX_free(context);
    }
};

Client::Client(Kind kind, const std::string& address) : kind_(kind) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(kind == Kind::Tls ? 5002 : 5000);
    ::inet_pton(AF_INET, address.c_str(), &sin.sin_addr);
    fd_ = ::socket(AF_INET, kind == Kind::Udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot reach " + address);
    }
    if (kind == Kind::Tls) {
        tls_ = std::make_unique<Tls>();
        tls_->context = SSL_CTX_new(TLS_client_method());
        tls_->ssl = SSL_new(tls_->context);
        SSL_set_fd(tls_->ssl, fd_);
        if (SSL_connect(tls_->ssl) != 1) throw std::runtime_error("TLS handshake failed");
    }
}

Client::~Client() {
    tls_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void Client::send(const Bytes& bytes) {
    if (tls_) {
        SSL_write(tls_->ssl, bytes.data(), static_cast<int>(bytes.size()));
    } else {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
}

bool Client::readMore(milliseconds timeout) {
    if (!(tls_ && SSL_pending(tls_->ssl) > 0)) {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return false;
    }
    uint8_t chunk[4096];
    int got = tls_ ? SSL_read(tls_->ssl, chunk, sizeof chunk)
                   : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
    if (got <= 0) return false;
    buffer_.insert(buffer_.end(), chunk, chunk + got);
    return true;
}

std::optional<Reply> Client::receive(milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (kind_ == Kind::Udp && !buffer_.empty()) {
            Reply reply{buffer_};
            buffer_.clear();
            return reply;
        }
        if (kind_ != Kind::Udp && buffer_.size() >= 12) {
            size_t total = static_cast<size_t>(buffer_[10] << 8 | buffer_[11]) + 16;
            if (buffer_.size() >= total) {
                Reply reply{Bytes(buffer_.begin(), buffer_.begin() + static_cast<long>(total))};
                buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
                return reply;
            }
        }
        auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readMore(left)) return std::nullopt;
    }
}

Reply Client::exchange(const Bytes& request) {
    send(request);
    auto reply = receive();
    if (!reply) throw std::runtime_error("no reply");
    return *reply;
}

Bytes Client::receiveBytes(size_t count, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (buffer_.size() < count) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readMore(left)) break;
    }
    Bytes bytes(buffer_.begin(), buffer_.begin() + static_cast<long>(std::min(count, buffer_.size())));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(bytes.size()));
    return bytes;
}

Reply logIn(Client& client, const Addr& dest, uint32_t sequence) {
    std::string password = client.kind() == Client::Kind::Tls ? "Sim-pass1" : kPasswordMd5;
    return client.exchange(login(dest, sequence, "admin", password));
}

std::string ask(Client& client, uint16_t command, const Addr& dest, const std::string& text,
                uint32_t sequence) {
    return client.exchange(sml(command, dest, sequence, text)).text();
}

bool Client::closedByPeer(milliseconds timeout) {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return false;
    uint8_t byte = 0;
    return ::recv(fd_, &byte, 1, MSG_PEEK) == 0;
}

}  // namespace zel::simtest
