// The menu's start-up, panels, back steps, the mission ring with its locking rule and the mode
// choices, in the menu scene as shipped.
#include "MenuFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/AppPaths.h"
#include "game/menu/MenuPage.h"

namespace menutest {
namespace {

// Nothing is saved beforehand, so the menu takes its first-start path. The test follows one player
// from there: defaults written, an empty name refused, then a real name accepted and home opened.
TEST_F(MenuTest, FirstStartAsksForANameAndWritesTheDefaults) {
    auto& m = Start();
    EXPECT_EQ(m.m_currentPanel, 0);
    EXPECT_TRUE(PanelShown(0));
    EXPECT_TRUE(PanelShown(1)) << "the companion panel is on beside the open one";
    EXPECT_FALSE(PanelShown(2));
    // Each default is checked in more than one place: the saved value, the live setting it drives
    // and, further down, the slider that shows it. A default that is saved but not applied would
    // fail here.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Senstivity"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Controls"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniper0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniperZoom0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper7ReloadTime"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper3Ammo"), 3);
    // The check asks for the key itself, because reading a value of 0 would not tell a missing key
    // from one saved as 0.
    EXPECT_FALSE(store.HasKey("Sniper0Stablity")) << "rifle 0 keeps level 0";
    EXPECT_FLOAT_EQ(m.m_Sound->value(), 1.0f);
    EXPECT_FLOAT_EQ(m.m_Senstivity->value(), 0.3f);
    EXPECT_FLOAT_EQ(m.m_Graphics->value(), 2.0f);
    EXPECT_FLOAT_EQ(m.m_Controls->value(), 1.0f);
    // These three buttons show their saved choice through their state: Disabled while it is off,
    // and Pressed for a saved 1, as the returning player's test sees.
    for (engine::Button* b : {m.m_Accelerometer.Get(), m.m_GyroControl.Get(), m.m_GestureControl.Get()})
        EXPECT_EQ(b->shownState(), engine::ButtonState::Disabled) << b->gameObject().name();

    // An empty name changes nothing.
    EXPECT_TRUE(Press("NamePanel/Frame/Continue"));
    // The press itself succeeds because the button is interactable. The refusal shows only in what
    // stays unchanged: the panel, the FirstTime flag and the missing name key.
    EXPECT_EQ(m.m_currentPanel, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 0);
    EXPECT_FALSE(store.HasKey("PlayerName"));

    // Type goes through the menu's own input field, which the fixture reaches by the pointer Start
    // has set, so Start has to come first.
    EXPECT_TRUE(Type("Kite"));
    EXPECT_TRUE(Press("NamePanel/Frame/Continue"));
    EXPECT_EQ(m.m_currentPanel, 2);
    EXPECT_TRUE(PanelShown(2));
    EXPECT_FALSE(PanelShown(0));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Kite");
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 1);
    EXPECT_EQ(Label(m.PlayerNameText), "Kite");
    EXPECT_TRUE(Shown(m.img1));
    EXPECT_FALSE(Shown(m.img2));
}

TEST_F(MenuTest, UntilANameIsSavedEveryStartWritesTheDefaultsAgain) {
    Start();
    // Changed in a level's pause panel; the player never confirmed a name, so the next start is a
    // first start again.
    PlayerPrefs::SetFloat("Sound", 0.4f);
    // The second Start loads the scene again in the same engine while the store keeps its
    // contents, as a return to the menu would. The checks below use the fixture's pointer, which
    // Start has just renewed, and not a reference from the first load.
    Start();
    EXPECT_EQ(menu->m_currentPanel, 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 1.0f);
    EXPECT_FLOAT_EQ(menu->m_Sound->value(), 1.0f);
}

// Every value saved here differs from its first-start default, so a menu that ignored the store or
// wrote the defaults again would be caught. They must be saved before Start, since the menu takes
// them up while it loads.
TEST_F(MenuTest, AReturningPlayerOpensOnHomeWithTheSavedSettings) {
    Returning("Ann");
    PlayerPrefs::SetFloat("Sound", 0.4f);
    PlayerPrefs::SetFloat("Senstivity", 0.7f);
    PlayerPrefs::SetInt("Graphics", 1);
    PlayerPrefs::SetInt("Controls", 0);
    PlayerPrefs::SetInt("Accelerometer", 1);
    PlayerPrefs::SetInt("TotalCash", 1234);
    PlayerPrefs::SetInt("TotalJems", 5);
    auto& m = Start();
    EXPECT_EQ(m.m_currentPanel, 2);
    EXPECT_TRUE(PanelShown(1));
    EXPECT_EQ(Label(m.PlayerNameText), "Ann");
    EXPECT_FLOAT_EQ(m.m_Sound->value(), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
    EXPECT_FLOAT_EQ(m.m_Senstivity->value(), 0.7f);
    EXPECT_FLOAT_EQ(m.m_Graphics->value(), 1.0f);
    EXPECT_FLOAT_EQ(m.m_Controls->value(), 0.0f);
    EXPECT_EQ(m.m_Accelerometer->shownState(), engine::ButtonState::Pressed);
    EXPECT_EQ(m.m_GyroControl->shownState(), engine::ButtonState::Disabled);
    // A first start writes keys like this one, so its absence shows that the defaults were skipped
    // altogether and not merely overwritten with the saved settings.
    EXPECT_FALSE(store.HasKey("Sniper1Ammo")) << "no defaults once a name is saved";
    EXPECT_EQ(Label(m.TotalCash), "1234");
    EXPECT_EQ(Label(m.TotalJems), "5");
    // The balances follow the store every frame.
    PlayerPrefs::SetInt("TotalCash", 99);
    // One frame has to run between the change in the store and the checks, because the menu picks
    // the new balance up in its frame update.
    Frames(1);
    EXPECT_EQ(m.m_Cash, 99);
    EXPECT_EQ(Label(m.TotalCash), "99");
}

// One route through the menu: go starts from home and walks to some page, and expected is the
// panel index that must be open after a single back step from there.
struct BackCase {
    const char* name;
    std::function<void(MenuTest&, game::MainMenuManager&)> go;
    int expected;
};

TEST_F(MenuTest, BackStepsAndOverlaysReturnWhereTheyCameFrom) {
    Returning();
    const std::vector<BackCase> cases = {
        {"home -> settings -> back", [](MenuTest& t, auto&) { t.Press("HomePanel/Buttons/Settings"); }, 2},
        {"mission list -> settings -> back",
         [](MenuTest& t, auto&) {
             t.Press("HomePanel/Modes/Play");
             t.Press("MissionPanel/Settings");
         },
         3},
        {"home -> back opens the quit question", [](MenuTest&, auto&) {}, 8},
        {"record -> back", [](MenuTest& t, auto&) { t.Press("HomePanel/Buttons/Status"); }, 2},
        {"store -> back", [](MenuTest& t, auto&) { t.Press("HomePanel/Buttons/Store"); }, 2},
        {"mission list -> back", [](MenuTest& t, auto&) { t.Press("HomePanel/Modes/Play"); }, 2},
        {"rifles -> back", [](MenuTest& t, auto&) { t.Press("HomePanel/Modes/Training"); }, 3},
        {"mission list -> timed reward -> back",
         [](MenuTest& t, auto& m) {
             t.Press("HomePanel/Modes/Play");
             m.OpenSpecificPanel(10);
         },
         3},
        {"an overlay over an overlay goes back to the page beneath",
         [](MenuTest& t, auto& m) {
             t.Press("HomePanel/Modes/Play");
             t.Press("MissionPanel/Settings");
             m.OpenSpecificPanel(8);
         },
         3},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene afresh puts every case back on home, so the page history of one case
        // cannot leak into the next.
        auto& m = Start();
        c.go(*this, m);
        m.BackButton();
        EXPECT_EQ(m.m_currentPanel, c.expected);
        // Exactly one page may be on after the step back. Index 1 is left out because the
        // companion panel stays on beside the pages, and 9 because no panel can be opened there.
        for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 10})
            EXPECT_EQ(PanelShown(i), i == c.expected) << "panel " << i;
        EXPECT_EQ(Shown(m.img1), c.expected == 2);
    }
    // The quit question: "no" goes home, "yes" quits.
    auto& m = Start();
    m.BackButton();
    EXPECT_TRUE(Press("QuitPanel/Frame/No"));
    EXPECT_EQ(m.m_currentPanel, 2);
    EXPECT_FALSE(engine::Application::quitRequested());
    // Answering "no" led back to home, so another back step from there raises the quit question a
    // second time, ready for "yes".
    m.BackButton();
    EXPECT_TRUE(Press("QuitPanel/Frame/Yes"));
    EXPECT_TRUE(engine::Application::quitRequested());
    // The name panel has no back step; a panel that is not there is refused.
    m.OpenSpecificPanel(0);
    m.BackButton();
    EXPECT_EQ(m.m_currentPanel, 0);
    // Three kinds of bad index: a gap inside the range, one past the end and a negative one. Each
    // must leave the open panel as it was.
    m.OpenSpecificPanel(9);
    m.OpenSpecificPanel(42);
    m.OpenSpecificPanel(-1);
    EXPECT_EQ(m.m_currentPanel, 0);
}

