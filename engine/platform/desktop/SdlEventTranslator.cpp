/*
 * Turns SDL events into calls on the input system, the screen size and the engine's app events.
 * Translate is the entry point: it offers an event to the controller and sensor adapters first,
 * then sorts what they leave by type, with KeyFromSdl, TranslateFinger and the two coordinate
 * helpers doing the conversions. The sizes stored by SetSizes scale mouse and finger positions, so
 * they must be current before pointer events arrive. The input system may be null; quit, size and
 * finger bookkeeping then still goes on.
 */
#include "engine/platform/desktop/SdlEventTranslator.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Sharing.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

// Works on SDL keycodes, which follow the keyboard layout, not the physical key position. The
// three range checks rely on both enums running in the same unbroken order: SDLK_c is 2 past
// SDLK_a, so it becomes KeyCode::A + 2. A key without a counterpart gives None, which Translate
// drops.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + int(key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button steps back as Esc does
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return KeyCode::Equals;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    default:
        return KeyCode::None;
    }
}

// A pair with a zero or negative side is ignored and the earlier pair stays, so a zero window size
// cannot become the divisor in ToScreen. The two pairs are checked separately.
void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    if (windowWidth > 0 && windowHeight > 0) {
        m_windowW = windowWidth;
        m_windowH = windowHeight;
    }
    if (drawableWidth > 0 && drawableHeight > 0) {
        m_drawableW = drawableWidth;
        m_drawableH = drawableHeight;
    }
}

Vec2 SdlEventTranslator::ToScreen(int x, int y) const {
    // SDL counts points from the top-left; the game counts pixels from the bottom-left.
    const float sx = float(m_drawableW) / float(m_windowW), sy = float(m_drawableH) / float(m_windowH);
    // With a 1280 x 720 window and a 2560 x 1440 drawable both scales are 2, so point (100, 50)
    // becomes (200, 1440 - 100) = (200, 1340).
    return {float(x) * sx, float(m_drawableH) - float(y) * sy};
}

// SDL gives finger positions as fractions of the window, so the window size plays no part: (0.25,
// 0.25) on a 2560 x 1440 drawable becomes (640, 1080).
Vec2 SdlEventTranslator::FingerToScreen(float x, float y) const {
    return {x * float(m_drawableW), (1.0f - y) * float(m_drawableH)};
}

void SdlEventTranslator::TranslateFinger(const SDL_TouchFingerEvent& e, Uint32 type, InputSystem* input) {
    // Touches SDL makes up from the mouse are the mouse's, which is finger 0 already.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // A finger is matched by device and finger id together, because the finger id alone need not
    // be unique across touch devices.
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                           [&e](const Finger& f) { return f.device == e.touchId && f.finger == e.fingerId; });
    const Vec2 at = FingerToScreen(e.x, e.y);
    if (type == SDL_FINGERDOWN) {
        if (it == m_fingers.end()) {
            // Takes the lowest id from 1 up that no finger holds: with 1 and 3 down, a new finger
            // gets 2. A second down event for a known finger skips this and keeps its id.
            int id = 1;
            while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.id == id; }))
                ++id;
            m_fingers.push_back({e.touchId, e.fingerId, id});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = m_fingers.end() - 1;
        }
        if (input) input->QueueTouchDown(it->id, at);
        return;
    }
    if (it == m_fingers.end()) return; // a finger that went down before we listened
    if (type == SDL_FINGERMOTION) {
        if (input) input->QueueTouchMove(it->id, at);
        return;
    }
    // Translate passes three finger types, so what is left here is a finger going up. The id is
    // read before the erase, which frees it for the next finger.
    if (input) input->QueueTouchUp(it->id, at);
    m_fingers.erase(it);
}

// The result says whether to keep running, not whether the event was used: once m_quit is set,
// later calls return false too.
bool SdlEventTranslator::Translate(const SDL_Event& e, InputSystem* input) {
    if (m_controllers.Translate(e, input)) return !m_quit;
    if (m_sensors.Translate(e, input)) return !m_quit;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_APP_TERMINATING:
    case SDL_APP_LOWMEMORY: {
        const AppEvent event = e.type == SDL_APP_WILLENTERBACKGROUND   ? AppEvent::WillEnterBackground
                               : e.type == SDL_APP_DIDENTERBACKGROUND  ? AppEvent::DidEnterBackground
                               : e.type == SDL_APP_WILLENTERFOREGROUND ? AppEvent::WillEnterForeground
                               : e.type == SDL_APP_DIDENTERFOREGROUND  ? AppEvent::DidEnterForeground
                               : e.type == SDL_APP_TERMINATING         ? AppEvent::Terminating
                                                                       : AppEvent::LowMemory;
        // Fingers down when the app is sent away never come up.
        if (event == AppEvent::WillEnterBackground) {
            if (input) input->ReleaseAll();
            // Forgetting the fingers as well frees their ids, and a late move or up event for one
            // of them is then ignored by TranslateFinger.
            m_fingers.clear();
        }
        if (Engine::HasCurrent()) Engine::Current().PostAppEvent(event);
        if (event == AppEvent::Terminating) m_quit = true;
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            // Without a window to ask, the event's size is both the window and the pixel size.
            int dw = e.window.data1, dh = e.window.data2;
            // On a high-density display the event's size is in window points while the drawable
            // has more pixels, so the pixel size is asked for separately.
            if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) SDL_GL_GetDrawableSize(w, &dw, &dh);
            SetSizes(e.window.data1, e.window.data2, dw, dh);
            // Passes on the stored size rather than dw and dh: if SetSizes turned down a zero
            // size, the screen and the input system keep the last usable one.
            Screen::SetSize(m_drawableW, m_drawableH);
            if (input) input->SetScreenSize(m_drawableW, m_drawableH);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (!focused) {
                // The release of a key or button held now may go to another window, which would
                // leave it stuck down in the game.
                if (input) input->ReleaseAll();
                m_fingers.clear();
            }
            // The window's focus is the application's: the share button waits for it to come back.
            if (Engine::HasCurrent())
                if (auto* share = Engine::Current().GetSystem<LocalSharing>()) share->SetFocus(focused);
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key queues one press and one release.
        if (input && !e.key.repeat) {
            const KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) input->QueueKey(key, e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT:
        // Typed characters travel apart from key presses, so one keystroke can queue both a key
        // and its text.
        if (input) input->QueueText(e.text.text);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        TranslateFinger(e.tfinger, e.type, input);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // the fingers arrive on their own
        // Stays -1 for other buttons, such as side buttons, which are then dropped.
        int button = -1;
        if (e.button.button == SDL_BUTTON_LEFT) button = 0;
        if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
        if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
        if (input && button >= 0)
            input->QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || !input) break;
        // Away from the player is positive; a "flipped" wheel (natural scrolling) reports the
        // other sign, which is turned back here so the zoom follows the finger's direction.
        const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y) : float(e.wheel.y);
        // A purely horizontal scroll has y = 0 and queues nothing.
        if (notches != 0) input->QueueWheel(notches);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (input) input->QueueMouseMotion(ToScreen(e.motion.x, e.motion.y));
        break;
    default:
        break;
    }
    return !m_quit;
}

} // namespace engine
