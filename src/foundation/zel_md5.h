// MD5-crypt, the hash that the login without TLS and the user administration send for a password.
#pragma once

#include "zel/base.h"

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
