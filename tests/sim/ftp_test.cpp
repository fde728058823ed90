// The switch's FTP server in active mode, driven by a small client written here.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "sim/ftp.h"
#include "zel_settings.h"

namespace {

using ::testing::ElementsAre;
using zel::sim::Bytes;
using zel::sim::Ftp;

constexpr uint16_t kPort = 2121;  // port 21 needs privileges; the server takes any

class FtpClient {
  public:
    explicit FtpClient(const char* address) {
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        sin.sin_port = htons(kPort);
        ::inet_pton(AF_INET, address, &sin.sin_addr);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0)
            throw std::runtime_error("connect");
    }
    ~FtpClient() {
        if (listener_ >= 0) ::close(listener_);
        ::close(fd_);
    }

    std::string reply() {
        std::string line;
        char c = 0;
        while (::recv(fd_, &c, 1, 0) == 1) {
            line += c;
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
        }
        return line.substr(0, line.size() >= 2 ? line.size() - 2 : 0);
    }
    std::string command(const std::string& line) {
        std::string text = line + "\r\n";
        ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        return reply();
    }
    // Listens beside the command connection's local address and tells the server with PORT or EPRT.
    std::string offerPort(bool extended) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        local.sin_port = 0;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::listen(listener_, 1) != 0) {
            throw std::runtime_error("data listener");
        }
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
        uint32_t host = ntohl(local.sin_addr.s_addr);
        uint16_t port = ntohs(local.sin_port);
        char text[80];
        if (extended) {
            char dotted[INET_ADDRSTRLEN];
            ::inet_ntop(AF_INET, &local.sin_addr, dotted, sizeof dotted);
            std::snprintf(text, sizeof text, "EPRT |1|%s|%u|", dotted, port);
        } else {
            std::snprintf(text, sizeof text, "PORT %u,%u,%u,%u,%u,%u", host >> 24, (host >> 16) & 255,
                          (host >> 8) & 255, host & 255, port >> 8, port & 255);
        }
        lastOffer_ = std::string(text).substr(5);
        return command(text);
    }
    const std::string& lastOffer() const { return lastOffer_; }
    int acceptData() {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 3000) <= 0) return -1;
        return ::accept(listener_, nullptr, nullptr);
    }

  private:
    int fd_ = -1;
    int listener_ = -1;
    std::string lastOffer_;
};

Bytes readAll(int fd) {
    Bytes bytes;
    uint8_t chunk[1024];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    ::close(fd);
    return bytes;
}

TEST(SimFtp, LogsInStoresAndRetrievesInActiveMode) {
    Ftp ftp("127.50.5.1", kPort);
    ftp.setAccount("loader", "pw2");
    FtpClient client("127.50.5.1");
    EXPECT_EQ(client.reply().substr(0, 4), "220 ");
    EXPECT_EQ(client.command("USER loader").substr(0, 3), "331");
    EXPECT_EQ(client.command("PASS wrong").substr(0, 3), "530");
    EXPECT_EQ(client.command("TYPE I").substr(0, 3), "530");
    EXPECT_EQ(client.command("USER loader").substr(0, 3), "331");
    EXPECT_EQ(client.command("PASS pw2").substr(0, 3), "230");
    EXPECT_EQ(client.command("TYPE I").substr(0, 3), "200");

    const Bytes image(3000, 0x5A);
    EXPECT_EQ(client.offerPort(false).substr(0, 3), "200");
    EXPECT_EQ(ftp.lastPort(), client.lastOffer());
    EXPECT_EQ(client.command("STOR firmware").substr(0, 3), "150");
    int data = client.acceptData();
    ASSERT_GE(data, 0);
    ::send(data, image.data(), image.size(), MSG_NOSIGNAL);
    ::close(data);
    EXPECT_EQ(client.reply().substr(0, 3), "226");
    EXPECT_EQ(ftp.file("firmware"), image);

    ftp.put("dump_support.tgz", Bytes{1, 2, 3, 4, 5});
    ftp.connectBeforeReady(true);
    EXPECT_EQ(client.command("SIZE dump_support.tgz"), "213 5");
    EXPECT_EQ(client.command("SIZE missing").substr(0, 3), "550");
    EXPECT_EQ(client.offerPort(true).substr(0, 3), "200");
    EXPECT_EQ(ftp.lastPort(), client.lastOffer());
    std::string ready;
    std::thread control([&] { ready = client.command("RETR dump_support.tgz"); });
    data = client.acceptData();
    control.join();
    EXPECT_EQ(ready.substr(0, 3), "150");
    EXPECT_EQ(readAll(data), Bytes({1, 2, 3, 4, 5}));
    EXPECT_EQ(client.reply().substr(0, 3), "226");
    EXPECT_EQ(client.command("QUIT").substr(0, 3), "221");
    EXPECT_THAT(ftp.commands(), ::testing::Contains("STOR firmware"));
}

TEST(SimFtp, RefusalsAndCutDownloads) {
    Ftp ftp("127.50.5.2", kPort);
    FtpClient client("127.50.5.2");
    client.reply();
    // The build's FTP account until another is set.
    const std::string user = zel::settings::kFtpUser;
    const std::string password = zel::settings::kFtpPassword;
    client.command("USER " + user);
    ASSERT_EQ(client.command("PASS " + password).substr(0, 3), "230");
    ftp.refuse("stor", 550);
    EXPECT_EQ(client.command("STOR firmware").substr(0, 3), "550");
    EXPECT_EQ(client.command("RETR firmware").substr(0, 3), "425");  // no PORT yet

    ftp.put("big", Bytes(1000, 7));
    ftp.cutDownloads(600);
    EXPECT_EQ(client.offerPort(false).substr(0, 3), "200");
    EXPECT_EQ(client.command("RETR big").substr(0, 3), "150");
    int data = client.acceptData();
    ASSERT_GE(data, 0);
    EXPECT_EQ(readAll(data).size(), 600u);
    EXPECT_EQ(client.reply().substr(0, 3), "426");
    EXPECT_THAT(ftp.commands(), ElementsAre("USER " + user, "PASS " + password, "STOR firmware",
                                            "RETR firmware", "PORT " + client.lastOffer(), "RETR big"));
}

}  // namespace
