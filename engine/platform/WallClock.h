#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// The device's calendar clock, in ticks of 100 ns counted from 0001-01-01 00:00:00 (proleptic
/// Gregorian calendar), and the local offset from UTC. Valid tick values run from 0 to MaxTicks
/// (9999-12-31 23:59:59.9999999).
///
/// Tests and the scenario runner replace the system clock with a fixed one; the fixed clock stands
/// still until it is set or advanced again.
class WallClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerDay = 24 * 60 * TicksPerMinute;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00, where the system clock counts from.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// Local date and time now.
    static int64_t Now();
    /// Local time minus UTC now, in minutes (e.g. +120 in Central Europe in summer, -300 in New York).
    static int32_t UtcOffsetMinutes();

    /// Fixes the clock at a local moment with an offset.
    static void SetFixed(int64_t localTicks, int32_t utcOffsetMinutes);
    /// Moves the fixed clock on (or back, with a negative value); ignored on the system clock.
    static void Advance(int64_t ticks);
    static void UseSystemClock();
    static bool IsFixed();

    /// The ticks of a calendar date and time. Fields are not range-checked beyond what the
    /// arithmetic needs: month 1-12, day 1-31, hour 0-23, minute and second 0-59.
    static int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// "YYYY-MM-DD hh:mm:ss" of a tick value in 0..MaxTicks; "invalid date" otherwise.
    static std::string Format(int64_t ticks);
};

} // namespace engine
