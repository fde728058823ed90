/*
 * Serves a simulated switch fabric from one thread. Each turn of run() polls with the mutex
 * released, then takes it to run handed-over tasks, read sockets, send due replies and pings, and
 * write queued bytes. What arrives is cut into messages for dispatch(), whose answers wait on the
 * link's queue until the flush at the end of the turn. Other threads change state under the mutex
 * and call wake() when the poll must not sleep on. A dead link stays in the map until reap(), so
 * pointers to it hold for the rest of the turn.
 */
#include "sim/core.h"

#include <pthread.h>
#include <signal.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "sim/events.h"
#include "sim/fabric.h"
#include "sim/session.h"
#include "sim/sml.h"
#include "sim/wire.h"

namespace zel::sim {

namespace {

constexpr size_t kMaxLog = 200000;  // entries per log; the older half goes when it is reached
constexpr uint8_t kGatewayDomain = 1;
constexpr char kNotTls[] = "HTTP/1.0 400 Bad Request\r\n\r\n";

// Poll entries that are no link.
constexpr int kWakeEntry = -1;
// Link ids start at 1 and count up, so serve() cannot mistake a negative entry for a link.
constexpr int kTcpEntry = -2;
constexpr int kTlsEntry = -3;
constexpr int kUdpEntry = -4;

template <typename T>
void append(std::vector<T>& log, T entry) {
    // Dropping half at once keeps the shift of the remaining entries rare: at 200000 entries the
    // first 100000 go, and the log holds 100001 after the push. Positions in the log change when
    // this happens.
    if (log.size() >= kMaxLog) log.erase(log.begin(), log.begin() + static_cast<long>(kMaxLog / 2));
    log.push_back(std::move(entry));
}

// The raw address bytes serve as the map key, so closeLink() must build it from the same stored
// address and length for its erase to match.
std::string peerKey(const sockaddr_storage& peer, socklen_t length) {
    return std::string(reinterpret_cast<const char*>(&peer), length);
}

// The fabric's address, once the process is ready to serve it.
in_addr prepare(const std::string& address) {
    // Runs while the members are initialized, before the listeners are built from the result, so a
    // bad address throws before any socket or thread exists.
    in_addr ip{};
    if (::inet_pton(AF_INET, address.c_str(), &ip) != 1) {
        throw std::runtime_error("simulated switch: not an IPv4 address: " + address);
    }
    raiseDescriptorLimit();
    tls::prepare();
    return ip;
}

}  // namespace

Core::Core(const std::string& address_, int inbandSwitches)
    : address(address_), ip(prepare(address_)), listeners(ip) {
    // The gateway takes index 0 and domain 1, and the in-band switches follow: with inbandSwitches
    // = 2 the domains 1, 2 and 3 sit at indexes 0, 1 and 2.
    switches.push_back(makeSwitch(ip, kGatewayDomain, true));
    for (int i = 0; i < inbandSwitches; ++i) addSwitch(static_cast<uint8_t>(kGatewayDomain + 1 + i));
    int fds[2];
    // Both ends must be non-blocking: serve() reads until the pipe is empty, and wake() may write
    // to a full pipe while its caller holds the mutex.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("simulated switch: pipe: ") + std::strerror(errno));
    }
    wakeRead_ = Fd(fds[0]);
    wakeWrite_ = Fd(fds[1]);
    // The thread starts last because run() uses the switches, the listeners and the pipe at once.
    thread_ = std::thread([this] {
        // TLS writes to a peer that has gone raise the broken-pipe signal; in this thread it stays
        // pending and the write reports EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        run();
    });
}

