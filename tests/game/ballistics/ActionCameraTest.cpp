// The bullet-time camera: time-scale easing, take-over and restore, ground clearance, preset choice.
#include "BallisticsFixture.h"

#include "RecordingStore.h"

#include "engine/audio/AudioListener.h"
#include "game/actors/DummyTarget.h"
#include "game/state/GameOptions.h"
#include "game/weapon/AP_BulletFollowPreset.h"

#include <gtest/gtest.h>

#include <set>

using namespace ballistics;
using engine::Time;
using engine::Vec3;

namespace {
/// A scene with a HUD (panels 0-3), a player camera with a listener and the action camera.
struct CamScene : BallisticsFixture {
    game::KR_ActionCamera* cam;
    game::CanvasControls* canvas;
    engine::Camera* player;
    engine::AudioListener* playerEars;
    std::vector<engine::GameObject*> panels;
    // The panels are created in index order because the tests address them by number, with panel 0
    // as the HUD. The closing frame lets the components start before a test touches them.
    explicit CamScene(int sceneIndex = 1) : BallisticsFixture(sceneIndex) {
        engine::GameObject* p = engine.CreateGameObject("PlayerCamera");
        player = p->AddComponent<engine::Camera>();
        playerEars = p->AddComponent<engine::AudioListener>();
        canvas = engine.CreateGameObject("Canvas")->AddComponent<game::CanvasControls>();
        for (int i = 0; i < 4; ++i) {
            panels.push_back(engine.CreateGameObject("Panel" + std::to_string(i), &canvas->transform()));
            canvas->m_Panels.emplace_back(panels.back());
        }
        cam = MakeActionCamera();
        Frame();
    }
    void Frame(double seconds = 0.02) { engine.Frame(seconds); }
    // Takes the time scale after each frame, so the first value already includes one update by the
    // camera.
    std::vector<float> Scales(int frames, double seconds = 0.02) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frame(seconds);
            out.push_back(Time::timeScale());
        }
        return out;
    }
};

// A size mismatch returns from this helper only, before the loop could index past the end of got;
// the calling test carries on.
void ExpectScales(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << "frame " << i;
}
} // namespace

TEST(ActionCamera, AZeroTimeScaleSetElsewhereEasesBackUnlessAnotherSystemOwnsIt) {
    CamScene s;
    Time::SetTimeScale(0);
    // Half of the remaining distance to 1 is covered per frame: 0, 0.5, 0.75, 0.875. The fixed
    // step shrinks with it, to 0.0175 s after the third frame.
    ExpectScales(s.Scales(3), {0.5f, 0.75f, 0.875f});
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.875f, 1e-6f) << "physics keeps its steps per real second";
    // With this flag set the camera must leave a foreign zero alone, so no easing shows in the
    // next two frames.
    s.cam->HaveAnotherTimeSytem = true;
    Time::SetTimeScale(0);
    ExpectScales(s.Scales(2), {0, 0});
}

TEST(ActionCamera, ThePauseAndTheResultPanelsHoldTheTimeScaleAtZero) {
    CamScene s;
    s.canvas->PauseFuntion();
    ExpectScales(s.Scales(3), {0, 0, 0});
    EXPECT_FALSE(s.panels[0]->activeSelf()) << "the idle camera does not put the HUD over the pause panel";
    // The same call toggles the pause. Resuming gives a scale of 1 within one frame, without the
    // halving steps seen after a foreign zero.
    s.canvas->PauseFuntion();
    ExpectScales(s.Scales(1), {1});
    // Switching to the result panel is followed by a zero set by hand, which shows that the panel
    // being up is what stops the easing.
    s.canvas->ActiveSpecificPanel(3);
    Time::SetTimeScale(0);
    ExpectScales(s.Scales(3), {0, 0, 0});
    // The camera's own slow motion is untouched otherwise.
    s.canvas->ActiveSpecificPanel(0);
    s.cam->SlowmotionNow(0.05f, 5);
    ExpectScales(s.Scales(2), {0.05f, 0.05f});
}

