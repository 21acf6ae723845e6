#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// The range each saved number may hold, applied to every read through engine::PlayerPrefs (the
/// game installs it at start-up, before any scene runs). A value outside its field's range (a
/// damaged or hand-edited store) reads as the nearest value inside it and the log says so once per
/// key; nothing is written back until the game writes the key itself.
///
///   balances and lifetime counters ("TotalCash", "TotalJems", "TotalScores", "HeadShot", "Kills")
///       0 and up: a negative balance reads as 0, so it can neither be spent nor shown;
///   "LevelCompleted" 0-20, "Training" 0-1, "totalRewardGet" and "Gotit" 0-7;
///   the rifles' upgrade levels 0-7;
///   "Sound" and "Senstivity" 0.0-1.0.
///
/// Keys used as list indexes or flags ("Sniper", "SniperZoom", "CurrentLevel", "Controls", the
/// ownership keys ...) are checked by their readers, which skip a value they cannot use: moving
/// such a value to the nearest one would select a rifle the player does not own.
class StoredRanges {
public:
    struct Range {
        int32_t lowest;
        int32_t highest;
    };
    /// The range of an integer key, or none when any value is allowed.
    static std::optional<Range> IntRange(const std::string& key);
    /// The stored value moved into its key's range.
    static int32_t Int(const std::string& key, int32_t stored);
    static float Float(const std::string& key, float stored);
    /// Installs the ranges for engine::PlayerPrefs (done once at start-up by the game itself).
    static void Install();
};

} // namespace game
