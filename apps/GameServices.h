#pragma once
#include "engine/render/GlContext.h"
#include <string>

#include <memory>

namespace engine {
class AssetReader;
class Engine;
class ScenarioRunner;
} // namespace engine

namespace sniper {

struct ServiceOptions {
    bool render = true;          ///< make a headless GL context (screenshots)
    bool drawEveryFrame = false; ///< headless: draw only frames that are captured
    bool sound = true;           ///< open the audio device (else the audio service runs silent)
    int width = 1280, height = 720;
    bool developerTools = false; ///< windowed play: the F1 overlay may open
    /// The asset root (folder or zip archive) the engine reads everything from; opened when
    /// `assets` is not given. Neither: the engine keeps the root it has.
    std::string assetFolder;
    std::shared_ptr<const engine::AssetReader> assets;
};

/// Makes every engine module's component classes known by name, and how widgets read in results.
void RegisterEngineTypes();
/// Adds the engine's services to `engine` in the order the frame needs them: input, then the UI
/// that routes its fingers, physics, navigation, animation, audio, the advertising stand-in and
/// the renderer.
/// With `windowContext` (the desktop window's) the renderer draws into it every frame; without, it
/// makes a headless context when `options.render` asks for one.
void InstallServices(engine::Engine& engine, const ServiceOptions& options,
                     std::unique_ptr<engine::GlContext> windowContext = nullptr);
/// The scenario verbs that act as a player would: press, slide, type, key, touch, aim, screenshot.
void WireScenarioVerbs(engine::ScenarioRunner& runner);

/// A fresh engine with every service and the game's scene list (scenes.json) from the options'
/// asset root, for tests, benchmarks and tools; nullptr with a reason when the root or the list
/// cannot be read.
std::unique_ptr<engine::Engine> MakeGameEngine(const ServiceOptions& options, std::string& error);

} // namespace sniper
