/* The library itself: version, memory it hands out, TLS set-up, and world wide names. */
#ifndef ZEL_LIBRARY_H
#define ZEL_LIBRARY_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** Copies the library's version text ("4.4.0.4") and its terminator into *pVersion; the rest of the text
 *  is left as it was. */
ZEL_API ZEL_RESULT_T zel_libGetVersion(ZEL_STRING_T* pVersion);

/** The library's internal build tag; static text. */
ZEL_API const char* zel_libGetInternalVersion(void);

/** Frees a list or buffer that the library handed out; NULL is allowed. Always ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_libFreeMemory(void* pBuffer);

/** What TLS needs to start: the file that seeds its random numbers. */
typedef struct zel_lib_initssl_s {
    char* randomSeedFileName;
} ZEL_LIB_INITSSL_T;

/** The client's check of a switch's certificate, asked on every TLS handshake (connect and reconnect)
 *  before the login is sent, on the thread that runs the handshake.
 *  switchAddress: the address of the connected peer as numeric text (dotted IPv4 or IPv6 text).
 *  certificate: the peer's certificate in PEM form, empty when it sent none. Both texts live only for
 *  the call. Return nonzero to accept the switch, 0 to refuse it; a refusal fails the connect (or the
 *  reconnect) with ZEL_ERR_SSL_NEGOTIATION. A connect given no callback does not check the switch's
 *  certificate at all. */
typedef int ZEL_VALIDATE_CERT_CALLBACK_T(char* switchAddress, char* certificate);

/** Prepares TLS for the process; call once before a TLS connect. The random-seed file must exist, be
 *  readable and not be empty (ZEL_ERR_SSL_INVALID_RAND_FILE). ZEL_ERR_INVALID_PARAMETER for NULL options. */
ZEL_API ZEL_RESULT_T zel_libInitializeSSL(ZEL_LIB_INITSSL_T* options);

/** Ends TLS for the process. */
ZEL_API ZEL_RESULT_T zel_libFinalizeSSL(void);

/** Derives a switch's node name and port number from one of its port names (formats 2 and 3); both
 *  outputs are zeroed first. ZEL_ERR_FAILED for another format, ZEL_ERR_INVALID_PARAMETER for NULL. */
ZEL_API ZEL_RESULT_T zel_libCalcNodeNameFromPortName(const unsigned char* portName, ZEL_WWN_T* pNodeName,
                                                     int* pPortNo);

/** Derives a port name from a switch's node name (formats 1 and 5) and the low 8 bits of the port
 *  number; ZEL_ERR_INVALID_WWN with a zeroed port name for another format, ZEL_ERR_INVALID_PARAMETER for
 *  NULL. For ports 0 to 255 it undoes zel_libCalcNodeNameFromPortName(). */
ZEL_API ZEL_RESULT_T zel_libCalcPortNameFromNodeName(const unsigned char* nodeName, int portNo,
                                                     ZEL_WWN_T* portName);

/** 1 when the name format of the WWN is a valid one, 0 when not, -1 for NULL. */
ZEL_API int zel_wwnIsValid(const unsigned char* wwn);

/** 1 when the name format of the WWN carries a company ID, 0 when not, -1 for NULL. */
ZEL_API int zel_wwnHasOUI(const unsigned char* wwn);

/** The company ID of the WWN, most significant byte first, into oui (3 bytes).
 *  ZEL_ERR_INVALID_PARAMETER for NULL or an invalid format, ZEL_ERR_NO_DATA for a format without one. */
ZEL_API ZEL_RESULT_T zel_wwnToOui(const unsigned char* wwn, unsigned char* oui);

ZEL_EXTERN_C_END

#endif
