/*
 * Plays scripted touches, keys, wheel notches, sensor readings and controller input into a rifle
 * rig and checks how the view, the rifle and the walking respond. A test queues input, steps
 * frames, and then reads the result. FPSInputController turns the input into the view's
 * mouseDirection; in the next frame the view adds that to its target angles, and the shown angles
 * ease toward those over further frames. Saved keys choose the look scheme, the options and the
 * zoom control. The look-area flag, the HUD instance and the time scale are global, so each is put
 * back after use.
 */
#include "RifleRig.h"

#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/ZoomGesture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace game::testing;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

namespace {

/// Puts finger `id` down at `at` now and moves it by `delta` in the next frame.
void Drag(RifleRig& rig, int id, Vec2 at, Vec2 delta) {
    // The finger needs a frame of its own on the screen first, so that the later move is measured
    // from a known position.
    rig.input.QueueTouchDown(id, at);
    rig.Frames(1);
    // The finger stays down afterwards. A caller either continues from at + delta or lifts it
    // before using the same id again.
    rig.input.QueueTouchMove(id, at + delta);
    rig.Frames(1);
}

// Stands in for a finger resting on the look area by setting the shared flag. The destructor
// clears the flag instead of restoring an earlier value, so scopes must follow one another and not
// nest.
struct RotateNowScope {
    explicit RotateNowScope(bool on) { CanvasControls::m_RotateNow = on; }
    ~RotateNowScope() { CanvasControls::m_RotateNow = false; }
};

} // namespace

TEST(FPSInputController, LookSchemeIsChosenFromTheSavedKeysEveryFrame) {
    RifleRig rig;
    RotateNowScope look(true);
    rig.input.SetAcceleration(Vec3(0.5f, -0.25f, 0));
    rig.input.SetAccelerometerSupported(true);
    rig.input.SetGyroscopeSupported(true);
    engine::Quat attitude(0.9f, 0.1f, 0.2f, 0.0f); // w, x, y, z
    rig.input.SetGyroscope(attitude, Vec3(0));
    // The finger goes down before the rows start, so that even the first row sees a move of
    // exactly (8, 10).
    rig.input.QueueTouchDown(0, {100, 100});
    rig.Frames(1);
    engine::Input::gyro().SetEnabled(true);

    struct Row {
        int accelerometer, gyro;
        Vec2 expected;
    };
    // The three schemes give clearly different answers for the same frame: the drag (5, 6), the
    // tilt (-1.5, -1.25) and the gyroscope (2, -1). The gyroscope's horizontal part comes from the
    // attitude's y component and its vertical part from the negated x.
    const Vec2 touch{8 * 1.25f * 0.5f, 10 * 1.2f * 0.5f};
    const Vec2 tilt{-3 * 0.5f, -3 * -0.25f - 2};
    const Vec2 gyro{10 * 0.2f, -10 * 0.1f};
    // With both keys set the gyroscope wins, and an accelerometer value of 2 also selects it, so
    // tilt needs exactly 1 there and 0 for the gyroscope. The last row repeats the first to show
    // that the choice can go back.
    const Row rows[] = {{0, 0, touch}, {1, 0, tilt}, {0, 1, gyro}, {1, 1, gyro}, {2, 0, gyro}, {0, 0, touch}};
    Vec2 at{100, 100};
    for (const Row& r : rows) {
        rig.store.SetInt(SavedKeys::Accelerometer, r.accelerometer);
        rig.store.SetInt(SavedKeys::gyro, r.gyro);
        // The drag goes on by the same amount in every row, so in the sensor rows it must be
        // ignored and not added.
        at += Vec2(8, 10);
        rig.input.QueueTouchMove(0, at);
        rig.Frames(1);
        EXPECT_NEAR(rig.view->mouseDirection.x, r.expected.x, 1e-5) << r.accelerometer << "/" << r.gyro;
        EXPECT_NEAR(rig.view->mouseDirection.y, r.expected.y, 1e-5) << r.accelerometer << "/" << r.gyro;
    }

}

