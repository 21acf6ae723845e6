/*
 * Static front end that looks up the current engine's InputSystem on each call and passes the
 * request on. The system isn't cached, so calls follow a change of engine, and each read has a
 * fallback answer for when System returns null. Game code can therefore read input without testing
 * for a system first.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Kept at file scope so that the functions returning references have something that outlives the
// call.
const Touch kNoTouch;
const std::string kNoText;
} // namespace

// HasCurrent is tested before Current is used. Callers have to handle null.
InputSystem* Input::System() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

int Input::touchCount() {
    InputSystem* s = System();
    return s ? s->touchCount() : 0;
}
// With a system, the reference points into its touch list, which the next latch changes; copy the
// touch to keep it longer.
const Touch& Input::GetTouch(int index) {
    InputSystem* s = System();
    return s ? s->GetTouch(index) : kNoTouch;
}
std::span<const Touch> Input::touches() {
    InputSystem* s = System();
    return s ? s->touches() : std::span<const Touch>();
}

bool Input::GetKey(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = System();
    return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
    InputSystem* s = System();
    return s && s->anyKey();
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = System();
    return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    InputSystem* s = System();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    InputSystem* s = System();
    return s && s->GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    InputSystem* s = System();
    return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    InputSystem* s = System();
    return s && s->GetButtonUp(name);
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonUp(button);
}
Vec2 Input::mousePosition() {
    InputSystem* s = System();
    return s ? s->mousePosition() : Vec2(0);
}
const std::string& Input::inputString() {
    InputSystem* s = System();
    return s ? s->inputString() : kNoText;
}

const GameController& Input::controller() {
    static const GameController none;
    InputSystem* s = System();
    return s ? s->controller() : none;
}

Gyroscope& Input::gyro() {
    // Not const, as callers may switch it on; being unsupported, it still reads identity and zero.
    static Gyroscope none; // never supported: nothing can feed it
    InputSystem* s = System();
    return s ? s->gyroscope() : none;
}
Vec3 Input::acceleration() {
    InputSystem* s = System();
    return s ? s->acceleration() : Vec3(0);
}
bool Input::accelerometerSupported() {
    InputSystem* s = System();
    return s && s->accelerometerSupported();
}
float Input::wheelDelta() {
    InputSystem* s = System();
    return s ? s->wheelDelta() : 0.0f;
}

int Input::screenWidth() {
    InputSystem* s = System();
    // Without a system the size is 1280 x 720 rather than 0, so ratios such as width / height stay
    // defined.
    return s ? s->screenWidth() : 1280;
}
int Input::screenHeight() {
    InputSystem* s = System();
    return s ? s->screenHeight() : 720;
}

} // namespace engine
