/*
 * Moves saved numbers that lie outside their range to the nearest limit as they are read. Static
 * initialisation hands engine::PlayerPrefs two small functions, which pass a key and its stored
 * value on to StoredRanges::Int or StoredRanges::Float. These return a fitting value unchanged,
 * and otherwise return the limit and report it through Tell. Keys without a range pass through
 * untouched, and nothing here writes to the store.
 */
#include "game/state/StoredRanges.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Named {
    const char* key;
    StoredRanges::Range range;
};

// Zero lies inside each of these ranges, so a missing key, which reads as 0, is not reported as
// damaged.
constexpr Named kIntRanges[] = {
    {SavedKeys::TotalCash, {0, kMax}},
    {SavedKeys::TotalJems, {0, kMax}},
    {SavedKeys::TotalScores, {0, kMax}},
    {SavedKeys::HeadShot, {0, kMax}},
    {SavedKeys::Kills, {0, kMax}},
    {SavedKeys::LevelCompleted, {0, SavedKeys::HighestLevelCompleted}},
    {SavedKeys::Training, {0, 1}},
    {SavedKeys::totalRewardGet, {0, SavedKeys::TimedRewardSteps}},
    {SavedKeys::Gotit, {0, SavedKeys::TimedRewardSteps}},
};

// An upgrade key is "Sniper", one digit 0-7 and a property name.
bool IsUpgradeKey(const std::string& key) {
    // The length test comes first so that key[6] and the character after it exist. "Sniper" is too
    // short and "SniperZoom" has no digit, so neither gets a range; "Sniper3Ammo" leaves "Ammo" to
    // compare.
    if (key.size() < 8 || key.compare(0, 6, "Sniper") != 0 || key[6] < '0' || key[6] > '7') return false;
    const char* rest = key.c_str() + 7;
    for (RifleProperty property : SavedKeys::RifleProperties)
        if (std::strcmp(rest, SavedKeys::PropertyName(property)) == 0) return true;
    return false;
}

// Said once per key and process: the readers of a key run every frame.
void Tell(const std::string& key, const std::string& stored, const std::string& read) {
    // Being local to the function, the set is built on first use, even when a read happens during
    // static initialisation.
    static std::set<std::string> told;
    if (!told.insert(key).second) return;
    engine::Log::Warning(engine::Str("Saved state: '", key, "' holds ", stored, ", outside its range; it reads as ",
                                     read));
}

int32_t ClampInt(const std::string& key, int32_t stored) {
    return StoredRanges::Int(key, stored);
}
float ClampFloat(const std::string& key, float stored) {
    return StoredRanges::Float(key, stored);
}

// The game installs its ranges before anything reads the store: every program that links the game
// gets them, as the components register themselves.
const bool kInstalled = (StoredRanges::Install(), true);

} // namespace

std::optional<StoredRanges::Range> StoredRanges::IntRange(const std::string& key) {
    for (const Named& n : kIntRanges)
        if (key == n.key) return n.range;
    if (IsUpgradeKey(key)) return Range{0, SavedKeys::HighestUpgradeLevel};
    return std::nullopt;
}

int32_t StoredRanges::Int(const std::string& key, int32_t stored) {
    std::optional<Range> range = IntRange(key);
    if (!range || (stored >= range->lowest && stored <= range->highest)) return stored;
    // A "LevelCompleted" of 25 reads as 20, and a "TotalCash" of -50 reads as 0.
    const int32_t read = stored < range->lowest ? range->lowest : range->highest;
    Tell(key, std::to_string(stored), std::to_string(read));
    return read;
}

float StoredRanges::Float(const std::string& key, float stored) {
    if (key != SavedKeys::Sound && key != SavedKeys::Senstivity) return stored;
    if (stored >= 0.0f && stored <= 1.0f) return stored;
    // NaN fails both comparisons above and would fall through to 1.0 without its own test; it
    // reads as 0.0, while 1.5 reads as 1.0.
    const float read = std::isnan(stored) || stored < 0.0f ? 0.0f : 1.0f;
    Tell(key, engine::Str(stored), engine::Str(read));
    return read;
}

void StoredRanges::Install() {
    (void)kInstalled;
    engine::PlayerPrefs::SetReadLimits({&ClampInt, &ClampFloat});
}

} // namespace game
