#pragma once

#include "zel/result.h"

// Returns the result of `expr` from the enclosing function unless it is ZEL_SUCCESS.
#define ZEL_TRY(expr)                                                              \
    do {                                                                           \
        if (const ZEL_RESULT_T zel_try_rc_ = (expr); zel_try_rc_ != ZEL_SUCCESS) { \
            return zel_try_rc_;                                                    \
        }                                                                          \
    } while (0)
