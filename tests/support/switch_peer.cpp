/*
 * Plays a switch's management service with one thread that polls the listeners, the UDP socket and
 * the accepted connections, and records what arrives. The test's calls change the shared state
 * under lock_; when they replace descriptors they raise generation_, wake the poll through a pipe
 * and wait until the thread has rebuilt its list. Results flow back under the same lock, with
 * changed_ notified after a round of events. Probe answers wait in a queue whose earliest due time
 * sets the poll timeout.
 */
#include "support/switch_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/zel_test.h"

namespace zel::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kPlainPort = 5000;
constexpr uint16_t kTlsPort = 5002;
// Bounds waitFor and the wait in send, so a client that never acts gives a false result or an
// exception instead of a hang.
constexpr auto kWaitLimit = std::chrono::seconds(10);

// The reason comes from errno, so call this straight after the system call that failed.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The peer is set up by the test, so an address it cannot use is the test's mistake.
sockaddr_storage addressOf(const std::string& text, uint16_t port) {
    sockaddr_storage storage = socketAddress(text, port);
    if (storage.ss_family == AF_UNSPEC) throw std::runtime_error("not an address: " + text);
    return storage;
}

int boundSocket(const std::string& address, uint16_t port, int type) {
    const sockaddr_storage where = addressOf(address, port);
    // Non-blocking, because the peer's thread accepts and receives while it holds lock_; a call
    // that blocked there would also stop the test's calls.
    const int fd = ::socket(where.ss_family, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) fail("socket");
    // Without this, connections of an earlier listener still in TIME_WAIT could keep the fixed
    // port from being bound again.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), socketLength(where)) != 0)
        fail("bind " + address);
    return fd;
}

// Setting the descriptor to -1 makes a second call harmless; otherwise it could close an unrelated
// file that got the same number.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The key and self-signed certificate that every TLS listener presents, made once per process.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    std::string pem;
    SSL_CTX* server = nullptr;

    Identity() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (key == nullptr || certificate == nullptr) throw std::runtime_error("key generation failed");
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until a day from now, counted from the first use in the process.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("test switch"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed. The
        // signature covers the fields set so far, so signing has to come after them.
        X509_set_issuer_name(certificate, name);
        if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("signing failed");
        BIO* memory = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(memory, certificate);
        char* data = nullptr;
        // data points into the BIO's own memory, so the text is copied before BIO_free.
        const long length = BIO_get_mem_data(memory, &data);
        pem.assign(data, static_cast<std::size_t>(length));
        BIO_free(memory);
        server = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(server, certificate);
        SSL_CTX_use_PrivateKey(server, key);
        // Without session tickets the server sends nothing of its own after a TLS 1.3 handshake,
        // so the next data the client reads is what a test sent.
        SSL_CTX_set_num_tickets(server, 0);
    }
};

Identity& identity() {
    static Identity instance;
    return instance;
}

// The answer to a probe: a get-version reply of 88 bytes (its content is not examined by the client).
std::string probeAnswer() {
    // 16 bytes of header, 68 of body and 4 of checksum make the 88.
    return utilMessage(7, 2, std::string(68, '\0'));
}

}  // namespace

std::string utilMessage(uint16_t command, uint32_t sequence, const std::string& body, uint8_t status) {
    std::string padded = body;
    // Rounds up to a multiple of 4: a body of 5 bytes becomes 8, one of 8 stays 8 and an empty one
    // stays empty.
    padded.resize((body.size() + 3) / 4 * 4, '\0');
    const std::size_t total = 16 + padded.size() + 4;
    std::string message(16, '\0');
    const auto put16 = [&](std::size_t at, uint16_t value) {
        message[at] = static_cast<char>(value >> 8);
        message[at + 1] = static_cast<char>(value);
    };
    put16(0, 0x1100);
    message[2] = static_cast<char>(status);
    message[5] = static_cast<char>(0xFF);
    message[6] = static_cast<char>(0xFF);
    message[7] = static_cast<char>(0xFD);
    put16(8, command);
    // The length field counts the padded body and the checksum but not the header: a body of 5
    // bytes gives a total of 28 and a field of 12.
    put16(10, static_cast<uint16_t>(total - 16));
    put16(12, static_cast<uint16_t>(sequence >> 16));
    put16(14, static_cast<uint16_t>(sequence));
    message += padded;
    // The checksum is the plain sum of the header and padded body, appended high byte first. The
    // cast keeps a byte such as 0xFF at 255 where char is signed. Command 7, sequence 2, status 0
    // and an empty body sum to 793, appended as 00 00 03 19.
    uint32_t sum = 0;
    for (const char c : message) sum += static_cast<unsigned char>(c);
    for (int shift = 24; shift >= 0; shift -= 8) message += static_cast<char>(sum >> shift);
    return message;
}