TEST(FPSInputController, ASchemeWhoseSensorTheDeviceLacksIsPlayedAsTouchDrag) {
    // Saved tilt or gyroscope aiming on a device without that sensor would leave the player unable
    // to turn the view: the drag takes over, and the saved choice stays for a device that has it.
    using C = FPSInputController;
    using S = C::LookScheme;
    struct Row {
        int accelerometer, gyro;
        bool hasAccelerometer, hasGyroscope;
        S played;
    };
    // The scheme is chosen from the keys first and checked against the sensors second. A missing
    // sensor leads straight to the drag, not to the other sensor: with both keys set and only an
    // accelerometer present, the answer is TouchDrag and not Tilt.
    const Row rows[] = {
        {0, 0, false, false, S::TouchDrag}, {0, 0, true, true, S::TouchDrag},
        {1, 0, true, false, S::Tilt},       {1, 0, false, true, S::TouchDrag},
        {1, 0, false, false, S::TouchDrag}, {0, 1, false, true, S::Gyroscope},
        {0, 1, true, false, S::TouchDrag},  {1, 1, true, true, S::Gyroscope},
        {1, 1, true, false, S::TouchDrag},  {2, 0, false, false, S::TouchDrag},
    };
    for (const Row& r : rows)
        EXPECT_EQ(C::PlayableScheme(r.accelerometer, r.gyro, r.hasAccelerometer, r.hasGyroscope), r.played)
            << r.accelerometer << "/" << r.gyro << " on " << r.hasAccelerometer << "/" << r.hasGyroscope;

    // In play: every saved scheme on a device with no sensors at all still turns the view by a drag.
    for (const auto& [accelerometer, gyro] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        RifleRig rig;
        RotateNowScope look(true);
        // No sensitivity is saved in a fresh rig, so it reads 0 and would hold the view still
        // whatever the drag did.
        rig.view->sensitivityX = rig.view->sensitivityY = 1.0f;
        rig.store.SetInt(SavedKeys::Accelerometer, accelerometer);
        rig.store.SetInt(SavedKeys::gyro, gyro);
        // The 40 pixels give a look input of 40 * 1.25 * 0.5 = 25.
        Drag(rig, 0, {100, 100}, {40, 0});
        EXPECT_NEAR(rig.view->mouseDirection.x, 40 * 1.25f * 0.5f, 1e-5) << accelerometer << "/" << gyro;
        // The shown angle only eases toward its target, so it gets ten frames, and the check asks
        // for a clear turn and not an exact angle.
        rig.Frames(10);
        EXPECT_GT(rig.view->rotationX, 1.0f) << accelerometer << "/" << gyro;
        EXPECT_EQ(rig.store.GetInt(SavedKeys::Accelerometer), accelerometer) << "the saved choice stays";
        EXPECT_EQ(rig.store.GetInt(SavedKeys::gyro), gyro);
    }
}

TEST(FPSInputController, TouchDragNeedsTheLookAreaAndTheLastTouchDecides) {
    RifleRig rig;
    {
        // The inner block ends this scope before the next one begins; otherwise its destructor
        // would clear the flag the second part depends on.
        RotateNowScope look(false);
        Drag(rig, 0, {100, 100}, {20, 0});
        EXPECT_EQ(rig.view->mouseDirection, Vec2(0, 0)) << "finger not on the look area";
    }
    RotateNowScope look(true);
    // The finger was left at x = 120 by the drag above, so this is a move of 20 pixels and gives
    // 12.5.
    rig.input.QueueTouchMove(0, {140, 100});
    rig.Frames(1);
    EXPECT_NEAR(rig.view->mouseDirection.x, 20 * 1.25f * 0.5f, 1e-5);

    // A second, resting finger comes later in the list and wins.
    rig.input.QueueTouchDown(1, {600, 300});
    // This frame lets the new finger settle, so that it has no movement of its own when the first
    // one moves again.
    rig.Frames(1);
    rig.input.QueueTouchMove(0, {160, 100});
    rig.Frames(1);
    EXPECT_EQ(rig.view->mouseDirection, Vec2(0, 0));
}

/// The yaw target a sideways drag of `pixels` adds with the camera held at `fov` (zoomed below the
/// rest field of view of 60), with the aiming sway off.
float YawOfDrag(RifleRig& rig, float fov, float pixels) {
    // Entry 0 of the list is the field of view in use while zoomed, and IndexZoom 0 selects it, so
    // the tested zoom is written there.
    Gun& gun = rig.gun();
    gun.Zooming = fov < 60.0f;
    gun.IndexZoom = 0;
    gun.ZoomFOVLists[0] = fov;
    rig.camera->fieldOfView = fov; // the rifle then eases it toward itself: it stays put
    rig.view->noiseX = rig.view->noiseY = 0;
    rig.Frames(2);
    // Measures the target angle and not the shown one, which would still be easing when the
    // function returns.
    const float before = rig.view->rotationXtemp;
    Drag(rig, 0, {600, 300}, {pixels, 0});
    // Lifting the finger lets the next call put the same id down again at the same place.
    rig.input.QueueTouchUp(0, {600 + pixels, 300});
    rig.Frames(1); // the view takes the look input the reader wrote in the frame before
    return rig.view->rotationXtemp - before;
}

/// How far the scene under the reticle moves on screen, in units of half the screen height.
float OnScreen(float yawDegrees, float fov) {
    // For a field of view of 60 degrees the divisor is tan 30°, so a yaw of 30 degrees comes out
    // as 1, the distance from the centre to the edge. A narrower view has a smaller divisor and
    // magnifies the same yaw.
    return std::tan(yawDegrees * engine::math::kDeg2Rad) / std::tan(fov * 0.5f * engine::math::kDeg2Rad);
}

