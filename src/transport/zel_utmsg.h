// Util messages: the header record, the operations that build and read a message in wire form, and the
// converters between the switch's one-byte codes and the library's enumerations.
//
// A message is any buffer holding one in wire form (zel_utmsg_wire.h); `msgsize` is the number of valid
// bytes in it. Every field is read and written byte by byte, big-endian, whatever the host's byte order,
// so the records below are never laid over received bytes to read a field.
#pragma once

#include <stdint.h>

#include "zel/base.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

// The 16-byte header exactly as it stands on the wire: each field holds its big-endian bytes.
struct UtilMsg_v1_s {
    unsigned char ver_hlen_hlink[2];  // 0x1100 in every message
    unsigned char flags[2];           // 0 in requests; a reply's status byte, then a byte not read
    unsigned char stage_types;        // 0
    unsigned char dest_addr[3];       // the FC address the message is for
    unsigned char command[2];
    unsigned char length[2];  // the total length minus the header: body and checksum
    unsigned char sequence_num[4];
};

// A received message of at most 1470 bytes.
typedef union msg_gen_u {
    struct UtilMsg_v1_s header;
    unsigned char bytes[1470];
} ZEL_GENERIC_UTMSG_T;

// Clears the header and sets the version word, dest_addr, command and length (msgsize - 16); the body
// and the checksum are left as they are. ZEL_ERR_INVALID_PARAMETER for a NULL msg or target;
// ZEL_ERR_INVALID_VALUE for command 0 or a msgsize of 16 or less or beyond what length can hold.
ZEL_API ZEL_RESULT_T zel_umInitMsgHdr(void* msg, int msgsize, const unsigned char* target, uint16_t command);

// Field access. ZEL_ERR_INVALID_PARAMETER for a NULL msg or pointer; ZEL_ERR_INVALID_VALUE when msgsize
// is below 12, or below 16 for the sequence number.
ZEL_API ZEL_RESULT_T zel_umSetSequenceNo(void* msg, int msgsize, uint32_t seqno);
ZEL_API ZEL_RESULT_T zel_umGetSequenceNo(const void* msg, int msgsize, uint32_t* seqno);
ZEL_API ZEL_RESULT_T zel_umGetLength(const void* msg, int msgsize, uint16_t* length);
ZEL_API ZEL_RESULT_T zel_umGetFCAddr(const void* msg, int msgsize, ZEL_FCADDR_T* addr);
ZEL_API ZEL_RESULT_T zel_umSetFCAddr(void* msg, int msgsize, const unsigned char* addr);
ZEL_API ZEL_RESULT_T zel_umGetCommand(const void* msg, int msgsize, uint16_t* command);

// The sum of the first msgsize - 4 bytes, each unsigned, modulo 2^32; 0 for msgsize 4 or less.
ZEL_API uint32_t zel_umCalcChksum(const void* msg, int msgsize);
// Stores the checksum big-endian in the last 4 of the msgsize bytes and returns it; below 4 bytes
// nothing is written and the result is 0.
ZEL_API uint32_t zel_umSetChksum(void* msg, int msgsize);
// ZEL_SUCCESS when the last 4 bytes hold the checksum of the bytes before them; ZEL_ERR_INVALID_RESPONSE
// when not and for a msgsize below 4.
ZEL_API ZEL_RESULT_T zel_umVerifyChksum(const void* msg, int msgsize);

// The status byte of a reply times 256. ZEL_ERR_INVALID_RESPONSE for a msgsize below 16.
ZEL_API ZEL_RESULT_T zel_umGetErrorFlag(const void* msg, int msgsize, uint16_t* errflag);
// 1 when a gateway could not route the request (status 0x0C alone), else 0.
ZEL_API int zel_umIsRoutingError(const void* msg);
// The result that the status byte of a reply stands for; login replies read two of them differently.
ZEL_API ZEL_RESULT_T zel_umCheckHeader1(const void* msg, ZEL_BOOLEAN_T isLogin);

// A zeroed no-op message (command 7) of 20 bytes to fcAddr, from malloc; the caller frees it. Its
// sequence number and checksum are left for the sender.
ZEL_API ZEL_RESULT_T zel_umCreateNoOpMessage(void** ppMessage, int* msgLen, const unsigned char* fcAddr);

// The switch's one-byte codes and the library's enumerations. Each maps a code it does not know to a
// fixed answer.
ZEL_API ZEL_PORTSTATE_T zel_umCnvToZELPortState(unsigned char portstate);
ZEL_API unsigned char zel_umCnvFromZELPortState(ZEL_PORTSTATE_T portstate);
// A port that is not logged in reports its configured kind, a logged-in port its operating kind.
ZEL_API ZEL_PORTTYPE_T zel_umCnvToZELPortType(unsigned char porttype, unsigned char loggedin,
                                              unsigned char aldisabled);
ZEL_API ZEL_ISOLATION_REASON_T zel_umCnvToZELIsoReason(unsigned char isolationReason);
ZEL_API ZEL_MEDIATYPE_T zel_umCnvToZELMediaType(unsigned char gbicType);
// From the port type code of the Fibre Channel name server.
ZEL_API ZEL_PORTTYPE_T zel_umCnvNSToZELPortType(unsigned char portType);
// Writes the model's name and its terminator into dest, at least 12 bytes, and returns dest (NULL stays
// NULL).
ZEL_API char* zel_umCnvFromUMChassisModel(char* dest, unsigned char model);
ZEL_API ZEL_SWITCHSTATE_T zel_umCnvToZELSwitchState(unsigned char switchstate);
ZEL_API unsigned char zel_umCnvFromZELSwitchState(ZEL_SWITCHSTATE_T switchstate);
// The switch renumbered its hardware states at flash revision 0x40119.
ZEL_API ZEL_HW_STATUS_T zel_umCnvToZELHardwareStatus(uint32_t revision, unsigned char status);
ZEL_API ZEL_MFS_MODE_T zel_umCnvToZELMFSMode(unsigned char mode);
ZEL_API unsigned char zel_umCnvFromZELMFSMode(ZEL_MFS_MODE_T mode);
ZEL_API ZEL_IP_ADDR_MODE_T zel_umCnvToZELIPAddrMode(uint32_t mode);
// ZEL_ERR_INVALID_VALUE, with *dest unchanged, for a mode the switch has no code for (DHCP among them);
// ZEL_ERR_INVALID_PARAMETER for a NULL dest.
ZEL_API ZEL_RESULT_T zel_umCnvFromZELIPAddrMode(uint32_t* dest, ZEL_IP_ADDR_MODE_T mode);
// A flash revision without a trailing letter digit, cut to its low 20 bits.
ZEL_API uint32_t zel_umCleanRevision(uint32_t flash_revision);

ZEL_EXTERN_C_END

namespace zel::um {

// One row of a code table.
template <typename Key, typename Value>
struct Row {
    Key key;
    Value value;
};

// The value of the first row of `table` for `key`, or `fallback` when no row has it.
template <typename Table, typename Key, typename Value>
constexpr Value lookup(const Table& table, const Key& key, Value fallback) {
    for (const auto& row : table) {
        if (row.key == key) return row.value;
    }
    return fallback;
}

}  // namespace zel::um
