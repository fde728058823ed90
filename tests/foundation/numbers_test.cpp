#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/zel_numbers.h"
#include "support/zel_test.h"

namespace {

using zel::numbers::scan;
using zel::numbers::toDouble;
using zel::numbers::toInt32;
using zel::numbers::toUInt32;

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr uint32_t kUMax = std::numeric_limits<uint32_t>::max();

struct IntCase {
    const char* text;
    int base;
    std::optional<int32_t> value;
};

TEST(Numbers, SignedWholeTextAsStrtolWith32BitLong) {
    const IntCase cases[] = {
        {"18", 0, 18},
        {"0x12", 0, 18},
        {"0X1f", 0, 31},
        {"012", 0, 10},
        {"0", 0, 0},
        {" \t\n-7", 0, -7},
        {"+5", 0, 5},
        {"-0x10", 0, -16},
        {"2147483647", 0, kIntMax},
        {"2147483648", 0, kIntMax},
        {"0xFFFFFFFF", 0, kIntMax},
        {"99999999999999999999999", 0, kIntMax},
        {"-2147483648", 0, kIntMin},
        {"-2147483649", 0, kIntMin},
        {"-0x80000000", 0, kIntMin},
        {"7fffffff", 16, kIntMax},
        {"80000000", 16, kIntMax},
        {"010", 10, 10},
        {"0x10", 10, std::nullopt},
        {"12 ", 0, std::nullopt},
        {"", 0, std::nullopt},
        {" ", 0, std::nullopt},
        {"-", 0, std::nullopt},
        {"+-5", 0, std::nullopt},
        {"0x", 0, std::nullopt},
        {"08", 0, std::nullopt},
        {"1.5", 0, std::nullopt},
        {"abc", 0, std::nullopt},
        {"5", 1, std::nullopt},
        {"5", 37, std::nullopt},
        {"5", -1, std::nullopt},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(toInt32(c.text, c.base), c.value) << '"' << c.text << "\" base " << c.base;
    EXPECT_EQ(toInt32(nullptr), std::nullopt);
}

struct UIntCase {
    const char* text;
    int base;
    std::optional<uint32_t> value;
};

TEST(Numbers, UnsignedWholeTextAsStrtoulWith32BitLong) {
    const UIntCase cases[] = {
        {"4294967295", 0, kUMax},
        {"4294967296", 0, kUMax},
        {"0x100000000", 0, kUMax},
        {"18446744073709551617", 0, kUMax},  // 2^64 + 1: wrapping at 64 bits would give 1
        {"-1", 0, kUMax},
        {"-2", 0, 0xFFFFFFFEU},
        {"-4294967295", 0, 1U},
        {"-4294967296", 0, kUMax},
        {"0x10", 0, 16U},
        {"ff", 16, 255U},
        {"0xff", 16, 255U},
        {"FFFFFFFF", 16, kUMax},
        {"100000000", 16, kUMax},  // nine hex digits saturate instead of wrapping to 0
        {"z", 36, 35U},
        {"12 ", 0, std::nullopt},
        {"0xg", 16, std::nullopt},
    };
    for (const UIntCase& c : cases) {
        EXPECT_EQ(toUInt32(c.text, c.base), c.value) << '"' << c.text << "\" base " << c.base;
    }
}

TEST(Numbers, ScanReadsTheFrontLikeTheCLibrary) {
    // The same end as the host's strtol, and its value saturated to 32 bits.
    for (const char* text : {"42abc", "  -0x1Fz", "0xg", "0778", "+0", " 12 34", "0x7fffffff", "-2147483648",
                             "\v\f\r9", "00x5"}) {
        for (int base : {0, 8, 10, 16}) {
            char* end = nullptr;
            const long expected = std::strtol(text, &end, base);
            const auto number = scan(text, base);
            EXPECT_EQ(number.length, static_cast<std::size_t>(end - text)) << text << " base " << base;
            const long saturated = std::clamp<long>(expected, kIntMin, kIntMax);
            EXPECT_EQ(number.asInt32(), saturated) << text << " base " << base;
        }
    }
    const auto none = scan("x1", 0);
    EXPECT_EQ(none.length, 0U);
    EXPECT_EQ(scan(nullptr, 10).length, 0U);
}

TEST(Numbers, ABoundedTextReadsAsItsNulTerminatedCopy) {
    // Every cut of each text, the cut inside blanks, sign, prefix or digits included, reads as the host's
    // strtol reads a terminated copy of it.
    for (const std::string_view text : {"  -0x1Fz", "4294967296", "-2147483649", "0x7fffffff", "100000000"}) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string copy(text.substr(0, cut));
            for (int base : {0, 10, 16}) {
                char* end = nullptr;
                const long expected = std::strtol(copy.c_str(), &end, base);
                const auto number = scan(text.substr(0, cut), base);
                EXPECT_EQ(number.length, static_cast<std::size_t>(end - copy.c_str()))
                    << copy << " base " << base;
                EXPECT_EQ(number.asInt32(), std::clamp<long>(expected, kIntMin, kIntMax))
                    << copy << " base " << base;
            }
        }
    }
    const auto cutDigits = scan(std::string_view("100000000").substr(0, 8), 16);
    EXPECT_FALSE(cutDigits.overflow);
    EXPECT_EQ(cutDigits.asUInt32(), 0x10000000U);
    EXPECT_EQ(scan(std::string_view{}, 10).length, 0U);
}

