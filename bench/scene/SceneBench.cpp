// Whole-scene costs of the game as it ships: loading each play scene, and one simulated frame of it
// (every component, the physics steps, navigation, animation, audio and UI; no drawing).
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneList.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct World {
    std::unique_ptr<engine::Engine> engine;
    explicit World(bool render = false) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sniper::ServiceOptions options;
        options.render = render;
        options.drawEveryFrame = render;
        options.assetFolder = SNIPER_ASSETS_DIR;
        std::string error;
        engine = sniper::MakeGameEngine(options, error);
        if (!engine) std::abort();
    }
};

void BM_LoadScene(benchmark::State& state) {
    World w;
    for (auto _ : state)
        if (!w.engine->LoadSceneNow(int(state.range(0)))) state.SkipWithError("scene did not load");
}
BENCHMARK(BM_LoadScene)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SimulatedFrame(benchmark::State& state) {
    World w;
    if (!w.engine->LoadSceneNow(int(state.range(0)))) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i)
        w.engine->Frame(1.0 / 60); // past the start-up delays
    for (auto _ : state)
        w.engine->Frame(1.0 / 60);
    state.counters["objects"] = double(w.engine->activeScene().objectCount());
}
BENCHMARK(BM_SimulatedFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same frame drawn at 1280x720 on the machine's GL (llvmpipe here), for reference.
void BM_DrawnFrame(benchmark::State& state) {
    World w(true);
    if (!w.engine->LoadSceneNow(int(state.range(0)))) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 30; ++i)
        w.engine->Frame(1.0 / 60);
    auto* render = w.engine->GetSystem<engine::RenderSystem>();
    for (auto _ : state)
        w.engine->Frame(1.0 / 60);
    if (render) {
        state.counters["draw_calls"] = double(render->stats().drawCalls);
        state.counters["triangles"] = double(render->stats().triangles);
    }
}
BENCHMARK(BM_DrawnFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
