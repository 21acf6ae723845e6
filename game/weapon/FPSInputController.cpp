#include "game/weapon/FPSInputController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/MouseLock.h"
#include "game/weapon/ZoomGesture.h"

#include <algorithm>
#include <cmath>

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
    // Either lookup may find nothing; Update then skips the commands meant for the missing
    // component.
    FPSmotor = gameObject().GetComponent<FPSController>();
    gunHanddle = gameObject().GetComponent<GunHanddle>();
}

void FPSInputController::Start() {
    MouseLock::SetMouseLocked(true);
    if (Input::gyroscopeSupported()) {
        m_Gyro = &Input::gyro();
        m_Gyro->SetEnabled(true);
    }
    Invoke(ENGINE_METHOD(wait), 1.0f);
}

void FPSInputController::wait() {
    bool gesture = PlayerPrefs::GetInt(SavedKeys::Gesture) == 1;
    // Pinch zoom and the two sliders exclude each other: a saved value of 1 turns the gesture on
    // and hides the sliders, and other values do the reverse. The choice is read here, not every
    // frame.
    if (ZoomConl) ZoomConl->SetEnabled(gesture);
    if (CanvasControls* hud = CanvasControls::m_instance.Get()) {
        if (hud->m_ZoomSlider) hud->m_ZoomSlider->gameObject().SetActive(!gesture);
        if (hud->m_ZoomSlider2) hud->m_ZoomSlider2->gameObject().SetActive(!gesture);
    }
}

FPSInputController::LookScheme FPSInputController::PlayableScheme(int accelerometer, int gyro,
                                                                  bool hasAccelerometer, bool hasGyroscope) {
    if (accelerometer == 0 && gyro == 0) return LookScheme::TouchDrag;
    if (gyro == 0 && accelerometer == 1) return hasAccelerometer ? LookScheme::Tilt : LookScheme::TouchDrag;
    return hasGyroscope ? LookScheme::Gyroscope : LookScheme::TouchDrag;
}

float FPSInputController::SteppedFieldOfView(float current, int steps, float widest, float closest) {
    if (!(closest > 0) || !(widest > closest)) return widest;
    if (!std::isfinite(current)) current = widest;
    current = std::clamp(current, closest, widest);
    // Magnification grows geometrically along the steps: step k of n is widest * (closest/widest)^(k/n).
    const float span = std::log(widest / closest);
    const float at = std::round(std::log(widest / current) / span * float(kZoomSteps));
    const float k = std::clamp(at + float(steps), 0.0f, float(kZoomSteps));
    return k >= float(kZoomSteps) ? closest : widest * std::exp(-span * k / float(kZoomSteps));
}

void FPSInputController::ZoomBySteps(int steps) {
    CanvasControls* hud = CanvasControls::m_instance.Get();
    if (steps == 0 || !hud || hud->TopPanel() != CanvasControls::kHudPanel) return;
    constexpr float kWidest = 30.0f; // the unzoomed view
    engine::Slider* slider = hud->ActiveZoomSlider();
    if (slider && slider->gameObject().activeInHierarchy()) {
        slider->SetValue(SteppedFieldOfView(slider->value(), steps, kWidest, slider->m_minValue));
        hud->OnValueChangeinSlider();
        return;
    }
    // Pinch mode: the sliders are hidden, so the steps set what a pinch would.
    if (hud->m_Player)
        if (auto* holder = hud->m_Player->GetComponentInChildren<GunHanddle>(true); holder && holder->CurrentGun)
            hud->m_PLayerCurrentGun = holder->CurrentGun;
    Gun* gun = hud->m_PLayerCurrentGun.Get();
    if (!gun) return;
    const int scope = PlayerPrefs::GetInt(SavedKeys::SniperZoom);
    if (scope < 0 || size_t(scope) + 1 >= gun->ZoomFOVLists.size()) return; // no such scope: leave the zoom
    const float fov = SteppedFieldOfView(gun->ZoomFOVLists[0], steps, kWidest, gun->ZoomFOVLists[size_t(scope) + 1]);
    gun->IndexZoom = 0;
    gun->ZoomFOVLists[0] = fov;
    gun->Zooming = fov < 26.0f;
    if (hud->m_CrossImage) hud->m_CrossImage->SetActive(gun->Zooming);
}

