#include "game/state/StoredDateTime.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedState.h"
#include "tests/game/state/RecordingStore.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

using engine::WallClock;
using game::StoredDateTime;

TEST(StoredDateTime, KnownMoment) {
    int64_t newYear = WallClock::Ticks(2024, 1, 1);
    ASSERT_EQ(newYear, 638396640000000000);
    EXPECT_EQ(StoredDateTime::Encode(newYear, 0), "-8584975396854775808");
    // The same UTC moment seen from a clock two hours ahead.
    EXPECT_EQ(StoredDateTime::Encode(newYear + 120 * WallClock::TicksPerMinute, 120), "-8584975396854775808");
    EXPECT_EQ(StoredDateTime::Decode("-8584975396854775808", 0), newYear);
    EXPECT_EQ(StoredDateTime::Decode("-8584975396854775808", -300),
              newYear - 300 * WallClock::TicksPerMinute);
}

TEST(StoredDateTime, RoundTripsWhileTheOffsetStays) {
    const int64_t moments[] = {
        0, // the first tick of year 1: east of Greenwich its UTC moment is before the calendar
        WallClock::Ticks(1, 1, 1, 3, 15),
        WallClock::Ticks(1970, 1, 1),
        WallClock::Ticks(2024, 2, 29, 23, 59, 59) + 1234567,
        WallClock::Ticks(2038, 1, 19, 3, 14, 8),
        WallClock::MaxTicks, // west of Greenwich its UTC moment is past the calendar's end
    };
    const int32_t offsets[] = {0, 60, -300, 330, 345, 840, -720, -570};
    for (int64_t moment : moments) {
        for (int32_t offset : offsets) {
            SCOPED_TRACE(testing::Message() << WallClock::Format(moment) << " at offset " << offset);
            std::string text = StoredDateTime::Encode(moment, offset);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text[0], '-');
            EXPECT_EQ(StoredDateTime::Decode(text, offset), moment);
        }
    }
}

TEST(StoredDateTime, BeforeTheCalendarBeganInUtc) {
    // 00:30 on 1 January of year 1 at UTC+1 is 23:30 the day before in UTC: kept as 2^62 minus half
    // an hour, with the local mark.
    int64_t local = 30 * WallClock::TicksPerMinute;
    int64_t expected = static_cast<int64_t>((uint64_t{1} << 63) | ((uint64_t{1} << 62) - 30 * 600000000ull));
    EXPECT_EQ(StoredDateTime::Encode(local, 60), std::to_string(expected));
    EXPECT_EQ(StoredDateTime::Decode(std::to_string(expected), 60), local);
    // Read back by a clock at UTC the moment falls before the calendar: no date.
    EXPECT_EQ(StoredDateTime::Decode(std::to_string(expected), 0), std::nullopt);
}

TEST(StoredDateTime, UnreadableTextsAreNoDate) {
    const std::string texts[] = {
        "",
        " ",
        "abc",
        "-",
        "+8584975396854775808",
        " -8584975396854775808",
        "-8584975396854775808 ",
        "-8584975396854775808x",
        "-85849753968547.75808",
        "0x10",
        "9223372036854775808",  // one past the largest 64-bit value
        "-9223372036854775809", // one below the smallest
        "99999999999999999999999",
        std::string("-8584975396854775808\0", 21),
        "4611686018427387903",  // low 62 bits all set: one tick before the calendar began
        "-6067992196854775808", // bit 63 and a moment past 9999-12-31 (MaxTicks + 24 h + 1)
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StoredDateTime::Decode(text, 0), std::nullopt);
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    EXPECT_EQ(StoredDateTime::Encode(-1, 0), "");
    EXPECT_EQ(StoredDateTime::Encode(WallClock::MaxTicks + 1, 0), "");
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}

TEST(StoredDateTime, SavedThroughTheWallClock) {
    game::testing::RecordingStore store;
    int64_t evening = WallClock::Ticks(2024, 3, 30, 21, 0);
    WallClock::SetFixed(evening, 60);
    engine::PlayerPrefs::SetString(game::SavedKeys::sysString, StoredDateTime::EncodeNow());
    WallClock::Advance(WallClock::TicksPerDay * 3 / 2);
    EXPECT_EQ(game::SavedState::ReadDate(game::SavedKeys::sysString), evening);

    // After a change of offset the same instant reads back in the new local time.
    WallClock::SetFixed(evening, 120);
    EXPECT_EQ(game::SavedState::ReadDate(game::SavedKeys::sysString),
              evening + 60 * WallClock::TicksPerMinute);
    game::SavedState::WriteDate(game::SavedKeys::sysString, evening);
    EXPECT_EQ(game::SavedState::ReadDate(game::SavedKeys::sysString), evening);
    WallClock::UseSystemClock();
}