SwitchPeer::SwitchPeer(std::string address) : address_(std::move(address)) {
    // Makes the shared key and certificate now, so that a failure throws in the test's thread and
    // not inside run.
    identity();
    int pipeEnds[2];
    // Both ends are non-blocking: run reads until the pipe is empty, and wake must not stall when
    // it is full.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // Started last, because run polls the pipe in its first round.
    thread_ = std::thread([this] { run(); });
}

SwitchPeer::~SwitchPeer() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    // The wake ends a poll that may have no timeout. After the join no other thread uses the
    // members, so the descriptors are closed without the lock, and the pipe has to stay open until
    // then.
    wake();
    thread_.join();
    for (Connection& connection : connections_) endConnection(connection);
    for (int& fd : listeners_) closeFd(fd);
    for (int& fd : fillers_) closeFd(fd);
    closeFd(udp_);
    closeFd(wrongUdp_);
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
}

void SwitchPeer::tcp(Listen mode) {
    listen(Channel::kTcp, mode);
}

void SwitchPeer::tls(Listen mode) {
    listen(Channel::kTls, mode);
}

// Replaces a listener in two steps: the first settle lets go of the old sockets, the second
// returns once the new one is in the thread's list. Connections accepted earlier stay open and
// keep the mode they were accepted with.
void SwitchPeer::listen(Channel channel, Listen mode) {
    const auto index = static_cast<std::size_t>(channel);
    std::unique_lock guard(lock_);
    closeFd(listeners_[index]);
    closeFd(fillers_[index]);
    modes_[index] = Listen::kRefuse;
    settle(guard);
    modes_[index] = mode;
    if (mode == Listen::kRefuse) return;
    const uint16_t port = channel == Channel::kTls ? kTlsPort : kPlainPort;
    const int fd = boundSocket(address_, port, SOCK_STREAM);
    // With a backlog of 0 the queue holds one connection; the filler takes it, and the SYN of every
    // later connect is dropped while it stays there.
    if (::listen(fd, mode == Listen::kPending ? 0 : 16) != 0) fail("listen");
    listeners_[index] = fd;
    if (mode == Listen::kPending) {
        const sockaddr_storage where = addressOf(address_, port);
        // This connect completes without an accept, because the kernel finishes the TCP handshake
        // by itself. run leaves pending listeners out of its poll, so the filler is never taken
        // from the queue.
        const int filler = ::socket(where.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(filler, reinterpret_cast<const sockaddr*>(&where), socketLength(where)) != 0) {
            fail("filler connect");
        }
        fillers_[index] = filler;
    }
    settle(guard);
}

void SwitchPeer::udp(Probe mode, std::chrono::milliseconds delay, const std::string& wrongAddress) {
    std::unique_lock guard(lock_);
    closeFd(udp_);
    closeFd(wrongUdp_);
    probe_ = Probe::kNone;
    // Answers still queued belong to the old mode and sockets, so they are dropped.
    answers_.clear();
    settle(guard);
    probe_ = mode;
    answerDelay_ = delay;
    if (mode != Probe::kNone) udp_ = boundSocket(address_, kPlainPort, SOCK_DGRAM);
    // The peer's own socket still receives the probes in this mode; the second one only sends the
    // answers.
    if (mode == Probe::kWrongSender) wrongUdp_ = boundSocket(wrongAddress, kPlainPort, SOCK_DGRAM);
    settle(guard);
}

// Needs guard to hold lock_ and gives it up while waiting, so other calls may run in between. If
// generation_ goes from 4 to 5, this returns when run publishes 5 at the top of its loop, after
// its old poll has returned. The peer's thread must not call it, since it would wait for itself.
void SwitchPeer::settle(std::unique_lock<std::mutex>& guard) {
    const unsigned wanted = ++generation_;
    guard.unlock();
    wake();
    guard.lock();
    changed_.wait(guard, [&] { return waitingOn_ == wanted; });
}

std::string SwitchPeer::received(Channel channel) const {
    std::lock_guard guard(lock_);
    return received_[static_cast<std::size_t>(channel)];
}