Core::~Core() {
    {
        // The flag is set under the mutex that run() holds when it tests it; the wake-up then ends
        // a poll that might otherwise have no timeout. The lock must be released before the join,
        // or the thread could not take it to finish.
        std::lock_guard lock(mutex);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

int Core::addSwitch(uint8_t domain) {
    // Sessions and held replies refer to a switch by this index, so the order of the vector must
    // not change.
    switches.push_back(makeSwitch(ip, domain, false));
    return static_cast<int>(switches.size() - 1);
}

void Core::queue(Link& link, Bytes bytes, Clock::time_point notBefore) {
    // Nothing is written here. The bytes leave in a later flush, so a caller on another thread
    // must also call wake().
    link.out.push_back(Chunk{std::move(bytes), notBefore});
}

void Core::send(Link& link, int switchIndex, Bytes message) {
    // Logging comes first because the next line moves the message away.
    logSent(link, switchIndex, message);
    queue(link, std::move(message));
}

void Core::logSent(const Link& link, int switchIndex, const Bytes& message) {
    if (!logging) return;
    // Needs a whole message with its header, which is why a reply sent in pieces is logged once
    // before it is cut.
    wire::Header header = wire::readHeader(message);
    Sent entry{link.id, switchIndex, header.command, header.sequence, header.status, {}};
    if (header.command == wire::kCmdQuery || header.command == wire::kCmdSet ||
        header.command == wire::kCmdNotify) {
        entry.text = sml::requestText(message);
    }
    append(sent, std::move(entry));
    touch();
}

void Core::logReceived(Received entry, const std::vector<std::string>& smlCommands, bool set) {
    if (logging) {
        for (const std::string& text : smlCommands) {
            append(commands, Command{entry.link, entry.switchIndex, set, text});
        }
        append(received, std::move(entry));
    }
    // Waiters are told even with logging off, since handling the message may have changed other
    // state they wait for.
    touch();
}

void Core::protocolError(const Link& link, const std::string& problem) {
    append(protocolErrors, "link " + std::to_string(link.id) + ": " + problem);
    touch();
}

void Core::wake() {
    uint8_t byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite_.get(), &byte, 1);
}

void Core::touch() {
    // A waiter can compare this count with an earlier value to see that something happened, even
    // if it missed the notification. The caller holds the mutex.
    ++generation;
    changed.notify_all();
}

Link* Core::find(int id) {
    auto it = links.find(id);
    return it == links.end() ? nullptr : it->second.get();
}

void Core::closeLink(Link& link) {
    // Sessions end while the link is still intact. Its held replies then go, and a UDP peer is
    // forgotten, so its next datagram opens a new link. The TLS stream was made on the descriptor
    // and is released before it. The map entry itself is left for reap(), so callers may be
    // iterating over the links.
    for (auto& [index, session] : link.sessions) endSession(switches[static_cast<size_t>(index)], session);
    link.sessions.clear();
    std::erase_if(held, [&](const HeldReply& reply) { return reply.link == link.id; });
    if (link.transport == Transport::Udp) udpPeers.erase(peerKey(link.peer, link.peerLength));
    link.tls.reset();
    link.fd.reset();
    link.dead = true;
}

void Core::onThread(std::unique_lock<std::mutex>& lock, const std::function<void()>& task) {
    // Only a pointer is queued; the caller's wait keeps the function alive while it is due to run.
    // With tasksDone_ at 4 and nothing queued, two callers get tickets 5 and 6, and one runTasks()
    // raises the count to 6 and releases both. The wait gives up the mutex, which the fabric's
    // thread needs to get there.
    tasks_.push_back(&task);
    uint64_t ticket = ++tasksQueued_;
    wake();
    changed.wait(lock, [&] { return tasksDone_ >= ticket || stopping_; });
}

void Core::runTasks() {
    if (tasks_.empty()) return;
    for (const std::function<void()>* task : tasks_) (*task)();
    tasksDone_ += tasks_.size();
    tasks_.clear();
    touch();
}

void Core::accept(Transport transport, Clock::time_point now) {
    int listener = listeners.fd(transport);
    ListenerMode mode = listeners.mode(transport);
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Connections are taken until accept4 fails, so one readiness report can yield several
        // links.
        if (fd < 0) return;
        auto link = std::make_unique<Link>();
        link->id = nextLink++;
        link->transport = transport;
        link->fd = Fd(fd);
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (mode == ListenerMode::Silence) {
            link->silent = true;
        } else if (mode == ListenerMode::FailHandshake) {
            // The terminating zero of the text is not sent, hence the minus one. These plain bytes
            // stand where a TLS client expects a handshake, and the link closes once they are out.
            queue(*link, Bytes(kNotTls, kNotTls + sizeof kNotTls - 1), now);
            link->closeWhenSent = true;
            link->silent = true;
        } else if (transport == Transport::Tls) {
            link->tls = std::make_unique<tls::Stream>(fd);
        }
        ++accepted;
        links.emplace(link->id, std::move(link));
        touch();
    }
}

