/*
 * Checks the conversions between text and arrays of ports, MACs, WWNs, raw bytes and FC addresses,
 * in both directions. Most tests walk a table of cases and compare the return value, the stored
 * items and a sentinel just past them, so a wrong count, a wrong value and an overrun show up
 * separately. The array converters share one contract: they return the full length or count even
 * when the output is too small, and -1 for bad input. The hex field functions at the end return
 * nothing that is checked and are judged by their output alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zel_api.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// None of the expected texts contains this character, so finding it means the byte was never
// written.
constexpr char kUntouched = '#';

// A caller's buffer with room to spare, so that a write past buflen shows.
struct Buffer {
    // The longest text has 47 characters and is tried with lengths up to 49, so there is ample
    // room behind it to catch a stray write.
    char bytes[96];
    Buffer() { std::memset(bytes, kUntouched, sizeof bytes); }
    bool untouchedFrom(std::size_t at) const {
        return std::all_of(bytes + at, bytes + sizeof bytes, [](char c) { return c == kUntouched; });
    }
};

// Not const, as a C99 client declares them: the converters take such arrays without a cast.
ZEL_MAC_T sampleMacs[] = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
// Both addresses are written out in the two name formats 2 and 1, so a mix-up of the items would
// show in the first byte.
ZEL_WWN_T sampleWwns[] = {{0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
                          {0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
ZEL_FCADDR_T sampleFcaddrs[] = {{0x01, 0x02, 0x03}, {0xAA, 0xBB, 0xCC}};
const uint16_t kPorts[] = {1, 2, 10};
const unsigned char kBytes[] = {0xAA, 0xBB};

// One converter to text, the complete text it gives, and the lengths at which its copy may be cut: between
// items for ports, MACs and WWNs, between two-digit pieces and separators for bytes and FC addresses.
struct ToTextCase {
    const char* name;
    // Returns the length of the complete text, not of the part copied. A caller can therefore
    // measure first and allocate length + 1.
    std::function<int(char* buf, unsigned int buflen)> convert;
    std::string full;
    // Ascending, from 0 for nothing copied to the full length. The loop that picks the expected
    // cut relies on this order.
    std::vector<std::size_t> cuts;
};

const ToTextCase kToText[] = {
    {"ports",
     [](char* b, unsigned n) { return zel_portArrayToStr(b, n, kPorts, 3); },
     "1,2,10",
     {0, 1, 3, 6}},
    {"MACs delimited",  // the ',' goes with the item after it: a cut list never ends with one
     [](char* b, unsigned n) { return zel_MACArrayToStr(b, n, sampleMacs, 2, 1); },
     "00:11:22:33:44:55,aa:bb:cc:dd:ee:ff",
     {0, 17, 35}},
    {"MACs plain",
     [](char* b, unsigned n) { return zel_MACArrayToStr(b, n, sampleMacs, 2, 0); },
     "001122334455,aabbccddeeff",
     {0, 12, 25}},
    {"WWNs delimited",
     [](char* b, unsigned n) { return zel_WWNArrayToStr(b, n, sampleWwns, 2, 1); },
     "20:00:00:11:22:33:44:55,10:00:00:11:22:33:44:55",
     {0, 23, 47}},
    {"WWNs plain",
     [](char* b, unsigned n) { return zel_WWNArrayToStr(b, n, sampleWwns, 1, 0); },
     "2000001122334455",
     {0, 16}},
    {"bytes delimited",
     [](char* b, unsigned n) { return zel_byteArrayToStr(b, n, kBytes, 2, 1); },
     "aa:bb",
     {0, 2, 3, 5}},
    {"bytes plain",
     [](char* b, unsigned n) { return zel_byteArrayToStr(b, n, kBytes, 2, 0); },
     "aabb",
     {0, 2, 4}},
    {"FC addresses with 0x",
     [](char* b, unsigned n) { return zel_fcaddrArrayToStr(b, n, sampleFcaddrs, 2, 1); },
     "0x010203,0xaabbcc",
     {0, 2, 4, 6, 8, 9, 11, 13, 15, 17}},
    {"FC addresses",
     [](char* b, unsigned n) { return zel_fcaddrArrayToStr(b, n, sampleFcaddrs, 2, 0); },
     "010203,aabbcc",
     {0, 2, 4, 6, 7, 9, 11, 13}},
};

TEST(ArrayToText, CopiesWhatFitsAndReturnsTheWholeLength) {
    for (const ToTextCase& c : kToText) {
        // The measuring call: no buffer and length 0 still give the whole length.
        EXPECT_EQ(c.convert(nullptr, 0), static_cast<int>(c.full.size())) << c.name;
        // Covers every length from room for the terminator alone to one byte more than needed. A
        // length equal to the text size is still one short, because of the terminator.
        for (unsigned buflen = 1; buflen <= c.full.size() + 2; ++buflen) {
            Buffer out;
            EXPECT_EQ(c.convert(out.bytes, buflen), static_cast<int>(c.full.size()))
                << c.name << " " << buflen;
            // Picks the largest cut that leaves a byte for the terminator. For "1,2,10" and length
            // 6, the cuts 0, 1 and 3 fit but 6 doesn't, so "1,2" is expected; length 7 gives the
            // whole text.
            std::size_t cut = 0;
            for (std::size_t at : c.cuts) {
                if (at < buflen) cut = at;
            }
            // The scan is bounded by buflen, so a missing terminator shows as a wrong text and not
            // as a read past the given length.
            EXPECT_EQ(std::string(out.bytes, strnlen(out.bytes, buflen)), c.full.substr(0, cut))
                << c.name << " " << buflen;
            EXPECT_TRUE(out.untouchedFrom(buflen)) << c.name << " " << buflen;
        }
    }
}

TEST(ArrayToText, MissingArrayFailsWithoutWriting) {
    // Wraps the five converters in one signature. The array passes as void* so that the same loop
    // can hand a null to each of them.
    const std::function<int(char*, void*, unsigned)> converters[] = {
        [](char* b, void* a, unsigned n) {
            return zel_portArrayToStr(b, 16, static_cast<const uint16_t*>(a), static_cast<uint16_t>(n));
        },
        [](char* b, void* a, unsigned n) {
            return zel_MACArrayToStr(b, 16, static_cast<ZEL_MAC_T*>(a), static_cast<uint16_t>(n), 1);
        },
        [](char* b, void* a, unsigned n) {
            return zel_WWNArrayToStr(b, 16, static_cast<ZEL_WWN_T*>(a), static_cast<uint16_t>(n), 1);
        },
        [](char* b, void* a, unsigned n) {
            return zel_byteArrayToStr(b, 16, static_cast<const unsigned char*>(a), n, 1);
        },
        [](char* b, void* a, unsigned n) {
            return zel_fcaddrArrayToStr(b, 16, static_cast<ZEL_FCADDR_T*>(a), n, 1);
        },
    };
    for (const auto& convert : converters) {
        Buffer out;
        // Cleared first, so that EINVAL can only come from the call that follows.
        errno = 0;
        EXPECT_EQ(convert(out.bytes, nullptr, 1), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_TRUE(out.untouchedFrom(0));
        // A null array is fine when the count is 0 and gives an empty text. This call writes a
        // terminator, so it has to come after the check for an untouched buffer.
        EXPECT_EQ(convert(out.bytes, nullptr, 0), 0);
        EXPECT_STREQ(out.bytes, "");
    }
}

TEST(ArrayToText, TextLongerThanAnIntIsRefusedBeforeWriting) {
    Buffer out;
    errno = 0;
    // Refused from the count alone: the array is never read.
    EXPECT_EQ(zel_byteArrayToStr(out.bytes, 8, kBytes, 0x40000000u, 0), -1);
    // Plain bytes take two digits each, so 0x40000000 of them need 2^31 characters, one more than
    // INT_MAX.
    EXPECT_EQ(errno, EOVERFLOW);
    // An address takes six digits and all but the last a comma, so n of them need 7n - 1
    // characters. INT_MAX / 7 + 1 is the first count whose text passes INT_MAX.
    EXPECT_EQ(zel_fcaddrArrayToStr(out.bytes, 8, sampleFcaddrs, static_cast<size_t>(INT_MAX) / 7 + 1, 0), -1);
    EXPECT_TRUE(out.untouchedFrom(0));
}

// Marks slots that weren't written. No case expects this port number.
constexpr uint16_t kNoPort = 0xBEEF;

// The ports listed are those stored before the converter stopped. They are checked even where the
// count is -1, because a failure keeps what was already written.
struct PortCase {
    const char* text;
    int count;
    std::vector<uint16_t> ports;
};

TEST(TextToPorts, ListsRangesAndFaults) {
    const PortCase cases[] = {
        {"1,3-5, 9", 5, {1, 3, 4, 5, 9}},
        {"5-5", 1, {5}},
        {"1 2\t3", 3, {1, 2, 3}},
        {"  7 , 8", 2, {7, 8}},
        {"0x10", 1, {16}},
        {"010", 1, {8}},  // a leading 0 is octal, as in C
        {"0b1", 1, {0}},  // no binary prefix: the 0 is read and the rest stops the list
        {"65535", 1, {65535}},
        {"4x", 1, {4}},
        {"1,,2", 1, {1}},
        {"", 0, {}},
        {"7-3", -1, {7}},
        {"-3", -1, {}},
        {"1-3-5", -1, {1, 2, 3}},
        {"1--3", 3, {1, 2, 3}},  // the second hyphen meets a range already open, not a sign
        {"1- -3", -1, {1}},      // after a blank the C reader takes the hyphen as a sign
        {"1-", -1, {1}},
        {"1-x", -1, {1}},
        {"65536", -1, {}},
        {"1,0x10000", -1, {1}},
        {"99999999999999999999999", -1, {}},
    };
    for (const PortCase& c : cases) {
        // The longest case stores five ports, so there is a free slot after the expected ones to
        // hold the sentinel.
        uint16_t ports[8];
        std::fill(std::begin(ports), std::end(ports), kNoPort);
        EXPECT_EQ(zel_strToPortArray(ports, 8, c.text), c.count) << c.text;
        EXPECT_THAT(std::vector<uint16_t>(ports, ports + c.ports.size()), ElementsAreArray(c.ports))
            << c.text;
        // For "7-3" this shows that only the 7 was stored before the falling range was refused.
        EXPECT_EQ(ports[c.ports.size()], kNoPort) << c.text;
    }
    EXPECT_EQ(zel_strToPortArray(nullptr, 0, nullptr), 0);
}

TEST(TextToPorts, CountsBeyondTheArray) {
    uint16_t ports[3] = {kNoPort, kNoPort, kNoPort};
    // The count covers the whole range while only two ports are stored. A caller compares the
    // result with the array size to notice the cut.
    EXPECT_EQ(zel_strToPortArray(ports, 2, "1-4"), 4);
    EXPECT_THAT(ports, ElementsAre(1, 2, kNoPort));
    // The widest range holds 65536 ports, one more than uint16_t can count, and its end value is
    // the largest that type has.
    EXPECT_EQ(zel_strToPortArray(nullptr, 0, "0-65535"), 65536);
    EXPECT_EQ(zel_strToPortArray(nullptr, 100, "1,2,3"), 3);
}

TEST(TextToPorts, CountThatNoIntHoldsIsRefused) {
    std::string text;
    // 32767 full ranges make 2147418112 ports, which still fits an int. One more range brings the
    // total to exactly 2^31, and the call must then fail instead of wrapping.
    for (int i = 0; i < 32767; ++i) text += "0-65535,";
    EXPECT_EQ(zel_strToPortArray(nullptr, 0, text.c_str()), 32767 * 65536);
    text += "0-65535";
    EXPECT_EQ(zel_strToPortArray(nullptr, 0, text.c_str()), -1);
}

// As with the ports, the bytes listed are those stored before the converter stopped, also when the
// count is -1.
struct BytesCase {
    const char* text;
    int count;
    std::vector<unsigned char> bytes;
};

// Leading blanks are skipped, but a blank after a byte ends the list without an error: "0a 1b"
// gives one byte. Digits must come in pairs, and a separator can't appear partway through a plain
// text: "0a1:bf" and "abc" store one byte and then fail.
TEST(TextToBytes, DelimitedAndPlainForms) {
    const BytesCase cases[] = {
        {"0a:1B:ff", 3, {0x0A, 0x1B, 0xFF}},
        {"0a1bff", 3, {0x0A, 0x1B, 0xFF}},
        {"  0a:1b", 2, {0x0A, 0x1B}},
        {"0a 1b", 1, {0x0A}},
        {"0a:1b 2c", 2, {0x0A, 0x1B}},
        {"0a:", 1, {0x0A}},
        {"", 0, {}},
        {"0a1:bf", -1, {0x0A}},
        {"abc", -1, {0xAB}},
        {"0g", -1, {}},
        {"0a::1b", -1, {0x0A}},
    };
    for (const BytesCase& c : cases) {
        unsigned char bytes[8];
        std::memset(bytes, 0x5A, sizeof bytes);
        EXPECT_EQ(zel_strToByteArray(bytes, 8, c.text), c.count) << c.text;
        EXPECT_THAT(std::vector<unsigned char>(bytes, bytes + c.bytes.size()), ElementsAreArray(c.bytes))
            << c.text;
    }
    // The third element is the sentinel: three bytes are counted, but only two may be stored.
    unsigned char two[3] = {0, 0, 0x5A};
    EXPECT_EQ(zel_strToByteArray(two, 2, "01:02:03"), 3);
    EXPECT_THAT(two, ElementsAre(1, 2, 0x5A));
    EXPECT_EQ(zel_strToByteArray(nullptr, 0, nullptr), 0);
}

// Used for MACs, WWNs and FC addresses alike; -1 stands for a text that is refused.
struct AddressCase {
    const char* text;
    int count;
};

// A delimited MAC has 17 characters, and its trailing colon makes 18, which is where a longer run
// is split. Twelve bytes in a row thus make two addresses, while a seventh byte leaves an
// incomplete second one and the whole text fails.
TEST(TextToAddresses, MacItemsOfSixBytes) {
    const AddressCase cases[] = {
        {"00:11:22:33:44:55 , aa:bb:cc:dd:ee:ff", 2},
        {"001122334455,aabbccddeeff,", 2},
        {"00:11:22:33:44:55:aa:bb:cc:dd:ee:ff", 2},  // an over-long item is split after 18 characters
        {"", 0},
        {" ", 0},
        {"00:11:22:33:44", -1},
        {"00:11:22:33:44:55:66", -1},
        {"00:11:22:33:44:55,zz", -1},
    };
    for (const AddressCase& c : cases) {
        ZEL_MAC_T macs[2] = {};
        EXPECT_EQ(zel_strToMACArray(macs, 2, c.text), c.count) << c.text;
        // Every case with a count of 2 spells the same two addresses, so one pair of expectations
        // serves them all.
        if (c.count == 2) {
            EXPECT_THAT(macs[0], ElementsAre(0x00, 0x11, 0x22, 0x33, 0x44, 0x55)) << c.text;
            EXPECT_THAT(macs[1], ElementsAre(0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF)) << c.text;
        }
    }
    ZEL_MAC_T one[2] = {};
    EXPECT_EQ(zel_strToMACArray(one, 1, "00:11:22:33:44:55,aa:bb:cc:dd:ee:ff"), 2);
    // The second address was counted but had no room, so the spare element keeps its zeros.
    EXPECT_THAT(one[1], ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(zel_strToMACArray(nullptr, 0, nullptr), 0);
}

TEST(TextToAddresses, WwnItemsOfEightBytes) {
    const AddressCase cases[] = {
        {"20:00:00:11:22:33:44:55", 1},
        {"2000001122334455, 10:00:00:11:22:33:44:55", 2},
        {"20:00:00:11:22:33:44", -1},
        {"00:11:22:33:44:55", -1},
    };
    // The accepted cases share their first WWN, and the second is checked only where the text has
    // one. Six bytes, a valid MAC, are too few here.
    for (const AddressCase& c : cases) {
        ZEL_WWN_T wwns[2] = {};
        EXPECT_EQ(zel_strToWWNArray(wwns, 2, c.text), c.count) << c.text;
        if (c.count > 0) {
            EXPECT_THAT(wwns[0], ElementsAre(0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55)) << c.text;
        }
        if (c.count > 1) {
            EXPECT_THAT(wwns[1], ElementsAre(0x10, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55)) << c.text;
        }
    }
}

// An address has 24 bits, so "ffffff" is the largest and "1000000" is refused. Digits must follow
// the prefix, and a sign is not accepted. A lone blank fails here, whereas the MAC converter reads
// it as an empty list.
TEST(TextToFcaddrs, HexadecimalItems) {
    const AddressCase cases[] = {
        {"0x010203, aabbcc", 2},
        {"010203 aabbcc ,", 2},
        {"ffffff", 1},
        {"", 0},
        {"010203;aabbcc", -1},
        {"1000000", -1},
        {"xyz", -1},
        {"-1", -1},
        {"010203,,zz", -1},
        {" ", -1},
        {"0x", -1},
    };
    for (const AddressCase& c : cases) {
        ZEL_FCADDR_T addresses[2] = {};
        EXPECT_EQ(zel_strToFcaddrArray(addresses, 2, c.text), c.count) << c.text;
        if (c.count == 2) {
            EXPECT_THAT(addresses[0], ElementsAre(0x01, 0x02, 0x03)) << c.text;
            EXPECT_THAT(addresses[1], ElementsAre(0xAA, 0xBB, 0xCC)) << c.text;
        }
    }
    // Room for one address only: the second is counted, and a write for it would land outside the
    // array.
    ZEL_FCADDR_T top[1] = {};
    EXPECT_EQ(zel_strToFcaddrArray(top, 1, "ffffff,1"), 2);
    EXPECT_THAT(top[0], ElementsAre(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(zel_strToFcaddrArray(nullptr, 0, nullptr), 0);
}

TEST(HexField, BytesToDigits) {
    const unsigned char bytes[] = {0x1F, 0x00, 0xAB};
    char text[8];
    std::memset(text, kUntouched, sizeof text);
    // Three bytes need seven characters, six digits and the terminator, so the eighth must stay
    // untouched.
    zel_ByteToStr(text, bytes, 3);
    EXPECT_STREQ(text, "1f00ab");
    EXPECT_EQ(text[7], kUntouched);
    zel_ByteToStr(text, bytes, 0);
    EXPECT_STREQ(text, "");
}

// len counts digits, not bytes. The output is (len + 1) / 2 bytes, whatever the text holds: 3
// digits give 2 bytes and 8 give 4.
struct DigitsCase {
    const char* text;
    int len;
    std::vector<unsigned char> bytes;
};

// Digits are taken in pairs, and a pair counts up to its first character that isn't a digit: "1g"
// gives 0x01 and "g1" gives 0x00. In "0x12" the pair "0x" therefore gives 0x00, and "12" is still
// read as the next byte.
TEST(HexField, DigitsToBytes) {
    const DigitsCase cases[] = {
        {"1f00", 4, {0x1F, 0x00}},
        {"2000001122334455", 16, {0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        {"abc", 3, {0xAB, 0x0C}},  // an odd last digit makes a byte of its own
        {"1f00", 2, {0x1F}},
        // A value shorter than its field: nothing past the terminator is read, the rest is 0.
        {"1f", 8, {0x1F, 0x00, 0x00, 0x00}},
        {"1", 4, {0x01, 0x00}},
        {"", 2, {0x00}},
        // Only leading hexadecimal digits count: no sign, blank or "0x" as strtol would take.
        {"1g", 2, {0x01}},
        {"g1", 2, {0x00}},
        {"+1", 2, {0x00}},
        {" 1", 2, {0x00}},
        {"0x12", 4, {0x00, 0x12}},
    };
    for (const DigitsCase& c : cases) {
        // The longest case fills eight bytes, and the ninth holds the sentinel.
        unsigned char bytes[9];
        std::memset(bytes, 0x5A, sizeof bytes);
        zel_StrToByte(bytes, c.text, c.len);
        EXPECT_THAT(std::vector<unsigned char>(bytes, bytes + c.bytes.size()), ElementsAreArray(c.bytes))
            << c.text;
        EXPECT_EQ(bytes[c.bytes.size()], 0x5A) << c.text;
    }
}

TEST(HexField, DigitsPastTheTerminatorAreNeverRead) {
    // A field whose value ended early: the digits after the terminator are stale and must not count.
    const char field[] = "ab\0cdef01";
    unsigned char bytes[5];
    std::memset(bytes, 0x5A, sizeof bytes);
    // Nine digits mean five output bytes. Only "ab" comes before the terminator, so the other four
    // must be 0 even though the array holds more digits.
    zel_StrToByte(bytes, field, 9);
    EXPECT_THAT(bytes, ElementsAre(0xAB, 0, 0, 0, 0));
}

TEST(HexField, DigitsStopAtTheTerminatorOfAShortBuffer) {
    // Exactly as long as its text: reading a character past the terminator would be an overrun.
    auto* text = static_cast<char*>(std::malloc(3));
    // Three bytes copy the two digits together with the terminator, which fills the block exactly.
    std::memcpy(text, "ab", 3);
    unsigned char bytes[8];
    // Asks for 16 digits where two exist: the eight output bytes are still all written, the last
    // seven as 0.
    zel_StrToByte(bytes, text, 16);
    EXPECT_THAT(bytes, ElementsAre(0xAB, 0, 0, 0, 0, 0, 0, 0));
    std::free(text);
}

}  // namespace