// done runs with lock_ held, so it has to read the members directly; calling received or accepted
// from it would lock the mutex twice. The result is false if the condition still fails at the time
// limit.
bool SwitchPeer::waitFor(const std::function<bool()>& done) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, kWaitLimit, done);
}

// bytes is a total since the peer was made, not since the last call.
bool SwitchPeer::waitReceived(Channel channel, std::size_t bytes) const {
    return waitFor([&] { return received_[static_cast<std::size_t>(channel)].size() >= bytes; });
}

// For UDP this is the number of datagrams received.
int SwitchPeer::accepted(Channel channel) const {
    std::lock_guard guard(lock_);
    return accepted_[static_cast<std::size_t>(channel)];
}

bool SwitchPeer::waitAccepted(Channel channel, int count) const {
    return waitFor([&] { return accepted_[static_cast<std::size_t>(channel)] >= count; });
}

// Counts connections closed from either side: drop and a failed handshake set the flag as well as
// the client's close.
int SwitchPeer::ended(Channel channel) const {
    std::lock_guard guard(lock_);
    int count = 0;
    for (const Connection& connection : connections_)
        count += connection.channel == channel && connection.ended;
    return count;
}

bool SwitchPeer::waitEnded(Channel channel, int count) const {
    return waitFor([&] {
        int seen = 0;
        for (const Connection& connection : connections_)
            seen += connection.channel == channel && connection.ended;
        return seen >= count;
    });
}

// True at once when nothing has been accepted yet, so wait for an accept first. run doesn't poll
// kSilent connections, so one of those can keep this waiting until the limit.
bool SwitchPeer::waitAllEnded() const {
    return waitFor([&] {
        for (const Connection& connection : connections_) {
            if (!connection.ended) return false;
        }
        return true;
    });
}

void SwitchPeer::send(Channel channel, const std::string& bytes) {
    if (channel == Channel::kUdp) {
        // The target is the sender of the latest datagram, so one must have arrived before.
        std::lock_guard guard(lock_);
        if (::sendto(udp_, bytes.data(), bytes.size(), 0,
                     reinterpret_cast<const sockaddr*>(lastSender_.data()),
                     static_cast<socklen_t>(lastSender_.size())) != static_cast<ssize_t>(bytes.size())) {
            fail("sendto");
        }
        return;
    }
    std::unique_lock guard(lock_);
    Connection* target = nullptr;
    const bool ready = changed_.wait_for(guard, kWaitLimit, [&] {
        // Looked up afresh on each wake, because the vector may have grown and moved its elements.
        // New connections are appended, so the last match is the newest.
        target = nullptr;
        for (Connection& connection : connections_) {
            if (connection.channel == channel && !connection.ended) target = &connection;
        }
        return target != nullptr && (channel == Channel::kTcp || target->handshaken);
    });
    if (!ready) throw std::runtime_error("no connection to send on");
    // A write may take only part of the bytes, so the loop goes on from done. The lock stays held
    // because the peer's thread uses the same SSL object, which two threads must not use at once.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int rc = target->ssl != nullptr ? SSL_write(target->ssl, bytes.data() + done,
                                                          static_cast<int>(bytes.size() - done))
                                              : static_cast<int>(::send(target->fd, bytes.data() + done,
                                                                        bytes.size() - done, MSG_NOSIGNAL));
        if (rc <= 0) fail("peer send");
        done += static_cast<std::size_t>(rc);
    }
}

void SwitchPeer::sendDatagramFrom(const std::string& from, const std::string& bytes) {
    // Port 0 lets the system choose a free port, so the datagram differs from the peer's in port
    // as well as address.
    const int fd = boundSocket(from, 0, SOCK_DGRAM);
    std::vector<unsigned char> to;
    {
        std::lock_guard guard(lock_);
        to = lastSender_;
    }
    const ssize_t sent =
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(to.data()),
                 static_cast<socklen_t>(to.size()));
    ::close(fd);
    if (sent != static_cast<ssize_t>(bytes.size())) fail("sendto");
}

