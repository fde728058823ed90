/* The raw SML interface: texts the client composes itself, with the switch's raw SML error numbers
 * returned beside the library's result. A text may hold several commands joined by ';' only in
 * zel_smlGet() and zel_smlSet(). */
#ifndef ZEL_SML_H
#define ZEL_SML_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** One item of a batch. command: 1 to 255 characters. response: the value of a query, cut to 255
 *  characters; all zero for a setting and for an item left unanswered. smlerror: -1 until answered. */
typedef struct zel_sml_batch_transaction_s {
    ZEL_STRING_T command;
    ZEL_STRING_T response;
    int smlerror;
} ZEL_SML_TRANSACTION_T;

/** Sends one setting or command (at most 255 characters, else ZEL_ERR_STRING_TOO_LARGE), once: a busy
 *  switch is not asked again. *smlerror (may be NULL) receives the switch's SML error number, -1 when
 *  no answer came. */
ZEL_API ZEL_RESULT_T zel_smlSet(ZEL_SWITCH_HANDLE_T hSwitch, const char* command, int* smlerror);

/** Reads one value (a key of at most 255 characters, else ZEL_ERR_STRING_TOO_LARGE). On success
 *  *response is a copy to free with zel_libFreeMemory(); it is NULL whenever the result is not
 *  ZEL_SUCCESS. *smlerror (may be NULL) as for zel_smlSet(). */
ZEL_API ZEL_RESULT_T zel_smlGet(ZEL_SWITCH_HANDLE_T hSwitch, const char* command, char** response,
                                int* smlerror);

/** Sends every item's query in one exchange and fills responses and SML errors. The items' SML errors do
 *  not change the result. ZEL_ERR_INVALID_VALUE, with nothing sent, for a count below 1 or a command
 *  that is empty, longer than 255 characters or holds ';'. ZEL_ERR_FAILED when an item was left
 *  unanswered (it and the rest keep their cleared state), ZEL_ERR_STRING_TOO_LARGE when a value had to
 *  be cut. */
ZEL_API ZEL_RESULT_T zel_smlGetBatch(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SML_TRANSACTION_T* transactionList,
                                     int transactionCount);

/** As zel_smlGetBatch() for settings; only smlerror is filled. */
ZEL_API ZEL_RESULT_T zel_smlSetBatch(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SML_TRANSACTION_T* transactionList,
                                     int transactionCount);

ZEL_EXTERN_C_END

#endif
