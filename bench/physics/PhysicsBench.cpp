// A town-sized world: 500 static boxes (houses, walls, cars), 120 hit zones (capsules and boxes
// on animated bones, on their own layers) that move every frame, and the casts a shot makes.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Town {
    Engine engine;
    PhysicsSystem& physics;
    std::vector<Transform*> people; ///< roots of the 20 people that carry the hit zones
    Town() : physics(engine.AddSystem<PhysicsSystem>()) {
        Log::SetConsoleLevel(LogLevel::Error);
        engine.SetSceneList({{"Town", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 500; ++i) {
            GameObject* g = engine.CreateGameObject("House");
            g->transform().SetPosition({rnd() * 400 - 200, rnd() * 6, rnd() * 400 - 200});
            g->transform().SetEulerAngles({0, rnd() * 360, 0});
            g->AddComponent<BoxCollider>()->size = {2 + rnd() * 10, 2 + rnd() * 8, 2 + rnd() * 10};
        }
        // 20 people of 6 zones each: head, torso, two arms, two legs.
        for (int p = 0; p < 20; ++p) {
            GameObject* root = engine.CreateGameObject("Person");
            root->transform().SetPosition({rnd() * 100 - 50, 0, rnd() * 100 - 50});
            people.push_back(&root->transform());
            for (int z = 0; z < 6; ++z) {
                GameObject* bone = engine.CreateGameObject(z == 0 ? "Head" : "Zone", &root->transform());
                bone->SetLayer(8 + z % 3);
                bone->transform().SetLocalPosition({(z % 2) * 0.4f - 0.2f, 0.3f + z * 0.3f, 0});
                if (z % 2 == 0) {
                    auto* c = bone->AddComponent<CapsuleCollider>();
                    c->radius = 0.15f;
                    c->height = 0.6f;
                } else {
                    bone->AddComponent<BoxCollider>()->size = {0.3f, 0.5f, 0.3f};
                }
            }
        }
        // A few frames, as in play: the broadphase settles its trees while the world steps.
        for (int i = 0; i < 120; ++i)
            engine.Frame(1.0 / 60.0);
    }
    /// What animation does to the bones each frame: every zone moves.
    void Animate(float t) {
        for (Transform* root : people)
            for (Transform* bone : root->children()) {
                Vec3 p = bone->localPosition();
                p.z = 0.1f * std::sin(t + p.y);
                bone->SetLocalPosition(p);
            }
    }
};

Town& TheTown() {
    static std::unique_ptr<Town> town = std::make_unique<Town>();
    return *town;
}

/// A shot's prediction: 2000 consecutive rays of length 1 along a dropping path.
void BM_Prediction2000ShortRays(benchmark::State& state) {
    Town& town = TheTown();
    const bool batch = state.range(0) != 0;
    for (auto _ : state) {
        Vec3 p(-60, 1.7f, -60), v(0.7f, 0, 0.7f);
        int hits = 0;
        std::unique_ptr<PhysicsSystem::QueryBatch> scope;
        if (batch) scope = std::make_unique<PhysicsSystem::QueryBatch>(town.physics);
        for (int i = 0; i < 2000; ++i) {
            Vec3 next = p + v * (1.0f / glm::length(v));
            v.y -= 0.0001f;
            hits += int(town.physics.RaycastAll(p, next - p, 1.0f, kDefaultRaycastLayers).size());
            p = next;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(batch ? "in a QueryBatch" : "each ray syncs");
}
BENCHMARK(BM_Prediction2000ShortRays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Look-ahead and hit rays: 1000 rays of length 40 in all directions from street level.
void BM_Rays1000Length40(benchmark::State& state) {
    Town& town = TheTown();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < 1000; ++i) {
            float a = float(i) * 0.37f;
            Vec3 origin(std::sin(a * 3.1f) * 150, 1.7f, std::cos(a * 1.7f) * 150);
            Vec3 dir(std::cos(a), -0.05f, std::sin(a));
            RaycastHit hit;
            hits += town.physics.Raycast(origin, dir, hit, 40.0f, kDefaultRaycastLayers) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Rays1000Length40)->Unit(benchmark::kMicrosecond);

/// The per-frame sync after animation moved all 120 hit zones.
void BM_SyncMoving120HitZones(benchmark::State& state) {
    Town& town = TheTown();
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        town.Animate(t += 0.016f);
        state.ResumeTiming();
        town.physics.SyncTransforms();
    }
    state.counters["synced"] = double(town.physics.lastSyncedCount());
}
BENCHMARK(BM_SyncMoving120HitZones)->Unit(benchmark::kMicrosecond);

/// The scan a single query pays when nothing moved.
void BM_QuerySyncScanNothingMoved(benchmark::State& state) {
    Town& town = TheTown();
    town.physics.SyncTransforms();
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(town.physics.Raycast({0, 500, 0}, {0, 1, 0}, hit, 1.0f));
    }
}
BENCHMARK(BM_QuerySyncScanNothingMoved);

} // namespace

BENCHMARK_MAIN();
