// The name entry of the first start: the name typed is saved and the home page opens.
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedState.h"

namespace game {

using engine::PlayerPrefs;

GAME_MENU_PAGE(Name, MenuPage::At(MainMenuManager::kNamePanel, "name"))

void MainMenuManager::SaveData() {
    if (!Name) return;
    const std::string typed = SavedState::ShownName(Name->text());
    if (typed.empty()) return;
    PlayerName = typed;
    SetMenuText(PlayerNameText, PlayerName);
    PlayerPrefs::SetString(SavedKeys::PlayerName, PlayerName);
    PlayerPrefs::SetInt(SavedKeys::FirstTime, 1);
    OpenSpecificPanel(kHomePanel);
}

} // namespace game
