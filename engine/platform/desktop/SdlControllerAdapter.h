#pragma once
// SDL's game controller layer to the input system's controller: opens the first controller
// plugged in, turns its axis and button events into the engine's controller values, and moves on
// to another connected controller when the one in use is taken away. The one place that talks to
// SDL's controller functions.
#include <SDL.h>

namespace engine {

class InputSystem;

class SdlControllerAdapter {
public:
    SdlControllerAdapter() = default;
    ~SdlControllerAdapter();
    SdlControllerAdapter(const SdlControllerAdapter&) = delete;
    SdlControllerAdapter& operator=(const SdlControllerAdapter&) = delete;

    /// Handles the controller events (device added / removed, axis motion, button down / up);
    /// returns false for any other event. `input` may be null (the event is only book-kept).
    bool Translate(const SDL_Event& event, InputSystem* input);

    /// Uses the controller with this joystick instance id as the one in use, without opening it
    /// (a controller opened elsewhere; tests that build events in code). Tells `input` it is there.
    void Attach(SDL_JoystickID instance, InputSystem* input);
    bool attached() const { return m_instance >= 0; }
    /// Closes the controller in use without telling the input system (the window is going).
    void Shutdown();
    SDL_JoystickID instance() const { return m_instance; }

    /// SDL's axis value (-32768..32767, y down) to the engine's (-1..1, y up; triggers 0..1).
    static float AxisValue(Uint8 sdlAxis, Sint16 value);

private:
    SDL_GameController* m_pad = nullptr; ///< opened here; null when attached from outside
    SDL_JoystickID m_instance = -1;

    void OpenDevice(int deviceIndex, InputSystem* input);
    void Close(InputSystem* input);
    /// After the controller in use went: the first other controller still connected, if any.
    void OpenAnother(InputSystem* input);
};

} // namespace engine
