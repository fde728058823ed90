// Keeping results, and no exception, on the way out of the library's calls.
#pragma once

#include <new>
#include <stdexcept>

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
// else ZEL_ERR_FAILED. A container asked to hold more than it ever can (a count from the switch beyond
// what a 32-bit address space holds) is memory exhaustion too.
template <typename Body>
ZEL_RESULT_T guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    } catch (const std::length_error&) {
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    } catch (...) {
        return ZEL_ERR_FAILED;
    }
}

}  // namespace zel
