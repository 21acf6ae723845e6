#pragma once

namespace engine {
class Button;
}

namespace game {

/// The settings handlers shared by the menu's settings panel and the level's pause panel: every
/// control of either panel that changes a setting comes through here, so both act the same way.
/// Values are written to the saved state at once and read back from it where they take effect.
class GameSettings {
public:
    /// Saves the sound slider's value as "Sound" and sets the master volume to the saved value.
    static void SaveSound(float value);
    /// Saves "Senstivity"; the view reads it when the next level starts.
    static void SaveSensitivity(float value);
    /// Saves the graphics slider, truncated toward zero, as "Graphics" and applies the saved value
    /// as the engine's quality level (the engine keeps the level inside its list).
    static void SaveGraphics(float value);
    /// Saves the layout slider, truncated toward zero, as "Controls" (1 right-hand, else left-hand).
    static void SaveControls(float value);
    /// Applies the saved "Sound" to the master volume (menu start).
    static void ApplySavedSound();

    /// A control-scheme switch ("Accelerometer", "gyro", "Gesture"): 0 turns it on, 1 off, and the
    /// button shows the new state. Any other saved value (a damaged store) leaves the switch inert.
    /// Returns the value written, or -1 when nothing changed.
    static int ToggleSwitch(const char* key, engine::Button* button);
    /// Shows a switch's saved state: the pressed picture for 1, the disabled picture for 0; other
    /// values leave the button as it is.
    static void ShowSwitch(engine::Button* button, int value);
    /// Shows the three switches' saved states.
    static void ShowSwitches(engine::Button* accelerometer, engine::Button* gyro, engine::Button* gesture);
};

} // namespace game
