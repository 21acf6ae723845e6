/*
 * Turns input events that arrive between frames into one steady picture per frame. The Queue
 * methods and the sensor setters store what comes in; Latch, run by BeginFrame, moves it into the
 * state the getters read. Once a latch has taken a press or release, that button or finger is
 * locked and its further events wait in a deferred list for the next frame, so short taps aren't
 * lost. Named axes are computed from held keys and so are latched after them. References and
 * pointers to touches hold only until the next latch.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const EnumEntry kPhaseEntries[] = {{"Began", int(TouchPhase::Began)},
                                   {"Moved", int(TouchPhase::Moved)},
                                   {"Stationary", int(TouchPhase::Stationary)},
                                   {"Ended", int(TouchPhase::Ended)},
                                   {"Canceled", int(TouchPhase::Canceled)}};

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// Applies queued presses and releases to a set of buttons. A button that went down in this latch
/// keeps its release for the next one, so a press shorter than a frame is still held for a frame.
template <size_t N>
void LatchButtons(std::array<bool, N>& held, std::array<bool, N>& down, std::array<bool, N>& up,
                  std::vector<int>& locked, auto& queue, auto& deferred, auto& work) {
    // Example: down and up of index 5 arrive in one frame. The down sets held and down and locks
    // 5, so the up goes to deferred; the next latch takes it and sets up. Deferred events go ahead
    // of new ones to keep their order.
    down.fill(false);
    up.fill(false);
    locked.clear();
    work.clear();
    work.swap(deferred);
    work.insert(work.end(), queue.begin(), queue.end());
    queue.clear();
    for (const auto& e : work) {
        if (e.index < 0 || size_t(e.index) >= N) continue;
        if (Contains(locked, e.index)) {
            deferred.push_back(e);
            continue;
        }
        size_t i = size_t(e.index);
        // Only a change of state counts, so a repeated down, such as key repeat, gives no second
        // edge and doesn't lock the button.
        if (e.down && !held[i]) {
            held[i] = true;
            down[i] = true;
            locked.push_back(e.index);
        } else if (!e.down && held[i]) {
            held[i] = false;
            up[i] = true;
            locked.push_back(e.index);
        }
    }
}
} // namespace

std::span<const EnumEntry> EnumEntries(TouchPhase*) {
    return kPhaseEntries;
}

InputSystem::InputSystem() {
    DefineAxis({"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}});
    DefineAxis({"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}});
    DefineAxis({"Jump", {KeyCode::Space}, {}, 1000.0f, 1000.0f, false});
}

void InputSystem::BeginFrame() {
    Latch(Time::unscaledDeltaTime());
}

void InputSystem::Latch(float realDeltaSeconds) {
    // Written as a negated test so that NaN, for which the comparison is false, becomes 0 along
    // with negative times.
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;

    if (m_releaseAll) {
        // Focus loss: fingers down are reported as taken away, keys and buttons let go.
        m_releaseAll = false;
        // Pending events are dropped first, then a release is queued for whatever is still held.
        // These pass through the normal latches below, so the game sees the usual up edges and
        // Canceled phases in this same frame.
        m_touchQueue.clear();
        m_touchDeferred.clear();
        m_keyQueue.clear();
        m_keyDeferred.clear();
        m_mouseQueue.clear();
        m_mouseDeferred.clear();
        // Otherwise later mouse motion would go on queueing moves for finger 0 without a new
        // press.
        m_mouseLeftQueued = false;
        for (const Touch& t : m_touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                m_touchQueue.push_back({t.fingerId, t.position, TouchAction::Cancel});
        for (int k = 1; k < kKeyCodeCount; ++k)
            if (m_keyHeld[size_t(k)]) m_keyQueue.push_back({k, false});
        for (int b = 0; b < 3; ++b)
            if (m_mouseHeld[size_t(b)]) m_mouseQueue.push_back({b, false});
        m_padQueue.clear();
        m_padDeferred.clear();
        for (int b = 0; b < kControllerButtonCount; ++b)
            if (m_controller.m_held[size_t(b)]) m_padQueue.push_back({b, false});
        m_controllerAxesQueued.fill(0.0f);
    }

    // Keys must be latched before LatchAxes, which reads them. m_lockedFingers is scratch space
    // shared by touches and buttons; each use clears it first.
    LatchTouches();
    LatchButtons(m_keyHeld, m_keyDown, m_keyUp, m_lockedFingers, m_keyQueue, m_keyDeferred, m_keyWork);
    LatchButtons(m_mouseHeld, m_mouseDown, m_mouseUp, m_lockedFingers, m_mouseQueue, m_mouseDeferred,
                 m_mouseWork);
    LatchAxes(realDeltaSeconds);
    LatchController();

    m_mousePosition = m_mousePositionQueued;
    m_inputString.swap(m_textQueue);
    m_textQueue.clear();

    // Sensor readings are copied and kept, so a frame without new ones repeats the last. The wheel
    // is a sum since the last latch and restarts at 0. The gyroscope's enabled flag belongs to the
    // game and isn't touched.
    m_gyro.m_supported = m_gyroSupportedQueued;
    m_gyro.m_attitude = m_attitudeQueued;
    m_gyro.m_rotationRate = m_rotationRateQueued;
    m_acceleration = m_accelerationQueued;
    m_accelerometerSupported = m_accelerometerSupportedQueued;
    m_wheelDelta = m_wheelQueued;
    m_wheelQueued = 0;
}

void InputSystem::QueueWheel(float notches) {
    if (std::isfinite(notches)) m_wheelQueued += notches;
}

void InputSystem::LatchTouches() {
    // Fingers that ended last frame have had their frame; the rest start this one at rest.
    for (size_t i = 0; i < m_touches.size();) {
        if (m_touches[i].phase == TouchPhase::Ended || m_touches[i].phase == TouchPhase::Canceled) {
            m_touches.erase(m_touches.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // m_frameStart runs parallel to m_touches, index for index, and holds where each finger was
    // when the frame began. Code that adds a touch must add its start too.
    m_frameStart.resize(m_touches.size());
    for (size_t i = 0; i < m_touches.size(); ++i) {
        m_touches[i].phase = TouchPhase::Stationary;
        m_touches[i].deltaPosition = Vec2(0);
        m_frameStart[i] = m_touches[i].position;
    }

    m_lockedFingers.clear();
    m_touchWork.clear();
    m_touchWork.swap(m_touchDeferred);
    m_touchWork.insert(m_touchWork.end(), m_touchQueue.begin(), m_touchQueue.end());
    m_touchQueue.clear();

    for (const TouchEvent& e : m_touchWork) {
        // A tap that goes down and up between two latches is Began now and Ended at the next.
        // Later events of a locked finger all wait, so they stay in order.
        if (Contains(m_lockedFingers, e.fingerId)) {
            m_touchDeferred.push_back(e);
            continue;
        }
        auto it = std::find_if(m_touches.begin(), m_touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (it == m_touches.end()) {
            if (e.action != TouchAction::Down) continue; // a move or lift of a finger never seen down
            Touch t;
            t.fingerId = e.fingerId;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            m_touches.push_back(t);
            m_frameStart.push_back(e.position);
            m_lockedFingers.push_back(e.fingerId);
            continue;
        }
        Touch& t = *it;
        const Vec2 start = m_frameStart[size_t(it - m_touches.begin())];
        switch (e.action) {
        case TouchAction::Down: // a lost lift: keep the finger and treat the event as a move
        case TouchAction::Move:
            t.position = e.position;
            // Measured from the start of the frame, not from the previous event: x going 100, 110,
            // 105 gives a delta of 5, and a return to 100 gives Stationary.
            t.deltaPosition = e.position - start;
            t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
            break;
        case TouchAction::Up:
            t.position = e.position;
            t.deltaPosition = e.position - start;
            t.phase = TouchPhase::Ended;
            // The lock holds back a new Down with the same id until the next latch has erased this
            // ended touch.
            m_lockedFingers.push_back(e.fingerId);
            break;
        case TouchAction::Cancel:
            t.phase = TouchPhase::Canceled;
            m_lockedFingers.push_back(e.fingerId);
            break;
        }
    }
}

// Compares the queued connection with the latched one, so a controller that leaves and returns
// between two latches shows no connection edge. Buttons are latched even when it has gone, which
// delivers the releases queued on disconnect.
void InputSystem::LatchController() {
    GameController& c = m_controller;
    c.m_connectedNow = m_controllerConnectedQueued && !c.m_connected;
    c.m_disconnectedNow = !m_controllerConnectedQueued && c.m_connected;
    c.m_connected = m_controllerConnectedQueued;
    LatchButtons(c.m_held, c.m_down, c.m_up, m_lockedFingers, m_padQueue, m_padDeferred, m_padWork);
    c.m_axes = m_controllerAxesQueued;
}

void InputSystem::QueueControllerConnected(bool connected) {
    if (connected == m_controllerConnectedQueued) return;
    m_controllerConnectedQueued = connected;
    if (connected) return;
    // Taken away: whatever it held is let go, and nothing more arrives from it.
    m_padQueue.clear();
    m_padDeferred.clear();
    for (int b = 0; b < kControllerButtonCount; ++b)
        if (m_controller.m_held[size_t(b)]) m_padQueue.push_back({b, false});
    m_controllerAxesQueued.fill(0.0f);
}

void InputSystem::QueueControllerButton(ControllerButton button, bool down) {
    if (int(button) < 0 || int(button) >= kControllerButtonCount) {
        Log::Warning(Str("Input: controller button ", int(button), " ignored"));
        return;
    }
    if (!m_controllerConnectedQueued) return;
    m_padQueue.push_back({int(button), down});
}

void InputSystem::QueueControllerAxis(ControllerAxis axis, float value) {
    // NaN is refused because std::clamp below would let it through; infinities end up at the
    // limits.
    if (int(axis) < 0 || int(axis) >= kControllerAxisCount || std::isnan(value)) {
        Log::Warning(Str("Input: controller axis ", int(axis), " value ", value, " ignored"));
        return;
    }
    if (!m_controllerConnectedQueued) return;
    const bool trigger = axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight;
    // A trigger value of -0.2 becomes 0, a stick value of -1.2 becomes -1.
    m_controllerAxesQueued[size_t(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// Moves each value towards -1, 0 or 1 at a rate per second. With sensitivity 3 and dt 0.1, a
// positive key takes the value from 0 to 0.3. With keys of both sides down the target is 0 and the
// value falls back by gravity, while held stays true.
void InputSystem::LatchAxes(float dt) {
    for (AxisState& a : m_axes) {
        bool pos = false, neg = false;
        for (KeyCode k : a.def.positive)
            pos = pos || GetKey(k);
        for (KeyCode k : a.def.negative)
            neg = neg || GetKey(k);
        const bool wasHeld = a.held;
        a.held = pos || neg;
        a.down = a.held && !wasHeld;
        a.up = !a.held && wasHeld;
        const float target = float(pos) - float(neg);
        if (target != 0) {
            // With snap, a value of 0.6 drops to 0 as soon as the target turns negative, instead
            // of first having to travel back through the positive range.
            if (a.def.snap && a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;
            a.value = math::MoveTowards(a.value, target, a.def.sensitivity * dt);
        } else {
            a.value = math::MoveTowards(a.value, 0.0f, a.def.gravity * dt);
        }
    }
}

void InputSystem::QueueTouch(int fingerId, Vec2 position, TouchAction action) {
    m_touchQueue.push_back({fingerId, position, action});
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    if (!Valid(key)) {
        Log::Warning(Str("Input: key code ", int(key), " ignored"));
        return;
    }
    m_keyQueue.push_back({int(key), down});
}

void InputSystem::QueueText(std::string_view utf8) {
    m_textQueue.append(utf8);
}

void InputSystem::QueueMouseButton(int button, bool down, Vec2 position) {
    if (button < 0 || button > 2) return;
    m_mouseQueue.push_back({button, down});
    m_mousePositionQueued = position;
    // The left button doubles as finger 0, so touch code also works with a mouse. Only a change is
    // passed on, so a repeated press queues no second Down.
    if (button == 0 && down != m_mouseLeftQueued) {
        m_mouseLeftQueued = down;
        QueueTouch(0, position, down ? TouchAction::Down : TouchAction::Up);
    }
}

void InputSystem::QueueMouseMotion(Vec2 position) {
    m_mousePositionQueued = position;
    if (m_mouseLeftQueued) QueueTouch(0, position, TouchAction::Move);
}

void InputSystem::SetGyroscopeSupported(bool supported) {
    m_gyroSupportedQueued = supported;
}

void InputSystem::SetGyroscope(const Quat& attitude, const Vec3& rotationRate) {
    m_attitudeQueued = attitude;
    m_rotationRateQueued = rotationRate;
}

void InputSystem::SetAcceleration(const Vec3& acceleration) {
    m_accelerationQueued = acceleration;
}

// Takes effect at once, without waiting for a latch. A refused size leaves the old one in place.
void InputSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning(Str("Input: screen size ", width, " x ", height, " refused"));
        return;
    }
    m_screenWidth = width;
    m_screenHeight = height;
}

// Only sets a flag. The work happens in the next Latch, which also discards events queued between
// this call and then.
void InputSystem::ReleaseAll() {
    m_releaseAll = true;
}

const Touch& InputSystem::GetTouch(int index) const {
    static const Touch kNone;
    if (index < 0 || index >= touchCount()) {
        Log::Warning(Str("Input: touch ", index, " asked for, ", touchCount(), " down"));
        return kNone;
    }
    return m_touches[size_t(index)];
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Latching doesn't reset overUi, so the mark stays with the finger until its touch is erased or
// this is called again.
void InputSystem::SetTouchOverUi(int fingerId, bool overUi) {
    for (Touch& t : m_touches)
        if (t.fingerId == fingerId) t.overUi = overUi;
}

bool InputSystem::anyKey() const {
    return std::any_of(m_keyHeld.begin(), m_keyHeld.end(), [](bool b) { return b; });
}

const InputSystem::AxisState* InputSystem::FindAxis(std::string_view name) const {
    for (const AxisState& a : m_axes)
        if (a.def.name == name) return &a;
    // Reads by name tend to repeat every frame, so an unknown name is remembered and logged just
    // once.
    if (std::find(m_warnedAxes.begin(), m_warnedAxes.end(), name) == m_warnedAxes.end()) {
        m_warnedAxes.emplace_back(name);
        Log::Warning(Str("Input: no axis or button named ", name));
    }
    return nullptr;
}

float InputSystem::GetAxis(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

// Works from the held keys directly, so the result is -1, 0 or 1 with no smoothing; both sides
// held give 0.
float InputSystem::GetAxisRaw(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    if (!a) return 0;
    bool pos = false, neg = false;
    for (KeyCode k : a->def.positive)
        pos = pos || GetKey(k);
    for (KeyCode k : a->def.negative)
        neg = neg || GetKey(k);
    return float(pos) - float(neg);
}

bool InputSystem::GetButton(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a && a->held;
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a && a->down;
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a && a->up;
}

// An existing name has its definition replaced in place and keeps its current value and held
// state. Names therefore stay unique, and FindAxis can return the first match.
void InputSystem::DefineAxis(AxisDefinition axis) {
    for (AxisState& a : m_axes)
        if (a.def.name == axis.name) {
            a.def = std::move(axis);
            return;
        }
    m_axes.push_back({std::move(axis)});
}

} // namespace engine
