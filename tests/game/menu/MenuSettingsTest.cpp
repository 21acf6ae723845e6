// The settings on the menu's panel 6 and on the level's pause panel: both go through the same
// handlers, write at once and show the saved state.
#include "MenuFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiSystem.h"
#include "game/level/AppliedOptions.h"
#include "game/level/CanvasControls.h"
#include "game/level/GameSettings.h"
#include "game/menu/OptionRow.h"
#include "game/menu/OptionsPages.h"
#include "game/state/GameOptions.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <map>
#include <vector>

namespace menutest {
namespace {

// Each slider move is checked in the store and then in the engine or at the next start, because a
// handler could do one without the other. The values shown after the second Start can only come
// from the store.
TEST_F(MenuTest, SettingsSlidersWriteAtOnceAndTakeEffect) {
    Returning();
    PlayerPrefs::SetInt("Graphics", 2);
    PlayerPrefs::SetInt("Controls", 1);
    PlayerPrefs::SetFloat("Sound", 1.0f);
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    EXPECT_EQ(m.m_currentPanel, 6);
    ASSERT_TRUE(Slide(m.m_Sound, 0.25f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    ASSERT_TRUE(Slide(m.m_Senstivity, 0.8f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Senstivity"), 0.8f);
    ASSERT_TRUE(Slide(m.m_Graphics, 0.0f));
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics"), 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    ASSERT_TRUE(Slide(m.m_Graphics, 2.0f));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    ASSERT_TRUE(Slide(m.m_Controls, 0.0f));
    EXPECT_EQ(PlayerPrefs::GetInt("Controls"), 0);
    // The layout value is truncated, not rounded: 0.9 is the left hand.
    game::GameSettings::SaveControls(0.9f);
    EXPECT_EQ(PlayerPrefs::GetInt("Controls"), 0);
    // Truncation turns 1.7 into 1, while rounding would give 2. The store held 2 from the last
    // slide, so the 1 must come from this call.
    game::GameSettings::SaveGraphics(1.7f);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics"), 1);
    // Read back into the controls at the next start.
    auto& again = Start();
    EXPECT_FLOAT_EQ(again.m_Sound->value(), 0.25f);
    EXPECT_FLOAT_EQ(again.m_Senstivity->value(), 0.8f);
    EXPECT_FLOAT_EQ(again.m_Graphics->value(), 1.0f);
    EXPECT_FLOAT_EQ(again.m_Controls->value(), 0.0f);
}

// A press flips the stored value between 0 and 1 under the switch's own key. Accelerometer goes to
// 1 and back to 0 while gyro keeps its 1, so a handler that touched a neighbour's key would show
// up here.
TEST_F(MenuTest, ControlSwitchesAreIndependentAndShowTheirState) {
    Returning();
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    ASSERT_TRUE(Press(m.m_Accelerometer.Get()));
    ASSERT_TRUE(Press(m.m_GyroControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Accelerometer"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gyro"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 0);
    // Pressed is the look of a stored 1 and Disabled the look of a stored 0. Disabled is only how
    // "off" is drawn here; such a switch still takes presses.
    EXPECT_EQ(m.m_Accelerometer->shownState(), engine::ButtonState::Pressed);
    EXPECT_EQ(m.m_GyroControl->shownState(), engine::ButtonState::Pressed);
    EXPECT_EQ(m.m_GestureControl->shownState(), engine::ButtonState::Disabled);
    EXPECT_EQ(m.m_GyroControl->displayedPicture(), "switch_on");
    ASSERT_TRUE(Press(m.m_Accelerometer.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Accelerometer"), 0);
    EXPECT_EQ(m.m_Accelerometer->displayedPicture(), "switch_off");
    // The next start shows the saved states.
    auto& again = Start();
    EXPECT_EQ(again.m_Accelerometer->shownState(), engine::ButtonState::Disabled);
    EXPECT_EQ(again.m_GyroControl->shownState(), engine::ButtonState::Pressed);
    // A damaged value leaves its switch inert until something writes 0 or 1.
    PlayerPrefs::SetInt("Gesture", 5);
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    // The button accepts the press, hence the true result, but 5 is neither 0 nor 1, so there is
    // nothing to flip and the store keeps it.
    EXPECT_TRUE(Press(again.m_GestureControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 5);
}

// Each row stores one value outside its control's range and starts a menu on it. The value is
// pulled to the nearest end, such as 99 to 2 and -3 to 0 for Graphics. Controls is the exception:
// 7 falls back to 0, not to the nearer 1.
TEST_F(MenuTest, DamagedSettingsShowSaneControls) {
    struct Row {
        const char* key;
        float stored;
        bool isFloat;
        // A function and not a pointer, because the menu that owns the control exists only after
        // Start has run for the row.
        std::function<float(game::MainMenuManager&)> control;
        float shown;
    };
    const std::vector<Row> rows = {
        {"Graphics", 99, false, [](auto& m) { return m.m_Graphics->value(); }, 2},
        {"Graphics", -3, false, [](auto& m) { return m.m_Graphics->value(); }, 0},
        {"Controls", 7, false, [](auto& m) { return m.m_Controls->value(); }, 0}, // any value but 1 is left
        {"Sound", 5, true, [](auto& m) { return m.m_Sound->value(); }, 1},
        {"Senstivity", -2, true, [](auto& m) { return m.m_Senstivity->value(); }, 0.05f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.stored));
        Returning();
        if (r.isFloat)
            PlayerPrefs::SetFloat(r.key, r.stored);
        else
            PlayerPrefs::SetInt(r.key, int(r.stored));
        auto& m = Start();
        EXPECT_FLOAT_EQ(r.control(m), r.shown);
        EXPECT_GE(engine::AudioListener::volume(), 0.0f);
        EXPECT_LE(engine::AudioListener::volume(), 1.0f);
    }
}

TEST_F(MenuTest, ThePausePanelUsesTheSameHandlers) {
    // Stored before the level loads, so that its canvas starts with this layout and not with the
    // left-hand one that any other value gives.
    PlayerPrefs::SetInt("Controls", 1);
    ASSERT_TRUE(m_engine->LoadSceneNow(1));
    Frames(2);
    auto* canvas = m_engine->FindObjectOfType<game::CanvasControls>();
    ASSERT_NE(canvas, nullptr);
    canvas->PauseFuntion();
    Frames(1);
    ASSERT_TRUE(Slide(canvas->m_SoundSlider, 0.35f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.35f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.35f);
    ASSERT_TRUE(Slide(canvas->m_SenstivitySlider, 0.6f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Senstivity"), 0.6f);
    ASSERT_TRUE(Press(canvas->m_GyroControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("gyro"), 1);
    EXPECT_EQ(canvas->m_GyroControl->shownState(), engine::ButtonState::Pressed);
    // Gesture goes to 1 and back to 0. The first press must hide both zoom sliders and the second
    // must bring m_ZoomSlider back, so the hiding is not permanent.
    ASSERT_TRUE(Press(canvas->m_GestureControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 1);
    EXPECT_FALSE(canvas->m_ZoomSlider->gameObject().activeSelf()) << "pinch zoom hides the zoom sliders";
    EXPECT_FALSE(canvas->m_ZoomSlider2->gameObject().activeSelf());
    ASSERT_TRUE(Press(canvas->m_GestureControl.Get()));
    EXPECT_TRUE(canvas->m_ZoomSlider->gameObject().activeSelf());
}

} // namespace
} // namespace menutest

namespace menutest {
namespace {

using game::GameOptions;
using game::Option;

/// The option rows under `root`, by saved key.
std::map<std::string, game::OptionRow*> RowsUnder(engine::Engine& engine, const std::string& root) {
    // Keyed by m_Key, so two rows with the same key leave one entry. Callers compare the size with
    // GameOptions::kCount to find out whether a key is missing.
    std::map<std::string, game::OptionRow*> rows;
    for (engine::Component* c : engine.AllComponents())
        if (auto* row = dynamic_cast<game::OptionRow*>(c)) {
            // The path grows from the row outwards, each parent's name put in front: OptKillCam,
            // then Rows/OptKillCam, then Options/Rows/OptKillCam, until an object has no parent.
            std::string path = row->gameObject().name();
            for (const engine::Transform* p = row->gameObject().transform().parent(); p; p = p->parent())
                path = p->gameObject().name() + "/" + path;
            // rfind with position 0 can match only at the start of the path, so root must begin at
            // the scene's topmost object. A row under another panel is left out by this test.
            if (path.rfind(root, 0) == 0) rows[row->m_Key] = row;
        }
    return rows;
}

// Set and Cycle return the entry in effect afterwards, which for a refused value is the old one.
// The palette has entries 0 to 3: the stored 9 reads as 0, 3 is taken, 4 is refused, and Cycle
// then wraps to 0 and back to 3.
TEST_F(MenuTest, OptionsReadTheirDefaultForMissingOrDamagedValuesAndSaveAtOnce) {
    Returning();
    EXPECT_EQ(GameOptions::As<game::KillCamMode>(Option::KillCam), game::KillCamMode::DecisiveShots);
    PlayerPrefs::SetInt("OptMarkerPalette", 9); // a damaged store
    EXPECT_EQ(GameOptions::Get(Option::MarkerPalette), 0);
    const uint32_t before = GameOptions::Revision();
    EXPECT_EQ(GameOptions::Set(Option::MarkerPalette, 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("OptMarkerPalette"), 3);
    EXPECT_NE(GameOptions::Revision(), before);
    EXPECT_EQ(GameOptions::Set(Option::MarkerPalette, 4), 3) << "an entry the option lacks is refused";
    EXPECT_EQ(GameOptions::Cycle(Option::MarkerPalette, 1), 0) << "stepping past the last entry wraps";
    EXPECT_EQ(GameOptions::Cycle(Option::MarkerPalette, -1), 3);
    EXPECT_STREQ(GameOptions::Label(Option::MarkerPalette), "Tritanopia");
}

// The menu part leaves the kill camera saved as "Never", and the level part relies on it: the
// pause panel has rows of its own and must show that entry from the store.
TEST_F(MenuTest, TheMenuAndThePausePanelShowARowForEveryOption) {
    Returning();
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    ASSERT_TRUE(Press("SettingsPanel/Frame/Options"));
    EXPECT_FALSE(m.m_Sound->gameObject().activeInHierarchy()) << "the options page replaces the settings page";
    auto rows = RowsUnder(*m_engine, "MenuCanvas/Panels/SettingsPanel/Options");
    ASSERT_EQ(rows.size(), size_t(GameOptions::kCount));
    for (int i = 0; i < GameOptions::kCount; ++i) {
        const game::OptionInfo& info = GameOptions::Info(Option(i));
        ASSERT_TRUE(rows.count(info.key)) << info.key;
        // Reading the map with [] would add a null row for an absent key, so the count check has
        // to come first.
        game::OptionRow* row = rows[info.key];
        EXPECT_EQ(row->m_Caption->text(), info.caption);
        EXPECT_EQ(row->m_Value->text(), info.choices[0]);
    }
    // The row's arrows step through the entries and save at once.
    game::OptionRow* killCam = rows["OptKillCam"];
    ASSERT_TRUE(Press("SettingsPanel/Options/Rows/OptKillCam/Next"));
    EXPECT_EQ(PlayerPrefs::GetInt("OptKillCam"), 1);
    EXPECT_EQ(killCam->m_Value->text(), "Always");
    ASSERT_TRUE(Press("SettingsPanel/Options/Rows/OptKillCam/Previous"));
    // The first press goes from entry 1 back to 0; the second steps below 0 and wraps to the last
    // entry, "Never".
    ASSERT_TRUE(Press("SettingsPanel/Options/Rows/OptKillCam/Previous"));
    EXPECT_EQ(killCam->m_Value->text(), "Never");
    // Back shows the settings page; the panel opens on it next time, too.
    ASSERT_TRUE(Press("SettingsPanel/Options/Back"));
    EXPECT_TRUE(m.m_Sound->gameObject().activeInHierarchy());
    // The options page is opened once more so that the back key closes the panel with that page on
    // show. Without this, finding the settings page at the next opening would prove nothing.
    ASSERT_TRUE(Press("SettingsPanel/Frame/Options"));
    m.BackButton(); // the device's back key closes the whole panel
    Frames(1);
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    EXPECT_TRUE(m.m_Sound->gameObject().activeInHierarchy());
    auto* pages = Object(std::string(kPanels) + "SettingsPanel")->GetComponent<game::OptionsPages>();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->m_Options->activeSelf());

    // The pause panel of a level shows the same options with the saved entries.
    ASSERT_TRUE(m_engine->LoadSceneNow(1));
    Frames(2);
    auto* canvas = m_engine->FindObjectOfType<game::CanvasControls>();
    ASSERT_NE(canvas, nullptr);
    canvas->PauseFuntion();
    Frames(1);
    engine::GameObject* options = Object("Canvas/Panels/Pause/Frame/Buttons/Options");
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(Press(options->GetComponent<engine::Button>()));
    auto pauseRows = RowsUnder(*m_engine, "Canvas/Panels/Pause/Options");
    ASSERT_EQ(pauseRows.size(), size_t(GameOptions::kCount));
    EXPECT_EQ(pauseRows["OptKillCam"]->m_Value->text(), "Never");
    ASSERT_TRUE(Press(Object("Canvas/Panels/Pause/Options/Rows/OptFrameCap/Next")->GetComponent<engine::Button>()));
    EXPECT_EQ(PlayerPrefs::GetInt("OptFrameCap"), 1);
}

// The pause panel stays open throughout, so a change has to take effect without resuming the
// level. Each press runs one frame, and that is all the time a setting gets to reach the value
// read.
TEST_F(MenuTest, DisplayOptionsChangedOnThePausePanelTakeEffectInTheNextFrame) {
    Returning();
    ASSERT_TRUE(m_engine->LoadSceneNow(1));
    Frames(2);
    auto* canvas = m_engine->FindObjectOfType<game::CanvasControls>();
    auto* ui = m_engine->GetSystem<engine::UiSystem>();
    ASSERT_TRUE(canvas && ui);
    canvas->PauseFuntion();
    Frames(1);
    ASSERT_TRUE(Press(Object("Canvas/Panels/Pause/Frame/Buttons/Options")->GetComponent<engine::Button>()));
    // What the engine draws with, and the frame rate the windowed player keeps, after each step of
    // the row's Next arrow; the last step wraps round to the classic entry.
    const struct {
        const char* key;
        // One value for each entry, in the order the Next arrow reaches them: entries 1, 2, then
        // 0. The length also sets the number of presses and the wrap, so a new entry needs its
        // value here.
        std::vector<float> inEffect;
        std::function<float()> read;
    } rows[] = {
        {"OptTextSize", {1.25f, 1.5f, 1.0f}, [ui] { return ui->textScale(); }},
        {"OptRenderScale", {0.75f, 0.5f, 1.0f}, [] { return engine::QualitySettings::playerRenderScale(); }},
        {"OptFrameCap", {60, 30, 0}, [] {
             return float(game::AppliedOptions::FrameRateFor(
                 game::GameOptions::As<game::FrameCap>(game::Option::FrameCap)));
         }},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PlayerPrefs::GetInt(row.key), 0) << row.key << " starts at the classic entry";
        engine::GameObject* next = Object(std::string("Canvas/Panels/Pause/Options/Rows/") + row.key + "/Next");
        ASSERT_NE(next, nullptr) << row.key;
        for (size_t step = 0; step < row.inEffect.size(); ++step) {
            SCOPED_TRACE(std::string(row.key) + " step " + std::to_string(step + 1));
            ASSERT_TRUE(Press(next->GetComponent<engine::Button>())); // and one frame
            // With three entries the saved number runs 1, 2, 0: in the last step (2 + 1) % 3 is 0,
            // back where the row began.
            EXPECT_EQ(PlayerPrefs::GetInt(row.key), int((step + 1) % row.inEffect.size())) << "saved at once";
            EXPECT_FLOAT_EQ(row.read(), row.inEffect[step]);
        }
    }
}

} // namespace
} // namespace menutest
