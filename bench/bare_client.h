// The yardstick of the benchmarks: a client that speaks util messages over a bare TCP socket, written
// from the wire format alone. It logs in, then sends SML queries and waits for each answer, with no
// thread, queue or timer between the caller and the socket.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::bench {

using Bytes = std::vector<uint8_t>;

class BareClient {
  public:
    // Connects to port 5000 of `address` and logs in; throws std::runtime_error when it cannot.
    BareClient(const std::string& address, const std::string& user, const std::string& password);
    ~BareClient();
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    // Sends one SML query message holding `text` and returns the reply's text.
    std::string query(const std::string& text);

  private:
    Bytes exchange(uint16_t command, const Bytes& body);
    void receiveSome();

    int fd_ = -1;
    std::array<uint8_t, 3> dest_ = {0xFF, 0xFF, 0xFD};  // the switch reached directly, until it says more
    uint32_t sequence_ = 3;
    Bytes buffer_;
};

// The request texts that carry `keys`: joined by ';', as many as fit one message, as a message group
// packs them.
std::vector<std::string> packQueries(const std::vector<std::string>& keys);

}  // namespace zel::bench
