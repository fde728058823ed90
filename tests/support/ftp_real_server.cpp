/*
 * Runs the FTP server script as a child process and keeps the constructor waiting until port 21
 * greets with 220, the child exits or a time limit passes. Each round of the wait makes a fresh
 * connection, and the destructor ends the child and reaps it. The two share pid_, which is -1
 * whenever there is no child to signal.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/ftp_peer.h"
#include "support/zel_test.h"

extern char** environ;

namespace zel::test {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// Connects to port 21 of `host` and reads the start of a greeting.
bool greets(const std::string& host) {
    const sockaddr_storage address = socketAddress(host, 21);
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool greeted = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), socketLength(address)) == 0) {
        pollfd entry{fd, POLLIN, 0};
        char start[3] = {};
        // MSG_WAITALL gathers the three digits even when they arrive in separate segments.
        greeted = ::poll(&entry, 1, 2000) > 0 && ::recv(fd, start, sizeof start, MSG_WAITALL) == 3 &&
                  std::string(start, 3) == "220";
    }
    ::close(fd);
    return greeted;
}

}  // namespace

RealFtpServer::RealFtpServer(const std::string& host, const std::string& user, const std::string& password,
                             const std::string& root) {
    const char* python = std::getenv("ZEL_TEST_PYTHON");
    const std::string interpreter = python != nullptr && python[0] != '\0' ? python : "/usr/bin/python3";
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "ftp_server.py").string();
    // argv only points into these strings, so they must stay unchanged until the spawn returns.
    std::vector<std::string> words = {interpreter, script, host, user, password, root};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, interpreter.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << interpreter;
        return;
    }
    pid_ = pid;
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (!ready_ && std::chrono::steady_clock::now() < limit) {
        int status = 0;
        // WNOHANG looks without waiting. A child that has ended is reaped by this call, so pid_
        // returns to -1 and the destructor can't signal a pid that the system may have reused.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            ADD_FAILURE() << "the FTP server ended before it accepted";
            return;
        }
        ready_ = greets(host);
        if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready_) ADD_FAILURE() << "the FTP server never accepted on " << host;
}

RealFtpServer::~RealFtpServer() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting after the signal leaves no zombie and frees port 21 before the next server starts.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace zel::test
