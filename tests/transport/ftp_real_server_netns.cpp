// The FTP client against a real server (pyftpdlib) over IPv4 and IPv6: login, upload, download.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ftp_peer.h"
#include "support/zel_test.h"
#include "transport/zel_ftp.h"
#include "transport/zel_socket.h"

namespace {

// Runs each case once per address family against a server whose files live in a temporary
// directory, so a transfer can be checked both through the client and on disk. logIn fills
// `command`, and the uploads and download then work on it. TearDown closes it and compares the
// socket count with the one taken at construction. The progress callback leaves its last value in
// a global, which must be reset before a transfer whose progress is checked.
constexpr const char* kUser = "ferret";
constexpr const char* kPassword = "w0rk-b3nch";

std::string pattern(std::size_t length) {
    std::string bytes(length, '\0');
    // i * 13 alone would repeat every 256 bytes; the i / 509 term shifts the sequence, so
    // misplaced blocks show. At i = 509 the sum is 6617 + 1 = 6618, whose low byte is 218 instead
    // of 217.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    return bytes;
}

// -1 stands for "no call yet", because 0 is a percentage a transfer can report.
int lastPercent = -1;
void progress(int percent, ZEL_BOOLEAN_T*) {
    lastPercent = percent;
}

class RealServer : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready());
        lastPercent = -1;
    }

    void TearDown() override {
        if (command > 0) {
            EXPECT_EQ(zel_ftpCloseCMDSocket(command), ZEL_SUCCESS);
        }
        EXPECT_EQ(zel::net::openSockets(), sockets_) << "a socket was left open";
    }

    void logIn() {
        ASSERT_EQ(zel_ftpOpenCMDSocket(zel::test::socketAddress(GetParam(), 0), kUser, kPassword, nullptr,
                                       &command),
                  ZEL_SUCCESS);
    }

    // Downloads `name`; the bytes, or "<failed N>".
    std::string download(const char* name, ZEL_RESULT_T expected = ZEL_SUCCESS) {
        char* data = nullptr;
        int length = -1;
        EXPECT_EQ(zel_ftpGetBinary(command, &data, &length, name, progress), expected);
        // The null pointer marks the failure, not the length: an empty file gives a non-null
        // buffer and length 0. The buffer belongs to the caller and is released with free.
        if (data == nullptr) return "<failed " + std::to_string(length) + ">";
        std::string bytes(data, static_cast<std::size_t>(length));
        std::free(data);
        return bytes;
    }

    zel::test::TempDir home;
    zel::test::RealFtpServer server{GetParam(), kUser, kPassword, home.path()};
    SOCKET command = 0;

  private:
    // Declared last, so it is counted after the server member has been constructed.
    int sockets_ = zel::net::openSockets();
};

TEST_P(RealServer, UploadedFileComesBackTheSame) {
    logIn();
    const std::string image = pattern(1050);
    ASSERT_EQ(zel_ftpStoreBinary(command, image.data(), 1050, "firmware", progress), ZEL_SUCCESS);
    EXPECT_EQ(lastPercent, 100);
    EXPECT_TRUE(zel::test::readFile(home.file("firmware")) == image);
    // Without this reset the upload's 100 would satisfy the check on the download.
    lastPercent = -1;
    EXPECT_TRUE(download("firmware") == image);
    EXPECT_EQ(lastPercent, 100);
}

TEST_P(RealServer, LargeDownloadArrivesWhole) {
    const std::string file = pattern(3 << 20);
    zel::test::writeFile(home.file("dump_support.tgz"), file);
    logIn();
    const std::string got = download("dump_support.tgz");
    EXPECT_EQ(got.size(), file.size());
    EXPECT_TRUE(got == file);
}

TEST_P(RealServer, EmptyFileBothWays) {
    logIn();
    ASSERT_EQ(zel_ftpStoreBinary(command, nullptr, 0, "empty", progress), ZEL_SUCCESS);
    EXPECT_EQ(lastPercent, -1) << "nothing to report";
    EXPECT_TRUE(std::filesystem::exists(home.file("empty")));
    EXPECT_EQ(download("empty"), "");
}

TEST_P(RealServer, RefusalsKeepTheCommandConnection) {
    logIn();
    EXPECT_EQ(download("missing", ZEL_ERR_FTP_FAILED), "<failed 0>") << "SIZE answered 550";
    EXPECT_EQ(zel_ftpStoreBinary(command, "x", 1, "no/such/dir/firmware", nullptr), ZEL_ERR_FTP_FAILED);
    // A leftover reply from either refusal would be taken as the answer to this download's first
    // command.
    zel::test::writeFile(home.file("after"), "still here");
    EXPECT_EQ(download("after"), "still here");
}

TEST_P(RealServer, WrongPasswordIsAnInvalidLogin) {
    // A local socket keeps `command` at 0, so TearDown has nothing to close; starting from -1
    // proves that the failed login writes 0.
    SOCKET socket = -1;
    EXPECT_EQ(zel_ftpOpenCMDSocket(zel::test::socketAddress(GetParam(), 0), kUser, "wrong", nullptr, &socket),
              ZEL_ERR_INVALID_LOGIN);
    EXPECT_EQ(socket, 0);
    EXPECT_EQ(zel_ftpOpenCMDSocket(zel::test::socketAddress(GetParam(), 0), kUser, nullptr, nullptr, &socket),
              ZEL_ERR_INVALID_LOGIN)
        << "331 without a password";
}

INSTANTIATE_TEST_SUITE_P(Families, RealServer, testing::Values("127.40.3.1", "::1"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.index == 0 ? "IPv4" : "IPv6");
                         });

}  // namespace