void Core::receiveDatagrams(Clock::time_point now) {
    int fd = listeners.fd(Transport::Udp);
    uint8_t buffer[2048];
    for (;;) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &length);
        if (got < 0) return;
        // Datagrams are still read when the listener does not serve them; left in the socket, they
        // would make each poll return at once.
        if (listeners.mode(Transport::Udp) != ListenerMode::Serve) continue;
        std::string key = peerKey(peer, length);
        auto known = udpPeers.find(key);
        Link* link = nullptr;
        if (known != udpPeers.end()) {
            link = find(known->second);
        } else {
            auto created = std::make_unique<Link>();
            created->id = nextLink++;
            created->transport = Transport::Udp;
            created->peer = peer;
            created->peerLength = length;
            // The plain pointer is taken before ownership moves into the map.
            link = created.get();
            udpPeers[key] = created->id;
            links.emplace(created->id, std::move(created));
            ++accepted;
        }
        if (link == nullptr) continue;
        std::span<const uint8_t> datagram(buffer, static_cast<size_t>(got));
        std::string problem = wire::checkDatagram(datagram);
        if (!problem.empty()) {
            protocolError(*link, problem);
            continue;
        }
        dispatch(*this, *link, datagram, now);
    }
}

void Core::frame(Link& link, Clock::time_point now) {
    // Messages are consumed by offset and erased together at the end, because dispatch() gets a
    // view into this buffer. With two 40-byte messages in 100 bytes, used reaches 80 and the last
    // 20 bytes wait for more input. The loop also ends when a fault marks the link dead, leaving
    // later messages unhandled.
    size_t used = 0;
    while (!link.dead) {
        std::span<const uint8_t> rest(link.in.data() + used, link.in.size() - used);
        wire::Scan scan = wire::scan(rest);
        if (scan.kind == wire::Scan::Kind::Incomplete) break;
        if (scan.kind == wire::Scan::Kind::Garbage) {
            protocolError(link, scan.problem);
        } else {
            dispatch(*this, link, rest.first(scan.size), now);
        }
        used += scan.size;
    }
    link.in.erase(link.in.begin(), link.in.begin() + static_cast<long>(used));
}

void Core::onReadable(Link& link, Clock::time_point now) {
    if (readStream(link) == Io::Closed) {
        closeLink(link);
        touch();
        return;
    }
    frame(link, now);
}

void Core::releaseDue(Clock::time_point now) {
    for (auto it = held.begin(); it != held.end();) {
        // A reply without a due time is passed over here and stays held.
        if (!it->due || *it->due > now) {
            ++it;
            continue;
        }
        if (Link* link = find(it->link); link != nullptr && !link->dead) {
            // The id is compared because a new login may have replaced the session at this index,
            // and its count must not be lowered for a reply it never held. The reply is sent in
            // either case.
            if (auto session = link->sessions.find(it->switchIndex);
                session != link->sessions.end() && session->second.id == it->session) {
                --session->second.held;
            }
            send(*link, it->switchIndex, std::move(it->reply));
        }
        it = held.erase(it);
    }
}

