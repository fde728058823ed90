// The plain TCP routines beneath the FTP client: connect, listen, close, and the receive that also takes
// the data connection the server makes in active mode.
#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/zel_clock.h"
#include "foundation/zel_trace.h"
#include "transport/zel_ftp.h"
#include "transport/zel_socket.h"

namespace {

using zel::net::Address;

constexpr int kListenBacklog = 1;
constexpr std::size_t kHostNameLength = 128;

// Family, port and address of `ipaddr` alone; false for a family other than IPv4 and IPv6.
bool cleanAddress(const sockaddr_storage& ipaddr, Address& out) {
    const Address given = Address::of(ipaddr);
    if (!given.isInet()) return false;
    out = given.clean();
    return true;
}

// Milliseconds of the library's time left until `deadline`, for a wait; -1 waits without end.
int remainingMs(zel::clock::Duration deadline, bool endless) {
    if (endless) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - zel::clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

// The server makes the data connection from its own address: anyone else who connects first would
// receive the firmware or supply the support file.
bool fromServer(const Address& peer, const SOCKET* rsockets, int rcount) {
    for (int i = 0; i < rcount; ++i) {
        Address server;
        socklen_t length = sizeof server.storage;
        if (::getpeername(rsockets[i], server.raw(), &length) == 0 && server.sameHost(peer)) return true;
    }
    return false;
}

// Takes one waiting connection: 0 with the connection in *newsocket, or with -1 there when it came from a
// stranger and was closed; or ZEL_ERR_SOCKET_OPEN_FAILURE.
ZEL_RESULT_T acceptConnection(const char* caller, SOCKET listener, const SOCKET* rsockets, int rcount,
                              SOCKET* newsocket) {
    Address peer;
    socklen_t length = sizeof peer.storage;
    int fd = ::accept4(listener, peer.raw(), &length, SOCK_CLOEXEC);
    if (fd >= 0) fd = zel::net::moveOffZero(fd);
    if (fd < 0) {
        zel::trace::withText(ZEL_TRACE_WARNINGS, caller, "accept failed", zel::net::errorText().text);
        *newsocket = -1;
        return ZEL_ERR_SOCKET_OPEN_FAILURE;
    }
    if (!fromServer(peer, rsockets, rcount)) {
        char host[INET6_ADDRSTRLEN] = "?";
        ::getnameinfo(peer.raw(), peer.length(), host, sizeof host, nullptr, 0, NI_NUMERICHOST);
        zel::trace::line(ZEL_TRACE_WARNINGS, caller, "Refused a data connection from %s, not the server",
                         host);
        ::close(fd);
        *newsocket = -1;
        return ZEL_SUCCESS;
    }
    zel::net::noteOpened();
    int flags = ::fcntl(fd, F_GETFL, 0);
    zel::trace::line(ZEL_TRACE_INFO, caller, "O_NDELAY=%i, O_NONBLOCK=%i, flags=%i", O_NDELAY, O_NONBLOCK,
                     flags);
    const bool known = flags >= 0;
    flags &= ~(O_NDELAY | O_NONBLOCK);
    zel::trace::line(ZEL_TRACE_INFO, caller, "after O_NDELAY filter.. flags=%i", flags);
    if (!known || ::fcntl(fd, F_SETFL, flags) != 0) {
        zel::trace::withText(ZEL_TRACE_ERRS, caller, "fcntl(blocking) failed", zel::net::errorText().text);
        zel_ipCloseTCPSocket(fd);
        *newsocket = -1;
        return ZEL_ERR_SOCKET_OPEN_FAILURE;
    }
    *newsocket = fd;
    return ZEL_SUCCESS;
}

// What one readable socket holds, in new storage; NULL and 0 when its peer has closed. Nothing is taken
// from the socket with Take::Peek.
ZEL_RESULT_T takeWaiting(SOCKET socket, zel::ftp::Take take, char*& data, int& length) {
    int waiting = 0;
    if (::ioctl(socket, FIONREAD, &waiting) != 0) waiting = 0;
    // Readable with nothing counted: a close or an error is waiting, which the receive tells apart.
    const auto size = static_cast<std::size_t>(std::max(waiting, 1));
    char* buffer = static_cast<char*>(std::malloc(size));
    if (buffer == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const ssize_t got = ::recv(socket, buffer, size, take == zel::ftp::Take::Peek ? MSG_PEEK : 0);
    if (got <= 0) {
        std::free(buffer);
        return got == 0 ? ZEL_SUCCESS : ZEL_ERR_SOCKET_FAILURE;
    }
    data = buffer;
    length = static_cast<int>(got);
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::ftp {

ZEL_RESULT_T multiReceive(const char* caller, const SOCKET* rsockets, char** dataptrs, int* datalens,
                          int rcount, SOCKET listener, SOCKET* newsocket, int timeoutMs, Take take) {
    for (int i = 0; i < rcount; ++i) {
        dataptrs[i] = nullptr;
        datalens[i] = 0;
    }
    const bool accepting = newsocket != nullptr && listener != -1;
    const bool endless = timeoutMs < 0;
    const auto deadline = zel::clock::now() + std::chrono::milliseconds(endless ? 0 : timeoutMs);
    std::vector<pollfd> fds;
    fds.reserve(static_cast<std::size_t>(rcount) + 1);
    for (int i = 0; i < rcount; ++i) fds.push_back(pollfd{rsockets[i], POLLIN, 0});
    if (accepting) fds.push_back(pollfd{listener, POLLIN, 0});

    for (;;) {
        const int ready = zel::net::wait(fds, remainingMs(deadline, endless));
        // A signal caught by the client's process interrupts the wait; the transfer is still healthy.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            zel::trace::withText(ZEL_TRACE_WARNINGS, caller, "select failed", zel::net::errorText().text);
            return ZEL_ERR_SOCKET_FAILURE;
        }
        if (ready == 0) return ZEL_ERR_NO_RESPONSE;
        bool anyReadable = false;
        for (int i = 0; i < rcount; ++i) anyReadable = anyReadable || zel::net::readiness(fds[i]).read;
        if (accepting && zel::net::readiness(fds.back()).read) {
            const ZEL_RESULT_T rc = acceptConnection(caller, listener, rsockets, rcount, newsocket);
            if (rc != ZEL_SUCCESS) return rc;
            if (*newsocket == -1 && !anyReadable) continue;
        }
        for (int i = 0; i < rcount; ++i) {
            if (!zel::net::readiness(fds[i]).read) continue;
            const ZEL_RESULT_T rc = takeWaiting(rsockets[i], take, dataptrs[i], datalens[i]);
            if (rc != ZEL_SUCCESS) {
                for (int j = 0; j <= i; ++j) {
                    std::free(dataptrs[j]);
                    dataptrs[j] = nullptr;
                    datalens[j] = 0;
                }
                return rc;
            }
        }
        return ZEL_SUCCESS;
    }
}

}  // namespace zel::ftp

extern "C" {

ZEL_API ZEL_RESULT_T zel_ipOpenTCPSocket(struct sockaddr_storage ipaddr, SOCKET* hSocket) {
    if (hSocket == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *hSocket = -1;
    Address address;
    if (!cleanAddress(ipaddr, address)) return ZEL_ERR_INVALID_IPADDRESS;
    const int fd = zel::net::openSocket(address.family(), SOCK_STREAM);
    if (fd < 0) {
        zel::net::zel_ipFinalizeSockets();
        return ZEL_ERR_SOCKET_OPEN_FAILURE;
    }
    if (::connect(fd, address.raw(), address.length()) != 0) {
        ::close(fd);
        zel::net::zel_ipFinalizeSockets();
        return ZEL_ERR_SOCKET_CONNECT_FAILURE;
    }
    zel::net::noteOpened();
    *hSocket = fd;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ipCreateTCPListenerSocket(struct sockaddr_storage ipaddr, SOCKET* hListener) {
    if (hListener == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *hListener = -1;
    Address address;
    if (!cleanAddress(ipaddr, address)) return ZEL_ERR_INVALID_IPADDRESS;
    zel::net::Socket listener(zel::net::openSocket(address.family(), SOCK_STREAM));
    if (!listener) return ZEL_ERR_SOCKET_OPEN_FAILURE;
    if (!zel::net::setBlocking(listener.get(), false)) return ZEL_ERR_SOCKET_FAILURE;
    if (::bind(listener.get(), address.raw(), address.length()) != 0) return ZEL_ERR_SOCKET_BIND_FAILURE;
    if (::listen(listener.get(), kListenBacklog) != 0) return ZEL_ERR_SOCKET_LISTEN_FAILURE;
    zel::net::noteOpened();
    *hListener = listener.release();
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ipCloseTCPSocket(SOCKET hSocket) {
    if (hSocket < 0) return ZEL_ERR_INVALID_PARAMETER;
    const int rc = ::close(hSocket);
    zel::net::noteClosed();
    zel::net::zel_ipFinalizeSockets();
    return rc == 0 ? ZEL_SUCCESS : ZEL_ERR_FAILED;
}

ZEL_API ZEL_RESULT_T zel_ipTCPReceive(SOCKET hSocket, int timeout_ms, char** ppData, int* pDataLen) {
    if (ppData == nullptr || pDataLen == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const char* name = __func__;
    return zel::guarded([&] {
        return zel::ftp::multiReceive(name, &hSocket, ppData, pDataLen, 1, -1, nullptr, timeout_ms,
                                      zel::ftp::Take::Consume);
    });
}

ZEL_API ZEL_RESULT_T zel_ipTCPMultiReceive(const SOCKET* rsockets, char** dataptrs, int* datalens, int rcount,
                                           SOCKET listenersocket, SOCKET* newsocket, int timeout_ms) {
    if (rcount < 0 || (rcount > 0 && (rsockets == nullptr || dataptrs == nullptr || datalens == nullptr))) {
        return ZEL_ERR_INVALID_PARAMETER;
    }
    const char* name = __func__;
    return zel::guarded([&] {
        return zel::ftp::multiReceive(name, rsockets, dataptrs, datalens, rcount, listenersocket, newsocket,
                                      timeout_ms, zel::ftp::Take::Consume);
    });
}

ZEL_API ZEL_RESULT_T zel_ipGetHostIPAddress(unsigned int* addr) {
    if (addr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    char name[kHostNameLength + 1] = {};
    if (::gethostname(name, kHostNameLength) != 0) return ZEL_ERR_FAILED;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return ZEL_ERR_FAILED;
    std::memcpy(addr, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, sizeof *addr);
    ::freeaddrinfo(found);
    return ZEL_SUCCESS;
}

}  // extern "C"
