// A scripted FTP server for the client's tests. It listens on port 21 of an address of its own, takes one
// command connection and plays the part the test writes for it: replies whole, split, doubled, late or
// never, a data connection before or after the 150, from its own address or from a stranger's, and an
// early close. Run it in a network namespace of its own (port 21).
#pragma once

#include <sys/socket.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/zel_test.h"

namespace zel::test {

class FtpPeer {
  public:
    // Listens on port 21 of `host`, numeric IPv4 or IPv6 text.
    explicit FtpPeer(std::string host);
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    // The address to give the client; the client sets the port itself.
    sockaddr_storage address() const { return socketAddress(host_, 0); }
    const std::string& host() const { return host_; }

    // Runs `script` on a thread of its own once the client has connected.
    void play(std::function<void(FtpPeer&)> script);
    // Waits until the script has ended.
    void finish();
    // True when a client has connected within `timeoutMs`, for tests in which nothing may connect.
    bool approached(int timeoutMs) const;
    // Every command line received, without its CR LF, in order.
    std::vector<std::string> commands() const;

    // --- for the script ---

    // Bytes on the command connection, exactly as given.
    void send(std::string_view bytes);
    static void pause(int ms);
    // The next command line without CR LF; "" once the client has closed (or after 10 s).
    std::string command();
    // The next command, which must begin with `verb`; then `reply`.
    void expect(const std::string& verb, std::string_view reply);
    // True once the client has closed the command connection (within 10 s).
    bool clientClosed();
    // Closes the command connection; with `reset`, with a reset instead of an orderly close.
    void closeCommand(bool reset = false);

    // The greeting 220 and USER answered with 230.
    void login();
    // PORT or EPRT answered with 200, TYPE I with 200.
    void acceptPortAndType();

    // A data connection to the client's last PORT or EPRT, made from `from` (numeric text, default our
    // own address). A `receiveBuffer` above 0 keeps the receive window that small.
    void connectData(const std::string& from = "", int receiveBuffer = 0);
    // Gives the client's end of the data connection, a descriptor of this process, a send buffer of
    // `bytes`, as small as those of platforms that take a chunk in several sends.
    void narrowClientSendBuffer(int bytes);
    void sendData(std::string_view bytes);
    // Everything the client sends until it closes the data connection.
    std::string receiveData();
    void closeData();
    // True when the client has closed (or reset) the data connection within 10 s.
    bool dataClosedByClient();

  private:
    void record(const std::string& line);
    sockaddr_storage dataTarget() const;

    std::string host_;
    int listener_ = -1;
    int command_ = -1;
    int data_ = -1;
    std::string pending_;
    mutable std::mutex lock_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

// Stands in for the real server in tests that need one: pyftpdlib, run by the Python of the test
// environment, on port 21 of `host` with one account whose home is `root`.
class RealFtpServer {
  public:
    RealFtpServer(const std::string& host, const std::string& user, const std::string& password,
                  const std::string& root);
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    // True once the server accepted a connection and greeted it.
    bool ready() const { return ready_; }

  private:
    int pid_ = -1;
    bool ready_ = false;
};

}  // namespace zel::test
