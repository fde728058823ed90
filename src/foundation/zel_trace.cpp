// The trace facility: one level, destination, size limit and lock for the whole process.
#include "foundation/zel_trace.h"

#include <pthread.h>
#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/zel_threads.h"
#include "foundation/zel_version.h"

namespace {

constexpr long kDefaultMaxFileSize = 524288;
constexpr std::size_t kPathStorage = 1022;  // gTraceFile; traceOldFile has 2 more for ".0"
constexpr std::size_t kMaxPathLength = kPathStorage - 1;
constexpr int kDumpRowBytes = 32;
constexpr int kDumpHexColumn = 72;

pthread_mutex_t traceLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<int> gTraceLevel{ZEL_TRACE_NONE};
std::atomic<int> gQuietScopes{0};
long maxFileSize = kDefaultMaxFileSize;  // guarded by traceLock
char gTraceFile[kPathStorage];           // empty: standard error
char traceOldFile[kPathStorage + 2];

struct Locked {
    Locked() { pthread_mutex_lock(&traceLock); }
    ~Locked() { pthread_mutex_unlock(&traceLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// A text for a line; a missing one writes as empty, not through a null pointer.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

const char* levelText(int level) {
    static const char* const texts[] = {"[NONE]", "[ERROR]", "[WARNING]", "[INFO]", "[MSG]"};
    return level >= ZEL_TRACE_NONE && level <= ZEL_TRACE_MSGS ? texts[level] : "";
}

// Copies the full trace file into its ".0" copy and empties it; returns the emptied file, or nullptr
// when it cannot be reopened. The size limit wins over the copy: the file is emptied even when the copy
// cannot be made.
FILE* rotate(FILE* stream) {
    if (FILE* old = std::fopen(traceOldFile, "wb")) {
        std::fclose(stream);
        stream = std::fopen(gTraceFile, "rb");
        if (stream != nullptr) {
            char chunk[1024];
            std::size_t got = 0;
            while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
                if (std::fwrite(chunk, 1, got, old) < got) break;
            }
        }
        std::fclose(old);
    }
    if (stream != nullptr) std::fclose(stream);
    stream = std::fopen(gTraceFile, "wb");
    if (stream != nullptr) {
        char stamp[16];
        std::fprintf(stream, "%s Trace File Rotated (zellib v%s)\n", zel_timestamp(stamp), zel::kVersion);
    }
    return stream;
}

// The stream for one line or dump, under the lock: standard error, or the trace file opened for
// appending and rotated when it has reached its limit. nullptr: the line is lost.
FILE* openStream() {
    if (gTraceFile[0] == '\0') return stderr;
    FILE* stream = std::fopen(gTraceFile, "ab");
    if (stream == nullptr) return nullptr;
    std::fseek(stream, 0, SEEK_END);
    if (maxFileSize > 0 && std::ftell(stream) >= maxFileSize) return rotate(stream);
    return stream;
}

void closeStream(FILE* stream) {
    if (stream != stderr) std::fclose(stream);
}

// Runs `write(stream, timestamp)` for one line or dump under the lock.
template <typename Write>
void withStream(Write&& write) {
    Locked guard;
    FILE* stream = openStream();
    if (stream == nullptr) return;
    char stamp[16];
    write(stream, zel_timestamp(stamp));
    closeStream(stream);
}

constexpr std::size_t kLineText = 2048;

}  // namespace

extern "C" {

ZEL_API void zel_traceSetLevel(ZEL_TRACELEVEL_T level) {
    gTraceLevel.store(level);
}

ZEL_API ZEL_TRACELEVEL_T zel_traceGetLevel(void) {
    return static_cast<ZEL_TRACELEVEL_T>(gTraceLevel.load());
}

ZEL_API void zel_traceSetMaxFileSize(long size) {
    Locked guard;
    maxFileSize = size;
}

ZEL_API int zel_traceSetFile(const char* filename) {
    Locked guard;
    gTraceFile[0] = '\0';
    if (filename == nullptr || filename[0] == '\0') return 0;
    if (std::strlen(filename) > kMaxPathLength) return -1;
    FILE* stream = std::fopen(filename, "ab");
    if (stream == nullptr) return -1;
    char stamp[16];
    // Flushed at once: a buffered line would report a file that takes no bytes as writable.
    if (std::fprintf(stream, "%s Trace File Opened (zellib v%s)\n", zel_timestamp(stamp), zel::kVersion) <
            0 ||
        std::fflush(stream) != 0) {
        std::fclose(stream);
        return -1;
    }
    std::snprintf(gTraceFile, sizeof gTraceFile, "%s", filename);
    std::snprintf(traceOldFile, sizeof traceOldFile, "%s.0", filename);
    std::fclose(stream);
    return 0;
}

ZEL_API char* zel_timestamp(char* dest) {
    if (dest == nullptr) return nullptr;
    timeval now{};
    tm local{};
    if (gettimeofday(&now, nullptr) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) {
        std::memcpy(dest, "--:--:--.---", 13);
        return dest;
    }
    std::snprintf(dest, 13, "%02d:%02d:%02d.%03lu", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<unsigned long>(now.tv_usec / 1000));
    return dest;
}

// Each writer tests the level itself: a caller that forgot to ask must not write while the trace is off.
ZEL_API void zel__trace(ZEL_TRACELEVEL_T level, const char* functionName, const char* str) {
    if (!zel::trace::at(level)) return;
    withStream([&](FILE* stream, const char* stamp) {
        std::fprintf(stream, "%s %9s %s: %s\n", stamp, levelText(level), orEmpty(functionName), orEmpty(str));
    });
}

ZEL_API void zel__trace_call(const char* functionName) {
    if (!zel::trace::at(ZEL_TRACE_INFO)) return;
    withStream([&](FILE* stream, const char* stamp) {
        std::fprintf(stream, "%s    [CALL] 0x%lx. %s.\n", stamp, zel_mtCurrentThreadID(),
                     orEmpty(functionName));
    });
}

ZEL_API void zel__trace_err(ZEL_RESULT_T rc, const char* functionName, const char* str) {
    if (!zel::trace::at(ZEL_TRACE_ERRS)) return;
    withStream([&](FILE* stream, const char* stamp) {
        std::fprintf(stream, "%s   [ERROR] %s: 0x%X '%s' %s\n", stamp, orEmpty(functionName),
                     static_cast<unsigned>(rc), zel_strerror(rc), orEmpty(str));
    });
}

ZEL_API void zel__trace_rc(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, int rc) {
    if (!zel::trace::at(level)) return;
    char text[256];
    const char* errorText = zel::trace::systemText(rc, text, sizeof text);
    withStream([&](FILE* stream, const char* stamp) {
        std::fprintf(stream, "%s %9s %s: %s, rc: %i (%s)\n", stamp, levelText(level), orEmpty(functionName),
                     orEmpty(str), rc, errorText);
    });
}

ZEL_API void zel__trace_errorstring(ZEL_TRACELEVEL_T level, const char* functionName, const char* str,
                                    const char* errorstring) {
    if (!zel::trace::at(level)) return;
    withStream([&](FILE* stream, const char* stamp) {
        std::fprintf(stream, "%s %9s %s: %s: %s\n", stamp, levelText(level), orEmpty(functionName),
                     orEmpty(str), orEmpty(errorstring));
    });
}

ZEL_API void zel__trace_msgdump(const unsigned char* msg, int msglen, int incoming) {
    if (msg == nullptr || !zel::trace::at(ZEL_TRACE_MSGS)) return;
    withStream([&](FILE* stream, const char* stamp) {
        for (int offset = 0; offset < msglen; offset += kDumpRowBytes) {
            const int n = msglen - offset < kDumpRowBytes ? msglen - offset : kDumpRowBytes;
            char hex[kDumpHexColumn + 1];
            char text[kDumpRowBytes + 1];
            int used = 0;
            for (int i = 0; i < n; ++i) {
                const unsigned char c = msg[offset + i];
                used += std::snprintf(hex + used, sizeof hex - static_cast<std::size_t>(used), "%2.2x", c);
                if (i % 4 == 3) hex[used++] = ' ';
                text[i] = (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '.';
            }
            hex[used] = '\0';
            text[n] = '\0';
            std::fprintf(stream, "%s %s %4.4u %-72s%s\n", stamp, incoming ? "I<" : "O>",
                         static_cast<unsigned>(offset), hex, text);
        }
    });
}

}  // extern "C"

namespace zel::trace {

ZEL_TRACELEVEL_T effectiveLevel() {
    const int level = gTraceLevel.load();
    if (level > ZEL_TRACE_INFO && gQuietScopes.load() > 0) return ZEL_TRACE_INFO;
    return static_cast<ZEL_TRACELEVEL_T>(level);
}

QuietScope::QuietScope() {
    gQuietScopes.fetch_add(1);
}

QuietScope::~QuietScope() {
    gQuietScopes.fetch_sub(1);
}

namespace {

// The text of one line. clang-tidy 14, when it analyses several files in one run, carries state from
// one file to the next and then takes a started va_list for uninitialised.
void formatText(char (&text)[kLineText], const char* format, va_list args) {
    std::vsnprintf(text, sizeof text, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
}

// The two forms of strerror_r, told apart by what they return; the C library has one of them.
[[maybe_unused]] const char* chosenText(int rc, const char* buffer) {
    return rc == 0 ? buffer : "Unknown error";
}

[[maybe_unused]] const char* chosenText(const char* text, const char* /*buffer*/) {
    return text;
}

}  // namespace

void line(ZEL_TRACELEVEL_T level, const char* functionName, const char* format, ...) {
    if (!at(level)) return;
    char text[kLineText];
    va_list args;
    va_start(args, format);
    formatText(text, format, args);
    va_end(args);
    zel__trace(level, functionName, text);
}

void error(ZEL_RESULT_T rc, const char* functionName, const char* format, ...) {
    if (!at(ZEL_TRACE_ERRS)) return;
    char text[kLineText];
    va_list args;
    va_start(args, format);
    formatText(text, format, args);
    va_end(args);
    zel__trace_err(rc, functionName, text);
}

void withText(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, const char* text) {
    zel__trace_errorstring(level, functionName, str, text);
}

void withErrno(ZEL_TRACELEVEL_T level, const char* functionName, const char* str, int rc) {
    zel__trace_rc(level, functionName, str, rc);
}

void call(const char* functionName) {
    zel__trace_call(functionName);
}

const char* systemText(int error, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return "";
    buffer[0] = '\0';
    return chosenText(strerror_r(error, buffer, size), buffer);
}

ZEL_RESULT_T nullArgument(const char* functionName, const char* argument) {
    line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_INVALID_PARAMETER: %s was NULL", argument);
    return ZEL_ERR_INVALID_PARAMETER;
}

}  // namespace zel::trace
