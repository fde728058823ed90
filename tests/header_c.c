/* The public header alone, as C99: it compiles, and a client passes arrays of its own to the list
 * converters without a cast. */
#include "zel_api.h"

int zel_header_c_compiles(void) {
    ZEL_MAC_T macs[1] = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
    ZEL_WWN_T wwns[2] = {{0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0}};
    ZEL_FCADDR_T addresses[1] = {{0x01, 0x02, 0x03}};
    char text[64];
    if (zel_MACArrayToStr(text, sizeof text, macs, 1, 1) < 0) return ZEL_ERR_FAILED;
    if (zel_WWNArrayToStr(text, sizeof text, wwns, 2, 1) < 0) return ZEL_ERR_FAILED;
    if (zel_fcaddrArrayToStr(text, sizeof text, addresses, 1, 1) < 0) return ZEL_ERR_FAILED;
    return ZEL_SUCCESS;
}
