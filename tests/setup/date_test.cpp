// The switch's clock in both forms, its setting, and the time zone with its paged identifiers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Clock : public zel::test::SetupTest {};

// The host's calendar time of a local date, daylight saving as the date itself has it.
long localTime(int year, int month0, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month0;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return static_cast<long>(std::mktime(&time));
}

// The host's time zone for the life of the object (the C library's, read from TZ).
class ZoneForTest {
  public:
    explicit ZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest() {
        if (old_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", old_.c_str(), 1);
        }
        tzset();
    }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

  private:
    std::string old_;
};

TEST_F(Clock, ShortTextIsACalendarTimeLongTextARecord) {
    ready();
    sw.set("Oper.Switch.DateString", "Tue Jul 16 13:05:09 2024");
    long date = 0;
    ASSERT_EQ(zel_swGetSwitchDate(handle, &date), ZEL_SUCCESS);
    EXPECT_EQ(date, localTime(2024, 6, 16, 13, 5, 9));
    ZEL_DATETIME_T record{};
    EXPECT_EQ(zel_swGetSwitchDateTime(handle, &record), ZEL_ERR_INVALID_VALUE);

    sw.set("Oper.Switch.DateString", "Thu Feb 29 23:59:30 UTC 2024");
    EXPECT_EQ(zel_swGetSwitchDate(handle, &date), ZEL_ERR_INVALID_VALUE);
    ASSERT_EQ(zel_swGetSwitchDateTime(handle, &record), ZEL_SUCCESS);
    EXPECT_EQ(record.tm_wday, 4);
    EXPECT_EQ(record.tm_mon, 1);
    EXPECT_EQ(record.tm_mday, 29);
    EXPECT_EQ(record.tm_hour, 23);
    EXPECT_EQ(record.tm_min, 59);
    EXPECT_EQ(record.tm_sec, 30);
    EXPECT_EQ(record.tm_year, 124);
    EXPECT_EQ(record.unused[0], 0);
    EXPECT_EQ(zel_swGetSwitchDate(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST_F(Clock, OlderFirmwareWritesTheYearBeforeTheExtraCharacters) {
    sw.setRevision(0x04FFFFFF);
    ready();
    sw.set("Oper.Switch.DateString", "Sat Jan 04 01:02:03 2025 UTC");
    ZEL_DATETIME_T record{};
    ASSERT_EQ(zel_swGetSwitchDateTime(handle, &record), ZEL_SUCCESS);
    EXPECT_EQ(record.tm_year, 125);
    EXPECT_EQ(record.tm_wday, 6);
}

TEST_F(Clock, NamesAreReadByTheirFirstLetterAndUnknownOnesRefused) {
    ready();
    struct Case {
        const char* text;
        int month;  // -1: refused
        int weekday;
    };
    const Case cases[] = {
        {"Sun Aug 01 00:00:00 UTC 2021", 7, 0},  {"Sat Axx 01 00:00:00 UTC 2021", 7, 6},
        {"Tue Jun 01 00:00:00 UTC 2021", 5, 2},  {"Thu Jxx 01 00:00:00 UTC 2021", 5, 4},
        {"Mon Mxx 01 00:00:00 UTC 2021", 4, 1},  {"Wed Sep 01 00:00:00 UTC 2021", 8, 3},
        {"Fri Xyz 01 00:00:00 UTC 2021", -1, 5}, {"Qed Jan 01 00:00:00 UTC 2021", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sw.set("Oper.Switch.DateString", c.text);
        ZEL_DATETIME_T record{};
        const ZEL_RESULT_T rc = zel_swGetSwitchDateTime(handle, &record);
        EXPECT_EQ(rc, c.month < 0 ? ZEL_ERR_INVALID_VALUE : ZEL_SUCCESS);
        if (rc == ZEL_SUCCESS) {
            EXPECT_EQ(record.tm_mon, c.month);
            EXPECT_EQ(record.tm_wday, c.weekday);
        }
    }
    sw.set("Oper.Switch.DateString", "Fri Xyz 01 00:00:00 2021");
    long date = 0;
    EXPECT_EQ(zel_swGetSwitchDate(handle, &date), ZEL_ERR_INVALID_VALUE);
}

TEST_F(Clock, SettingSendsMonthDayHourMinuteYear) {
    ready();
    sw.answers("Cmd.Switch.SetDate", {zel::sim::Answer::of(""), zel::sim::Answer::of("")});
    ZEL_DATETIME_T record{};
    record.tm_mon = 1;
    record.tm_mday = 29;
    record.tm_hour = 23;
    record.tm_min = 59;
    record.tm_sec = 30;
    record.tm_year = 124;
    ASSERT_EQ(zel_swSetSwitchDateTime(handle, record), ZEL_SUCCESS);
    ASSERT_EQ(zel_swSetSwitchDate(handle, localTime(2026, 11, 24, 7, 8, 9)), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.SetDate.022923592024", "Cmd.Switch.RelAdmin",
                            "Cmd.Switch.ReqAdmin", "Cmd.Switch.SetDate.122407082026", "Cmd.Switch.RelAdmin"));
    // A date in the other season comes back as the same time, in a zone with daylight saving.
    const ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const long summer = localTime(2024, 6, 16, 13, 5, 0);
    const long winter = localTime(2024, 0, 16, 13, 5, 0);
    for (const auto& [set, text] :
         {std::pair{summer, "Tue Jul 16 13:05:00 2024"}, std::pair{winter, "Tue Jan 16 13:05:00 2024"}}) {
        sw.set("Oper.Switch.DateString", text);
        long back = 0;
        ASSERT_EQ(zel_swGetSwitchDate(handle, &back), ZEL_SUCCESS);
        EXPECT_EQ(back, set);
    }
}

TEST_F(Clock, TimeZone) {
    ready();
    sw.set("Oper.Switch.TimeZone", "Europe/Berlin");
    ZEL_STRING_T zone{};
    ASSERT_EQ(zel_swGetSwitchTimeZoneID(handle, &zone), ZEL_SUCCESS);
    EXPECT_STREQ(zone, "Europe/Berlin");
    sw.answers("Cmd.Switch.TimeZone", {zel::sim::Answer::of("")});
    fabric.clearLog();
    const std::string longest(255, 'z');
    ASSERT_EQ(zel_swSetSwitchTimeZoneID(handle, longest.c_str()), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.TimeZone." + longest, "Cmd.Switch.RelAdmin"));
    fabric.clearLog();
    EXPECT_EQ(zel_swSetSwitchTimeZoneID(handle, (longest + "z").c_str()), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_swSetSwitchTimeZoneID(handle, ""), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swSetSwitchTimeZoneID(handle, "UTC;Cmd.Switch.Reset"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swSetSwitchTimeZoneID(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Clock, TimeZoneIdentifiersArePaged) {
    ready();
    sw.set("Oper.Switch.TZList.100", "A,B,");
    sw.set("Oper.Switch.TZList.100.B", ",C");
    sw.set("Oper.Switch.TZList.100.C", "");
    int count = -1;
    ZEL_STRING_T* zones = nullptr;
    ASSERT_EQ(zel_swGetTimeZoneIdentifiers(handle, &count, &zones), ZEL_SUCCESS);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(zones[0], "A");
    EXPECT_STREQ(zones[1], "B");
    EXPECT_STREQ(zones[2], "");
    EXPECT_STREQ(zones[3], "C");
    zel_libFreeMemory(zones);
    EXPECT_THAT(commands(), ElementsAre("Oper.Switch.TZList.100", "Oper.Switch.TZList.100.B",
                                        "Oper.Switch.TZList.100.C"));
    // A page whose last identifier is the one it was asked after would be asked for ever; a page that
    // fails fails the list.
    sw.set("Oper.Switch.TZList.100.C", "C");
    EXPECT_EQ(zel_swGetTimeZoneIdentifiers(handle, &count, &zones), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(zones, nullptr);
    sw.fail("Oper.Switch.TZList.100.C", 24);
    EXPECT_EQ(zel_swGetTimeZoneIdentifiers(handle, &count, &zones), ZEL_ERR_SML_END_OF_LIST);
    EXPECT_EQ(zones, nullptr);
}

TEST_F(Clock, TimeZonesNeedFirmwareFive) {
    sw.setRevision(0x04FFFFFF);
    ready();
    ZEL_STRING_T zone{};
    int count = 0;
    ZEL_STRING_T* zones = nullptr;
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_swGetSwitchTimeZoneID(handle, &zone), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swSetSwitchTimeZoneID(handle, "UTC"), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_swGetTimeZoneIdentifiers(handle, &count, &zones), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_TRUE(trace.has("ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x05000000"));
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
