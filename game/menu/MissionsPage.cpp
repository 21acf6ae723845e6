// The mission list: a ring of the training entry and the missions, one card at a time, each
// unlocked once the one before it is completed.
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/state/SavedKeys.h"

namespace game {

using engine::PlayerPrefs;

GAME_MENU_PAGE(Missions, {.index = MainMenuManager::kMissionsPanel, .name = "missions",
               .back = MenuPage::Back::ToPage, .backTo = MainMenuManager::kHomePanel,
               .focusStart = "Card/PlayButton"})

void MainMenuManager::MissionLevels(int n) {
    // All missions done passes one past the last; a damaged store may pass anything.
    if (n > kMissionCount - 1) n = kMissionCount - 1;
    if (n < kTrainingEntry) n = kTrainingEntry;
    CurrentLevelSelected = n;
    engine::Log::Info("mission list entry " + std::to_string(n));
    bool unlocked = true;
    if (n == kTrainingEntry) {
        SetMenuText(MissionText, "TRAINING");
        SetMenuText(MissionNumber, "0");
        SetMenuText(MissionStatement, "Hit 5 Targets in order to complete target");
    } else {
        const size_t i = size_t(n);
        if (MissionImageObject && i < MissionImages.size()) MissionImageObject->SetPicture(MissionImages[i]);
        ModeStatus = 2;
        SetMenuText(MissionText, "MISSION");
        SetMenuText(MissionNumber, std::to_string(n + 1));
        SetMenuText(MissionStatement, i < AllMissionStatements.size() ? AllMissionStatements[i] : std::string());
        SetMenuText(MissionReward,
                i < AllMissionRewards.size() ? std::to_string(AllMissionRewards[i]) : std::string());
        unlocked = PlayerPrefs::GetInt(SavedKeys::LevelCompleted) >= n;
    }
    if (MissionPlayBtn)
        if (auto* button = MissionPlayBtn->GetComponent<engine::Button>()) button->SetInteractable(unlocked);
    if (MissionLocked) MissionLocked->SetActive(!unlocked);
    if (MissionUnlocked) MissionUnlocked->SetActive(unlocked);
}

void MainMenuManager::MissionNextBtn() {
    int n = CurrentLevelSelected + 1;
    if (n > kMissionCount - 1) n = kTrainingEntry;
    CurrentLevelSelected = n;
    MissionLevels(n);
}

void MainMenuManager::MissionPreBtn() {
    int n = CurrentLevelSelected - 1;
    if (n < kTrainingEntry) n = kMissionCount - 1;
    CurrentLevelSelected = n;
    MissionLevels(n);
}

void MainMenuManager::MissionPlayBtnFun() {
    // The card's button is the lock; a call that goes round it is refused the same way.
    if (CurrentLevelSelected > PlayerPrefs::GetInt(SavedKeys::LevelCompleted)) return;
    PlayerPrefs::SetInt(SavedKeys::CurrentLevel, CurrentLevelSelected);
    if (CurrentLevelSelected == kTrainingEntry) {
        ModeTrainingBtn();
        ShowRifle(7);
        return;
    }
    m_curentType = LevelsType::Mission;
    OpenSpecificPanel(kRiflePanel);
    ShowRifle(0);
    ShowMenuImage(img1, false);
    ShowMenuImage(img2, false);
}

} // namespace game
