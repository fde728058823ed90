// Util-message framing: the header fields, the checksum and the status byte of a reply.
#include "transport/zel_utmsg.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "foundation/zel_bytes.h"
#include "foundation/zel_trace.h"
#include "transport/zel_utmsg_wire.h"

namespace {

namespace wire = zel::wire;
using zel::bytes::load16;
using zel::bytes::load32;
using zel::bytes::store16;
using zel::bytes::store32;

static_assert(sizeof(UtilMsg_v1_s) == wire::kHeaderSize);
static_assert(offsetof(UtilMsg_v1_s, flags) == wire::kOffFlags);
static_assert(offsetof(UtilMsg_v1_s, stage_types) == wire::kOffStage);
static_assert(offsetof(UtilMsg_v1_s, dest_addr) == wire::kOffDestAddr);
static_assert(offsetof(UtilMsg_v1_s, command) == wire::kOffCommand);
static_assert(offsetof(UtilMsg_v1_s, length) == wire::kOffLength);
static_assert(offsetof(UtilMsg_v1_s, sequence_num) == wire::kOffSequence);
static_assert(sizeof(ZEL_GENERIC_UTMSG_T) == wire::kMaxReceived);

constexpr int kFieldBytes = static_cast<int>(wire::kOffSequence);  // what every field but the last needs
constexpr int kHeaderBytes = static_cast<int>(wire::kHeaderSize);
constexpr int kChecksumBytes = static_cast<int>(wire::kChecksumSize);
constexpr int kMaxMessage = kHeaderBytes + 0xFFFF;  // `length` has 16 bits
constexpr int kNoOpSize = static_cast<int>(wire::kMinMessage);
constexpr std::size_t kFcAddrSize = sizeof(ZEL_FCADDR_T);

unsigned char* bytesOf(void* msg) {
    return static_cast<unsigned char*>(msg);
}

const unsigned char* bytesOf(const void* msg) {
    return static_cast<const unsigned char*>(msg);
}

ZEL_RESULT_T invalid(const char* functionName, ZEL_RESULT_T rc) {
    zel::trace::line(ZEL_TRACE_ERRS, functionName, "Invalid Parameter");
    return rc;
}

// The checks of a field operation: both pointers present, and at least `needed` bytes.
ZEL_RESULT_T checkField(const char* functionName, const void* msg, const void* field, int msgsize,
                        int needed) {
    if (msg == nullptr || field == nullptr) return invalid(functionName, ZEL_ERR_INVALID_PARAMETER);
    if (msgsize < needed) return invalid(functionName, ZEL_ERR_INVALID_VALUE);
    return ZEL_SUCCESS;
}

uint8_t statusByte(const void* msg) {
    return bytesOf(msg)[wire::kOffFlags];
}

// What a reply's status byte stands for; two answer a login differently.
struct Status {
    ZEL_RESULT_T reply;
    ZEL_RESULT_T loginReply;
};

constexpr zel::um::Row<uint8_t, Status> kStatuses[] = {
    {0x00, {ZEL_SUCCESS, ZEL_SUCCESS}},
    {0x01, {ZEL_ERR_MSGHDR_UNKNOWN_MSG, ZEL_ERR_MSGHDR_UNKNOWN_MSG}},
    {0x02, {ZEL_ERR_MSGHDR_BAD_DATA, ZEL_ERR_MSGHDR_BAD_DATA}},
    {0x05, {ZEL_ERR_MSGHDR_SESSION_LIMIT, ZEL_ERR_MSGHDR_SESSION_LIMIT}},
    {0x06, {ZEL_ERR_MSGHDR_INVALID_STATE, ZEL_ERR_MSGHDR_INVALID_STATE}},
    {0x07, {ZEL_ERR_MSGHDR_INVALID_STATE, ZEL_ERR_MSGHDR_INVALID_STATE}},
    {0x08, {ZEL_ERR_PORT_TEST_IN_PROGRESS, ZEL_ERR_PORT_TEST_IN_PROGRESS}},
    {0x09, {ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SESSION_LIMIT}},
    {0x0C, {ZEL_ERR_MSGHDR_UNROUTABLE, ZEL_ERR_MSGHDR_UNROUTABLE}},
    {0x0E, {ZEL_ERR_MSGHDR_NOT_LOGGED_IN, ZEL_ERR_INVALID_LOGIN}},
    {0x0F, {ZEL_ERR_MSGHDR_NOT_LOGGED_IN, ZEL_ERR_MSGHDR_NOT_LOGGED_IN}},
    // Maps like 0x0C but is no routing error: a re-sent request would meet it again.
    {0x10, {ZEL_ERR_MSGHDR_UNROUTABLE, ZEL_ERR_MSGHDR_UNROUTABLE}},
    {0x11, {ZEL_ERR_MSGHDR_UNABLE_TO_OPEN, ZEL_ERR_MSGHDR_UNABLE_TO_OPEN}},
};
constexpr Status kOtherStatus{ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR};
constexpr uint8_t kRoutingError = 0x0C;

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_umInitMsgHdr(void* msg, int msgsize, const unsigned char* target, uint16_t command) {
    if (msg == nullptr || target == nullptr) return invalid(__func__, ZEL_ERR_INVALID_PARAMETER);
    if (command == 0 || msgsize <= kHeaderBytes || msgsize > kMaxMessage) {
        return invalid(__func__, ZEL_ERR_INVALID_VALUE);
    }
    unsigned char* header = bytesOf(msg);
    std::memset(header, 0, wire::kHeaderSize);
    store16(header + wire::kOffVersion, wire::kVersionWord);
    std::memcpy(header + wire::kOffDestAddr, target, kFcAddrSize);
    store16(header + wire::kOffCommand, command);
    store16(header + wire::kOffLength, static_cast<uint16_t>(msgsize - kHeaderBytes));
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_umSetSequenceNo(void* msg, int msgsize, uint32_t seqno) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, msg, msgsize, kHeaderBytes);
    if (rc == ZEL_SUCCESS) store32(bytesOf(msg) + wire::kOffSequence, seqno);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_umGetSequenceNo(const void* msg, int msgsize, uint32_t* seqno) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, seqno, msgsize, kHeaderBytes);
    if (rc == ZEL_SUCCESS) *seqno = load32(bytesOf(msg) + wire::kOffSequence);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_umGetLength(const void* msg, int msgsize, uint16_t* length) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, length, msgsize, kFieldBytes);
    if (rc == ZEL_SUCCESS) *length = load16(bytesOf(msg) + wire::kOffLength);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_umGetFCAddr(const void* msg, int msgsize, ZEL_FCADDR_T* addr) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, addr, msgsize, kFieldBytes);
    if (rc == ZEL_SUCCESS) std::memcpy(*addr, bytesOf(msg) + wire::kOffDestAddr, kFcAddrSize);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_umSetFCAddr(void* msg, int msgsize, const unsigned char* addr) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, addr, msgsize, kFieldBytes);
    if (rc == ZEL_SUCCESS) std::memcpy(bytesOf(msg) + wire::kOffDestAddr, addr, kFcAddrSize);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_umGetCommand(const void* msg, int msgsize, uint16_t* command) {
    const ZEL_RESULT_T rc = checkField(__func__, msg, command, msgsize, kFieldBytes);
    if (rc == ZEL_SUCCESS) *command = load16(bytesOf(msg) + wire::kOffCommand);
    return rc;
}

