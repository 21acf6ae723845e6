#pragma once
#include "game/state/SavedKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Operations on the saved game state that are more than one read or write. Values are read and
/// written at the moment of use through engine::PlayerPrefs; nothing is cached here.
class SavedState {
public:
    /// Adds `amount` (negative to take away) to an integer counter ("TotalCash", "Kills", an upgrade
    /// level ...) in one read-modify-write and returns the value written. No range is imposed; a
    /// sum beyond the 32-bit range stops at the limit (logged) instead of wrapping.
    static int32_t Add(const std::string& key, int32_t amount);

    /// a + b and a * b stopped at the 32-bit limits instead of wrapping: what the game shows and
    /// saves from counts ("500 * kills", "gems + 2", "mission + 1") never turns negative.
    static int32_t Sum(int64_t a, int64_t b);
    static int32_t Product(int64_t a, int64_t b);

    /// The first-run defaults, written when the menu starts while "FirstTime" reads 0: "Sound" 1.0,
    /// "Graphics" 2, "Controls" 1, "Senstivity" 0.3, "BuyedSniper0" 1, "BuyedSniperZoom0" 1, then for
    /// rifles 1-7 the four upgrade levels (Stablity, Ammo, KickBack, ReloadTime) set to the rifle's
    /// number. Rifle 0's upgrades are left alone. Any other "FirstTime" value writes nothing.
    /// Returns whether the defaults were written.
    static bool WriteFirstRunDefaults();

    /// The most characters of a player name the game keeps and shows (the name field's limit).
    static constexpr size_t kMaxNameCharacters = 16;
    /// A name as the game shows it: control characters (C0, DEL, C1) and bytes that are not UTF-8
    /// dropped, then cut to kMaxNameCharacters characters, so a damaged "PlayerName" can neither
    /// break a line nor run over the readouts beside it.
    static std::string ShownName(std::string_view stored);
    /// "PlayerName" as shown.
    static std::string PlayerName();

    /// A stored date-time key as a local moment, decoded with the wall clock's current offset; no
    /// date when the key is missing or unreadable.
    static std::optional<int64_t> ReadDate(const std::string& key);
    /// Stores a local moment with the wall clock's current offset.
    static void WriteDate(const std::string& key, int64_t localTicks);
};

} // namespace game
