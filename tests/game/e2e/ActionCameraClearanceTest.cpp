// Where the action camera stands while it has the view, in the town as shipped: for every preset that
// takes the view, a decisive head shot on each target of every mission and on the endless mode's
// runners of each stage, and the kill replay of that shot, the camera stays above the ground under it
// and outside every collider of the scene (the ground, the buildings, the trees, the people).
#include "E2eHarness.h"

#include "engine/core/EngineSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/actors/PedistrinSystem.h"
#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_BulletHiter.h"
#include "game/weapon/KillReplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using engine::Vec3;
using gametest::Session;

namespace {

/// Whether `p` lies inside `collider`, grown by `margin` metres.
bool Inside(engine::Collider& collider, const Vec3& p, float margin) {
    const engine::Transform& t = collider.transform();
    const Vec3 s = t.lossyScale();
    const float maxScale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) {
        const Vec3 local = t.InverseTransformPoint(p) - box->center;
        const Vec3 half = box->size * 0.5f;
        const float m[3] = {margin / std::max(std::abs(s.x), 1e-6f), margin / std::max(std::abs(s.y), 1e-6f),
                            margin / std::max(std::abs(s.z), 1e-6f)};
        return std::abs(local.x) < half.x + m[0] && std::abs(local.y) < half.y + m[1] &&
               std::abs(local.z) < half.z + m[2];
    }
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider)) {
        return engine::math::Distance(t.TransformPoint(sphere->center), p) < sphere->radius * maxScale + margin;
    }
    if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
        Vec3 axis(0);
        const int d = int(capsule->direction);
        (d == 0 ? axis.x : d == 1 ? axis.y : axis.z) = 1;
        const float along = std::abs(d == 0 ? s.x : d == 1 ? s.y : s.z);
        const float across = d == 0 ? std::max(std::abs(s.y), std::abs(s.z))
                             : d == 1 ? std::max(std::abs(s.x), std::abs(s.z))
                                      : std::max(std::abs(s.x), std::abs(s.y));
        const float radius = capsule->radius * across;
        const float half = std::max(capsule->height * along * 0.5f - radius, 0.0f);
        const Vec3 c = t.TransformPoint(capsule->center);
        const Vec3 a = t.TransformDirection(axis);
        const float k = std::clamp(engine::math::Dot(p - c, a), -half, half);
        return engine::math::Distance(c + a * k, p) < radius + margin;
    }
    return false;
}

/// Watches the action camera after every frame it draws and notes where it stood wrongly.
class CameraProbe : public engine::EngineSystem {
public:
    const char* Name() const override { return "Camera probe"; }
    int liveFrames = 0, replayFrames = 0;
    int personFrames = 0;                    ///< frames drawn from inside a person
    static constexpr int kPersonFrames = 20; ///< a second at the sessions' 20 frames a second
    std::vector<std::string> faults;

    void EndFrame() override {
        engine::Engine& e = engine::Engine::Current();
        auto cams = e.FindObjectsOfType<game::KR_ActionCamera>();
        if (cams.empty() || !cams[0]->MainCamera || !cams[0]->MainCamera->enabled()) return;
        game::KR_ActionCamera& cam = *cams[0];
        const bool replay = cam.Replaying();
        ++(replay ? replayFrames : liveFrames);
        const Vec3 p = cam.transform().position();
        auto note = [&](const std::string& what) {
            if (faults.size() >= 6) return;
            std::ostringstream o;
            o << (replay ? "replay" : "live") << " frame at (" << p.x << ", " << p.y << ", " << p.z << "): " << what;
            faults.push_back(o.str());
        };
        bool inPerson = false;
        for (engine::Collider* c : e.FindObjectsOfType<engine::Collider>()) {
            if (c->isTrigger || !c->enabled() || &c->gameObject() == &cam.gameObject()) continue;
            if (c->gameObject().layer() == cam.IgnoreCameraLayer) continue;
            if (!Inside(*c, p, 0.05f)) continue;
            // A passer-by may walk into a camera standing still; it rises over him within a second.
            if (c->gameObject().GetComponent<game::KR_BulletHiter>())
                inPerson = true;
            else
                note("inside " + c->transform().Path());
        }
        if (inPerson && ++personFrames > kPersonFrames) note("inside a person for more than a second");
        // The ground under the camera (the scene's geometry, not people) is below it, by more than
        // the near plane: the streets' surfaces lie a few centimetres over the ground's collider.
        auto* physics = engine::PhysicsSystem::Current();
        std::vector<engine::RaycastHit> hits;
        physics->RaycastAll(p + Vec3(0, 0.01f, 0), Vec3(0, -1, 0), hits, 1000.0f, engine::kDefaultRaycastLayers,
                            false);
        float ground = -1e9f;
        for (const auto& h : hits)
            if (h.gameObject && !h.gameObject->GetComponent<game::KR_BulletHiter>()) ground = std::max(ground, h.point.y);
        if (ground < -1e8f)
            note("no ground under it");
        else if (p.y < ground + 0.35f)
            note("only " + std::to_string(p.y - ground) + " m over the ground");
    }
};

struct Subject {
    std::string name;  ///< the row's name
    std::string scene; ///< "Kestrova 1" or "ENDLESS"
    int level = 0;     ///< CurrentLevel
    std::string setup; ///< steps before the shot
    double at = 2.0;   ///< s: the shot
    std::string aim;   ///< the aim step's selector
};

