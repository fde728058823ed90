// SML message groups and the SML text protocol.
//
// A service worker builds a group (zel_smlMgCreate, one zel_smlMgAddCommand per key), exchanges it once
// with a connection, reads one response per command by index, and frees the group on every path. The
// commands of a group travel joined by ";" in as many util messages as they need; the answers come back
// as one item per command, "value#hexerror", or, for a value that holds ";" or "#", the value between two
// section-sign markers (the bytes C2 A7).
//
// A group has no lock: one thread uses it at a time. Response values point into the reply buffers that
// the group owns; they die with zel_smlMgFree.
#pragma once

#include <cstddef>
#include <memory>

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

typedef enum zel_msggroup_type_e ZEL_ENUM_BASE {
    ZEL_MGT_SMLGET = 0, /* queries, sent with util-message command 0x400 */
    ZEL_MGT_SMLSET = 1  /* settings and commands, sent with 0x401 */
} ZEL_MSGGROUP_TYPE_T;

/** One command of 1 to 1396 characters and its terminator. */
typedef char ZEL_SML_STR[1397];

/** One response of a group. */
typedef struct zel_sml_response_s {
    char* value;   /* inside a reply buffer of the group; never NULL for a response the group made */
    int errorCode; /* the switch's SML error number; 0 is success */
} ZEL_SML_RESPONSE_T;

/** The buffer of one SML util message, as sent or as received: the 16-byte header followed by the body
 *  and checksum of a message of up to 1472 bytes, and one byte more for the terminator that a reply's
 *  text gets. `next` links the reply buffers of a group and is never part of a message. Allocate it
 *  zeroed; a group frees its reply buffers with free(). */
typedef struct msg_sml_req_s {
    unsigned char hdr[16];
    char data[1457];
    struct msg_sml_req_s* next;
} ZEL_SML_REQ_T;

typedef ZEL_SML_REQ_T ZEL_SML_RET_T;

typedef struct zel_sml_msggroup_s {
    ZEL_MSGGROUP_TYPE_T cmdtype;
    int cmdcount;
    ZEL_SML_STR* commands; /* in the order added */
    int rspcount;
    ZEL_SML_RESPONSE_T* responses; /* in command order */
    int cmdAllocated;
    int rspAllocated;
    ZEL_SML_RET_T* rspHead; /* every reply buffer received, newest first */
    int secret;             /* a command carries a secret: every message of the group is masked in dumps */
} ZEL_SML_MSGGROUP_T;

/** A new empty group with room for initialSize commands and responses; NULL when memory runs out.
 *  A size below 1 is allowed: the arrays then grow with every command. */
ZEL_API ZEL_SML_MSGGROUP_T* zel_smlMgCreate(ZEL_MSGGROUP_TYPE_T type, int initialSize);

/** A setting group with room for initialSize + 1 commands (+ 1 more with needAdmin); with needAdmin its
 *  first command is "Cmd.Switch.ReqAdmin", and the caller records admin mode itself. */
ZEL_API ZEL_SML_MSGGROUP_T* zel_smlMgCreateCfgSet(int needAdmin, int initialSize);

/** Grows both arrays to commandCount entries; never shrinks. ZEL_ERR_INVALID_PARAMETER for NULL or a
 *  negative count, ZEL_ERR_MEMORY_ALLOC_ERROR when memory runs out. */
ZEL_API ZEL_RESULT_T zel_smlMgSetRequestCount(ZEL_SML_MSGGROUP_T* mg, int commandCount);

/** Appends a copy of one command. ZEL_ERR_INVALID_SML_CMD_LEN for an empty text or one longer than
 *  1396 characters; ZEL_ERR_INVALID_VALUE for a text holding ";", which would make the text further
 *  commands; ZEL_ERR_MEMORY_ALLOC_ERROR. On failure the group is unchanged. */
ZEL_API ZEL_RESULT_T zel_smlMgAddCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString);

/** Parses one response item in place and appends it. ZEL_ERR_INVALID_SML_CMD_LEN for an empty item,
 *  ZEL_ERR_INVALID_RESPONSE for a quoted item without its closing marker (nothing appended),
 *  ZEL_ERR_MEMORY_ALLOC_ERROR (item and group unchanged). */
ZEL_API ZEL_RESULT_T zel_smlMgAddResponse(ZEL_SML_MSGGROUP_T* mg, char* responseString);

/** The response of command msgindex, or NULL when it has none (or for a NULL group). */
ZEL_API ZEL_SML_RESPONSE_T* zel_smlMgGetResponse(ZEL_SML_MSGGROUP_T* mg, int msgindex);

/** The text of command cmdindex, or NULL outside 0 to cmdcount - 1. */
ZEL_API char* zel_smlMgGetCommand(ZEL_SML_MSGGROUP_T* mg, int cmdindex);

/** The response of the first command that begins with commandString; NULL when none does or that
 *  command has no response. */
ZEL_API ZEL_SML_RESPONSE_T* zel_smlMgFindResponse(ZEL_SML_MSGGROUP_T* mg, const char* commandString);

/** The first nonzero result of zel_smlCnvToZELError over the received responses in order, else 0
 *  (also when fewer responses than commands came). */
ZEL_API ZEL_RESULT_T zel_smlMgVerifyResponseList(ZEL_SML_MSGGROUP_T* mg);

