// The TLS wrapper: a library of its own over OpenSSL, behind seven calls. Nothing else in the library
// sees OpenSSL.
//
// A session runs TLS 1.2 or later over a connected, non-blocking stream socket that its caller owns.
// Every handshake asks the client's certificate callback, when one is given, before it counts as done:
// the callback receives the peer's address as numeric text (read from the socket) and its certificate in
// PEM form (empty when the peer sent none), and returns nonzero to accept the peer. Without a callback
// the peer is not checked. A handshake that the callback refuses, that fails, or that is not done within
// kHandshakeLimitMs (10 s of the library's clock) gives ZEL_ERR_SSL_NEGOTIATION. No call raises the
// broken-pipe signal: every send beneath TLS passes MSG_NOSIGNAL.
#pragma once

#include "zel/library.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

struct zel_ip_contex_s;

// Prepares TLS for the process: seeds the random numbers from up to 1024 bytes of the named file
// (ZEL_ERR_SSL_INVALID_RAND_FILE when it cannot be read or is empty) and makes the client context
// (ZEL_ERR_SSL_FAILED). Called again, it replaces the context; ZEL_ERR_INVALID_PARAMETER for NULL.
ZEL_API ZEL_RESULT_T zel_sslInitialize(ZEL_LIB_INITSSL_T* options);
// Ends TLS for the process; sessions still open stay usable until they are disconnected.
ZEL_API ZEL_RESULT_T zel_sslFinalize(void);
// Nonzero once zel_sslInitialize has succeeded and until zel_sslFinalize.
ZEL_API int zel_sslEnabled(void);
// The client handshake on `socket`; on ZEL_SUCCESS *sslContext holds the new session, otherwise it is
// NULL. ZEL_ERR_SSL_FAILED when TLS is not ready. The IP context is not read.
ZEL_API ZEL_RESULT_T zel_sslConnect(int socket, void** sslContext,
                                    ZEL_VALIDATE_CERT_CALLBACK_T* sslAuthCallback,
                                    struct zel_ip_contex_s* context);
// Ends and frees a session; the caller closes the socket.
ZEL_API ZEL_RESULT_T zel_sslDisconnect(void* sslContext);
// Writes up to `count` bytes; *sent receives the number written (0 when the socket would block, and the
// same bytes are then offered again). A nonzero result means the session has failed.
ZEL_API ZEL_RESULT_T zel_sslSend(void* sslContext, const void* buf, int count, int* sent);
// Reads up to `count` bytes, everything the TLS layer holds included; *received is 0 when nothing is
// there yet. A nonzero result means the session has failed or the peer has closed it.
ZEL_API ZEL_RESULT_T zel_sslRecv(void* sslContext, void* buf, int count, int* received);

ZEL_EXTERN_C_END
