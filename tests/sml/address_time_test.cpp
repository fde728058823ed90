// Addresses and dates in the switch's texts.
#include <gtest/gtest.h>

#include <string>

#include "sml/zel_smlcnv.h"

namespace {

std::string fcAddr(const char* text) {
    ZEL_FCADDR_T addr = {0xAA, 0xBB, 0xCC};
    zel_smlCnvToZELFCAddr(&addr, text);
    char out[7];
    std::snprintf(out, sizeof out, "%02x%02x%02x", addr[0], addr[1], addr[2]);
    return out;
}

TEST(FCAddress, HexadecimalPortIdMostSignificantByteFirst) {
    EXPECT_EQ(fcAddr("10a2ef"), "10a2ef");
    EXPECT_EQ(fcAddr("0x10A2EF"), "10a2ef");
    EXPECT_EQ(fcAddr("fffffd"), "fffffd");
    EXPECT_EQ(fcAddr("a2ef"), "00a2ef");
    EXPECT_EQ(fcAddr("10a2efzz"), "10a2ef");  // reading stops at the first non-hex character
    EXPECT_EQ(fcAddr("-10a2ef"), "000000");   // a sign is such a character too
    EXPECT_EQ(fcAddr(""), "000000");
    EXPECT_EQ(fcAddr(nullptr), "aabbcc");  // unchanged
    zel_smlCnvToZELFCAddr(nullptr, "10a2ef");
}

std::string ipString(const char* text, std::size_t size = 64) {
    char dest[64] = "untouched";
    const char* result = zel_smlCnvToIPString(dest, size, text);
    if (result == nullptr) return "(NULL)";
    EXPECT_EQ(result, dest);
    return result;
}

TEST(IPString, SwitchFormsOfAnAddress) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const std::string fe80 = "2-fe80" + std::string(28, '0');
    const std::string bare6 = "20010db8000000000000000000000001";
    for (const Case& c :
         {Case{"1-c0a80a01", "192.168.10.1"}, Case{"c0a80a01", "192.168.10.1"},
          Case{"C0A80A01", "192.168.10.1"}, Case{fe80.c_str(), "fe80::"}, Case{bare6.c_str(), "2001:db8::1"},
          Case{"2-fe80", "fe80::"},  // missing digits are zero bytes
          Case{"1-0a000001", "10.0.0.1"}, Case{"3-abc", "abc"}, Case{"hello", "hello"},
          Case{"c0a80a0", "c0a80a0"},  // 7 digits: no address
          Case{"", ""}}) {
        EXPECT_EQ(ipString(c.text), c.printed) << c.text;
    }
}

TEST(IPString, AnUnprefixedNameOfAddressLengthStaysAName) {
    EXPECT_EQ(ipString("timehost"), "timehost");
    const std::string name32 = "ntp-server-of-the-second-fabric1";
    ASSERT_EQ(name32.size(), 32u);
    EXPECT_EQ(ipString(name32.c_str()), name32);
}

TEST(IPString, DestinationSize) {
    EXPECT_EQ(ipString("1-c0a80a01", 16), "192.168.10.1");
    EXPECT_EQ(ipString("1-c0a80a01", 12), "(NULL)");  // the address does not fit
    const std::string full6 = "2-20010db8000100020003000400050006";
    EXPECT_EQ(ipString(full6.c_str(), 46), "2001:db8:1:2:3:4:5:6");
    EXPECT_EQ(ipString(full6.c_str(), 8), "(NULL)");
    EXPECT_EQ(ipString("hello", 4), "hel");  // a copy is cut
    EXPECT_EQ(ipString("hello", 0), "(NULL)");
    EXPECT_EQ(ipString(nullptr), "(NULL)");
    EXPECT_EQ(zel_smlCnvToIPString(nullptr, 16, "c0a80a01"), nullptr);
}

TEST(Timestamp, CalendarTextIntoTheDateFields) {
    ZEL_DATETIME_T when{};
    when.unused[0] = 77;
    ASSERT_EQ(zel_smlCnvTimestampToZELTime(&when, "Tue Jul 04 13:05:09 2023"), ZEL_SUCCESS);
    EXPECT_EQ(when.tm_wday, 2);
    EXPECT_EQ(when.tm_mon, 6);
    EXPECT_EQ(when.tm_mday, 4);
    EXPECT_EQ(when.tm_hour, 13);
    EXPECT_EQ(when.tm_min, 5);
    EXPECT_EQ(when.tm_sec, 9);
    EXPECT_EQ(when.tm_year, 2023 - 1900);
    EXPECT_EQ(when.unused[0], 77);

    // Any separators, and blanks in front of the numbers as the C library writes them.
    ASSERT_EQ(zel_smlCnvTimestampToZELTime(&when, "Sun-Dec- 1- 2:03:59/1999"), ZEL_SUCCESS);
    EXPECT_EQ(when.tm_wday, 0);
    EXPECT_EQ(when.tm_mon, 11);
    EXPECT_EQ(when.tm_mday, 1);
    EXPECT_EQ(when.tm_hour, 2);
    EXPECT_EQ(when.tm_year, 99);

    // Each field is read within its width, even where a separator is a digit.
    ASSERT_EQ(zel_smlCnvTimestampToZELTime(&when, "Tue Jul 0471370570982023"), ZEL_SUCCESS);
    EXPECT_EQ(when.tm_mday, 4);
    EXPECT_EQ(when.tm_hour, 13);
    EXPECT_EQ(when.tm_min, 5);
    EXPECT_EQ(when.tm_sec, 9);
    EXPECT_EQ(when.tm_year, 2023 - 1900);
}

TEST(Timestamp, RefusedTexts) {
    ZEL_DATETIME_T when{};
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(&when, "Tue Jul 04 13:05:09 2023 "), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(&when, "Tue Jul 04 13:05:09 202"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(&when, nullptr), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(nullptr, "Tue Jul 04 13:05:09 2023"), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(&when, "tue Jul 04 13:05:09 2023"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(when.tm_wday, 0);

    // The weekday is stored before the month fails.
    EXPECT_EQ(zel_smlCnvTimestampToZELTime(&when, "Fri Jux 04 13:05:09 2023"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(when.tm_wday, 5);
    EXPECT_EQ(when.tm_mon, 0);
}

}  // namespace
