// Stored numbers outside their fields' ranges, as every reader of the game sees them, and names as
// the menu shows them.
#include "game/state/SavedState.h"
#include "game/state/StoredRanges.h"
#include "tests/game/state/RecordingStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::PlayerPrefs;
using game::SavedState;
using game::testing::RecordingStore;

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One row: the number handed to SetInt under the key, and the number GetInt must give back for it.
struct IntCase {
    const char* key;
    int32_t stored;
    int32_t read;
};
} // namespace

// A number outside its key's range reads as the nearest end of that range: LevelCompleted 25 gives
// 20, Training 5 gives 1 and Sniper1KickBack 50 gives 7. Keys are matched whole, so Sniper8Ammo,
// with no rifle 8, and Sniper3Ammunition, with no such property, have no range and pass through
// unchanged.
TEST(StoredRanges, EveryReadOfAnIntegerKeyLiesInItsRange) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    RecordingStore store;
    const IntCase cases[] = {
        {"TotalCash", -500, 0},       {"TotalCash", kMin, 0},         {"TotalCash", kMax, kMax},
        {"TotalJems", -1, 0},         {"TotalScores", kMin, 0},       {"HeadShot", -3, 0},
        {"Kills", -3, 0},             {"LevelCompleted", -7, 0},      {"LevelCompleted", 25, 20},
        {"LevelCompleted", 20, 20},   {"Training", 5, 1},             {"totalRewardGet", kMax, 7},
        {"totalRewardGet", -1, 0},    {"Gotit", kMin, 0},             {"Gotit", 7, 7},
        {"Sniper3Ammo", -5, 0},       {"Sniper6Stablity", 7, 7},      {"Sniper1KickBack", 50, 7},
        {"Sniper0ReloadTime", kMin, 0},
        // Indexes and flags are their readers' to check: they pass as stored.
        {"Sniper", 9, 9},             {"SniperZoom", -2, -2},         {"CurrentLevel", 40, 40},
        {"FirstTime", 2, 2},          {"Sniper8Ammo", -5, -5},        {"Sniper3Ammunition", -5, -5},
    };
    // The rows share one store, and each writes its key just before reading it, so repeated keys
    // do not disturb one another.
    for (const IntCase& c : cases) {
        PlayerPrefs::SetInt(c.key, c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.read) << c.key << " = " << c.stored;
    }
    // A counter taken from a damaged balance starts from the clamped value.
    PlayerPrefs::SetInt("TotalCash", -2000);
    // The sum is 0 + 300, not -2000 + 300, because Add reads through the same clamp.
    EXPECT_EQ(SavedState::Add("TotalCash", 300), 300);
}

TEST(StoredRanges, SettingsReadInsideZeroToOne) {
    RecordingStore store;
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities go to the end they point at. NaN needs its own treatment, since every ordered
    // comparison with it is false and it could slip through a plain range check; it reads as 0.
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {inf, 1.0f}, {-inf, 0.0f}, {std::nanf(""), 0.0f}};
    for (const char* key : {"Sound", "Senstivity"})
        for (const auto& [stored, read] : cases) {
            PlayerPrefs::SetFloat(key, stored);
            EXPECT_EQ(PlayerPrefs::GetFloat(key), read) << key << " = " << stored;
        }
}

TEST(StoredRanges, AValueOutOfRangeIsSaidOncePerKey) {
    RecordingStore store;
    int lines = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) {
        // Only the line about this key and value counts, so other log output cannot upset the
        // total.
        if (l.find("'Kills' holds -9") != std::string_view::npos) ++lines;
    });
    PlayerPrefs::SetInt("Kills", -9);
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_EQ(PlayerPrefs::GetInt("Kills"), 0);
    // The sink holds a reference to the local counter, so it must be gone before the test returns.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(lines, 1);
}

// The limit is 16 characters, not bytes: seventeen euro signs of three bytes each are cut to
// sixteen, or 48 bytes, with no character split. Only the control byte of an escape sequence is
// removed, so its printable tail "[2J" remains.
TEST(SavedState, NamesAreShownWithoutControlsAndCutToTheFieldsLength) {
    // The literal with b and c is split because a hex escape swallows all hex digits that follow
    // it. The row of zero bytes passes its length, as a plain literal would end at the first zero.
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},
        {"An\nn\t\r\x1b[2J", "Ann[2J"},
        {"Zo\xc3\xab \xe2\x80\xa8line", "Zo\xc3\xab line"},  // U+2028 breaks a line
        {"a\xc2\x85" "b\x7f" "c", "abc"},                      // NEL (C1) and DEL
        {"bad\xff\xc3utf", "badutf"},                           // stray bytes dropped
        {"\xc0\xafover", "over"},                               // an overlong slash
        {std::string(1 << 20, 'W'), std::string(16, 'W')},     // 1 MB
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"}, // 16 of 17 euros
        {std::string("\0\0", 2), ""},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(SavedState::ShownName(stored), shown);
}