Vec2 FPSInputController::TouchLook(bool lookAreaHeld) {
    Vec2 look(0, 0);
    if (Input::touchCount() < 1 || !lookAreaHeld) return look;
    for (const engine::Touch& touch : Input::touches()) {
        // A finger that went down on a control (the zoom knob, the fire button) belongs to that
        // control until it lifts, wherever it slides: it never turns the view.
        if (touch.overUi) continue;
        // A finger that lifts still moved on its way up: that last stretch turns the view too, or
        // a quick flick (a few frames, the last one ending it) would turn less than a slow drag.
        if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Ended)
            look = Vec2(touch.deltaPosition.x * 1.25f, touch.deltaPosition.y * 1.2f) * 0.5f;
        else
            look = Vec2(0, 0);
    }
    return look;
}

float FPSInputController::StickCurve(float deflection) {
    const float m = std::min(std::abs(deflection), 1.0f);
    if (!(m > kStickDeadZone)) return 0.0f;
    // Rescaled to start from 0 at the edge of the dead zone, so the turn begins without a jump.
    // The mostly cubic curve leaves fine control near the centre: t = 0.5 gives 0.125 + 0.094,
    // about 0.22, and t = 1 gives 1.
    const float t = (m - kStickDeadZone) / (1.0f - kStickDeadZone);
    return 0.25f * t + 0.75f * t * t * t;
}

Vec2 FPSInputController::StickLook(Vec2 stick, float fullSeconds, float dt) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (!(length > kStickDeadZone) || !(dt > 0)) return Vec2(0, 0);
    // The boost rises linearly from 1 to kStickBoost while the stick is held out, and stays there
    // once kStickBoostSeconds have passed.
    const float boost =
        1.0f + (kStickBoost - 1.0f) * std::clamp(fullSeconds / kStickBoostSeconds, 0.0f, 1.0f);
    // The curve takes the length of the deflection, not each axis, so diagonals turn at the same
    // rate as straight pushes. Multiplying by dt matters because the view applies look input per
    // frame.
    const float rate = StickCurve(length) * kStickLookPerSecond * boost * dt;
    return stick / length * rate;
}

int FPSInputController::NextOwnedRifle(int current, int step, int count) {
    if (count < 1 || step == 0) return current;
    const int dir = step > 0 ? 1 : -1;
    for (int i = 1; i < count; ++i) {
        // The double modulo keeps the index in range when stepping down: from 0 with 5 rifles, -1
        // becomes 4. The loop ends before coming back to the start, so current is returned when no
        // other rifle is owned.
        const int n = ((current + dir * i) % count + count) % count;
        if (SavedKeys::IsRifle(n) && PlayerPrefs::GetInt(SavedKeys::RifleOwnedKey(n)) == 1) return n;
    }
    return current;
}

bool FPSInputController::PlayingWithController() {
    if (!Input::controller().connected()) return false;
    // Over a panel (pause, statement, results) the controller drives the panel, not the rifle.
    CanvasControls* hud = CanvasControls::m_instance.Get();
    return !hud || hud->TopPanel() == CanvasControls::kHudPanel;
}

