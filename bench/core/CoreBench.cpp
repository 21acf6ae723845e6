// Frame-loop costs: delayed calls with many pending, and a frame of many components.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
// Minimal component for the benchmarks: Tick is the target of the delayed calls, while Update
// gives each frame a small piece of work that depends on how many have run.
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    int ticks = 0;
    float phase = 0;
    void Tick() { ticks++; }

protected:
    void Update() override { phase += 0.01f * float(ticks + 1); }
};
// Invoke and InvokeRepeating are given the method as text, so Tick is registered here under the
// same string they pass.
ENGINE_DEFINE_COMPONENT(Ticker, Component) {
    b.Method("Tick", &Ticker::Tick);
}

// The scene loader adds nothing and reports success, so a benchmark's objects are the ones it
// creates itself.
struct World {
    Engine engine;
    World() {
        Log::SetConsoleLevel(LogLevel::Error);
        engine.SetSceneList({{"Bench", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
};
} // namespace

// 10,000 calls pending, spread over 100 s; each frame runs the few that are due and reschedules them.
static void BM_DelayedCalls10kPending(benchmark::State& state) {
    World w;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i)
        tickers.push_back(w.engine.CreateGameObject("T")->AddComponent<Ticker>());
    // Call i is first due at i * 0.01 s, so a 1/60 s frame covers one or two of them; the 100 s
    // repeat matches the spread and keeps the load even.
    for (int i = 0; i < 10000; ++i)
        tickers[size_t(i % 100)]->InvokeRepeating("Tick", 0.01f * float(i), 100.0f);
    w.engine.Frame(1.0 / 60);
    for (auto _ : state)
        w.engine.Frame(1.0 / 60);
    state.counters["pending"] = double(w.engine.pendingInvokeCount());
}
BENCHMARK(BM_DelayedCalls10kPending);

static void BM_ScheduleAndCancel(benchmark::State& state) {
    World w;
    auto* t = w.engine.CreateGameObject("T")->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i)
        t->Invoke("Tick", 5.0f + float(i));
    for (auto _ : state) {
        t->Invoke("Tick", 1.0f);
        t->CancelInvoke("Tick");
        // The refill is timed too: a pass makes 10,001 Invoke calls and one CancelInvoke, with no
        // frame run in between.
        for (int i = 0; i < 10000; ++i)
            t->Invoke("Tick", 5.0f + float(i));
    }
}
BENCHMARK(BM_ScheduleAndCancel)->Unit(benchmark::kMicrosecond);

// One frame with 5,000 components in 1,000 objects (five per object, some nested).
static void BM_Frame5000Components(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = w.engine.CreateGameObject("G");
        // Odd objects go under the first root; i = 0 stays unparented, so a root exists by i = 1.
        if (i % 2) g->transform().SetParent(&w.engine.activeScene().roots()[0]->transform());
        for (int k = 0; k < 5; ++k)
            g->AddComponent<Ticker>();
    }
    w.engine.Frame(1.0 / 60);
    for (auto _ : state)
        w.engine.Frame(1.0 / 60);
}
BENCHMARK(BM_Frame5000Components)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
