// MD5-crypt, the hash that the login without TLS and the user administration send for a password.
#pragma once

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

// The room a caller gives zel_md5_crypt for the hash text and its terminator.
#define ZEL_MD5_COPY_SIZE 120

// The MD5-crypt text of `password` for `setting`, which is "$1$" followed by a salt of up to 8 characters
// (a complete hash text serves too): "$1$", the salt, "$" and 22 characters. The text is copied into
// `copy`, ZEL_MD5_COPY_SIZE bytes, and `copy` is returned. NULL, with `copy` emptied, for a NULL argument,
// a setting of another algorithm, or a failure of the hash. Any number of threads may call it at once;
// nothing of the password stays behind in the library's memory.
ZEL_API char* zel_md5_crypt(const char* password, const char* setting, char* copy);

ZEL_EXTERN_C_END

#ifdef __cplusplus
namespace zel::md5 {

// zel_md5_crypt with the reason of a failure: ZEL_ERR_MEMORY_ALLOC_ERROR when the work area of the hash
// cannot be had, ZEL_ERR_FAILED for any other failure.
ZEL_RESULT_T crypt(const char* password, const char* setting, char* copy);

}  // namespace zel::md5
#endif
