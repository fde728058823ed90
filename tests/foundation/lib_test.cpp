/*
 * Tests the general library helpers: version text, memory release, WWN arithmetic, company IDs,
 * firmware version order, number parsing and bounded copying. Outputs are mostly filled with a
 * marker value beforehand, so a check can tell a byte that was set to zero from one that was never
 * touched. The WWN tests build on one another: names are converted in both directions, then
 * company IDs are read from each format, and the maker check is tried on WWNs constructed from the
 * configured IDs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/zel_lib.h"
#include "support/zel_test.h"
#include "zel_api.h"
#include "zel_settings.h"

namespace {

using Wwn = std::array<unsigned char, 8>;

Wwn filled(unsigned char value) {
    Wwn wwn;
    wwn.fill(value);
    return wwn;
}

// ZEL_WWN_T is a plain array, which can't be compared by value with ==. The std::array copy can,
// and it lets a failed check show the bytes.
Wwn toArray(const ZEL_WWN_T& wwn) {
    Wwn out;
    std::memcpy(out.data(), wwn, out.size());
    return out;
}

// --- Library services

TEST(LibVersion, WritesExactlyTheVersionAndItsTerminator) {
    ZEL_STRING_T text;
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(zel_libGetVersion(&text), ZEL_SUCCESS);
    EXPECT_EQ(std::memcmp(text, "4.4.0.4", 8), 0);
    EXPECT_EQ(text[8], 'x');
    EXPECT_STREQ(zel_libGetInternalVersion(), "REL_VUVIDE_4.4.0.4");
}

TEST(LibVersion, NullIsRefusedAsAWarning) {
    {
        // The inner block ends this capture before the second one starts at a higher level. The
        // same refused call must stay silent at error level and be traced at warning level.
        zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
        EXPECT_EQ(zel_libGetVersion(nullptr), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_FALSE(trace.has("pVersion was NULL"));
    }
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_libGetVersion(nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("zel_libGetVersion: ZEL_ERR_INVALID_PARAMETER: pVersion was NULL"));
}

TEST(LibMemory, FreesWhatTheLibraryHandsOutAndNull) {
    EXPECT_EQ(zel_libFreeMemory(nullptr), ZEL_SUCCESS);
    // Memory from plain malloc is accepted, so a library buffer and a malloc block are released in
    // the same way.
    EXPECT_EQ(zel_libFreeMemory(std::malloc(64)), ZEL_SUCCESS);
}

// --- Node and port names

struct NameCase {
    Wwn portName;
    Wwn nodeName;
    int portNo;
};

// The first digit selects the layout. With 2, byte 1 is the port and the low digit of byte 0 is
// ignored: 21 05 gives port 5. With 3, the port has 12 bits, byte 2 and the high digit of byte 3:
// 12 34 gives 0x123, and the 4 stays in the node name.
TEST(WwnNames, NodeNameAndPortFromPortName) {
    const NameCase cases[] = {
        {{0x21, 0x05, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         {0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         5},
        {{0x20, 0xFF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         {0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         255},
        {{0x30, 0x00, 0x12, 0x34, 0x11, 0x22, 0x33, 0x44},
         {0x50, 0x00, 0x00, 0x04, 0x11, 0x22, 0x33, 0x44},
         0x123},
        {{0x3F, 0xAA, 0xFF, 0xF9, 0x11, 0x22, 0x33, 0x44},
         {0x50, 0x00, 0x00, 0x09, 0x11, 0x22, 0x33, 0x44},
         0xFFF},
    };
    for (const NameCase& c : cases) {
        ZEL_WWN_T node;
        // The filler shows that all eight bytes are written, including the zeros.
        std::memset(node, 0xAA, sizeof node);
        int port = -1;
        EXPECT_EQ(zel_libCalcNodeNameFromPortName(c.portName.data(), &node, &port), ZEL_SUCCESS);
        EXPECT_EQ(toArray(node), c.nodeName);
        EXPECT_EQ(port, c.portNo);
    }
}

// Ports outside 0 to 255 are reduced to their low byte, not refused: 0x105 becomes 5, 291 (0x123)
// becomes 0x23, and -1 becomes 0xFF. In the last case, the node name's digits ahead of the low
// half of byte 3 don't reach the port name.
TEST(WwnNames, PortNameFromNodeNameUsesTheLow8BitsOfThePort) {
    const NameCase cases[] = {
        {{0x20, 0x05, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         {0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         5},
        {{0x20, 0x05, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         {0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
         0x105},
        {{0x30, 0x00, 0x02, 0x34, 0x11, 0x22, 0x33, 0x44},
         {0x50, 0x00, 0x00, 0x04, 0x11, 0x22, 0x33, 0x44},
         291},
        {{0x30, 0x00, 0x0F, 0xF7, 0xAA, 0xBB, 0xCC, 0xDD},
         {0x5E, 0x12, 0x34, 0x57, 0xAA, 0xBB, 0xCC, 0xDD},
         -1},
    };
    for (const NameCase& c : cases) {
        ZEL_WWN_T port;
        EXPECT_EQ(zel_libCalcPortNameFromNodeName(c.nodeName.data(), c.portNo, &port), ZEL_SUCCESS);
        EXPECT_EQ(toArray(port), c.portName) << c.portNo;
    }
}

TEST(WwnNames, BothDirectionsAreInverseForPorts0To255) {
    // Both names have zeros in the positions that a port name doesn't carry. Other values there
    // would be lost and the round trip would fail.
    for (const Wwn& node : {Wwn{0x10, 0x00, 0x00, 0xC0, 0xDD, 0x01, 0x02, 0x03},
                            Wwn{0x50, 0x00, 0x00, 0x0B, 0xC0, 0xDD, 0x01, 0x02}}) {
        // Stops at 255 because the port name keeps eight bits of the port, so 256 would come back
        // as 0.
        for (int portNo = 0; portNo <= 255; ++portNo) {
            ZEL_WWN_T port;
            ZEL_WWN_T back;
            int backNo = -1;
            ASSERT_EQ(zel_libCalcPortNameFromNodeName(node.data(), portNo, &port), ZEL_SUCCESS);
            ASSERT_EQ(zel_libCalcNodeNameFromPortName(port, &back, &backNo), ZEL_SUCCESS);
            EXPECT_EQ(toArray(back), node);
            EXPECT_EQ(backNo, portNo);
        }
    }
}

TEST(WwnNames, OtherFormatsGiveZeroedOutputs) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // Only first digits 2 and 3 are port name layouts. The node name formats 1 and 5 are refused
    // here too, which catches swapped arguments.
    for (unsigned char first : {0x10, 0x50, 0x00, 0xC0}) {
        const Wwn portName{first, 1, 2, 3, 4, 5, 6, 7};
        ZEL_WWN_T node;
        std::memset(node, 0xAA, sizeof node);
        int port = 99;
        EXPECT_EQ(zel_libCalcNodeNameFromPortName(portName.data(), &node, &port), ZEL_ERR_FAILED);
        EXPECT_EQ(toArray(node), filled(0));
        EXPECT_EQ(port, 0);
    }
    EXPECT_TRUE(trace.has("zel_libCalcNodeNameFromPortName: Unknown Node WWN format"));
    // In this direction only 1 and 5 are accepted. The error code differs as well:
    // ZEL_ERR_INVALID_WWN here, ZEL_ERR_FAILED above.
    for (unsigned char first : {0x20, 0x30, 0x00, 0x60}) {
        const Wwn nodeName{first, 1, 2, 3, 4, 5, 6, 7};
        ZEL_WWN_T port;
        std::memset(port, 0xAA, sizeof port);
        EXPECT_EQ(zel_libCalcPortNameFromNodeName(nodeName.data(), 5, &port), ZEL_ERR_INVALID_WWN);
        EXPECT_EQ(toArray(port), filled(0));
    }
}

TEST(WwnNames, NullArgumentsAreRefused) {
    const Wwn name{0x20, 1, 2, 3, 4, 5, 6, 7};
    ZEL_WWN_T out;
    std::memset(out, 0xAA, sizeof out);
    int port = 99;
    EXPECT_EQ(zel_libCalcNodeNameFromPortName(nullptr, &out, &port), ZEL_ERR_INVALID_PARAMETER);
    // Even with the input missing, the outputs that were given are zeroed, so a caller that
    // ignores the result doesn't go on with old bytes.
    EXPECT_EQ(toArray(out), filled(0));
    EXPECT_EQ(port, 0);
    EXPECT_EQ(zel_libCalcNodeNameFromPortName(name.data(), nullptr, &port), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_libCalcNodeNameFromPortName(name.data(), &out, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // Filled again, because the calls above have already zeroed it and the next check would pass
    // without any write.
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(zel_libCalcPortNameFromNodeName(nullptr, 1, &out), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(toArray(out), filled(0));
    EXPECT_EQ(zel_libCalcPortNameFromNodeName(name.data(), 1, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

// --- Name formats and company IDs

TEST(WwnFormats, ValidityAndCompanyIdByNameFormat) {
    //                              NAA: 0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15
    const int valid[16] = {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    // Formats 3 and 4 are valid but carry no company ID, the two places where this table differs
    // from the one above.
    const int hasOui[16] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    for (int naa = 0; naa < 16; ++naa) {
        // Puts the format in the high digit and a nonzero 5 in the low one, so a test of the whole
        // first byte would give wrong answers.
        const Wwn wwn{static_cast<unsigned char>(naa << 4 | 0x5), 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
        EXPECT_EQ(zel_wwnIsValid(wwn.data()), valid[naa]) << naa;
        EXPECT_EQ(zel_wwnHasOUI(wwn.data()), hasOui[naa]) << naa;
        unsigned char oui[3];
        // Validity is decided first: an unknown format is a bad parameter, while a valid one
        // without a company ID merely has no data.
        const ZEL_RESULT_T expected = !valid[naa]    ? ZEL_ERR_INVALID_PARAMETER
                                      : !hasOui[naa] ? ZEL_ERR_NO_DATA
                                                     : ZEL_SUCCESS;
        EXPECT_EQ(zel_wwnToOui(wwn.data(), oui), expected) << naa;
        if (expected != ZEL_SUCCESS) {
            EXPECT_EQ(zel_CalcCompanyID(wwn.data()), 0) << naa;
        }
    }
    // Null gives -1, which is true in a condition, so callers must compare with 1 and not just
    // test the result.
    EXPECT_EQ(zel_wwnIsValid(nullptr), -1);
    EXPECT_EQ(zel_wwnHasOUI(nullptr), -1);
}

// companyId is the three oui bytes read as one number, first byte highest: 0A 0B 0C is 0x0A0B0C.
struct OuiCase {
    Wwn wwn;
    std::array<unsigned char, 3> oui;
    int companyId;
};

// Formats 1 and 2 keep the ID in bytes 2 to 4. Formats 5 and 6 start it half a byte in, so 5A BC
// DE F1 gives AB CD EF. From C upwards only six bits of the first ID byte are stored, and they are
// shifted left by two: C1 gives 04 and FF gives FC.
TEST(WwnFormats, CompanyIdSitsWhereTheFormatPutsIt) {
    const OuiCase cases[] = {
        {{0x10, 0x00, 0x0A, 0x0B, 0x0C, 0x01, 0x02, 0x03}, {0x0A, 0x0B, 0x0C}, 0x0A0B0C},
        {{0x2F, 0xFF, 0xE0, 0xF1, 0x02, 0x01, 0x02, 0x03}, {0xE0, 0xF1, 0x02}, 0xE0F102},
        {{0x5A, 0xBC, 0xDE, 0xF1, 0x23, 0x45, 0x67, 0x89}, {0xAB, 0xCD, 0xEF}, 0xABCDEF},
        {{0x60, 0x0D, 0x0A, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0xD0, 0xA7}, 0x00D0A7},
        {{0xC1, 0x23, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x04, 0x23, 0x45}, 0x042345},
        {{0xFF, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFC, 0x80, 0x01}, 0xFC8001},
    };
    for (const OuiCase& c : cases) {
        std::array<unsigned char, 3> oui{};
        EXPECT_EQ(zel_wwnToOui(c.wwn.data(), oui.data()), ZEL_SUCCESS);
        EXPECT_EQ(oui, c.oui);
        EXPECT_EQ(zel_CalcCompanyID(c.wwn.data()), c.companyId);
    }
    unsigned char oui[3];
    EXPECT_EQ(zel_wwnToOui(nullptr, oui), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_wwnToOui(cases[0].wwn.data(), nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_CalcCompanyID(nullptr), 0);
}

// WWNs of every format that carries the company ID `id` whole.
std::vector<Wwn> wwnsWithCompanyId(int id) {
    // Splits the ID into its bytes, highest first; the casts drop the bits above. For 0xABCDEF the
    // shifted form below comes out as 5A BC DE F7.
    const auto b0 = static_cast<unsigned char>(id >> 16);
    const auto b1 = static_cast<unsigned char>(id >> 8);
    const auto b2 = static_cast<unsigned char>(id);
    std::vector<Wwn> wwns = {
        {0x10, 0x00, b0, b1, b2, 0x11, 0x22, 0x33},
        {0x2A, 0xBC, b0, b1, b2, 0x11, 0x22, 0x33},
        {static_cast<unsigned char>(0x50 | b0 >> 4), static_cast<unsigned char>(b0 << 4 | b1 >> 4),
         static_cast<unsigned char>(b1 << 4 | b2 >> 4), static_cast<unsigned char>(b2 << 4 | 0x7), 1, 2, 3,
         4},
    };
    // The two-bit formats drop the two lowest bits of the first byte.
    if (b0 % 4 == 0) wwns.push_back({static_cast<unsigned char>(0xC0 | b0 >> 2), b1, b2, 1, 2, 3, 4, 5});
    return wwns;
}

TEST(MakerSwitch, MatchesOnlyTheConfiguredCompanyIds) {
    for (const int id : zel::settings::kCompanyIds) {
        // Guards the settings themselves: an ID left at 0 could never match, and this names the
        // cause.
        ASSERT_NE(id, 0) << "a company ID is not set";
        for (const Wwn& wwn : wwnsWithCompanyId(id)) {
            // Confirms that the helper built the WWN correctly, so a failure in the next line
            // points at the maker check.
            ASSERT_EQ(zel_CalcCompanyID(wwn.data()), id);
            EXPECT_EQ(zel_IsVarnelSwitch(wwn.data()), ZEL_TRUE) << std::hex << id;
        }
        // Flipping the lowest bit gives the nearest foreign ID. This assumes that no two
        // configured IDs differ in that bit alone.
        for (const Wwn& wwn : wwnsWithCompanyId(id ^ 1)) EXPECT_EQ(zel_IsVarnelSwitch(wwn.data()), ZEL_FALSE);
    }
    for (const Wwn& wwn : wwnsWithCompanyId(0)) EXPECT_EQ(zel_IsVarnelSwitch(wwn.data()), ZEL_FALSE);
    // The bytes look like an ID, but format 3 doesn't carry one, so they must not be read as such.
    const Wwn noCompany{0x30, 0x00, 0x00, 0xD0, 0xA7, 0x00, 0x00, 0x00};
    EXPECT_EQ(zel_IsVarnelSwitch(noCompany.data()), ZEL_FALSE);
    EXPECT_EQ(zel_IsVarnelSwitch(nullptr), ZEL_FALSE);
}

TEST(MakerSwitch, ZeroNeverMatchesEvenAnUnsetSetting) {
    // A WWN without a company ID gives 0, as does an invalid one: neither may pass for the maker's.
    const int unset[] = {0, 0x00D0A7};
    EXPECT_FALSE(zel::wwn::isMakerCompanyId(0, unset));
    // A zero entry in the list must not keep the real ID beside it from matching.
    EXPECT_TRUE(zel::wwn::isMakerCompanyId(0x00D0A7, unset));
    EXPECT_FALSE(zel::wwn::isMakerCompanyId(0x00D0A6, unset));
    EXPECT_FALSE(zel::wwn::isMakerCompanyId(0, {}));
}

// --- Versions and conversions

struct VersionCase {
    std::array<unsigned char, 5> first;
    std::array<unsigned char, 5> second;
    // The exact result expected, -1, 0 or 1, not just its sign.
    int order;
};

// The first differing byte decides, whatever follows it. The pair 0x80 and 0x7F needs unsigned
// bytes: as signed ones, 0x80 would be -128 and sort first.
TEST(FwVersion, ComparesUnsignedBytesMostSignificantFirst) {
    const VersionCase cases[] = {
        {{1, 2, 3, 4, 5}, {1, 2, 4, 0, 0}, -1},
        {{1, 2, 4, 0, 0}, {1, 2, 3, 4, 5}, 1},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 0},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, -1},
        {{0x80, 0, 0, 0, 0}, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {{10, 1, 0xF4, 0, 0x0F}, {10, 1, 0xF4, 0, 0x10}, -1},
    };
    for (const VersionCase& c : cases) EXPECT_EQ(zel_fwVersionCmp(c.first.data(), c.second.data()), c.order);
    const unsigned char any[5] = {0, 0, 0, 0, 0};
    // A missing version sorts before any given one, even one of all zeros, and two missing ones
    // are equal.
    EXPECT_EQ(zel_fwVersionCmp(nullptr, any), -1);
    EXPECT_EQ(zel_fwVersionCmp(any, nullptr), 1);
    EXPECT_EQ(zel_fwVersionCmp(nullptr, nullptr), 0);
}

TEST(FlipInt, ReversesTheFourBytes) {
    EXPECT_EQ(zel_libFlipInt(0x12345678U), 0x78563412U);
    EXPECT_EQ(zel_libFlipInt(0x000000FFU), 0xFF000000U);
    EXPECT_EQ(zel_libFlipInt(0x80000001U), 0x01000080U);
    // Reversing twice restores the value, so the same call serves both directions.
    EXPECT_EQ(zel_libFlipInt(zel_libFlipInt(0xCAFEF00DU)), 0xCAFEF00DU);
}

// The base follows the prefix as in C, so "0x12" is 18 and "012" is 10. Leading blanks are
// accepted, but anything left after the number, even one blank, gives the default.
TEST(StrToNumber, WholeTextOrTheDefault) {
    const int dflt = -77;
    EXPECT_EQ(zel_libStrToInt32("12 ", dflt), dflt);
    EXPECT_EQ(zel_libStrToInt32("0x12", dflt), 18);
    EXPECT_EQ(zel_libStrToInt32("012", dflt), 10);
    EXPECT_EQ(zel_libStrToInt32(" -12", dflt), -12);
    // Too large for an int, the value is clamped to the maximum and the default is not used.
    // Callers can't tell this from a real 0x7FFFFFFF.
    EXPECT_EQ(zel_libStrToInt32("0xFFFFFFFF", dflt), 0x7FFFFFFF);
    EXPECT_EQ(zel_libStrToInt32("", dflt), dflt);
    EXPECT_EQ(zel_libStrToInt32(nullptr, dflt), dflt);
    EXPECT_EQ(zel_libStrToInt32("5x", dflt), dflt);

    const unsigned udflt = 4711;
    EXPECT_EQ(zel_libStrToUInt32("4294967296", udflt), 0xFFFFFFFFU);
    // A minus sign is accepted and wraps as strtoul does, so "-1" gives the largest value, just
    // like the overflow above.
    EXPECT_EQ(zel_libStrToUInt32("-1", udflt), 0xFFFFFFFFU);
    EXPECT_EQ(zel_libStrToUInt32("0x10", udflt), 16U);
    EXPECT_EQ(zel_libStrToUInt32("12 ", udflt), udflt);
    EXPECT_EQ(zel_libStrToUInt32(nullptr, udflt), udflt);

    const float fdflt = -1.25F;
    EXPECT_EQ(zel_libStrToFloat("1.5x", fdflt), fdflt);
    EXPECT_EQ(zel_libStrToFloat("1.5", fdflt), 1.5F);
    EXPECT_EQ(zel_libStrToFloat("  -2.25", fdflt), -2.25F);
    // The expectation is the double 0.1 rounded to float, so the comparison can be exact.
    EXPECT_EQ(zel_libStrToFloat("0.1", fdflt), static_cast<float>(0.1));
    EXPECT_EQ(zel_libStrToFloat("1.5 ", fdflt), fdflt);
    EXPECT_EQ(zel_libStrToFloat("", fdflt), fdflt);
    EXPECT_EQ(zel_libStrToFloat(nullptr, fdflt), fdflt);
    // 1e40 is beyond the float range and becomes infinity, not the default.
    EXPECT_TRUE(std::isinf(zel_libStrToFloat("1e40", fdflt)));
}

TEST(CharCopy, CountedBytesCutToTheBufferAndTerminated) {
    const char source[] = "abcdefghij";
    char dest[8];
    std::memset(dest, 'x', sizeof dest);
    EXPECT_EQ(zel_charcpy(dest, 4, source, 10), dest);
    // Three characters and the terminator fill the four bytes, and the fifth must be unchanged.
    // The explicit lengths are needed because a comparison as C strings would stop at the zero.
    EXPECT_EQ(std::string(dest, 5), std::string("abc\0x", 5));

    std::memset(dest, 'x', sizeof dest);
    zel_charcpy(dest, 8, "a\0b", 3);  // a zero byte inside is copied like any other
    EXPECT_EQ(std::string(dest, 5), std::string("a\0b\0x", 5));

    std::memset(dest, 'x', sizeof dest);
    zel_charcpy(dest, 8, source, 2);
    EXPECT_EQ(std::string(dest, 4), std::string("ab\0x", 4));

    std::memset(dest, 'x', sizeof dest);
    // With size 0 there is no room even for the terminator, so nothing at all may be written.
    zel_charcpy(dest, 0, source, 10);
    EXPECT_EQ(std::string(dest, 8), "xxxxxxxx");
    EXPECT_EQ(zel_charcpy(nullptr, 4, source, 10), nullptr);

    // A negative count copies nothing but still terminates. The x expected behind the terminator
    // is left from the fill above, which the two calls in between didn't change.
    zel_charcpy(dest, 8, source, -3);
    EXPECT_EQ(std::string(dest, 2), std::string("\0x", 2));
    std::memset(dest, 'x', sizeof dest);
    // A missing source with a positive count gives an empty text in the same way.
    zel_charcpy(dest, 8, nullptr, 5);
    EXPECT_EQ(std::string(dest, 2), std::string("\0x", 2));
}

}  // namespace
