/*
 * Changes saved counters and dates straight through PlayerPrefs, so each call works on the value
 * stored at that moment. Arithmetic is done in 64 bits and stopped at the 32-bit limits before it
 * is narrowed, and dates pass through StoredDateTime's text form in both directions.
 */
#include "game/state/SavedState.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/state/StoredDateTime.h"

#include <limits>

namespace game {
using engine::PlayerPrefs;

int32_t SavedState::Add(const std::string& key, int32_t amount) {
    // Widening one operand makes the whole addition 64-bit: 2147483647 + 1 gives 2147483648 here
    // and is cut back to 2147483647 below, where a 32-bit addition would overflow.
    int64_t sum = int64_t{PlayerPrefs::GetInt(key)} + amount;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    if (sum < lowest || sum > highest) {
        engine::Log::Warning(
            engine::Str("Saved state: '", key, "' would leave the 32-bit range, kept at the limit"));
        sum = sum < lowest ? lowest : highest;
    }
    PlayerPrefs::SetInt(key, static_cast<int32_t>(sum));
    return static_cast<int32_t>(sum);
}

namespace {
int32_t Saturate(int64_t v) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lowest ? lowest : v > highest ? highest : v);
}
} // namespace

int32_t SavedState::Sum(int64_t a, int64_t b) {
    // Callers pass 32-bit values: the 64-bit sum cannot overflow.
    return Saturate(Saturate(a) + int64_t{Saturate(b)});
}

int32_t SavedState::Product(int64_t a, int64_t b) {
    // Both factors are cut to 32 bits first, so the product is at most 2^62 in size and fits:
    // 100000 * 100000 makes 10000000000, which comes back as 2147483647.
    return Saturate(int64_t{Saturate(a)} * int64_t{Saturate(b)});
}

bool SavedState::WriteFirstRunDefaults() {
    // The key is only read here: until other code stores a nonzero value, each call writes the
    // defaults again over what is stored.
    if (PlayerPrefs::GetInt(SavedKeys::FirstTime) != 0) return false;
    PlayerPrefs::SetFloat(SavedKeys::Sound, 1.0f);
    PlayerPrefs::SetInt(SavedKeys::Graphics, 2);
    PlayerPrefs::SetInt(SavedKeys::Controls, 1);
    PlayerPrefs::SetFloat(SavedKeys::Senstivity, 0.3f);
    PlayerPrefs::SetInt(SavedKeys::RifleOwnedKey(0), 1);
    PlayerPrefs::SetInt(SavedKeys::ScopeOwnedKey(0), 1);
    for (int rifle = 1; rifle < SavedKeys::RifleCount; ++rifle)
        for (RifleProperty property : SavedKeys::RifleProperties)
            PlayerPrefs::SetInt(SavedKeys::RifleUpgradeKey(rifle, property), rifle);
    return true;
}

std::optional<int64_t> SavedState::ReadDate(const std::string& key) {
    return StoredDateTime::Decode(PlayerPrefs::GetString(key));
}

void SavedState::WriteDate(const std::string& key, int64_t localTicks) {
    PlayerPrefs::SetString(key, StoredDateTime::Encode(localTicks));
}

} // namespace game
