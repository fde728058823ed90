// Helpers shared by the test suites.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zel/trace.h"

namespace zel::test {

// A directory of its own for one test, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// The socket address of numeric IPv4 or IPv6 text with a port; of no family (AF_UNSPEC) for other text.
sockaddr_storage socketAddress(const std::string& host, uint16_t port);
// The length of the address within its storage, as bind and connect take it.
socklen_t socketLength(const sockaddr_storage& address);

// Sends the trace to a file of its own at the given level for the life of the object, then back to
// standard error at level 0.
class TraceCapture {
  public:
    explicit TraceCapture(ZEL_TRACELEVEL_T level);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string text() const;
    std::vector<std::string> lines() const;
    // True when some line contains `part`.
    bool has(const std::string& part) const;
    const std::string& path() const { return path_; }

  private:
    TempDir dir_;
    std::string path_;
};

// Sends what any thread writes to standard error to a file of its own for the life of the object.
class StandardErrorCapture {
  public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // What was written so far.
    std::string text() const;

  private:
    TempDir dir_;
    std::string path_;
    int saved_ = -1;
};

// Makes the library's clock run `factor` times faster for the life of the object.
class FastClock {
  public:
    explicit FastClock(unsigned factor);
    ~FastClock();
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

}  // namespace zel::test
