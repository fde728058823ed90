// What every socket of the library stands on: a descriptor that closes itself, an address of either
// family, and one wait on descriptors.
//
// Waits use poll, never select: descriptor numbers above 1023 are ordinary in a process that manages a
// fabric. Every send passes MSG_NOSIGNAL, so a peer that has gone never raises the broken-pipe signal.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdint>
#include <span>
#include <utility>

namespace zel::net {

// A socket descriptor owned by one object. -1 is no descriptor.
class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held; returns close's result (0 when none was held).
    int reset(int fd = -1);

  private:
    int fd_ = -1;
};

// Opens a close-on-exec socket that never lies on descriptor 0, which the library's records use for
// "no socket". -1 with errno set on failure.
int openSocket(int family, int type);

// Moves a descriptor of 0 to the lowest free one above it; -1 with errno set on failure.
int moveOffZero(int fd);

bool setBlocking(int fd, bool blocking);

// An IPv4 or IPv6 socket address.
struct Address {
    sockaddr_storage storage{};

    static Address of(const sockaddr_storage& ss) { return Address{ss}; }
    int family() const { return storage.ss_family; }
    bool isInet() const { return family() == AF_INET || family() == AF_INET6; }
    socklen_t length() const;
    sockaddr* raw() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage); }
    uint16_t port() const;
    void setPort(uint16_t port);
    // The same family and address bytes; ports and the rest are not compared.
    bool sameHost(const Address& other) const;
    // Only family, port and address bytes, copied into a clean record (no flow information, no scope).
    Address clean() const;
};

// Readiness of one descriptor after a wait. An error or hang-up counts as readable and writable, so that
// the next read or write reports it.
struct Ready {
    bool read = false;
    bool write = false;
    bool except = false;
};

// Waits up to `timeoutMs` of the library's time (a negative value: without end) for the conditions asked
// of each descriptor. Returns the number of ready descriptors, 0 when the time ran out, -1 with errno on
// failure (EINTR included).
int wait(std::span<pollfd> fds, int timeoutMs);

// One descriptor: the asked conditions that are ready. Returns as wait() does.
int waitOne(int fd, bool read, bool write, bool except, int timeoutMs, Ready& ready);

Ready readiness(const pollfd& entry);

// send() that never raises the broken-pipe signal.
inline ssize_t send(int fd, const void* buf, size_t count) {
    return ::send(fd, buf, count, MSG_NOSIGNAL);
}

// sendto() that never raises the broken-pipe signal.
inline ssize_t sendTo(int fd, const void* buf, size_t count, const Address& to) {
    return ::sendto(fd, buf, count, MSG_NOSIGNAL, to.raw(), to.length());
}

// The count of open sockets that the IP contexts and the FTP client made, and the start and finish hooks
// of the socket layer. This platform's socket library needs no start-up: the hooks only keep the count,
// which the finish hook clears once no socket is left.
// Both return 0: this platform's socket library needs no start-up or clean-up of its own.
int zel_ipInitializeSockets();
int zel_ipFinalizeSockets();
void noteOpened();
void noteClosed();
int openSockets();

// "%d - %.200s" with the calling thread's error number and its text.
struct ErrorText {
    char text[256];
};
ErrorText errorText();
ErrorText errorText(int error);

}  // namespace zel::net
