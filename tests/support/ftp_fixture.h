// What the FTP tests share: a stand-in that logs the client in and answers QUIT around the test's
// part, a progress callback that records and may cancel, and the naming of table cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ftp_peer.h"
#include "support/zel_test.h"
#include "transport/zel_ftp.h"
#include "transport/zel_socket.h"

namespace zel::test {

// Names each case of a table by its `name`, in test names and in failure messages.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct ByName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

// An address of its own for each stand-in, and one for a stranger that connects in its place.
inline std::string nextFtpHost() {
    static int count = 0;
    return "127.40.2." + std::to_string(++count);
}

inline std::string stranger() {
    static int count = 0;
    return "127.41.2." + std::to_string(++count);
}

// What the progress callback saw, and the percent from which it cancels (-1: never).
inline std::vector<int> seenPercents;
inline int cancelFrom = -1;

inline void progress(int percent, ZEL_BOOLEAN_T* cancel) {
    seenPercents.push_back(percent);
    if (cancelFrom >= 0 && percent >= cancelFrom) *cancel = ZEL_TRUE;
}

// The last percent reported, -1 when none was.
inline int lastPercent() {
    return seenPercents.empty() ? -1 : seenPercents.back();
}

inline std::string pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

inline std::size_t countLines(const TraceCapture& trace, const std::string& part) {
    const std::vector<std::string> lines = trace.lines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != line.npos; }));
}

// How a stand-in opens a transfer after the transfer command: its replies and the data connection.
struct Opening {
    const char* name;
    std::function<void(FtpPeer&)> open;
};

// The stand-in logs the client in, runs the test's part and answers QUIT; the test holds the command
// connection in between.
class Transfer : public testing::Test {
  protected:
    void SetUp() override {
        seenPercents.clear();
        cancelFrom = -1;
    }

    void TearDown() override {
        quit();
        EXPECT_EQ(net::openSockets(), sockets_) << "a socket was left open";
    }

    void serve(std::function<void(FtpPeer&)> part) {
        peer.play([part = std::move(part)](FtpPeer& p) {
            p.login();
            part(p);
            const std::string next = p.command();
            if (next == "QUIT") p.send("221 Goodbye\r\n");
            p.clientClosed();
        });
        ASSERT_EQ(zel_ftpOpenCMDSocket(peer.address(), "ferret", "secret", nullptr, &command), ZEL_SUCCESS);
    }

    // QUIT, and the end of the stand-in's part.
    ZEL_RESULT_T quit() {
        const ZEL_RESULT_T rc = command > 0 ? zel_ftpCloseCMDSocket(std::exchange(command, 0)) : ZEL_SUCCESS;
        peer.finish();
        return rc;
    }

    // The sockets open besides the command connection.
    int extraSockets() const { return net::openSockets() - sockets_ - 1; }

    FtpPeer peer{nextFtpHost()};
    SOCKET command = 0;

  private:
    int sockets_ = net::openSockets();
};

}  // namespace zel::test
