// The fabric's listening sockets: TCP 5000, TLS 5002 and UDP 5000 on the fabric's own address.
#pragma once

#include <netinet/in.h>

#include <array>
#include <utility>

#include "sim/sim.h"

namespace zel::sim {

inline constexpr uint16_t kPlainPort = 5000;
inline constexpr uint16_t kTlsPort = 5002;

// A descriptor owned by one object; -1 is none.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();

  private:
    int fd_ = -1;
};

// A non-blocking, close-on-exec socket bound to address:port; throws std::runtime_error on failure.
Fd bindSocket(const in_addr& address, uint16_t port, int type);

class Listeners {
  public:
    explicit Listeners(const in_addr& address);

    // The descriptor of a transport's listener; -1 while it refuses.
    int fd(Transport transport) const { return sockets_[index(transport)].get(); }
    ListenerMode mode(Transport transport) const { return modes_[index(transport)]; }
    void setMode(Transport transport, ListenerMode mode);

  private:
    static size_t index(Transport transport) { return static_cast<size_t>(transport); }
    void open(Transport transport);

    in_addr address_;
    std::array<Fd, 3> sockets_;
    std::array<ListenerMode, 3> modes_{ListenerMode::Serve, ListenerMode::Serve, ListenerMode::Serve};
};

// Lets this process hold as many descriptors as its hard limit allows: a fabric serves over a thousand
// links at once.
void raiseDescriptorLimit();

}  // namespace zel::sim
