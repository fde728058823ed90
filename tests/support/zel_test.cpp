/*
 * Holds the guards and helpers that tests build on: each guard changes something process-wide in
 * its constructor (trace target, standard error, clock speed) and restores it in its destructor.
 * The two captures write into a file inside their own TempDir and read it back on request. Since
 * the state is shared by the whole process, two guards of one kind should not overlap.
 */
#include "support/zel_test.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/zel_clock.h"

namespace zel::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in this buffer with the name it picked, so the path is
    // taken from the buffer afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    // A destructor must not throw, hence the overload that reports through an error code.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

sockaddr_storage socketAddress(const std::string& host, uint16_t port) {
    sockaddr_storage out{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
    } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
    }
    return out;
}

socklen_t socketLength(const sockaddr_storage& address) {
    return address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

TraceCapture::TraceCapture(ZEL_TRACELEVEL_T level) : path_(dir_.file("trace.log")) {
    zel_traceSetFile(path_.c_str());
    zel_traceSetLevel(level);
}

TraceCapture::~TraceCapture() {
    zel_traceSetLevel(ZEL_TRACE_NONE);
    zel_traceSetFile(nullptr);
}

StandardErrorCapture::StandardErrorCapture() : path_(dir_.file("stderr.txt")) {
    // Text still buffered belongs to the old target and must leave before the descriptor changes.
    std::fflush(stderr);
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) std::abort();
    // Keeps the original standard error open under another number for the destructor.
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || ::dup2(file, STDERR_FILENO) < 0) std::abort();
    ::close(file);
}

StandardErrorCapture::~StandardErrorCapture() {
    // Flushed first, so that buffered text still lands in the capture file.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

std::string StandardErrorCapture::text() const {
    std::fflush(stderr);
    return readFile(path_);
}

std::string TraceCapture::text() const {
    return readFile(path_);
}

std::vector<std::string> TraceCapture::lines() const {
    std::vector<std::string> out;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool TraceCapture::has(const std::string& part) const {
    return text().find(part) != std::string::npos;
}

FastClock::FastClock(unsigned factor) {
    zel::clock::setSpeed(factor);
}
FastClock::~FastClock() {
    zel::clock::setSpeed(1);
}

}  // namespace zel::test
