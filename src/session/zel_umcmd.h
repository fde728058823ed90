// The binary util-message exchanges: get version, a configuration command and a command without body.
#pragma once

#include "session/zel_records.h"
#include "transport/zel_ipconn.h"  // ZEL_GET_VER_REQ_T

ZEL_EXTERN_C_BEGIN

// The requests and replies in wire order: byte arrays, written and read with the byte helpers.
typedef struct zel_gen_cfg_req_s {
    unsigned char hdr[16];
    unsigned char sub_cmd[4];
    unsigned char sum[4];
} ZEL_GEN_CFG_REQ_T;

typedef struct zel_gen_cmd_req_s {
    unsigned char hdr[16];
    unsigned char sum[4];
} ZEL_GEN_CMD_REQ_T;

typedef struct zel_gen_cmd_ret_s {
    unsigned char hdr[16];
    unsigned char sum[4];
} ZEL_GEN_CMD_RET_T;

// The 88-byte get-version reply, kept in wire order: header, body, checksum.
typedef struct msg_get_ver_ret_s {
    unsigned char hdr[16];
    unsigned char bdy[68];  // ut_version_ret_s
    unsigned char sum[4];
} ZEL_GET_VER_RET_T;

ZEL_API ZEL_RESULT_T zel_umLoadVersion(ZEL_CONNECTION_T* pConnection, ZEL_GET_VER_RET_T* rspmsg,
                                       ZEL_BOOLEAN_T bPing);
ZEL_API ZEL_RESULT_T zel_umSimpleConfigCommand(ZEL_CONNECTION_T* pConnection, unsigned int command,
                                               unsigned int timeout);
ZEL_API ZEL_RESULT_T zel_umSimpleCommand(ZEL_CONNECTION_T* pConnection, uint16_t command,
                                         unsigned int timeout);

ZEL_EXTERN_C_END
