#pragma once
// Turns SDL events into the input system's feeding calls. Kept apart from the window so that the
// translation can be driven by events built in code, with no window open.
#include "engine/input/KeyCode.h"
#include "engine/platform/desktop/SdlControllerAdapter.h"

#include <SDL.h>

namespace engine {

class InputSystem;

/// SDL key to the game's key; KeyCode::None for keys the game has no name for.
KeyCode KeyFromSdl(SDL_Keycode key);

class SdlEventTranslator {
public:
    /// Window size in SDL's units (points) and the drawable size in pixels (they differ on HiDPI).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Feeds one event to `input` (null: only the quit and resize bookkeeping runs). Mouse positions
    /// become pixels with the origin at the bottom-left; the left button is finger 0. A window
    /// resize updates Screen and the input system's screen size; losing focus releases every key,
    /// button and finger; controller events go to the controller adapter. Returns false once the
    /// player asked to quit (window closed).
    bool Translate(const SDL_Event& event, InputSystem* input);
    bool quitRequested() const { return m_quit; }
    int drawableWidth() const { return m_drawableW; }
    int drawableHeight() const { return m_drawableH; }
    /// The game controller's events go through here.
    SdlControllerAdapter& controllers() { return m_controllers; }

private:
    int m_windowW = 1280, m_windowH = 720, m_drawableW = 1280, m_drawableH = 720;
    bool m_quit = false;
    SdlControllerAdapter m_controllers;
    Vec2 ToScreen(int x, int y) const;
};

} // namespace engine
