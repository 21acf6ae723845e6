/*
 * Writes each setting to PlayerPrefs and, for sound and graphics, applies what the store gives
 * back, so the engine follows the saved value rather than the slider's. Sensitivity and controls
 * are only stored here. The three control switches share one toggle and one display routine, in
 * which 0 means on and 1 means off.
 */
#include "game/level/GameSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

using engine::PlayerPrefs;

/// A slider value as the whole number it stands for, toward zero; NaN and values past the
/// integer range are held at a representable value instead of being undefined.
int Truncate(float value) {
    if (std::isnan(value)) return 0;
    // As a float the largest int rounds up to 2147483648, one past the range, so the test must
    // include equality: casting that value would already overflow.
    if (value >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

} // namespace

void GameSettings::SaveSound(float value) {
    PlayerPrefs::SetFloat(SavedKeys::Sound, value);
    ApplySavedSound();
}

void GameSettings::ApplySavedSound() {
    engine::AudioListener::SetVolume(PlayerPrefs::GetFloat(SavedKeys::Sound));
}

void GameSettings::SaveSensitivity(float value) {
    PlayerPrefs::SetFloat(SavedKeys::Senstivity, value);
}

void GameSettings::SaveGraphics(float value) {
    // Truncation makes 2.9 save as 2, not 3.
    PlayerPrefs::SetInt(SavedKeys::Graphics, Truncate(value));
    engine::QualitySettings::SetQualityLevel(PlayerPrefs::GetInt(SavedKeys::Graphics));
}

void GameSettings::SaveControls(float value) {
    PlayerPrefs::SetInt(SavedKeys::Controls, Truncate(value));
}

void GameSettings::ShowSwitch(engine::Button* button, int value) {
    if (!button) return;
    if (value == 0) button->SetShownState(engine::ButtonState::Disabled);
    if (value == 1) button->SetShownState(engine::ButtonState::Pressed);
}

void GameSettings::ShowSwitches(engine::Button* accelerometer, engine::Button* gyro,
                                engine::Button* gesture) {
    ShowSwitch(accelerometer, PlayerPrefs::GetInt(SavedKeys::Accelerometer));
    ShowSwitch(gyro, PlayerPrefs::GetInt(SavedKeys::gyro));
    ShowSwitch(gesture, PlayerPrefs::GetInt(SavedKeys::Gesture));
}

int GameSettings::ToggleSwitch(const char* key, engine::Button* button) {
    const int value = PlayerPrefs::GetInt(key);
    // Tested before anything is written, so a stored 7, for example, is neither flipped nor
    // overwritten.
    if (value != 0 && value != 1) return -1;
    const int next = value == 0 ? 1 : 0;
    PlayerPrefs::SetInt(key, next);
    ShowSwitch(button, next);
    return next;
}

} // namespace game
