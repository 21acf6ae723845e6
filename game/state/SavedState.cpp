/*
 * Carries out the compound steps on the saved game state through engine::PlayerPrefs: counters
 * that stop at the 32-bit limits, first-run defaults, name filtering and date keys. Arithmetic
 * runs in 64 bits and is narrowed last, so an excess is caught before a value is written or
 * returned. Names are filtered on reading, which leaves the stored text as it is.
 */
#include "game/state/SavedState.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/state/StoredDateTime.h"

#include <limits>

namespace game {
using engine::PlayerPrefs;

int32_t SavedState::Add(const std::string& key, int32_t amount) {
    // Widening one operand makes the whole addition 64-bit; in 32 bits it would overflow before
    // the check below. With 2147483600 stored and 100 added, the sum is 2147483700 and 2147483647
    // is written.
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
    // Clamping both factors first keeps the product within 2^62, which int64_t can hold.
    // Product(500, 5000000) reaches 2500000000 and returns 2147483647.
    return Saturate(int64_t{Saturate(a)} * int64_t{Saturate(b)});
}

bool SavedState::WriteFirstRunDefaults() {
    // FirstTime is read but not set here, so each call rewrites the defaults until other code
    // makes it nonzero.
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

std::string SavedState::ShownName(std::string_view stored) {
    std::string shown;
    size_t characters = 0;
    for (size_t i = 0; i < stored.size() && characters < kMaxNameCharacters;) {
        const unsigned char lead = static_cast<unsigned char>(stored[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                       : (lead & 0xF8) == 0xF0 ? 4 : 0;
        // Rejects a stray continuation byte (length 0) and a sequence cut off by the end of the
        // text, which the loop below would otherwise read past.
        bool valid = length > 0 && i + length <= stored.size();
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(stored[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 AF decode to 0x2F, below the two-byte minimum of 0x80, so they are refused.
        valid = valid && code >= kLeast[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            // Skipping a single byte lets a valid character that starts inside the rejected
            // sequence still be found.
            ++i;
            continue;
        }
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
        // Dropped control characters do not count towards the limit.
        if (!control) {
            shown.append(stored.substr(i, length));
            ++characters;
        }
        i += length;
    }
    return shown;
}

std::string SavedState::PlayerName() {
    return ShownName(PlayerPrefs::GetString(SavedKeys::PlayerName));
}

std::optional<int64_t> SavedState::ReadDate(const std::string& key) {
    return StoredDateTime::Decode(PlayerPrefs::GetString(key));
}

void SavedState::WriteDate(const std::string& key, int64_t localTicks) {
    PlayerPrefs::SetString(key, StoredDateTime::Encode(localTicks));
}

} // namespace game