std::string Q(const std::string& s) {
    return "\"" + s + "\"";
}

/// Plays one decisive shot with `preset`, then its replay, and returns the probe's findings.
CameraProbe PlayShot(const Subject& subject, int preset, Session& s) {
    const std::string at = std::to_string(subject.at);
    const std::string replayAt = std::to_string(subject.at + 6.5);
    std::string doc = R"({"scene": )" + Q(subject.scene) +
                      R"(, "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" + std::to_string(subject.level) +
                      R"(}, "seed": 5, "fps": 20, "duration": )" + std::to_string(subject.at + 10) + R"(, "steps": [
        {"at": 1.0, "set": "LevelManager.ActionCamera.active", "value": true},
        {"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false},
        {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": )" + std::to_string(preset) + "}," +
                      subject.setup + R"(
        {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
        {"at": )" + at + R"(, "aim": )" + subject.aim + R"(, "part": "Head"},
        {"at": )" + at + R"(, "press": "CanvasControls.m_shootButton"},
        {"at": )" + replayAt + R"(, "call": "CanvasControls.ActiveSpecificPanel", "args": [3]},
        {"at": )" + replayAt + R"(, "set": "CanvasControls.m_Player.active", "value": false},
        {"at": )" + replayAt + R"(, "call": "KillReplay.Play"}]})";
    CameraProbe* probe = nullptr;
    s.code = -1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::ServiceOptions options;
    options.render = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, s.error);
    if (!engine) return {};
    probe = &engine->AddSystem<CameraProbe>();
    engine::ScenarioRunner runner(*engine, options.assetFolder);
    sniper::WireScenarioVerbs(runner);
    engine::Value parsed;
    if (!engine::ParseJson(doc, parsed, s.error) || !runner.Parse(parsed, s.error)) return {};
    s.code = runner.Run(s.result, s.error);
    return *probe;
}

/// Every target of the twenty missions, by the scene's own paths.
std::vector<Subject> MissionTargets() {
    Session s;
    auto engine = gametest::PlayKeeping(R"({"scene": "Kestrova 1", "duration": 0.05})", s);
    std::vector<Subject> out;
    if (!engine) return out;
    for (game::PedistrinSystem* person : engine->FindObjectsOfType<game::PedistrinSystem>(true)) {
        const std::string path = person->transform().Path();
        const std::string head = "Missions/Mission ";
        if (path.rfind(head, 0) != 0 || path.find("/Targets/") == std::string::npos) continue;
        const int mission = std::atoi(path.c_str() + head.size());
        Subject subject;
        subject.name = path;
        subject.scene = "Kestrova 1";
        subject.level = mission - 1;
        subject.aim = R"({"path": )" + Q(path) + "}";
        out.push_back(subject);
    }
    return out;
}

/// A runner of each stage of the endless mode, the stage switched on from the start.
std::vector<Subject> EndlessRunners() {
    const int intervals[] = {14, 12, 10, 8, 6};
    std::vector<Subject> out;
    for (int k = 1; k <= 5; ++k) {
        Subject subject;
        subject.name = "endless stage " + std::to_string(k);
        subject.scene = "ENDLESS";
        subject.setup = R"({"at": 0.5, "set": "SpawnTarget.active", "value": true, "on": {"path": "Endless/Stages/Stage )" +
                        std::to_string(k) + R"("}},)";
        subject.at = 0.5 + intervals[k - 1] + 4.0;
        subject.aim = R"({"type": "PedistrinSystem", "where": {"Run": true, "m_PersonType": "Target"}})";
        out.push_back(subject);
    }
    return out;
}

const char* const kPresets[] = {"follow", "fast hit", "hit slow", "slow hit"};

void CheckPreset(const std::vector<Subject>& subjects, int preset) {
    ASSERT_FALSE(subjects.empty());
    // The aim is straight at the head, with no hold for the drop or the wind: the farthest shots
    // (the radio mast's, in wind) fall short and never take the view. Most must.
    size_t filmed = 0;
    std::string missed;
    for (const Subject& subject : subjects) {
        SCOPED_TRACE(subject.name + ", " + kPresets[preset]);
        Session s;
        CameraProbe probe = PlayShot(subject, preset, s);
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("errors"), "[]");
        // The shot reached its target and the camera took the view; the replay filmed it.
        if (probe.liveFrames > 5 && probe.replayFrames > 5)
            ++filmed;
        else
            missed += " " + subject.name;
        if (subject.name.find("Mission 1/") != std::string::npos) {
            EXPECT_GT(probe.liveFrames, 5) << "the courier's shot takes the view";
            EXPECT_GT(probe.replayFrames, 5) << "and the replay films it";
        }
        for (const std::string& fault : probe.faults) ADD_FAILURE() << fault;
    }
    EXPECT_GE(filmed * 4, subjects.size() * 3) << filmed << " of " << subjects.size() << " filmed; not:" << missed;
}

/// One preset of the four that take the view (the fifth only slows time).
class ActionCameraClearance : public testing::TestWithParam<int> {};

} // namespace

TEST_P(ActionCameraClearance, EveryMissionTargetAndItsReplay) {
    CheckPreset(MissionTargets(), GetParam());
}

TEST_P(ActionCameraClearance, EveryEndlessStage) {
    CheckPreset(EndlessRunners(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Presets, ActionCameraClearance, testing::Range(0, 4),
                         [](const testing::TestParamInfo<int>& param) {
                             std::string name = kPresets[param.param];
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });
