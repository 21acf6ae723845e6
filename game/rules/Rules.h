#pragma once
#include <array>

/// The game's numbers, in one place: what a mission pays, the badges and what they pay, the timed
/// rewards, the store's offers and the shop's prices, and how many missions there are. The C++ code
/// reads them from here; the scene generator reads the same table from assets/rules.json, which
/// rules_export writes from this file (a test keeps the two equal).
namespace game::rules {

/// The missions of the mission scene, numbered 0 to kMissionCount - 1.
inline constexpr int kMissionCount = 20;
/// Kills that complete the training range.
inline constexpr int kTrainingKills = 5;

// --- a play scene's result ---
/// Score of each kill on the complete panel ("500 * kills").
inline constexpr int kKillScore = 500;
/// Cash of each head shot, paid on top of the score.
inline constexpr int kHeadShotCash = 100;
/// Gems paid the first time a mission is completed.
inline constexpr int kFirstCompletionGems = 2;
/// Cash paid at once for each kill in the endless scene.
inline constexpr int kEndlessKillCash = 100;

// --- badges ---
/// A badge: the missions completed that earn it (0 for the training badge, earned on the range) and
/// what it pays once.
struct Badge {
    int missions;
    int cash;
    int gems;
};
inline constexpr int kBadgeCount = 5;
/// Badge 0 is earned by completing the training; badges 1-4 by the number of missions completed.
inline constexpr std::array<Badge, kBadgeCount> kBadges = {{
    {0, 300, 1},
    {5, 500, 2},
    {10, 800, 3},
    {15, 1000, 3},
    {20, 1500, 4},
}};
/// The badge earned when the count of completed missions reaches `completed`, or -1 for none.
constexpr int BadgeForMissionsCompleted(int completed) {
    for (int i = 1; i < kBadgeCount; ++i)
        if (kBadges[size_t(i)].missions == completed) return i;
    return -1;
}
inline constexpr int kTrainingBadge = 0;

// --- timed rewards ---
/// Cash of each of the seven daily rewards, day 1 to day 7.
inline constexpr std::array<int, 7> kTimedRewardCash = {300, 600, 800, 1000, 1300, 1000, 1500};

// --- the store ---
/// Cash for a rewarded video watched to the end.
inline constexpr int kVideoCash = 500;
/// The gem exchange: kExchangeGems gems for kExchangeCash cash.
inline constexpr int kExchangeGems = 2;
inline constexpr int kExchangeCash = 10000;

// --- the shop ---
/// Price of each rifle 0-7: cash for rifles 0-5, gems for rifles 6 and 7.
inline constexpr std::array<int, 8> kRiflePrices = {0, 1500, 3000, 5000, 8000, 12000, 15, 25};
/// The first rifle sold for gems.
inline constexpr int kFirstGemRifle = 6;
/// Base prices: the scope, then the four upgradeable properties (stability, magazine, kick-back,
/// reload time).
inline constexpr std::array<int, 5> kUpgradeBasePrices = {500, 400, 450, 350, 300};
/// Scope n costs n * (scope base + kScopePriceStep).
inline constexpr int kScopePriceStep = 1000;
/// Each level of a property costs kLevelPriceStep more than the one before.
inline constexpr int kLevelPriceStep = 500;

} // namespace game::rules