TEST(ActionCamera, SlowMotionHoldsThenHalvesItsDistanceToOne) {
    CamScene s;
    s.cam->SlowmotionNow(0.05f, 5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // The hold is counted in real seconds: four frames of 1 s amount to just 0.2 game seconds at
    // this scale, so a game-time clock would hold far longer. Afterwards 0.05 moves halfway to 1,
    // giving 0.525, then 0.7625.
    ExpectScales(s.Scales(4, 1.0), {0.05f, 0.05f, 0.05f, 0.05f});
    // The fifth real second passes in this frame: the target returns to 1 after this frame's easing.
    ExpectScales(s.Scales(3, 1.0), {0.05f, 0.525f, 0.7625f});
}

TEST(ActionCamera, ASecondTakeOverRestartsTheClockAndKeepsTheFirstSavedStates) {
    CamScene s;
    ASSERT_TRUE(s.player->enabled());
    s.cam->ActionBullet(10);
    EXPECT_FALSE(s.player->enabled());
    EXPECT_FALSE(s.playerEars->enabled());
    EXPECT_TRUE(s.cam->MainCamera->enabled());
    EXPECT_FALSE(s.panels[0]->activeSelf()) << "HUD hidden";
    s.Frame(1.0);
    // The second call comes while the player camera is already off. Saving states again here would
    // record "off" and leave the player without a view at the end. The new 2 s also replace the 9
    // s still left, so the take-over survives 1.9 s and is over at 2.1 s.
    s.cam->ActionBullet(2);
    s.Frame(1.9);
    EXPECT_TRUE(s.cam->InAction);
    s.Frame(0.2);
    EXPECT_FALSE(s.cam->InAction);
    EXPECT_TRUE(s.player->enabled()) << "the first saved state, not the switched-off one";
    EXPECT_TRUE(s.playerEars->enabled());
    EXPECT_FALSE(s.cam->MainCamera->enabled());
    EXPECT_TRUE(s.panels[0]->activeSelf());
}

TEST(ActionCamera, NothingIsRestoredWhenTheCameraCountChanged) {
    CamScene s;
    s.cam->ActionBullet(1);
    // The extra camera appears after the states were saved, so the saved list no longer matches
    // the scene. The take-over still ends on time, but the player camera stays off.
    s.engine.CreateGameObject("NewCamera")->AddComponent<engine::Camera>();
    s.Frame(1.1);
    EXPECT_FALSE(s.cam->InAction);
    EXPECT_FALSE(s.player->enabled());
}

TEST(ActionCamera, DuringATakeOverTheCameraStaysAUnitAboveTheGround) {
    CamScene s;
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the required clearance
    // puts the camera at y = 1. It starts at 0.4, too low.
    s.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    s.cam->transform().SetPosition({0, 0.4f, 0});
    s.cam->cameraPosition = Vec3(0, 0.4f, 0);
    s.cam->lookAtPosition = Vec3(0, 0.4f, 10);
    s.cam->ActionBullet(10);
    s.Frame();
    EXPECT_NEAR(s.cam->cameraPosition.y, 1.0f, 1e-3f);
    // The wanted position is corrected in the first frame; the transform is checked one frame
    // later, once it has had time to follow.
    s.Frame();
    EXPECT_NEAR(s.cam->transform().position().y, 1.0f, 1e-3f);
}

TEST(ActionCamera, AFixedPresetIndexOutOfRangeFallsBackToRandom) {
    CamScene s;
    std::vector<game::KR_ActionPreset*> presets;
    for (int i = 0; i < 5; ++i)
        presets.push_back(s.MakeRecorder());
    for (auto* p : presets)
        s.cam->ActionPresets.emplace_back(p);
    s.cam->RandomIndex = false;
    s.cam->PresetIndex = 3;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.cam->GetPresets().Get(), presets[3]);
    // Index 7 lies outside the five presets, so the choice must vary although RandomIndex is off.
    // Two different results in 50 draws are enough to prove it.
    s.cam->PresetIndex = 7;
    std::set<game::KR_ActionPreset*> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(s.cam->GetPresets().Get());
    EXPECT_GT(seen.size(), 1u);
    // An empty list must yield an empty handle, so callers have to test the result before using
    // it.
    s.cam->ActionPresets.clear();
    EXPECT_FALSE(s.cam->GetPresets());
}

