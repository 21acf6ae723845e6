// The settings page (an overlay): sound, sensitivity, graphics quality, the layout and the three
// control switches, each saved as it changes. Its options page is OptionsPages.
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/level/GameSettings.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/state/SavedKeys.h"

namespace game {

using engine::PlayerPrefs;

GAME_MENU_PAGE(Settings, MenuPage::At(MainMenuManager::kSettingsPanel, "settings").Overlay())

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
