#include "game/weapon/MouseLock.h"

namespace game {

void MouseLock::SetMouseLocked(bool value) {
    mouseLocked = value;
    cursorVisible = true;
    // A locked cursor would be hidden; this one is never hidden, so it never locks.
    cursorLocked = !cursorVisible;
}

} // namespace game
