// The firmware component's internal interface: the image checks by layout, the code-load transfer and
// the workers of the public calls.
#pragma once

#include "session/zel_records.h"
#include "zel/features.h"
#include "zel/firmware.h"

ZEL_EXTERN_C_BEGIN

// The 1472-byte code-load block and its 28-byte reply, in wire order (big-endian, written by shifts).
typedef struct zel_load_firmware_sml_req_s {
    unsigned char hdr[16];
    unsigned char bdy[1450];  // seq_num (2), buf_length (2), total_length (4), data (1442)
    unsigned char pad[2];
    unsigned char chksum[4];
} ZEL_LOAD_FIRMWARE_SML_REQ_T;

typedef struct zel_load_firmware_ret_s {
    unsigned char hdr[16];
    unsigned char bdy[8];  // seq_num (2), buf_length (2), total_length (4): not read
    unsigned char chksum[4];
} ZEL_LOAD_FIRMWARE_RET_T;

// ZEL_SUCCESS for a sound image of the 228-byte-header layout, else ZEL_ERR_INVALID_FIRMWARE_IMAGE.
ZEL_API ZEL_RESULT_T zel_ValidateBremorChecksum(int imageSize, const char* imageBuf);
// The same for the 604-byte-header layout, whose magic number must be `req_magicnum`.
ZEL_API ZEL_RESULT_T zel_ValidateLidovaChecksum(int imageSize, const char* imageBuf,
                                                unsigned int req_magicnum);

ZEL_API ZEL_RESULT_T zel_smlFirmwareLoadImage(ZEL_CONNECTION_T* pConnection, int imageSize,
                                              const char* imageBuf, ZEL_FIRMWARELOAD_CALLBACK_T* callback);
ZEL_API ZEL_RESULT_T zel_smlFirmwareFallBack(ZEL_CONNECTION_T* pConnection);
// Sends the image in code-load blocks. A transfer stopped through the callback's cancel flag gives
// ZEL_ERR_FAILED.
ZEL_API ZEL_RESULT_T zel_umCodeLoad(ZEL_CONNECTION_T* pConnection, int imageSize, const char* imageBuf,
                                    ZEL_FIRMWARELOAD_CALLBACK_T* callback);

ZEL_API ZEL_RESULT_T zel_smlFetchAndInstallFirmware(ZEL_CONNECTION_T* pConnection,
                                                    const ZEL_FIRMWARE_SERVER_INFO* serverInfo);
// The fetch and its wait, then the unpack and its wait; each registers its event unless the client has.
ZEL_API ZEL_RESULT_T zel_smlFetchFirmware(ZEL_CONNECTION_T* pConnection,
                                          const ZEL_FIRMWARE_SERVER_INFO* serverInfo);
ZEL_API ZEL_RESULT_T zel_smlInstallFirmware(ZEL_CONNECTION_T* pConnection);

ZEL_EXTERN_C_END

namespace zel::firmware {

// The check an image gets before a code load to a switch of `platform`: ZEL_ERR_COMMAND_NOT_SUPPORTED
// for a platform without one.
ZEL_RESULT_T checkForPlatform(ZEL_PLATFORM_T platform, int imageSize, const char* imageBuf);

}  // namespace zel::firmware