TEST_F(MenuTest, TheMissionListIsARingOfTwentyOneEntries) {
    Returning();
    auto& m = Start();
    // Training not done: the list opens at the training entry.
    ASSERT_TRUE(Press("HomePanel/Modes/Play"));
    EXPECT_EQ(m.m_currentPanel, 3);
    // Entries run from -1 for training to 19 for the last mission, and the number shown is the
    // entry plus one: -1 shows "0", 0 shows "1" and 19 shows "20".
    EXPECT_EQ(m.CurrentLevelSelected, -1);
    EXPECT_EQ(Label(m.MissionText), "TRAINING");
    EXPECT_EQ(Label(m.MissionNumber), "0");
    EXPECT_EQ(Label(m.MissionStatement), "Hit 5 Targets in order to complete target");
    ASSERT_TRUE(Press("MissionPanel/Next"));
    EXPECT_EQ(m.CurrentLevelSelected, 0);
    EXPECT_EQ(Label(m.MissionText), "MISSION");
    EXPECT_EQ(Label(m.MissionNumber), "1");
    EXPECT_EQ(Label(m.MissionStatement), m.AllMissionStatements.at(0));
    EXPECT_EQ(Label(m.MissionReward), std::to_string(m.AllMissionRewards.at(0)));
    EXPECT_EQ(m.MissionImageObject->picture(), m.MissionImages.at(0));
    EXPECT_TRUE(m.MissionPlayBtn->GetComponent<engine::Button>()->interactable())
        << "mission 1 is always open";
    // Around the ring both ways.
    for (int i = 0; i < 20; ++i)
        Press("MissionPanel/Next");
    // The walk began at entry 0, so 19 presses reach entry 19 and the twentieth wraps round to -1.
    EXPECT_EQ(m.CurrentLevelSelected, -1) << "after 19 comes the training entry";
    ASSERT_TRUE(Press("MissionPanel/Previous"));
    EXPECT_EQ(m.CurrentLevelSelected, 19);
    EXPECT_EQ(Label(m.MissionNumber), "20");
    ASSERT_TRUE(Press("MissionPanel/Next"));
    EXPECT_EQ(m.CurrentLevelSelected, -1);
    // The scene carries one statement, picture and reward per mission, the statements the play
    // scene's records use.
    EXPECT_EQ(m.AllMissionStatements.size(), 20u);
    EXPECT_EQ(m.MissionImages.size(), 20u);
    EXPECT_EQ(m.AllMissionRewards.size(), 20u);
}

