// MD5-crypt over libxcrypt, with a work area of its own for every call.
#include "foundation/zel_md5.h"

#include <crypt.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kMd5Magic[] = "$1$";

// The work area of one hash, wiped before it is freed: it held the password's digest.
struct Workspace {
    crypt_data* data = static_cast<crypt_data*>(std::calloc(1, sizeof(crypt_data)));
    Workspace() = default;
    ~Workspace() {
        if (data == nullptr) return;
        explicit_bzero(data, sizeof *data);
        std::free(data);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

}  // namespace

namespace zel::md5 {

ZEL_RESULT_T crypt(const char* password, const char* setting, char* copy) {
    if (copy == nullptr) return ZEL_ERR_FAILED;
    copy[0] = '\0';
    if (password == nullptr || setting == nullptr) return ZEL_ERR_FAILED;
    if (std::strncmp(setting, kMd5Magic, sizeof kMd5Magic - 1) != 0) return ZEL_ERR_FAILED;
    Workspace work;
    if (work.data == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const char* hash = crypt_r(password, setting, work.data);
    // libxcrypt reports a failure as NULL or as a text starting with '*', which no hash does.
    if (hash == nullptr || hash[0] == '*') return ZEL_ERR_FAILED;
    const std::size_t length = std::strlen(hash);
    if (length >= ZEL_MD5_COPY_SIZE) return ZEL_ERR_FAILED;
    std::memcpy(copy, hash, length + 1);
    return ZEL_SUCCESS;
}

}  // namespace zel::md5

extern "C" {

ZEL_API char* zel_md5_crypt(const char* password, const char* setting, char* copy) {
    return zel::md5::crypt(password, setting, copy) == ZEL_SUCCESS ? copy : nullptr;
}

}  // extern "C"