TEST(FPSInputController, ADragOfOneLengthTurnsTheViewAlikeAtAnySpeedAndEventRate) {
    // 240 px to the right, ending with the lift in the same frame as the last motion (as a mouse
    // or a quick flick does): over 2, 6 or 24 frames, in one motion event a frame or in several.
    auto turn = [](int frames, int eventsPerFrame) {
        // Every combination gets a new rig, so no angle or finger carries over from the one
        // before.
        RifleRig rig;
        RotateNowScope look(true);
        rig.view->sensitivityX = rig.view->sensitivityY = 1.0f;
        const Vec2 start{200, 300};
        rig.input.QueueTouchDown(0, start);
        rig.Frames(1);
        for (int f = 1; f <= frames; ++f) {
            for (int e = 1; e <= eventsPerFrame; ++e) {
                // The share of the whole path covered after event e of frame f. With 2 frames of 4
                // events, the first event of frame 2 gives (1 + 0.25) / 2 = 0.625, or 150 of the
                // 240 pixels. The last event reaches exactly 1, so rounding in the steps does not
                // shorten the drag.
                const float done = (float(f - 1) + float(e) / float(eventsPerFrame)) / float(frames);
                rig.input.QueueTouchMove(0, start + Vec2(240 * done, 0));
            }
            if (f == frames) rig.input.QueueTouchUp(0, start + Vec2(240, 0));
            rig.Frames(1);
        }
        rig.Frames(80); // the smoothing settles
        return rig.view->rotationX;
    };
    // This comes to 150 degrees, and the tolerance of 2 % allows 3 degrees for what the smoothing
    // has not yet closed.
    const float expected = 240 * 1.25f * 0.5f; // sensitivity 1, unzoomed
    for (int frames : {2, 6, 24})
        for (int events : {1, 4}) {
            const float got = turn(frames, events);
            EXPECT_NEAR(got, expected, expected * 0.02f) << frames << " frames, " << events << " events a frame";
        }
}

TEST(FPSController, ZoomScaledAimMovesTheSceneAlikeOnScreenAtEveryZoom) {
    for (int on = 0; on <= 1; ++on) {
        RifleRig rig;
        rig.store.SetInt(GameOptions::Info(Option::ZoomScaledSensitivity).key, on);
        rig.holder->SwitchGun(0);
        rig.view->sensitivityX = rig.view->sensitivityY = 0.5f;
        RotateNowScope look(true);
        // The value is 2.5, which is the yaw in degrees when unzoomed. At 40 degrees the classic
        // multiplier 0.64 makes it 1.6, and the scaled one, about 0.63, makes it about 1.58.
        const float look8px = 8 * 1.25f * 0.5f * 0.5f; // the drag's look input times the sensitivity
        float screen[3] = {};
        // The unzoomed view comes first because the ratios below divide by its result.
        const float fovs[3] = {60, 40, 10};
        for (int i = 0; i < 3; ++i) {
            const float yaw = YawOfDrag(rig, fovs[i], 8);
            screen[i] = OnScreen(yaw, fovs[i]);
            // Off: the rifle's classic zoomed multiplier, 0.016 per degree of the zoom's field of
            // view; on: tan(fov / 2) / tan(30°). Unzoomed both are the rifle's own multiplier, 1.
            const float mult = fovs[i] == 60 ? 1.0f
                               : on      ? std::tan(fovs[i] * 0.5f * engine::math::kDeg2Rad) / std::tan(0.5236f)
                                         : 0.016f * fovs[i];
            EXPECT_NEAR(yaw, look8px * mult, 1e-3) << "option " << on << ", fov " << fovs[i];
        }
        if (on) {
            // Equal distances on screen give a ratio of 1. The small tolerance covers the tangent
            // of the yaw, which is not quite linear in the angle.
            EXPECT_NEAR(screen[1] / screen[0], 1.0f, 0.002f);
            EXPECT_NEAR(screen[2] / screen[0], 1.0f, 0.002f);
        } else {
            // The classic multiplier is linear in the field of view: at full zoom it turns 5 %
            // further on screen than unzoomed.
            EXPECT_GT(std::abs(screen[2] / screen[0] - 1.0f), 0.04f);
        }
    }
}

TEST(FPSInputController, InvertedLookFlipsTheDragsVerticalTurn) {
    for (int on = 0; on <= 1; ++on) {
        RifleRig rig;
        rig.store.SetInt(GameOptions::Info(Option::InvertLook).key, on);
        RotateNowScope look(true);
        Drag(rig, 0, {100, 100}, {8, 10});
        EXPECT_NEAR(rig.view->mouseDirection.x, 8 * 1.25f * 0.5f, 1e-5) << on;
        // Only the vertical part changes sign: the drag gives (5, 6) normally and (5, -6)
        // inverted.
        EXPECT_NEAR(rig.view->mouseDirection.y, (on ? -1 : 1) * 10 * 1.2f * 0.5f, 1e-5) << on;
    }
}

TEST(FPSController, MissingSensitivityFreezesTheView) {
    RifleRig rig; // no "Senstivity" saved: both sensitivities read 0
    EXPECT_EQ(rig.view->sensitivityX, 0.0f);
    RotateNowScope look(true);
    Drag(rig, 0, {100, 100}, {40, 30});
    // Moves on to the tilt scheme with the same rig, so the frozen view is shown to come from the
    // zero sensitivity and not from one way of aiming.
    rig.store.SetInt(SavedKeys::Accelerometer, 1);
    rig.input.SetAccelerometerSupported(true);
    rig.input.SetAcceleration(Vec3(1, 1, 0));
    rig.Frames(10);
    EXPECT_EQ(rig.view->rotationX, 0.0f);
    EXPECT_EQ(rig.view->rotationY, 0.0f);
}

