// The TLS wrapper over OpenSSL 3: a client context for the process and one session per socket.
#include "tls/zel_ssl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

// The library's clock, when the library has loaded this wrapper: handshake deadlines then follow the one
// clock that every other wait reads. Alone, the wrapper reads the monotonic clock.
extern "C" void zel_RTime(struct timespec* rtime) __attribute__((weak));

namespace {

constexpr long long kHandshakeLimitMs = 10000;  // a silent or stalled peer cannot hold a connect longer
constexpr long long kWaitSliceMs = 50;          // waits are cut so that the deadline is re-read often
constexpr int kSeedBytes = 1024;

std::mutex contextLock;
SSL_CTX* clientContext = nullptr;  // guarded by contextLock

long long nowMs() {
    timespec now{};
    if (zel_RTime != nullptr) {
        zel_RTime(&now);
    } else {
        clock_gettime(CLOCK_MONOTONIC, &now);
    }
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The socket beneath TLS, as a BIO: every send passes MSG_NOSIGNAL, so a peer that has gone never
// raises the broken-pipe signal in the client's process.
int socketOf(BIO* bio) {
    return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
}

bool retryable(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int bioWrite(BIO* bio, const char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t sent = ::send(socketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    if (retryable(errno)) BIO_set_retry_write(bio);
    return -1;
}

int bioRead(BIO* bio, char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t got = ::recv(socketOf(bio), data, static_cast<std::size_t>(size), 0);
    if (got >= 0) return static_cast<int>(got);
    if (retryable(errno)) BIO_set_retry_read(bio);
    return -1;
}

long bioControl(BIO* bio, int command, long /*number*/, void* pointer) {
    switch (command) {
        case BIO_CTRL_FLUSH:
            return 1;
        case BIO_C_GET_FD:
            if (pointer != nullptr) *static_cast<int*>(pointer) = socketOf(bio);
            return socketOf(bio);
        default:
            return 0;
    }
}

int bioCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* socketMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "zel socket");
        if (made != nullptr) {
            BIO_meth_set_write(made, bioWrite);
            BIO_meth_set_read(made, bioRead);
            BIO_meth_set_ctrl(made, bioControl);
            BIO_meth_set_create(made, bioCreate);
        }
        return made;
    }();
    return method;
}

SSL_CTX* newClientContext() {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) return nullptr;
    // The client's callback, not a trust store, decides about the switch's certificate.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    // The agent keeps unsent bytes in a buffer that may move and grow between two tries.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

// A new session on the process's client context; nullptr when TLS is not ready.
SSL* newSession(int socket) {
    SSL* ssl = nullptr;
    {
        std::lock_guard guard(contextLock);
        if (clientContext != nullptr) ssl = SSL_new(clientContext);
    }
    if (ssl == nullptr) return nullptr;
    BIO_METHOD* method = socketMethod();
    BIO* bio = method != nullptr ? BIO_new(method) : nullptr;
    if (bio == nullptr) {
        SSL_free(ssl);
        return nullptr;
    }
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(socket)));
    SSL_set_bio(ssl, bio, bio);
    SSL_set_connect_state(ssl);
    return ssl;
}

// Runs the client handshake on the non-blocking socket until it is done, fails or passes its bound.
bool handshake(SSL* ssl, int socket) {
    const long long deadline = nowMs() + kHandshakeLimitMs;
    for (;;) {
        ERR_clear_error();
        const int rc = SSL_do_handshake(ssl);
        if (rc == 1) return true;
        const int error = SSL_get_error(ssl, rc);
        short events = 0;
        if (error == SSL_ERROR_WANT_READ) events = POLLIN;
        if (error == SSL_ERROR_WANT_WRITE) events = POLLOUT;
        const long long left = deadline - nowMs();
        if (events == 0 || left <= 0) return false;
        pollfd entry{socket, events, 0};
        if (::poll(&entry, 1, static_cast<int>(std::min(left, kWaitSliceMs))) < 0 && errno != EINTR)
            return false;
    }
}

std::string peerAddress(int socket) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    const void* address =
        peer.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr);
    if (::inet_ntop(peer.ss_family, address, text, sizeof text) == nullptr) return {};
    return text;
}

std::string peerCertificate(SSL* ssl) {
    X509* certificate = SSL_get1_peer_certificate(ssl);
    if (certificate == nullptr) return {};
    std::string pem;
    if (BIO* memory = BIO_new(BIO_s_mem())) {
        if (PEM_write_bio_X509(memory, certificate) == 1) {
            char* data = nullptr;
            const long length = BIO_get_mem_data(memory, &data);
            if (length > 0) pem.assign(data, static_cast<std::size_t>(length));
        }
        BIO_free(memory);
    }
    X509_free(certificate);
    return pem;
}