// With three missions complete, entries up to 3 are open and 4 is the first locked one. The rows
// below sit on both sides of that edge and at both ends of the list.
TEST_F(MenuTest, AMissionUnlocksOnceTheMissionsBeforeItAreComplete) {
    Returning();
    PlayerPrefs::SetInt("Training", 1);
    PlayerPrefs::SetInt("LevelCompleted", 3);
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Modes/Play"));
    EXPECT_EQ(m.CurrentLevelSelected, 3) << "training done: the next mission to play";
    // An entry of the mission list and whether it should be playable with the progress saved
    // above.
    struct Row {
        int entry;
        bool open;
    };
    for (Row r : {Row{-1, true}, Row{0, true}, Row{2, true}, Row{3, true}, Row{4, false}, Row{19, false}}) {
        SCOPED_TRACE(r.entry);
        // Selecting directly reaches an entry in one call, without stepping round the ring. The
        // button's state and the two marks must then agree on whether the entry is open.
        m.MissionLevels(r.entry);
        auto* play = m.MissionPlayBtn->GetComponent<engine::Button>();
        EXPECT_EQ(play->interactable(), r.open);
        EXPECT_EQ(Shown(m.MissionLocked.Get()), !r.open);
        EXPECT_EQ(Shown(m.MissionUnlocked.Get()), r.open);
        if (!r.open) {
            EXPECT_FALSE(Press(play)) << "a locked entry's play button does not respond";
            EXPECT_EQ(m.m_currentPanel, 3);
        }
    }
    // Every mission done: the list shows the last mission, which is open.
    PlayerPrefs::SetInt("LevelCompleted", 20);
    // The progress changes while the menu is running, and choosing play reads it again. A count of
    // 20 would point one past the last entry, so the selection is held at 19.
    m.MainPlayBtn();
    EXPECT_EQ(m.CurrentLevelSelected, 19);
    EXPECT_TRUE(m.MissionPlayBtn->GetComponent<engine::Button>()->interactable());
    // A damaged count never reads past the lists: a negative one reads as 0, the first mission.
    PlayerPrefs::SetInt("LevelCompleted", -7);
    m.MainPlayBtn();
    EXPECT_EQ(m.CurrentLevelSelected, 0);
    // A selection far out of range is held to the last entry too, so the lookups of statement,
    // picture and reward stay inside their 20 items.
    m.MissionLevels(1000);
    EXPECT_EQ(m.CurrentLevelSelected, 19);
}

