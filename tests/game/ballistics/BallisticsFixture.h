#pragma once
// A fresh engine with physics and a live play scene of the chosen index, and builders for bullets,
// hit-zone dummies, the referee and the action camera.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/Hit_Body.h"
#include "game/weapon/Hit_Head.h"
#include "game/weapon/Hit_Normal.h"
#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_ActionPreset.h"
#include "game/weapon/KR_Bullet.h"

#include <string>
#include <vector>

namespace ballistics {

/// Records every preset call it gets, as "Shoot", "FirstDetected Head", ...
class RecordingPreset : public game::KR_ActionPreset {
    ENGINE_COMPONENT(RecordingPreset)
public:
    std::vector<std::string> events;
    void Shoot(engine::GameObject& b) override;
    void FirstDetected(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) override;
    void TargetDetected(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) override;
    void TargetHited(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) override;
};

/// A shootable dummy: root with a DamageManager, a "Head" and a "Body" box below it.
struct Dummy {
    engine::GameObject* root = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* body = nullptr;
    engine::Handle<game::DamageManager> damage; ///< empty once the body is replaced by its corpse
};

struct BallisticsFixture {
    engine::Engine engine;
    engine::PhysicsSystem& physics;

    /// Scene 1 is the training range, 2 the missions, 3 endless.
    explicit BallisticsFixture(int sceneIndex = 1) : physics(engine.AddSystem<engine::PhysicsSystem>()) {
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine.SetSceneList(
            {{"Menu", empty}, {"Training", empty}, {"Kestrova 1", empty}, {"ENDLESS", empty}});
        engine.LoadSceneNow(sceneIndex);
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Random::Seed(11);
    }
    ~BallisticsFixture() { engine::Time::SetTimeScale(1.0f); }

    /// Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }

    engine::BoxCollider* Box(const char* name, engine::Vec3 pos, engine::Vec3 size,
                             engine::Transform* parent = nullptr, const char* tag = nullptr) {
        engine::GameObject* g = engine.CreateGameObject(name, parent);
        if (tag) g->SetTag(tag);
        g->transform().SetPosition(pos);
        auto* b = g->AddComponent<engine::BoxCollider>();
        b->size = size;
        physics.SyncTransforms();
        return b;
    }

    /// A person-sized dummy standing at `pos` (feet), facing -z: head 0.3 cube at 1.7, body 0.5 x 1.2 x 0.4.
    /// `headNamedBody` puts a Hit_Body on the head (counted head shots) instead of a Hit_Head.
    Dummy MakeDummy(engine::Vec3 pos, bool headNamedBody = false, const char* name = "Dummy") {
        Dummy d;
        d.root = engine.CreateGameObject(name);
        d.root->transform().SetPosition(pos);
        d.damage = d.root->AddComponent<game::DamageManager>();
        d.head = &Box("Head", pos + engine::Vec3(0, 1.7f, 0), engine::Vec3(0.3f), &d.root->transform())
                      ->gameObject();
        d.body =
            &Box("Body", pos + engine::Vec3(0, 1.0f, 0), engine::Vec3(0.5f, 1.2f, 0.4f), &d.root->transform())
                 ->gameObject();
        if (headNamedBody) {
            d.head->AddComponent<game::Hit_Body>();
        } else {
            d.head->AddComponent<game::Hit_Head>();
        }
        d.body->AddComponent<game::Hit_Body>();
        return d;
    }

    /// A bullet at `pos` flying along `dir` without gravity unless asked; its Start runs next frame.
    game::KR_Bullet* Fire(engine::Vec3 pos, engine::Vec3 dir, bool gravity = false, float speed = 790.0f) {
        engine::GameObject* g = engine.CreateGameObject("Bullet");
        g->transform().SetPosition(pos);
        g->transform().SetForward(dir);
        auto* body = g->AddComponent<engine::Rigidbody>();
        body->useGravity = gravity;
        auto* bullet = g->AddComponent<game::KR_Bullet>();
        bullet->MuzzleVelocity = speed;
        return bullet;
    }

    /// An active action camera (own camera and listener) choosing among the given presets.
    game::KR_ActionCamera* MakeActionCamera(std::vector<game::KR_ActionPreset*> presets = {}) {
        engine::GameObject* g = engine.CreateGameObject("ActionCamera");
        g->AddComponent<engine::Camera>()->SetEnabled(false);
        auto* cam = g->AddComponent<game::KR_ActionCamera>();
        for (auto* p : presets)
            cam->ActionPresets.emplace_back(p);
        return cam;
    }

    RecordingPreset* MakeRecorder() {
        return engine.CreateGameObject("Preset")->AddComponent<RecordingPreset>();
    }

    /// The referee, started on the next frame.
    game::LevelManager* MakeReferee() {
        auto* lm = engine.CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        return lm;
    }
};

} // namespace ballistics
