// What a shot costs: the trajectory prediction at firing (up to 2000 one-unit rays, in one world
// sync) in the training range and in a town-sized world, a whole frame of the range with five
// bullets in flight, and the scope readout's refresh with its path kept and flown again.
#include "GameAim.h"
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/weapon/BallisticReadout.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/Hit_Body.h"
#include "game/weapon/KR_Bullet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using engine::Vec3;

namespace {

/// The game's scenes with the headless services (no drawing), the training range loaded and run
/// past its start-up, the action camera off (no bullet time: the frame rate stays real).
struct Range {
    std::unique_ptr<engine::KeyValueStore> store; ///< for the readout's option; none before
    std::unique_ptr<engine::Engine> engine;
    const engine::GameObject* bulletTemplate = nullptr;
    ~Range() {
        engine.reset();
        if (store) engine::PlayerPrefs::Install(nullptr);
    }
    Range() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sniper::ServiceOptions options;
        options.render = false;
        options.assetFolder = SNIPER_ASSETS_DIR;
        std::string error;
        engine = sniper::MakeGameEngine(options, error);
        if (!engine) std::abort();
        if (!engine->LoadSceneNow(1)) std::abort();
        for (int i = 0; i < 120; ++i)
            engine->Frame(1.0 / 60);
        if (engine::GameObject* cam = engine->activeScene().FindByPath("ActionCamera")) cam->SetActive(false);
        for (engine::Component* c : engine->AllComponents())
            if (auto* gun = dynamic_cast<game::Gun*>(c); gun && gun->Bullets)
                bulletTemplate = gun->Bullets.Get();
        if (!bulletTemplate) std::abort();
        engine->Frame(1.0 / 60);
    }
    /// The readout option on, the rifle zoomed in on the farthest dummy's head, the readout shown.
    game::BallisticReadout* ScopeWithReadout(bool sky) {
        if (!store) {
            const std::string path =
                (std::filesystem::temp_directory_path() / "sniper-bench-readout.db").string();
            std::string error;
            store = engine::KeyValueStore::Open(path, "prefs", error);
            if (!store) return nullptr;
            engine::PlayerPrefs::Install(store.get());
        }
        game::GameOptions::Set(game::Option::BallisticReadout, 1);
        auto* holder = engine->FindObjectOfType<game::GunHanddle>();
        game::Gun* gun = holder ? holder->CurrentGun.Get() : nullptr;
        if (!gun) return nullptr;
        gun->Zooming = true;
        if (auto* hud = game::CanvasControls::m_instance.Get(); hud && hud->m_CrossImage)
            hud->m_CrossImage->SetActive(true);
        std::string why;
        if (sky)
            sniper::AimViewAt(Vec3(0, 60, 100), why);
        else if (engine::GameObject* head = engine->activeScene().FindByPath("Targets/Dummy 7/Head"))
            sniper::AimViewAt(head->transform().position(), why);
        for (int i = 0; i < 30; ++i)
            engine->Frame(1.0 / 60);
        auto* readout = engine->FindObjectOfType<game::BallisticReadout>();
        return readout && readout->shown ? readout : nullptr;
    }
    /// A bullet at the player's eye, flying at 790 units/s along `dir`; its flight starts next frame.
    game::KR_Bullet* Fire(const Vec3& dir) {
        const Vec3 eye(0, 2.4f, 0);
        engine::GameObject* b = engine->Instantiate(
            *bulletTemplate, eye, engine::math::LookRotation(engine::math::Normalized(dir)));
        return b->GetComponent<game::KR_Bullet>();
    }
};

// One engine at a time: the range goes before the town is built (the town's benchmark runs last).
std::unique_ptr<Range> g_range;
Range& TheRange() {
    if (!g_range) g_range = std::make_unique<Range>();
    return *g_range;
}

