/*
 * Opens IP contexts from a few plain arguments and reads back what tests compare: the remote port,
 * the library's clock and the number of open descriptors. It also starts the TLS wrapper from a
 * seed file that lives only as long as the call.
 */
#include "support/ip_context.h"

#include <netinet/in.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "foundation/zel_clock.h"
#include "support/zel_test.h"
#include "tls/zel_ssl.h"

namespace zel::test {

Opened openContext(const std::string& host, unsigned encryption, bool noUdp,
                   ZEL_VALIDATE_CERT_CALLBACK_T* callback) {
    // The braces zero each option that isn't set below.
    zel_ip_opencontext_opt_s options{};
    std::snprintf(options.host, sizeof options.host, "%s", host.c_str());
    options.encryption = encryption;
    options.sslAuthCallback = callback;
    options.no_udp = noUdp ? ZEL_TRUE : ZEL_FALSE;
    ZEL_IP_CONTEXT_T* context = nullptr;
    const ZEL_RESULT_T rc = zel_ipOpenContext(&options, &context);
    // A null context needs no check, since unique_ptr doesn't call its deleter on null.
    return Opened{rc, ContextPtr(context)};
}

uint16_t remotePort(const ZEL_IP_CONTEXT_T& context) {
    if (context.sin_remote.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&context.sin_remote)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&context.sin_remote)->sin_port);
}

void startTls() {
    TempDir dir;
    const std::string seed = dir.file("seed");
    writeFile(seed, std::string(64, 'x') + "seed material for the tests");
    ZEL_LIB_INITSSL_T options{const_cast<char*>(seed.c_str())};
    if (zel_sslInitialize(&options) != ZEL_SUCCESS) throw std::runtime_error("TLS did not start");
}

long long libraryMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(zel::clock::now()).count();
}

int openDescriptors() {
    int count = 0;
    // The iterator holds a descriptor on this directory and counts it too, so compare two results
    // rather than reading one as the exact number.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace zel::test
