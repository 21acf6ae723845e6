/*
 * Builds the names that saved values are stored under: a table of plain keys with their types, and
 * composite keys joined from a fixed prefix, an index and, for upgrades, a property name. The
 * builders check the index first, and a bad one becomes a logged warning and an empty string
 * rather than a key for an item that does not exist. The store itself is neither read nor written
 * here.
 */
#include "game/state/SavedKeys.h"

#include "engine/core/Log.h"

namespace game {

const std::array<SavedKeys::Plain, 24>& SavedKeys::PlainKeys() {
    using engine::StoredType;
    // Built once, on the first call, then shared by reference. A new key needs the count raised
    // here and in the header: a count larger than the list would leave trailing entries with a
    // null name.
    static const std::array<Plain, 24> keys = {{
        {FirstTime, StoredType::Int},      {PlayerName, StoredType::Text},     {Training, StoredType::Int},
        {LevelCompleted, StoredType::Int}, {CurrentLevel, StoredType::Int},    {TotalScores, StoredType::Int},
        {HeadShot, StoredType::Int},       {Kills, StoredType::Int},           {TotalCash, StoredType::Int},
        {TotalJems, StoredType::Int},      {Sniper, StoredType::Int},          {SniperZoom, StoredType::Int},
        {Sound, StoredType::Float},        {Senstivity, StoredType::Float},    {Graphics, StoredType::Int},
        {Controls, StoredType::Int},       {Accelerometer, StoredType::Int},   {gyro, StoredType::Int},
        {Gesture, StoredType::Int},        {PrivacyAccepted, StoredType::Int}, {oneTimeTime, StoredType::Int},
        {sysString, StoredType::Text},     {totalRewardGet, StoredType::Int},  {Gotit, StoredType::Int},
    }};
    return keys;
}

const char* SavedKeys::PropertyName(RifleProperty property) {
    switch (property) {
    case RifleProperty::Stablity:
        return "Stablity";
    case RifleProperty::Ammo:
        return "Ammo";
    case RifleProperty::KickBack:
        return "KickBack";
    case RifleProperty::ReloadTime:
        return "ReloadTime";
    }
    return "";
}

std::string SavedKeys::RifleOwnedKey(int rifle) {
    // With RifleCount 8, rifle 7 gives "BuyedSniper7", while 8 and -1 both end here.
    if (!IsRifle(rifle)) {
        engine::Log::Warning(engine::Str("Saved state: no rifle ", rifle, ", ownership key skipped"));
        return {};
    }
    return "BuyedSniper" + std::to_string(rifle);
}

std::string SavedKeys::ScopeOwnedKey(int scope) {
    if (!IsScope(scope)) {
        engine::Log::Warning(engine::Str("Saved state: no scope ", scope, ", ownership key skipped"));
        return {};
    }
    return "BuyedSniperZoom" + std::to_string(scope);
}

std::string SavedKeys::RifleUpgradeKey(int rifle, RifleProperty property) {
    if (!IsRifle(rifle)) {
        engine::Log::Warning(engine::Str("Saved state: no rifle ", rifle, ", upgrade key skipped"));
        return {};
    }
    return "Sniper" + std::to_string(rifle) + PropertyName(property);
}

} // namespace game
