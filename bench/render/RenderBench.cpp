// Frame time, draw calls and triangles of a town-sized scene under the headless renderer.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

using namespace engine;

// Arguments: the quality level, and the player's render scale in per cent under it.
static void BM_TownFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    // Quality level and player scale are static settings, not state of the Engine below, so they
    // are chosen before the context and renderer exist. The scale argument is in per cent: 75
    // becomes 0.75.
    QualitySettings::SetQualityLevel(int(state.range(0)));
    QualitySettings::SetPlayerRenderScale(float(state.range(1)) / 100.0f);
    Engine engine;
    engine.SetSceneList({{"Town", [](Scene&, std::string&) { return true; }}});
    engine.LoadSceneNow(0);
    std::string error;
    auto context = CreateHeadlessGlContext(1280, 720, error);
    if (!context) {
        // Without a context nothing can be drawn, so the benchmark is marked as skipped with the
        // reason and returns before the timed loop.
        state.SkipWithError(("no headless GL: " + error).c_str());
        return;
    }
    RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(context));
    // The mesh name also serves as the object's name, and a call that leaves out the texture gets
    // an empty name.
    auto add = [&](const char* mesh, Vec3 p, Vec3 s, Color c, const char* tex = "") {
        GameObject* g = engine.CreateGameObject(mesh);
        g->transform().SetPosition(p);
        g->transform().SetLocalScale(s);
        g->AddComponent<MeshFilter>()->mesh = mesh;
        auto* r = g->AddComponent<MeshRenderer>();
        r->color = c;
        r->texture = tex;
    };
    add("plane", {0, 0, 0}, {40, 1, 40}, {0.4f, 0.42f, 0.38f, 1});
    for (int i = 0; i < 500; ++i) {
        // Heights vary without a random generator, so repeated runs draw the same scene. The
        // remainder is 0 to 18, giving heights of 6 to 24: i = 1 gives 37 % 19 = 18, hence 24.
        float h = 6.0f + float((i * 37) % 19);
        // Every third object is a textured "building" placed at y 0; the rest are cubes raised by
        // half their height. The grid has 25 columns and 20 rows, 12 apart: i = 26 is a cube in
        // column 1, row 1, at x -138, z -28, with height 18 and y 9.
        add(i % 3 ? "cube" : "building",
            {float(i % 25) * 12 - 150, i % 3 ? h / 2 : 0, float(i / 25) * 12 - 40},
            i % 3 ? Vec3(8, h, 8) : Vec3(0.8f, h / 15, 0.8f), {0.8f, 0.78f, 0.7f, 1},
            i % 3 ? "" : "building_windows");
    }
    // The capsules stand in a row at z -50, between the camera at z -90 and the first grid row at
    // z -40.
    for (int i = 0; i < 30; ++i)
        add("capsule", {float(i) * 2 - 30, 1, -50}, {1, 1, 1}, {0.7f, 0.5f, 0.4f, 1});
    GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({45, 30, 0});
    sun->AddComponent<Light>()->shadows = true; // the shadow pass is part of the frame at Medium and High
    GameObject* cam = engine.CreateGameObject("Camera");
    cam->transform().SetPosition({0, 30, -90});
    cam->transform().SetEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        // GL may queue work and return early, so the read-back belongs inside the timed loop;
        // without it the loop could measure little more than submitting commands.
        render.ReadPixels(px, w, h); // waits for the frame to finish
    }
    // The counters are read once after the loop, and before the reset below, because the scene
    // scale depends on the settings still in force.
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["triangles"] = double(render.stats().triangles);
    state.counters["instances"] = render.stats().instances;
    state.counters["sceneScale"] = QualitySettings::sceneRenderScale();
    // Static settings outlast this call's engine, so fixed values are put back for whatever runs
    // next in the process.
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetPlayerRenderScale(1);
}
// Wall-clock time is reported because time spent waiting for the renderer is not CPU time of this
// thread.
BENCHMARK(BM_TownFrame)
    ->Args({0, 100})
    ->Args({2, 100})
    ->Args({2, 75})
    ->Args({2, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
