#pragma once
// The input devices as the game sees them, one frame at a time.
//
// Whoever produces input (the desktop window layer, the scenario runner, tests) queues events at any
// time; BeginFrame latches them, so every component reads the same touches, keys, axes and sensor
// values for the whole frame. Nothing here talks to a window system.
#include "engine/core/EngineSystem.h"
#include "engine/input/GameController.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchAction { Down, Move, Up, Cancel };

/// A virtual axis driven by keys: moves toward the held direction at `sensitivity` units per second,
/// back to 0 at `gravity` units per second when no key is held, and (with `snap`) jumps to 0 first
/// when the opposite direction is pressed. Also readable as a button (held while a key is held).
struct AxisDefinition {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float sensitivity = 3.0f; ///< units per second toward the held direction
    float gravity = 3.0f;     ///< units per second back to 0
    bool snap = true;
};

class InputSystem : public EngineSystem {
public:
    /// Defines "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up) and "Jump" (Space).
    InputSystem();
    const char* Name() const override { return "Input"; }
    /// Latches everything queued since the last frame, using this frame's real duration.
    void BeginFrame() override;

    /// The latch itself, with an explicit frame duration in real seconds (tests, tools).
    void Latch(float realDeltaSeconds);

    // --- feeding: may be called at any time; takes effect at the next latch ----------------------
    /// A finger event. Events of one finger are applied in order; a finger that began or ended in
    /// this latch keeps its later events for the next one, so a tap that goes down and up between
    /// two frames is seen as Began in one frame and Ended in the next. A Down for a finger already
    /// down counts as a move; Move/Up/Cancel for an unknown finger are ignored.
    void QueueTouch(int fingerId, Vec2 position, TouchAction action);
    void QueueTouchDown(int fingerId, Vec2 position) { QueueTouch(fingerId, position, TouchAction::Down); }
    void QueueTouchMove(int fingerId, Vec2 position) { QueueTouch(fingerId, position, TouchAction::Move); }
    void QueueTouchUp(int fingerId, Vec2 position) { QueueTouch(fingerId, position, TouchAction::Up); }
    void QueueTouchCancel(int fingerId) { QueueTouch(fingerId, Vec2(0), TouchAction::Cancel); }
    /// A key going down or up. Repeats (down while held) are ignored; a key that goes down and up
    /// between two frames is held for one frame.
    void QueueKey(KeyCode key, bool down);
    /// Typed characters (UTF-8) for text fields.
    void QueueText(std::string_view utf8);
    /// Mouse buttons 0 (left), 1 (right), 2 (middle). The left button also acts as finger 0.
    void QueueMouseButton(int button, bool down, Vec2 position);
    /// Mouse position in pixels (origin bottom-left); while the left button is held it moves finger 0.
    void QueueMouseMotion(Vec2 position);
    /// Sensor values as the device reports them; latched with the rest.
    void SetGyroscopeSupported(bool supported);
    /// Whether the device has an accelerometer (tilt aiming is offered only then).
    void SetAccelerometerSupported(bool supported) { m_accelerometerSupportedQueued = supported; }
    /// Mouse wheel notches since the last event: positive away from the player (zoom in).
    void QueueWheel(float notches);
    void SetGyroscope(const Quat& attitude, const Vec3& rotationRate);
    void SetAcceleration(const Vec3& acceleration);
    /// Screen size in pixels, set by the app when the window or surface changes; applies at once.
    /// Values below 1 are refused.
    void SetScreenSize(int width, int height);
    /// Set by the UI while one of its text fields has the keyboard focus; the platform layer then
    /// takes typed text (and on a phone shows the on-screen keyboard). Applies at once.
    void SetTextEntryWanted(bool wanted) { m_textEntryWanted = wanted; }
    bool textEntryWanted() const { return m_textEntryWanted; }
    /// Forgets every finger, key and button (focus loss), and centres the controller. Fingers down
    /// are reported Canceled in the next frame.
    void ReleaseAll();
    /// The controller plugged in or taken away. Taken away, it lets go of every button and its
    /// axes go back to rest.
    void QueueControllerConnected(bool connected);
    /// A controller button going down or up, with the rules of keys: repeats are ignored, and a
    /// press that goes down and up between two frames is held for one frame. Ignored while no
    /// controller is connected (as queued).
    void QueueControllerButton(ControllerButton button, bool down);
    /// A controller axis: sticks clamped to -1..1, triggers to 0..1; NaN is refused. The last value
    /// queued before a latch is the frame's value. Ignored while no controller is connected.
    void QueueControllerAxis(ControllerAxis axis, float value);
    /// Whether a controller is connected as queued (not yet latched).
    bool controllerQueuedConnected() const { return m_controllerConnectedQueued; }

