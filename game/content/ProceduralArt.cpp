/*
 * Runs the register functions of the art modules one after another; it returns nothing and checks
 * no result, so a new module joins by adding its call here.
 */
#include "game/content/ProceduralArt.h"

#include "game/content/CarArt.h"
#include "game/content/MenuArt.h"
#include "game/content/PersonArt.h"
#include "game/content/PictureArt.h"
#include "game/content/RifleArt.h"
#include "game/content/TownArt.h"

namespace game {

void RegisterProceduralArt() {
    RegisterPersonMeshes();
    RegisterPersonAnimations();
    RegisterCarMeshes();
    RegisterRifleMeshes();
    RegisterRifleAnimations();
    RegisterPictures();
    RegisterMenuPictures();
    RegisterTownMeshes();
    RegisterTownPictures();
}

} // namespace game
