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
/// keyboard commands of the weapon holder (F fire, R reload, Q next rifle, Z/X/C/V aim offset).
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

    /// The look input of the touch-drag scheme: every touch overwrites it in turn, so the last
    /// touch decides; a moved one gives (Δx × 1.25, Δy × 1.2) × 0.5, any other phase (0, 0).
    static engine::Vec2 TouchLook(bool lookAreaHeld);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace game