TEST(Numbers, ABoundedTextIsNeverReadPastItsEnd) {
    // Digits up to the last byte of an allocation of their exact size, with no terminator after them; a
    // read beyond it is an overflow that the address sanitizer reports.
    for (const std::string_view digits : {"4711", "0x1f", " -12"}) {
        const auto bytes = std::make_unique<char[]>(digits.size());
        std::copy(digits.begin(), digits.end(), bytes.get());
        const auto number = scan(std::string_view(bytes.get(), digits.size()), 0);
        EXPECT_EQ(number.length, digits.size()) << digits;
        EXPECT_EQ(number.asInt32(), std::strtol(std::string(digits).c_str(), nullptr, 0)) << digits;
    }
    // A prefix whose digit lies beyond the view is no prefix: "0x" reads as 0 with "x" left over.
    const auto prefix = scan(std::string_view("0x1f").substr(0, 2), 16);
    EXPECT_EQ(prefix.length, 1U);
    EXPECT_EQ(prefix.magnitude, 0U);
}

TEST(Numbers, FieldsOfBareDigitsRefuseASign) {
    using zel::numbers::Sign;
    for (const char* text : {"-1", "+5", " -0x10", "+"}) {
        const auto number = scan(text, 16, Sign::Refused);
        EXPECT_EQ(number.length, 0U) << text;
        EXPECT_EQ(number.asUInt32(), 0U) << text;
    }
    EXPECT_EQ(scan(" 0x10a2ef", 16, Sign::Refused).asUInt32(), 0x10a2efU);
    EXPECT_EQ(scan(std::string_view("ffffffff1"), 16, Sign::Refused).asUInt32(), kUMax);
    EXPECT_EQ(scan("-1", 16).asUInt32(), kUMax);  // allowed, it negates as strtoul does
}

TEST(Numbers, StaleErrnoDoesNotTurnANumberIntoAnOverflow) {
    errno = ERANGE;
    EXPECT_EQ(toUInt32("5"), 5U);
    EXPECT_EQ(toInt32("5"), 5);
}

struct DoubleCase {
    const char* text;
    std::optional<double> value;
};

TEST(Numbers, DoubleWholeTextAsStrtod) {
    const DoubleCase cases[] = {
        {"1.5", 1.5},       {" 2.5e3", 2500.0},  {"-0.25", -0.25},       {"+4", 4.0},
        {"0x1.8p1", 3.0},   {".5", 0.5},         {"1.5x", std::nullopt}, {"1.5 ", std::nullopt},
        {"", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},   {"e5", std::nullopt},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(toDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(toDouble(nullptr), std::nullopt);
    EXPECT_TRUE(std::isinf(toDouble("inf").value_or(0.0)));
    EXPECT_TRUE(std::isnan(toDouble("nan").value_or(0.0)));
}

// Switches LC_NUMERIC to a locale whose decimal point is a comma for the life of the object, building
// one with localedef when the system has none.
class CommaLocale {
  public:
    CommaLocale() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
            active_ = true;
            return;
        }
        // A cross build runs the host's localedef, whose files are in the host's byte order unless told.
        const std::string order =
            std::endian::native == std::endian::big ? " --big-endian" : " --little-endian";
        const std::string command =
            "localedef" + order + " -i de_DE -f UTF-8 " + dir_.file("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

  private:
    zel::test::TempDir dir_;
    bool active_ = false;
};

TEST(Numbers, DoubleIgnoresTheClientsLocale) {
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is in force for the C library
    EXPECT_EQ(toDouble("1.5"), 1.5);
    EXPECT_EQ(toDouble("1,5"), std::nullopt);
}

}  // namespace
