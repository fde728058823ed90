// The FTP reply reader over a command connection whose server sends the input and then closes: every
// reply is read until the reader reports the closed connection.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "transport/zel_ftp.h"

namespace {

constexpr std::size_t kMaxInput = 32 * 1024;  // fits a local socket's buffer, so the write never blocks
constexpr int kWaitMs = 100;
constexpr int kMaxReplies = 4096;

}  // namespace

ZEL_FUZZ_TARGET(ftpreply) {
    if (size > kMaxInput) return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
    if (size > 0 && ::send(ends[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
    ::close(ends[1]);
    for (int replies = 0; replies < kMaxReplies; ++replies) {
        int code = -1;
        char* text = nullptr;
        const ZEL_RESULT_T rc = zel_ftpReceiveResponse(ends[0], kWaitMs, &code, -1, nullptr, &text);
        if (rc != ZEL_SUCCESS) {
            if (code != 0 || text != nullptr) std::abort();  // no reply is handed out on a failure
            break;
        }
        if (code < 0 || code > 999 || text == nullptr) std::abort();
        std::free(text);
    }
    ::close(ends[0]);
    return 0;
}