void SwitchPeer::drop(Channel channel, bool reset) {
    std::unique_lock guard(lock_);
    for (Connection& connection : connections_) {
        if (connection.channel != channel || connection.fd < 0) continue;
        if (reset) {
            // Lingering switched on with a time of zero makes close send a reset.
            const linger abort{1, 0};
            ::setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        endConnection(connection);
    }
    // A poll under way can keep a closed socket alive in the kernel, so this wait is what lets the
    // FIN or reset go out before the call returns.
    settle(guard);
}

zel::clock::Duration SwitchPeer::answeredAt() const {
    std::lock_guard guard(lock_);
    return answeredAt_;
}

const std::string& SwitchPeer::certificatePem() {
    return identity().pem;
}

void SwitchPeer::wake() {
    const char byte = 0;
    // The write may fail when the pipe is full, which does no harm: the bytes already there wake
    // the poll.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &byte, 1);
}

// The entry stays in connections_, marked as ended, so that counts and the indexes held by run
// remain right. SSL_free sends no close_notify; a TLS client sees the TCP connection end without
// one.
void SwitchPeer::endConnection(Connection& connection) {
    if (connection.ssl != nullptr) SSL_free(connection.ssl);
    connection.ssl = nullptr;
    closeFd(connection.fd);
    connection.ended = true;
}

void SwitchPeer::acceptOn(Channel channel) {
    const auto index = static_cast<std::size_t>(channel);
    const int fd = ::accept4(listeners_[index], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // The client may have gone between the poll and the accept; the next round tries again if
    // needed.
    if (fd < 0) return;
    Connection connection{channel, fd};
    // Copied here so that a later change of the listener's mode doesn't affect this connection.
    connection.mode = modes_[index];
    ++accepted_[index];
    if (channel == Channel::kTls && connection.mode == Listen::kAccept) {
        connection.ssl = SSL_new(identity().server);
        SSL_set_fd(connection.ssl, fd);
        SSL_set_accept_state(connection.ssl);
    }
    // From here on only the copy in the vector counts: serve may end the connection, and the flag
    // has to be set on the stored entry.
    connections_.push_back(connection);
    serve(connections_.back());
}

// Reads all that is available and returns when the socket would block, so one connection doesn't
// hold up the others. Runs on the peer's thread with lock_ held.
void SwitchPeer::serve(Connection& connection) {
    std::string& into = received_[static_cast<std::size_t>(connection.channel)];
    char buffer[4096];
    if (connection.mode == Listen::kFailHandshake) {
        if (::recv(connection.fd, buffer, sizeof buffer, 0) == 0) {
            endConnection(connection);
            return;
        }
        static const char kNoTls[] = "220 this is no switch\r\n";
        ::send(connection.fd, kNoTls, sizeof kNoTls - 1, MSG_NOSIGNAL);
        endConnection(connection);
        return;
    }
    if (connection.ssl == nullptr) {
        for (;;) {
            const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                into.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            // 0 is the client's orderly close. EAGAIN only means that nothing more is there yet,
            // while other errors, such as a reset, end the connection.
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) endConnection(connection);
            return;
        }
    }
    // SSL_get_error also looks at the thread's error queue, so an entry left by an earlier call
    // could make a mere wait for data look like a failure.
    ERR_clear_error();
    if (!connection.handshaken) {
        // A handshake takes several rounds; while it waits for more bytes, the next poll event
        // calls it again. Once done, control goes on to the read loop, as data may have come with
        // the client's last handshake message.
        const int rc = SSL_do_handshake(connection.ssl);
        if (rc == 1) {
            connection.handshaken = true;
        } else {
            const int error = SSL_get_error(connection.ssl, rc);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) endConnection(connection);
            ERR_clear_error();
            return;
        }
    }
    // Has to read until OpenSSL wants more, because bytes it has already taken from the socket
    // would not show up in a poll.
    for (;;) {
        std::size_t got = 0;
        if (SSL_read_ex(connection.ssl, buffer, sizeof buffer, &got) == 1) {
            into.append(buffer, got);
            continue;
        }
        // SSL_read_ex returns 0 on failure, hence the 0 here. A close by the client also lands
        // here and ends the connection.
        const int error = SSL_get_error(connection.ssl, 0);
        ERR_clear_error();
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) endConnection(connection);
        return;
    }
}

void SwitchPeer::answerDue() {
    const auto now = Clock::now();
    for (auto it = answers_.begin(); it != answers_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        const std::string answer = probeAnswer();
        const int from = probe_ == Probe::kWrongSender ? wrongUdp_ : udp_;
        ::sendto(from, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(it->to.data()),
                 static_cast<socklen_t>(it->to.size()));
        // Taken from the library's clock, while due times run on the steady clock.
        answeredAt_ = zel::clock::now();
        it = answers_.erase(it);
    }
}

