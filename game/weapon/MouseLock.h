#pragma once

namespace game {

/// The cursor flag of the play scenes. Setting it stores the flag and leaves the system cursor
/// visible and unlocked: the cursor is locked only while it is invisible, and it is always shown.
/// The engine has no cursor service of its own yet, so the cursor state that would be applied is
/// kept here for the desktop player to read.
class MouseLock {
public:
    static bool MouseLocked() { return mouseLocked; }
    static void SetMouseLocked(bool value);

    /// The system cursor is shown (always true after SetMouseLocked).
    static bool CursorVisible() { return cursorVisible; }
    /// The system cursor is held in place (only while invisible, so false after SetMouseLocked).
    static bool CursorLocked() { return cursorLocked; }

private:
    static inline bool mouseLocked = false;
    static inline bool cursorVisible = true;
    static inline bool cursorLocked = false;
};

} // namespace game