// One way of choosing a mode, with the state it must leave in the menu and the store and the scene
// that Select must then load.
struct ModeRow {
    const char* name;
    std::function<void(game::MainMenuManager&)> choose;
    game::LevelsType type;
    int modeStatus;
    int rifle;
    int currentLevel; ///< "CurrentLevel" afterwards (5 before)
    const char* scene;
    bool showsRifle = true; ///< the missions choice leaves the rifle stand as it was
};

TEST_F(MenuTest, EachModeChoiceSetsItsRowAndLoadsItsScene) {
    using game::LevelsType;
    // CurrentLevel starts at 5 in every row, so a 5 afterwards means the choice left it alone.
    // Training writes 0, and playing mission 3 writes its entry, 2.
    const std::vector<ModeRow> rows = {
        {"training", [](auto& m) { m.ModeTrainingBtn(); }, LevelsType::Training, 1, 0, 0, "Training"},
        {"endless", [](auto& m) { m.ModeEndlessBtn(); }, LevelsType::Endless, 1, 0, 5, "ENDLESS"},
        {"missions", [](auto& m) { m.ModeMissionBtn(); }, LevelsType::Mission, 2, 0, 5, "Kestrova 1", false},
        {"play the training entry",
         [](auto& m) {
             // Training reached through the mission list brings rifle 7, while the training button
             // on home brings rifle 0. The scene is the same.
             m.MissionLevels(-1);
             m.MissionPlayBtnFun();
         },
         LevelsType::Training, 1, 7, 0, "Training"},
        {"play mission 3",
         [](auto& m) {
             m.MissionLevels(2);
             m.MissionPlayBtnFun();
         },
         LevelsType::Mission, 2, 0, 2, "Kestrova 1"},
    };
    for (const ModeRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The saved values are written again on every pass, since the pass before may have changed
        // CurrentLevel. Start then brings the menu back from the scene that pass ended in.
        Returning();
        // Two missions complete make entry 2 both the next mission and an open one, which the last
        // row needs in order to play mission 3.
        PlayerPrefs::SetInt("LevelCompleted", 2);
        PlayerPrefs::SetInt("CurrentLevel", 5);
        auto& m = Start();
        r.choose(m);
        Frames(1);
        EXPECT_EQ(m.m_currentPanel, 4);
        EXPECT_EQ(m.m_curentType, r.type);
        EXPECT_EQ(m.ModeStatus, r.modeStatus);
        EXPECT_EQ(m.CurrentGunNumber, r.rifle);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), r.currentLevel);
        if (!r.showsRifle) {
            EXPECT_EQ(m.CurrentLevelSelected, 2) << "the mission choice shows the next mission";
        } else {
            EXPECT_FALSE(Shown(m.img1));
            EXPECT_FALSE(Shown(m.img2)) << "the rifle stand shows through";
            // The rifles are children of the stand in rifle order, so the rifle number serves
            // directly as the child index.
            EXPECT_TRUE(Shown(&m.GunsObject->transform().GetChild(r.rifle)->gameObject()));
        }
        // Select loads the mode's scene behind the loading screen.
        ASSERT_TRUE(Press("ShopPanel/Card/SelectButton"));
        // Loading takes further frames after the press. The menu scene has been replaced by then,
        // so the checks below read the scene name and the store and no longer touch m.
        Frames(2);
        EXPECT_EQ(SceneName(), r.scene);
        EXPECT_EQ(PlayerPrefs::GetInt("Sniper"), r.rifle);
    }
}

