/*
 * Checks the conversion between calendar dates and ticks, then the clock that is built on it. The
 * clock's state is static, so a test that fixes the time has to hand it back to the system clock.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

using engine::WallClock;

TEST(WallClock, CalendarTicks) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
        const char* text;
    };
    // 2000 is a leap year but 2100 is not, so the day before 2100-03-01 is 28 February. A second
    // has 10,000,000 ticks, so the last whole second begins 9,999,999 before MaxTicks.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, "0001-01-01 00:00:00"},
        {1970, 1, 1, 0, 0, 0, WallClock::UnixEpochTicks, "1970-01-01 00:00:00"},
        {2024, 1, 1, 0, 0, 0, 638396640000000000, "2024-01-01 00:00:00"},
        {2000, 2, 29, 12, 30, 15, 630874242150000000, "2000-02-29 12:30:15"},
        {2100, 3, 1, 0, 0, 0, 662431392000000000, "2100-03-01 00:00:00"},
        {9999, 12, 31, 23, 59, 59, WallClock::MaxTicks - 9999999, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WallClock::Ticks(c.y, c.mo, c.d, c.h, c.mi, c.s), c.ticks);
        EXPECT_EQ(WallClock::Format(c.ticks), c.text);
    }
    EXPECT_EQ(WallClock::Format(-1), "invalid date");
    EXPECT_EQ(WallClock::Format(WallClock::MaxTicks + 1), "invalid date");
}

TEST(WallClock, FixedClockStandsStillUntilMoved) {
    int64_t noon = WallClock::Ticks(2024, 6, 1, 12);
    WallClock::SetFixed(noon, -300);
    EXPECT_TRUE(WallClock::IsFixed());
    EXPECT_EQ(WallClock::Now(), noon);
    EXPECT_EQ(WallClock::UtcOffsetMinutes(), -300);
    // One and a half days after noon on 1 June is midnight at the start of 3 June.
    WallClock::Advance(WallClock::TicksPerDay * 3 / 2);
    EXPECT_EQ(WallClock::Format(WallClock::Now()), "2024-06-03 00:00:00");
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsFixed());
}

TEST(WallClock, SystemClockIsLocalTime) {
    WallClock::UseSystemClock();
    int64_t utcNow = WallClock::UnixEpochTicks + int64_t{std::time(nullptr)} * WallClock::TicksPerSecond;
    // Now() is local time, so taking the offset away gives UTC. The two clocks are read at
    // different moments, hence the tolerance of five seconds.
    int64_t utcFromClock =
        WallClock::Now() - int64_t{WallClock::UtcOffsetMinutes()} * WallClock::TicksPerMinute;
    EXPECT_LT(std::llabs(utcFromClock - utcNow), 5 * WallClock::TicksPerSecond);
    // The largest UTC offset in use is 14 hours, or 840 minutes.
    EXPECT_LE(std::abs(WallClock::UtcOffsetMinutes()), 14 * 60);
}
