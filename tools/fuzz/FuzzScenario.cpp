// libFuzzer target: a scenario file (JSON text) read and checked by the scenario runner.
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// Created once in the initialiser and shared by all inputs.
engine::Engine* g_engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    g_engine = new engine::Engine();
    g_engine->SetSceneList({{"Range", [](engine::Scene&, std::string&) { return true; }}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value doc;
    std::string error;
    // Text that is not JSON stops here, so the runner only sees parsed documents.
    if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    // A new runner for each input, so no parsed steps carry over to the next.
    engine::ScenarioRunner runner(*g_engine);
    // The result is ignored, since both outcomes are fine; the scenario is not played.
    runner.Parse(doc, error);
    return 0;
}
