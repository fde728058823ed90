// The switch's FTP server: one account, files kept by name, active mode only (PORT and EPRT), binary
// type, and a log of the command lines it received. Port 21 needs privileges, so tests that use it run
// in a network namespace of their own; a test of the server itself may give another port.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace zel::sim {

class FtpCore;

class Ftp {
  public:
    // Listens on address:port and serves one command connection at a time; throws std::runtime_error
    // when it cannot listen. The account is the build's FTP account until set.
    explicit Ftp(const std::string& address, uint16_t port = 21);
    ~Ftp();
    Ftp(const Ftp&) = delete;
    Ftp& operator=(const Ftp&) = delete;

    void setAccount(const std::string& user, const std::string& password);
    void put(const std::string& name, Bytes content);
    std::optional<Bytes> file(const std::string& name) const;

    // The next `times` commands of this verb ("STOR", "RETR", "SIZE", "TYPE", "PORT", ...) are answered
    // with `code` and do nothing else.
    void refuse(const std::string& verb, int code, int times = 1);
    // Downloads send only this many bytes, then close the data connection.
    void cutDownloads(std::optional<size_t> bytes);
    // Opens the data connection before the 150 reply instead of after it.
    void connectBeforeReady(bool first);
    // Answers the next command of this verb with a line that never ends: the code, a blank and text
    // without CR LF for as long as the client takes it, up to 64 MiB.
    void endlessReply(const std::string& verb, int code);
    // The bytes of endless lines sent so far.
    size_t endlessBytes() const;
    // True while a command connection is open.
    bool commandOpen() const;

    // Every command line received, without its CR LF, the password of PASS included.
    std::vector<std::string> commands() const;
    // The argument of the last PORT or EPRT command.
    std::string lastPort() const;
    // Waits until `predicate` holds, testing it again after every change the server sees.
    bool waitFor(const std::function<bool()>& predicate, milliseconds timeout = milliseconds{5000});

  private:
    std::unique_ptr<FtpCore> core_;
};

}  // namespace zel::sim