ZEL_API uint32_t zel_umCalcChksum(const void* msg, int msgsize) {
    if (msg == nullptr || msgsize <= kChecksumBytes) return 0;
    const unsigned char* bytes = bytesOf(msg);
    uint32_t sum = 0;
    for (int i = 0; i < msgsize - kChecksumBytes; ++i) sum += bytes[i];
    return sum;
}

ZEL_API uint32_t zel_umSetChksum(void* msg, int msgsize) {
    if (msg == nullptr || msgsize < kChecksumBytes) return 0;
    const uint32_t sum = zel_umCalcChksum(msg, msgsize);
    store32(bytesOf(msg) + msgsize - kChecksumBytes, sum);
    return sum;
}

ZEL_API ZEL_RESULT_T zel_umVerifyChksum(const void* msg, int msgsize) {
    if (msg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (msgsize < kChecksumBytes) return ZEL_ERR_INVALID_RESPONSE;
    const uint32_t stored = load32(bytesOf(msg) + msgsize - kChecksumBytes);
    return stored == zel_umCalcChksum(msg, msgsize) ? ZEL_SUCCESS : ZEL_ERR_INVALID_RESPONSE;
}

ZEL_API ZEL_RESULT_T zel_umGetErrorFlag(const void* msg, int msgsize, uint16_t* errflag) {
    if (msg == nullptr || errflag == nullptr) return invalid(__func__, ZEL_ERR_INVALID_PARAMETER);
    if (msgsize < kHeaderBytes) return ZEL_ERR_INVALID_RESPONSE;
    *errflag = static_cast<uint16_t>(statusByte(msg) << 8);
    return ZEL_SUCCESS;
}

ZEL_API int zel_umIsRoutingError(const void* msg) {
    return msg != nullptr && statusByte(msg) == kRoutingError ? 1 : 0;
}

ZEL_API ZEL_RESULT_T zel_umCheckHeader1(const void* msg, ZEL_BOOLEAN_T isLogin) {
    if (msg == nullptr) return invalid(__func__, ZEL_ERR_INVALID_PARAMETER);
    const uint8_t status = statusByte(msg);
    if (status != 0) {
        zel::trace::line(ZEL_TRACE_WARNINGS, __func__, "Header Flag Error: %4.4x",
                         static_cast<unsigned>(status) << 8);
    }
    const Status result = zel::um::lookup(kStatuses, status, kOtherStatus);
    return isLogin != ZEL_FALSE ? result.loginReply : result.reply;
}

ZEL_API ZEL_RESULT_T zel_umCreateNoOpMessage(void** ppMessage, int* msgLen, const unsigned char* fcAddr) {
    if (ppMessage == nullptr || msgLen == nullptr || fcAddr == nullptr) {
        return invalid(__func__, ZEL_ERR_INVALID_PARAMETER);
    }
    *ppMessage = nullptr;
    *msgLen = 0;
    void* message = std::calloc(1, kNoOpSize);
    if (message == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    zel_umInitMsgHdr(message, kNoOpSize, fcAddr, wire::kCmdGetVersion);
    *ppMessage = message;
    *msgLen = kNoOpSize;
    return ZEL_SUCCESS;
}

}  // extern "C"
