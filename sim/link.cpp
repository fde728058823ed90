// A peer's link on the switch side: reading what came, through TLS when it is one, and writing what is due.
#include "sim/link.h"

#include <sys/socket.h>

#include <cerrno>

#include "sim/wire.h"

namespace zel::sim {

Io readStream(Link& link) {
    if (link.tls) {
        if (!link.tls->established()) {
            tls::Stream::Io io = link.tls->handshake();
            if (io == tls::Stream::Io::Closed) return Io::Closed;
            if (io == tls::Stream::Io::Again) return Io::Open;
        }
        return link.tls->read(link.in) == tls::Stream::Io::Closed ? Io::Closed : Io::Open;
    }
    uint8_t buffer[4096];
    for (;;) {
        ssize_t got = ::recv(link.fd.get(), buffer, sizeof buffer, 0);
        if (got > 0) {
            if (!link.silent) link.in.insert(link.in.end(), buffer, buffer + got);
            continue;
        }
        if (got == 0) return Io::Closed;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Io::Open : Io::Closed;
    }
}

namespace {

// Writes part of the first chunk: the number of bytes written, 0 when the socket is full, -1 when the
// link broke.
ssize_t writeSome(Link& link, int udp, const Chunk& chunk) {
    const uint8_t* data = chunk.data.data() + link.outOffset;
    size_t size = chunk.data.size() - link.outOffset;
    if (link.transport == Transport::Udp) {
        if (udp < 0) return static_cast<ssize_t>(size);  // refused meanwhile: the datagram is lost
        ssize_t sent = ::sendto(udp, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&link.peer),
                                link.peerLength);
        if (sent >= 0) return static_cast<ssize_t>(size);  // a datagram goes whole or not at all
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS ? 0 : static_cast<ssize_t>(size);
    }
    if (link.tls) {
        if (!link.tls->established()) return 0;
        size_t written = 0;
        switch (link.tls->write(data, size, written)) {
            case tls::Stream::Io::Done:
                return static_cast<ssize_t>(written);
            case tls::Stream::Io::Again:
                return 0;
            case tls::Stream::Io::Closed:
                return -1;
        }
    }
    for (;;) {
        ssize_t sent = ::send(link.fd.get(), data, size, MSG_NOSIGNAL);
        if (sent >= 0) return sent;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace

void topUpPour(Link& link, Clock::time_point now) {
    if (!link.pour) return;
    if (link.pour->until && *link.pour->until <= now) {
        link.pour.reset();
        return;
    }
    if (link.out.empty()) link.out.push_back(Chunk{wire::pourChunk(link.pour->flow), {}});
}

Io flush(Link& link, int udp, Clock::time_point now) {
    while (!link.out.empty() && link.out.front().notBefore <= now) {
        ssize_t written = writeSome(link, udp, link.out.front());
        if (written < 0) return Io::Closed;
        if (written == 0) break;
        link.outOffset += static_cast<size_t>(written);
        if (link.outOffset == link.out.front().data.size()) {
            link.out.pop_front();
            link.outOffset = 0;
        }
    }
    if (link.out.empty() && link.closeWhenSent) return Io::Closed;
    return Io::Open;
}

bool wantsWrite(const Link& link, Clock::time_point now) {
    if (link.tls && link.tls->wantsWrite()) return true;
    if (link.pour) return true;
    return !link.out.empty() && link.out.front().notBefore <= now;
}

std::optional<Clock::time_point> nextWrite(const Link& link, Clock::time_point now) {
    std::optional<Clock::time_point> next;
    if (!link.out.empty() && link.out.front().notBefore > now) next = link.out.front().notBefore;
    if (link.pour && link.pour->until && (!next || *link.pour->until < *next)) next = link.pour->until;
    return next;
}

}  // namespace zel::sim
