/*
 * Binds the switch's three methods by name, so that scene controls can call them.
 */
#include "game/level/ActiveSwitch.h"

namespace game {
ENGINE_DEFINE_COMPONENT(ActiveSwitch, engine::Component) {
    b.Method("Activate", &ActiveSwitch::Activate);
    b.Method("Deactivate", &ActiveSwitch::Deactivate);
    b.Method("Toggle", &ActiveSwitch::Toggle);
}
} // namespace game
