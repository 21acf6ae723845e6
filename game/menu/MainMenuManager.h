#pragma once
#include "engine/core/Component.h"
#include "game/level/Levels.h"
#include "game/rules/Rules.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class InputField;
class Slider;
class Text;
} // namespace engine

namespace game {

class PurchaseUpgrade;

/// The main menu: one component on the menu's root that every control of the menu calls. It runs
/// the first start (name entry and the first-run defaults), switches panels, picks the play mode
/// and the mission, runs the rifle shop and the settings, and loads the chosen play scene behind
/// the loading screen.
///
/// Panels (m_panels) by index: 0 name entry, 1 companion (always on beside the open panel), 2 home,
/// 3 mission list, 4 rifle selection and shop, 5 player status, 6 settings, 7 store, 8 quit
/// confirmation, 10 timed reward. Each page is one file (NamePage.cpp ... TimedRewardsPage.cpp): its
/// MenuPage (back step, overlay, focus start) and this component's operations of that page. 6, 7, 8
/// and 10 are overlays: they open over the page under them (MenuPageStack).
class MainMenuManager : public engine::Component {
    ENGINE_COMPONENT(MainMenuManager)
public:
    // --- navigation and modes ---
    int m_currentPanel = 0;                                   ///< runtime: index of the open panel
    int m_LastPanel = 0;                                      ///< runtime: panel to return to from an overlay
    int m_Cash = 0;                                           ///< runtime: "TotalCash", read every frame
    int m_jems = 0;                                           ///< runtime: "TotalJems", read every frame
    std::string PlayerName;                                   ///< the name confirmed on the first run
    std::vector<engine::Handle<engine::GameObject>> m_panels; ///< the panels by index (at least 11)
    engine::Handle<engine::InputField> Name;                  ///< name entry on panel 0
    engine::Handle<engine::Text> PlayerNameText;              ///< shows the player's name
    engine::Handle<engine::Text> PlayerRank;                  ///< leaderboard rank text
    LevelsType m_curentType = LevelsType::Mission;            ///< runtime: play mode chosen
    // --- shop ---
    engine::Handle<engine::GameObject> GunsObject; ///< parent of the eight rifle models, in order
    int CurrentGunNumber = 0;                      ///< runtime: rifle on show
    int CurrentScopeNumber = 0;                    ///< runtime: scope on show
    engine::Handle<engine::Slider> m_Zoom;         ///< scope index on show, 0-3
    engine::Handle<engine::Slider> m_Stability;    ///< stability level
    engine::Handle<engine::Slider> m_Ammo;         ///< magazine level
    engine::Handle<engine::Slider> m_ShootEffect;  ///< kick-back level
    engine::Handle<engine::Slider> m_ReloadTime;   ///< reload-time level
    // --- settings ---
    engine::Handle<engine::Slider> m_Sound;          ///< master volume 0-1
    engine::Handle<engine::Slider> m_Senstivity;     ///< look sensitivity
    engine::Handle<engine::Slider> m_Graphics;       ///< quality level
    engine::Handle<engine::Slider> m_Controls;       ///< layout: 1 right-hand, 0 left-hand
    engine::Handle<engine::Button> m_Accelerometer;  ///< tilt aiming switch
    engine::Handle<engine::Button> m_GyroControl;    ///< gyroscope aiming switch
    engine::Handle<engine::Button> m_GestureControl; ///< pinch zoom switch
    // --- balances and shop labels ---
    engine::Handle<engine::Text> TotalCash;  ///< cash balance
    engine::Handle<engine::Text> TotalJems;  ///< gem balance
    engine::Handle<engine::Text> GunStatus;  ///< lock text of the rifle on show
    engine::Handle<engine::Text> GunBtnText; ///< "Buy" or "Select"
    int ModeStatus = 0;                      ///< runtime: 0 no choice yet, 1 training or endless, 2 missions
    std::vector<int> GunsPrices;             ///< per rifle: cash for 0-5, gems for 6 and 7
    std::vector<int> GunsUpgradesPrice;      ///< base prices: scope, then the four properties
    std::vector<engine::Handle<engine::Text>> GunsUpgradesPriceText; ///< the four property price labels
    engine::Handle<engine::Image> img1;                              ///< shown with the home panel
    engine::Handle<engine::Image> img2;                              ///< shown with every other panel
    // --- status panel (filled by the record code) ---
    engine::Handle<engine::Text> PlayerHeadShotText;
    engine::Handle<engine::Text> PlayerKillsText;
    engine::Handle<engine::Text> PlayerScoreText;
    engine::Handle<engine::Text> PlayerTrainingText;
    engine::Handle<engine::Text> PlayerMissionText;
    engine::Handle<engine::Text> PlayerRemainingText;
    engine::Handle<engine::GameObject> m_Badges; ///< parent of the five badge buttons
    engine::Handle<engine::Image> Currentbadge;  ///< picture of the current badge
    // --- mission card ---
    engine::Handle<engine::Text> MissionText;           ///< "MISSION" or "TRAINING"
    engine::Handle<engine::Text> MissionNumber;         ///< mission number, "0" for training
    engine::Handle<engine::Text> MissionStatement;      ///< what the mission asks
    engine::Handle<engine::Text> MissionReward;         ///< advertised reward
    engine::Handle<engine::GameObject> MissionPlayBtn;  ///< the card's play button
    std::vector<std::string> MissionImages;             ///< one picture per mission 0-19
    engine::Handle<engine::Image> MissionImageObject;   ///< shows the mission's picture
    engine::Handle<engine::GameObject> MissionLocked;   ///< lock marker
    engine::Handle<engine::GameObject> MissionUnlocked; ///< unlock marker
    std::vector<std::string> AllMissionStatements;      ///< one statement per mission 0-19
    std::vector<int> AllMissionRewards;                 ///< one advertised reward per mission 0-19
    // --- upgrade buttons ---
    engine::Handle<engine::Button> SBtn;       ///< stability upgrade
    engine::Handle<engine::Button> ABtn;       ///< magazine upgrade
    engine::Handle<engine::Button> RBtn;       ///< kick-back upgrade
    engine::Handle<engine::Button> FBtn;       ///< reload-time upgrade
    engine::Handle<engine::Button> ZBtn;       ///< scope purchase
    engine::Handle<PurchaseUpgrade> Purchaser; ///< carries out an upgrade purchase
    engine::Handle<engine::Text> textforscope; ///< scope price text
    std::vector<std::string> GunNames;         ///< the rifles' names, shown in GunNameText
    engine::Handle<engine::Text> GunNameText;  ///< name of the rifle on show
    int CurrentLevelSelected = 0;              ///< runtime: mission-list entry on show, -1 training
    std::function<void(bool)> RewardAction;    ///< runtime: rewarded-video completion

