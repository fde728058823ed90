// The FTP command channel: one command line out, one reply in, and the login that opens it.
#include "transport/zel_ftp.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "foundation/zel_trace.h"
#include "transport/zel_socket.h"

namespace {

constexpr uint16_t kFtpPort = 21;
constexpr int kGreetingTimeoutMs = 40000;
constexpr int kReplyTimeoutMs = 5000;
constexpr std::size_t kMaxCommandLength = 79;  // the line buffer holds 80 characters with its terminator
// The most a reply may hold before its end. The replies to the commands sent here are one short line
// each, and the longest that servers send at all, multi-line greetings and help texts, a few KiB: a reply
// that goes on past this is a server that never ends it, which would take the process's memory.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;

constexpr int kServiceReady = 220;
constexpr int kLoggedIn = 230;
constexpr int kNeedPassword = 331;
constexpr int kNeedAccount = 332;
constexpr int kNotLoggedIn = 530;

// Finds the end of one reply, one character at a time, across as many reads as it takes. A reply is one
// line "ddd text" or several, the first "ddd-text", the last beginning a line with "ddd "; every line
// ends with CR LF, and numbers inside a multi-line text never end it.
class ReplyScanner {
  public:
    // Appends the bytes of `more` that belong to the reply, up to kMaxReplyBytes in all, and returns how
    // many they are.
    std::size_t take(std::string_view more) {
        std::size_t used = 0;
        while (used < more.size() && state_ != State::Done && reply_.size() < kMaxReplyBytes) {
            reply_.push_back(more[used++]);
            step(reply_.size() - 1);
        }
        return used;
    }
    bool done() const { return state_ == State::Done; }
    // Holds all a reply may and has not ended.
    bool overlong() const { return !done() && reply_.size() >= kMaxReplyBytes; }
    bool empty() const { return reply_.empty(); }
    const std::string& reply() const { return reply_; }
    int code() const {
        return (reply_[codeStart_] - '0') * 100 + (reply_[codeStart_ + 1] - '0') * 10 +
               (reply_[codeStart_ + 2] - '0');
    }
    // What follows the final code's space, up to the final CR LF.
    std::string_view text() const {
        return std::string_view(reply_).substr(space_ + 1, reply_.size() - 2 - (space_ + 1));
    }

  private:
    enum class State { Seek, Digits, Tail, Done };

    void step(std::size_t at) {
        const char c = reply_[at];
        const bool digit = c >= '0' && c <= '9';
        switch (state_) {
            case State::Seek:
                if (digit) {
                    codeStart_ = at;
                    state_ = State::Digits;
                }
                break;
            case State::Digits: {
                if (digit) break;
                const bool threeDigits = at - codeStart_ == 3;
                const bool lineStart = codeStart_ == 0 || reply_[codeStart_ - 1] == '\n';
                state_ = State::Seek;
                if (c == '-' && threeDigits) {
                    multiLine_ = true;
                } else if (c == ' ' && threeDigits && (!multiLine_ || lineStart)) {
                    space_ = at;
                    state_ = State::Tail;
                }
                break;
            }
            case State::Tail:
                if (c == '\n' && reply_[at - 1] == '\r') state_ = State::Done;
                break;
            case State::Done:
                break;
        }
    }

