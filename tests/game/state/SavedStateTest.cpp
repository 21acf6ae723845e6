/*
 * Checks the spelling of the saved keys, the defaults written on a first run, and the counters
 * that add to a stored number. Most tests build a RecordingStore, act through PlayerPrefs or
 * SavedState, and compare the recorded writes, whose order counts, with an expected list. Setup
 * writes are recorded too, so a test clears the list before the step it measures. The last test
 * swaps in a real store on disk and must uninstall it before that store is destroyed.
 */
#include "game/state/SavedState.h"
#include "game/state/SavedKeys.h"
#include "tests/game/state/RecordingStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

using engine::PlayerPrefs;
using engine::StoredType;
using game::RifleProperty;
using game::SavedKeys;
using game::SavedState;
using game::testing::RecordingStore;

namespace {
// Keeps expected complaints off the console for the length of a scope. The destructor also runs
// when an ASSERT leaves the test early. It sets the level to Info, not to whatever was in force
// before.
struct QuietLog {
    QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    ~QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }
};
} // namespace

// The literals on the right are the names under which players' data is already stored, so renaming
// a constant's text would orphan saved values. The rows must stand in the same order as
// PlainKeys(), because the loop compares the two by index.
TEST(SavedKeys, SpellingsAreTheStoredOnes) {
    const std::pair<const char*, const char*> keys[] = {
        {SavedKeys::FirstTime, "FirstTime"},
        {SavedKeys::PlayerName, "PlayerName"},
        {SavedKeys::Training, "Training"},
        {SavedKeys::LevelCompleted, "LevelCompleted"},
        {SavedKeys::CurrentLevel, "CurrentLevel"},
        {SavedKeys::TotalScores, "TotalScores"},
        {SavedKeys::HeadShot, "HeadShot"},
        {SavedKeys::Kills, "Kills"},
        {SavedKeys::TotalCash, "TotalCash"},
        {SavedKeys::TotalJems, "TotalJems"},
        {SavedKeys::Sniper, "Sniper"},
        {SavedKeys::SniperZoom, "SniperZoom"},
        {SavedKeys::Sound, "Sound"},
        {SavedKeys::Senstivity, "Senstivity"},
        {SavedKeys::Graphics, "Graphics"},
        {SavedKeys::Controls, "Controls"},
        {SavedKeys::Accelerometer, "Accelerometer"},
        {SavedKeys::gyro, "gyro"},
        {SavedKeys::Gesture, "Gesture"},
        {SavedKeys::PrivacyAccepted, "PrivacyAccepted"},
        {SavedKeys::oneTimeTime, "oneTimeTime"},
        {SavedKeys::sysString, "sysString"},
        {SavedKeys::totalRewardGet, "totalRewardGet"},
        {SavedKeys::Gotit, "Gotit"},
    };
    // This has to be fatal: the loop below indexes PlainKeys() by the table's length and would
    // read past its end if the list were shorter.
    ASSERT_EQ(std::size(keys), SavedKeys::PlainKeys().size());
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_STREQ(keys[i].first, keys[i].second);
        EXPECT_STREQ(SavedKeys::PlainKeys()[i].name, keys[i].second);
    }
    for (const auto& key : SavedKeys::PlainKeys()) {
        // Two keys hold text and two hold floats; every other plain key must be declared an
        // integer, so a new key of another type has to be added to these conditions.
        bool text = std::string(key.name) == "PlayerName" || std::string(key.name) == "sysString";
        bool real = std::string(key.name) == "Sound" || std::string(key.name) == "Senstivity";
        EXPECT_EQ(key.type, text ? StoredType::Text : real ? StoredType::Float : StoredType::Int) << key.name;
    }
}

