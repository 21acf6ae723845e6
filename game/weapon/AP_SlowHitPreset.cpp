/*
 * Registers the component under AP_HitSlowPreset, whose camera steps it inherits.
 */
#include "game/weapon/AP_SlowHitPreset.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AP_SlowHitPreset, AP_HitSlowPreset) {}

} // namespace game
