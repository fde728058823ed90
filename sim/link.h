// One peer of the fabric: an accepted TCP or TLS connection, or the address of a UDP peer. A link keeps
// the bytes received and not yet framed, the bytes waiting to go out, and a session per switch it logged
// in to.
#pragma once

#include <sys/socket.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "sim/listener.h"
#include "sim/state.h"
#include "sim/tls.h"

namespace zel::sim {

// Bytes to write at once: one datagram on UDP. A chunk goes out no earlier than `notBefore`.
struct Chunk {
    Bytes data;
    Clock::time_point notBefore{};
};

// A flow of bytes that the link pours out whenever nothing else waits to go, until `until` (none: until
// stopped).
struct Pour {
    Flow flow = Flow::Zeros;
    std::optional<Clock::time_point> until;
};

struct Link {
    int id = 0;
    Transport transport = Transport::Tcp;
    Fd fd;  // none for a UDP peer: its datagrams go through the UDP listener
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    std::unique_ptr<tls::Stream> tls;
    bool silent = false;         // accepted while its listener was silent: read and never answered
    bool closeWhenSent = false;  // close once everything queued has gone
    bool dead = false;

    Bytes in;
    std::deque<Chunk> out;
    size_t outOffset = 0;  // bytes of the first chunk already written
    std::optional<Pour> pour;

    std::map<int, SessionState> sessions;  // by switch index
};

enum class Io { Open, Closed };

// Reads everything waiting on a stream link (through its TLS handshake first) into `in`.
Io readStream(Link& link);

// Queues the next chunk of the link's pour when nothing else waits to go, and ends a pour whose time is up.
void topUpPour(Link& link, Clock::time_point now);

// Writes the chunks that are due. `udp` is the UDP listener's descriptor.
Io flush(Link& link, int udp, Clock::time_point now);

// Whether the link has bytes it can write now, so that its socket's writability matters.
bool wantsWrite(const Link& link, Clock::time_point now);

// When the first chunk that waits for its time is due, or the link's pour ends.
std::optional<Clock::time_point> nextWrite(const Link& link, Clock::time_point now);

}  // namespace zel::sim