// The client's verdict on the switch; without a callback the switch is not checked.
bool accepted(SSL* ssl, int socket, ZEL_VALIDATE_CERT_CALLBACK_T* callback) {
    if (callback == nullptr) return true;
    std::string address = peerAddress(socket);
    std::string certificate = peerCertificate(ssl);
    return callback(address.data(), certificate.data()) != 0;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_sslInitialize(ZEL_LIB_INITSSL_T* options) {
    if (options == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (options->randomSeedFileName == nullptr ||
        RAND_load_file(options->randomSeedFileName, kSeedBytes) <= 0) {
        ERR_clear_error();
        return ZEL_ERR_SSL_INVALID_RAND_FILE;
    }
    SSL_CTX* context = newClientContext();
    ERR_clear_error();
    if (context == nullptr) return ZEL_ERR_SSL_FAILED;
    std::lock_guard guard(contextLock);
    // Sessions hold their own reference to the context they were made on.
    SSL_CTX_free(clientContext);
    clientContext = context;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sslFinalize(void) {
    std::lock_guard guard(contextLock);
    SSL_CTX_free(clientContext);
    clientContext = nullptr;
    return ZEL_SUCCESS;
}

ZEL_API int zel_sslEnabled(void) {
    std::lock_guard guard(contextLock);
    return clientContext != nullptr ? 1 : 0;
}

ZEL_API ZEL_RESULT_T zel_sslConnect(int socket, void** sslContext,
                                    ZEL_VALIDATE_CERT_CALLBACK_T* sslAuthCallback,
                                    struct zel_ip_contex_s* /*context*/) {
    if (sslContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *sslContext = nullptr;
    if (socket < 0) return ZEL_ERR_SSL_FAILED;
    try {
        SSL* ssl = newSession(socket);
        if (ssl == nullptr) {
            ERR_clear_error();
            return ZEL_ERR_SSL_FAILED;
        }
        const bool done = handshake(ssl, socket) && accepted(ssl, socket, sslAuthCallback);
        ERR_clear_error();
        if (!done) {
            SSL_free(ssl);
            return ZEL_ERR_SSL_NEGOTIATION;
        }
        *sslContext = ssl;
        return ZEL_SUCCESS;
    } catch (...) {
        ERR_clear_error();
        return ZEL_ERR_SSL_FAILED;
    }
}

ZEL_API ZEL_RESULT_T zel_sslDisconnect(void* sslContext) {
    if (sslContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    auto* ssl = static_cast<SSL*>(sslContext);
    // One try at a close_notify; a peer that has gone gets nothing, and no signal is raised.
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_sslSend(void* sslContext, const void* buf, int count, int* sent) {
    if (sslContext == nullptr || buf == nullptr || sent == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *sent = 0;
    if (count <= 0) return ZEL_SUCCESS;
    auto* ssl = static_cast<SSL*>(sslContext);
    ERR_clear_error();
    std::size_t written = 0;
    if (SSL_write_ex(ssl, buf, static_cast<std::size_t>(count), &written) == 1) {
        *sent = static_cast<int>(written);
        return ZEL_SUCCESS;
    }
    const int error = SSL_get_error(ssl, 0);
    ERR_clear_error();
    return error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ ? ZEL_SUCCESS : ZEL_ERR_SSL_FAILED;
}

ZEL_API ZEL_RESULT_T zel_sslRecv(void* sslContext, void* buf, int count, int* received) {
    if (sslContext == nullptr || buf == nullptr || received == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *received = 0;
    auto* ssl = static_cast<SSL*>(sslContext);
    auto* bytes = static_cast<unsigned char*>(buf);
    std::size_t total = 0;
    // poll cannot see the bytes that the TLS layer holds, so everything it has is handed out now.
    while (total < static_cast<std::size_t>(std::max(count, 0))) {
        ERR_clear_error();
        std::size_t got = 0;
        if (SSL_read_ex(ssl, bytes + total, static_cast<std::size_t>(count) - total, &got) == 1) {
            total += got;
            continue;
        }
        const int error = SSL_get_error(ssl, 0);
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) break;
        // Closed or failed: what came before is handed out first; the next call reports the end.
        if (total == 0) return ZEL_ERR_SSL_FAILED;
        break;
    }
    *received = static_cast<int>(total);
    return ZEL_SUCCESS;
}

}  // extern "C"