    // --- reading: values of the current frame ---------------------------------------------------
    int touchCount() const { return int(m_touches.size()); }
    /// Touches in the order they began. Out of range: an empty touch (Canceled), with a log line.
    const Touch& GetTouch(int index) const;
    std::span<const Touch> touches() const { return m_touches; }
    /// nullptr if the finger is not listed this frame.
    const Touch* FindTouch(int fingerId) const;
    /// The UI marks fingers that went down on its controls.
    void SetTouchOverUi(int fingerId, bool overUi);

    bool GetKey(KeyCode key) const { return Valid(key) && m_keyHeld[size_t(key)]; }
    bool GetKeyDown(KeyCode key) const { return Valid(key) && m_keyDown[size_t(key)]; }
    bool GetKeyUp(KeyCode key) const { return Valid(key) && m_keyUp[size_t(key)]; }
    /// Any key held.
    bool anyKey() const;

    /// Smoothed value in -1..1; 0 (logged once per name) for an unknown axis.
    float GetAxis(std::string_view name) const;
    /// -1, 0 or 1 from the keys held now.
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// Adds or replaces an axis (and button) by name.
    void DefineAxis(AxisDefinition axis);

    bool GetMouseButton(int button) const { return button >= 0 && button < 3 && m_mouseHeld[size_t(button)]; }
    bool GetMouseButtonDown(int button) const {
        return button >= 0 && button < 3 && m_mouseDown[size_t(button)];
    }
    bool GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && m_mouseUp[size_t(button)]; }
    Vec2 mousePosition() const { return m_mousePosition; }
    /// Characters typed since the last frame.
    const std::string& inputString() const { return m_inputString; }

    /// The controller in this frame (at rest while none is connected).
    const GameController& controller() const { return m_controller; }

    Gyroscope& gyroscope() { return m_gyro; }
    const Gyroscope& gyroscope() const { return m_gyro; }
    /// Acceleration in device axes, in units of g (a phone lying face up reads about (0, 0, -1));
    /// (0, 0, 0) until a device reports.
    Vec3 acceleration() const { return m_acceleration; }
    bool accelerometerSupported() const { return m_accelerometerSupported; }
    /// Wheel notches turned in this frame (positive away from the player); 0 without a wheel.
    float wheelDelta() const { return m_wheelDelta; }

    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

private:
    struct TouchEvent {
        int fingerId;
        Vec2 position;
        TouchAction action;
    };
    struct ButtonEvent {
        int index; ///< key code, or mouse button
        bool down;
    };
    struct AxisState {
        AxisDefinition def;
        float value = 0;
        bool held = false, down = false, up = false;
    };

    static bool Valid(KeyCode key) { return int(key) > 0 && int(key) < kKeyCodeCount; }
    const AxisState* FindAxis(std::string_view name) const;
    void LatchTouches();
    void LatchAxes(float dt);

    std::vector<Touch> m_touches;
    std::vector<Vec2> m_frameStart; ///< position of each touch at the start of this frame
    std::vector<TouchEvent> m_touchQueue, m_touchDeferred, m_touchWork;
    std::vector<int> m_lockedFingers; ///< fingers (or keys, buttons) that changed in the current latch

    std::array<bool, kKeyCodeCount> m_keyHeld{}, m_keyDown{}, m_keyUp{};
    std::vector<ButtonEvent> m_keyQueue, m_keyDeferred, m_keyWork;
    std::array<bool, 3> m_mouseHeld{}, m_mouseDown{}, m_mouseUp{};
    std::vector<ButtonEvent> m_mouseQueue, m_mouseDeferred, m_mouseWork;
    bool m_mouseLeftQueued = false; ///< left button state as queued (not yet latched)
    Vec2 m_mousePosition{0}, m_mousePositionQueued{0};

    std::string m_inputString, m_textQueue;
    std::vector<AxisState> m_axes;
    mutable std::vector<std::string> m_warnedAxes;

    Gyroscope m_gyro;
    bool m_gyroSupportedQueued = false;
    Quat m_attitudeQueued{1, 0, 0, 0};
    Vec3 m_rotationRateQueued{0};
    Vec3 m_acceleration{0}, m_accelerationQueued{0};
    bool m_accelerometerSupported = false, m_accelerometerSupportedQueued = false;
    float m_wheelDelta = 0, m_wheelQueued = 0;
    bool m_releaseAll = false;
    bool m_textEntryWanted = false;

    GameController m_controller;
    bool m_controllerConnectedQueued = false;
    std::array<float, kControllerAxisCount> m_controllerAxesQueued{};
    std::vector<ButtonEvent> m_padQueue, m_padDeferred, m_padWork;
    void LatchController();

    int m_screenWidth = 1280, m_screenHeight = 720;
};

} // namespace engine
