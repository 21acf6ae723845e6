// The ballistic readout through the scope, on the training range as shipped: the player turns it on,
// zooms, rests the crosshair on a dummy's head, reads the range, puts the hold mark on the head (as
// a player does: turning the view until the mark covers it) and fires the rifle's real bullet.
#include "BallisticsFixture.h"
#include "GameAim.h"
#include "GameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/weapon/BallisticReadout.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_Environment.h"
#include "game/weapon/KR_SniperManager.h"
#include "tests/game/state/RecordingStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using engine::Vec2;
using engine::Vec3;
using game::BallisticReadout;

namespace {

/// The training range with the readout option as saved, the statement closed, no bullet time (the
/// shots fly at normal speed) and the rifle zoomed all the way in.
class Range {
public:
    explicit Range(bool readoutOn) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_store.SetInt("Controls", 1);
        m_store.SetInt("OptReadout", readoutOn ? 1 : 0);
        sniper::ServiceOptions options;
        options.render = false;
        options.assetFolder = SNIPER_SOURCE_DIR "/assets";
        std::string error;
        engine = sniper::MakeGameEngine(options, error);
        if (!engine || !engine->LoadSceneNow(1)) {
            ADD_FAILURE() << "the range does not load: " << error;
            return;
        }
        Frames(30);
        if (auto* statement = engine->activeScene().FindByPath("Canvas/Panels/Statement"))
            statement->SetActive(false);
        if (auto* cam = engine->activeScene().FindByPath("ActionCamera")) cam->SetActive(false);
        hud = game::CanvasControls::m_instance.Get();
        view = engine->FindObjectOfType<game::FPSController>();
        if (!hud || !view) {
            ADD_FAILURE() << "no HUD or view controller";
            return;
        }
        Zoom(5.0f);
        // A steady hand: no breathing sway while the mark is laid on.
        if (auto* input = engine->FindObjectOfType<game::FPSInputController>()) input->BreathEffect = false;
        view->breathHolderVal = view->breathHolderValtarget = 0;
        Frames(60);
        gun = engine->FindObjectOfType<game::GunHanddle>()->CurrentGun.Get();
        camera = gun ? gun->NormalCamera.Get() : nullptr;
        readout = engine->FindObjectOfType<BallisticReadout>();
    }
    bool Ready() const { return gun && camera && readout; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0 / 60);
    }
    void Zoom(float value) {
        if (engine::Slider* slider = hud->ActiveZoomSlider()) slider->SetValue(value);
        hud->OnValueChangeinSlider();
    }
    void SetWind(const Vec3& wind) {
        ASSERT_TRUE(game::KR_SniperManager::m_ActiveEnvironment);
        game::KR_SniperManager::m_ActiveEnvironment->WindSpeed = wind;
    }
    void Aim(const Vec3& point) {
        std::string why;
        EXPECT_TRUE(sniper::AimViewAt(point, why)) << why;
        Frames(1);
    }
    Vec2 OnScreen(const Vec3& point) const {
        const Vec3 s = camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    /// Turns the view until the hold mark covers `point`, as a player does; false when it will not.
    bool LayMarkOn(const Vec3& point) {
        const Vec2 centre(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2));
        for (int pass = 0; pass < 8; ++pass) {
            if (!readout->holdFound) return false;
            const Vec2 miss = OnScreen(point) - readout->markScreen;
            if (glm::length(miss) < 0.2f) return true;
            // Centre the view on what lies where the target must come from for the mark to cover it.
            const Vec2 at = centre + (OnScreen(point) - readout->markScreen);
            const float depth = engine::math::Distance(camera->transform().position(), point);
            Aim(camera->ScreenToWorldPoint(Vec3(at, depth)));
        }
        return false;
    }
    /// Waits for the rifle to be ready (the bolt worked after an earlier shot).
    void WaitReady() {
        for (int i = 0; i < 600 && !(gun->gunState == game::Gun::kReady && gun->AmmoIn > 0); ++i)
            Frames(1);
        ASSERT_EQ(gun->gunState, game::Gun::kReady);
    }
    /// The rifle's real shot, flown until it has landed.
    void Fire() {
        const double before = gun->timefire;
        gun->Shoot();
        EXPECT_NE(gun->timefire, before) << "the rifle did not fire";
        Frames(60);
    }

    std::unique_ptr<engine::Engine> engine;
    game::CanvasControls* hud = nullptr;
    game::FPSController* view = nullptr;
    game::Gun* gun = nullptr;
    engine::Camera* camera = nullptr;
    BallisticReadout* readout = nullptr;