TEST(FPSController, YawResetsAtAFullTurnAndPitchIsClamped) {
    RifleRig rig;
    FPSController& v = *rig.view;
    v.sensitivityX = v.sensitivityY = 1;

    // The shown yaw stands just short of a full turn and its target lies beyond it. One frame must
    // set both to exactly 0, not to the remainder of 2 degrees, and in both directions. Resetting
    // only one of them would make the view spin back through the whole turn.
    for (float sign : {1.0f, -1.0f}) {
        v.rotationX = sign * 359.5f;
        v.rotationXtemp = sign * 362.0f;
        rig.Frames(1);
        EXPECT_EQ(v.rotationX, 0.0f) << sign;
        EXPECT_EQ(v.rotationXtemp, 0.0f) << sign;
    }

    // While enabled, the reader writes mouseDirection every frame and would overwrite the values
    // set here.
    rig.player->GetComponent<FPSInputController>()->SetEnabled(false); // hold the look input
    v.mouseDirection = {0, 50};
    rig.Frames(30);
    EXPECT_EQ(v.rotationYtemp, 60.0f) << "pitch input beyond the limit is not stored";
    EXPECT_LE(v.rotationY, 60.0f);
    // Stepping back by 10 lands on 50 at once. Had the 30 frames of excess been stored, the view
    // would stay stuck at the limit until they were worked off.
    v.mouseDirection = {0, -10};
    rig.Frames(1);
    EXPECT_EQ(v.rotationYtemp, 50.0f);

    struct Row {
        float angle, min, max, expected;
    };
    // One full turn is added or taken off before the limits apply: -400 becomes -40 and lies
    // inside -60 to 60, while 100 is within a turn already and is cut to 60.
    for (Row r :
         {Row{-370, -360, 360, -10}, Row{370, -360, 360, 10}, Row{100, -60, 60, 60}, Row{-400, -60, 60, -40}})
        EXPECT_EQ(FPSController::ClampAngle(r.angle, r.min, r.max), r.expected) << r.angle;
}

TEST(FPSController, RecoilRaisesTheViewAndSmoothingFollowsTimeScale) {
    RifleRig rig;
    FPSController& v = *rig.view;
    v.stunY = 10;
    rig.Frames(1);
    // The recoil has already decayed from 10 to 9.5 when the view is turned, so the pitch measured
    // below is 9.5 and not 10.
    EXPECT_NEAR(v.stunY, 9.5f, 1e-5);
    Vec3 forward = rig.player->transform().forward();
    // The forward vector has length 1, so its height is the sine of the pitch and the arcsine
    // gives the angle back.
    EXPECT_NEAR(std::asin(forward.y) * engine::math::kRad2Deg, 9.5f, 1e-3)
        << "positive recoil raises the view";

    rig.player->GetComponent<FPSInputController>()->SetEnabled(false);
    // Clears what is left of the recoil, so that the next frame shows the yaw smoothing alone.
    v.stunY = 0;
    v.rotationXtemp = 30;
    engine::Time::SetTimeScale(0.5f);
    rig.Frames(1);
    // The time scale is shared by everything that runs later, so it goes back to 1 before any
    // check.
    engine::Time::SetTimeScale(1.0f);
    // At normal speed one frame closes a third of the gap, here 10 of 30 degrees. Half the time
    // scale halves that to 5.
    EXPECT_NEAR(v.rotationX, 30.0f / 3.0f * 0.5f, 1e-4);
}

TEST(FPSInputController, HoldingFFiresOncePerCycle) {
    RifleRig rig;
    rig.holder->SwitchGun(0);
    Gun& gun = rig.gun();
    gun.CooldownTime = 0.5f;
    gun.Clip = 10;
    rig.Frames(8);
    // The key goes down once and stays down, so any shot after the first comes from holding it.
    rig.input.QueueKey(KeyCode::F, true);
    int shots = 0;
    // The time of the last shot serves as the marker: it changes when the rifle accepts a shot,
    // whereas a held key alone leaves it as it is.
    double last = gun.timefire;
    // The rig's frames are a sixteenth of a second long, so 16 * 3 of them make three seconds.
    for (int i = 0; i < 16 * 3; ++i) {
        rig.Frames(1);
        if (gun.timefire != last) ++shots;
        last = gun.timefire;
    }
    // Each cycle: 0.5 s cooldown, then the 1 s bolt clip to 0.9: three seconds hold two shots.
    EXPECT_EQ(shots, 2);
    // Confirms the count from the other side: each accepted shot takes one round, 10 - 2.
    EXPECT_EQ(gun.Clip, 8);
}

