/* The trace: one level, one destination and one size limit for the whole process, set only by these
 * calls. Lines go to standard error, or are appended to the named file, which is opened and closed for
 * every line. A file that has reached the size limit is copied to the same name with ".0" appended and
 * emptied before the next line. */
#ifndef ZEL_TRACE_H
#define ZEL_TRACE_H

#include "zel/base.h"

ZEL_EXTERN_C_BEGIN

typedef enum zel_tracelevel_e ZEL_ENUM_BASE {
    ZEL_TRACE_NONE = 0,     /* nothing (the default) */
    ZEL_TRACE_ERRS = 1,     /* errors */
    ZEL_TRACE_WARNINGS = 2, /* and warnings */
    ZEL_TRACE_INFO = 3,     /* and the call of every public operation, and information */
    ZEL_TRACE_MSGS = 4      /* and a dump of every message to and from a switch, secrets masked */
} ZEL_TRACELEVEL_T;

/** Sets the process-wide trace level; any value is stored as given. */
ZEL_API void zel_traceSetLevel(ZEL_TRACELEVEL_T level);

/** The process-wide trace level. */
ZEL_API ZEL_TRACELEVEL_T zel_traceGetLevel(void);

/** Sets the size at which the trace file is rotated (default 524288 bytes); 0 or less turns rotation
 *  off. */
ZEL_API void zel_traceSetMaxFileSize(long size);

/** Sends the trace to a file, appending to what is there; NULL or "" sends it to standard error.
 *  Returns 0, or -1 when the name is longer than 1021 characters or the file cannot be opened and
 *  written; the previous file is given up in every case, and after -1 lines go to standard error. */
ZEL_API int zel_traceSetFile(const char* filename);

/** Writes the local time of day as HH:MM:SS.mmm into dest (at least 13 bytes) and returns dest; NULL
 *  stays NULL. */
ZEL_API char* zel_timestamp(char* dest);

ZEL_EXTERN_C_END

#endif