    std::string reply_;
    State state_ = State::Seek;
    std::size_t codeStart_ = 0;
    std::size_t space_ = 0;
    bool multiLine_ = false;
};

using Bytes = std::unique_ptr<char, decltype(&std::free)>;

// Reads until the scanner has a whole reply, or until a data connection comes before any of it.
ZEL_RESULT_T readReply(SOCKET socket, int timeoutMs, SOCKET listener, SOCKET* newsocket,
                       ReplyScanner& scanner) {
    static constexpr const char* kName = "zel_ftpReceiveResponse";
    while (!scanner.done()) {
        const bool awaitingConnection = newsocket != nullptr && *newsocket == -1 && listener != -1;
        char* peeked = nullptr;
        int length = 0;
        const ZEL_RESULT_T rc =
            zel::ftp::multiReceive(kName, &socket, &peeked, &length, 1, awaitingConnection ? listener : -1,
                                   awaitingConnection ? newsocket : nullptr, timeoutMs, zel::ftp::Take::Peek);
        if (rc != ZEL_SUCCESS) {
            zel::trace::line(ZEL_TRACE_INFO, kName, "Failed to receive data and/or connection on socket");
            if (!scanner.empty()) {
                zel::trace::withText(ZEL_TRACE_WARNINGS, kName,
                                     "rbuf should be empty but was not; deallocating it",
                                     scanner.reply().c_str());
            }
            return rc;
        }
        const Bytes bytes(peeked, &std::free);
        if (length == 0) {
            if (awaitingConnection && *newsocket != -1) {
                if (!scanner.empty()) continue;  // a reply that has begun is read to its end
                zel::trace::line(ZEL_TRACE_INFO, kName, "Got connection; no data received");
                return ZEL_SUCCESS;
            }
            zel::trace::line(ZEL_TRACE_WARNINGS, kName, "Server closed the command connection");
            return ZEL_ERR_FTP_FAILED;
        }
        std::size_t used = 0;
        try {
            used = scanner.take(std::string_view(peeked, static_cast<std::size_t>(length)));
        } catch (const std::bad_alloc&) {
            zel::trace::error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "expanding rbuf");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        // Only the reply's own bytes leave the socket: what follows belongs to the next reply.
        if (::recv(socket, peeked, used, MSG_WAITALL) != static_cast<ssize_t>(used)) {
            zel::trace::withText(ZEL_TRACE_WARNINGS, kName, "recv failed", zel::net::errorText().text);
            return ZEL_ERR_SOCKET_FAILURE;
        }
        if (scanner.overlong()) {
            zel::trace::error(ZEL_ERR_FTP_FAILED, kName, "Reply of more than %zu bytes, giving up",
                              kMaxReplyBytes);
            return ZEL_ERR_FTP_FAILED;
        }
    }
    return ZEL_SUCCESS;
}

void traceFailure(const char* caller, const char* text) {
    if (text != nullptr) zel::trace::line(ZEL_TRACE_ERRS, caller, "%s", text);
}

// What the server may ask for after USER, each given at most once.
struct Credential {
    int code;
    const char* verb;
    const char* value;
    const char* missing;
    const char* sendFailed;
    const char* askedAgain;
    bool sent;
};

// Closes the command connection unless the login hands it out.
struct CommandSocket {
    SOCKET fd = -1;
    CommandSocket() = default;
    CommandSocket(const CommandSocket&) = delete;
    CommandSocket& operator=(const CommandSocket&) = delete;
    ~CommandSocket() {
        if (fd != -1) zel_ipCloseTCPSocket(fd);
    }
};

ZEL_RESULT_T logIn(const sockaddr_storage& ipaddr, const char* userID, const char* password,
                   const char* account, SOCKET* hSocket) {
    static constexpr const char* kName = "zel_ftpOpenCMDSocket";
    Credential asked[] = {
        {kNeedPassword, "PASS", password, "Password Required but I have none, giving up",
         "Failure sending PASS, giving up", "Password asked for again, giving up", false},
        {kNeedAccount, "ACCT", account, "Account Required but I have none, giving up",
         "Failure sending ACCT, giving up", "Account asked for again, giving up", false},
    };
    // Every line is checked before the first goes out, so that a refused one sends nothing at all.
    const std::string user = zel::ftp::command("USER %s", userID);
    ZEL_RESULT_T rc = zel::ftp::checkCommand(kName, user.c_str());
    for (const Credential& credential : asked) {
        if (rc == ZEL_SUCCESS && credential.value != nullptr) {
            rc = zel::ftp::checkCommand(
                kName, zel::ftp::command("%s %s", credential.verb, credential.value).c_str());
        }
    }
    if (rc != ZEL_SUCCESS) return rc;

    zel::net::Address address = zel::net::Address::of(ipaddr);
    if (!address.isInet()) return ZEL_ERR_INVALID_IPADDRESS;
    address.setPort(kFtpPort);
    CommandSocket socket;
    rc = zel_ipOpenTCPSocket(address.storage, &socket.fd);
    if (rc != ZEL_SUCCESS) {
        traceFailure(kName, "Failed opening TCP socket, giving up");
        return rc;
    }
    int code = 0;
    rc = zel_ftpReceiveResponse(socket.fd, kGreetingTimeoutMs, &code, -1, nullptr, nullptr);
    if (rc != ZEL_SUCCESS) {
        traceFailure(kName, "Failed getting server-ready response, giving up");
        return rc;
    }
    if (code != kServiceReady) {
        traceFailure(kName, "Server did not respond with proper code, giving up.");
        return ZEL_ERR_FTP_FAILED;
    }
    rc = zel::ftp::ask(
        socket.fd, kName,
        {"Failed sending USER command, giving up", "Failed getting response to USER, giving up", nullptr},
        user, kReplyTimeoutMs, code);
    if (rc != ZEL_SUCCESS) return rc;
    for (;;) {
        if (code == kLoggedIn) {
            *hSocket = std::exchange(socket.fd, -1);
            zel::trace::line(ZEL_TRACE_INFO, kName, "---- Command socket opened successfully ----");
            return ZEL_SUCCESS;
        }
        if (code == kNotLoggedIn) {
            traceFailure(kName, "530 - Not logged in, giving up");
            return ZEL_ERR_INVALID_LOGIN;
        }
        Credential* wanted = nullptr;
        for (Credential& credential : asked) {
            if (credential.code == code) wanted = &credential;
        }
        if (wanted == nullptr) {
            traceFailure(kName, "Other response code returned, giving up");
            return ZEL_ERR_FTP_FAILED;
        }
        if (wanted->value == nullptr) {
            traceFailure(kName, wanted->missing);
            return ZEL_ERR_INVALID_LOGIN;
        }
        // A server that asks again would keep the caller's thread here for ever.
        if (wanted->sent) {
            traceFailure(kName, wanted->askedAgain);
            return ZEL_ERR_FTP_FAILED;
        }
        wanted->sent = true;
        rc = zel::ftp::ask(socket.fd, kName,
                           {wanted->sendFailed, "Failed getting response code 230, giving up", nullptr},
                           zel::ftp::command("%s %s", wanted->verb, wanted->value), kReplyTimeoutMs, code);
        if (rc != ZEL_SUCCESS) return rc;
    }
}

}  // namespace

