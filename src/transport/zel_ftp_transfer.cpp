// The two transfers, over a data connection that the server makes to a listener of ours (active mode).
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>

#include "foundation/zel_clock.h"
#include "foundation/zel_threads.h"
#include "foundation/zel_trace.h"
#include "transport/zel_ftp.h"
#include "transport/zel_socket.h"

namespace {

using zel::net::Address;

constexpr int kCommandReplyTimeoutMs = 5000;
constexpr int kTransferReplyTimeoutMs = 10000;  // each wait for 150, the connection, the completion
// A data connection without progress for this long is dead; a firmware load must not hang for ever.
constexpr int kStallLimitMs = 60000;
constexpr unsigned kChunkPauseMs = 10;
constexpr int kChunksPerUpload = 100;

constexpr int kCommandOkay = 200;
constexpr int kOpeningData = 150;
constexpr int kAlreadyOpen = 125;  // a server that connected as soon as it had the address
constexpr int kFileStatus = 213;
constexpr int kTransferComplete = 226;
constexpr int kFileActionDone = 250;

bool starts(int code) {
    return code == kOpeningData || code == kAlreadyOpen;
}

bool completes(int code) {
    return code == kTransferComplete || code == kFileActionDone;
}

// Single precision on purpose: callers have always seen 52 for 53 bytes of 100.
int percent(int done, int total) {
    return static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0F);
}

// The SIZE reply's text as a byte count: blanks, an optional sign, decimal digits, trailing blanks.
// -1 for anything else and for a count outside 0 to INT_MAX.
int parseSize(const char* text) {
    if (text == nullptr) return -1;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) return -1;
    }
    if (p == digits || (negative && value != 0)) return -1;
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0' ? static_cast<int>(value) : -1;
}

// What a direction traces when a step of its opening fails. The upload has always said less.
struct DirectionTexts {
    const char* localAddress;  // the command connection's own address could not be read
    const char* listener;
    const char* listenerAddress;
    bool addressErrno;  // the two address failures are traced with the error number
    zel::ftp::StepTexts port;
    zel::ftp::StepTexts type;
    zel::ftp::StepTexts start;
};

constexpr DirectionTexts kUploadTexts{
    "getsockname 1 failed", nullptr, "getsockname 2 failed", true, {}, {}, {},
};

constexpr DirectionTexts kDownloadTexts{
    nullptr,
    "Failed creating listener socket",
    "Failed getting socket name",
    false,
    {"Failed to set port, giving up", "Failed to get response code from Port command, giving up",
     "Unsupported response code from Port command, giving up"},
    {"Failed to send TYPE, giving up", "Failed to get response code from TYPE, giving up",
     "Unsupported response code from TYPE, giving up"},
    {"Failed to send RETR command, giving up", "Failed to get response to RETR command, giving up",
     "Unsupported response code to RETR command, giving up"},
};

void traceFailure(const char* caller, const char* text) {
    if (text != nullptr) zel::trace::line(ZEL_TRACE_ERRS, caller, "%s", text);
}

bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// One transfer's listener and data connection, closed on every way out.
class Transfer {
  public:
    Transfer(SOCKET command, const char* caller, const DirectionTexts& texts)
        : command_(command), caller_(caller), texts_(texts) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (data_ != -1) zel_ipCloseTCPSocket(data_);
        if (listener_ != -1) zel_ipCloseTCPSocket(listener_);
    }

    SOCKET data() const { return data_; }

    // A listener on the command connection's own address, announced with PORT or EPRT; then TYPE I.
    ZEL_RESULT_T open() {
        Address local;
        socklen_t length = sizeof local.storage;
        if (::getsockname(command_, local.raw(), &length) != 0) {
            traceAddressFailure(texts_.localAddress);
            return ZEL_ERR_FTP_FAILED;
        }
        if (!local.isInet()) return ZEL_ERR_INVALID_IPADDRESS;
        local.setPort(0);
        ZEL_RESULT_T rc = zel_ipCreateTCPListenerSocket(local.storage, &listener_);
        if (rc != ZEL_SUCCESS) {
            traceFailure(caller_, texts_.listener);
            return rc;
        }
        Address bound;
        length = sizeof bound.storage;
        if (::getsockname(listener_, bound.raw(), &length) != 0) {
            traceAddressFailure(texts_.listenerAddress);
            return ZEL_ERR_FTP_FAILED;
        }
        rc = zel::ftp::exchange(command_, caller_, texts_.port, portCommand(bound), kCommandReplyTimeoutMs,
                                kCommandOkay);
        if (rc != ZEL_SUCCESS) return rc;
        return zel::ftp::exchange(command_, caller_, texts_.type, "TYPE I", kCommandReplyTimeoutMs,
                                  kCommandOkay);
    }

    // Sends the transfer command and waits until the server has said 150 (or 125) and has connected, in
    // either order. With `earlyCompletion`, a 226 or 250 that follows meanwhile (a small file, sent whole
    // before we took the connection) is kept as the completion reply.
    ZEL_RESULT_T start(const std::string& command, bool earlyCompletion) {
        ZEL_RESULT_T rc = zel_ftpSendCMD(command.c_str(), command_);
        if (rc != ZEL_SUCCESS) {
            traceFailure(caller_, texts_.start.sendFailed);
            return rc;
        }
        while (!readyReceived_ || data_ == -1) {
            const bool connecting = data_ == -1;
            int code = 0;
            rc = zel_ftpReceiveResponse(command_, kTransferReplyTimeoutMs, &code, connecting ? listener_ : -1,
                                        connecting ? &data_ : nullptr, nullptr);
            if (rc != ZEL_SUCCESS) {
                traceFailure(caller_, texts_.start.replyFailed);
                return rc;
            }
            if (code == 0 && connecting && data_ != -1) continue;  // only the data connection came
            if (!readyReceived_ && starts(code)) {
                readyReceived_ = true;
            } else if (readyReceived_ && earlyCompletion && completion_ == 0 && completes(code)) {
                completion_ = code;
            } else {
                traceFailure(caller_, texts_.start.unexpected);
                return ZEL_ERR_FTP_FAILED;
            }
        }
        return ZEL_SUCCESS;
    }

    // Closes the data connection, then the listener; a failed close is traced and the transfer goes on.
    void finishData() {
        if (data_ != -1) {
            const ZEL_RESULT_T rc = zel_ipCloseTCPSocket(std::exchange(data_, -1));
            if (rc != ZEL_SUCCESS) {
                zel::trace::line(ZEL_TRACE_ERRS, caller_,
                                 "zel_ipCloseTCPSocket( hDataSocket ) failed with error: %d", rc);
            }
        }
        if (listener_ != -1) {
            const ZEL_RESULT_T rc = zel_ipCloseTCPSocket(std::exchange(listener_, -1));
            if (rc != ZEL_SUCCESS) {
                zel::trace::line(ZEL_TRACE_ERRS, caller_,
                                 "zel_ipCloseTCPSocket( hListener ) failed with error: %d", rc);
            }
        }
    }

    // The completion reply: the one kept from the start, or the next one.
    ZEL_RESULT_T awaitCompletion(int& code) {
        if (completion_ != 0) {
            code = completion_;
            return ZEL_SUCCESS;
        }
        return zel_ftpReceiveResponse(command_, kTransferReplyTimeoutMs, &code, -1, nullptr, nullptr);
    }

    // Waits until the data connection can move bytes; ZEL_ERR_SOCKET_SEND_FAILURE once it has made no
    // progress for the stall limit since `progress`.
    ZEL_RESULT_T awaitData(bool sending, zel::clock::Duration progress) const {
        for (;;) {
            const auto idle =
                std::chrono::duration_cast<std::chrono::milliseconds>(zel::clock::now() - progress);
            const auto left = kStallLimitMs - idle.count();
            if (left <= 0) {
                zel::trace::line(ZEL_TRACE_ERRS, caller_,
                                 "No progress on the data connection for %d ms, giving up", kStallLimitMs);
                return ZEL_ERR_SOCKET_SEND_FAILURE;
            }
            zel::net::Ready ready;
            const int rc = zel::net::waitOne(data_, !sending, sending, false, static_cast<int>(left), ready);
            if (rc > 0) return ZEL_SUCCESS;
            if (rc < 0 && errno != EINTR) {
                zel::trace::withText(ZEL_TRACE_ERRS, caller_, "poll failed", zel::net::errorText().text);
                return ZEL_ERR_SOCKET_SEND_FAILURE;
            }
        }
    }

    // Sends `count` bytes whole on the data connection, as one blocking send would, within the stall
    // limit: the chunk is what the trace, the callback and the pause count.
    ZEL_RESULT_T sendAll(const char* bytes, int count) const {
        auto progress = zel::clock::now();
        for (int done = 0; done < count;) {
            const ZEL_RESULT_T rc = awaitData(true, progress);
            if (rc != ZEL_SUCCESS) return rc;
            const ssize_t sent = ::send(data_, bytes + done, static_cast<std::size_t>(count - done),
                                        MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0) {
                if (wouldBlock(errno)) continue;
                zel::trace::withErrno(ZEL_TRACE_ERRS, caller_, "send failed", errno);
                return ZEL_ERR_SOCKET_SEND_FAILURE;
            }
            done += static_cast<int>(sent);
            progress = zel::clock::now();
        }
        return ZEL_SUCCESS;
    }

  private:
    void traceAddressFailure(const char* text) const {
        if (text == nullptr) return;
        if (texts_.addressErrno) {
            zel::trace::withErrno(ZEL_TRACE_ERRS, caller_, text, errno);
        } else {
            traceFailure(caller_, text);
        }
    }

    static std::string portCommand(const Address& bound) {
        const uint16_t port = bound.port();
        if (bound.family() == AF_INET) {
            const auto* a = reinterpret_cast<const unsigned char*>(
                &reinterpret_cast<const sockaddr_in*>(&bound.storage)->sin_addr);
            return zel::ftp::command("PORT %u,%u,%u,%u,%u,%u", a[0], a[1], a[2], a[3], port >> 8U,
                                     port & 0xFFU);
        }
        char host[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&bound.storage)->sin6_addr, host,
                    sizeof host);
        return zel::ftp::command("EPRT |2|%s|%d|", host, port);
    }

    SOCKET command_;
    const char* caller_;
    const DirectionTexts& texts_;
    SOCKET listener_ = -1;
    SOCKET data_ = -1;
    bool readyReceived_ = false;
    int completion_ = 0;
};

