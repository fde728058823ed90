// SML text as the switch reads and writes it: requests are commands joined by ';', replies one item per
// answered command ("value#error", the error in hexadecimal, values holding ';' or '#' between
// section-sign markers), and notifications six fields joined by ';'.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "sim/wire.h"

namespace zel::sim::sml {

inline constexpr char kMarker[] = "\xC2\xA7";
inline constexpr size_t kMaxReplyText = wire::kMaxReply - wire::kMinMessage;

// The text of a request's data part, up to its first NUL.
std::string requestText(std::span<const uint8_t> message);

// The commands of a request text, split at every ';' as sent (empty pieces included).
std::vector<std::string> split(const std::string& text);

std::string item(const Answer& answer);

// Collects the items of one reply: they stop when the next would not fit into one message, or at the
// item cap.
class Reply {
  public:
    explicit Reply(size_t cap) : cap_(cap) {}
    bool full() const { return cap_ != 0 && count_ >= cap_; }
    bool fits(const std::string& item) const;
    void add(const std::string& item);
    size_t count() const { return count_; }
    const std::string& text() const { return text_; }

  private:
    size_t cap_;
    size_t count_ = 0;
    std::string text_;
};

// "tag;seq;chassis;blade;port[;text]"
std::string notification(const std::string& tag, uint32_t sequence, const Event& event);

// Splits "a.b.c" into its dotted parts.
std::vector<std::string> parts(const std::string& key);

bool startsWith(const std::string& text, const std::string& prefix);

// Whether `command` is `key` or `key` followed by '.' and more.
bool hasKey(const std::string& command, const std::string& key);

}  // namespace zel::sim::sml
