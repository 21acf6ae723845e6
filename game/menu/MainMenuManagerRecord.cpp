// The menu's record, rewards and advert clean-up: the status panel, the rewarded video, the gem
// exchange and the banner left over from a level.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/KeyValueStore.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/PlayerRecord.h"
#include "game/menu/PrivacyPolicyDailog.h"
#include "game/rules/Payouts.h"

namespace game {

void MainMenuManager::UpdateStatusFun() {
    PlayerRecord::FillStatus({PlayerHeadShotText, PlayerKillsText, PlayerScoreText, PlayerTrainingText,
                              PlayerMissionText, PlayerRemainingText});
}

void MainMenuManager::WatchAds() {
    engine::Handle<MainMenuManager> self(this);
    RewardAction = [self](bool watched) {
        if (self) self->Reward(watched);
    };
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.IsRewardedVideoReady()) ads.ShowRewardedVideo(RewardAction);
}

void MainMenuManager::Reward(bool Result) {
    if (!Result) return;
    rules::PayVideo();
    RefreshBalances();
}

void MainMenuManager::jemsExchangeOffer() {
    if (!rules::ExchangeGems()) return;
    RefreshBalances();
}

void MainMenuManager::ADCalledAfter() {
    PrivacyPolicyDailog::HideLeftoverBanner();
}

} // namespace game
