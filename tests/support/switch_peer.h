// A stand-in for a switch's management service on one loopback address: TCP on port 5000, TLS on port
// 5002 and UDP on port 5000, each with a behaviour of its own, and a record of what each received.
//
// The peer runs one thread of its own; every call may be made from the test's thread at any time.
#pragma once

#include <openssl/ssl.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zel_clock.h"

namespace zel::test {

enum class Listen {
    kRefuse,         // no listener: connects are refused
    kAccept,         // accept; TLS completes its handshake; what arrives is recorded
    kPending,        // the accept queue is full, so connects stay under way
    kSilent,         // accept, then never read or write (TLS: never handshake)
    kFailHandshake,  // TLS: answer the client's hello with bytes that are no TLS, then close
};

enum class Probe {
    kNone,         // no UDP socket
    kSilent,       // record datagrams, answer none
    kAnswer,       // answer each get-version datagram (the probe) from the peer's own address
    kWrongSender,  // answer each get-version datagram from another address
};

enum class Channel : int { kTcp = 0, kTls = 1, kUdp = 2 };

// A util message: header, body padded with zero bytes to a multiple of 4, checksum.
std::string utilMessage(uint16_t command, uint32_t sequence, const std::string& body, uint8_t status = 0);

class SwitchPeer {
  public:
    explicit SwitchPeer(std::string address);
    ~SwitchPeer();
    SwitchPeer(const SwitchPeer&) = delete;
    SwitchPeer& operator=(const SwitchPeer&) = delete;

    void tcp(Listen mode);
    void tls(Listen mode);
    // `delay` is real time between a datagram and its answer; kWrongSender answers from `wrongAddress`.
    void udp(Probe mode, std::chrono::milliseconds delay = {}, const std::string& wrongAddress = {});

    const std::string& address() const { return address_; }
    // Everything received on a channel, all connections together.
    std::string received(Channel channel) const;
    bool waitReceived(Channel channel, std::size_t bytes) const;
    int accepted(Channel channel) const;
    bool waitAccepted(Channel channel, int count) const;
    // Accepted connections that the client has ended.
    int ended(Channel channel) const;
    bool waitEnded(Channel channel, int count) const;
    // Until every connection accepted so far has ended.
    bool waitAllEnded() const;
    // To the newest connection of the channel (TLS: once its handshake is done), or as a datagram to the
    // last UDP sender from the peer's own address or from `from`.
    void send(Channel channel, const std::string& bytes);
    void sendDatagramFrom(const std::string& from, const std::string& bytes);
    // Closes every accepted connection of the channel; with `reset`, by a reset instead of a FIN.
    void drop(Channel channel, bool reset);
    // The library's time when the last probe answer was sent.
    zel::clock::Duration answeredAt() const;

    // The certificate that every TLS listener presents, in PEM form.
    static const std::string& certificatePem();

  private:
    struct Connection {
        Channel channel;
        int fd = -1;
        SSL* ssl = nullptr;
        Listen mode = Listen::kAccept;
        bool handshaken = false;
        bool ended = false;
    };
    struct Answer {
        std::chrono::steady_clock::time_point due;
        std::vector<unsigned char> to;  // the sender's socket address
    };

    void run();
    void listen(Channel channel, Listen mode);
    void acceptOn(Channel channel);
    void serve(Connection& connection);
    void endConnection(Connection& connection);
    void answerDue();
    void wake();
    // After descriptors were closed or replaced: waits until the thread waits on the new set, so that
    // no old descriptor is held by its poll (a listener's port would stay taken).
    void settle(std::unique_lock<std::mutex>& guard);
    bool waitFor(const std::function<bool()>& done) const;

    const std::string address_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::array<int, 2> listeners_{-1, -1};  // by Channel (TCP, TLS)
    std::array<int, 2> fillers_{-1, -1};    // the connections that keep a pending listener's queue full
    std::array<Listen, 2> modes_{Listen::kRefuse, Listen::kRefuse};
    int udp_ = -1;
    int wrongUdp_ = -1;
    Probe probe_ = Probe::kNone;
    std::chrono::milliseconds answerDelay_{};
    std::vector<unsigned char> lastSender_;
    std::vector<Answer> answers_;
    std::vector<Connection> connections_;
    std::array<std::string, 3> received_;
    std::array<int, 3> accepted_{};
    zel::clock::Duration answeredAt_{};
    unsigned generation_ = 0;  // changes whenever a descriptor the thread waits on is replaced
    unsigned waitingOn_ = 0;   // the generation of the descriptors the thread waits on
    bool stop_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
};

}  // namespace zel::test