ZEL_RESULT_T store(SOCKET hSocket, const char* data, int dataLen, const char* destpath,
                   ZEL_FTPSTOREBINARY_CALLBACK_T* callback) {
    static constexpr const char* kName = "zel_ftpStoreBinary";
    const std::string stor = zel::ftp::command("STOR %s", destpath);
    ZEL_RESULT_T rc = zel::ftp::checkCommand(kName, stor.c_str());
    if (rc != ZEL_SUCCESS) return rc;
    Transfer transfer(hSocket, kName, kUploadTexts);
    rc = transfer.open();
    if (rc == ZEL_SUCCESS) rc = transfer.start(stor, false);
    if (rc != ZEL_SUCCESS) return rc;

    const int blocksize = std::max(dataLen / kChunksPerUpload, 1);
    ZEL_BOOLEAN_T cancel = ZEL_FALSE;
    for (int offset = 0; offset < dataLen;) {
        const int chunk = std::min(blocksize, dataLen - offset);
        rc = transfer.sendAll(data + offset, chunk);
        if (rc != ZEL_SUCCESS) return rc;
        zel::trace::line(ZEL_TRACE_INFO, kName, "send sent %d of %d bytes", chunk, dataLen);
        offset += chunk;
        if (callback != nullptr) {
            callback(percent(offset, dataLen), &cancel);
            if (cancel != ZEL_FALSE) return ZEL_ERR_FTP_FAILED;
        }
        zel_msleep(kChunkPauseMs);
    }
    transfer.finishData();
    int code = 0;
    rc = transfer.awaitCompletion(code);
    if (rc != ZEL_SUCCESS) return rc;
    return completes(code) ? ZEL_SUCCESS : ZEL_ERR_FTP_FAILED;
}

using Bytes = std::unique_ptr<char, decltype(&std::free)>;

