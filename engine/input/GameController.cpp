/*
 * Translates controller buttons and axes to and from their text names, and tells whether a
 * controller is in use. Lookups are exact and case-sensitive; an unknown name gives Count, and a
 * value out of range gives an empty string, never null.
 */
#include "engine/input/GameController.h"

#include <cmath>

namespace engine {
namespace {

// The position is the enum value, so both orders must change together: "dpup" at index 11 is
// DPadUp.
constexpr const char* kButtonNames[kControllerButtonCount] = {
    "a",          "b",          "x",           "y",           "back",         "guide",       "start",
    "leftstick",  "rightstick", "leftshoulder", "rightshoulder", "dpup",      "dpdown",      "dpleft",
    "dpright"};
constexpr const char* kAxisNames[kControllerAxisCount] = {"leftx",  "lefty",       "rightx",
                                                          "righty", "lefttrigger", "righttrigger"};

} // namespace

ControllerButton ControllerButtonFromName(std::string_view name) {
    for (int i = 0; i < kControllerButtonCount; ++i)
        if (name == kButtonNames[i]) return ControllerButton(i);
    return ControllerButton::Count;
}

ControllerAxis ControllerAxisFromName(std::string_view name) {
    for (int i = 0; i < kControllerAxisCount; ++i)
        if (name == kAxisNames[i]) return ControllerAxis(i);
    return ControllerAxis::Count;
}

const char* ControllerButtonName(ControllerButton button) {
    const int i = int(button);
    return i >= 0 && i < kControllerButtonCount ? kButtonNames[i] : "";
}

const char* ControllerAxisName(ControllerAxis axis) {
    const int i = int(axis);
    return i >= 0 && i < kControllerAxisCount ? kAxisNames[i] : "";
}

bool GameController::AnyInput(float deadZone) const {
    for (bool held : m_held)
        if (held) return true;
    for (float v : m_axes)
        if (std::abs(v) > deadZone) return true;
    return false;
}

} // namespace engine
