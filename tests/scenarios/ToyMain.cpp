// The player built with the toy components instead of the game's: runs the toy scenarios.
#include "SniperApp.h"
#include "ToyComponents.h"

#include "engine/app/ScenarioRunner.h"

int main(int argc, char** argv) {
    sniper::AppSetup setup;
    setup.sceneList = TOY_ASSETS_DIR "/scenes.json";
    setup.registerTypes = [] { toy::RegisterToyTypes(); };
    // The toy's one device key: whether there is a gyroscope (it has none to set).
    setup.wireScenario = [](engine::ScenarioRunner& runner) {
        runner.DeclareKey(engine::ScenarioRunner::Section::Devices, "gyroscope",
                          [](const engine::Value& v, std::string& error) {
                              if (v.GetKind() == engine::Value::Kind::Bool) return true;
                              error = "expected true or false";
                              return false;
                          });
    };
    return sniper::RunSniper(argc, argv, setup);
}
