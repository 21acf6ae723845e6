// The settings on the menu's panel 6 and on the level's pause panel: both go through the same
// handlers, write at once and show the saved state.
#include "MenuFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "game/level/CanvasControls.h"
#include "game/menu/GameSettings.h"

namespace menutest {
namespace {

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
    game::GameSettings::SaveGraphics(1.7f);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics"), 1);
    // Read back into the controls at the next start.
    auto& again = Start();
    EXPECT_FLOAT_EQ(again.m_Sound->value(), 0.25f);
    EXPECT_FLOAT_EQ(again.m_Senstivity->value(), 0.8f);
    EXPECT_FLOAT_EQ(again.m_Graphics->value(), 1.0f);
    EXPECT_FLOAT_EQ(again.m_Controls->value(), 0.0f);
}

TEST_F(MenuTest, ControlSwitchesAreIndependentAndShowTheirState) {
    Returning();
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Buttons/Settings"));
    ASSERT_TRUE(Press(m.m_Accelerometer.Get()));
    ASSERT_TRUE(Press(m.m_GyroControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Accelerometer"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gyro"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 0);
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
    EXPECT_TRUE(Press(again.m_GestureControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 5);
}

TEST_F(MenuTest, DamagedSettingsShowSaneControls) {
    struct Row {
        const char* key;
        float stored;
        bool isFloat;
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
    ASSERT_TRUE(Press(canvas->m_GestureControl.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Gesture"), 1);
    EXPECT_FALSE(canvas->m_ZoomSlider->gameObject().activeSelf()) << "pinch zoom hides the zoom sliders";
    EXPECT_FALSE(canvas->m_ZoomSlider2->gameObject().activeSelf());
    ASSERT_TRUE(Press(canvas->m_GestureControl.Get()));
    EXPECT_TRUE(canvas->m_ZoomSlider->gameObject().activeSelf());
}

} // namespace
} // namespace menutest
