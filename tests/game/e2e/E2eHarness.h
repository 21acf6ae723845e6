#pragma once
// Scripted sessions in the game's real scenes with every player verb, aiming included.
#include "ScenarioHarness.h"

#include "GameAim.h"

#include <cstdlib>

namespace e2e {

/// Plays `scenarioJson` like gametest::Play, with the aim verb wired as well.
inline gametest::Session Play(const std::string& scenarioJson) {
    gametest::Session s;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::RegisterEngineTypes();
    engine::Engine engine;
    sniper::ServiceOptions options;
    options.render = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    sniper::InstallServices(engine, options);
    std::vector<engine::SceneEntry> scenes;
    if (!engine::LoadSceneList(SNIPER_SOURCE_DIR "/assets/scenes.json", scenes, s.error)) return s;
    engine.SetSceneList(std::move(scenes));
    engine::ScenarioRunner runner(engine, SNIPER_SOURCE_DIR "/assets");
    sniper::WireScenarioVerbs(runner);
    sniper::RegisterAimVerb(runner);
    engine::Value doc;
    if (!engine::ParseJson(scenarioJson, doc, s.error)) return s;
    if (!runner.Parse(doc, s.error)) {
        s.code = engine::ScenarioRunner::kBadFile;
        return s;
    }
    s.code = runner.Run(s.result, s.error);
    return s;
}

/// A reading of the result as a number (NaN when it is missing or not a number).
inline double Number(const gametest::Session& s, const std::string& path) {
    const std::string text = s.At(path);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && *end == 0 && !text.empty() ? v : std::nan("");
}

} // namespace e2e
