/*
 * Exposes the wind vector as a field; no code runs per frame.
 */
#include "game/weapon/KR_Environment.h"

namespace game {

ENGINE_DEFINE_COMPONENT(KR_Environment, engine::Component) {
    b.Field("WindSpeed", &KR_Environment::WindSpeed, "wind acceleration of bullets, units/s²");
}

} // namespace game
