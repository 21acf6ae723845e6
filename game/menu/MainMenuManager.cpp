#include "game/menu/MainMenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/menu/MenuRank.h"
#include "game/menu/PlayerRecord.h"
#include "game/menu/PrivacyPolicyDailog.h"
#include "game/menu/PurchaseUpgrade.h"
#include "game/services/PlayGamesCode.h"
#include "game/state/SavedState.h"

#include <algorithm>

namespace game {

using engine::PlayerPrefs;

ENGINE_DEFINE_COMPONENT(MainMenuManager, engine::Component) {
    b.Field("m_currentPanel", &MainMenuManager::m_currentPanel, "open panel");
    b.Field("m_LastPanel", &MainMenuManager::m_LastPanel, "panel an overlay returns to");
    b.Field("m_Cash", &MainMenuManager::m_Cash, "cash balance, read each frame");
    b.Field("m_jems", &MainMenuManager::m_jems, "gem balance, read each frame");
    b.Field("PlayerName", &MainMenuManager::PlayerName, "name confirmed on the first run");
    b.Field("m_panels", &MainMenuManager::m_panels, "panels by index");
    b.Field("Name", &MainMenuManager::Name, "name entry field");
    b.Field("PlayerNameText", &MainMenuManager::PlayerNameText, "name label");
    b.Field("PlayerRank", &MainMenuManager::PlayerRank, "rank label");
    b.Field("m_curentType", &MainMenuManager::m_curentType, "play mode chosen");
    b.Field("GunsObject", &MainMenuManager::GunsObject, "parent of the rifle models");
    b.Field("CurrentGunNumber", &MainMenuManager::CurrentGunNumber, "rifle on show");
    b.Field("CurrentScopeNumber", &MainMenuManager::CurrentScopeNumber, "scope on show");
    b.Field("m_Zoom", &MainMenuManager::m_Zoom, "scope slider");
    b.Field("m_Stability", &MainMenuManager::m_Stability, "stability level slider");
    b.Field("m_Ammo", &MainMenuManager::m_Ammo, "magazine level slider");
    b.Field("m_ShootEffect", &MainMenuManager::m_ShootEffect, "kick-back level slider");
    b.Field("m_ReloadTime", &MainMenuManager::m_ReloadTime, "reload-time level slider");
    b.Field("m_Sound", &MainMenuManager::m_Sound, "volume slider");
    b.Field("m_Senstivity", &MainMenuManager::m_Senstivity, "sensitivity slider");
    b.Field("m_Graphics", &MainMenuManager::m_Graphics, "quality slider");
    b.Field("m_Controls", &MainMenuManager::m_Controls, "layout slider");
    b.Field("m_Accelerometer", &MainMenuManager::m_Accelerometer, "tilt switch");
    b.Field("m_GyroControl", &MainMenuManager::m_GyroControl, "gyroscope switch");
    b.Field("m_GestureControl", &MainMenuManager::m_GestureControl, "pinch switch");
    b.Field("TotalCash", &MainMenuManager::TotalCash, "cash label");
    b.Field("TotalJems", &MainMenuManager::TotalJems, "gems label");
    b.Field("GunStatus", &MainMenuManager::GunStatus, "rifle lock text");
    b.Field("GunBtnText", &MainMenuManager::GunBtnText, "buy/select label");
    b.Field("ModeStatus", &MainMenuManager::ModeStatus, "0 none, 1 training or endless, 2 missions");
    b.Field("GunsPrices", &MainMenuManager::GunsPrices, "rifle prices");
    b.Field("GunsUpgradesPrice", &MainMenuManager::GunsUpgradesPrice, "scope and upgrade base prices");
    b.Field("GunsUpgradesPriceText", &MainMenuManager::GunsUpgradesPriceText, "upgrade price labels");
    b.Field("img1", &MainMenuManager::img1, "home picture");
    b.Field("img2", &MainMenuManager::img2, "picture of the other panels");
    b.Field("PlayerHeadShotText", &MainMenuManager::PlayerHeadShotText, "status: head shots");
    b.Field("PlayerKillsText", &MainMenuManager::PlayerKillsText, "status: kills");
    b.Field("PlayerScoreText", &MainMenuManager::PlayerScoreText, "status: score");
    b.Field("PlayerTrainingText", &MainMenuManager::PlayerTrainingText, "status: training");
    b.Field("PlayerMissionText", &MainMenuManager::PlayerMissionText, "status: missions");
    b.Field("PlayerRemainingText", &MainMenuManager::PlayerRemainingText, "status: missions left");
    b.Field("m_Badges", &MainMenuManager::m_Badges, "badge buttons");
    b.Field("Currentbadge", &MainMenuManager::Currentbadge, "current badge picture");
    b.Field("MissionText", &MainMenuManager::MissionText, "card: MISSION or TRAINING");
    b.Field("MissionNumber", &MainMenuManager::MissionNumber, "card: number");
    b.Field("MissionStatement", &MainMenuManager::MissionStatement, "card: statement");
    b.Field("MissionReward", &MainMenuManager::MissionReward, "card: advertised reward");
    b.Field("MissionPlayBtn", &MainMenuManager::MissionPlayBtn, "card: play button");
    b.Field("MissionImages", &MainMenuManager::MissionImages, "mission pictures");
    b.Field("MissionImageObject", &MainMenuManager::MissionImageObject, "card: picture");
    b.Field("MissionLocked", &MainMenuManager::MissionLocked, "card: lock marker");
    b.Field("MissionUnlocked", &MainMenuManager::MissionUnlocked, "card: unlock marker");
    b.Field("AllMissionStatements", &MainMenuManager::AllMissionStatements, "mission statements");
    b.Field("AllMissionRewards", &MainMenuManager::AllMissionRewards, "advertised rewards");
    b.Field("SBtn", &MainMenuManager::SBtn, "stability upgrade");
    b.Field("ABtn", &MainMenuManager::ABtn, "magazine upgrade");
    b.Field("RBtn", &MainMenuManager::RBtn, "kick-back upgrade");
    b.Field("FBtn", &MainMenuManager::FBtn, "reload-time upgrade");
    b.Field("ZBtn", &MainMenuManager::ZBtn, "scope purchase");
    b.Field("Purchaser", &MainMenuManager::Purchaser, "upgrade purchase");
    b.Field("textforscope", &MainMenuManager::textforscope, "scope price text");
    b.Field("CurrentLevelSelected", &MainMenuManager::CurrentLevelSelected, "mission-list entry");
    b.Field("GunNames", &MainMenuManager::GunNames, "rifle names");
    b.Field("GunNameText", &MainMenuManager::GunNameText, "name of the rifle on show");

    b.Method("OpenSpecificPanel", &MainMenuManager::OpenSpecificPanel);
    b.Method("BackButton", &MainMenuManager::BackButton);
    b.Method("SaveData", &MainMenuManager::SaveData);
    b.Method("MainPlayBtn", &MainMenuManager::MainPlayBtn);
    b.Method("MainSettingBtn", &MainMenuManager::MainSettingBtn);
    b.Method("MainStatusBtn", &MainMenuManager::MainStatusBtn);
    b.Method("MainStoreBtn", &MainMenuManager::MainStoreBtn);
    b.Method("QuitYesBtn", &MainMenuManager::QuitYesBtn);
    b.Method("QuitNoBtn", &MainMenuManager::QuitNoBtn);
    b.Method("MainRateUsBtn", &MainMenuManager::MainRateUsBtn);
    b.Method("MainPrivacyBtn", &MainMenuManager::MainPrivacyBtn);
    b.Method("MainAchievement", &MainMenuManager::MainAchievement);
    b.Method("MainLeaderBoard", &MainMenuManager::MainLeaderBoard);
    b.Method("UpdateStatusFun", &MainMenuManager::UpdateStatusFun);
    b.Method("WatchAds", &MainMenuManager::WatchAds);
    b.Method("Reward", &MainMenuManager::Reward);
    b.Method("jemsExchangeOffer", &MainMenuManager::jemsExchangeOffer);
    b.Method("ADCalledAfter", &MainMenuManager::ADCalledAfter);
    b.Method("ModeTrainingBtn", &MainMenuManager::ModeTrainingBtn);
    b.Method("ModeEndlessBtn", &MainMenuManager::ModeEndlessBtn);
    b.Method("ModeMissionBtn", &MainMenuManager::ModeMissionBtn);
    b.Method("MissionLevels", &MainMenuManager::MissionLevels);
    b.Method("MissionNextBtn", &MainMenuManager::MissionNextBtn);
    b.Method("MissionPreBtn", &MainMenuManager::MissionPreBtn);
    b.Method("MissionPlayBtnFun", &MainMenuManager::MissionPlayBtnFun);
    b.Method("LoadScene", &MainMenuManager::LoadScene);
    b.Method("loadLevelSpecific", &MainMenuManager::loadLevelSpecific);
    b.Method("LoadSpecificGun", &MainMenuManager::LoadSpecificGun);
    b.Method("StatusSpecificGun", &MainMenuManager::StatusSpecificGun);
    b.Method("GunsNextBtn", &MainMenuManager::GunsNextBtn);
    b.Method("GunsPreBtn", &MainMenuManager::GunsPreBtn);
    b.Method("GunsSelectBtn", &MainMenuManager::GunsSelectBtn);
    b.Method("ScopeNextBtn", &MainMenuManager::ScopeNextBtn);
    b.Method("ScopePreBtn", &MainMenuManager::ScopePreBtn);
    b.Method("GunUpdatesButton", &MainMenuManager::GunUpdatesButton);
    b.Method("OnSoundValueChnage", &MainMenuManager::OnSoundValueChnage);
    b.Method("OnSenstivityValueChnage", &MainMenuManager::OnSenstivityValueChnage);
    b.Method("OnGraphicsValueChnage", &MainMenuManager::OnGraphicsValueChnage);
    b.Method("OnControlValueChnage", &MainMenuManager::OnControlValueChnage);
    b.Method("OnAccelerometerButn", &MainMenuManager::OnAccelerometerButn);
    b.Method("OnGyroButn", &MainMenuManager::OnGyroButn);
    b.Method("OnGuestureButn", &MainMenuManager::OnGuestureButn);
}

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetShown(const engine::Handle<engine::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

/// The panels opened over another one: their back step returns to the panel under them.
bool IsOverlay(int panel) {
    using P = MainMenuManager::Panel;
    return panel == P::kSettingsPanel || panel == P::kStorePanel || panel == P::kQuitPanel || panel == P::kRewardPanel;
}

} // namespace

const char* MainMenuManager::SceneNameOf(LevelsType type) {
    switch (type) {
    case LevelsType::Training:
        return "Training";
    case LevelsType::Endless:
        return "ENDLESS";
    case LevelsType::Mission:
        break;
    }
    return "Kestrova 1";
}

// --- start-up and each frame -------------------------------------------------------------------

void MainMenuManager::Start() {
    if (PlayerPrefs::GetInt(SavedKeys::FirstTime) != 0) {
        SetText(PlayerNameText, PlayerPrefs::GetString(SavedKeys::PlayerName));
        SetPanel(kCompanionPanel, true);
        OpenSpecificPanel(kHomePanel);
        ReadSettingsIntoControls();
        if (Currentbadge) Currentbadge->SetColor({1, 1, 1, 1});
    } else {
        SetPanel(kCompanionPanel, true);
        OpenSpecificPanel(kNamePanel);
        // The first-run defaults are written at every start until a name is saved.
        SavedState::WriteFirstRunDefaults();
        if (m_Sound) m_Sound->SetValueWithoutNotify(1.0f);
        if (m_Graphics) m_Graphics->SetValueWithoutNotify(2.0f);
        if (m_Controls) m_Controls->SetValueWithoutNotify(1.0f);
        if (m_Senstivity) m_Senstivity->SetValueWithoutNotify(0.3f);
        GameSettings::ApplySavedSound();
    }
    PlayerRecord::BuildBadgeShelf(m_Badges, Currentbadge);
    GameSettings::ShowSwitches(m_Accelerometer.Get(), m_GyroControl.Get(), m_GestureControl.Get());
    // Adverts start only once the privacy notice was accepted; a banner left from a level goes.
    PrivacyPolicyDailog::StartAdvertsIfAccepted();
    Invoke(ENGINE_METHOD(ADCalledAfter), 2.0f);
    // The lifetime score goes to the leaderboard and the rank line shows the player's rank.
    MenuRank::AtMenuStart(PlayerRank);
    ShowBalances();
}

void MainMenuManager::Update() {
    ShowBalances();
}

void MainMenuManager::ShowBalances() {
    m_Cash = PlayerPrefs::GetInt(SavedKeys::TotalCash);
    m_jems = PlayerPrefs::GetInt(SavedKeys::TotalJems);
    SetText(TotalCash, std::to_string(m_Cash));
    SetText(TotalJems, std::to_string(m_jems));
}

void MainMenuManager::RefreshBalances() {
    ShowBalances();
}

void MainMenuManager::ReadSettingsIntoControls() {
    // Sliders keep a damaged value inside their range; the layout shows what the level will use
    // (1 the right hand, anything else the left).
    if (m_Sound) m_Sound->SetValueWithoutNotify(PlayerPrefs::GetFloat(SavedKeys::Sound));
    if (m_Senstivity) m_Senstivity->SetValueWithoutNotify(PlayerPrefs::GetFloat(SavedKeys::Senstivity));
    if (m_Graphics) m_Graphics->SetValueWithoutNotify(float(PlayerPrefs::GetInt(SavedKeys::Graphics)));
    if (m_Controls)
        m_Controls->SetValueWithoutNotify(PlayerPrefs::GetInt(SavedKeys::Controls) == 1 ? 1.0f : 0.0f);
    GameSettings::ApplySavedSound();
}

// --- panels --------------------------------------------------------------------------------------

void MainMenuManager::SetPanel(int index, bool active) {
    if (index < 0 || index >= int(m_panels.size()) || !m_panels[size_t(index)]) return;
    m_panels[size_t(index)]->SetActive(active);
}

void MainMenuManager::OpenSpecificPanel(int number) {
    if (number < 0 || number >= int(m_panels.size()) || !m_panels[size_t(number)]) {
        engine::Log::Error("menu: there is no panel " + std::to_string(number));
        return;
    }
    if (!IsOverlay(m_currentPanel)) m_LastPanel = m_currentPanel;
    SetPanel(m_currentPanel, false);
    m_currentPanel = number;
    SetPanel(number, true);
    SetShown(img1, number == kHomePanel);
    SetShown(img2, number != kHomePanel);
}

void MainMenuManager::BackButton() {
    switch (m_currentPanel) {
    case kNamePanel:
        return; // the name entry has nothing before it
    case kHomePanel:
        OpenSpecificPanel(kQuitPanel);
        return;
    case kStatusPanel:
    case kStorePanel:
        OpenSpecificPanel(kHomePanel);
        return;
    case kSettingsPanel:
    case kQuitPanel:
    // The timed reward is an overlay too: it goes back to where it was opened, not to the empty
    // slot before it.
    case kRewardPanel:
        OpenSpecificPanel(m_LastPanel);
        return;
    default:
        OpenSpecificPanel(m_currentPanel - 1);
        return;
    }
}

void MainMenuManager::SaveData() {
    if (!Name) return;
    const std::string typed = Name->text();
    if (typed.empty()) return;
    PlayerName = typed;
    SetText(PlayerNameText, PlayerName);
    PlayerPrefs::SetString(SavedKeys::PlayerName, PlayerName);
    PlayerPrefs::SetInt(SavedKeys::FirstTime, 1);
    OpenSpecificPanel(kHomePanel);
}

void MainMenuManager::MainPlayBtn() {
    OpenSpecificPanel(kMissionsPanel);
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

void MainMenuManager::QuitYesBtn() {
    engine::Application::Quit();
}

void MainMenuManager::QuitNoBtn() {
    OpenSpecificPanel(kHomePanel);
}

void MainMenuManager::MainRateUsBtn() {
    engine::Browser::OpenStorePage(engine::AppPaths::PackageId());
}

void MainMenuManager::MainPrivacyBtn() {
    engine::Browser::OpenPrivacyPage();
}

void MainMenuManager::MainAchievement() {
    if (PlayGamesCode* services = PlayGamesCode::Instance.Get()) services->ShowAchievements();
}

void MainMenuManager::MainLeaderBoard() {
    if (PlayGamesCode* services = PlayGamesCode::Instance.Get()) services->ShowLeaderboards();
}

// --- modes and missions -------------------------------------------------------------------------

void MainMenuManager::ShowRifle(int number) {
    LoadSpecificGun(number);
    StatusSpecificGun(number);
}

void MainMenuManager::ModeTrainingBtn() {
    OpenSpecificPanel(kRiflePanel);
    m_curentType = LevelsType::Training;
    ShowRifle(0);
    PlayerPrefs::SetInt(SavedKeys::CurrentLevel, 0);
    SetShown(img1, false);
    SetShown(img2, false);
    ModeStatus = 1;
}

void MainMenuManager::ModeEndlessBtn() {
    OpenSpecificPanel(kRiflePanel);
    m_curentType = LevelsType::Endless;
    ShowRifle(0);
    SetShown(img1, false);
    SetShown(img2, false);
    ModeStatus = 1;
}

void MainMenuManager::ModeMissionBtn() {
    ModeStatus = 2;
    OpenSpecificPanel(kRiflePanel);
    MissionLevels(PlayerPrefs::GetInt(SavedKeys::LevelCompleted));
}

void MainMenuManager::MissionLevels(int n) {
    // All missions done passes one past the last; a damaged store may pass anything.
    if (n > kMissionCount - 1) n = kMissionCount - 1;
    if (n < kTrainingEntry) n = kTrainingEntry;
    CurrentLevelSelected = n;
    engine::Log::Info("mission list entry " + std::to_string(n));
    bool unlocked = true;
    if (n == kTrainingEntry) {
        SetText(MissionText, "TRAINING");
        SetText(MissionNumber, "0");
        SetText(MissionStatement, "Hit 5 Targets in order to complete target");
    } else {
        const size_t i = size_t(n);
        if (MissionImageObject && i < MissionImages.size()) MissionImageObject->SetPicture(MissionImages[i]);
        ModeStatus = 2;
        SetText(MissionText, "MISSION");
        SetText(MissionNumber, std::to_string(n + 1));
        SetText(MissionStatement, i < AllMissionStatements.size() ? AllMissionStatements[i] : std::string());
        SetText(MissionReward,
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
    SetShown(img1, false);
    SetShown(img2, false);
}

void MainMenuManager::LoadScene() {
    engine::LoadingScreen::Get().LoadScene(SceneNameOf(m_curentType));
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

void MainMenuManager::loadLevelSpecific() {
    LoadScene();
}

// --- settings ------------------------------------------------------------------------------------

void MainMenuManager::OnSoundValueChnage() {
    if (m_Sound) GameSettings::SaveSound(m_Sound->value());
}

void MainMenuManager::OnSenstivityValueChnage() {
    if (m_Senstivity) GameSettings::SaveSensitivity(m_Senstivity->value());
}

void MainMenuManager::OnGraphicsValueChnage() {
    if (m_Graphics) GameSettings::SaveGraphics(m_Graphics->value());
}

void MainMenuManager::OnControlValueChnage() {
    if (m_Controls) GameSettings::SaveControls(m_Controls->value());
}

void MainMenuManager::OnAccelerometerButn() {
    GameSettings::ToggleSwitch(SavedKeys::Accelerometer, m_Accelerometer.Get());
}

void MainMenuManager::OnGyroButn() {
    GameSettings::ToggleSwitch(SavedKeys::gyro, m_GyroControl.Get());
}

void MainMenuManager::OnGuestureButn() {
    GameSettings::ToggleSwitch(SavedKeys::Gesture, m_GestureControl.Get());
}

} // namespace game
