// The bullet-time camera: time-scale easing, take-over and restore, ground clearance, preset choice.
#include "BallisticsFixture.h"

#include "engine/audio/AudioListener.h"
#include "game/actors/DummyTarget.h"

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
    CamScene() {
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
    std::vector<float> Scales(int frames, double seconds = 0.02) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frame(seconds);
            out.push_back(Time::timeScale());
        }
        return out;
    }
};

void ExpectScales(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << "frame " << i;
}
} // namespace

TEST(ActionCamera, AZeroTimeScaleSetElsewhereEasesBackUnlessAnotherSystemOwnsIt) {
    CamScene s;
    Time::SetTimeScale(0);
    ExpectScales(s.Scales(3), {0.5f, 0.75f, 0.875f});
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.875f, 1e-6f) << "physics keeps its steps per real second";
    s.cam->HaveAnotherTimeSytem = true;
    Time::SetTimeScale(0);
    ExpectScales(s.Scales(2), {0, 0});
}

TEST(ActionCamera, ThePauseAndTheResultPanelsHoldTheTimeScaleAtZero) {
    CamScene s;
    s.canvas->PauseFuntion();
    ExpectScales(s.Scales(3), {0, 0, 0});
    EXPECT_FALSE(s.panels[0]->activeSelf()) << "the idle camera does not put the HUD over the pause panel";
    s.canvas->PauseFuntion();
    ExpectScales(s.Scales(1), {1});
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
    s.engine.CreateGameObject("NewCamera")->AddComponent<engine::Camera>();
    s.Frame(1.1);
    EXPECT_FALSE(s.cam->InAction);
    EXPECT_FALSE(s.player->enabled());
}

TEST(ActionCamera, DuringATakeOverTheCameraStaysAUnitAboveTheGround) {
    CamScene s;
    s.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    s.cam->transform().SetPosition({0, 0.4f, 0});
    s.cam->cameraPosition = Vec3(0, 0.4f, 0);
    s.cam->lookAtPosition = Vec3(0, 0.4f, 10);
    s.cam->ActionBullet(10);
    s.Frame();
    EXPECT_NEAR(s.cam->cameraPosition.y, 1.0f, 1e-3f);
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
    s.cam->PresetIndex = 7;
    std::set<game::KR_ActionPreset*> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(s.cam->GetPresets().Get());
    EXPECT_GT(seen.size(), 1u);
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
        plate->transform().SetEulerAngles({80, 0, 0});
        plate->transform().SetPosition({0, -1, 0});
        f.Steps(1);
        EXPECT_TRUE(dummy->hited);
        const double knocked = Time::time();
        while (dummy->hited && Time::time() - knocked < 10)
            f.Steps(1);
        EXPECT_NEAR(Time::time() - knocked, 5.0 * scale, 0.03) << scale;
        EXPECT_LT(engine::math::Angle(plate->transform().rotation(), engine::math::Identity()), 0.01f);
        EXPECT_EQ(plate->transform().position(), Vec3(0));
    }
}
