// libFuzzer target: a scene or template document (JSON text) built into a scene with every
// component type of the game and the engine known, template references resolved in the game's
// asset folder. Bad input must end in a load error, never in a crash, a leak or undefined behaviour.
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
engine::Engine* g_engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::RegisterEngineTypes();
    g_engine = new engine::Engine(); // lives for the whole run, as the game's does
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    engine::SceneLoader loader(SNIPER_ASSETS_DIR);
    {
        engine::Scene scene("Fuzz", 0);
        loader.BuildScene(doc, "fuzz.json", scene, error);
    }
    // A template document: its object, as LoadTemplate builds it, under a scene of its own.
    if (doc.GetKind() == engine::Value::Kind::Record)
        if (const engine::Value* object = doc.AsRecord().Find("object")) {
            engine::Value::Record wrapped;
            wrapped.Set("objects", engine::Value(engine::Value::List{*object}));
            engine::Scene scene("FuzzTemplate", 0);
            loader.BuildScene(engine::Value(std::move(wrapped)), "fuzz-template.json", scene, error);
        }
    return 0;
}
