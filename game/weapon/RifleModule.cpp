/*
 * Asks ten component classes for their static type, which is how they become known to the registry
 * by name.
 */
#include "game/weapon/RifleModule.h"

#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunAndSettings.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/MuzzleFlash.h"
#include "game/weapon/Scopes.h"
#include "game/weapon/ShellDrop.h"
#include "game/weapon/ZoomGesture.h"

namespace game {

// The returned types are ignored: the calls matter only for registering, so a class left out here
// is not registered by this function.
void RegisterRifleTypes() {
    Gun::StaticType();
    GunHanddle::StaticType();
    ShellDrop::StaticType();
    MuzzleFlash::StaticType();
    GunAndSettings::StaticType();
    Scopes::StaticType();
    FPSInputController::StaticType();
    ZoomGesture::StaticType();
    FPSController::StaticType();
    CharacterMotor::StaticType();
}

} // namespace game
