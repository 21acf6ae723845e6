#pragma once
// What game code reads: the input of the current frame, from the engine's InputSystem. Without an
// InputSystem every read gives the resting value (no touches, no keys, axes 0).
#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    /// The current engine's input system, or nullptr.
    static InputSystem* System();

    static int touchCount();
    /// All touches of this frame, including those over the UI (see Touch::overUi).
    static const Touch& GetTouch(int index);
    static std::span<const Touch> touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static const std::string& inputString();

    /// The game controller of this frame; without an input system, a disconnected one.
    static const GameController& controller();

    /// The device gyroscope; without an input system, an unsupported one.
    static Gyroscope& gyro();
    static bool gyroscopeSupported() { return gyro().supported(); }
    static Vec3 acceleration();
    /// Whether the device has an accelerometer; without an input system, false.
    static bool accelerometerSupported();
    /// Mouse wheel notches of this frame, positive away from the player.
    static float wheelDelta();

    static int screenWidth();
    static int screenHeight();
};

} // namespace engine