void SwitchPeer::run() {
    std::vector<pollfd> fds;
    std::vector<int> owners;  // -1 wake pipe, -2 TCP listener, -3 TLS listener, -4 UDP, else connection index
    for (;;) {
        unsigned generation = 0;
        int timeoutMs = -1;
        {
            std::lock_guard guard(lock_);
            if (stop_) return;
            generation = generation_;
            // Published under the same lock that guards the building of the list, so settle wakes
            // only when the list matches this generation.
            waitingOn_ = generation;
            changed_.notify_all();
            fds.assign(1, pollfd{wakeRead_, POLLIN, 0});
            owners.assign(1, -1);
            for (int channel = 0; channel < 2; ++channel) {
                const bool serving = modes_[channel] != Listen::kPending && listeners_[channel] >= 0;
                if (!serving) continue;
                fds.push_back(pollfd{listeners_[channel], POLLIN, 0});
                owners.push_back(-2 - channel);
            }
            if (udp_ >= 0) {
                fds.push_back(pollfd{udp_, POLLIN, 0});
                owners.push_back(-4);
            }
            for (std::size_t i = 0; i < connections_.size(); ++i) {
                const Connection& connection = connections_[i];
                if (connection.fd < 0 || connection.mode == Listen::kSilent) continue;
                fds.push_back(pollfd{connection.fd, POLLIN, 0});
                owners.push_back(static_cast<int>(i));
            }
            if (!answers_.empty()) {
                auto next = answers_.front().due;
                for (const Answer& answer : answers_) next = std::min(next, answer.due);
                // Rounded up: with 0.4 ms left the poll waits 1 ms, where rounding down would give
                // 0 and spin until the answer is due. An overdue answer gives a negative value,
                // which becomes 0; with no answers the timeout stays -1 and poll waits for an
                // event.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
                timeoutMs = static_cast<int>(std::max<long long>(left, 0));
            }
        }
        ::poll(fds.data(), fds.size(), timeoutMs);
        std::lock_guard guard(lock_);
        if (stop_) return;
        char drain[64];
        // Emptied each round, or the poll would return at once every time.
        while (::read(wakeRead_, drain, sizeof drain) > 0) {
        }
        answerDue();
        // If a test replaced descriptors after the poll returned, the numbers in fds may be closed
        // or mean other sockets, so the events are skipped. Nothing is lost, as poll reports data
        // that is still waiting again in the next round.
        if (generation == generation_) {
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                const int owner = owners[i];
                if (owner == -2 || owner == -3) {
                    // This may move connections_ in memory, which is why owners holds indexes and
                    // not pointers.
                    acceptOn(owner == -2 ? Channel::kTcp : Channel::kTls);
                } else if (owner == -4) {
                    std::vector<unsigned char> from(sizeof(sockaddr_storage));
                    socklen_t length = sizeof(sockaddr_storage);
                    char buffer[2048];
                    const ssize_t got = ::recvfrom(udp_, buffer, sizeof buffer, 0,
                                                   reinterpret_cast<sockaddr*>(from.data()), &length);
                    if (got < 0) continue;
                    // Cut to the real address length, since the vector's size is later passed to
                    // sendto as that length.
                    from.resize(length);
                    received_[static_cast<std::size_t>(Channel::kUdp)].append(buffer,
                                                                              static_cast<std::size_t>(got));
                    ++accepted_[static_cast<std::size_t>(Channel::kUdp)];
                    lastSender_ = from;
                    // Bytes 8 and 9 hold the command, high byte first, as utilMessage writes it,
                    // so 0 and 7 mark a get-version. A datagram shorter than 10 bytes has no
                    // complete command field.
                    const bool getVersion = got >= 10 && buffer[8] == 0 && buffer[9] == 7;
                    if (getVersion && (probe_ == Probe::kAnswer || probe_ == Probe::kWrongSender)) {
                        answers_.push_back(Answer{Clock::now() + answerDelay_, from});
                    }
                    // With a delay of 0 the answer just queued is already due and leaves now,
                    // without another poll.
                    answerDue();
                } else if (static_cast<std::size_t>(owner) < connections_.size() &&
                           connections_[owner].fd == fds[i].fd) {
                    serve(connections_[owner]);
                }
            }
        }
        // Wakes the waiters after the whole round has been recorded; they check their conditions
        // once the lock is free.
        changed_.notify_all();
    }
}

}  // namespace zel::test