TEST(FPSInputController, KeysDriveTheHolderAndTheBody) {
    RifleRig rig(2);
    rig.holder->SwitchGun(0);
    rig.Frames(1);
    struct Row {
        KeyCode key;
        Vec2 offset;
    };
    // Z and C set an offset, and X and V return it to zero. The check comes after the key is let
    // go, so the offset has to last beyond the press. The order matters, since X and V only show
    // their effect after Z and C.
    for (Row r : {Row{KeyCode::Z, {0, -1}}, Row{KeyCode::X, {0, 0}}, Row{KeyCode::C, {-1, 0}},
                  Row{KeyCode::V, {0, 0}}}) {
        rig.input.QueueKey(r.key, true);
        rig.Frames(1);
        rig.input.QueueKey(r.key, false);
        rig.Frames(1);
        EXPECT_EQ(rig.gun(0).Offset, r.offset) << engine::KeyCodeName(r.key);
    }

    rig.input.QueueKey(KeyCode::R, true);
    rig.Frames(1);
    EXPECT_EQ(rig.gun(0).Clip, 0);
    // The frame that starts the reload may already have moved on to a later state, so anything
    // from kReloadStart upward is accepted.
    EXPECT_GE(rig.gun(0).gunState, game::Gun::kReloadStart);
    rig.input.QueueKey(KeyCode::R, false);

    rig.input.QueueKey(KeyCode::Q, true);
    rig.Frames(1);
    EXPECT_EQ(rig.holder->GunIndex, 1);
    rig.input.QueueKey(KeyCode::Q, false);

    rig.input.QueueKey(KeyCode::LeftShift, true);
    rig.Frames(1);
    float boosted = rig.motor->boostMults;
    EXPECT_FLOAT_EQ(boosted, 1.7f);
    rig.input.QueueKey(KeyCode::LeftShift, false);
    rig.Frames(2);
    // After the key is released the boost fades over several frames. Two frames later it must lie
    // strictly between 1 and 1.7, neither held nor dropped at once.
    EXPECT_LT(rig.motor->boostMults, boosted);
    EXPECT_GT(rig.motor->boostMults, 1.0f);

    auto* reader = rig.player->GetComponent<FPSInputController>();
    reader->BreathEffectValue = 0.3f;
    rig.Frames(1);
    EXPECT_EQ(rig.view->breathHolderValtarget, 0.0f) << "without the breath effect the sway factor is 0";
    reader->BreathEffect = true;
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.view->breathHolderValtarget, 0.3f);
}

TEST(FPSController, MoveSoftensNormalisesAndTurnsByTheYaw) {
    RifleRig rig;
    // Both axes at full have a combined length of about 1.41, which must be brought down to 1 so
    // that walking diagonally is not faster.
    rig.view->Move(Vec3(1, 0, 1));
    EXPECT_NEAR(engine::math::Magnitude(rig.motor->inputMoveDirection), 1.0f, 1e-5);
    rig.view->Move(Vec3(0.5f, 0, 0));
    // A half push gives a quarter of the speed, 0.5 * 0.5, which makes small movements gentler.
    // The view's own direction keeps the raw 0.5.
    EXPECT_NEAR(rig.motor->inputMoveDirection.x, 0.25f, 1e-5);
    EXPECT_EQ(rig.view->direction, Vec3(0.5f, 0, 0));

    // A yaw of 90 degrees turns straight ahead into +x. The 20 degrees of pitch are there to show
    // that looking up or down neither lifts the movement nor shortens it.
    rig.player->transform().SetRotation(engine::math::Euler(20, 90, 0));
    rig.view->Move(Vec3(0, 0, 1));
    Vec3 d = rig.motor->inputMoveDirection;
    EXPECT_NEAR(d.x, 1, 1e-5);
    EXPECT_NEAR(d.y, 0, 1e-5) << "pitch is dropped from the heading";
    EXPECT_NEAR(d.z, 0, 1e-5);
}

namespace {
// A rig with two rifles, a HUD, a crosshair and a pinch component, wired by hand in place of a
// loaded level. The HUD is published through a static instance, so only one PinchRig may be alive
// at a time.
struct PinchRig {
    RifleRig rig{2};
    engine::GameObject* hudObj;
    CanvasControls* hud;
    engine::GameObject* cross;
    ZoomGesture* pinch;

    PinchRig() {
        hudObj = rig.engine.CreateGameObject("Hud");
        // The object is switched off before the component is added, and the fields the tests rely
        // on are filled in directly below.
        hudObj->SetActive(false);
        hud = hudObj->AddComponent<CanvasControls>();
        cross = rig.engine.CreateGameObject("Cross");
        cross->SetActive(false);
        hud->m_CrossImage = cross;
        hud->m_PLayerCurrentGun = &rig.gun();
        CanvasControls::m_instance = hud;
        pinch = rig.player->AddComponent<ZoomGesture>();
        // Entry 0 is the field of view in use, and the later entries are the full zoom of each
        // scope. Scope 1, saved on the next line, reads entry 2, which is 12 degrees.
        rig.gun().ZoomFOVLists = {30, 20, 12, 8, 4};
        rig.store.SetInt(SavedKeys::SniperZoom, 1);
    }
    // The instance points at a HUD belonging to this rig, so it must be cleared before the rig
    // goes away.
    ~PinchRig() { CanvasControls::m_instance.Reset(); }

    /// Two fingers 300 px apart, then finger 1 moves `closer` pixels toward finger 0.
    void Pinch(float closer) {
        rig.input.QueueTouchDown(0, {100, 300});
        rig.input.QueueTouchDown(1, {400, 300});
        // Both fingers need a frame at rest, because the pinch is measured from their starting
        // distance.
        rig.Frames(1);
        rig.input.QueueTouchMove(1, {400 - closer, 300});
        rig.Frames(1);
        // Lifting both fingers ends the gesture, so Pinch can be called again and starts from a
        // new distance.
        rig.input.QueueTouchUp(0, {100, 300});
        rig.input.QueueTouchUp(1, {400 - closer, 300});
        rig.Frames(2);
    }
};
} // namespace

