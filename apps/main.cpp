#include "GameServices.h"
#include "SniperApp.h"
#include "WindowedPlayer.h"

int main(int argc, char** argv) {
    sniper::AppSetup setup;
    setup.sceneList = SNIPER_ASSETS_DIR "/scenes.json"; // the game's scene list
    // The game's components register themselves (the game is linked whole); the engine's modules
    // are asked to.
    setup.registerTypes = [] { sniper::RegisterEngineTypes(); };
    setup.installServices = [](engine::Engine& engine, bool headless, bool draws) {
        sniper::ServiceOptions options;
        options.render = draws;
        options.drawEveryFrame = !headless;
        // Headless runs go faster than real time: nothing to hear, and no device to ask for.
        options.sound = !headless;
        options.assetFolder = SNIPER_ASSETS_DIR;
        sniper::InstallServices(engine, options);
    };
    setup.runWindowed = [](engine::Engine& engine, int startScene) {
        sniper::ServiceOptions options;
        options.assetFolder = SNIPER_ASSETS_DIR;
        return sniper::RunWindowed(engine, options, startScene);
    };
    setup.wireScenario = [](engine::ScenarioRunner& runner) { sniper::WireScenarioVerbs(runner); };
    return sniper::RunSniper(argc, argv, setup);
}
