// A peer for the simulated switch that speaks raw bytes. Its messages are laid out here byte by byte from
// the wire format, sharing nothing with the switch's own code or the library's.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel::simtest {

using Bytes = std::vector<uint8_t>;
using Addr = std::array<uint8_t, 3>;
using std::chrono::milliseconds;

inline constexpr Addr kDirect = {0xFF, 0xFF, 0xFD};
inline constexpr uint16_t kVersion = 7;
inline constexpr uint16_t kConfig = 48;
inline constexpr uint16_t kQuery = 0x400;
inline constexpr uint16_t kSet = 0x401;
inline constexpr uint16_t kNotify = 0x402;

// The simulated switch's password "Sim-pass1" in MD5-crypt form with the salt "t3stSalt", as
// `openssl passwd -1 -salt t3stSalt Sim-pass1` gives it.
inline constexpr char kPasswordMd5[] = "$1$t3stSalt$SzJbJe25cUH6lCz18lYat1";

// Header, body padded with zeros to a multiple of four, checksum.
Bytes message(uint16_t command, const Addr& dest, uint32_t sequence, const Bytes& body);
Bytes login(const Addr& dest, uint32_t sequence, const std::string& user, const std::string& password);
Bytes sml(uint16_t command, const Addr& dest, uint32_t sequence, const std::string& text);

uint32_t read32(const Bytes& bytes, size_t offset);

// The fields a test looks at in a received message.
struct Reply {
    Bytes bytes;
    uint8_t status() const { return bytes[2]; }
    Addr dest() const { return {bytes[5], bytes[6], bytes[7]}; }
    uint16_t command() const { return static_cast<uint16_t>(bytes[8] << 8 | bytes[9]); }
    uint32_t sequence() const { return read32(bytes, 12); }
    bool checksumOk() const;
    std::string text() const;  // the data part up to its first NUL
};

class Client;

// Logs in with the switch's account, the password in the form the link needs; returns the reply.
Reply logIn(Client& client, const Addr& dest, uint32_t sequence = 3);

// The text of an SML reply to `text` sent with `command` to `dest`.
std::string ask(Client& client, uint16_t command, const Addr& dest, const std::string& text,
                uint32_t sequence = 9);

class Client {
  public:
    enum class Kind { Tcp, Tls, Udp };
    Client(Kind kind, const std::string& address);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void send(const Bytes& bytes);
    // The next whole message; none when nothing complete arrives in time.
    std::optional<Reply> receive(milliseconds timeout = milliseconds{3000});
    // Sends and waits for the reply.
    Reply exchange(const Bytes& request);
    // Raw bytes as they arrive, for tests of how a reply is written.
    Bytes receiveBytes(size_t count, milliseconds timeout = milliseconds{3000});
    bool closedByPeer(milliseconds timeout = milliseconds{3000});
    Kind kind() const { return kind_; }

  private:
    bool readMore(milliseconds timeout);

    Kind kind_;
    int fd_ = -1;
    struct Tls;
    std::unique_ptr<Tls> tls_;
    Bytes buffer_;
};

}  // namespace zel::simtest
