#include "game/rules/Payouts.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/rules/Rules.h"
#include "game/state/SavedState.h"

namespace game::rules {

// The stored format's ranges (game/state) follow the rules.
static_assert(SavedKeys::HighestLevelCompleted == kMissionCount);
static_assert(SavedKeys::TimedRewardSteps == int(kTimedRewardCash.size()));

using engine::PlayerPrefs;

namespace {
void AddBadge(int badge) {
    const Badge& b = kBadges[size_t(badge)];
    SavedState::Add(SavedKeys::TotalCash, b.cash);
    SavedState::Add(SavedKeys::TotalJems, b.gems);
}
} // namespace

namespace {
MissionPayout PayMissionOnce(const MissionResult& result) {
    MissionPayout pay;
    engine::StoreTransaction save;
    SavedState::Add(SavedKeys::HeadShot, result.headShots);
    // Counts and sums stop at the 32-bit limit rather than wrap, as the saved counters do.
    pay.score = SavedState::Product(kKillScore, result.kills);
    SavedState::Add(SavedKeys::TotalScores, pay.score);
    pay.cash = SavedState::Sum(pay.score, SavedState::Product(kHeadShotCash, result.headShots));
    SavedState::Add(SavedKeys::TotalCash, pay.cash);
    if (result.counts && PlayerPrefs::GetInt(SavedKeys::LevelCompleted) <= result.mission) {
        PlayerPrefs::SetInt(SavedKeys::LevelCompleted, SavedState::Sum(result.mission, 1));
        pay.firstCompletion = true;
        pay.gemsBefore = PlayerPrefs::GetInt(SavedKeys::TotalJems);
        pay.gemsAfter = SavedState::Add(SavedKeys::TotalJems, kFirstCompletionGems);
        pay.badge = BadgeForMissionsCompleted(PlayerPrefs::GetInt(SavedKeys::LevelCompleted));
        if (pay.badge > 0) AddBadge(pay.badge);
    }
    pay.saved = save.Commit();
    return pay;
}
} // namespace

MissionPayout PayMission(const MissionResult& result) {
    // A failed transaction left nothing behind, so it is tried once more; a retry that saves takes
    // back the failure of the first attempt.
    const int unsavedBefore = PlayerPrefs::UnsavedWrites();
    MissionPayout pay = PayMissionOnce(result);
    if (pay.saved || !PlayerPrefs::Installed()) return pay;
    engine::Log::Warning("Saved state: the mission result was not saved; trying once more");
    pay = PayMissionOnce(result);
    if (pay.saved) PlayerPrefs::RestoreUnsaved(unsavedBefore);
    return pay;
}

bool PayBadge(int badge) {
    if (badge < 0 || badge >= kBadgeCount) return false;
    engine::StoreTransaction save; // joins the event that raised the badge, when there is one
    AddBadge(badge);
    return save.Commit();
}

bool CompleteTraining() {
    if (PlayerPrefs::GetInt(SavedKeys::Training) != 0) return false;
    engine::StoreTransaction save; // the range's completion and its badge, together
    PlayerPrefs::SetInt(SavedKeys::Training, 1);
    AddBadge(kTrainingBadge);
    return save.Commit();
}

void PayEndlessKill() {
    SavedState::Add(SavedKeys::TotalCash, kEndlessKillCash);
}

void PayVideo() {
    SavedState::Add(SavedKeys::TotalCash, kVideoCash);
}

bool ExchangeGems() {
    if (PlayerPrefs::GetInt(SavedKeys::TotalJems) < kExchangeGems) return false;
    engine::StoreTransaction exchange; // both currencies change together or not at all
    SavedState::Add(SavedKeys::TotalJems, -kExchangeGems);
    SavedState::Add(SavedKeys::TotalCash, kExchangeCash);
    return exchange.Commit();
}

int TimedRewardCash(int step) {
    return step >= 0 && step < int(kTimedRewardCash.size()) ? kTimedRewardCash[size_t(step)] : 0;
}

} // namespace game::rules
