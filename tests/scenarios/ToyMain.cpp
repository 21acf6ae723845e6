// The player built with the toy components instead of the game's: runs the toy scenarios.
#include "SniperApp.h"
#include "ToyComponents.h"

int main(int argc, char** argv) {
    sniper::AppSetup setup;
    setup.sceneList = TOY_ASSETS_DIR "/scenes.json";
    setup.registerTypes = [] { toy::RegisterToyTypes(); };
    return sniper::RunSniper(argc, argv, setup);
}
