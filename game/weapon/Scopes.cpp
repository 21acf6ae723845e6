/*
 * Defines a marker component with no fields or behaviour of its own.
 */
#include "game/weapon/Scopes.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Scopes, engine::Component) {}

} // namespace game
