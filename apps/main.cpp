#include "SniperApp.h"

int main(int argc, char** argv) {
    sniper::AppSetup setup;
    setup.sceneList = SNIPER_ASSETS_DIR "/scenes.json"; // the game's scene list
    setup.registerTypes = [] {
        // game::RegisterGameTypes();
    };
    return sniper::RunSniper(argc, argv, setup);
}
