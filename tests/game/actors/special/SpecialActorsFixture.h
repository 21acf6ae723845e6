#pragma once
// A fresh engine with physics, navigation and animation and a live play scene of the chosen index,
// plus builders for the pieces the special actors work with: a floor, a flat baked walkway, a log
// catcher.
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include "../ShippedTownAreas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace specialtest {

/// Collects the log lines written while it lives.
struct LogCatcher {
    std::vector<std::string> lines;
    int token;
    LogCatcher() {
        token = engine::Log::AddSink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCatcher() { engine::Log::RemoveSink(token); }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

/// A flat sidewalk square, x and z from -30 to 30, baked once per run.
inline const std::vector<uint8_t>& SquareBlob() {
    static const std::vector<uint8_t> blob = [] {
        engine::NavGeometry g;
        g.AddRect(-30, -30, 30, 30, 0, actorstest::Area("Sidewalk"));
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_TRUE(engine::NavMeshBaker::Bake(g, engine::NavBakeSettings{}, out, error)) << error;
        return out;
    }();
    return blob;
}

struct SpecialFixture {
    engine::Engine engine;
    engine::PhysicsSystem& physics;
    engine::NavigationSystem& nav;
    engine::AnimationSystem& anim;

    /// Scene 1 is the training range, 2 the missions, 3 endless.
    explicit SpecialFixture(int sceneIndex = 2)
        : physics(engine.AddSystem<engine::PhysicsSystem>()), nav(engine.AddSystem<engine::NavigationSystem>()),
          anim(engine.AddSystem<engine::AnimationSystem>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::AnimationLibrary::Clear();
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine.SetSceneList({{"Menu", empty}, {"Training", empty}, {"Kestrova 1", empty}, {"ENDLESS", empty}});
        engine.LoadSceneNow(sceneIndex);
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Random::Seed(11);
    }
    ~SpecialFixture() {
        engine::Time::SetTimeScale(1.0f);
        engine::AnimationLibrary::Clear();
    }

    void LoadSquare() { EXPECT_TRUE(nav.LoadNavMeshFromMemory(SquareBlob())); }

    /// Frames of 1/50 s (one physics step each).
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }
    /// Frames until `done` holds or `seconds` of game time have passed; true when it held.
    template <class F> bool FramesUntil(F done, double seconds) {
        const double end = engine::Time::time() + seconds;
        while (!done()) {
            if (engine::Time::time() > end) return false;
            engine.Frame(0.02);
        }
        return true;
    }

    engine::GameObject* Object(const char* name, engine::Vec3 pos = engine::Vec3(0),
                               engine::Transform* parent = nullptr) {
        engine::GameObject* g = engine.CreateGameObject(name, parent);
        g->transform().SetPosition(pos);
        return g;
    }

    engine::BoxCollider* Floor(engine::Vec3 centre = engine::Vec3(0, -0.5f, 0), engine::Vec3 size = {400, 1, 400}) {
        auto* b = Object("Floor", centre)->AddComponent<engine::BoxCollider>();
        b->size = size;
        physics.SyncTransforms();
        return b;
    }
};

} // namespace specialtest

#include "engine/nav/NavMeshAgent.h"
#include "game/actors/PedistrinSystem.h"

namespace specialtest {

/// An inactive person to copy: a running target on a sidewalk agent whose route starts at a point of
/// its own (which the spawners replace).
inline engine::GameObject* TemplatePerson(SpecialFixture& f, bool withPerson = true) {
    engine::GameObject* t = f.Object("Runner", engine::Vec3(0, 0, 25));
    auto* agent = t->AddComponent<engine::NavMeshAgent>();
    agent->areas = actorstest::Areas({"Sidewalk"});
    if (withPerson) {
        auto* p = t->AddComponent<game::PedistrinSystem>();
        p->m_PersonType = game::PedistrinSystem::PersonType::Target;
        p->m_Agent = agent;
        p->m_WalkSpeed = 1.5f;
        p->m_RunSpeed = 5.0f;
        p->m_postions.emplace_back(f.Object("RunnerHome", engine::Vec3(0, 0, 25)));
        p->SetEnabled(false);
    }
    t->SetActive(false);
    return t;
}

/// The people copied into the scene (active objects with a PedistrinSystem), but not `except`.
inline std::vector<game::PedistrinSystem*> People(SpecialFixture& f, const engine::GameObject* except = nullptr) {
    std::vector<game::PedistrinSystem*> out;
    for (auto* p : f.engine.FindObjectsOfType<game::PedistrinSystem>(true))
        if (p->gameObject().activeInHierarchy() && &p->gameObject() != except) out.push_back(p);
    return out;
}

} // namespace specialtest
