// The switch's side of TLS: a self-signed certificate, one server context, a non-blocking stream a link.
#include "sim/tls.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace zel::sim::tls {

namespace {

SSL_CTX* gContext = nullptr;
std::once_flag gPrepared;

[[noreturn]] void fail(const char* what) {
    ERR_clear_error();
    throw std::runtime_error(std::string("simulated switch TLS: ") + what);
}

// A key and a certificate that signs itself, valid for a day from now.
void makeContext() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) fail("key generation");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!cert) fail("certificate");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 60 * 60);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vuvide-sim"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) fail("signing");

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr) fail("context");
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate(context, cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
        SSL_CTX_free(context);
        fail("certificate in context");
    }
    gContext = context;
}

}  // namespace

void prepare() {
    std::call_once(gPrepared, makeContext);
}

Stream::Stream(int fd) {
    prepare();
    ssl_ = SSL_new(gContext);
    if (ssl_ == nullptr) fail("stream");
    SSL_set_fd(ssl_, fd);
    SSL_set_accept_state(ssl_);
}

Stream::~Stream() {
    SSL_free(ssl_);
}

Stream::Io Stream::result(int rc) {
    wantsWrite_ = false;
    switch (SSL_get_error(ssl_, rc)) {
        case SSL_ERROR_WANT_READ:
            return Io::Again;
        case SSL_ERROR_WANT_WRITE:
            wantsWrite_ = true;
            return Io::Again;
        default:
            ERR_clear_error();
            return Io::Closed;
    }
}

Stream::Io Stream::handshake() {
    int rc = SSL_do_handshake(ssl_);
    if (rc == 1) {
        established_ = true;
        wantsWrite_ = false;
        return Io::Done;
    }
    return result(rc);
}

Stream::Io Stream::read(Bytes& into) {
    uint8_t buffer[4096];
    for (;;) {
        size_t got = 0;
        int rc = SSL_read_ex(ssl_, buffer, sizeof buffer, &got);
        if (rc != 1) {
            Io io = result(0);
            return io == Io::Again ? Io::Done : io;
        }
        into.insert(into.end(), buffer, buffer + got);
    }
}

Stream::Io Stream::write(const uint8_t* data, size_t size, size_t& written) {
    written = 0;
    if (SSL_write_ex(ssl_, data, size, &written) == 1) {
        wantsWrite_ = false;
        return Io::Done;
    }
    return result(0);
}

}  // namespace zel::sim::tls