TEST(ActionCamera, ABulletThatEndsWithoutAZoneEndsTheTakeOver) {
    CamScene s;
    RecordingPreset* rec = s.MakeRecorder();
    s.cam->ActionPresets.emplace_back(rec);
    rec->Initialize();
    s.cam->ActionBullet(10);
    s.Box("Wall", {0, 0, 100}, {4, 4, 1});
    s.Fire({0, 0, 0}, {0, 0, 1});
    // Twelve frames are 0.24 real seconds, far short of the 10 s requested, so the end of the
    // take-over must come from the bullet. At 790 units a second it covers 15.8 per full-speed
    // step and reaches the wall, which carries no hit zone, in about seven.
    for (int i = 0; i < 12; ++i)
        s.Frame();
    EXPECT_FALSE(s.cam->InAction);
    EXPECT_TRUE(s.player->enabled());
}

TEST(DummyTarget, StandsBackUpSoonerInSceneTimeDuringBulletTime) {
    for (float scale : {1.0f, 0.5f}) {
        BallisticsFixture f;
        engine::GameObject* plate = f.engine.CreateGameObject("Plate");
        auto* dummy = f.engine.CreateGameObject("Stand")->AddComponent<game::DummyTarget>();
        dummy->Target = plate;
        f.Steps(1);
        Time::SetTimeScale(scale);
        // The plate is both tipped and sunk, so the checks at the end cover the return of rotation
        // as well as position.
        plate->transform().SetEulerAngles({80, 0, 0});
        plate->transform().SetPosition({0, -1, 0});
        f.Steps(1);
        EXPECT_TRUE(dummy->hited);
        const double knocked = Time::time();
        // The 10 s limit keeps a dummy that never rises from hanging the test.
        while (dummy->hited && Time::time() - knocked < 10)
            f.Steps(1);
        // The wait is 5 game seconds at full speed but 2.5 at half speed, which is the same 5 real
        // seconds in both runs.
        EXPECT_NEAR(Time::time() - knocked, 5.0 * scale, 0.03) << scale;
        EXPECT_LT(engine::math::Angle(plate->transform().rotation(), engine::math::Identity()), 0.01f);
        EXPECT_EQ(plate->transform().position(), Vec3(0));
    }
}

namespace {
/// One shot at a dummy 60 m out that completes the range (its fifth kill), filmed by the follow
/// preset, optionally skipped as soon as the view is taken over.
struct ShotOutcome {
    // A value of -1 means the event has not happened. The first two are game-clock times, while
    // panelReal counts real seconds from the shot.
    double killGame = -1, panelGame = -1, panelReal = -1;
    // Set if the camera goes into action again after the skip.
    bool retaken = false;
};
// Runs the same shot with or without a skip and returns when the kill and the complete panel came,
// so the caller can compare both clocks.
ShotOutcome FifthKill(bool skip) {
    CamScene s;
    auto* follow = s.engine.CreateGameObject("Follow")->AddComponent<game::AP_BulletFollowPreset>();
    s.cam->ActionPresets.emplace_back(follow);
    follow->Initialize();
    game::LevelManager* lm = s.MakeReferee();
    lm->m_CanvasObj = s.canvas;
    Dummy d = s.MakeDummy({0, 0, 60});
    d.damage->hp = 1;
    s.Frame();
    // Four earlier kills are entered after the referee's first frame, so this one hit brings the
    // total to five.
    lm->totalKilled = 4;
    s.Fire({0, 1.7f, 0}, {0, 0, 1});
    ShotOutcome o;
    const double start = Time::unscaledTime();
    bool skipped = false;
    // The cap is 60 real seconds; if the panel never shows, panelGame stays negative and the
    // caller's assertion fails.
    for (int i = 0; i < 3000 && o.panelGame < 0; ++i) {
        s.Frame();
        if (skip && !skipped && s.cam->InAction) {
            s.cam->SkipBulletTime();
            skipped = true;
            // At once, before another frame.
            EXPECT_FALSE(s.cam->InAction);
            EXPECT_TRUE(s.player->enabled());
            EXPECT_TRUE(s.playerEars->enabled());
            EXPECT_FALSE(s.cam->MainCamera->enabled());
            EXPECT_TRUE(s.panels[0]->activeSelf()) << "the HUD is back";
            EXPECT_EQ(Time::timeScale(), 1.0f);
            // Slow motion shrinks the physics step too, so a skip has to restore both values
            // together.
            EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        } else if (skipped && s.cam->InAction) {
            o.retaken = true;
        }
        if (o.killGame < 0 && lm->totalKilled == 5) o.killGame = Time::time();
        if (s.canvas->m_currentPanel == game::CanvasControls::kCompletePanel) {
            o.panelGame = Time::time();
            o.panelReal = Time::unscaledTime() - start;
        }
    }
    // Guards against a run in which the camera never took over and the skip was silently left
    // untested.
    EXPECT_EQ(skipped, skip);
    return o;
}
} // namespace

