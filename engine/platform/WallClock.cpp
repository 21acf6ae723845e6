/*
 * Reads the local date and time as 100 ns ticks and converts between ticks and calendar fields.
 * Now and UtcOffsetMinutes both consult g_fixed first and ask the system when it is inactive, so
 * SetFixed and UseSystemClock switch both at once. Ticks and Format do not touch that state; they
 * are plain arithmetic over a day count that DaysFromCivil and CivilFromDays turn from a date and
 * back.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
// localTicks already includes the offset, so Now returns it unchanged and offsetMinutes is just
// reported.
struct Fixed {
    bool active = false;
    int64_t localTicks = 0;
    int32_t offsetMinutes = 0;
};
Fixed g_fixed;

// Days from 0001-01-01 to the given date (proleptic Gregorian), after H. Hinnant's civil algorithms
// shifted so that the year starts in March and leap days fall at the end.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: May is m = 2
    // and gives 308 / 5 = 61, the 31 of March plus the 30 of April.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 306 days from 0000-03-01 to 0001-01-01.
    return era * 146097 + doe - 306;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    days += 306;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The leap days come out before the division by 365; on the era's last day, doe = 146096, this
    // gives 145999 / 365 = 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

int64_t SystemUtcTicks() {
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return WallClock::UnixEpochTicks + since * 10;
}

int32_t SystemOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC, with daylight saving time included.
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}
} // namespace

int64_t WallClock::Now() {
    if (g_fixed.active) return g_fixed.localTicks;
    return SystemUtcTicks() + int64_t{SystemOffsetMinutes()} * TicksPerMinute;
}

int32_t WallClock::UtcOffsetMinutes() {
    return g_fixed.active ? g_fixed.offsetMinutes : SystemOffsetMinutes();
}

void WallClock::SetFixed(int64_t localTicks, int32_t utcOffsetMinutes) {
    g_fixed = Fixed{true, localTicks, utcOffsetMinutes};
}

void WallClock::Advance(int64_t ticks) {
    if (g_fixed.active) g_fixed.localTicks += ticks;
}

void WallClock::UseSystemClock() {
    g_fixed = Fixed{};
}
bool WallClock::IsFixed() {
    return g_fixed.active;
}

int64_t WallClock::Ticks(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, month, day);
    return ((days * 24 + hour) * 60 + minute) * TicksPerMinute + int64_t{second} * TicksPerSecond;
}

std::string WallClock::Format(int64_t ticks) {
    // Within these bounds the year fits four digits; a fraction of a second is dropped below.
    if (ticks < 0 || ticks > MaxTicks) return "invalid date";
    int64_t days = ticks / TicksPerDay;
    int64_t seconds = (ticks % TicksPerDay) / TicksPerSecond;
    int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02lld:%02lld:%02lld", static_cast<long long>(year),
                  month, day, static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace engine