// Rifle indexes run from 0 to 7 and scope indexes from 0 to 3. The rows take both ends of each
// range and the first index beyond them, where the builder returns an empty string instead of a
// key.
TEST(SavedKeys, CompositeKeys) {
    QuietLog quiet;
    struct Case {
        std::string built;
        const char* expected;
    };
    const Case cases[] = {
        {SavedKeys::RifleOwnedKey(0), "BuyedSniper0"},
        {SavedKeys::RifleOwnedKey(7), "BuyedSniper7"},
        {SavedKeys::ScopeOwnedKey(0), "BuyedSniperZoom0"},
        {SavedKeys::ScopeOwnedKey(3), "BuyedSniperZoom3"},
        {SavedKeys::RifleUpgradeKey(3, RifleProperty::Ammo), "Sniper3Ammo"},
        {SavedKeys::RifleUpgradeKey(1, RifleProperty::Stablity), "Sniper1Stablity"},
        {SavedKeys::RifleUpgradeKey(0, RifleProperty::KickBack), "Sniper0KickBack"},
        {SavedKeys::RifleUpgradeKey(7, RifleProperty::ReloadTime), "Sniper7ReloadTime"},
        // Indexes out of range give no key at all.
        {SavedKeys::RifleOwnedKey(-1), ""},
        {SavedKeys::RifleOwnedKey(8), ""},
        {SavedKeys::ScopeOwnedKey(4), ""},
        {SavedKeys::ScopeOwnedKey(-2), ""},
        {SavedKeys::RifleUpgradeKey(8, RifleProperty::Ammo), ""},
        {SavedKeys::RifleUpgradeKey(-1, RifleProperty::Ammo), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);

    // ... so a step with a bad index writes nothing and reads zero.
    RecordingStore store;
    // Index 9 is past the last rifle, so the key is empty and the write must not reach the store.
    PlayerPrefs::SetInt(SavedKeys::RifleOwnedKey(9), 1);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::RifleUpgradeKey(12, RifleProperty::Ammo)), 0);
}

namespace {
// Builds the full list of first-run writes in the order they must happen: six settings and
// ownership flags, then four upgrade levels for each of rifles 1 to 7, which makes 6 + 7 * 4 = 34
// entries. Values are compared as text, so a float 1 is "1".
std::vector<RecordingStore::Write> ExpectedDefaults() {
    std::vector<RecordingStore::Write> w = {
        {"Sound", StoredType::Float, "1"},      {"Graphics", StoredType::Int, "2"},
        {"Controls", StoredType::Int, "1"},     {"Senstivity", StoredType::Float, "0.3"},
        {"BuyedSniper0", StoredType::Int, "1"}, {"BuyedSniperZoom0", StoredType::Int, "1"},
    };
    // Each upgrade level equals the rifle's own number, so Sniper3Ammo is 3. The rifle is the
    // outer loop and the property the inner one; swapping them would change the expected order.
    for (int n = 1; n <= 7; ++n)
        for (const char* property : {"Stablity", "Ammo", "KickBack", "ReloadTime"})
            w.push_back({"Sniper" + std::to_string(n) + property, StoredType::Int, std::to_string(n)});
    return w;
}
} // namespace

TEST(FirstRunDefaults, WrittenInOrderWhileNoNameIsSaved) {
    RecordingStore store;
    EXPECT_TRUE(SavedState::WriteFirstRunDefaults());
    EXPECT_EQ(store.writes, ExpectedDefaults());
    // Searching backwards from position 0 finds the prefix only at the very start of the key.
    // BuyedSniper0 therefore passes, while an upgrade key of rifle 0 would fail.
    for (const auto& w : store.writes)
        EXPECT_NE(w.key.rfind("Sniper0", 0), 0u) << w.key;
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper0Ammo"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper3Ammo"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Senstivity"), 0.3f);

    // A second menu start before a name is saved puts a changed setting back.
    PlayerPrefs::SetFloat("Sound", 0.4f);
    // Drops the first run's writes and the changed Sound, so that the comparison below sees the
    // second run alone.
    store.writes.clear();
    EXPECT_TRUE(SavedState::WriteFirstRunDefaults());
    EXPECT_EQ(store.writes, ExpectedDefaults());
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 1.0f);
}

