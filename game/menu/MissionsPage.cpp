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

GAME_MENU_PAGE(Missions,
               MenuPage::At(MainMenuManager::kMissionsPanel, "missions").BackTo(MainMenuManager::kHomePanel))

void MainMenuManager::MissionLevels(int entry) {
    // All missions done passes one past the last; a damaged store may pass anything.
    if (entry > kMissionCount - 1) entry = kMissionCount - 1;
    if (entry < kTrainingEntry) entry = kTrainingEntry;
    CurrentLevelSelected = entry;
    engine::Log::Info("mission list entry " + std::to_string(entry));
    bool unlocked = true;
    if (entry == kTrainingEntry) {
        SetMenuText(MissionText, "TRAINING");
        SetMenuText(MissionNumber, "0");
        SetMenuText(MissionStatement, "Hit 5 Targets in order to complete target");
    } else {
        const size_t i = size_t(entry);
        if (MissionImageObject && i < MissionImages.size()) MissionImageObject->SetPicture(MissionImages[i]);
        ModeStatus = 2;
        SetMenuText(MissionText, "MISSION");
        SetMenuText(MissionNumber, std::to_string(entry + 1));
        SetMenuText(MissionStatement,
                    i < AllMissionStatements.size() ? AllMissionStatements[i] : std::string());
        SetMenuText(MissionReward,
                    i < AllMissionRewards.size() ? std::to_string(AllMissionRewards[i]) : std::string());
        unlocked = PlayerPrefs::GetInt(SavedKeys::LevelCompleted) >= entry;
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
