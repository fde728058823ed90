// The switch's clock, read from its fixed-column date text and set as MMDDhhmmYYYY, and its time zone.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"

namespace {

using zel::key;

constexpr std::size_t kShortDate = 24;
constexpr std::size_t kLongDate = 28;
constexpr unsigned int kLastYearAt20 = 0x04FFFFFF;
// The columns of the date text "Www Mmm dd hh:mm:ss yyyy"; the 28-character text of later firmware has its
// year four columns further on.
constexpr std::size_t kWeekdayAt = 0;
constexpr std::size_t kMonthAt = 4;
constexpr std::size_t kNameWidth = 3;
constexpr std::size_t kDayAt = 8;
constexpr std::size_t kHourAt = 11;
constexpr std::size_t kMinuteAt = 14;
constexpr std::size_t kSecondAt = 17;
constexpr std::size_t kFieldWidth = 2;
constexpr std::size_t kYearAt = 20;
constexpr std::size_t kLateYearAt = 24;
constexpr std::size_t kYearWidth = 4;
constexpr unsigned int kFirstWithTimeZones = 0x05000000;
constexpr std::size_t kMaxZone = 255;
constexpr int kYearBase = 1900;

using Text = char[sizeof(ZEL_SML_STR)];

// The month by its first letter, the whole name deciding between months that share it; -1 for a letter
// no month begins with.
int month(std::string_view name) {
    switch (name[0]) {
        case 'A':
            return name == "Apr" ? 3 : 7;
        case 'J':
            return name == "Jan" ? 0 : name == "Jul" ? 6 : 5;
        case 'M':
            return name == "Mar" ? 2 : 4;
        case 'D':
            return 11;
        case 'F':
            return 1;
        case 'N':
            return 10;
        case 'O':
            return 9;
        case 'S':
            return 8;
        default:
            return -1;
    }
}

int weekday(std::string_view name) {
    switch (name[0]) {
        case 'S':
            return name == "Sun" ? 0 : 6;
        case 'T':
            return name == "Tue" ? 2 : 4;
        case 'M':
            return 1;
        case 'W':
            return 3;
        case 'F':
            return 5;
        default:
            return -1;
    }
}

int field(std::string_view text, std::size_t at, std::size_t width) {
    return zel::numbers::scan(text.substr(at, width), 10).asInt32();
}

// Month, day and time of day from the date text's columns; ZEL_ERR_INVALID_VALUE for a month name that
// no month has, which would otherwise read as January.
ZEL_RESULT_T readColumns(std::string_view text, std::tm& time) {
    const int number = month(text.substr(kMonthAt, kNameWidth));
    if (number < 0) return ZEL_ERR_INVALID_VALUE;
    time.tm_mon = number;
    time.tm_mday = field(text, kDayAt, kFieldWidth);
    time.tm_hour = field(text, kHourAt, kFieldWidth);
    time.tm_min = field(text, kMinuteAt, kFieldWidth);
    time.tm_sec = field(text, kSecondAt, kFieldWidth);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T dateText(ZEL_CONNECTION_T* connection, std::size_t length, Text& text) {
    ZEL_TRY(zel_smlGetAttribute(connection, "Oper.Switch.DateString", text));
    return std::strlen(text) == length ? ZEL_SUCCESS : ZEL_ERR_INVALID_VALUE;
}

ZEL_RESULT_T setDate(ZEL_CONNECTION_T* connection, int month0, int day, int hour, int minute, int year) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%2.2i%2.2i%2.2i%2.2i%4.4i", month0 + 1, day, hour, minute, year);
    return zel::commandUnderAdmin(connection, key("Cmd.Switch.SetDate.%s", digits).text.c_str());
}

ZEL_RESULT_T timeZonesSupported(const zel::Call& call) {
    return call.check(zel_connGetRevision(call.connection()) >= kFirstWithTimeZones,
                      ZEL_ERR_COMMAND_NOT_SUPPORTED, "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x05000000");
}

struct Zone {
    ZEL_STRING_T text;
};

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetSwitchDate(ZEL_CONNECTION_T* pConnection, long* pDate) {
    Text text = "";
    ZEL_TRY(dateText(pConnection, kShortDate, text));
    std::tm time{};
    ZEL_TRY(readColumns(text, time));
    time.tm_year = field(text, kYearAt, kYearWidth) - kYearBase;
    // The C library decides on daylight saving for the switch's date itself, not from today's.
    time.tm_isdst = -1;
    const std::time_t calendar = std::mktime(&time);
    if (calendar == static_cast<std::time_t>(-1)) return ZEL_ERR_INVALID_VALUE;
    *pDate = static_cast<long>(calendar);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlGetSwitchDateTime(ZEL_CONNECTION_T* pConnection, ZEL_DATETIME_T* pDateTime) {
    Text text = "";
    ZEL_TRY(dateText(pConnection, kLongDate, text));
    *pDateTime = ZEL_DATETIME_T{};
    const std::string_view view(text);
    const int day = weekday(view.substr(kWeekdayAt, kNameWidth));
    if (day < 0) return ZEL_ERR_INVALID_VALUE;
    std::tm time{};
    ZEL_TRY(readColumns(view, time));
    const std::size_t yearAt = zel_connGetRevision(pConnection) > kLastYearAt20 ? kLateYearAt : kYearAt;
    pDateTime->tm_wday = day;
    pDateTime->tm_mon = time.tm_mon;
    pDateTime->tm_mday = time.tm_mday;
    pDateTime->tm_hour = time.tm_hour;
    pDateTime->tm_min = time.tm_min;
    pDateTime->tm_sec = time.tm_sec;
    pDateTime->tm_year = field(view, yearAt, kYearWidth) - kYearBase;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlSetSwitchDate(ZEL_CONNECTION_T* pConnection, long newDate) {
    const std::time_t calendar = newDate;
    std::tm time{};
    if (localtime_r(&calendar, &time) == nullptr) return ZEL_ERR_FAILED;
    return setDate(pConnection, time.tm_mon, time.tm_mday, time.tm_hour, time.tm_min,
                   time.tm_year + kYearBase);
}

ZEL_API ZEL_RESULT_T zel_smlSetSwitchDateTime(ZEL_CONNECTION_T* pConnection, ZEL_DATETIME_T newDateTime) {
    return setDate(pConnection, newDateTime.tm_mon, newDateTime.tm_mday, newDateTime.tm_hour,
                   newDateTime.tm_min, newDateTime.tm_year + kYearBase);
}

ZEL_API ZEL_RESULT_T zel_smlGetSwitchTimeZoneID(ZEL_CONNECTION_T* pConnection, ZEL_STRING_T* pTimeZoneID) {
    Text text = "";
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Switch.TimeZone", text));
    std::snprintf(*pTimeZoneID, sizeof *pTimeZoneID, "%.*s", static_cast<int>(kMaxZone), text);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlSetSwitchTimeZoneID(ZEL_CONNECTION_T* pConnection, const char* timeZoneID) {
    return zel::commandUnderAdmin(pConnection, key("Cmd.Switch.TimeZone.%s", timeZoneID).text.c_str());
}

ZEL_API ZEL_RESULT_T zel_smlGetTimeZoneIdentifiers(ZEL_CONNECTION_T* pConnection, int* pIdentifierCount,
                                                   ZEL_STRING_T** ppIdentifiers) {
    *pIdentifierCount = 0;
    *ppIdentifiers = nullptr;
    std::vector<Zone> zones;
    const zel::PagedList pages{
        .first = "Oper.Switch.TZList.100",
        .most = zel::most::kTimeZones,
        .take =
            [&](zel::Page& page) {
                for (const std::string_view item : page.items) {
                    Zone zone{};
                    std::snprintf(zone.text, sizeof zone.text, "%.*s",
                                  static_cast<int>(std::min(item.size(), kMaxZone)), item.data());
                    zones.push_back(zone);
                }
                return ZEL_SUCCESS;
            },
        .next = [](const zel::Page& page) -> std::optional<std::string> {
            return key("Oper.Switch.TZList.100.%s", std::string(page.cursor()).c_str()).text;
        },
    };
    ZEL_TRY(zel::readPages(pConnection, pages));
    static_assert(sizeof(Zone) == sizeof(ZEL_STRING_T));
    return zel::handOut(zones, reinterpret_cast<Zone**>(ppIdentifiers), pIdentifierCount);
}

ZEL_API ZEL_RESULT_T zel_swGetSwitchDate(ZEL_SWITCH_HANDLE_T hSwitch, long* pDate) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        if (pDate == nullptr) return ZEL_ERR_INVALID_PARAMETER;
        return zel_smlGetSwitchDate(hSwitch, pDate);
    });
}

ZEL_API ZEL_RESULT_T zel_swSetSwitchDate(ZEL_SWITCH_HANDLE_T hSwitch, long newDate) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_smlSetSwitchDate(hSwitch, newDate); });
}

