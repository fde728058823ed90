#include "support/ftp_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zel::test {
namespace {

constexpr int kPeerWaitMs = 10000;  // real time: the peer never reads the library's clock
constexpr uint16_t kFtpPort = 21;

bool readable(int fd, int timeoutMs) {
    if (fd < 0) return false;
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// The stand-in keeps off the standard descriptors, so that a test may close standard input and see
// where the library's own sockets land.
int aboveStdio(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

FtpPeer::FtpPeer(std::string host) : host_(std::move(host)) {
    const sockaddr_storage address = socketAddress(host_, kFtpPort);
    listener_ = aboveStdio(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), socketLength(address)) != 0 ||
        ::listen(listener_, 4) != 0) {
        ADD_FAILURE() << "stand-in cannot listen on " << host_ << ":21: " << std::strerror(errno);
    }
}

FtpPeer::~FtpPeer() {
    finish();
    closeFd(data_);
    closeFd(command_);
    closeFd(listener_);
}

void FtpPeer::play(std::function<void(FtpPeer&)> script) {
    thread_ = std::thread([this, script = std::move(script)] {
        if (!readable(listener_, kPeerWaitMs)) {
            ADD_FAILURE() << "the client never connected to " << host_;
            return;
        }
        command_ = aboveStdio(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        script(*this);
    });
}

void FtpPeer::finish() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> FtpPeer::commands() const {
    std::lock_guard guard(lock_);
    return commands_;
}

void FtpPeer::record(const std::string& line) {
    std::lock_guard guard(lock_);
    commands_.push_back(line);
}

void FtpPeer::send(std::string_view bytes) {
    ::send(command_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FtpPeer::pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string FtpPeer::command() {
    for (;;) {
        const auto end = pending_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            record(line);
            return line;
        }
        if (!readable(command_, kPeerWaitMs)) return "";
        char chunk[512];
        const ssize_t got = ::recv(command_, chunk, sizeof chunk, 0);
        if (got <= 0) return "";
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
}

void FtpPeer::expect(const std::string& verb, std::string_view reply) {
    const std::string line = command();
    EXPECT_EQ(line.substr(0, verb.size()), verb) << "instead: " << line;
    send(reply);
}

bool FtpPeer::approached(int timeoutMs) const {
    return readable(listener_, timeoutMs);
}

bool FtpPeer::clientClosed() {
    if (command_ < 0) return true;
    while (readable(command_, kPeerWaitMs)) {
        char chunk[512];
        const ssize_t got = ::recv(command_, chunk, sizeof chunk, 0);
        if (got <= 0) return true;
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
    return false;
}

void FtpPeer::closeCommand(bool reset) {
    if (reset) {
        const linger abort{1, 0};
        ::setsockopt(command_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    closeFd(command_);
}

void FtpPeer::login() {
    send("220 stand-in ready\r\n");
    expect("USER ", "230 Logged in\r\n");
}

void FtpPeer::acceptPortAndType() {
    const std::string port = command();
    EXPECT_TRUE(port.starts_with("PORT ") || port.starts_with("EPRT ")) << port;
    send("200 PORT command successful\r\n");
    expect("TYPE I", "200 Type set to I\r\n");
}

sockaddr_storage FtpPeer::dataTarget() const {
    const std::vector<std::string> seen = commands();
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
        unsigned h1 = 0, h2 = 0, h3 = 0, h4 = 0, p1 = 0, p2 = 0;
        if (std::sscanf(it->c_str(), "PORT %u,%u,%u,%u,%u,%u", &h1, &h2, &h3, &h4, &p1, &p2) == 6) {
            const std::string host = std::to_string(h1) + "." + std::to_string(h2) + "." +
                                     std::to_string(h3) + "." + std::to_string(h4);
            return socketAddress(host, static_cast<uint16_t>(p1 * 256 + p2));
        }
        char host[64] = {};
        unsigned port = 0;
        if (std::sscanf(it->c_str(), "EPRT |2|%63[^|]|%u|", host, &port) == 2) {
            return socketAddress(host, static_cast<uint16_t>(port));
        }
    }
    ADD_FAILURE() << "no PORT or EPRT seen";
    return {};
}

void FtpPeer::connectData(const std::string& from, int receiveBuffer) {
    const sockaddr_storage target = dataTarget();
    const sockaddr_storage source = socketAddress(from.empty() ? host_ : from, 0);
    closeFd(data_);
    data_ = aboveStdio(::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (receiveBuffer > 0) ::setsockopt(data_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (::bind(data_, reinterpret_cast<const sockaddr*>(&source), socketLength(source)) != 0 ||
        ::connect(data_, reinterpret_cast<const sockaddr*>(&target), socketLength(target)) != 0) {
        ADD_FAILURE() << "data connection failed: " << std::strerror(errno);
    }
}

void FtpPeer::narrowClientSendBuffer(int bytes) {
    sockaddr_storage ours{};
    socklen_t length = sizeof ours;
    ::getsockname(data_, reinterpret_cast<sockaddr*>(&ours), &length);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerWaitMs);
    while (std::chrono::steady_clock::now() < limit) {  // until the client has accepted
        for (int fd = 3; fd < 4096; ++fd) {
            sockaddr_storage theirs{};
            length = sizeof theirs;
            if (fd == data_ || ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &length) != 0)
                continue;
            if (length == socketLength(ours) && std::memcmp(&theirs, &ours, length) == 0) {
                ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
                return;
            }
        }
        pause(1);
    }
    ADD_FAILURE() << "the client never accepted the data connection";
}

void FtpPeer::sendData(std::string_view bytes) {
    ::send(data_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string FtpPeer::receiveData() {
    std::string received;
    while (readable(data_, kPeerWaitMs)) {
        char chunk[4096];
        const ssize_t got = ::recv(data_, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        received.append(chunk, static_cast<std::size_t>(got));
    }
    return received;
}

void FtpPeer::closeData() {
    closeFd(data_);
}

bool FtpPeer::dataClosedByClient() {
    while (readable(data_, kPeerWaitMs)) {
        char chunk[4096];
        if (::recv(data_, chunk, sizeof chunk, 0) <= 0) return true;
    }
    return false;
}

}  // namespace zel::test
