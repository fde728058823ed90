// The client's set-up of the TLS layer that the IP context speaks through.
#include "foundation/zel_trace.h"
#include "tls/zel_ssl.h"
#include "zel/library.h"

extern "C" {

ZEL_API ZEL_RESULT_T zel_libInitializeSSL(ZEL_LIB_INITSSL_T* options) {
    if (options == nullptr) return zel::trace::nullArgument(__func__, "options");
    return zel_sslInitialize(options);
}

ZEL_API ZEL_RESULT_T zel_libFinalizeSSL(void) {
    return zel_sslFinalize();
}

}  // extern "C"