private:
    game::testing::RecordingStore m_store;
};

engine::GameObject* Find(Range& r, const std::string& path) {
    engine::GameObject* o = r.engine->activeScene().FindByPath(path);
    EXPECT_TRUE(o) << path;
    return o;
}

} // namespace

TEST(BallisticReadout, HoldingTheMarkOnTheHeadHitsItAtThreeRangesInTwoWinds) {
    struct Case {
        const char* dummy;
        Vec3 wind;
    };
    // The range's own light crosswind, and a strong wind from ahead and the right.
    const Vec3 light(1.5f, 0, 0), strong(-8.0f, 0, -3.0f);
    const Case cases[] = {{"Targets/Dummy 2", light},  {"Targets/Dummy 5", light},
                          {"Targets/Dummy 7", light},  {"Targets/Dummy 2", strong},
                          {"Targets/Dummy 5", strong}, {"Targets/Dummy 7", strong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dummy) + (c.wind == light ? ", light wind" : ", strong wind"));
        Range r(true);
        ASSERT_TRUE(r.Ready());
        r.SetWind(c.wind);
        engine::GameObject* dummy = Find(r, c.dummy);
        engine::GameObject* head = Find(r, std::string(c.dummy) + "/Head");
        ASSERT_TRUE(dummy && head);
        engine::Handle<game::DamageManager> damage(dummy->GetComponent<game::DamageManager>());
        const Vec3 target = head->transform().position();

        // The crosshair on the head: the range is the head's, read by a ray of the bullets' world.
        r.Aim(target);
        ASSERT_TRUE(r.readout->shown);
        const Vec3 eye = r.camera->transform().position(), forward = r.camera->transform().forward();
        engine::RaycastHit ray;
        ASSERT_TRUE(engine::PhysicsSystem::Current()->Raycast(eye, forward, ray, r.readout->reach,
                                                              game::KR_Bullet::ignoreWalkThru));
        EXPECT_EQ(ray.gameObject, head);
        EXPECT_NEAR(r.readout->range, ray.distance, 1e-3f);
        EXPECT_EQ(r.readout->RangeText->text(), BallisticReadout::RangeLabel(ray.distance));
        EXPECT_EQ(r.readout->WindText->text(), BallisticReadout::WindLabel(c.wind));
        // The mark is below the crosshair (the drop) and downwind of it (the drift).
        EXPECT_LT(r.readout->holdPixels.y, 0.0f);
        EXPECT_EQ(r.readout->holdPixels.x > 0, c.wind.x > 0);

        if (std::string(c.dummy) == "Targets/Dummy 7" && c.wind == strong) {
            // Without the hold-over the round passes under and beside the head at this range.
            r.Fire();
            ASSERT_TRUE(damage);
            EXPECT_FALSE(damage->m_head) << "the crosshair alone hits the head: the case shows nothing";
            r.WaitReady();
            r.Frames(120); // the view settles from the bolt's kick
            r.Aim(target);
        }

        ASSERT_TRUE(r.LayMarkOn(target)) << "the mark cannot be laid on the head";
        r.Fire();
        ASSERT_TRUE(damage);
        EXPECT_TRUE(damage->m_head) << "holding the mark on the head missed it";
    }
}

