/*
 * Captures what the trace writers put out and compares it line by line: layouts, level filtering,
 * hex dump, file name limits and rotation. Most tests go through TraceCapture and bodies(), which
 * blanks the timestamps so that lines can be matched exactly. The rotation tests set file, level
 * and size limit themselves; these settings outlive a test, so each puts them back at its end, or
 * later tests would inherit them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "foundation/zel_threads.h"
#include "foundation/zel_trace.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using zel::test::readFile;
using zel::test::TempDir;
using zel::test::TraceCapture;

// The call line's thread identifier of the calling thread.
std::string callId() {
    // Room for "0x", up to 16 hex digits and the null.
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", zel_mtCurrentThreadID());
    return id;
}

// Every line after the opening one, with its timestamp replaced by T.
std::vector<std::string> bodies(const TraceCapture& capture) {
    std::vector<std::string> out;
    static const std::regex stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d)");
    for (const auto& line : capture.lines()) out.push_back(std::regex_replace(line, stamp, "T"));
    // Relies on the opening line being there, since erasing from an empty vector is undefined.
    out.erase(out.begin());  // "Trace File Opened"
    return out;
}

TEST(Trace, LineFormatsAlignTheirTags) {
    TraceCapture capture(static_cast<ZEL_TRACELEVEL_T>(7));  // the level of the line without a tag
    zel__trace(ZEL_TRACE_INFO, "zel_fn", "text");
    zel__trace(ZEL_TRACE_WARNINGS, "zel_fn", "text");
    zel__trace(static_cast<ZEL_TRACELEVEL_T>(7), "zel_fn", "text");
    zel__trace_err(ZEL_ERR_CONNECTION_LOST, "zel_fn", "gone");
    zel__trace_rc(ZEL_TRACE_ERRS, "zel_fn", "pthread_mutex_lock failed", 22);
    zel__trace_errorstring(ZEL_TRACE_WARNINGS, "zel_fn", "socket read failed", "104 - reset");
    zel__trace_call("zel_fn");
    const auto lines = bodies(capture);
    ASSERT_EQ(lines.size(), 7u);
    // Tags end in the same column: four blanks and "[INFO]" take 10 characters, as do one blank
    // and "[WARNING]". A line without a tag gets blanks in their place.
    EXPECT_EQ(lines[0], "T    [INFO] zel_fn: text");
    EXPECT_EQ(lines[1], "T [WARNING] zel_fn: text");
    EXPECT_EQ(lines[2], "T           zel_fn: text");
    // The code is written in hex, 0x28 being 40, followed by its zel_strerror text in quotes.
    EXPECT_EQ(lines[3], "T   [ERROR] zel_fn: 0x28 'Connection no longer valid' gone");
    EXPECT_EQ(lines[4], "T   [ERROR] zel_fn: pthread_mutex_lock failed, rc: 22 (Invalid argument)");
    EXPECT_EQ(lines[5], "T [WARNING] zel_fn: socket read failed: 104 - reset");
    EXPECT_THAT(lines[6], MatchesRegex("T    \\[CALL\\] 0x[0-9a-f]+\\. zel_fn\\."));
}

TEST(Trace, MissingTextsWriteAsEmpty) {
    TraceCapture capture(ZEL_TRACE_MSGS);
    zel__trace(ZEL_TRACE_INFO, nullptr, nullptr);
    zel__trace_err(ZEL_ERR_FAILED, nullptr, nullptr);
    zel__trace_rc(ZEL_TRACE_ERRS, nullptr, nullptr, 22);
    zel__trace_errorstring(ZEL_TRACE_WARNINGS, nullptr, nullptr, nullptr);
    zel__trace_call(nullptr);
    // Only the missing texts vanish; the colons, commas and dots around them stay.
    EXPECT_THAT(bodies(capture), ElementsAre("T    [INFO] : ", "T   [ERROR] : 0x1 'Error' ",
                                             "T   [ERROR] : , rc: 22 (Invalid argument)",
                                             "T [WARNING] : : ", "T    [CALL] " + callId() + ". ."));
}

TEST(Trace, HelpersWriteOnlyWhenTheLevelAllows) {
    TraceCapture capture(ZEL_TRACE_WARNINGS);
    zel::trace::line(ZEL_TRACE_INFO, "zel_fn", "info %d", 1);
    zel::trace::call("zel_fn");
    zel::trace::line(ZEL_TRACE_WARNINGS, "zel_fn", "warning %d", 2);
    // Errors rank below warnings in the level order, so they pass at this level, while the info
    // and call lines above are dropped.
    zel::trace::error(ZEL_ERR_FAILED, "zel_fn", "error %s", "three");
    EXPECT_THAT(bodies(capture),
                ElementsAre("T [WARNING] zel_fn: warning 2", "T   [ERROR] zel_fn: 0x1 'Error' error three"));
}

// Each writer, and the lowest process level at which it writes.
struct Writer {
    const char* name;
    // Compared as a number with each process level, so the test depends on the levels ascending
    // from ZEL_TRACE_NONE to ZEL_TRACE_MSGS.
    ZEL_TRACELEVEL_T from;
    void (*write)();
};

TEST(Trace, NoWriterWritesPastTheLevel) {
    // Static storage lets the dump lambda use the bytes without a capture; a capturing lambda
    // would not convert to the plain function pointer in Writer.
    static const unsigned char kBytes[] = {1, 2, 3};
    // The [NONE] row starts at ZEL_TRACE_ERRS because tracing is off at level 0: comparing the
    // line's level with the process level alone would let 0 pass at 0.
    const Writer writers[] = {
        {"line at [NONE]", ZEL_TRACE_ERRS, [] { zel__trace(ZEL_TRACE_NONE, "zel_fn", "text"); }},
        {"line at [INFO]", ZEL_TRACE_INFO, [] { zel__trace(ZEL_TRACE_INFO, "zel_fn", "text"); }},
        {"call", ZEL_TRACE_INFO, [] { zel__trace_call("zel_fn"); }},
        {"error", ZEL_TRACE_ERRS, [] { zel__trace_err(ZEL_ERR_FAILED, "zel_fn", "text"); }},
        {"error number", ZEL_TRACE_WARNINGS, [] { zel__trace_rc(ZEL_TRACE_WARNINGS, "zel_fn", "text", 22); }},
        {"own text", ZEL_TRACE_ERRS,
         [] { zel__trace_errorstring(ZEL_TRACE_ERRS, "zel_fn", "Invalid Event Tag", "300_1"); }},
        {"dump", ZEL_TRACE_MSGS, [] { zel__trace_msgdump(kBytes, sizeof kBytes, 1); }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        {
            zel::test::StandardErrorCapture standardError;
            writer.write();  // level 0, to standard error
            EXPECT_EQ(standardError.text(), "");
        }
        for (int level = ZEL_TRACE_NONE; level <= ZEL_TRACE_MSGS; ++level) {
            // A fresh capture for each level keeps the counts from adding up.
            TraceCapture capture(static_cast<ZEL_TRACELEVEL_T>(level));
            writer.write();
            EXPECT_EQ(bodies(capture).size(), level >= writer.from ? 1U : 0U) << "at level " << level;
        }
    }
}

TEST(Trace, DumpRowsOf32BytesWithTextColumn) {
    TraceCapture capture(ZEL_TRACE_MSGS);
    // One byte more than a row, to force a second row with a single byte.
    unsigned char bytes[33];
    for (int i = 0; i < 33; ++i) bytes[i] = static_cast<unsigned char>('A' + i % 26);
    // A control byte and one above ASCII must show as dots in the text column, while the blank
    // shows as itself.
    bytes[1] = 0x0A;
    bytes[2] = 0x80;
    bytes[3] = ' ';
    zel__trace_msgdump(bytes, 33, 1);
    // Zero length and null bytes write no row at all, so the count below stays at two.
    zel__trace_msgdump(bytes, 0, 0);
    zel__trace_msgdump(nullptr, 4, 0);
    const auto lines = bodies(capture);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "T I< 0000 410a8020 45464748 494a4b4c 4d4e4f50 51525354 55565758 595a4142 43444546 "
              "A.. EFGHIJKLMNOPQRSTUVWXYZABCDEF");
    // Offsets are decimal. Eight groups of 8 digits with 7 blanks between them and one after make
    // 72 characters; "47" uses 2, leaving 70 blanks before the text. Byte 32 is 'A' + 32 % 26,
    // which is 'G'.
    EXPECT_EQ(lines[1], "T I< 0032 47" + std::string(70, ' ') + "G");
}

TEST(TraceFile, NameLimitsAndStandardError) {
    TempDir dir;
    const std::string base = dir.path() + "/";
    // A 1021-character path in components the file system accepts.
    std::string name = base;
    // Each turn adds 200 characters, and the rest of 1 to 200 becomes the file name. A base of 21
    // characters, for example, gets four directories and a name of 200.
    while (1021 - name.size() > 200) {
        name += std::string(199, 'd');
        std::filesystem::create_directory(name);
        name += "/";
    }
    name += std::string(1021 - name.size(), 'n');
    EXPECT_EQ(zel_traceSetFile(name.c_str()), 0);
    EXPECT_THAT(readFile(name), HasSubstr("Trace File Opened (zellib v4.4.0.4)"));
    // The last component is still at most 201 characters, which common file systems accept, so the
    // refusal comes from the limit on the whole path.
    name += "n";
    EXPECT_EQ(zel_traceSetFile(name.c_str()), -1);
    EXPECT_EQ(zel_traceSetFile(nullptr), 0);
    EXPECT_EQ(zel_traceSetFile(""), 0);
    // The missing directory is not created.
    EXPECT_EQ(zel_traceSetFile((base + "missing/trace.log").c_str()), -1);
}

TEST(TraceFile, FileThatTakesNoBytesIsRefused) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The device opens normally but fails every write with ENOSPC, so -1 shows that the opening
    // line's write is checked and not just the open.
    EXPECT_EQ(zel_traceSetFile("/dev/full"), -1);
}

TEST(TraceFile, RotatesAtTheLimitIntoAnExactCopy) {
    TempDir dir;
    const std::string path = dir.file("trace.log");
    ASSERT_EQ(zel_traceSetFile(path.c_str()), 0);
    std::string old = readFile(path);
    // Pads the opening line to exactly 1500 bytes: reaching the limit, not passing it, is enough
    // to rotate.
    old += std::string(1500 - old.size(), 'x');  // not a multiple of the copy's chunk
    // These bytes do not pass through the trace writers, so a mere count of what those wrote would
    // miss the limit.
    zel::test::writeFile(path, old);
    zel_traceSetMaxFileSize(1500);
    zel_traceSetLevel(ZEL_TRACE_ERRS);
    zel__trace(ZEL_TRACE_ERRS, "zel_fn", "after");
    zel_traceSetLevel(ZEL_TRACE_NONE);
    zel_traceSetMaxFileSize(524288);
    zel_traceSetFile(nullptr);
    EXPECT_EQ(readFile(path + ".0"), old);
    const std::string fresh = readFile(path);
    EXPECT_THAT(
        fresh,
        MatchesRegex(
            "\\S+ Trace File Rotated \\(zellib v4\\.4\\.0\\.4\\)\n\\S+   \\[ERROR\\] zel_fn: after\n"));
}

TEST(TraceFile, NoRotationAtLimitZeroOrBelow) {
    TempDir dir;
    const std::string path = dir.file("trace.log");
    ASSERT_EQ(zel_traceSetFile(path.c_str()), 0);
    zel_traceSetLevel(ZEL_TRACE_ERRS);
    // Compared plainly, any file size would reach a limit of 0 or -5 and every line would rotate.
    for (long limit : {0L, -5L}) {
        zel_traceSetMaxFileSize(limit);
        const auto before = readFile(path).size();
        zel__trace(ZEL_TRACE_ERRS, "zel_fn", "line");
        EXPECT_GT(readFile(path).size(), before);
    }
    zel_traceSetLevel(ZEL_TRACE_NONE);
    zel_traceSetMaxFileSize(524288);
    zel_traceSetFile(nullptr);
    // A rotation would have left the earlier lines in this copy.
    EXPECT_EQ(readFile(path + ".0"), "");
}

TEST(Timestamp, TimeOfDayWithMilliseconds) {
    // Twelve characters, as in 23:59:59.999, and the null.
    char stamp[13];
    EXPECT_EQ(zel_timestamp(stamp), stamp);
    // The seconds may start with 6, which lets a leap second match.
    EXPECT_THAT(std::string(stamp), MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9][0-9][0-9]"));
    EXPECT_EQ(zel_timestamp(nullptr), nullptr);
}

}  // namespace
