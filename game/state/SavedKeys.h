#pragma once
#include "engine/platform/KeyValueStore.h"

#include <array>
#include <string>

namespace game {

/// The four upgradeable properties of a rifle, in the order the first-run defaults write them.
enum class RifleProperty { Stablity, Ammo, KickBack, ReloadTime };

/// The keys of the saved game state, spelled exactly as they are stored (the misspellings are
/// part of the stored format), and the builders of the three composite key families.
///
/// Types: every key is an integer except "PlayerName" and "sysString" (text) and "Sound" and
/// "Senstivity" (float). A missing key reads as 0, 0.0 or "".
struct SavedKeys {
    // Progress
    static constexpr const char* FirstTime = "FirstTime";           ///< 1 once a name was saved
    static constexpr const char* PlayerName = "PlayerName";         ///< text, never empty when saved
    static constexpr const char* Training = "Training";             ///< 1 once training was completed
    static constexpr const char* LevelCompleted = "LevelCompleted"; ///< missions completed in order, 0-20
    static constexpr const char* CurrentLevel = "CurrentLevel"; ///< mission index 0-19 the next scene uses
    static constexpr const char* TotalScores = "TotalScores";   ///< lifetime score
    static constexpr const char* HeadShot = "HeadShot";         ///< lifetime head hits
    static constexpr const char* Kills = "Kills";               ///< lifetime kills in the mission scene
    // Currency
    static constexpr const char* TotalCash = "TotalCash"; ///< cash balance
    static constexpr const char* TotalJems = "TotalJems"; ///< gem balance
    // Loadout
    static constexpr const char* Sniper = "Sniper";         ///< selected rifle 0-7
    static constexpr const char* SniperZoom = "SniperZoom"; ///< selected scope 0-3
    // Settings
    static constexpr const char* Sound = "Sound";                     ///< float master volume 0.0-1.0
    static constexpr const char* Senstivity = "Senstivity";           ///< float look sensitivity
    static constexpr const char* Graphics = "Graphics";               ///< quality level
    static constexpr const char* Controls = "Controls";               ///< 1 right-hand HUD, else left-hand
    static constexpr const char* Accelerometer = "Accelerometer";     ///< 1 = aim by tilting
    static constexpr const char* gyro = "gyro";                       ///< 1 = aim by the gyroscope
    static constexpr const char* Gesture = "Gesture";                 ///< 1 = pinch zoom
    static constexpr const char* PrivacyAccepted = "PrivacyAccepted"; ///< 1 once accepted
    // Timed rewards
    static constexpr const char* oneTimeTime = "oneTimeTime";       ///< 1 once the reward clock started
    static constexpr const char* sysString = "sysString";           ///< text, a StoredDateTime
    static constexpr const char* totalRewardGet = "totalRewardGet"; ///< reward steps unlocked, 0-7
    static constexpr const char* Gotit = "Gotit";                   ///< 1-based last reward collected

    /// One plain (non-composite) key and the type it is always stored with.
    struct Plain {
        const char* name;
        engine::StoredType type;
    };
    /// Every plain key above, in the order listed.
    static const std::array<Plain, 24>& PlainKeys();

    static constexpr int RifleCount = 8;
    /// The highest "LevelCompleted" (every mission of the mission scene done).
    static constexpr int HighestLevelCompleted = 20;
    /// The timed-reward steps: "totalRewardGet" and "Gotit" run from 0 to this.
    static constexpr int TimedRewardSteps = 7;
    /// The highest upgrade level of a property (rifle 6's, raised once from 6).
    static constexpr int HighestUpgradeLevel = 7;
    static constexpr int ScopeCount = 4;
    static constexpr std::array<RifleProperty, 4> RifleProperties = {
        RifleProperty::Stablity, RifleProperty::Ammo, RifleProperty::KickBack, RifleProperty::ReloadTime};

    static bool IsRifle(int rifle) { return rifle >= 0 && rifle < RifleCount; }
    static bool IsScope(int scope) { return scope >= 0 && scope < ScopeCount; }

    /// "Stablity", "Ammo", "KickBack" or "ReloadTime".
    static const char* PropertyName(RifleProperty property);

    /// The composite keys: "BuyedSniper3", "BuyedSniperZoom0", "Sniper3Ammo". An index outside
    /// the range (rifles 0-7, scopes 0-3) gives an empty key and a log line; the saved state reads
    /// an empty key as zero and refuses to write it, so a bad index skips its step.
    static std::string RifleOwnedKey(int rifle);
    static std::string ScopeOwnedKey(int scope);
    static std::string RifleUpgradeKey(int rifle, RifleProperty property);
};

} // namespace game
