/*
 * Turns look and movement input into a smoothed view rotation, a bobbing camera and a walking
 * direction for the body. Look input builds up in a target yaw and pitch; Update moves the current
 * angles part of the way there each frame, limits them and writes the result to FPSmain or,
 * without one, to its own object. FixedUpdate separately eases the camera's local pose towards the
 * rest pose that Start recorded, plus bob and any forced roll. Move, Jump and Boost only store
 * values on the motor, which does the actual moving.
 */
#include "game/weapon/FPSController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/CharacterMotor.h"

#include <cmath>

namespace game {

using engine::Vec3;
namespace math = engine::math;

ENGINE_DEFINE_COMPONENT(FPSController, engine::Component) {
    b.Field("motor", &FPSController::motor, "body movement on this object");
    b.Field("mouseDirection", &FPSController::mouseDirection, "look input of this frame");
    b.Field("FPSCamera", &FPSController::FPSCamera, "the camera that bobs and rolls");
    b.Field("FPSmain", &FPSController::FPSmain, "receives the look rotation");
    b.Field("GunView", &FPSController::GunView, "camera drawing the rifle");
    b.Field("sensitivityXMult", &FPSController::sensitivityXMult, "yaw multiplier from the rifle");
    b.Field("sensitivityYMult", &FPSController::sensitivityYMult, "pitch multiplier from the rifle");
    b.Field("sensitivityX", &FPSController::sensitivityX, "base yaw sensitivity");
    b.Field("sensitivityY", &FPSController::sensitivityY, "base pitch sensitivity");
    b.Field("minimumX", &FPSController::minimumX, "degrees");
    b.Field("maximumX", &FPSController::maximumX, "degrees");
    b.Field("minimumY", &FPSController::minimumY, "degrees");
    b.Field("maximumY", &FPSController::maximumY, "degrees");
    b.Field("delayMouse", &FPSController::delayMouse, "smoothing divisor");
    b.Field("noiseX", &FPSController::noiseX, "sway strength, yaw");
    b.Field("noiseY", &FPSController::noiseY, "sway strength, pitch");
    b.Field("Noise", &FPSController::Noise, "aiming sway on");
    b.Field("rotationX", &FPSController::rotationX, "current yaw, degrees");
    b.Field("rotationY", &FPSController::rotationY, "current pitch, degrees");
    b.Field("rotationXtemp", &FPSController::rotationXtemp, "target yaw, degrees");
    b.Field("rotationYtemp", &FPSController::rotationYtemp, "target pitch, degrees");
    b.Field("originalRotation", &FPSController::originalRotation, "base of the look rotation");
    b.Field("noisedeltaX", &FPSController::noisedeltaX, "sway offset, yaw");
    b.Field("noisedeltaY", &FPSController::noisedeltaY, "sway offset, pitch");
    b.Field("stunY", &FPSController::stunY, "recoil pitch, degrees");
    b.Field("breathHolderValtarget", &FPSController::breathHolderValtarget, "target breath factor");
    b.Field("breathHolderVal", &FPSController::breathHolderVal, "current breath factor");
    b.Field("direction", &FPSController::direction, "last movement input");
    b.Field("rotationDif", &FPSController::rotationDif, "camera Euler change since last frame");
    b.Field("lastRotation", &FPSController::lastRotation, "camera Euler angles last frame");
    b.Field("localCameraPositionTemp", &FPSController::localCameraPositionTemp, "camera rest position");
    b.Field("localCameraRotationTemp", &FPSController::localCameraRotationTemp, "camera rest rotation");
    b.Field("localCameraRotationOffset", &FPSController::localCameraRotationOffset, "extra camera Euler");
    b.Method("Move", &FPSController::Move);
    b.Method("Aim", &FPSController::Aim);
    b.Method("Jump", &FPSController::Jump);
    b.Method("Boost", &FPSController::Boost);
    b.Method("Holdbreath", &FPSController::Holdbreath);
    b.Method("Stun", &FPSController::Stun);
    b.Method("CameraForceRotation", &FPSController::CameraForceRotation);
    b.Method("HideGun", &FPSController::HideGun);
}

// A single turn is added or removed, so 400 becomes 40, but 800 becomes 440 and is then cut to
// max. Exactly 360 is not wrapped, which lets the yaw reach its default limit.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return math::Clamp(angle, min, max);
}

float FPSController::ZoomLookScale(float fov, float restFov) {
    auto valid = [](float f) { return f > 0.0f && f < 180.0f; };
    // The open range keeps tan(fov / 2) finite and above zero, so the division below is defined;
    // NaN fails the test too. With a rest field of view of 60, zooming to 30 gives 0.268 / 0.577,
    // about 0.46.
    if (!valid(fov) || !valid(restFov)) return 1.0f;
    // A point near the centre moves on screen by (h / 2) × tan(angle) / tan(fov / 2): for the same
    // distance at every zoom the angle a drag turns has to shrink with tan(fov / 2).
    const float half = 0.5f * math::kDeg2Rad;
    return std::tan(fov * half) / std::tan(restFov * half);
}

void FPSController::Start() {
    if (!FPSCamera) FPSCamera = gameObject().GetComponentInChildren<engine::Camera>();
    if (FPSCamera) {
        // The rest pose has to be taken before FixedUpdate first moves the camera, because each
        // bob is measured from it.
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
    }
    motor = gameObject().GetComponent<CharacterMotor>();
    // Keeps physics contacts from turning the body, whose rotation belongs to the look.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
    originalRotation = transform().localRotation();
    // Sensitivity is read once per level: a change on the pause panel applies from the next start.
    float saved = engine::PlayerPrefs::GetFloat(SavedKeys::Senstivity);
    sensitivityX = saved;
    sensitivityY = saved;
}