/** Stores the response's value through value (no copy; valid until zel_smlMgFree) and returns 0 when
 *  the response succeeded; an SML error that maps to success gives 0 and the empty text. Otherwise
 *  *value is NULL and the result is ZEL_ERR_MISSING_SML_RESPONSE for a NULL rsp or the mapped SML
 *  error. */
ZEL_API ZEL_RESULT_T zel_smlMgResponseVal(ZEL_SML_RESPONSE_T* rsp, char** value);

/** Writes the request text of the commands from offset on into reqmsg's data part, as many as fit one
 *  message (1396 characters of text; the first at most 1395), and stores the data length, the text
 *  length rounded up to a multiple of 4, through datalen. Returns the number of commands packed; the
 *  header is not touched. */
ZEL_API int zel_smlMgPackCommands(ZEL_SML_MSGGROUP_T* mg, int offset, ZEL_SML_REQ_T* reqmsg, int* datalen);

/** Appends the items of a received reply (read within the 1472 bytes of the buffer) and takes the
 *  buffer into the group's chain whatever the outcome. Returns the number of responses appended; a
 *  length field below 4 or beyond the buffer yields none. */
ZEL_API int zel_smlMgUnPackResponses(ZEL_SML_MSGGROUP_T* mg, ZEL_SML_RET_T* retmsg);

/** Builds one SML util message holding the single text cmd (which may hold ";") for the FC address
 *  fcAddr (3 bytes): header command 0x401 for ZEL_MGT_SMLSET, else 0x400; sequence number and checksum
 *  are left for the sender. The buffer (free it with free()) and its size in bytes are stored through
 *  ppMessage and pMessageLen, which are cleared first. ZEL_ERR_INVALID_VALUE for a text longer than
 *  1450 characters, ZEL_ERR_MEMORY_ALLOC_ERROR. */
ZEL_API ZEL_RESULT_T zel_smlCreateMessage(ZEL_SML_REQ_T** ppMessage, int* pMessageLen, const char* cmd,
                                          ZEL_MSGGROUP_TYPE_T cmdType, const unsigned char* fcAddr);

/** Frees the group, its commands, its responses and every reply buffer; NULL is allowed. Always 0. */
ZEL_API ZEL_RESULT_T zel_smlMgFree(ZEL_SML_MSGGROUP_T* mg);

/** Parses a notification message of eventMsgLen bytes, "tag;seq;chassis;blade;port[;text]", into the
 *  outputs; tag, chassis, blade and port may be NULL. text (1397 bytes) is written only when the message
 *  has a text field. The message is not changed. ZEL_ERR_INVALID_RESPONSE for a malformed message. */
ZEL_API ZEL_RESULT_T zel_smlParseNotification(const void* retmsg, int eventMsgLen, ZEL_SML_STR* tag,
                                              int* chassis, int* blade, int* port, char* text);

/** Copies component idx (counted from 1; 0 counts as 1) of the dotted key smlstr into buf, cut to
 *  buflen - 1 characters, and returns buf; NULL when the key has fewer components or an argument is
 *  NULL or 0. */
ZEL_API char* zel_smlGetField(char* buf, size_t buflen, const char* smlstr, size_t idx);

ZEL_EXTERN_C_END

namespace zel::sml {

// Owns a group: frees it on every way out.
struct GroupFree {
    void operator()(ZEL_SML_MSGGROUP_T* group) const { zel_smlMgFree(group); }
};
using GroupPtr = std::unique_ptr<ZEL_SML_MSGGROUP_T, GroupFree>;

inline constexpr std::size_t kMaxCommand = 1396;        // what a group accepts
inline constexpr std::size_t kMaxPackedCommand = 1395;  // what can travel as a message's first command
inline constexpr std::size_t kMaxRequestText = 1396;    // the text of one group message
inline constexpr std::size_t kMaxSingleText = 1450;     // the text of zel_smlCreateMessage
inline constexpr std::size_t kMaxMessage = 1472;        // the most one SML message holds, either way

// The message bytes of a buffer: header, body and checksum in wire order.
inline unsigned char* messageBytes(ZEL_SML_REQ_T* msg) {
    return msg->hdr;
}

// Appends a command as given, ";" included. Only for the raw single calls, whose job is to carry the
// client's own text; every other caller goes through zel_smlMgAddCommand.
ZEL_RESULT_T addRawCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString);

// Appends a command; a secret one (a password, a hash, a secret, a community) has its message and the
// answer masked in message dumps.
ZEL_RESULT_T addCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString, bool secret);

// True when every command of the group can be packed. A command of exactly 1396 characters can be
// added but never sent; an exchange asks this before its first message.
bool allPackable(const ZEL_SML_MSGGROUP_T* mg);

struct Unpacked {
    ZEL_RESULT_T result;  // 0; 38 for a length field below 4 or beyond `held`; 2 when a response could
                          // not be stored (the items after it are not read); 3 for NULL
    int count;            // responses appended
};

// Unpacks a reply of which `held` bytes were received, keeping at most `keepAtMost` items: the rest
// are dropped, so that a reply with more items than the message carried commands cannot shift the
// answers of the next message. The group owns `retmsg` afterwards, whatever the outcome.
Unpacked unpackResponses(ZEL_SML_MSGGROUP_T* mg, ZEL_SML_RET_T* retmsg, std::size_t held, int keepAtMost);

}  // namespace zel::sml
