// The public header alone, as C++.
#include "zel_api.h"

int zel_header_cxx_compiles() {
    return ZEL_SUCCESS;
}
