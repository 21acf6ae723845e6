/*
 * Runs the nine register calls for the built-in art in a fixed order; it keeps no record of having
 * run, so a second call repeats them all.
 */
#include "engine/art/ProceduralArt.h"

#include "engine/art/CarArt.h"
#include "engine/art/MenuArt.h"
#include "engine/art/PersonArt.h"
#include "engine/art/PictureArt.h"
#include "engine/art/RifleArt.h"
#include "engine/art/TownArt.h"

namespace engine {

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

} // namespace engine
