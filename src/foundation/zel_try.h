// Keeping results, and no exception, on the way out of the library's calls.
#pragma once

#include <new>

#include "zel/result.h"

// Returns the result of `expr` from the enclosing function unless it is ZEL_SUCCESS.
#define ZEL_TRY(expr)                                                              \
    do {                                                                           \
        if (const ZEL_RESULT_T zel_try_rc_ = (expr); zel_try_rc_ != ZEL_SUCCESS) { \
            return zel_try_rc_;                                                    \
        }                                                                          \
    } while (0)

namespace zel {

// Runs `body` with no exception leaving it: memory exhaustion is ZEL_ERR_MEMORY_ALLOC_ERROR, anything
// else ZEL_ERR_FAILED.
template <typename Body>
ZEL_RESULT_T guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    } catch (...) {
        return ZEL_ERR_FAILED;
    }
}

}  // namespace zel
