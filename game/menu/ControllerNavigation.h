#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/ui/UiFocus.h"

namespace engine {
class GameController;
class GameObject;
class UiSystem;
} // namespace engine

namespace game {

/// Drives every menu page and every panel of a play scene with the game controller alone: the
/// d-pad or the left stick moves a visible focus between the controls of the page or panel on top
/// (engine::UiFocus), A presses the focused control, B steps back (from an options page to its
/// panel's own page; else the menu's back step, or on the pause panel, resume), Start pauses and
/// resumes a level. While the HUD itself is up the
/// controller plays instead (FPSInputController).
///
/// The focus shows once the controller is used (a first direction only shows it, on the page's
/// main control) and goes when a finger or the mouse goes down. On
/// the first start a controller cannot type: the empty name field is given kDefaultName, which A
/// on the page's button accepts.
///
/// Add it to the engine after the UI system, so that it sees this frame's layout.
class ControllerNavigation : public engine::EngineSystem {
public:
    const char* Name() const override { return "ControllerNavigation"; }
    void BeginFrame() override;

    static constexpr const char* kDefaultName = "Agent";
    /// A stick held over to one side repeats its step after this long, then at kRepeatSeconds.
    static constexpr float kRepeatDelaySeconds = 0.4f;
    static constexpr float kRepeatSeconds = 0.15f;
    /// How far the left stick must lean for a step.
    static constexpr float kStickStep = 0.5f;

private:
    bool m_inUse = false; ///< the controller has the focus (until a finger takes over)
    int m_stickDirection = -1;
    float m_repeatIn = 0;

    /// This frame's direction press from the d-pad or the stick (with repeat), or -1.
    int Direction(const engine::GameController& pad, float dt);
};

} // namespace game
