// The level-4 dump of the bytes that an IP context moves: one dump per util message, secrets masked.
//
// A stream carries messages in arbitrary pieces, so each direction keeps the bytes of a message that
// has begun until it is complete; bytes that hold no message are dumped as they are. A masked byte is
// shown as '*' (0x2a); what goes over the wire is never changed.
//
// The framing and the secret marks are kept at every trace level, so that raising the level in the
// middle of a stream or between a request and its reply shows no secret.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace zel::net {

enum class Direction : int { kOutgoing = 0, kIncoming = 1 };

class MessageDump {
  public:
    // Bytes that went out or came in on a stream, framed across calls.
    void stream(Direction direction, std::span<const unsigned char> bytes);
    // One datagram, framed on its own: a message cut short in it is never completed.
    void datagram(Direction direction, std::span<const unsigned char> bytes);
    // Masks the body of every message with this sequence number from now on: a request that names no
    // secret key but carries a secret, and its reply.
    void markSecret(uint32_t sequence);
    // The stream has ended: the bytes of a message that never completed are dumped and dropped.
    void endStreams();

  private:
    static constexpr std::size_t kMarks = 128;

    // Frames `bytes` from the front; with `final` an incomplete message is dumped as far as it goes,
    // otherwise it is left in `bytes`.
    void frame(Direction direction, std::vector<unsigned char>& bytes, bool final);
    void emit(Direction direction, std::span<const unsigned char> bytes, bool message);
    bool isSecret(uint32_t sequence) const;
    void mark(uint32_t sequence);

    std::mutex lock_;
    std::array<std::vector<unsigned char>, 2> pending_;  // by Direction
    std::array<uint32_t, kMarks> marks_{};               // a ring of the newest secret sequence numbers
    std::size_t markCount_ = 0;
    std::size_t nextMark_ = 0;
};

}  // namespace zel::net
