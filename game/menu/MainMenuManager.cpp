/*
 * Registers the menu component's fields and methods by name, runs its start-up and per-frame work,
 * and switches its panels. Start takes one of two branches, returning player or first run, and
 * both then share the badge, switch, advert and rank steps. OpenSpecificPanel hides the open
 * panel, lets MenuPageStack move m_currentPanel and m_LastPanel on, shows the new panel and picks
 * which of the two pictures is visible. BackButton asks the same stack for a target and goes
 * through OpenSpecificPanel again. The balances are polled from PlayerPrefs on each Update, so the
 * component's own copies are for display.
 */
#include "game/menu/MainMenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/menu/MenuPage.h"
#include "game/menu/MenuRank.h"
#include "game/menu/PlayerRecord.h"
#include "game/menu/PrivacyPolicyDailog.h"
#include "game/menu/PurchaseUpgrade.h"
#include "game/state/SavedState.h"

namespace game {

using engine::PlayerPrefs;

// Each entry ties a text name to a member pointer. Renaming a member in C++ therefore does not
// rename its entry, and a new member stays out of this table until a line is added for it.
// RewardAction is not listed, as it is set at run time by WatchAds.
ENGINE_DEFINE_COMPONENT(MainMenuManager, engine::Component) {
    b.Field("m_currentPanel", &MainMenuManager::m_currentPanel, "open panel");
    b.Field("m_LastPanel", &MainMenuManager::m_LastPanel, "panel an overlay returns to");
    // This and m_jems are copies that ShowBalances overwrites on every Update. A value assigned to
    // them is lost by the next frame, so a payment has to change the saved balance instead.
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
    // The scope's base price comes first here, while the label list below covers the four
    // properties alone and the scope's price has its own text, textforscope. An index into one
    // list therefore does not fit the other.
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
    // Statements, rewards and MissionImages are parallel lists indexed by mission, 0 to 19. Adding
    // or moving a mission means changing all three in the same way.
    b.Field("AllMissionStatements", &MainMenuManager::AllMissionStatements, "mission statements");
    b.Field("AllMissionRewards", &MainMenuManager::AllMissionRewards, "advertised rewards");
    b.Field("SBtn", &MainMenuManager::SBtn, "stability upgrade");
    b.Field("ABtn", &MainMenuManager::ABtn, "magazine upgrade");
    b.Field("RBtn", &MainMenuManager::RBtn, "kick-back upgrade");
    b.Field("FBtn", &MainMenuManager::FBtn, "reload-time upgrade");
    b.Field("ZBtn", &MainMenuManager::ZBtn, "scope purchase");
    b.Field("Purchaser", &MainMenuManager::Purchaser, "upgrade purchase");
    b.Field("textforscope", &MainMenuManager::textforscope, "scope price text");
    // Training is entry -1, so this value needs a check before it is used as an index into the
    // mission lists.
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

// --- start-up and each frame -------------------------------------------------------------------

void MainMenuManager::Start() {
    // A non-zero FirstTime marks a returning player, who skips name entry and starts on the home
    // panel with the saved settings in the controls.
    if (PlayerPrefs::GetInt(SavedKeys::FirstTime) != 0) {
        SetMenuText(PlayerNameText, SavedState::PlayerName());
        // The companion panel is switched on through SetPanel and never becomes m_currentPanel
        // here. Opened with OpenSpecificPanel, it would be hidden again by the next page switch.
        SetPanel(kCompanionPanel, true);
        OpenSpecificPanel(kHomePanel);
        ReadSettingsIntoControls();
        // White at full alpha is the neutral tint, which shows the badge picture in its own
        // colours. The first-run branch leaves the colour as the scene set it.
        if (Currentbadge) Currentbadge->SetColor({1, 1, 1, 1});
    } else {
        SetPanel(kCompanionPanel, true);
        // m_currentPanel starts at 0, which is also kNamePanel, so unless the scene sets another
        // value this call hides panel 0 and then shows it again. It works because
        // OpenSpecificPanel hides before it shows.
        OpenSpecificPanel(kNamePanel);
        // The first-run defaults are written at every start until a name is saved.
        SavedState::WriteFirstRunDefaults();
        // These four values are literals, not read back from the saved settings as
        // ReadSettingsIntoControls does for a returning player. Changing a first-run default
        // elsewhere does not move these sliders. The layout value 1 is the right-hand layout.
        if (m_Sound) m_Sound->SetValueWithoutNotify(1.0f);
        if (m_Graphics) m_Graphics->SetValueWithoutNotify(2.0f);
        if (m_Controls) m_Controls->SetValueWithoutNotify(1.0f);
        if (m_Senstivity) m_Senstivity->SetValueWithoutNotify(0.3f);
        // Comes after WriteFirstRunDefaults, so that the sound setting it applies is one already
        // saved.
        GameSettings::ApplySavedSound();
    }
    // From here on the steps run for new and returning players alike. On a first run they follow
    // the writing of the defaults, so what they read from the saved state is already there.
    PlayerRecord::BuildBadgeShelf(m_Badges, Currentbadge);
    GameSettings::ShowSwitches(m_Accelerometer.Get(), m_GyroControl.Get(), m_GestureControl.Get());
    // Adverts start only once the privacy notice was accepted; a banner left from a level goes.
    PrivacyPolicyDailog::StartAdvertsIfAccepted();
    Invoke(ENGINE_METHOD(ADCalledAfter), 2.0f);
    // The lifetime score goes to the leaderboard and the rank line shows the player's rank.
    MenuRank::AtMenuStart(PlayerRank);
    // Fills the labels at once, so they do not show the scene's placeholder text until the first
    // Update.
    ShowBalances();
}

void MainMenuManager::Update() {
    // Polling means that code which changes a saved balance need not tell the menu: the label
    // follows on the next frame.
    ShowBalances();
}

void MainMenuManager::ShowBalances() {
    // An amount that was never saved is read through the same call, so the labels need no special
    // case for a new player.
    m_Cash = PlayerPrefs::GetInt(SavedKeys::TotalCash);
    m_jems = PlayerPrefs::GetInt(SavedKeys::TotalJems);
    SetMenuText(TotalCash, std::to_string(m_Cash));
    SetMenuText(TotalJems, std::to_string(m_jems));
}

void MainMenuManager::RefreshBalances() {
    // Public way to the private ShowBalances, for Reward and jemsExchangeOffer. It brings the
    // labels up to date in the same frame as the payment, without waiting for Update.
    ShowBalances();
}

// --- panels --------------------------------------------------------------------------------------

void MainMenuManager::SetPanel(int index, bool active) {
    // The range is tested before the cast to size_t, which would turn -1 into a huge index. An
    // index out of range or an empty slot is ignored silently, so callers may pass a panel that
    // the scene does not have.
    if (index < 0 || index >= int(m_panels.size()) || !m_panels[size_t(index)]) return;
    m_panels[size_t(index)]->SetActive(active);
}

void MainMenuManager::OpenSpecificPanel(int number) {
    // The check comes before anything changes: for a bad number, such as -1 or the empty slot 9,
    // the open panel stays visible and m_currentPanel and m_LastPanel keep their values. Unlike
    // SetPanel, it logs the mistake.
    if (number < 0 || number >= int(m_panels.size()) || !m_panels[size_t(number)]) {
        engine::Log::Error("menu: there is no panel " + std::to_string(number));
        return;
    }
    // The old panel must be hidden before Open moves m_currentPanel on, or this line would act on
    // the new index. The page being left is hidden even when the new one is an overlay. Opening
    // settings (6) from home (2) hides panel 2, records 2 in m_LastPanel, sets m_currentPanel to 6
    // and shows panel 6.
    SetPanel(m_currentPanel, false);
    MenuPageStack(m_currentPanel, m_LastPanel).Open(number);
    SetPanel(number, true);
    const MenuPage* page = MenuPages::Find(number);
    // A panel with no declared page counts as not home and gets img2. Exactly one of the two
    // pictures is switched on at each panel change, so a page that wants neither has to hide them
    // after this call, as ModeTrainingBtn does.
    const bool home = page && page->homePicture;
    ShowMenuImage(img1, home);
    ShowMenuImage(img2, !home);
}

void MainMenuManager::BackButton() {
    const int target = MenuPageStack(m_currentPanel, m_LastPanel).BackTarget();
    // A target of -1 means there is no back step and the page stays open, while 0 is a real panel,
    // hence the test for zero or more. Returning from an overlay leaves m_LastPanel as it was,
    // because Open does not record an overlay as the page under.
    if (target >= 0) OpenSpecificPanel(target);
}

void MainMenuManager::ADCalledAfter() {
    PrivacyPolicyDailog::HideLeftoverBanner();
}

} // namespace game
