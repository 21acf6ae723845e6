// The store (an overlay): cash for a rewarded video, the gem exchange and the way to the timed
// rewards. Its back step goes home.
#include "engine/platform/Advertising.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/rules/Payouts.h"

namespace game {

GAME_MENU_PAGE(
    Store, MenuPage::At(MainMenuManager::kStorePanel, "store").Overlay().BackTo(MainMenuManager::kHomePanel))

void MainMenuManager::WatchAds() {
    engine::Handle<MainMenuManager> self(this);
    RewardAction = [self](bool watched) {
        if (self) self->Reward(watched);
    };
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.IsRewardedVideoReady()) ads.ShowRewardedVideo(RewardAction);
}

void MainMenuManager::Reward(bool watched) {
    if (!watched) return;
    rules::PayVideo();
    RefreshBalances();
}

void MainMenuManager::jemsExchangeOffer() {
    if (!rules::ExchangeGems()) return;
    RefreshBalances();
}

} // namespace game
