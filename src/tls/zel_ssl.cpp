// Replaced by the OpenSSL wrapper; until then TLS is never ready.
#include "tls/zel_ssl.h"

extern "C" {
ZEL_API int zel_sslEnabled(void) { return 0; }
}