ZEL_RESULT_T fetch(SOCKET hSocket, char** dataPtr, int* dataLen, const char* sourceFile,
                   ZEL_FTPGETBINARY_CALLBACK_T* callback) {
    static constexpr const char* kName = "zel_ftpGetBinary";
    const std::string size = zel::ftp::command("SIZE %s", sourceFile);
    const std::string retr = zel::ftp::command("RETR %s", sourceFile);
    ZEL_RESULT_T rc = zel::ftp::checkCommand(kName, size.c_str());
    if (rc == ZEL_SUCCESS) rc = zel::ftp::checkCommand(kName, retr.c_str());
    if (rc != ZEL_SUCCESS) return rc;
    Transfer transfer(hSocket, kName, kDownloadTexts);
    rc = transfer.open();
    if (rc != ZEL_SUCCESS) return rc;

    char* sizeText = nullptr;
    rc = zel::ftp::exchange(hSocket, kName,
                            {"Failed to send SIZE, giving up", "Failed to receive SIZE response, giving up",
                             "Unsupported response code from SIZE, giving up"},
                            size, kCommandReplyTimeoutMs, kFileStatus, &sizeText);
    if (rc != ZEL_SUCCESS) return rc;
    const int announced = parseSize(Bytes(sizeText, &std::free).get());
    if (announced < 0) {
        traceFailure(kName, "Size in the SIZE response is no count of bytes, giving up");
        return ZEL_ERR_FTP_FAILED;
    }
    *dataLen = announced;
    rc = transfer.start(retr, true);
    if (rc != ZEL_SUCCESS) return rc;

    // One byte at least, so that an empty file is told from a failed allocation.
    Bytes buffer(static_cast<char*>(std::calloc(static_cast<std::size_t>(std::max(announced, 1)), 1)),
                 &std::free);
    if (buffer == nullptr) {
        traceFailure(kName, "Failed allocating memory to receive data, giving up");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    ZEL_BOOLEAN_T cancel = ZEL_FALSE;
    auto progress = zel::clock::now();
    for (int offset = 0; offset < announced;) {
        rc = transfer.awaitData(false, progress);
        if (rc != ZEL_SUCCESS) return rc;
        const ssize_t got = ::recv(transfer.data(), buffer.get() + offset,
                                   static_cast<std::size_t>(announced - offset), MSG_DONTWAIT);
        if (got < 0 && wouldBlock(errno)) continue;
        if (got <= 0) {
            traceFailure(kName, "Failed receiving data on socket, giving up");
            return ZEL_ERR_SOCKET_SEND_FAILURE;
        }
        zel::trace::line(ZEL_TRACE_INFO, kName, "recv received %d of %d bytes", static_cast<int>(got),
                         announced);
        offset += static_cast<int>(got);
        progress = zel::clock::now();
        if (callback != nullptr) {
            callback(percent(offset, announced), &cancel);
            if (cancel != ZEL_FALSE) {
                zel::trace::line(ZEL_TRACE_WARNINGS, kName,
                                 "Owner of callback function CANCELLED the operation!");
                return ZEL_ERR_FTP_FAILED;
            }
        }
    }
    transfer.finishData();
    int code = 0;
    rc = transfer.awaitCompletion(code);
    if (rc != ZEL_SUCCESS) {
        traceFailure(kName, "Failed to receive FTP completion code, giving up");
        return rc;
    }
    if (!completes(code)) {
        traceFailure(kName, "Unsupported FTP completion code, giving up");
        return ZEL_ERR_FTP_FAILED;
    }
    *dataPtr = buffer.release();
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_ftpStoreBinary(SOCKET hSocket, const char* data, int dataLen, const char* destpath,
                                        ZEL_FTPSTOREBINARY_CALLBACK_T* callback) {
    if (hSocket == 0 || destpath == nullptr || (data == nullptr && dataLen > 0))
        return ZEL_ERR_INVALID_PARAMETER;
    if (dataLen < 0) return ZEL_ERR_INVALID_VALUE;
    return zel::guarded([&] { return store(hSocket, data, dataLen, destpath, callback); });
}

ZEL_API ZEL_RESULT_T zel_ftpGetBinary(SOCKET hSocket, char** dataPtr, int* dataLen, const char* sourceFile,
                                      ZEL_FTPGETBINARY_CALLBACK_T* callback) {
    if (hSocket == 0 || dataPtr == nullptr || dataLen == nullptr || sourceFile == nullptr) {
        return ZEL_ERR_INVALID_PARAMETER;
    }
    *dataPtr = nullptr;
    *dataLen = 0;
    return zel::guarded([&] { return fetch(hSocket, dataPtr, dataLen, sourceFile, callback); });
}

}  // extern "C"
