#pragma once
// Turns SDL events into the input system's feeding calls. Kept apart from the window so that the
// translation can be driven by events built in code, with no window open.
#include "engine/input/KeyCode.h"
#include "engine/platform/desktop/SdlControllerAdapter.h"
#include "engine/platform/desktop/SdlSensorAdapter.h"

#include <SDL.h>

#include <vector>

namespace engine {

class InputSystem;

/// SDL key to the game's key; KeyCode::None for keys the game has no name for. A phone's back
/// button is Escape.
KeyCode KeyFromSdl(SDL_Keycode key);

class SdlEventTranslator {
public:
    /// Window size in SDL's units (points) and the drawable size in pixels (they differ on HiDPI).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Feeds one event to `input` (null: only the quit and resize bookkeeping runs). Mouse positions
    /// become pixels with the origin at the bottom-left; the left button is finger 0. Each finger
    /// on a touch screen is a touch of its own, numbered from 1 up (the lowest number free when it
    /// goes down); mouse events SDL makes up from touches are dropped, so a finger is never seen
    /// twice. A window resize updates Screen and the input system's screen size; losing focus
    /// releases every key, button and finger; controller events go to the controller adapter and
    /// sensor readings to the sensor adapter. SDL's application events (background, foreground,
    /// terminating, low memory) are posted to the current engine (Engine::PostAppEvent); going to
    /// the background also releases every finger and key. Returns false once the player asked to
    /// quit (window closed) or the system ends the app.
    bool Translate(const SDL_Event& event, InputSystem* input);
    bool quitRequested() const { return m_quit; }
    int drawableWidth() const { return m_drawableW; }
    int drawableHeight() const { return m_drawableH; }
    /// The game controller's events go through here.
    SdlControllerAdapter& controllers() { return m_controllers; }
    /// The accelerometer's and gyroscope's readings go through here.
    SdlSensorAdapter& sensors() { return m_sensors; }
    /// Fingers down as the translator numbers them.
    int fingersDown() const { return int(m_fingers.size()); }

private:
    int m_windowW = 1280, m_windowH = 720, m_drawableW = 1280, m_drawableH = 720;
    bool m_quit = false;
    SdlControllerAdapter m_controllers;
    SdlSensorAdapter m_sensors;
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id; ///< the input system's finger id
    };
    std::vector<Finger> m_fingers;
    Vec2 ToScreen(int x, int y) const;
    /// A touch screen's normalised position (0..1 from the top-left) in pixels from the bottom-left.
    Vec2 FingerToScreen(float x, float y) const;
    void TranslateFinger(const SDL_TouchFingerEvent& e, Uint32 type, InputSystem* input);
};

} // namespace engine