TEST(BallisticReadout, ShowsOnlyWhenOnAndZoomedAndSaysWhenNothingIsInReach) {
    {
        SCOPED_TRACE("option off");
        Range r(false);
        ASSERT_TRUE(r.Ready());
        r.Aim(Find(r, "Targets/Dummy 3/Head")->transform().position());
        EXPECT_TRUE(r.gun->Zooming);
        EXPECT_FALSE(r.readout->shown);
        for (const char* part : {"Panel", "HoldMark", "DropMark", "DriftMark"})
            EXPECT_FALSE(Find(r, std::string("Canvas/ScopeOverlay/Readout/") + part)->activeSelf()) << part;
        EXPECT_EQ(r.readout->predictionRuns, 0) << "nothing is flown while the readout is off";
    }
    Range r(true);
    ASSERT_TRUE(r.Ready());
    r.Aim(Find(r, "Targets/Dummy 3/Head")->transform().position());
    EXPECT_TRUE(r.readout->shown);
    EXPECT_TRUE(Find(r, "Canvas/ScopeOverlay/Readout/Panel")->activeSelf());
    EXPECT_TRUE(Find(r, "Canvas/ScopeOverlay/Readout/HoldMark")->activeSelf());

    // Turned off and on again during play (the pause panel's row): it goes and comes back at once.
    game::GameOptions::Set(game::Option::BallisticReadout, 0);
    r.Frames(1);
    EXPECT_FALSE(r.readout->shown);
    EXPECT_FALSE(Find(r, "Canvas/ScopeOverlay/Readout/Panel")->activeSelf());
    game::GameOptions::Set(game::Option::BallisticReadout, 1);
    r.Frames(1);
    EXPECT_TRUE(r.readout->shown);

    // Held still, the path is not flown again frame after frame.
    const int runs = r.readout->predictionRuns;
    r.Frames(30);
    EXPECT_EQ(r.readout->predictionRuns, runs);

    // Up into the sky: nothing within the rifle's reach, and no mark.
    r.Aim(r.camera->transform().position() + Vec3(0, 60, 100));
    EXPECT_EQ(r.readout->range, -1.0f);
    EXPECT_EQ(r.readout->RangeText->text(), "---");
    EXPECT_FALSE(r.readout->holdFound);
    EXPECT_FALSE(Find(r, "Canvas/ScopeOverlay/Readout/HoldMark")->activeSelf());
    EXPECT_GT(r.readout->predictionRuns, runs);

    // Zoomed out, the scope and its readout are gone.
    r.Zoom(30.0f);
    r.Frames(2);
    EXPECT_FALSE(Find(r, "Canvas/ScopeOverlay/Readout/Panel")->activeInHierarchy());
    EXPECT_FALSE(r.readout->shown);
}

TEST(BallisticReadout, LabelsAndTheWindArrow) {
    EXPECT_EQ(BallisticReadout::RangeLabel(-1), "---");
    EXPECT_EQ(BallisticReadout::RangeLabel(149.6f), "150 m");
    EXPECT_EQ(BallisticReadout::WindLabel({1.5f, 0, 0}), "1.5 m/s\u00b2");
    EXPECT_EQ(BallisticReadout::WindLabel({-6, 0, 8}), "10.0 m/s\u00b2");
    struct Case {
        Vec3 wind;
        float yaw; ///< the view's turn, degrees
        bool shown;
        float degrees; ///< counter-clockwise from up
    };
    const Case cases[] = {
        {{1, 0, 0}, 0, true, -90},   // blowing to the right of a view down +z
        {{0, 0, 1}, 0, true, 0},     // away from the view
        {{0, 0, -1}, 0, true, 180},  // into the face
        {{1, 0, 0}, 90, true, 0},    // the view turned to face along the wind
        {{-1, 0, 0}, 0, true, 90},   // to the left
        {{0, 3, 0}, 0, false, 0},    // straight up: nothing across the ground
        {{0.01f, 0, 0}, 0, false, 0} // calm
    };
    for (const Case& c : cases) {
        float degrees = 0;
        const bool shown =
            BallisticReadout::WindArrowAngle(c.wind, engine::math::Euler(5, c.yaw, 0), degrees);
        EXPECT_EQ(shown, c.shown) << c.wind.x << "," << c.wind.z << " yaw " << c.yaw;
        if (shown) {
            EXPECT_NEAR(engine::math::DeltaAngle(degrees, c.degrees), 0.0f, 0.01f);
        }
    }
}

