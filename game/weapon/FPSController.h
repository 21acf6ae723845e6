#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterMotor;

/// The view controller: integrates the look input into yaw and pitch with sensitivity, smoothing,
/// limits, recoil and aiming sway; bobs and rolls the camera; switches the gun-view camera; hands
/// movement input to the body. Angles are degrees. Look input is applied per frame, not per second.
///
/// Needs a CharacterMotor on the same object (head bob reads its collider's velocity); delayMouse
/// must be positive (a value of 0 or less is treated as 1, with a log line).
class FPSController : public engine::Component {
    ENGINE_COMPONENT(FPSController)
public:
    engine::Handle<CharacterMotor> motor;       ///< the body on the same object (taken at start)
    engine::Vec2 mouseDirection{0, 0};          ///< look input of this frame: x turns yaw, y pitch
    engine::Handle<engine::Camera> FPSCamera;   ///< the camera that bobs (default: first camera below)
    engine::Handle<engine::GameObject> FPSmain; ///< receives the look rotation (default: own object)
    engine::Handle<engine::Camera> GunView;     ///< camera drawing the rifle; off while zoomed
    float sensitivityXMult = 1.0f;              ///< written by the rifle every frame
    float sensitivityYMult = 1.0f;              ///< written by the rifle every frame
    float sensitivityX = 15.0f;                 ///< base sensitivity; replaced by saved "Senstivity" at start
    float sensitivityY = 15.0f;                 ///< base sensitivity; replaced by saved "Senstivity" at start
    float minimumX = -360.0f;                   ///< yaw limits
    float maximumX = 360.0f;
    float minimumY = -60.0f; ///< pitch limits
    float maximumY = 60.0f;
    float delayMouse = 3.0f;                    ///< each frame the view covers 1/delayMouse of the way
    float noiseX = 0.1f;                        ///< aiming-sway strength, yaw
    float noiseY = 0.1f;                        ///< aiming-sway strength, pitch
    bool Noise = false;                         ///< aiming sway on (the rifle sets it while zoomed)
    float rotationX = 0, rotationY = 0;         ///< current yaw and pitch
    float rotationXtemp = 0, rotationYtemp = 0; ///< target yaw and pitch
    engine::Quat originalRotation{1, 0, 0, 0};  ///< local rotation at start; base of the look
    float noisedeltaX = 0, noisedeltaY = 0;     ///< current sway offsets
    float stunY = 0;                            ///< recoil pitch, shrinks by 5 % a frame
    float breathHolderValtarget = 1.0f;         ///< target breath factor
    float breathHolderVal = 1.0f;               ///< current breath factor; multiplies the sway
    engine::Vec3 direction{0};                  ///< last raw movement input
    engine::Vec3 rotationDif{0};             ///< change of the camera's world Euler angles since last frame
    engine::Vec3 lastRotation{0};            ///< the camera's world Euler angles last frame
    engine::Vec3 localCameraPositionTemp{0}; ///< camera rest local position
    engine::Quat localCameraRotationTemp{1, 0, 0, 0}; ///< camera rest local rotation
    engine::Vec3 localCameraRotationOffset{0};        ///< extra camera Euler angles (bolt roll), decays to 0

    /// Movement input: softened, normalised and turned by the yaw of the look.
    void Move(engine::Vec3 directionVector);
    void Aim(engine::Vec2 aim) { mouseDirection = aim; }
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void Stun(float value) { stunY = value; }
    void CameraForceRotation(engine::Vec3 rotation) { localCameraRotationOffset = rotation; }
    /// Shows or hides the gun-view camera.
    void HideGun(bool visible);

    /// ±360 wrapped once, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// The look speed factor that keeps a drag's distance on screen the same at every zoom:
    /// tan(fov / 2) / tan(restFov / 2), 1 at the unzoomed field of view. Fields of view (vertical,
    /// degrees) outside (0, 180) give 1.
    static float ZoomLookScale(float fov, float restFov);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool m_warnedDelay = false;
};

} // namespace game