// The field of view is half the number of pixels closed and is not added to the scope's own: 30
// pixels give 15 degrees and 50 give 25. With 200 the product would be 100, which is held at 30.
// From 26 upward the rifle counts as not zoomed, so 52 pixels is the first row without zoom.
TEST(ZoomGesture, PinchSetsTheFieldOfViewWith26AsNotZoomed) {
    struct Row {
        float closer, fov;
        bool zoomed;
    };
    // 0.5 degrees per pixel; resting or spreading fingers give the scope's full zoom (entry s + 1).
    for (Row r : {Row{0, 12, true}, Row{-40, 12, true}, Row{30, 15, true}, Row{50, 25, true},
                  Row{52, 26, false}, Row{200, 30, false}}) {
        PinchRig f;
        f.Pinch(r.closer);
        EXPECT_FLOAT_EQ(f.rig.gun().ZoomFOVLists[0], r.fov) << r.closer;
        EXPECT_EQ(f.rig.gun().Zooming, r.zoomed) << r.closer;
        // The crosshair must follow the zoom state, including the rows where the pinch ends
        // unzoomed.
        EXPECT_EQ(f.cross->activeSelf(), r.zoomed) << r.closer;
    }
}

TEST(ZoomGesture, SetsRatherThanAccumulatesAndSkipsAMissingScopeEntry) {
    PinchRig f;
    f.Pinch(30);
    f.Pinch(30);
    // The second pinch gives 15 again, because each one is worked out from its own finger distance
    // and not from the field of view left by the last.
    EXPECT_FLOAT_EQ(f.rig.gun().ZoomFOVLists[0], 15);

    f.rig.store.SetInt(SavedKeys::SniperZoom, 4); // entry 5 does not exist
    // Puts back a value that no full zoom would produce, so a write by the pinch below would show.
    f.rig.gun().ZoomFOVLists[0] = 30;
    f.Pinch(0);
    EXPECT_FLOAT_EQ(f.rig.gun().ZoomFOVLists[0], 30);

    // The scope is valid again and would give 12, so only the disabled component can explain an
    // unchanged 30.
    f.rig.store.SetInt(SavedKeys::SniperZoom, 1);
    f.pinch->SetEnabled(false);
    f.Pinch(0);
    EXPECT_FLOAT_EQ(f.rig.gun().ZoomFOVLists[0], 30) << "disabled in slider-zoom mode";
}

TEST(FPSInputController, TheWheelAndTheZoomKeysStepTheZoomOnEveryScheme) {
    using C = FPSInputController;
    // The steps divide the magnification evenly: six of them from 30 degrees to the scope's 12.
    const float step = std::pow(12.0f / 30.0f, 1.0f / 6.0f);
    // The ratio 12 / 30 is 0.4 and its sixth root about 0.858, so the steps run 30, 25.75, 22.1
    // and so on down to 12. Equal ratios make every step look the same size to the player, which
    // equal differences in degrees would not.
    EXPECT_NEAR(C::SteppedFieldOfView(30, 1, 30, 12), 30 * step, 1e-4);
    EXPECT_NEAR(C::SteppedFieldOfView(30 * step, -1, 30, 12), 30, 1e-4);
    EXPECT_NEAR(C::SteppedFieldOfView(29.5f, 0, 30, 12), 30, 1e-4) << "between steps: the nearest one";
    // A step count far beyond the range stops at the end it was heading for.
    EXPECT_FLOAT_EQ(C::SteppedFieldOfView(30, 99, 30, 12), 12);
    EXPECT_FLOAT_EQ(C::SteppedFieldOfView(12, -99, 30, 12), 30);
    // NaN fits between no two steps, so it falls back to the unzoomed value instead of spreading
    // into the camera.
    EXPECT_FLOAT_EQ(C::SteppedFieldOfView(NAN, 0, 30, 12), 30);
    EXPECT_FLOAT_EQ(C::SteppedFieldOfView(20, 1, 30, 40), 30) << "no zoom range: unzoomed";

    // Gesture 0 zooms with the slider and 1 with the pinch. The wheel and keys must act the same
    // with either control under each look scheme, so all six combinations run.
    for (int gesture : {0, 1}) {
        for (const auto& [accelerometer, gyro] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
            PinchRig f;
            f.rig.store.SetInt(SavedKeys::Gesture, gesture);
            f.rig.store.SetInt(SavedKeys::Accelerometer, accelerometer);
            f.rig.store.SetInt(SavedKeys::gyro, gyro);
            f.rig.store.SetInt(SavedKeys::Controls, 1);
            f.hud->m_ZoomSlider = f.rig.engine.CreateGameObject("SliderR")->AddComponent<engine::Slider>();
            engine::Slider& slider = *f.hud->m_ZoomSlider;
            slider.m_minValue = 12;
            slider.m_maxValue = 30;
            slider.SetValue(30);
            // Sets by hand what the reader otherwise arranges a second after the start, since
            // these cases run only a few frames.
            f.pinch->SetEnabled(gesture == 1);
            slider.gameObject().SetActive(gesture == 0);
            // Reads the zoom from the control in use, so in slider mode the slider itself has to
            // move along with the rifle.
            auto fov = [&] { return gesture == 0 ? slider.value() : f.rig.gun().ZoomFOVLists[0]; };
            const std::string row = std::to_string(gesture) + " " + std::to_string(accelerometer) + "/" +
                                    std::to_string(gyro);

            f.rig.input.QueueWheel(1);
            f.rig.Frames(1);
            EXPECT_NEAR(fov(), 30 * step, 1e-3) << row;
            EXPECT_NEAR(f.rig.gun().ZoomFOVLists[0], 30 * step, 1e-3) << row;
            EXPECT_TRUE(f.rig.gun().Zooming) << row;
            EXPECT_TRUE(f.cross->activeSelf()) << row;
            // The key is held for one frame and released in the next, and the press counts as a
            // single step.
            f.rig.input.QueueKey(KeyCode::Equals, true);
            f.rig.Frames(1);
            f.rig.input.QueueKey(KeyCode::Equals, false);
            f.rig.Frames(1);
            EXPECT_NEAR(fov(), 30 * step * step, 1e-3) << row;
            f.rig.input.QueueKey(KeyCode::Minus, true);
            f.rig.Frames(1);
            f.rig.input.QueueKey(KeyCode::Minus, false);
            // The notch arrives in the frame of the release, after the key's own step has been
            // taken. Together they undo both steps inward, which ends at 30 and clears the zoom.
            f.rig.input.QueueWheel(-1);
            f.rig.Frames(1);
            EXPECT_NEAR(fov(), 30, 1e-3) << row << ": one key step and one notch back out";
            EXPECT_FALSE(f.rig.gun().Zooming) << row;
            // Six notches already reach the scope's 12 degrees, so the other three must have no
            // effect.
            f.rig.input.QueueWheel(9);
            f.rig.Frames(1);
            EXPECT_NEAR(fov(), 12, 1e-3) << row << ": never past the scope's closest zoom";
        }
    }
}