TEST(BallisticReadout, WhereTheRoundMeetsNothingTheMarkIsTheRealFlightAtTheRange) {
    // A thin bar at 100 units that the crosshair rests on and the round passes under, and nothing
    // else in the world: the mark shows where the round crosses the bar's range. The rifle then
    // fires its real bullet, and the bullet's flight crosses that range where the mark said.
    game::testing::RecordingStore store;
    store.SetInt("OptReadout", 1);
    ballistics::BallisticsFixture f;
    engine::Screen::SetSize(1280, 720);
    f.Box("Bar", {0, 2, 100}, {2, 0.04f, 0.04f}, nullptr, "scene");

    engine::GameObject* templ = f.engine.CreateGameObject("Round");
    templ->SetLayer(2);
    templ->AddComponent<engine::Rigidbody>()->useGravity = true;
    templ->AddComponent<game::KR_Bullet>()->WindSpeed = Vec3(4, 0, 0);
    templ->SetActive(false);

    engine::GameObject* player = f.engine.CreateGameObject("Player");
    engine::GameObject* eye = f.engine.CreateGameObject("Camera", &player->transform());
    eye->transform().SetPosition({0, 2, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 5;
    auto* gun = f.engine.CreateGameObject("Rifle", &player->transform())->AddComponent<game::Gun>();
    gun->Bullets = templ;
    gun->NormalCamera = camera;
    gun->Offset = Vec2(0, 0);
    auto* holder = player->AddComponent<game::GunHanddle>();
    holder->FPScamera = camera;
    holder->Guns.emplace_back(gun);
    auto* readout = f.engine.CreateGameObject("Readout")->AddComponent<BallisticReadout>();
    readout->m_Player = player;
    f.Steps(2);
    holder->CurrentGun = gun;
    gun->Active = true;
    gun->Zooming = true;
    f.Steps(15); // past the rifle's fire rate since the start

    ASSERT_TRUE(readout->shown);
    EXPECT_NEAR(readout->range, 99.98f, 0.01f);
    ASSERT_TRUE(readout->holdFound);
    EXPECT_FALSE(readout->holdOnWorld);
    const Vec3 mark = readout->impactPoint;
    EXPECT_NEAR(mark.z, readout->range, 0.01f);
    // 100 units at 790 units/s: 0.127 s of gravity and a wind of 4 units/s² to the right.
    const float t = 100.0f / 790.0f;
    EXPECT_NEAR(2.0f - mark.y, 0.5f * 9.81f * t * t, 0.005f);
    EXPECT_NEAR(mark.x, 0.5f * 4.0f * t * t, 0.005f);
    EXPECT_GT(readout->holdPixels.x, 0.0f);
    EXPECT_LT(readout->holdPixels.y, -6.0f) << "at 5 degrees the drop is some 6.5 pixels";

    gun->Shoot();
    ASSERT_GT(gun->timefire, 0.0) << "the rifle did not fire";
    // The copy of the (inactive) template is inactive too: it flies once switched on.
    game::KR_Bullet* bullet = nullptr;
    for (engine::Component* c : f.engine.AllComponents())
        if (auto* b = dynamic_cast<game::KR_Bullet*>(c); b && &b->gameObject() != templ) bullet = b;
    ASSERT_TRUE(bullet);
    bullet->gameObject().SetActive(true);
    Vec3 last = bullet->transform().position();
    bool crossed = false;
    for (int i = 0; i < 20 && !crossed; ++i) {
        f.Steps(1);
        const Vec3 now = bullet->transform().position();
        if (now.z >= mark.z && last.z < mark.z) {
            const Vec3 at = engine::math::Lerp(last, now, (mark.z - last.z) / (now.z - last.z));
            // The physics flies the body in 0.02 s steps, the prediction (which also locks a homing
            // round onto the zone it will reach) in one-unit steps: a centimetre apart at this range.
            EXPECT_LT(engine::math::Distance(at, mark), 0.02f)
                << "the bullet crossed at " << at.x << ", " << at.y << "; the mark said " << mark.x << ", "
                << mark.y;
            crossed = true;
        }
        last = now;
    }
    EXPECT_TRUE(crossed);
}
