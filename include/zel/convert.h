/* Text forms of port, MAC, WWN, byte and FC-address lists.
 *
 * To text: buf (may be NULL) receives at most buflen bytes with the terminator; the result is the length
 * of the complete text, as if buf were unlimited, so a result of buflen or more means the copy was cut.
 * Port, MAC and WWN lists are cut between items (a cut list never ends with ','), byte and FC-address
 * texts between two-digit pieces and separators. -1, with buf untouched: the array is NULL while the
 * count is not 0 (errno EINVAL), or the text would be longer than an int counts (errno EOVERFLOW).
 * The array is only read. A MAC, WWN or FC-address array is taken without const all the same: before
 * C23, C sees a const pointer to an array of a client's own type as incompatible with it.
 *
 * From text: array (may be NULL) receives at most arraylen items; the result is the number of items in
 * the text, which may exceed arraylen. A NULL text gives 0; -1 means the text is malformed (or holds
 * more items than an int counts), and items before the fault may already be stored.
 *
 * Byte text is two lower-case hexadecimal digits a byte, with ':' between the bytes when delimited;
 * list items are joined by ','. Ports are decimal; ranges such as 3-5 are read too, and so are the forms
 * of C ("0x10" is 16, "010" is 8). FC addresses are six hexadecimal digits, "0x" optional.
 */
#ifndef ZEL_CONVERT_H
#define ZEL_CONVERT_H

#include <stddef.h>

#include "zel/base.h"

ZEL_EXTERN_C_BEGIN

/** Port numbers in decimal, joined by ','. */
ZEL_API int zel_portArrayToStr(char* buf, unsigned int buflen, const uint16_t* array, uint16_t arraylen);
/** Decimal, C-form or range items (3-5 gives 3, 4 and 5), each followed by blanks and at most one ',';
 *  reading ends quietly where no number follows ("4x" and "1,,2" give one port), and -1 marks a port
 *  above 65535, a falling range or a '-' with no number before or after it. */
ZEL_API int zel_strToPortArray(uint16_t* array, unsigned int arraylen, const char* str);

/** Each MAC address as six bytes of byte text, ':' between them when delimited is nonzero. */
ZEL_API int zel_MACArrayToStr(char* buf, unsigned int buflen, ZEL_MAC_T* array, uint16_t arraylen,
                              int delimited);
/** Items of exactly 6 bytes; blanks and commas between items are skipped. */
ZEL_API int zel_strToMACArray(ZEL_MAC_T* array, unsigned int arraylen, const char* str);

/** Each WWN as eight bytes of byte text, ':' between them when delimited is nonzero. */
ZEL_API int zel_WWNArrayToStr(char* buf, unsigned int buflen, ZEL_WWN_T* array, uint16_t arraylen,
                              int delimited);
/** Items of exactly 8 bytes; blanks and commas between items are skipped. */
ZEL_API int zel_strToWWNArray(ZEL_WWN_T* array, unsigned int arraylen, const char* str);

/** The bytes as byte text, ':' between them when delimited is nonzero. */
ZEL_API int zel_byteArrayToStr(char* buf, unsigned int buflen, const unsigned char* array,
                               unsigned int arraylen, int delimited);
/** Reading stops at the end of the text or at a blank; the text is delimited when it holds a ':'. */
ZEL_API int zel_strToByteArray(unsigned char* array, unsigned int arraylen, const char* hexstr);

/** Each address as six digits, preceded by "0x" when prefix is nonzero. */
ZEL_API int zel_fcaddrArrayToStr(char* buf, size_t buflen, ZEL_FCADDR_T* array, size_t arraylen, int prefix);
/** Six hexadecimal digits an address, "0x" optional; blanks and commas between items are skipped. */
ZEL_API int zel_strToFcaddrArray(ZEL_FCADDR_T* array, size_t arraylen, const char* str);

/** Writes the bytes as hexadecimal digits without separators and a terminator: str holds
 *  2 x bytelen + 1 characters. NULL bytes write the empty text. */
ZEL_API void zel_ByteToStr(char* str, const unsigned char* bytes, int bytelen);

/** Reads len hexadecimal digits, two to a byte, into (len + 1) / 2 bytes; an odd last digit makes a
 *  byte of its own. Each pair counts up to its first character that is no hexadecimal digit (no sign,
 *  blank or "0x"). Reading stops at the text's terminator; the bytes left are set to 0. */
ZEL_API void zel_StrToByte(unsigned char* bytes, const char* str, int len);

ZEL_EXTERN_C_END

#endif
