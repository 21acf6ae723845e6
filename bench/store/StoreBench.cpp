// Saved-state store costs: a durable write of a changed value (one transaction with a journal sync), a read
// of a present and of a missing key, and opening a filled store at start-up (with its integrity check). The
// file lives in $SNIPER_BENCH_DIR or the temporary folder; the sync cost depends on that disk.
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {
// The game keeps about 70 keys; fill to that.
constexpr int kKeys = 70;

struct BenchStore {
    std::string folder;
    std::unique_ptr<KeyValueStore> store;
    std::vector<std::string> keys;

    BenchStore() {
        Log::SetConsoleLevel(LogLevel::Error);
        const char* base = std::getenv("SNIPER_BENCH_DIR");
        std::string pattern = ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                               "sniper-store-XXXXXX")
                                  .string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        std::string error;
        store = KeyValueStore::Open(folder + "/store.db", "game", error);
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back("Sniper" + std::to_string(i % 8) + "Key" + std::to_string(i));
            if (store) store->SetInt(keys.back(), i);
        }
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_WriteInt(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError("no store");
    int32_t value = 0;
    size_t i = 0;
    for (auto _ : state) {
        bool ok = b.store->SetInt(b.keys[i++ % b.keys.size()], ++value);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WriteText(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError("no store");
    // The value changes every time: SQLite skips rewriting a row with the very same bytes.
    int64_t moment = -8584975396854775807;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->SetString("sysString", std::to_string(moment++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadInt(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError("no store");
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt(b.keys[i++ % b.keys.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadInt);

void BM_ReadMissing(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError("no store");
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt("NeverWritten"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMissing);

void BM_OpenFilled(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError("no store");
    std::string path = b.store->path();
    b.store.reset();
    for (auto _ : state) {
        std::string error;
        auto opened = KeyValueStore::Open(path, "game", error);
        benchmark::DoNotOptimize(opened.get());
    }
}
BENCHMARK(BM_OpenFilled)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
