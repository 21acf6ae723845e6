#pragma once
// A game controller as the game reads it: two sticks, two triggers and the buttons of the usual
// layout (A at the bottom of the face buttons, B on the right). One controller at a time: the
// platform layer feeds the first one connected. Values are latched once per frame with the rest of
// the input (InputSystem).
#include <array>
#include <string_view>

namespace engine {

/// Sticks read -1..1 with positive to the right and up (the screen's y axis, not the device's);
/// triggers read 0 (released) to 1 (fully pulled).
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class ControllerButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

constexpr int kControllerAxisCount = int(ControllerAxis::Count);
constexpr int kControllerButtonCount = int(ControllerButton::Count);

/// The names scenario files use: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
/// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright" and the
/// axes "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger". Count for none.
ControllerButton ControllerButtonFromName(std::string_view name);
ControllerAxis ControllerAxisFromName(std::string_view name);
const char* ControllerButtonName(ControllerButton button);
const char* ControllerAxisName(ControllerAxis axis);

/// The latched state of the controller in the current frame. Disconnected, it reads at rest
/// (axes 0, no button held).
class GameController {
public:
    bool connected() const { return m_connected; }
    /// Connected this frame / disconnected this frame.
    bool connectedNow() const { return m_connectedNow; }
    bool disconnectedNow() const { return m_disconnectedNow; }

    float GetAxis(ControllerAxis axis) const {
        return Valid(axis) ? m_axes[size_t(axis)] : 0.0f;
    }
    bool GetButton(ControllerButton b) const { return Valid(b) && m_held[size_t(b)]; }
    bool GetButtonDown(ControllerButton b) const { return Valid(b) && m_down[size_t(b)]; }
    bool GetButtonUp(ControllerButton b) const { return Valid(b) && m_up[size_t(b)]; }
    /// Any button held or any axis away from rest by more than `deadZone`.
    bool AnyInput(float deadZone = 0.25f) const;

private:
    friend class InputSystem;
    static bool Valid(ControllerAxis a) { return int(a) >= 0 && int(a) < kControllerAxisCount; }
    static bool Valid(ControllerButton b) { return int(b) >= 0 && int(b) < kControllerButtonCount; }

    bool m_connected = false, m_connectedNow = false, m_disconnectedNow = false;
    std::array<float, kControllerAxisCount> m_axes{};
    std::array<bool, kControllerButtonCount> m_held{}, m_down{}, m_up{};
};

} // namespace engine
