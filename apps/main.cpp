#include "GameServices.h"
#include "SniperApp.h"
#include "WindowedPlayer.h"
#include "bot/Autoplay.h"

#include <SDL_main.h> // on Android, renames main to the SDL_main that SDL's activity calls
#include <cstdlib>

int main(int argc, char** argv) {
    sniper::AppSetup setup;
    // No scene list of its own: the game's assets are found beside the program or named with
    // --assets (apps/SniperApp.cpp).
    // The game's components register themselves (the game is linked whole); the engine's modules
    // are asked to.
    setup.registerTypes = [] { sniper::RegisterEngineTypes(); };
    setup.installServices = [](engine::Engine& engine, bool headless, bool draws) {
        sniper::ServiceOptions options;
        options.render = draws;
        options.drawEveryFrame = !headless;
        // Headless runs go faster than real time: nothing to hear, and no device to ask for.
        options.sound = !headless;
        sniper::InstallServices(engine, options); // with the engine's asset root

    };
    setup.runWindowed = [](engine::Engine& engine, int startScene, bool developerTools) {
        sniper::ServiceOptions options; // with the engine's asset root
        options.developerTools = developerTools;
        return sniper::RunWindowed(engine, options, startScene);
    };
    setup.runAutoplay = [](engine::Engine& engine, const auto& options) {
        sniper::bot::AutoplayOptions o;
        for (const auto& [key, value] : options) {
            if (key == "what") o.what = value;
            if (key == "style") o.style = value;
            if (key == "seed") o.seed = std::atoll(value.c_str());
            if (key == "seconds") o.seconds = std::atof(value.c_str());
            if (key == "data-dir") o.dataDir = value;
            if (key == "verbose") o.verbose = true;
        }
        return sniper::bot::RunAutoplay(engine, o);
    };
    setup.wireScenario = [](engine::ScenarioRunner& runner) { sniper::WireScenarioVerbs(runner); };
    return sniper::RunSniper(argc, argv, setup);
}