TEST(ActionCamera, ASkippedBulletTimeGivesTheViewBackAndTheRulesTheSameGameTime) {
    const ShotOutcome full = FifthKill(false);
    const ShotOutcome skipped = FifthKill(true);
    for (const ShotOutcome* o : {&full, &skipped}) {
        ASSERT_GT(o->killGame, 0) << "the kill counts";
        ASSERT_GT(o->panelGame, 0) << "the range is completed";
        // The referee's delayed step runs 1 game second after the fifth kill (counted from the
        // physics step that struck, which the frame's clock reads a little later).
        EXPECT_NEAR(o->panelGame - o->killGame, 1.0, 0.1);
    }
    // The tolerance is just over one 0.02 s frame, the granularity at which the loop samples the
    // clock.
    EXPECT_NEAR(skipped.panelGame - skipped.killGame, full.panelGame - full.killGame, 0.021)
        << "the same game time with and without the skip";
    EXPECT_FALSE(skipped.retaken) << "the bullet flew on without taking the view again";
    EXPECT_LT(skipped.panelReal + 1.0, full.panelReal) << "the player waits fewer real seconds";
}

TEST(ActionCamera, ASkipDoesNothingWhilePausedOrOutsideBulletTime) {
    CamScene s;
    s.cam->SkipBulletTime(); // idle: nothing to skip
    EXPECT_TRUE(s.player->enabled());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    s.cam->ActionBullet(10);
    s.cam->SlowmotionNow(0.05f, 5);
    s.canvas->PauseFuntion();
    s.cam->SkipBulletTime();
    EXPECT_TRUE(s.cam->InAction) << "the pause panel has the taps";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    s.canvas->PauseFuntion();
    // Once the pause is lifted the same call works, and it drops the rest of the 5 s slow motion
    // by jumping straight to 1.
    s.cam->SkipBulletTime();
    EXPECT_FALSE(s.cam->InAction);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(ActionCamera, TheKillCamOptionOverridesTheRuleAndIsFollowedAtOnce) {
    // Declared before the scene, so the store is destroyed after it and outlives the components.
    game::testing::RecordingStore store;
    CamScene s(2);
    game::LevelManager* lm = s.MakeReferee();
    lm->ActionCamera = &s.cam->gameObject();
    s.Frame();
    // The rule (a mission without records) leaves the camera as the scene has it: on here.
    for (auto [mode, on] : {std::pair{game::KillCamMode::Never, false}, std::pair{game::KillCamMode::Always, true},
                            std::pair{game::KillCamMode::DecisiveShots, true}}) {
        game::GameOptions::Set(game::Option::KillCam, int(mode));
        s.Frame();
        EXPECT_EQ(s.cam->gameObject().activeSelf(), on) << int(mode);
    }
    // The rule switches it off (one second after a range kill, say); "Always" keeps it on.
    game::GameOptions::Set(game::Option::KillCam, int(game::KillCamMode::Always));
    lm->SpecificNumber = game::LevelManager::kActionCameraOff;
    // Called directly to run the delayed step at once; SpecificNumber must be set first because it
    // selects what that step does.
    lm->GeneralWait();
    EXPECT_TRUE(s.cam->gameObject().activeSelf());
    // The switch-off requested under "Always" was remembered, not lost: leaving that mode applies
    // it on the next frame.
    game::GameOptions::Set(game::Option::KillCam, int(game::KillCamMode::DecisiveShots));
    s.Frame();
    EXPECT_FALSE(s.cam->gameObject().activeSelf()) << "back to the rule's wish";
}
