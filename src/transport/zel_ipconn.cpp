// The IP connection context after the open: sockets, waiting, sending and receiving, and reconnecting.
#include "transport/zel_ipconn.h"

#include <netinet/tcp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "foundation/zel_threads.h"
#include "foundation/zel_trace.h"
#include "tls/zel_ssl.h"
#include "transport/zel_msgdump.h"
#include "transport/zel_socket.h"

namespace zel::ip {
namespace {

constexpr int kIpTimeout = 400;
constexpr int kReconnectCheckMs = 200;
constexpr int kDatagramTries = 3;
constexpr unsigned kDatagramRetryMs = 5;

net::Address remoteOf(const ZEL_IP_CONTEXT_T& context) {
    return net::Address::of(context.sin_remote);
}

bool isStream(const ZEL_IP_CONTEXT_T& context) {
    return context.socket_type == ZEL_IP_SOCKET_STREAM;
}

int systemType(int socketType) {
    return socketType == ZEL_IP_SOCKET_DATAGRAM ? SOCK_DGRAM : SOCK_STREAM;
}

// Stream bytes are framed across calls; a datagram stands alone. A context made outside the open (none
// in the library) has no framing state and dumps each piece on its own.
void dump(const ZEL_IP_CONTEXT_T& context, net::Direction direction, const void* buf, int count) {
    if (count <= 0) return;
    const std::span bytes(static_cast<const unsigned char*>(buf), static_cast<std::size_t>(count));
    if (context.dump != nullptr && isStream(context)) {
        context.dump->stream(direction, bytes);
    } else if (context.dump != nullptr) {
        context.dump->datagram(direction, bytes);
    } else {
        net::MessageDump{}.datagram(direction, bytes);
    }
}

bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// A failed stream send that leaves the link up: the connect is still under way, the call was
// interrupted, or the socket's buffer is full for now.
bool keepsLink(int error) {
    return error == EINPROGRESS || error == EINTR || wouldBlock(error);
}

int sendDatagram(ZEL_IP_CONTEXT_T& context, const void* buf, int count) {
    dump(context, net::Direction::kOutgoing, buf, count);
    const net::Address remote = remoteOf(context);
    ssize_t sent = -1;
    int error = 0;
    for (int attempt = 1; attempt <= kDatagramTries; ++attempt) {
        sent = net::sendTo(context.hsocket, buf, static_cast<std::size_t>(count), remote);
        if (sent >= 0) break;
        error = errno;
        trace::withText(ZEL_TRACE_WARNINGS, "zel_ipSendData", "sendto failed", net::errorText(error).text);
        if (error != ENOBUFS) break;
        zel_msleep(kDatagramRetryMs);
    }
    if (sent < count) trace::line(ZEL_TRACE_ERRS, "zel_ipSendData", "Partial send");
    if (sent < 0) errno = error;  // the trace may have changed it
    return static_cast<int>(sent);
}

int sendStream(ZEL_IP_CONTEXT_T& context, const void* buf, int count) {
    if (context.connected == 0) {
        trace::line(ZEL_TRACE_WARNINGS, "zel_ipSendData", "socket is not connected, send() never called");
        return 0;
    }
    int result = 0;
    if (context.ssl_context != nullptr) {
        int sent = 0;
        if (zel_sslSend(context.ssl_context, buf, count, &sent) != ZEL_SUCCESS) {
            context.connected = 0;  // a failed session takes the link with it; it sent nothing
            result = sent;
        } else if (sent == 0) {
            errno = EAGAIN;  // the TLS layer would block; the bytes wait for the next pass
            result = -1;
        } else {
            result = sent;
        }
    } else {
        result = static_cast<int>(net::send(context.hsocket, buf, static_cast<std::size_t>(count)));
    }
    const int error = errno;
    if (result < 0) {
        if (!keepsLink(error)) context.connected = 0;
        trace::withText(ZEL_TRACE_WARNINGS, "zel_ipSendData", "send() failed", net::errorText(error).text);
    } else {
        dump(context, net::Direction::kOutgoing, buf, result);
        if (result == 0) {
            trace::withText(ZEL_TRACE_WARNINGS, "zel_ipSendData", "send() sent 0 bytes",
                            net::errorText(error).text);
        } else if (result < count) {
            trace::line(ZEL_TRACE_INFO, "zel_ipSendData", "Partial TCP send");
        }
    }
    errno = error;
    return result;
}

int recvDatagram(ZEL_IP_CONTEXT_T& context, void* buf, int count) {
    net::Address sender;
    socklen_t length = sizeof sender.storage;
    const ssize_t got =
        ::recvfrom(context.hsocket, buf, static_cast<std::size_t>(count), 0, sender.raw(), &length);
    if (got < 0) return -1;
    // Only the switch may answer or send events; the socket stays unconnected so that the switch may
    // answer from any port.
    if (!sender.sameHost(remoteOf(context))) {
        trace::line(ZEL_TRACE_WARNINGS, "zel_ipRecvData", "Datagram from another sender dropped");
        return 0;
    }
    dump(context, net::Direction::kIncoming, buf, static_cast<int>(got));
    return static_cast<int>(got);
}

int recvStream(ZEL_IP_CONTEXT_T& context, void* buf, int count) {
    if (context.connected == 0) return 0;
    int got = 0;
    if (context.ssl_context != nullptr) {
        if (zel_sslRecv(context.ssl_context, buf, count, &got) != ZEL_SUCCESS) return 0;
    } else {
        got = static_cast<int>(::recv(context.hsocket, buf, static_cast<std::size_t>(count), 0));
    }
    dump(context, net::Direction::kIncoming, buf, got);
    return got;
}

}  // namespace

void markSecret(ZEL_IP_CONTEXT_T* context, uint32_t sequence) {
    if (context != nullptr && context->dump != nullptr) context->dump->markSecret(sequence);
}

ZEL_RESULT_T zel_ipInitContext(ZEL_IP_CONTEXT_T& context, uint16_t port, int socketType,
                               const struct zel_ip_opencontext_opt_s& options) {
    std::memset(&context, 0, sizeof context);
    net::Address address;
    char host[sizeof options.host + 1] = {};
    std::memcpy(host, options.host, sizeof options.host);  // the caller's text may fill the field
    const ZEL_RESULT_T rc = zel_ipConvIPAddrStrToSS(&address.storage, host);
    if (rc != ZEL_SUCCESS) return rc;
    if (address.family() == AF_INET) {
        const uint32_t v4 = ntohl(reinterpret_cast<const sockaddr_in*>(&address.storage)->sin_addr.s_addr);
        const uint32_t first = v4 >> 24;
        if (v4 == 0 || first == 255 || (first >= 224 && first <= 239)) return ZEL_ERR_INVALID_IPADDRESS;
    } else if (address.family() == AF_INET6) {
        if (reinterpret_cast<const sockaddr_in6*>(&address.storage)->sin6_addr.s6_addr[0] == 0xFF) {
            return ZEL_ERR_INVALID_IPADDRESS;
        }
    } else {
        return ZEL_ERR_INVALID_IPADDRESS;
    }
    net::Address remote = address.clean();
    remote.setPort(port);
    net::Address local;
    local.storage.ss_family = address.storage.ss_family;  // the any-address, port 0
    if (zel_ipConvSSToIPAddrStr(context.host, sizeof context.host, remote.storage) != ZEL_SUCCESS) {
        return ZEL_ERR_INVALID_IPADDRESS;
    }
    context.sin_local = local.storage;
    context.sin_remote = remote.storage;
    context.socket_type = socketType;
    context.connected = 0;
    context.ip_timeout = kIpTimeout;
    context.encryption = options.encryption;
    context.sslAuthCallback = options.sslAuthCallback;
    context.ssl_context = nullptr;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T zel_ipOpenSocket(ZEL_IP_CONTEXT_T& context) {
    constexpr const char* kFn = "zel_ipOpenSocket";
    net::zel_ipInitializeSockets();
    const net::Address local = net::Address::of(context.sin_local);
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    net::Socket socket;
    if (!local.isInet()) {
        rc = ZEL_ERR_INVALID_IPADDRESS;
    } else if (socket = net::Socket(net::openSocket(local.family(), systemType(context.socket_type)));
               !socket) {
        trace::withText(ZEL_TRACE_ERRS, kFn, "socket() failed", net::errorText().text);
        rc = ZEL_ERR_SOCKET_OPEN_FAILURE;
    } else if (context.socket_type == ZEL_IP_SOCKET_DATAGRAM &&
               ::bind(socket.get(), local.raw(), local.length()) != 0) {
        trace::withText(ZEL_TRACE_ERRS, kFn,
                        local.family() == AF_INET ? "bind() AF_INET failed" : "bind() AF_INET6 failed",
                        net::errorText().text);
        rc = ZEL_ERR_SOCKET_BIND_FAILURE;
    } else if (!net::setBlocking(socket.get(), false)) {
        trace::withText(ZEL_TRACE_ERRS, kFn, "fcntl() failed", net::errorText().text);
        rc = ZEL_ERR_SOCKET_OPEN_FAILURE;
    }
    if (rc != ZEL_SUCCESS) {
        socket.reset();
        net::zel_ipFinalizeSockets();
        context.hsocket = 0;
        return rc;
    }
    // Requests are small and each waits for its answer: nothing is gained by holding them back.
    if (context.socket_type == ZEL_IP_SOCKET_STREAM) {
        const int on = 1;
        ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    context.hsocket = socket.release();
    net::noteOpened();
    return ZEL_SUCCESS;
}

ZEL_RESULT_T zel_ipCloseSocket(ZEL_IP_CONTEXT_T& context) {
    if (context.hsocket == 0) return ZEL_SUCCESS;
    if (context.ssl_context != nullptr) {
        zel_sslDisconnect(context.ssl_context);
        context.ssl_context = nullptr;
    }
    if (context.dump != nullptr) context.dump->endStreams();
    const ZEL_RESULT_T rc = ::close(context.hsocket) != 0 ? ZEL_ERR_FAILED : ZEL_SUCCESS;
    context.hsocket = 0;
    net::noteClosed();
    net::zel_ipFinalizeSockets();
    return rc;
}

ZEL_RESULT_T startConnect(ZEL_IP_CONTEXT_T& context, const char* functionName) {
    const net::Address remote = remoteOf(context);
    if (::connect(context.hsocket, remote.raw(), remote.length()) != 0 && errno != EINPROGRESS) {
        trace::withText(ZEL_TRACE_ERRS, functionName, "connect(TCP) failed", net::errorText().text);
        return ZEL_ERR_SOCKET_CONNECT_FAILURE;
    }
    return ZEL_SUCCESS;
}

}  // namespace zel::ip

using namespace zel;

extern "C" {

ZEL_API ZEL_RESULT_T zel_ipCloseContext(ZEL_IP_CONTEXT_T* pContext) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const ZEL_RESULT_T rc = ip::zel_ipCloseSocket(*pContext);
    delete pContext->dump;
    std::free(pContext);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_ipReconnect(ZEL_IP_CONTEXT_T* pContext) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    ip::zel_ipCloseSocket(*pContext);
    const ZEL_RESULT_T rc = ip::zel_ipOpenSocket(*pContext);
    if (rc != ZEL_SUCCESS) {
        trace::line(ZEL_TRACE_WARNINGS, __func__, "zel_ipOpenSocket() failed");
        return rc;
    }
    pContext->connected = 0;
    return ip::startConnect(*pContext, __func__);
}

ZEL_API ZEL_RESULT_T zel_ipCheckReconnect(ZEL_IP_CONTEXT_T* pContext) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    ZEL_BOOLEAN_T readable = ZEL_FALSE;
    ZEL_BOOLEAN_T writable = ZEL_FALSE;
    ZEL_BOOLEAN_T exception = ZEL_FALSE;
    if (zel_ipSelect(pContext, ip::kReconnectCheckMs, &readable, &writable, &exception) != ZEL_SUCCESS) {
        trace::error(ZEL_ERR_SOCKET_SELECT_FAILURE, __func__, "zel_ipSelect() failed");
        return ZEL_ERR_SOCKET_SELECT_FAILURE;
    }
    ZEL_RESULT_T rc = ZEL_ERR_NO_RESPONSE;  // the connect is still under way: its port stays
    if (writable) {
        rc = zel_ipCheckTCPOpen(pContext) == ZEL_SUCCESS ? ZEL_SUCCESS : ZEL_ERR_SOCKET_OPEN_FAILURE;
        if (rc != ZEL_SUCCESS) trace::line(ZEL_TRACE_WARNINGS, __func__, "TCP connection refused");
    } else if (readable) {
        if (zel_ipCheckTCPRead(pContext) == ZEL_SUCCESS) {
            trace::line(ZEL_TRACE_WARNINGS, __func__, "TCP connected to a non-switch");
            rc = ZEL_ERR_NO_SWITCH_AT_ADDR;
        } else {
            trace::line(ZEL_TRACE_WARNINGS, __func__, "TCP connection refused");
            rc = ZEL_ERR_SOCKET_OPEN_FAILURE;
        }
    } else if (exception) {
        trace::line(ZEL_TRACE_WARNINGS, __func__, "Exception received during TCP connect");
        rc = ZEL_ERR_SOCKET_OPEN_FAILURE;
    }

    net::Address remote = net::Address::of(pContext->sin_remote);
    if (rc == ZEL_ERR_SOCKET_OPEN_FAILURE || rc == ZEL_ERR_NO_SWITCH_AT_ADDR) {
        if (!remote.isInet()) return ZEL_ERR_INVALID_IPADDRESS;
        const bool plainAllowed = (pContext->encryption & ZEL_IP_ENC_PLAIN) != 0;
        remote.setPort(!plainAllowed || remote.port() != ip::kTlsPort ? ip::kTlsPort : ip::kPlainPort);
        pContext->sin_remote = remote.storage;
        return rc;
    }
    if (rc != ZEL_SUCCESS) return rc;
    if (remote.port() == ip::kTlsPort) {
        rc = zel_sslConnect(pContext->hsocket, &pContext->ssl_context, pContext->sslAuthCallback, pContext);
        if (rc != ZEL_SUCCESS) {
            trace::error(rc, __func__, "SSL negotiation failed");
            // A context that never asked for TLS came here only after a refusal on 5000; it must not
            // stay on a port whose handshake it cannot make.
            if ((pContext->encryption & ZEL_IP_ENC_TLS) == 0) {
                remote.setPort(ip::kPlainPort);
                pContext->sin_remote = remote.storage;
            }
            return rc;
        }
    }
    pContext->connected = 1;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ipUpdateContext(ZEL_IP_CONTEXT_T* pContext, unsigned int newhost) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    // An IPv4 address written over an IPv6 socket address would land in its flow information.
    if (pContext->sin_remote.ss_family != AF_INET) return ZEL_ERR_INVALID_IPADDRESS;
    reinterpret_cast<sockaddr_in*>(&pContext->sin_remote)->sin_addr.s_addr = htonl(newhost);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ipSelect(ZEL_IP_CONTEXT_T* pContext, int timeout_ms, ZEL_BOOLEAN_T* pReadOK,
                                  ZEL_BOOLEAN_T* pWriteOK, ZEL_BOOLEAN_T* pExceptOK) {
    for (ZEL_BOOLEAN_T* flag : {pReadOK, pWriteOK, pExceptOK}) {
        if (flag != nullptr) *flag = ZEL_FALSE;
    }
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    // Without a socket the wait only lets the time pass: descriptor 0 is not the context's.
    const int fd = pContext->hsocket != 0 ? pContext->hsocket : -1;
    net::Ready ready;
    if (net::waitOne(fd, pReadOK != nullptr, pWriteOK != nullptr, pExceptOK != nullptr,
                     timeout_ms < 0 ? 0 : timeout_ms, ready) < 0) {
        trace::withText(ZEL_TRACE_ERRS, __func__, "select() failed", net::errorText().text);
        return ZEL_ERR_SOCKET_SELECT_FAILURE;
    }
    if (pReadOK != nullptr && ready.read) *pReadOK = ZEL_TRUE;
    if (pWriteOK != nullptr && ready.write) *pWriteOK = ZEL_TRUE;
    if (pExceptOK != nullptr && ready.except) *pExceptOK = ZEL_TRUE;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_ipCheckTCPRead(ZEL_IP_CONTEXT_T* pContext) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (!ip::isStream(*pContext)) return ZEL_SUCCESS;
    char byte = 0;
    const ssize_t got = pContext->hsocket != 0 ? ::recv(pContext->hsocket, &byte, 1, MSG_PEEK) : -1;
    const int error = pContext->hsocket != 0 ? errno : ENOTCONN;
    if (got == 1) return ZEL_SUCCESS;
    if (got == 0) {
        trace::line(ZEL_TRACE_WARNINGS, __func__, "recv() 0 bytes - socket closed by peer");
        pContext->connected = 0;
        return ZEL_ERR_CONNECTION_LOST;
    }
    if (error == ENOTCONN || error == ECONNRESET || error == ECONNABORTED) {
        pContext->connected = 0;
        trace::withText(ZEL_TRACE_WARNINGS, __func__, "socket read failed", net::errorText(error).text);
        return ZEL_ERR_CONNECTION_LOST;
    }
    return ZEL_ERR_FAILED;
}

ZEL_API ZEL_RESULT_T zel_ipCheckTCPOpen(ZEL_IP_CONTEXT_T* pContext) {
    if (pContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (!net::Address::of(pContext->sin_remote).isInet()) return ZEL_ERR_INVALID_IPADDRESS;
    net::Address peer;
    socklen_t length = sizeof peer.storage;
    if (pContext->hsocket == 0 || ::getpeername(pContext->hsocket, peer.raw(), &length) != 0)
        return ZEL_ERR_FAILED;
    return ZEL_SUCCESS;
}

ZEL_API int zel_ipSendData(ZEL_IP_CONTEXT_T* pContext, const void* buf, int count) {
    if (pContext == nullptr || buf == nullptr || count < 1) {
        errno = EINVAL;
        return -1;
    }
    return ip::isStream(*pContext) ? ip::sendStream(*pContext, buf, count)
                                   : ip::sendDatagram(*pContext, buf, count);
}

ZEL_API int zel_ipRecvData(ZEL_IP_CONTEXT_T* pContext, void* buf, int count) {
    if (pContext == nullptr || buf == nullptr || count < 1) {
        errno = EINVAL;
        return -1;
    }
    return ip::isStream(*pContext) ? ip::recvStream(*pContext, buf, count)
                                   : ip::recvDatagram(*pContext, buf, count);
}

}  // extern "C"