TEST_F(MenuTest, RateAndPrivacyOpenTheirPagesAndNothingElse) {
    Returning();
    Start();
    ASSERT_TRUE(Press("HomePanel/Buttons/Rate"));
    ASSERT_TRUE(Press("HomePanel/Buttons/Privacy"));
    // The fixture's opener records addresses in the order of the presses and opens no browser. The
    // exact count shows that neither button opened anything extra.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://" + engine::Browser::StoreHost() +
                             "/store/apps/details?id=" + engine::AppPaths::PackageId());
    EXPECT_EQ(opened[1], engine::Browser::PrivacyAddress());
    // Without the online services the awards and ranking buttons do nothing (and do not fail).
    EXPECT_TRUE(Press("HomePanel/Buttons/Achievements"));
    EXPECT_TRUE(Press("HomePanel/Buttons/Leaderboard"));
    EXPECT_EQ(menu->m_currentPanel, 2);
}


// A page is one C++ file (its MenuPage) and one generator module (its object in the scene): the two
// must name the same pages, or a page steps back nowhere or a declaration waits for an object.
TEST_F(MenuTest, EveryPageOfTheSceneIsDeclaredAndEveryDeclaredPageIsInTheScene) {
    auto& m = Start();
    // The loop runs two indices past the scene's list, so a page declared just beyond the last
    // panel is noticed as well.
    for (int i = 0; i < int(m.m_panels.size()) + 2; ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        // The size is tested first, so the list is never indexed out of range. A slot within range
        // may still be empty, and that counts as not in the scene.
        const bool inScene = i < int(m.m_panels.size()) && m.m_panels[size_t(i)];
        const game::MenuPage* page = game::MenuPages::Find(i);
        if (i == game::MainMenuManager::kCompanionPanel) {
            EXPECT_TRUE(inScene); // the top bar beside every page is no page of its own
            EXPECT_EQ(page, nullptr);
            continue;
        }
        // This fails in both directions: for a panel without a declaration and for a declaration
        // without a panel.
        EXPECT_EQ(inScene, page != nullptr);
        // The target matters only for pages that step back to a fixed page, and it must be a
        // declared page itself.
        if (page && page->back == game::MenuPage::Back::ToPage)
            EXPECT_NE(game::MenuPages::Find(page->backTo), nullptr);
    }
}

} // namespace
} // namespace menutest
