// The IP connection context: the transport to the management service of one switch. One socket, the
// switch's address, the protocol in use (TCP, TLS over TCP, or UDP) and, over TLS, the wrapper's session.
//
// The connect calls open a context by racing TLS to port 5002, TCP to port 5000 and a UDP probe to port
// 5000; afterwards the context belongs to one communication agent and is used on its thread only. A
// socket descriptor of 0 means "no socket": new sockets never take descriptor 0.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "transport/zel_utmsg.h"
#include "zel/base.h"
#include "zel/library.h"
#include "zel/result.h"

namespace zel::net {
class MessageDump;
}

ZEL_EXTERN_C_BEGIN

typedef int SOCKET;

typedef struct zel_ip_contex_s {
    char host[128];                      // the switch address as numeric text
    SOCKET hsocket;                      // 0: no socket
    struct sockaddr_storage sin_local;   // the family's any-address, port 0; a UDP socket is bound to it
    struct sockaddr_storage sin_remote;  // the switch: family, port and address only
    int socket_type;                     // ZEL_IP_SOCKET_STREAM or ZEL_IP_SOCKET_DATAGRAM
    int ip_timeout;                      // 400; not otherwise used
    char connected;                      // stream connected (and TLS handshake done), or probe answered
    unsigned int encryption;             // ZEL_IP_ENC_* bits of the open options
    ZEL_VALIDATE_CERT_CALLBACK_T* sslAuthCallback;  // only handed to zel_sslConnect
    void* ssl_context;                              // the TLS session; NULL for plain TCP and UDP

    // Internal: the level-4 dump's framing and secret marks, owned by the context.
    zel::net::MessageDump* dump;
} ZEL_IP_CONTEXT_T;

enum {
    ZEL_IP_SOCKET_STREAM = 1,
    ZEL_IP_SOCKET_DATAGRAM = 2,
    ZEL_IP_ENC_PLAIN = 0x1,  // TCP to port 5000 and, unless no_udp, the UDP probe
    ZEL_IP_ENC_TLS = 0x2     // TLS to port 5002
};

// A get-version request with no body, its header and checksum as they stand on the wire: the open race's
// UDP probe, and the request of zel_umLoadVersion.
typedef struct msg_get_ver_req_s {
    struct UtilMsg_v1_s header;
    unsigned char checksum[4];
} ZEL_GET_VER_REQ_T;

struct zel_ip_opencontext_opt_s {
    char host[128];  // dotted IPv4, IPv6 text or a host name
    unsigned int encryption;
    ZEL_VALIDATE_CERT_CALLBACK_T* sslAuthCallback;
    ZEL_BOOLEAN_T no_udp;
};

// Races the attempts that the encryption bits allow and returns the first usable one in new storage
// (*ppContext NULL on failure). ZEL_ERR_INVALID_VALUE for encryption 0; ZEL_ERR_INVALID_IPADDRESS for an
// address that does not convert or is refused; ZEL_ERR_NO_SWITCH_AT_ADDR when nothing answered in time;
// the TLS wrapper's result when the TLS attempt connected but its handshake failed.
ZEL_API ZEL_RESULT_T zel_ipOpenContext(struct zel_ip_opencontext_opt_s* context_opt,
                                       ZEL_IP_CONTEXT_T** ppContext);
// Ends a TLS session, closes the socket and frees the context; ZEL_ERR_FAILED when the close failed.
ZEL_API ZEL_RESULT_T zel_ipCloseContext(ZEL_IP_CONTEXT_T* pContext);
// Replaces the stream's socket and starts a connect to the current port; 0 when it is under way.
ZEL_API ZEL_RESULT_T zel_ipReconnect(ZEL_IP_CONTEXT_T* pContext);
// Waits up to 200 ms for the connect of zel_ipReconnect: 0 connected (TLS negotiated on port 5002),
// ZEL_ERR_NO_RESPONSE still under way (the port stays), otherwise a failure after which the port for the
// next reconnect may have switched between 5000 and 5002.
ZEL_API ZEL_RESULT_T zel_ipCheckReconnect(ZEL_IP_CONTEXT_T* pContext);
// Replaces the IPv4 address of sin_remote (first octet in the most significant byte).
ZEL_API ZEL_RESULT_T zel_ipUpdateContext(ZEL_IP_CONTEXT_T* pContext, unsigned int newhost);
// Waits up to timeout_ms for the conditions whose flags are given; 0, also when the time ran out.
ZEL_API ZEL_RESULT_T zel_ipSelect(ZEL_IP_CONTEXT_T* pContext, int timeout_ms, ZEL_BOOLEAN_T* pReadOK,
                                  ZEL_BOOLEAN_T* pWriteOK, ZEL_BOOLEAN_T* pExceptOK);
// 0 data waiting (always for UDP), ZEL_ERR_FAILED nothing to read, ZEL_ERR_CONNECTION_LOST.
ZEL_API ZEL_RESULT_T zel_ipCheckTCPRead(ZEL_IP_CONTEXT_T* pContext);
// 0 the socket has a peer, ZEL_ERR_FAILED it has none; ZEL_ERR_INVALID_IPADDRESS for a context of
// another family than IPv4 and IPv6.
ZEL_API ZEL_RESULT_T zel_ipCheckTCPOpen(ZEL_IP_CONTEXT_T* pContext);
// Bytes sent; -1 with errno on failure (EINVAL for no buffer or a count below 1; EAGAIN when a stream
// would block, which keeps it connected); 0 when a stream is not connected or its TLS session fails (which
// leaves it not connected).
ZEL_API int zel_ipSendData(ZEL_IP_CONTEXT_T* pContext, const void* buf, int count);
// Bytes received; 0 when nothing came (peer closed, not connected, TLS failure, a datagram from another
// sender than the switch); -1 with errno on a socket error.
ZEL_API int zel_ipRecvData(ZEL_IP_CONTEXT_T* pContext, void* buf, int count);
// Fills only the family and address of *dest (and, for an IPv6 answer of the resolver, its whole
// address); callers clear dest first.
ZEL_API ZEL_RESULT_T zel_ipConvIPAddrStrToSS(struct sockaddr_storage* dest, const char* switchIPAddr);
ZEL_API ZEL_RESULT_T zel_ipConvSSToIPAddrStr(char* dest, int len, struct sockaddr_storage switchIPAddr);

ZEL_EXTERN_C_END

namespace zel::ip {

inline constexpr uint16_t kPlainPort = 5000;
inline constexpr uint16_t kTlsPort = 5002;

// Masks the body of the request with this sequence number, and of its reply, in the level-4 dump, for a
// command that carries a secret under a key the dump does not know.
void markSecret(ZEL_IP_CONTEXT_T* context, uint32_t sequence);

// The steps that the open race shares with the reconnect.
ZEL_RESULT_T zel_ipInitContext(ZEL_IP_CONTEXT_T& context, uint16_t port, int socketType,
                               const struct zel_ip_opencontext_opt_s& options);
ZEL_RESULT_T zel_ipOpenSocket(ZEL_IP_CONTEXT_T& context);
ZEL_RESULT_T zel_ipCloseSocket(ZEL_IP_CONTEXT_T& context);
// A non-blocking connect to sin_remote; ZEL_ERR_SOCKET_CONNECT_FAILURE when it fails at once.
ZEL_RESULT_T startConnect(ZEL_IP_CONTEXT_T& context, const char* functionName);

}  // namespace zel::ip
