// Descriptors, addresses, waits and error texts of the sockets beneath the IP context and FTP.
#include "transport/zel_socket.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "foundation/zel_clock.h"
#include "foundation/zel_trace.h"

namespace zel::net {
namespace {

std::atomic<int> socketCount{0};
std::atomic<bool> socketsInitialized{false};

}  // namespace

int zel_ipInitializeSockets() {
    socketsInitialized.store(true);
    return 0;
}

int zel_ipFinalizeSockets() {
    socketsInitialized.store(false);
    int count = socketCount.load();
    while (count < 1 && !socketCount.compare_exchange_weak(count, 0)) {
    }
    return 0;
}

void noteOpened() {
    socketCount.fetch_add(1);
}
void noteClosed() {
    socketCount.fetch_sub(1);
}
int openSockets() {
    return socketCount.load();
}

int Socket::reset(int fd) {
    const int rc = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = fd;
    return rc;
}

int moveOffZero(int fd) {
    if (fd != 0) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

int openSocket(int family, int type) {
    const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    return moveOffZero(fd);
}

bool setBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted) == 0;
}

socklen_t Address::length() const {
    return family() == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

uint16_t Address::port() const {
    if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
}

void Address::setPort(uint16_t port) {
    if (family() == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = htons(port);
    } else {
        reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
    }
}

bool Address::sameHost(const Address& other) const {
    if (family() != other.family()) return false;
    if (family() == AF_INET) {
        return std::memcmp(&reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr,
                           &reinterpret_cast<const sockaddr_in*>(&other.storage)->sin_addr,
                           sizeof(in_addr)) == 0;
    }
    if (family() == AF_INET6) {
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(&other.storage)->sin6_addr,
                           sizeof(in6_addr)) == 0;
    }
    return false;
}

Address Address::clean() const {
    Address copy;
    copy.storage.ss_family = storage.ss_family;
    if (family() == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&copy.storage)->sin_addr =
            reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr;
    } else if (family() == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&copy.storage)->sin6_addr =
            reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr;
    }
    copy.setPort(port());
    return copy;
}

int wait(std::span<pollfd> fds, int timeoutMs) {
    timespec span{};
    timespec* limit = nullptr;
    if (timeoutMs >= 0) {
        span = clock::toTimespec(clock::toReal(std::chrono::milliseconds(timeoutMs)));
        limit = &span;
    }
    for (auto& entry : fds) entry.revents = 0;
    return ::ppoll(fds.data(), fds.size(), limit, nullptr);
}

Ready readiness(const pollfd& entry) {
    const bool broken = (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    return Ready{(entry.revents & POLLIN) != 0 || broken, (entry.revents & POLLOUT) != 0 || broken,
                 (entry.revents & POLLPRI) != 0};
}

int waitOne(int fd, bool read, bool write, bool except, int timeoutMs, Ready& ready) {
    pollfd entry{fd, static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0) | (except ? POLLPRI : 0)),
                 0};
    ready = Ready{};
    const int rc = wait(std::span(&entry, 1), timeoutMs);
    if (rc > 0) {
        const Ready all = readiness(entry);
        ready = Ready{read && all.read, write && all.write, except && all.except};
    }
    return rc;
}

ErrorText errorText() {
    return errorText(errno);
}

ErrorText errorText(int error) {
    ErrorText out{};
    char message[256];
    const char* text = trace::systemText(error, message, sizeof message);
    std::snprintf(out.text, sizeof out.text, "%d - %.200s", error, text);
    return out;
}

}  // namespace zel::net