TEST(FPSInputController, GestureOrSlidersOneSecondAfterStart) {
    for (int gesture : {0, 1}) {
        PinchRig f;
        f.rig.store.SetInt(SavedKeys::Gesture, gesture);
        auto* reader = f.rig.player->GetComponent<FPSInputController>();
        // The reader can only switch the pinch on or off through this reference, which the rig
        // does not set.
        reader->ZoomConl = f.pinch;
        f.hud->m_ZoomSlider = f.rig.engine.CreateGameObject("SliderR")->AddComponent<engine::Slider>();
        f.hud->m_ZoomSlider2 = f.rig.engine.CreateGameObject("SliderL")->AddComponent<engine::Slider>();
        // Sixteen frames make a second, so the seventeenth is the first one safely past the
        // reader's delay.
        f.rig.Frames(17);
        EXPECT_EQ(f.pinch->enabled(), gesture == 1);
        EXPECT_EQ(f.hud->m_ZoomSlider->gameObject().activeSelf(), gesture == 0);
        EXPECT_EQ(f.hud->m_ZoomSlider2->gameObject().activeSelf(), gesture == 0);
    }
}

TEST(ZoomGesture, ZoomsTheRifleInUseNotTheOneTheHudSawAtStart) {
    // The rig hands rifle 0 to the HUD when it is built, so after the switch below the HUD's
    // reference is out of date. The pinch has to find the rifle now in use and bring that
    // reference up to date as well.
    PinchRig f;
    f.hud->m_Player = f.rig.player;
    f.rig.holder->SwitchGun(1);
    f.rig.gun(1).ZoomFOVLists = {30, 22, 16, 9, 6};
    f.Pinch(0);
    // Scope 1 reads entry 2 of this rifle's own list, so the result is 16 and not the 12 of the
    // other rifle.
    EXPECT_FLOAT_EQ(f.rig.gun(1).ZoomFOVLists[0], 16);
    EXPECT_TRUE(f.rig.gun(1).Zooming);
    EXPECT_FLOAT_EQ(f.rig.gun(0).ZoomFOVLists[0], 30) << "the rifle put away is left alone";
    EXPECT_EQ(f.hud->m_PLayerCurrentGun.Get(), &f.rig.gun(1));
}

