/* The public header alone, as C99. */
#include "zel_api.h"

int zel_header_c_compiles(void) {
    return ZEL_SUCCESS;
}
