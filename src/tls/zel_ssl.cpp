// Replaced by the OpenSSL wrapper; until then TLS is never ready.
#include "tls/zel_ssl.h"

extern "C" {
ZEL_API ZEL_RESULT_T zel_sslInitialize(ZEL_LIB_INITSSL_T*) {
    return ZEL_ERR_SSL_FAILED;
}
ZEL_API ZEL_RESULT_T zel_sslFinalize(void) {
    return ZEL_SUCCESS;
}
ZEL_API int zel_sslEnabled(void) {
    return 0;
}
ZEL_API ZEL_RESULT_T zel_sslConnect(int, void**, ZEL_VALIDATE_CERT_CALLBACK_T*, struct zel_ip_contex_s*) {
    return ZEL_ERR_SSL_NEGOTIATION;
}
ZEL_API ZEL_RESULT_T zel_sslDisconnect(void*) {
    return ZEL_SUCCESS;
}
ZEL_API ZEL_RESULT_T zel_sslSend(void*, const void*, int, int*) {
    return ZEL_ERR_SSL_FAILED;
}
ZEL_API ZEL_RESULT_T zel_sslRecv(void*, void*, int, int*) {
    return ZEL_ERR_SSL_FAILED;
}
}