/// 500 houses, walls and cars, and 20 people of 6 hit zones each (120), spread over 400 × 400 units.
struct Town {
    engine::Engine engine;
    engine::PhysicsSystem& physics;
    std::vector<engine::Transform*> people;
    Town() : physics(engine.AddSystem<engine::PhysicsSystem>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine.SetSceneList({{"Town", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 500; ++i) {
            engine::GameObject* g = engine.CreateGameObject("House");
            g->SetTag("scene");
            g->transform().SetPosition({rnd() * 400 - 200, rnd() * 6, rnd() * 400 - 200});
            g->transform().SetEulerAngles({0, rnd() * 360, 0});
            g->AddComponent<engine::BoxCollider>()->size = {2 + rnd() * 10, 2 + rnd() * 8, 2 + rnd() * 10};
        }
        for (int p = 0; p < 20; ++p) {
            engine::GameObject* root = engine.CreateGameObject("Person");
            root->transform().SetPosition({rnd() * 100 - 50, 0, rnd() * 100 - 50});
            people.push_back(&root->transform());
            for (int z = 0; z < 6; ++z) {
                engine::GameObject* bone =
                    engine.CreateGameObject(z == 0 ? "Head" : "Zone", &root->transform());
                bone->transform().SetLocalPosition({(z % 2) * 0.4f - 0.2f, 0.3f + z * 0.3f, 0});
                if (z % 2 == 0) {
                    auto* c = bone->AddComponent<engine::CapsuleCollider>();
                    c->radius = 0.15f;
                    c->height = 0.6f;
                } else {
                    bone->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.5f, 0.3f};
                }
                bone->AddComponent<game::Hit_Body>();
            }
        }
        for (int i = 0; i < 120; ++i)
            engine.Frame(1.0 / 60);
    }
    /// A bullet object for predictions only: it never runs a frame.
    game::KR_Bullet* Bullet(const Vec3& from, const Vec3& dir) {
        engine::GameObject* g = engine.CreateGameObject("Bullet");
        g->SetLayer(2);
        g->transform().SetPosition(from);
        g->AddComponent<engine::Rigidbody>()->useGravity = true;
        auto* b = g->AddComponent<game::KR_Bullet>();
        b->initialPosition = from;
        b->initialDirection = engine::math::Normalized(dir);
        b->initialVelocity = b->initialDirection * b->MuzzleVelocity;
        return b;
    }
};

std::unique_ptr<Town> g_town;
Town& TheTown() {
    g_range.reset();
    if (!g_town) g_town = std::make_unique<Town>();
    return *g_town;
}

/// Runs the prediction of `b` as flight start does; without a preset the scan walks all 2000 steps,
/// the most it can cost. The label says where the lock ended.
void Predict(benchmark::State& state, game::KR_Bullet* b) {
    for (auto _ : state) {
        b->targetLocked.Reset();
        b->PredictionTrajectory();
        benchmark::DoNotOptimize(b->targetLocked.Get());
    }
    state.SetLabel(b->targetLocked ? "locked on " + b->targetLocked->name() : "no lock");
}

void BM_PredictionInTheRange(benchmark::State& state) {
    Range& range = TheRange();
    // Toward the farthest dummy (230 m), held over for the drop: the path crosses the whole range.
    game::KR_Bullet* b = range.Fire(Vec3(3, -3.2f, 230));
    b->initialPosition = b->transform().position();
    b->initialDirection = b->transform().forward();
    b->initialVelocity = b->initialDirection * b->MuzzleVelocity;
    Predict(state, b);
}
BENCHMARK(BM_PredictionInTheRange)->Unit(benchmark::kMicrosecond);

/// One frame of the range (every component, physics, UI; no drawing) with 0 or 5 bullets in flight.
/// The bullets fly up and away, so none hits anything and each lives its whole 3 s; they are
/// replaced, outside the timing, before they expire. Their predictions at firing are not timed.
void BM_RangeFrameWithBulletsInFlight(benchmark::State& state) {
    Range& range = TheRange();
    const int count = int(state.range(0));
    int age = 1 << 30;
    std::vector<engine::Handle<engine::GameObject>> live;
    for (auto _ : state) {
        if (count > 0 && age > 120) {
            state.PauseTiming();
            for (auto& b : live)
                if (b) engine::Destroy(b.Get());
            live.clear();
            for (int i = 0; i < count; ++i)
                live.emplace_back(&range.Fire(Vec3(-20 + 10 * i, 30, 100))->gameObject());
            range.engine->Frame(1.0 / 60); // flight start: the predictions
            age = 0;
            state.ResumeTiming();
        }
        range.engine->Frame(1.0 / 60);
        ++age;
    }
    int flying = 0;
    for (auto& b : live)
        if (b) ++flying;
    state.counters["bullets"] = double(flying);
    for (auto& b : live)
        if (b) engine::Destroy(b.Get());
    range.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_RangeFrameWithBulletsInFlight)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

/// The scope's readout in the range, zoomed on the farthest dummy's head (or up into the sky, where
/// the casts follow the path to the whole reach of 2370 units and meet nothing): a frame's refresh
/// with the path kept (the range ray and the casts along the kept path), and one that flies the path
/// again first (the prediction run of the round to its whole reach). "flights" counts the
/// prediction runs per refresh.
void ReadoutRefresh(benchmark::State& state, bool flyEveryTime, bool sky) {
    Range& range = TheRange();
    game::BallisticReadout* readout = range.ScopeWithReadout(sky);
    if (!readout) {
        state.SkipWithError("no readout in the range");
        return;
    }
    readout->RecomputeDegrees = flyEveryTime ? -1.0f : 0.25f; // below zero: every refresh flies it
    const int before = readout->predictionRuns;
    for (auto _ : state) {
        readout->Refresh();
        benchmark::DoNotOptimize(readout->markScreen);
    }
    readout->RecomputeDegrees = 0.25f;
    state.counters["flights"] =
        benchmark::Counter(double(readout->predictionRuns - before) / double(state.iterations()));
    state.SetLabel(readout->holdOnWorld ? "mark on the world" : "no mark");
}
void BM_ReadoutRefresh(benchmark::State& state) {
    ReadoutRefresh(state, false, false);
}
BENCHMARK(BM_ReadoutRefresh)->Unit(benchmark::kMicrosecond);
void BM_ReadoutRefreshAtTheSky(benchmark::State& state) {
    ReadoutRefresh(state, false, true);
}
BENCHMARK(BM_ReadoutRefreshAtTheSky)->Unit(benchmark::kMicrosecond);
void BM_ReadoutRefreshFlyingThePath(benchmark::State& state) {
    ReadoutRefresh(state, true, false);
}
BENCHMARK(BM_ReadoutRefreshFlyingThePath)->Unit(benchmark::kMicrosecond);

void BM_PredictionInTheTown(benchmark::State& state) {
    Town& town = TheTown();
    // From a rooftop at a person's chest zone, through the houses in between.
    const Vec3 from(-120, 25, -120);
    const Vec3 chest = town.people[0]->GetChild(2)->position();
    Predict(state, town.Bullet(from, chest - from));
}
BENCHMARK(BM_PredictionInTheTown)->Unit(benchmark::kMicrosecond);

} // namespace

// The worlds go before main returns: the engine's object registry is a static of its own, and a
// world torn down after it (in the exit-time destruction) finds it gone.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_range.reset();
    g_town.reset();
    benchmark::Shutdown();
    return 0;
}
