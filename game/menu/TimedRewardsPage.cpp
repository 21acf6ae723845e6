// The timed rewards (an overlay): seven cards, collected through TimeRewardTest, which opens the
// page when a reward unlocks.
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"

namespace game {

GAME_MENU_PAGE(TimedRewards, MenuPage::At(MainMenuManager::kRewardPanel, "timed rewards").Overlay())

} // namespace game
