/* Firmware: the information in an image buffer, loading an image onto a switch, falling back to the
 * previous firmware, and having the switch fetch and install an image from a TFTP server. */
#ifndef ZEL_FIRMWARE_H
#define ZEL_FIRMWARE_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** The version and build time read from an image. */
typedef struct zel_fwImageInfo_s {
    char version[20];   /* "V%d.%d.%d.%d.%d", cut to 19 characters */
    char buildTime[25]; /* UTC, as "Wed Jun 30 21:49:08 1993" */
} ZEL_FW_IMAGE_INFO_T;

/** Progress of a firmware load in percent (0 to 100). Setting *cancel to ZEL_TRUE stops the transfer;
 *  a stopped transfer is never unpacked. */
typedef void ZEL_FIRMWARELOAD_CALLBACK_T(int percent, ZEL_BOOLEAN_T* cancel);

/** The kind of server a switch fetches firmware from. */
typedef enum zel_firmware_server_type_e ZEL_ENUM_BASE { ZEL_FST_TFTP = 1 } ZEL_FIRMWARE_SERVER_TYPE_T;

/** Where a switch fetches an image from. */
typedef struct firmware_server_info_s {
    ZEL_FIRMWARE_SERVER_TYPE_T ServerType;
    ZEL_STRING_T FWImageName; /* the file on the server, at most 255 characters, no ';' */
    union {
        struct {
            ZEL_STRING_T IPAddress; /* IPv4 or IPv6 address, or a host name */
            unsigned short Port;    /* UDP port; 0 and 65535 mean 69 */
        } TFTP;
    } Server;
} ZEL_FIRMWARE_SERVER_INFO;

/** Reads the version and build time of an image in the 604-byte-header layout, whatever its magic
 *  number, after checking its size, payload length and CRC; no switch is involved.
 *  ZEL_ERR_INVALID_FIRMWARE_IMAGE for a defective image or one without a version record,
 *  ZEL_ERR_INVALID_PARAMETER for a NULL imageBuf or info. On a failure before the version is written,
 *  *info is left as it was. */
ZEL_API ZEL_RESULT_T zel_firmwareGetImageInfo(int imageSize, char* imageBuf, ZEL_FW_IMAGE_INFO_T* info);

/** Loads an image onto the switch and has the switch unpack it; blocks for the transfer and up to three
 *  minutes for the unpack. A switch reached directly gets the image by FTP (by util messages when that
 *  fails); one reached in-band gets it by util messages, after the image is checked against the
 *  switch's platform (ZEL_ERR_COMMAND_NOT_SUPPORTED for a platform without a check,
 *  ZEL_ERR_INVALID_FIRMWARE_IMAGE for an image that fails it, and for an imageSize of 0 or less).
 *  `callback` may be NULL. A load cancelled through the callback ends without unpack:
 *  ZEL_ERR_FTP_FAILED during an FTP store, ZEL_ERR_FAILED during a code load. Refused with
 *  ZEL_ERR_DEFERRED_MODE_ACTIVE in deferred activation. ZEL_ERR_NO_DATA when no unpack result came,
 *  ZEL_ERR_FAILED when the switch did not pass the unpack. Admin mode is taken for the load and released
 *  on every way out; a switch that stops answering after the transfer is asked for it again for 20 s. */
ZEL_API ZEL_RESULT_T zel_swFirmwareLoadImage(ZEL_SWITCH_HANDLE_T hSwitch, int imageSize, char* imageBuf,
                                             ZEL_FIRMWARELOAD_CALLBACK_T* callback);

/** Makes the switch fall back to its previous firmware, under admin mode of its own. Needs
 *  ZEL_SF_FALLBACK: without it the feature check's result (ZEL_ERR_COMMAND_NOT_SUPPORTED) and nothing
 *  is sent. */
ZEL_API ZEL_RESULT_T zel_swFirmwareFallBack(ZEL_SWITCH_HANDLE_T hSwitch);

/** Has the switch fetch an image from a TFTP server and unpack it; needs firmware 6.0 or later. Blocks
 *  for up to four minutes for the fetch and three for the unpack. ZEL_ERR_TFTP_FAILED when the fetch
 *  failed, ZEL_ERR_IMAGE_UNPACK_FAILED when the unpack did, ZEL_ERR_NO_DATA when either gave no result;
 *  after any of them the switch removes what it fetched. Refused before anything is sent:
 *  ZEL_ERR_COMMAND_NOT_SUPPORTED below 6.0, ZEL_ERR_STRING_TOO_LARGE for an unterminated name or
 *  address, ZEL_ERR_INVALID_VALUE for another ServerType or a ';' in FWImageName,
 *  ZEL_ERR_INVALID_IPADDRESS for an address that neither parses nor resolves. */
ZEL_API ZEL_RESULT_T zel_swFetchAndInstallFirmware(ZEL_SWITCH_HANDLE_T hSwitch,
                                                   ZEL_FIRMWARE_SERVER_INFO serverInfo);

ZEL_EXTERN_C_END

#endif
