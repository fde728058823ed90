// The switch's calendar text, "Www Mmm dd hh:mm:ss yyyy", as a date and time.
#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "foundation/zel_numbers.h"
#include "sml/zel_smlcnv.h"

namespace {

constexpr std::size_t kTimestampLength = 24;

constexpr std::array<std::string_view, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// A fixed-width number field; the separators between fields may be any character.
int field(std::string_view text, std::size_t at, std::size_t width) {
    return zel::numbers::scan(text.substr(at, width), 10).asInt32();
}

}  // namespace

extern "C" ZEL_API ZEL_RESULT_T zel_smlCnvTimestampToZELTime(ZEL_DATETIME_T* dtime, const char* sTime) {
    if (dtime == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (sTime == nullptr) return ZEL_ERR_INVALID_VALUE;
    const std::string_view text(sTime);
    if (text.size() != kTimestampLength) return ZEL_ERR_INVALID_VALUE;
    const int weekday = indexOf(kWeekdays, text.substr(0, 3));
    if (weekday < 0) return ZEL_ERR_INVALID_VALUE;
    dtime->tm_wday = weekday;
    const int month = indexOf(kMonths, text.substr(4, 3));
    if (month < 0) return ZEL_ERR_INVALID_VALUE;
    dtime->tm_mon = month;
    dtime->tm_mday = field(text, 8, 2);
    dtime->tm_hour = field(text, 11, 2);
    dtime->tm_min = field(text, 14, 2);
    dtime->tm_sec = field(text, 17, 2);
    dtime->tm_year = field(text, 20, 4) - 1900;
    return ZEL_SUCCESS;
}

namespace zel::sml {

void asctimeText(char* dest, std::size_t destSz, const struct tm& time) {
    const auto name = [](const auto& names, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < names.size()
                   ? names[static_cast<std::size_t>(index)]
                   : std::string_view("???");
    };
    const std::string_view day = name(kWeekdays, time.tm_wday);
    const std::string_view month = name(kMonths, time.tm_mon);
    std::snprintf(dest, destSz, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", day.data(), month.data(), time.tm_mday,
                  time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
}

}  // namespace zel::sml