TEST(FirstRunDefaults, NothingOnceANameIsSaved) {
    RecordingStore store;
    // A nonzero FirstTime is what holds the defaults back here; no PlayerName is written.
    PlayerPrefs::SetInt("FirstTime", 1);
    PlayerPrefs::SetFloat("Sound", 0.4f);
    // The two setup writes above were recorded as well and would make the check for an empty list
    // fail.
    store.writes.clear();
    EXPECT_FALSE(SavedState::WriteFirstRunDefaults());
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 0.4f);
}

// Add reads the counter, adds the amount and stores the sum with a single write. The sum saturates
// at the ends of the 32-bit range instead of wrapping: max - 5 plus 10 gives max, and min + 5
// minus 10 gives min. Where the true sum fits, as with max plus min, it is exact: -1.
TEST(SavedState, CountersAreReadModifyWrite) {
    QuietLog quiet;
    RecordingStore store;
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t start;
        int32_t amount;
        int32_t result;
    };
    const Case cases[] = {
        {0, 500, 500},      {1200, -1000, 200},  {100, -300, -200}, // nothing is clamped at zero
        {max - 5, 10, max}, {min + 5, -10, min}, {max, min, -1},
    };
    // A counter without a range of its own (the balances read as 0 and up: see StoredRangesTest).
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("Counter", c.start);
        // Forgets the write that set the starting value, so the one write counted below is the one
        // made by Add.
        store.writes.clear();
        EXPECT_EQ(SavedState::Add("Counter", c.amount), c.result);
        ASSERT_EQ(store.writes.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetInt("Counter"), c.result);
    }
    // A missing counter starts from zero.
    EXPECT_EQ(SavedState::Add("Kills", 1), 1);
    EXPECT_EQ(SavedState::Add("Kills", 1), 2);
}

// A fresh install through the real store: every key reads as its type's zero.
TEST(SavedState, FreshStoreReadsZeros) {
    // The six X characters are a template that mkdtemp overwrites in place, so the string must be
    // writable and afterwards holds the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "sniper-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    {
        std::string error;
        auto store = engine::KeyValueStore::Open(folder + "/store.db", "game", error);
        ASSERT_NE(store, nullptr) << error;
        // PlayerPrefs gets a plain pointer while the local variable keeps ownership, so the store
        // has to outlive the installation.
        PlayerPrefs::Install(store.get());
        // Every key is read as all three types, whatever its declared type, and a missing key must
        // give the zero of the type asked for.
        for (const auto& key : SavedKeys::PlainKeys()) {
            EXPECT_EQ(PlayerPrefs::GetInt(key.name), 0) << key.name;
            EXPECT_EQ(PlayerPrefs::GetFloat(key.name), 0.0f) << key.name;
            EXPECT_EQ(PlayerPrefs::GetString(key.name), "") << key.name;
        }
        for (int rifle = 0; rifle < SavedKeys::RifleCount; ++rifle) {
            EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::RifleOwnedKey(rifle)), 0);
            for (RifleProperty p : SavedKeys::RifleProperties)
                EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::RifleUpgradeKey(rifle, p)), 0);
        }
        // A missing date reads as empty text, which has to come back as no date and not as the
        // first day of the calendar.
        EXPECT_FALSE(SavedState::ReadDate(SavedKeys::sysString).has_value());
        // The defaults then land in the file with their types.
        EXPECT_TRUE(SavedState::WriteFirstRunDefaults());
        // Equal counts show that the reads above created no entries and that no two defaults share
        // a key.
        EXPECT_EQ(store->All().size(), ExpectedDefaults().size());
        EXPECT_EQ(PlayerPrefs::GetFloat("Senstivity"), 0.3f);
        EXPECT_EQ(PlayerPrefs::GetInt("Senstivity"), 0);
        // Must come before the closing brace, which destroys the store that PlayerPrefs still
        // points to.
        PlayerPrefs::Install(nullptr);
    }
    // Runs after the block so that the store is gone before its folder is deleted.
    std::filesystem::remove_all(folder);
}
