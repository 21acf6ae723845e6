// The quit question (an overlay): yes quits, no goes home.
#include "engine/platform/Application.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"

namespace game {

GAME_MENU_PAGE(Quit, MenuPage::At(MainMenuManager::kQuitPanel, "quit").Overlay())

void MainMenuManager::QuitYesBtn() {
    engine::Application::Quit();
}

void MainMenuManager::QuitNoBtn() {
    OpenSpecificPanel(kHomePanel);
}

} // namespace game
