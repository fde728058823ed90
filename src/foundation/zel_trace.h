// The trace writers and the helpers that call sites use.
//
// A line of level n is written when the process level is at least n and above ZEL_TRACE_NONE, at which
// nothing is written at all (errors at 1, warnings at 2, calls and information at 3, message dumps at 4).
// Every writer tests this itself, so that no way of calling one writes past the level. A call site that
// builds a text asks first all the same, so that no text is formatted while the trace is off; the
// helpers in zel::trace do so.
#pragma once

#include <cstddef>

#include "zel/result.h"
#include "zel/trace.h"

ZEL_EXTERN_C_BEGIN

ZEL_API void zel__trace(ZEL_TRACELEVEL_T level, const char* functionName, const char* str);
ZEL_API void zel__trace_call(const char* functionName);
ZEL_API void zel__trace_err(ZEL_RESULT_T rc, const char* functionName, const char* str);
ZEL_API void zel__trace_rc(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, int rc);
ZEL_API void zel__trace_errorstring(ZEL_TRACELEVEL_T level, const char* functionName, const char* str,
                                    const char* errorstring);
ZEL_API void zel__trace_msgdump(const unsigned char* msg, int msglen, int incoming);

ZEL_EXTERN_C_END

namespace zel::trace {

// The level lines are filtered by: the client's, held at ZEL_TRACE_INFO while any quiet scope lives.
ZEL_TRACELEVEL_T effectiveLevel();

// Whether a line of `level` is written now.
inline bool at(ZEL_TRACELEVEL_T level) {
    const ZEL_TRACELEVEL_T current = effectiveLevel();
    return current > ZEL_TRACE_NONE && current >= level;
}

// Keeps message dumps out of the trace while it lives, without touching the client's level: for polls
// that a client repeats so often that their dumps would bury everything else. Scopes may overlap, on
// any threads.
class QuietScope {
  public:
    QuietScope();
    ~QuietScope();
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
};

// A plain line.
void line(ZEL_TRACELEVEL_T level, const char* functionName, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// An error line with a result code and its text, at level 1.
void error(ZEL_RESULT_T rc, const char* functionName, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A line followed by a text of its own (a socket's error text, an event tag).
void withText(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, const char* text);

// A line followed by a C library error number and its text.
void withErrno(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, int rc);

// The call line of a public operation, at level 3.
void call(const char* functionName);

// The C library's text for an error number, in `buffer` or static storage, whichever form of strerror_r
// the C library has (the GNU one returns the text, the POSIX one fills the buffer).
const char* systemText(int error, char* buffer, std::size_t size);

// Refuses a missing argument: the warning "ZEL_ERR_INVALID_PARAMETER: <argument> was NULL", and that
// result.
ZEL_RESULT_T nullArgument(const char* functionName, const char* argument);

}  // namespace zel::trace