TEST(FPSInputController, TheStickAimsFinelyNearTheCentreAndFastAtFullDeflection) {
    using C = FPSInputController;
    // Up to 0.15 the stick counts as resting. The response is a size without a sign, so -1 gives
    // 1, and a reading beyond full travel is held at 1.
    struct Row {
        float deflection, response;
    } rows[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.15f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, {1.5f, 1.0f}};
    for (Row r : rows)
        EXPECT_NEAR(C::StickCurve(r.deflection), r.response, 1e-6) << r.deflection;
    // Fine near the centre, steepest at the end of the travel.
    EXPECT_LT(C::StickCurve(0.3f), 0.06f);
    // Compares two stretches of equal length, one in the middle and one at the end, to show that
    // the curve grows steeper.
    EXPECT_LT(C::StickCurve(0.6f) - C::StickCurve(0.5f), C::StickCurve(1.0f) - C::StickCurve(0.9f));
    // Starts just outside the dead zone, since inside it neighbouring values are all 0 and the
    // strict comparison would fail.
    for (float d = 0.16f; d < 1.0f; d += 0.05f) EXPECT_LT(C::StickCurve(d), C::StickCurve(d + 0.05f)) << d;

    // Per frame, in the drag's units: the full rate times the frame, doubled after 0.6 s held over.
    const float dt = 1.0f / 60.0f, full = C::kStickLookPerSecond * dt;
    EXPECT_NEAR(C::StickLook({1, 0}, 0, dt).x, full, 1e-4);
    // The gain grows evenly with the time held at full deflection: 0.3 of the 0.6 seconds adds
    // half, giving 1.5. After 5 seconds it is still 2, so it does not go on growing.
    EXPECT_NEAR(C::StickLook({1, 0}, 0.3f, dt).x, full * 1.5f, 1e-4);
    EXPECT_NEAR(C::StickLook({1, 0}, 5.0f, dt).x, full * 2.0f, 1e-4);
    EXPECT_NEAR(C::StickLook({0, -1}, 0, dt * 2).y, -full * 2, 1e-4) << "frame-rate independent";
    // The dead zone and curve act on the length of the deflection, here about 0.99, and the result
    // is then shared between the axes, about 0.7 each. Applied to each axis alone, the curve would
    // make diagonals far slower.
    const Vec2 diagonal = C::StickLook({0.7f, 0.7f}, 0, dt);
    EXPECT_NEAR(diagonal.x, diagonal.y, 1e-6);
    EXPECT_GT(diagonal.x, 0.6f * full) << "a round dead zone does not cut the diagonal";
    // The length is about 0.14, just inside the dead zone, so both axes give exactly zero.
    EXPECT_EQ(C::StickLook({0.1f, 0.1f}, 0, dt), Vec2(0, 0));
    EXPECT_EQ(C::StickLook({1, 0}, 0, 0), Vec2(0, 0));
}

TEST(FPSInputController, TheControllerAimsWalksFiresAndCyclesTheOwnedRifles) {
    using B = engine::ControllerButton;
    using A = engine::ControllerAxis;
    RifleRig rig(3);
    rig.store.SetInt(SavedKeys::RifleOwnedKey(0), 1);
    rig.store.SetInt(SavedKeys::RifleOwnedKey(2), 1); // rifle 1 is not the player's
    rig.holder->SwitchGun(0);
    rig.input.QueueControllerConnected(true);
    rig.Frames(8);

    // The right stick turns the view; inverted look turns its vertical the other way.
    for (int invert = 0; invert <= 1; ++invert) {
        rig.store.SetInt(GameOptions::Info(Option::InvertLook).key, invert);
        rig.input.QueueControllerAxis(A::RightX, 1.0f);
        rig.input.QueueControllerAxis(A::RightY, 0.5f);
        rig.Frames(1);
        EXPECT_GT(rig.view->mouseDirection.x, 0.0f) << invert;
        // A stick pushed up must give a positive vertical input normally and a negative one with
        // inverted look, while the horizontal check above holds in both passes.
        EXPECT_EQ(rig.view->mouseDirection.y > 0, invert == 0) << invert;
        rig.input.QueueControllerAxis(A::RightX, 0.0f);
        rig.input.QueueControllerAxis(A::RightY, 0.0f);
        // The stick's input must stop in the frame it is released, because the view would
        // otherwise go on turning.
        rig.Frames(1);
        EXPECT_EQ(rig.view->mouseDirection, Vec2(0, 0)) << "the stick at rest adds nothing";
    }

    // The left stick walks.
    rig.input.QueueControllerAxis(A::LeftY, 1.0f);
    rig.Frames(1);
    EXPECT_EQ(rig.view->direction, Vec3(0, 0, 1));
    rig.input.QueueControllerAxis(A::LeftY, 0.1f); // inside the dead zone
    rig.Frames(1);
    // The dead zone must give an exact zero, so a stick that does not quite centre does not make
    // the player creep.
    EXPECT_EQ(rig.view->direction, Vec3(0, 0, 0));

    // The right trigger fires, once per accepted cycle as the fire key does.
    Gun& gun = rig.gun(0);
    gun.Clip = 10;
    rig.input.QueueControllerAxis(A::TriggerRight, 1.0f);
    rig.Frames(2);
    EXPECT_EQ(gun.gunState, Gun::kCooldown);
    // Lets go of the trigger so that no further shot interferes with changing rifles below.
    rig.input.QueueControllerAxis(A::TriggerRight, 0.0f);

    // The shoulder buttons go round the rifles the player owns.
    auto press = [&](B button) {
        rig.input.QueueControllerButton(button, true);
        rig.input.QueueControllerButton(button, false);
        rig.Frames(2); // held for one frame, let go in the next
        return rig.holder->GunIndex;
    };
    // Going up from rifle 0 skips rifle 1, which is not owned, and lands on 2. The next press
    // wraps round to 0, and the left shoulder wraps the other way, back to 2.
    EXPECT_EQ(press(B::RightShoulder), 2);
    EXPECT_EQ(press(B::RightShoulder), 0);
    EXPECT_EQ(press(B::LeftShoulder), 2);
    rig.store.SetInt(SavedKeys::RifleOwnedKey(0), 0);
    EXPECT_EQ(press(B::LeftShoulder), 2) << "no other rifle owned: it stays";
    EXPECT_EQ(FPSInputController::NextOwnedRifle(0, 1, 0), 0);

    // Taken away, the controller leaves the view alone.
    rig.input.QueueControllerAxis(A::RightX, 1.0f);
    rig.input.QueueControllerConnected(false);
    rig.Frames(1);
    EXPECT_EQ(rig.view->mouseDirection, Vec2(0, 0));
}
