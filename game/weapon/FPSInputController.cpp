#include "game/weapon/FPSInputController.h"

#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/MouseLock.h"
#include "game/weapon/ZoomGesture.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::Vec2;

ENGINE_DEFINE_COMPONENT(FPSInputController, engine::Component) {
    b.Field("gunHanddle", &FPSInputController::gunHanddle, "weapon holder");
    b.Field("FPSmotor", &FPSInputController::FPSmotor, "view controller");
    b.Field("BreathEffect", &FPSInputController::BreathEffect, "apply the breath factor");
    b.Field("BreathEffectValue", &FPSInputController::BreathEffectValue, "breath factor from the loadout");
    b.Field("ZoomConl", &FPSInputController::ZoomConl, "pinch zoom component");
    b.Method("wait", &FPSInputController::wait);
}

void FPSInputController::Awake() {
    FPSmotor = gameObject().GetComponent<FPSController>();
    gunHanddle = gameObject().GetComponent<GunHanddle>();
}

void FPSInputController::Start() {
    MouseLock::SetMouseLocked(true);
    if (Input::gyroscopeSupported()) {
        m_Gyro = &Input::gyro();
        m_Gyro->SetEnabled(true);
    }
    Invoke("wait", 1.0f);
}

void FPSInputController::wait() {
    bool gesture = PlayerPrefs::GetInt(SavedKeys::Gesture) == 1;
    if (ZoomConl) ZoomConl->SetEnabled(gesture);
    if (CanvasControls* hud = CanvasControls::m_instance.Get()) {
        if (hud->m_ZoomSlider) hud->m_ZoomSlider->gameObject().SetActive(!gesture);
        if (hud->m_ZoomSlider2) hud->m_ZoomSlider2->gameObject().SetActive(!gesture);
    }
}

Vec2 FPSInputController::TouchLook(bool lookAreaHeld) {
    Vec2 look(0, 0);
    if (Input::touchCount() < 1 || !lookAreaHeld) return look;
    for (const engine::Touch& touch : Input::touches()) {
        if (touch.phase == engine::TouchPhase::Moved)
            look = Vec2(touch.deltaPosition.x * 1.25f, touch.deltaPosition.y * 1.2f) * 0.5f;
        else
            look = Vec2(0, 0);
    }
    return look;
}

void FPSInputController::Update() {
    FPSController* view = FPSmotor.Get();
    CharacterMotor* body = view ? view->motor.Get() : nullptr;

    if (view) view->Move(engine::Vec3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")));
    if (body) body->inputJump = Input::GetButton("Jump");

    if (view) {
        // Re-read every frame, so a switch on the pause panel applies at once.
        int accelerometer = PlayerPrefs::GetInt(SavedKeys::Accelerometer);
        int gyro = PlayerPrefs::GetInt(SavedKeys::gyro);
        if (accelerometer == 0 && gyro == 0) {
            view->mouseDirection = TouchLook(CanvasControls::m_RotateNow);
            // Inverted look turns a drag upwards into a look downwards. The tilt and gyroscope
            // schemes follow the device itself and are left as they are.
            if (GameOptions::On(Option::InvertLook)) view->mouseDirection.y = -view->mouseDirection.y;
        } else if (gyro == 0 && accelerometer == 1) {
            // Tilt is a turn rate: holding the device tilted keeps the view turning.
            engine::Vec3 a = Input::acceleration();
            view->mouseDirection = Vec2(-3.0f * a.x, -3.0f * a.y - 2.0f);
        } else if (Input::gyroscopeSupported()) {
            engine::Quat q = Input::gyro().attitude();
            view->mouseDirection = Vec2(10.0f * q.y, -10.0f * q.x);
        } // without a gyroscope the look input keeps its last value
    }

    if (Input::GetKey(KeyCode::LeftShift) && body) body->boostMults = 1.7f;
    if (view) view->breathHolderValtarget = BreathEffect ? BreathEffectValue : 0.0f;

    GunHanddle* holder = gunHanddle.Get();
    if (!holder) return;
    if (Input::GetKey(KeyCode::F)) holder->Shoot(); // the rifle's fire rate and state limit it
    if (Input::GetKeyDown(KeyCode::R)) holder->Reload();
    if (Input::GetKeyDown(KeyCode::Q)) holder->SwitchGun();
    if (Input::GetKeyDown(KeyCode::Z)) holder->OffsetAdjust(Vec2(0, -1));
    if (Input::GetKeyDown(KeyCode::X)) holder->OffsetAdjust(Vec2(0, 1));
    if (Input::GetKeyDown(KeyCode::C)) holder->OffsetAdjust(Vec2(-1, 0));
    if (Input::GetKeyDown(KeyCode::V)) holder->OffsetAdjust(Vec2(1, 0));
}

} // namespace game
