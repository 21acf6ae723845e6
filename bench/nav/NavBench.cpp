// Navigation costs on a town-sized mesh: loading the baked file, and one crowd step of 150
// pedestrians walking between random sidewalk points.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavigationSystem.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace engine;

namespace {

constexpr int kBlocks = 8;      // blocks per side
constexpr float kBlock = 40.0f; // block side, metres
constexpr float kRoad = 10.0f;  // road width between blocks
constexpr float kWalk = 3.0f;   // sidewalk width round a block
constexpr float kPitch = kBlock + kRoad;
// The bench's own kinds of ground (a crossing's number is above the road's it is painted over).
constexpr NavArea kRoadArea = 1, kWalkArea = 2, kCrossingArea = 3;

/// An 8 x 8 grid of blocks (about 400 m square): roads between them, crossings at every corner,
/// raised sidewalks round each block and a building in the middle of each.
NavGeometry Town() {
    NavGeometry g;
    const float size = kBlocks * kPitch + kRoad;
    g.AddRect(0, 0, size, size, 0, kRoadArea);
    for (int bx = 0; bx < kBlocks; ++bx)
        for (int bz = 0; bz < kBlocks; ++bz) {
            const float x0 = kRoad + bx * kPitch, z0 = kRoad + bz * kPitch;
            g.AddBox({x0, 0, z0}, {x0 + kBlock, 0.15f, z0 + kBlock}, kWalkArea);
            g.AddBox({x0 + kWalk, 0, z0 + kWalk}, {x0 + kBlock - kWalk, 12, z0 + kBlock - kWalk},
                     kNavNotWalkable);
            // Crossings from this block's south-west corner to its neighbours.
            g.AddRect(x0 - kRoad, z0 + 1, x0, z0 + 4, 0.01f, kCrossingArea);
            g.AddRect(x0 + 1, z0 - kRoad, x0 + 4, z0, 0.01f, kCrossingArea);
        }
    return g;
}

const std::vector<uint8_t>& TownBlob() {
    static const std::vector<uint8_t> blob = [] {
        std::vector<uint8_t> out;
        std::string error;
        if (!NavMeshBaker::Bake(Town(), NavBakeSettings{}, out, error))
            Log::Error("town bake failed: " + error);
        return out;
    }();
    return blob;
}

Vec3 RandomSidewalkPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> block(0, kBlocks - 1), side(0, 3);
    std::uniform_real_distribution<float> along(0, kBlock), across(0.5f, kWalk - 0.5f);
    const float x0 = kRoad + block(rng) * kPitch, z0 = kRoad + block(rng) * kPitch;
    const float a = along(rng), c = across(rng);
    switch (side(rng)) {
    case 0:
        return {x0 + a, 0.15f, z0 + c};
    case 1:
        return {x0 + a, 0.15f, z0 + kBlock - c};
    case 2:
        return {x0 + c, 0.15f, z0 + a};
    default:
        return {x0 + kBlock - c, 0.15f, z0 + a};
    }
}

void BM_NavBakeTown(benchmark::State& state) {
    const NavGeometry town = Town();
    for (auto _ : state) {
        std::vector<uint8_t> out;
        std::string error;
        benchmark::DoNotOptimize(NavMeshBaker::Bake(town, NavBakeSettings{}, out, error));
    }
}
BENCHMARK(BM_NavBakeTown)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NavMeshLoad(benchmark::State& state) {
    const std::vector<uint8_t>& blob = TownBlob();
    std::string error;
    int polys = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::LoadMemory(blob, error);
        polys = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["bytes"] = double(blob.size());
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavMeshLoad)->Unit(benchmark::kMicrosecond);

/// A town with `count` pedestrians on their way, their paths planned.
struct TownCrowd {
    Engine engine;
    NavigationSystem& nav;
    std::mt19937 rng;
    std::vector<NavMeshAgent*> agents;

    TownCrowd(int count, unsigned seed) : nav(engine.AddSystem<NavigationSystem>()), rng(seed) {
        Log::SetConsoleLevel(LogLevel::Error);
        engine.SetSceneList({{"Town", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        nav.LoadNavMeshFromMemory(TownBlob());
        for (int i = 0; i < count; ++i) {
            GameObject* g = engine.CreateGameObject("Walker");
            g->transform().SetPosition(RandomSidewalkPoint(rng));
            auto* a = g->AddComponent<NavMeshAgent>();
            a->areas = {kWalkArea, kCrossingArea};
            a->radius = 0.3f;
            a->speed = 1.5f;
            a->SetDestination(RandomSidewalkPoint(rng));
            agents.push_back(a);
        }
        for (int i = 0; i < 120; ++i)
            nav.Step(1.0f / 60.0f);
    }
    /// What the people of the game do each frame: read the agent, pick a new point on arrival.
    int Retarget() {
        int n = 0;
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() <= 1.0f && a->pathStatus() == NavPathStatus::Complete) {
                a->SetDestination(RandomSidewalkPoint(rng));
                n++;
            }
        return n;
    }
};

void BM_CrowdStep(benchmark::State& state) {
    TownCrowd town(int(state.range(0)), 7);
    int retargets = 0;
    for (auto _ : state) {
        town.nav.Step(1.0f / 60.0f);
        state.PauseTiming();
        retargets += town.Retarget();
        state.ResumeTiming();
    }
    state.counters["agents"] = double(town.nav.crowdAgentCount());
    state.counters["retargets"] = retargets;
}
BENCHMARK(BM_CrowdStep)->Arg(150)->Unit(benchmark::kMicrosecond);

/// The step together with every agent's per-frame reads (remaining distance, path status).
void BM_CrowdStepWithReads(benchmark::State& state) {
    TownCrowd town(int(state.range(0)), 11);
    for (auto _ : state) {
        town.nav.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(town.Retarget());
    }
}
BENCHMARK(BM_CrowdStepWithReads)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