    /// The indices of m_panels, the scene's page objects (slot 9 is empty); each page's own file
    /// (NamePage.cpp, HomePage.cpp, ...) says what its back step does and where the focus starts.
    enum Panel : int {
        kNamePanel,
        kCompanionPanel,
        kHomePanel,
        kMissionsPanel,
        kRiflePanel,
        kStatusPanel,
        kSettingsPanel,
        kStorePanel,
        kQuitPanel,
        kRewardPanel = 10
    };
    static constexpr int kMissionCount = rules::kMissionCount;
    static constexpr int kTrainingEntry = -1;

    // --- navigation ---
    void OpenSpecificPanel(int number);
    void BackButton();
    void SaveData();
    void MainPlayBtn();
    void MainSettingBtn();
    void MainStatusBtn();
    void MainStoreBtn();
    void QuitYesBtn();
    void QuitNoBtn();
    void MainRateUsBtn();
    void MainPrivacyBtn();
    void MainAchievement();
    void MainLeaderBoard();
    // --- modes and missions ---
    void ModeTrainingBtn();
    void ModeEndlessBtn();
    void ModeMissionBtn();
    /// Shows mission-list entry `entry` (-1 training, 0-19 missions) on the mission card. Entries past the
    /// last mission show the last one (all missions done); entries below -1 show training.
    void MissionLevels(int entry);
    void MissionNextBtn();
    void MissionPreBtn();
    void MissionPlayBtnFun();
    void LoadScene();
    void loadLevelSpecific();
    // --- shop ---
    void LoadSpecificGun(int number);
    void StatusSpecificGun(int number);
    void GunsNextBtn();
    void GunsPreBtn();
    void GunsSelectBtn();
    void ScopeNextBtn();
    void ScopePreBtn();
    void GunUpdatesButton(int upgrade);
    // --- settings ---
    void OnSoundValueChnage();
    void OnSenstivityValueChnage();
    void OnGraphicsValueChnage();
    void OnControlValueChnage();
    void OnAccelerometerButn();
    void OnGyroButn();
    void OnGuestureButn();
    // --- record (RecordPage.cpp), store (StorePage.cpp) and adverts ---
    /// Fills the status panel from the saved record.
    void UpdateStatusFun();
    /// Offers a rewarded video when one is ready; Reward gets its outcome.
    void WatchAds();
    /// A watched video pays rules::kVideoCash; a video closed early pays nothing.
    void Reward(bool watched);
    /// The gem exchange (rules::ExchangeGems): gems for cash, when there are enough gems.
    void jemsExchangeOffer();
    /// Hides a banner left on screen from a level (run 2 s after the menu starts).
    void ADCalledAfter();

    /// The scene name each mode loads: "Kestrova 1", "Training", "ENDLESS".
    static const char* SceneNameOf(LevelsType type);
    /// The number of rifle models under GunsObject.
    int GunCount() const;
    /// Reads the balances into m_Cash and m_jems and their labels at once (after a payment).
    void RefreshBalances();

protected:
    void Start() override;
    void Update() override;

private:
    void SetPanel(int index, bool active);
    void ShowRifle(int number);
    void ShowBalances();
    /// Sets the settings sliders from the saved values (a returning player's start).
    void ReadSettingsIntoControls();
    /// Activates variant `scope` of rifle `rifle`'s scopes and deactivates the others; a scope
    /// outside the rifle's variants shows none.
    void ShowScopeVariant(int rifle, int scope);
    engine::GameObject* RifleModel(int rifle) const;
    /// Shows scope CurrentScopeNumber on the rifle on show with its price or its selection.
    void ShowScope();
};

} // namespace game
