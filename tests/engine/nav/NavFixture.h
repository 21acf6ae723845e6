#pragma once
// A small town block baked once per test run:
//
//   z 12..40  sidewalk plaza (x 0..30, kerb 0.15 high) with a building (x 4..10, z 20..26) on it;
//             a road leg (x 30..38) runs up its east side
//   z  4..12  road (x 0..38), with a crossing at x 13..17
//   z  0.. 4  sidewalk (x 0..38, kerb 0.15 high)
//   and a sidewalk island at x 50..56, z 0..4 that nothing connects to.
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavigationSystem.h"

#include <gtest/gtest.h>

namespace navtest {

constexpr float kKerb = 0.15f;
// The block's kinds of ground, by area number; the crossing's is above the road's it is painted over.
constexpr engine::NavArea kRoad = 1, kSidewalk = 2, kCrossing = 3;

inline engine::NavGeometry TownBlock() {
    using engine::Vec3;
    engine::NavGeometry g;
    g.AddRect(0, 4, 38, 12, 0, kRoad);
    g.AddRect(30, 12, 38, 40, 0, kRoad);
    g.AddRect(13, 4, 17, 12, 0, kCrossing); // painted over the road
    g.AddRect(0, 0, 38, 4, kKerb, kSidewalk);
    // The plaza is wound the other way round (its normal points down); it must be walkable anyway.
    g.AddQuad(Vec3(0, kKerb, 12), Vec3(30, kKerb, 12), Vec3(30, kKerb, 40), Vec3(0, kKerb, 40),
              kSidewalk);
    g.AddRect(50, 0, 56, 4, kKerb, kSidewalk);
    g.AddBox(Vec3(4, 0, 20), Vec3(10, 6, 26), engine::kNavNotWalkable);
    return g;
}

inline engine::NavBakeSettings FixtureSettings() {
    engine::NavBakeSettings s;
    s.tileSize = 64; // several tiles, so paths cross tile borders
    return s;
}

/// The baked block, made once.
inline const std::vector<uint8_t>& TownBlob() {
    static const std::vector<uint8_t> blob = [] {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_TRUE(engine::NavMeshBaker::Bake(TownBlock(), FixtureSettings(), out, error)) << error;
        return out;
    }();
    return blob;
}

/// An engine with one live scene and the block loaded into a navigation system.
struct NavWorld {
    engine::Engine engine;
    engine::NavigationSystem& nav;

    NavWorld() : nav(engine.AddSystem<engine::NavigationSystem>()) {
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        EXPECT_TRUE(nav.LoadNavMeshFromMemory(TownBlob()));
    }

    engine::NavMeshAgent* Spawn(const char* name, const engine::Vec3& at, std::vector<engine::NavArea> areas,
                                float radius = 0.3f) {
        engine::GameObject* g = engine.CreateGameObject(name);
        g->transform().SetPosition(at);
        auto* a = g->AddComponent<engine::NavMeshAgent>();
        a->areas = std::move(areas);
        a->radius = radius;
        return a;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60.0);
    }

    /// The arrival test the people and cars of the game make.
    static bool Arrived(const engine::NavMeshAgent& a, float within = 1.0f) {
        return a.remainingDistance() != engine::NavMeshAgent::kUnknownDistance &&
               a.pathStatus() == engine::NavPathStatus::Complete && a.remainingDistance() <= within;
    }

    /// Runs frames until every agent has arrived or `seconds` pass; true if all arrived.
    bool RunUntilArrived(std::initializer_list<const engine::NavMeshAgent*> agents, float seconds,
                         const std::function<void()>& eachFrame = {}) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            Frames(1);
            if (eachFrame) eachFrame();
            bool all = true;
            for (const auto* a : agents)
                all = all && Arrived(*a);
            if (all) return true;
        }
        return false;
    }
};

inline const std::vector<engine::NavArea> kWalker{kSidewalk, kCrossing};
inline const std::vector<engine::NavArea> kDriver{kRoad, kCrossing};

} // namespace navtest
