// The switch's side of TLS on port 5002: one process-wide server context with a self-signed certificate
// made when it is first needed, and one non-blocking stream per link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/sim.h"

struct ssl_st;

namespace zel::sim::tls {

// Makes the certificate and the server context; throws std::runtime_error when OpenSSL fails.
void prepare();

class Stream {
  public:
    enum class Io { Done, Again, Closed };

    explicit Stream(int fd);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool established() const { return established_; }
    // True when the last call stopped because the socket must become writable.
    bool wantsWrite() const { return wantsWrite_; }

    Io handshake();
    // Appends what can be read now; Done when nothing more is waiting.
    Io read(Bytes& into);
    Io write(const uint8_t* data, size_t size, size_t& written);

  private:
    Io result(int rc);

    ssl_st* ssl_ = nullptr;
    bool established_ = false;
    bool wantsWrite_ = false;
};

}  // namespace zel::sim::tls
