// The home page: the three modes, the other pages and the platform's screens (store page, privacy
// page, achievements, leaderboard). Its back step asks before quitting.
#include "engine/platform/AppPaths.h"
#include "engine/platform/Browser.h"
#include "engine/platform/KeyValueStore.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/services/PlayGamesCode.h"
#include "game/state/SavedKeys.h"

namespace game {

using engine::PlayerPrefs;

GAME_MENU_PAGE(
    Home, MenuPage::At(MainMenuManager::kHomePanel, "home").BackTo(MainMenuManager::kQuitPanel).ShowingHome())

void MainMenuManager::MainPlayBtn() {
    // OpenSpecificPanel does not fill the mission card, so MissionLevels has to follow it here.
    OpenSpecificPanel(kMissionsPanel);
    // Any saved value but 1 counts as training not done and shows entry -1. Otherwise the count of
    // completed levels is itself the next entry, because missions are numbered from 0: with 3
    // completed, entry 3 is the fourth mission.
    if (PlayerPrefs::GetInt(SavedKeys::Training) != 1)
        MissionLevels(kTrainingEntry);
    else
        MissionLevels(PlayerPrefs::GetInt(SavedKeys::LevelCompleted));
}

void MainMenuManager::MainSettingBtn() {
    OpenSpecificPanel(kSettingsPanel);
}

void MainMenuManager::MainStatusBtn() {
    OpenSpecificPanel(kStatusPanel);
    UpdateStatusFun();
}

void MainMenuManager::MainStoreBtn() {
    OpenSpecificPanel(kStorePanel);
}

void MainMenuManager::MainRateUsBtn() {
    engine::Browser::OpenStorePage(engine::AppPaths::PackageId());
}

void MainMenuManager::MainPrivacyBtn() {
    engine::Browser::OpenPrivacyPage();
}

void MainMenuManager::MainAchievement() {
    // Without a services instance the button does nothing.
    if (PlayGamesCode* services = PlayGamesCode::Instance.Get()) services->ShowAchievements();
}

void MainMenuManager::MainLeaderBoard() {
    if (PlayGamesCode* services = PlayGamesCode::Instance.Get()) services->ShowLeaderboards();
}

void MainMenuManager::ModeTrainingBtn() {
    OpenSpecificPanel(kRiflePanel);
    m_curentType = LevelsType::Training;
    ShowRifle(0);
    PlayerPrefs::SetInt(SavedKeys::CurrentLevel, 0);
    // Both pictures are hidden only after OpenSpecificPanel, which turns one of them on each time
    // it opens a panel. Hidden earlier, one would come back.
    ShowMenuImage(img1, false);
    ShowMenuImage(img2, false);
    ModeStatus = 1;
}

void MainMenuManager::ModeEndlessBtn() {
    OpenSpecificPanel(kRiflePanel);
    m_curentType = LevelsType::Endless;
    ShowRifle(0);
    // The same order holds as in ModeTrainingBtn: the panel switch first, then the pictures.
    ShowMenuImage(img1, false);
    ShowMenuImage(img2, false);
    ModeStatus = 1;
}

void MainMenuManager::ModeMissionBtn() {
    ModeStatus = 2;
    OpenSpecificPanel(kRiflePanel);
    // There is no training check as in MainPlayBtn, so a LevelCompleted of 0 gives mission 0. The
    // card is filled while the rifle panel is the one on show.
    MissionLevels(PlayerPrefs::GetInt(SavedKeys::LevelCompleted));
}

} // namespace game
