/*
 * Binds the three listening sockets, closes them and binds them again as the transports' modes
 * change. The constructor goes through open() for TCP, TLS and UDP in turn; open() picks the port
 * and socket type, and bindSocket returns an owned descriptor that is moved into the transport's
 * slot. Because Fd closes what it owns, a constructor that throws part-way leaves no socket open.
 */
#include "sim/listener.h"

#include <arpa/inet.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zel::sim {

namespace {

constexpr int kBacklog = 4096;

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
    // Without this test a self-move would close the descriptor the object is meant to keep.
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Fd bindSocket(const in_addr& address, uint16_t port, int type) {
    Fd fd(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) throw std::runtime_error(std::string("simulated switch: socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr = address;
    // A datagram socket is ready once bound, so listen() is skipped for it. On failure the
    // exception's unwinding destroys fd and closes the socket.
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 ||
        (type == SOCK_STREAM && ::listen(fd.get(), kBacklog) != 0)) {
        char text[INET_ADDRSTRLEN] = "?";
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        throw std::runtime_error(std::string("simulated switch: cannot listen on ") + text + ":" +
                                 std::to_string(port) + ": " + std::strerror(errno));
    }
    return fd;
}

Listeners::Listeners(const in_addr& address) : address_(address) {
    open(Transport::Tcp);
    open(Transport::Tls);
    open(Transport::Udp);
}

void Listeners::open(Transport transport) {
    uint16_t port = transport == Transport::Tls ? kTlsPort : kPlainPort;
    int type = transport == Transport::Udp ? SOCK_DGRAM : SOCK_STREAM;
    sockets_[index(transport)] = bindSocket(address_, port, type);
}

void Listeners::setMode(Transport transport, ListenerMode mode) {
    Fd& socket = sockets_[index(transport)];
    if (mode == ListenerMode::Refuse) {
        socket.reset();
    } else if (!socket) {
        // open() can throw, and the mode below is then left as it was.
        open(transport);
    }
    modes_[index(transport)] = mode;
}

void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace zel::sim
