// Helpers for tests of IP contexts: opening one with given options, and what a test reads from it.
#pragma once

#include <memory>
#include <string>

#include "transport/zel_ipconn.h"

namespace zel::test {

struct ContextCloser {
    void operator()(ZEL_IP_CONTEXT_T* context) const { zel_ipCloseContext(context); }
};
using ContextPtr = std::unique_ptr<ZEL_IP_CONTEXT_T, ContextCloser>;

struct Opened {
    ZEL_RESULT_T rc;
    ContextPtr context;
};

// zel_ipOpenContext with the options that the connect calls fill.
Opened openContext(const std::string& host, unsigned encryption, bool noUdp = false,
                   ZEL_VALIDATE_CERT_CALLBACK_T* callback = nullptr);

uint16_t remotePort(const ZEL_IP_CONTEXT_T& context);

// Prepares the TLS wrapper with a seed file of its own.
void startTls();

// The library's clock in milliseconds.
long long libraryMs();

// Descriptors open in this process.
int openDescriptors();

}  // namespace zel::test
