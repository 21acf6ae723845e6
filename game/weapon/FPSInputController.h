#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Gyroscope;
}

namespace game {

class FPSController;
class GunHanddle;
class ZoomGesture;

/// Reads the player's input every frame: movement axes and the jump button for the body, one of
/// three look schemes (touch drag, accelerometer tilt, gyroscope attitude) chosen from the saved
/// "Accelerometer" and "gyro" keys every frame, the breath factor for the aiming sway, and the
/// keyboard commands of the weapon holder (F fire, R reload, Q next rifle, Z/X/C/V aim offset), and
/// the desktop's zoom: the mouse wheel and the = and - keys step the zoom in every scheme.
class FPSInputController : public engine::Component {
    ENGINE_COMPONENT(FPSInputController)
public:
    engine::Handle<GunHanddle> gunHanddle;  ///< weapon holder on the same object (taken when loaded)
    engine::Handle<FPSController> FPSmotor; ///< view controller on the same object (taken when loaded)
    bool BreathEffect = false;            ///< apply BreathEffectValue to the sway (else the sway factor is 0)
    float BreathEffectValue = 1.0f;       ///< breath factor from the stability upgrade (loadout)
    engine::Handle<ZoomGesture> ZoomConl; ///< pinch zoom, enabled only in gesture-zoom mode
    engine::Gyroscope* m_Gyro = nullptr;  ///< runtime: the device gyroscope, when it has one

    /// 1 s after start: pinch zoom or the HUD sliders, from the saved "Gesture".
    void wait();

    /// The look input of the touch-drag scheme: every touch that did not go down on a control
    /// overwrites it in turn, so the last such touch decides; a moved one, or one lifting after its last stretch, gives
    /// (Δx × 1.25, Δy × 1.2) × 0.5, any other phase (0, 0).
    static engine::Vec2 TouchLook(bool lookAreaHeld);

    /// How the view is turned this frame.
    enum class LookScheme { TouchDrag, Tilt, Gyroscope };
    /// The scheme chosen by the saved "Accelerometer" and "gyro" keys (both 0: drag; gyro 0 and
    /// accelerometer 1: tilt; anything else: gyroscope), played as touch drag when the device lacks
    /// the chosen scheme's sensor, so a choice made on another device never locks the view. The
    /// saved keys are left as they are.
    static LookScheme PlayableScheme(int accelerometer, int gyro, bool hasAccelerometer, bool hasGyroscope);

    /// Zoom steps between the unzoomed view and the scope's closest zoom.
    static constexpr int kZoomSteps = 6;
    /// The zoom field of view `steps` scope steps from `current` (positive zooms in): the steps
    /// divide the range from `widest` to `closest` degrees evenly in magnification, a value between
    /// two steps first moves to the nearest one, and the result stays within the range.
    static float SteppedFieldOfView(float current, int steps, float widest, float closest);
    /// Zooms the rifle in use `steps` scope steps (the mouse wheel, the zoom keys): through the
    /// HUD's zoom slider when it is shown, else as the pinch does (its field-of-view entry and
    /// the zoomed rule). Ignored while a panel covers the HUD.
    static void ZoomBySteps(int steps);

    /// A stick's deflection (-1..1 each way) below which it reads as centred.
    static constexpr float kStickDeadZone = 0.15f;
    /// Look input per second at full deflection, in the drag's units (a drag of 1 pixel is 0.625
    /// sideways): 300 turns the view 90 degrees a second at the first-run sensitivity, unzoomed.
    static constexpr float kStickLookPerSecond = 300.0f;
    /// Held at full deflection, the turn speeds up to this many times its rate ...
    static constexpr float kStickBoost = 2.0f;
    /// ... over this many seconds.
    static constexpr float kStickBoostSeconds = 0.6f;
    /// The stick's response, 0..1 for a deflection of 0..1: 0 inside the dead zone, then
    /// 0.25 t + 0.75 t³ of the travel t beyond it, so small deflections aim finely and a full one
    /// turns fast.
    static float StickCurve(float deflection);
    /// The look input of one frame of `dt` real seconds from the aiming stick, after it has been
    /// held at full deflection for `fullSeconds`: the curve of the deflection's length along its
    /// direction (a round dead zone, so diagonals are not cut), times the full-deflection boost.
    static engine::Vec2 StickLook(engine::Vec2 stick, float fullSeconds, float dt);
    /// The rifle `step` places on from `current` (wrapping) among the `count` rifles the player
    /// owns (saved "BuyedSniper" + n = 1); `current` when no other is owned.
    static int NextOwnedRifle(int current, int step, int count);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_stickFullSeconds = 0; ///< how long the aiming stick has been at full deflection
    float m_lastZoomTrigger = 0;  ///< the zoom trigger's value the zoom was last set from
    engine::Vec2 m_lastStickLook{0, 0}; ///< what the stick added to the look input last frame

    /// A controller is connected and the HUD is up (no panel over it).
    static bool PlayingWithController();
    /// The controller's part of the frame: aim, fire, zoom, reload, zeroing and the rifles.
    void ControllerPlay(FPSController* view, GunHanddle* holder);
};

} // namespace game