int Core::timeout(Clock::time_point now) const {
    std::optional<Clock::time_point> next = nextPing(*this);
    auto earlier = [&](std::optional<Clock::time_point> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    for (const HeldReply& reply : held) earlier(reply.due);
    for (const auto& [id, link] : links) earlier(nextWrite(*link, now));
    if (!next) return -1;
    if (*next <= now) return 0;
    // Rounded up, since 0.4 ms cut to 0 would make the poll return early and spin until the time
    // came. The wait is capped at one minute; waking early just computes it again.
    auto ms = std::chrono::ceil<milliseconds>(*next - now).count();
    return static_cast<int>(std::min<long long>(ms, 60000));
}

void Core::reap() {
    for (auto it = links.begin(); it != links.end();) {
        if (!it->second->dead) {
            ++it;
            continue;
        }
        // Links marked dead by a fault or a failed write still own a socket or sessions; those
        // that went through closeLink() have neither.
        if (it->second->fd || !it->second->sessions.empty()) closeLink(*it->second);
        it = links.erase(it);
        touch();
    }
}

void Core::serve(const std::vector<pollfd>& fds, const std::vector<int>& entries, int ready,
                 Clock::time_point now) {
    // After a timeout or a failed poll, ready is not positive and the sockets are skipped, but the
    // timers and writes below still run.
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        switch (entries[i]) {
            case kWakeEntry: {
                uint8_t drain[64];
                while (::read(wakeRead_.get(), drain, sizeof drain) > 0) {
                }
                break;
            }
            case kTcpEntry:
                accept(Transport::Tcp, now);
                break;
            case kTlsEntry:
                accept(Transport::Tls, now);
                break;
            case kUdpEntry:
                receiveDatagrams(now);
                break;
            default:
                // Looked up by id because a task run after the poll, or an earlier entry, may have
                // closed the link.
                if (Link* link = find(entries[i]); link != nullptr && !link->dead) onReadable(*link, now);
                break;
        }
    }
    // Replies and pings are queued before the flush so that they leave in this same turn.
    releaseDue(now);
    sendPings(*this, now);
    for (auto& [id, link] : links) {
        if (link->dead) continue;
        topUpPour(*link, now);
        if (flush(*link, listeners.fd(Transport::Udp), now) == Io::Closed) link->dead = true;
    }
}

void Core::run() {
    std::vector<pollfd> fds;
    std::vector<int> entries;
    std::unique_lock lock(mutex);
    while (!stopping_) {
        Clock::time_point now = Clock::now();
        fds.clear();
        entries.clear();
        auto add = [&](int fd, short events, int entry) {
            fds.push_back(pollfd{fd, events, 0});
            entries.push_back(entry);
        };
        add(wakeRead_.get(), POLLIN, kWakeEntry);
        if (listeners.fd(Transport::Tcp) >= 0) add(listeners.fd(Transport::Tcp), POLLIN, kTcpEntry);
        if (listeners.fd(Transport::Tls) >= 0) add(listeners.fd(Transport::Tls), POLLIN, kTlsEntry);
        if (listeners.fd(Transport::Udp) >= 0) add(listeners.fd(Transport::Udp), POLLIN, kUdpEntry);
        for (const auto& [id, link] : links) {
            // UDP links own no descriptor; their traffic uses the listener's socket.
            if (!link->fd || link->dead) continue;
            // Write readiness is asked for just when there is something to write, as an idle
            // socket is nearly always writable and would keep the poll from sleeping.
            add(link->fd.get(), static_cast<short>(POLLIN | (wantsWrite(*link, now) ? POLLOUT : 0)), id);
        }
        int wait = timeout(now);
        lock.unlock();
        int ready = ::poll(fds.data(), fds.size(), wait);
        lock.lock();
        // Tasks run before the stop test, so callers already waiting in onThread() get their work
        // done.
        runTasks();
        if (stopping_) break;
        // The poll may have slept for long, so due times are judged by a fresh clock reading.
        now = Clock::now();
        try {
            serve(fds, entries, ready, now);
        } catch (const std::exception& e) {
            // One bad turn (memory, a TLS object) must not stop the fabric.
            append(protocolErrors, std::string("serving: ") + e.what());
        }
        reap();
    }
    links.clear();
}

}  // namespace zel::sim
