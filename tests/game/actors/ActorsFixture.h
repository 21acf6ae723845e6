#pragma once
// A street for the people and cars: a sidewalk (z 0..4) along a road (z 4..14), 80 m long, baked
// once; the referee with its failure label; people and cars built as the scenes build them.
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "game/content/PersonArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/CarScript.h"
#include "game/actors/PedistrinSystem.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "ShippedTownAreas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actorstest {

inline const std::vector<uint8_t>& StreetBlob() {
    static const std::vector<uint8_t> blob = [] {
        engine::NavGeometry g;
        g.AddRect(0, 0, 80, 4, 0.05f, actorstest::Area("Sidewalk"));
        g.AddRect(0, 4, 80, 14, 0, actorstest::Area("Road"));
        engine::NavBakeSettings s;
        s.tileSize = 64;
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_TRUE(engine::NavMeshBaker::Bake(g, s, out, error)) << error;
        return out;
    }();
    return blob;
}

struct Street {
    engine::Engine engine;
    engine::NavigationSystem& nav;
    game::LevelManager* level = nullptr;
    engine::Text* reason = nullptr;

    /// Scene 1 is training, 2 the missions, 3 endless. `levelIndex` is the mission in use; with
    /// `targetBased` its record is won by kills.
    explicit Street(int sceneIndex = 2, int levelIndex = 0, bool targetBased = false)
        : nav(engine.AddSystem<engine::NavigationSystem>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine.AddSystem<engine::AnimationSystem>();
        game::RegisterPersonAnimations();
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine.SetSceneList({{"Menu", empty}, {"Training", empty}, {"Kestrova 1", empty}, {"ENDLESS", empty}});
        engine.LoadSceneNow(sceneIndex);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_TRUE(nav.LoadNavMeshFromMemory(StreetBlob()));
        engine::GameObject* canvas = engine.CreateGameObject("Canvas");
        reason = engine.CreateGameObject("FailedReason", &canvas->transform())->AddComponent<engine::Text>();
        auto* cc = canvas->AddComponent<game::CanvasControls>();
        cc->m_FailedReason = reason;
        level = engine.CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        level->m_CanvasObj = cc;
        for (int i = 0; i <= levelIndex; ++i) {
            game::Levels r;
            r.IsTargetBased = targetBased;
            r.NumberofTargets = 5;
            level->m_levels.push_back(r);
        }
        Frames(1);
        game::LevelManager::m_CurrentLevel = levelIndex;
    }
    ~Street() { game::LevelManager::m_CurrentLevel = 0; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }

    engine::GameObject* Point(engine::Vec3 at) {
        engine::GameObject* g = engine.CreateGameObject("Point");
        g->transform().SetPosition(at);
        return g;
    }

    /// A person standing at `at` with a route of points at the given x along the sidewalk (z 2),
    /// not started yet: set its flags, then run a frame.
    game::PedistrinSystem* Person(engine::Vec3 at, std::vector<float> routeX,
                                  game::PedistrinSystem::PersonType type = game::PedistrinSystem::PersonType::Normal) {
        engine::GameObject* g = engine.CreateGameObject("Person");
        g->transform().SetPosition(at);
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->areas = actorstest::Areas({"Sidewalk", "Crossing"});
        agent->radius = 0.3f;
        agent->acceleration = 20;
        auto* anim = g->AddComponent<engine::Animator>();
        anim->controller = "Person";
        auto* p = g->AddComponent<game::PedistrinSystem>();
        p->m_PersonType = type;
        p->m_WalkSpeed = 1.5f;
        p->m_RunSpeed = 4.0f;
        p->m_Agent = agent;
        p->m_Anim = anim;
        for (float x : routeX)
            p->m_postions.emplace_back(Point({x, 0.05f, 2}));
        return p;
    }

    /// A car on the road (z 9) with a route at the given x.
    game::CarScript* Car(float x, std::vector<float> routeX) {
        engine::GameObject* g = engine.CreateGameObject("Car");
        g->transform().SetPosition({x, 0, 9});
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->areas = actorstest::Areas({"Road", "Crossing"});
        agent->radius = 1.0f;
        agent->speed = 8;
        agent->acceleration = 20;
        auto* car = g->AddComponent<game::CarScript>();
        car->m_agent = agent;
        for (float px : routeX)
            car->m_postions.emplace_back(Point({px, 0, 9}));
        return car;
    }

    std::string Reason() const { return reason->text(); }
    static std::string State(const game::PedistrinSystem& p) {
        return p.m_Anim ? p.m_Anim->GetCurrentStateName(0) : "";
    }
    static float X(const engine::Component& c) { return c.transform().position().x; }
};

} // namespace actorstest