void FPSInputController::ControllerPlay(FPSController* view, GunHanddle* holder) {
    using engine::ControllerAxis;
    using engine::ControllerButton;
    const engine::GameController& pad = Input::controller();
    CanvasControls* hud = CanvasControls::m_instance.Get();
    if (!PlayingWithController()) {
        // Time spent over a panel must not count towards the boost.
        m_stickFullSeconds = 0;
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();

    if (view) {
        Vec2 stick(pad.GetAxis(ControllerAxis::RightX), pad.GetAxis(ControllerAxis::RightY));
        if (GameOptions::On(Option::InvertLook)) stick.y = -stick.y;
        const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
        // Falling below 0.95 for a single frame starts the boost time again from zero.
        m_stickFullSeconds = length >= 0.95f ? m_stickFullSeconds + dt : 0.0f;
        m_lastStickLook = StickLook(stick, m_stickFullSeconds, dt);
        view->mouseDirection += m_lastStickLook;
    }

    if (!holder) return;
    if (pad.GetAxis(ControllerAxis::TriggerRight) > 0.5f) holder->Shoot(); // held: as the F key
    if (pad.GetButtonDown(ControllerButton::X)) holder->Reload();
    if (pad.GetButtonDown(ControllerButton::DPadDown)) holder->OffsetAdjust(Vec2(0, -1));
    if (pad.GetButtonDown(ControllerButton::DPadUp)) holder->OffsetAdjust(Vec2(0, 1));
    if (pad.GetButtonDown(ControllerButton::DPadLeft)) holder->OffsetAdjust(Vec2(-1, 0));
    if (pad.GetButtonDown(ControllerButton::DPadRight)) holder->OffsetAdjust(Vec2(1, 0));
    const int step = int(pad.GetButtonDown(ControllerButton::RightShoulder)) -
                     int(pad.GetButtonDown(ControllerButton::LeftShoulder));
    // Both shoulder buttons going down in the same frame cancel out to 0, and no switch happens.
    if (step != 0) {
        const int next = NextOwnedRifle(holder->GunIndex, step, int(holder->Guns.size()));
        // The same index means there is no other owned rifle to switch to.
        if (next != holder->GunIndex) holder->SwitchGun(next);
    }

    // The zoom trigger works the HUD's zoom slider, from unzoomed (30, released) to the scope's
    // closest zoom (the slider's minimum, fully pulled). It only moves the slider when it moves,
    // so the slider stays usable with the mouse while the trigger rests.
    const float zoom = pad.GetAxis(ControllerAxis::TriggerLeft);
    if (hud && std::abs(zoom - m_lastZoomTrigger) > 0.01f) {
        // Stored only when the change counts, so slow movement adds up until it passes the
        // threshold. The value below is linear: for a slider minimum of 5, a half-pulled trigger
        // gives 30 - 0.5 × 25 = 17.5.
        m_lastZoomTrigger = zoom;
        if (engine::Slider* slider = hud->ActiveZoomSlider()) {
            const float widest = 30.0f;
            const float value = zoom <= 0.0f ? widest : widest - zoom * (widest - slider->m_minValue);
            slider->SetValue(value);
            hud->OnValueChangeinSlider();
        }
    }
}

void FPSInputController::Update() {
    FPSController* view = FPSmotor.Get();
    CharacterMotor* body = view ? view->motor.Get() : nullptr;

    engine::Vec3 move(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical"));
    if (PlayingWithController()) {
        // The left stick walks, beside the keys; past its dead zone, up to full speed.
        const engine::GameController& pad = Input::controller();
        const float x = pad.GetAxis(engine::ControllerAxis::LeftX), y = pad.GetAxis(engine::ControllerAxis::LeftY);
        if (x * x + y * y > kStickDeadZone * kStickDeadZone) {
            move.x = std::clamp(move.x + x, -1.0f, 1.0f);
            move.z = std::clamp(move.z + y, -1.0f, 1.0f);
        }
    }
    if (view) view->Move(move);
    if (body) body->inputJump = Input::GetButton("Jump");

    if (view) {
        // Re-read every frame, so a switch on the pause panel applies at once.
        const LookScheme scheme =
            PlayableScheme(PlayerPrefs::GetInt(SavedKeys::Accelerometer), PlayerPrefs::GetInt(SavedKeys::gyro),
                           Input::accelerometerSupported(), Input::gyroscopeSupported());
        if (scheme == LookScheme::TouchDrag) {
            view->mouseDirection = TouchLook(CanvasControls::m_RotateNow);
            // Inverted look turns a drag upwards into a look downwards. The tilt and gyroscope
            // schemes follow the device itself and are left as they are.
            if (GameOptions::On(Option::InvertLook)) view->mouseDirection.y = -view->mouseDirection.y;
        } else if (scheme == LookScheme::Tilt) {
            // Tilt is a turn rate: holding the device tilted keeps the view turning.
            engine::Vec3 a = Input::acceleration();
            view->mouseDirection = Vec2(-3.0f * a.x, -3.0f * a.y - 2.0f);
        } else {
            engine::Quat q = Input::gyro().attitude();
            view->mouseDirection = Vec2(10.0f * q.y, -10.0f * q.x);
        }
        m_lastStickLook = Vec2(0, 0);
    }

    if (Input::GetKey(KeyCode::LeftShift) && body) body->boostMults = 1.7f;
    if (view) view->breathHolderValtarget = BreathEffect ? BreathEffectValue : 0.0f;

    const float wheel = Input::wheelDelta();
    const int zoomKeys = int(Input::GetKeyDown(KeyCode::Equals) || Input::GetKeyDown(KeyCode::KeypadPlus)) -
                         int(Input::GetKeyDown(KeyCode::Minus) || Input::GetKeyDown(KeyCode::KeypadMinus));
    const int zoomSteps = int(std::lround(std::clamp(wheel, -float(kZoomSteps), float(kZoomSteps)))) + zoomKeys;
    if (zoomSteps != 0) ZoomBySteps(zoomSteps);

    GunHanddle* holder = gunHanddle.Get();
    ControllerPlay(view, holder);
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