ZEL_API ZEL_RESULT_T zel_swGetSwitchDateTime(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DATETIME_T* pDateTime) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pDateTime, "pDateTime"));
        return zel_smlGetSwitchDateTime(hSwitch, pDateTime);
    });
}

ZEL_API ZEL_RESULT_T zel_swSetSwitchDateTime(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DATETIME_T newDateTime) {
    return zel::entry(__func__, hSwitch,
                      [&](zel::Call&) { return zel_smlSetSwitchDateTime(hSwitch, newDateTime); });
}

ZEL_API ZEL_RESULT_T zel_swGetSwitchTimeZoneID(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_STRING_T* pTimeZoneID) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(timeZonesSupported(call));
        ZEL_TRY(call.notNull(pTimeZoneID, "pTimeZoneID"));
        return zel_smlGetSwitchTimeZoneID(hSwitch, pTimeZoneID);
    });
}

ZEL_API ZEL_RESULT_T zel_swSetSwitchTimeZoneID(ZEL_SWITCH_HANDLE_T hSwitch, const char* timeZoneID) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(timeZonesSupported(call));
        ZEL_TRY(call.text(timeZoneID, "timeZoneID", kMaxZone));
        ZEL_TRY(call.value(timeZoneID[0] != '\0', "zero length timeZoneID"));
        // A ';' would start a further command under admin mode.
        ZEL_TRY(call.keyComponent(timeZoneID, "timeZoneID", zel::Call::KeyPlace::kLast));
        return zel_smlSetSwitchTimeZoneID(hSwitch, timeZoneID);
    });
}

ZEL_API ZEL_RESULT_T zel_swGetTimeZoneIdentifiers(ZEL_SWITCH_HANDLE_T hSwitch, int* pIdentifierCount,
                                                  ZEL_STRING_T** ppIdentifiers) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(timeZonesSupported(call));
        ZEL_TRY(call.notNull(pIdentifierCount, "pIdentifierCount"));
        ZEL_TRY(call.notNull(ppIdentifiers, "ppIdentifiers"));
        return zel_smlGetTimeZoneIdentifiers(hSwitch, pIdentifierCount, ppIdentifiers);
    });
}

}  // extern "C"
