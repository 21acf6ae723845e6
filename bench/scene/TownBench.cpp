// The crowded town: one simulated frame of the missions scene with its whole population walking and
// driving (agents, animation, hit zones following the bones, sounds; no drawing), the same frame
// drawn, and loading the town's baked navigation mesh.
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/RenderSystem.h"
#include "game/actors/CarScript.h"
#include "game/actors/PedistrinSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kMissionScene = 2;

std::unique_ptr<engine::Engine> Town(bool render) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sniper::ServiceOptions options;
    options.render = render;
    options.drawEveryFrame = render;
    options.assetFolder = SNIPER_ASSETS_DIR;
    std::string error;
    auto engine = sniper::MakeGameEngine(options, error);
    if (!engine || !engine->LoadSceneNow(kMissionScene)) std::abort();
    // The first mission (a fresh store): its target on top of the crowd and the traffic.
    for (int i = 0; i < 120; ++i)
        engine->Frame(1.0 / 60);
    return engine;
}

void Count(benchmark::State& state, engine::Engine& e) {
    int people = 0, cars = 0;
    for (auto* p : e.FindObjectsOfType<game::PedistrinSystem>()) people += p->enabled() ? 1 : 0;
    cars = int(e.FindObjectsOfType<game::CarScript>().size());
    state.counters["persons"] = people; // people and traffic cars (both carry a PedistrinSystem)
    state.counters["getaway_cars"] = cars;
    state.counters["objects"] = double(e.activeScene().objectCount());
}

void BM_CrowdedTownFrame(benchmark::State& state) {
    auto e = Town(false);
    for (auto _ : state)
        e->Frame(1.0 / 60);
    Count(state, *e);
}
BENCHMARK(BM_CrowdedTownFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_CrowdedTownDrawnFrame(benchmark::State& state) {
    auto e = Town(true);
    auto* render = e->GetSystem<engine::RenderSystem>();
    for (auto _ : state)
        e->Frame(1.0 / 60);
    if (render) {
        state.counters["draw_calls"] = double(render->stats().drawCalls);
        state.counters["instances"] = double(render->stats().instances);
        state.counters["triangles"] = double(render->stats().triangles);
    }
    Count(state, *e);
}
BENCHMARK(BM_CrowdedTownDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_TownNavMeshLoad(benchmark::State& state) {
    std::string error;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::LoadFile(SNIPER_ASSETS_DIR "/nav/town.nav", error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_TownNavMeshLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