namespace zel::ftp {

ZEL_RESULT_T checkCommand(const char* caller, const char* text) {
    const std::size_t length = std::strlen(text);
    if (length > kMaxCommandLength) {
        zel::trace::line(ZEL_TRACE_ERRS, caller, "Command of %zu characters is longer than %zu, not sent",
                         length, kMaxCommandLength);
        return ZEL_ERR_STRING_TOO_LARGE;
    }
    if (std::strpbrk(text, "\r\n") != nullptr) {
        zel::trace::line(ZEL_TRACE_ERRS, caller, "Command holds a line break, not sent");
        return ZEL_ERR_INVALID_VALUE;
    }
    return ZEL_SUCCESS;
}

std::string command(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

ZEL_RESULT_T ask(SOCKET socket, const char* caller, const StepTexts& texts, const std::string& text,
                 int timeoutMs, int& code, char** replyText) {
    code = 0;
    ZEL_RESULT_T rc = zel_ftpSendCMD(text.c_str(), socket);
    if (rc != ZEL_SUCCESS) {
        traceFailure(caller, texts.sendFailed);
        return rc;
    }
    rc = zel_ftpReceiveResponse(socket, timeoutMs, &code, -1, nullptr, replyText);
    if (rc != ZEL_SUCCESS) traceFailure(caller, texts.replyFailed);
    return rc;
}

ZEL_RESULT_T exchange(SOCKET socket, const char* caller, const StepTexts& texts, const std::string& text,
                      int timeoutMs, int expected, char** replyText) {
    int code = 0;
    const ZEL_RESULT_T rc = ask(socket, caller, texts, text, timeoutMs, code, replyText);
    if (rc != ZEL_SUCCESS) return rc;
    if (code == expected) return ZEL_SUCCESS;
    traceFailure(caller, texts.unexpected);
    if (replyText != nullptr) {
        std::free(*replyText);
        *replyText = nullptr;
    }
    return ZEL_ERR_FTP_FAILED;
}

}  // namespace zel::ftp

extern "C" {

ZEL_API ZEL_RESULT_T zel_ftpSendCMD(const char* cmd, int hSocket) {
    if (cmd == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const ZEL_RESULT_T rc = zel::ftp::checkCommand(__func__, cmd);
    if (rc != ZEL_SUCCESS) return rc;
    char line[kMaxCommandLength + 2];
    const std::size_t length = std::strlen(cmd);
    std::copy_n(cmd, length, line);  // no terminator goes on the wire
    line[length] = '\r';
    line[length + 1] = '\n';
    const ssize_t sent = zel::net::send(hSocket, line, length + 2);
    return sent == static_cast<ssize_t>(length + 2) ? ZEL_SUCCESS : ZEL_ERR_SOCKET_SEND_FAILURE;
}

ZEL_API ZEL_RESULT_T zel_ftpReceiveResponse(SOCKET hSocket, int timeout_ms, int* responseCode,
                                            SOCKET hListener, SOCKET* newsocket, char** respStr) {
    static constexpr const char* kName = "zel_ftpReceiveResponse";
    if (responseCode == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *responseCode = 0;
    if (newsocket != nullptr) *newsocket = -1;
    if (respStr != nullptr) *respStr = nullptr;
    return zel::guarded([&] {
        ReplyScanner scanner;
        const ZEL_RESULT_T rc = readReply(hSocket, timeout_ms, hListener, newsocket, scanner);
        if (rc != ZEL_SUCCESS || !scanner.done()) return rc;
        const std::string& reply = scanner.reply();
        zel::trace::line(ZEL_TRACE_INFO, kName, "%.*s", static_cast<int>(reply.size() - 2), reply.c_str());
        if (respStr != nullptr) {
            const std::string_view text = scanner.text();
            char* copy = static_cast<char*>(std::malloc(text.size() + 1));
            if (copy == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
            std::memcpy(copy, text.data(), text.size());
            copy[text.size()] = '\0';
            *respStr = copy;
        }
        *responseCode = scanner.code();
        if (newsocket != nullptr && *newsocket != -1) {
            zel::trace::line(ZEL_TRACE_INFO, kName, "socket request accepted");
        }
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_ftpOpenCMDSocket(struct sockaddr_storage ipaddr, const char* userID,
                                          const char* password, const char* account, SOCKET* hSocket) {
    if (userID == nullptr || hSocket == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *hSocket = 0;
    return zel::guarded([&] { return logIn(ipaddr, userID, password, account, hSocket); });
}

ZEL_API ZEL_RESULT_T zel_ftpCloseCMDSocket(SOCKET hSocket) {
    if (hSocket == 0) return ZEL_ERR_INVALID_PARAMETER;
    ZEL_RESULT_T rc = zel_ftpSendCMD("QUIT", hSocket);
    if (rc == ZEL_SUCCESS) {
        int code = 0;
        rc = zel_ftpReceiveResponse(hSocket, kReplyTimeoutMs, &code, -1, nullptr, nullptr);
    } else {
        traceFailure(__func__, "Failed sending QUIT to close socket, giving up");
    }
    zel_ipCloseTCPSocket(hSocket);
    return rc;
}

}  // extern "C"