void FPSController::Update() {
    float ts = engine::Time::timeScale();
    float dt = engine::Time::deltaTime();
    float t = float(engine::Time::time());

    // Closes a fraction dt of the gap to 1, so a boost fades over roughly a second: from 1.7 with
    // dt 0.02 the next value is 1.686. Whoever wants a lasting boost must set it again every
    // frame.
    if (motor) motor->boostMults += (1.0f - motor->boostMults) * dt;
    stunY -= stunY / 20.0f;

    if (Noise) {
        float r1 = float(engine::Random::Range(-10, 10));
        float r2 = float(engine::Random::Range(-10, 10));
        // The offset follows a random goal by 1% of the gap per frame, which turns jerky random
        // numbers into a slow drift. With noiseX at 0.1 the goal stays within 0.1 × 10 / 5 = 0.2
        // degrees either way.
        noisedeltaX += ts * ((noiseX * std::cos(t) * r1 / 5.0f - noisedeltaX) / 100.0f);
        noisedeltaY += ts * ((noiseY * std::sin(t) * r2 / 5.0f - noisedeltaY) / 100.0f);
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    // The sway is added to the target on every frame, so it makes the aim wander rather than shake
    // around a fixed point. Switching Noise off stops the wandering but does not bring the aim
    // back.
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;

    float delay = delayMouse;
    // Written as a negated test so that NaN is caught as well as 0 and negative values.
    if (!(delay > 0)) {
        if (!m_warnedDelay)
            engine::Log::Warning(engine::Str(transform().Path(), ": delayMouse must be positive; using 1"));
        m_warnedDelay = true;
        delay = 1.0f;
    }
    // Slow motion slows the view's response too.
    rotationX += (rotationXtemp - rotationX) / delay * ts;
    rotationY += (rotationYtemp - rotationY) / delay * ts;

    // A full turn is the same view: restart the yaw from 0 so that it never runs into its limits.
    if (rotationX >= 360.0f || rotationX <= -360.0f) {
        // Both values restart together: with the target left near 360, the smoothing would swing
        // the view through a whole turn to catch up.
        rotationX = 0;
        rotationXtemp = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The target is limited too; otherwise dragging on at the limit would store up pitch that had
    // to be undone before the view moved back.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    engine::Quat yaw = math::AngleAxis(rotationX, math::Up());
    // Recoil is added after the limits, so a kick of 5 at a pitch of 60 shows as 65 and leaves the
    // stored aim untouched.
    engine::Quat pitch = math::AngleAxis(rotationY + stunY, Vec3(-1, 0, 0)); // positive raises the view
    engine::GameObject& target = FPSmain ? *FPSmain : gameObject();
    // Pitch is applied inside the yawed frame, and both inside the starting rotation. Swapping yaw
    // and pitch would tilt the horizon when looking up or down while turned.
    target.transform().SetLocalRotation(originalRotation * yaw * pitch);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.0f;

    if (FPSCamera) {
        Vec3 e = FPSCamera->transform().eulerAngles();
        // A plain subtraction of Euler angles without wrapping, so a step across the end of the
        // angle range shows up as a large change.
        rotationDif = e - lastRotation;
        lastRotation = e;
    }
}

void FPSController::FixedUpdate() {
    float dt = engine::Time::deltaTime();
    double physicsClock = engine::Time::fixedTime();

    float speed = 0;
    // Half the collider's speed is compared, so the thresholds below mean 2 and 6 units per
    // second. Vertical motion counts too.
    if (motor && motor->controller) speed = math::Magnitude(motor->controller->velocity()) * 0.5f;
    float amplitude = 1.0f, frequency = 0.0f;
    if (speed > 3.0f) {
        amplitude = 2.0f;
        frequency = 1.8f;
    } else if (speed > 1.0f) {
        frequency = 1.0f;
    }

    localCameraRotationOffset = math::Lerp(localCameraRotationOffset, Vec3(0), dt * 3.0f);
    if (!FPSCamera) return;
    engine::Transform& cam = FPSCamera->transform();
    float T = float(physicsClock);
    // The vertical wave runs twice as fast as the sideways one, giving two dips per sway. At
    // frequency 0 the sine is 0 and the cosine 1, so a standing body gets a constant offset of 0.3
    // upwards instead of a swing.
    Vec3 bob(amplitude * std::sin(frequency * T * 5.0f) * 0.2f,
             amplitude * std::cos(frequency * T * 10.0f) * 0.3f, 0);
    cam.SetLocalPosition(math::Lerp(cam.localPosition(), localCameraPositionTemp + bob, dt * 3.0f));
    // The roll offset is added as Euler angles and has already shrunk this step, so the camera
    // chases a target that itself returns to rest.
    engine::Quat target = math::Euler(math::EulerAngles(localCameraRotationTemp) + localCameraRotationOffset);
    cam.SetLocalRotation(math::Slerp(cam.localRotation(), target, dt * 3.0f));
}

void FPSController::Move(Vec3 v) {
    direction = v;
    float length = math::Magnitude(v);
    if (length > 0) {
        // Diagonal input is normalised, small input softened.
        float softened = std::min(1.0f, length);
        // Dividing by the length and multiplying by its capped square maps (1, 0, 1) to length 1
        // and an input of 0.5 to 0.25. Zero input skips this, as the division would fail.
        v = v / length * (softened * softened);
    }
    const engine::GameObject& source = FPSmain ? *FPSmain : gameObject();
    float yaw = math::EulerAngles(source.transform().rotation()).y;
    // Only the yaw is used, so looking up or down neither slows the walk nor points it off the
    // ground plane.
    if (motor) motor->inputMoveDirection = math::Euler(0, yaw, 0) * v;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (motor) motor->boostMults = mult;
}

void FPSController::HideGun(bool visible) {
    // The argument is the wanted visibility: true switches the camera on.
    if (GunView) GunView->SetEnabled(visible);
}

} // namespace game
