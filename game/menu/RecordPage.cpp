// The record page: the player's record, the badges and the rank line (PlayerRecord, MenuRank).
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/menu/PlayerRecord.h"

namespace game {

GAME_MENU_PAGE(Record,
               MenuPage::At(MainMenuManager::kStatusPanel, "record").BackTo(MainMenuManager::kHomePanel))

void MainMenuManager::UpdateStatusFun() {
    PlayerRecord::FillStatus({PlayerHeadShotText, PlayerKillsText, PlayerScoreText, PlayerTrainingText,
                              PlayerMissionText, PlayerRemainingText});
}

} // namespace game
