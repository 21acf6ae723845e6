// SDL events built in code, fed to the translator, read back from the input system.
#include "engine/platform/desktop/SdlEventTranslator.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Sharing.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks how SDL events turn into touches, mouse buttons, keys, an axis, screen size, focus and
// controller state. Small builders fill a zeroed SDL_Event with just the fields a case needs, and
// the fixture hands it to a translator that writes into an InputSystem. Apart from the resize
// checks, input is read back after Frame(), because phases, presses and summed moves belong to a
// latched frame. The screen size is static and outlives a test, so the test that changes it sets
// it again at its end.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class Translator : public ::testing::Test {
protected:
    InputSystem input;
    SdlEventTranslator translator;
    // Window size in points comes first, then the size in pixels. Equal pairs give a scale of 1,
    // so expected positions differ from the SDL ones only by the flip, y = 720 - y.
    void SetUp() override { translator.SetSizes(1280, 720, 1280, 720); }
    void Feed(const SDL_Event& e) { translator.Translate(e, &input); }
    // Everything fed between two calls counts as one frame; a call with nothing fed before it is a
    // frame without events.
    void Frame() { input.Latch(1.0f / 60.0f); }
};

TEST_F(Translator, MouseDragIsFingerZeroWithPhasesAndDeltas) {
    Feed(MouseButton(true, 100, 50));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // 720 - 50 = 670.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 670)) << "y counts up from the bottom";
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    Feed(Motion(110, 40));
    Feed(Motion(130, 30));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // x runs 100 to 110 to 130, so 10 + 20 = 30. SDL's y falls from 50 to 30, which is 20 upwards
    // once flipped.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, 20)) << "both moves of the frame add up";

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Feed(MouseButton(false, 130, 30));
    Frame();
    // A lifted touch is still listed for the one frame that reports Ended, so a reader polling
    // once per frame can see it; the next latch drops it.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);

    // Hovering without a button is no touch; the right button is a mouse button only.
    Feed(Motion(300, 300));
    Feed(MouseButton(true, 300, 300, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButton(1));
    // The position follows the mouse even while no touch exists: 720 - 300 = 420.
    EXPECT_EQ(input.mousePosition(), Vec2(300, 420));
}

TEST_F(Translator, HighDensityWindowScalesPointsToPixels) {
    translator.SetSizes(640, 360, 1280, 720);
    Feed(MouseButton(true, 10, 10));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    // The scale is 1280 / 640 = 2, so x is 10 * 2 = 20. The flip uses the pixel height after
    // scaling: 720 - 10 * 2 = 700.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(20, 700));
}

TEST_F(Translator, KeysMapToTheGameNames) {
    struct Row {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Two SDL keys may share one game key, as Escape and the back key do. Keys the game has no
    // name for must give None.
    const Row rows[] = {{SDLK_f, KeyCode::F},
                        {SDLK_r, KeyCode::R},
                        {SDLK_w, KeyCode::W},
                        {SDLK_z, KeyCode::Z},
                        {SDLK_SPACE, KeyCode::Space},
                        {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_AC_BACK, KeyCode::Escape},
                        {SDLK_UP, KeyCode::UpArrow},
                        {SDLK_LEFT, KeyCode::LeftArrow},
                        {SDLK_1, KeyCode::Alpha1},
                        {SDLK_0, KeyCode::Alpha0},
                        {SDLK_F1, KeyCode::F1},
                        {SDLK_F12, KeyCode::F12},
                        {SDLK_LSHIFT, KeyCode::LeftShift},
                        {SDLK_RETURN, KeyCode::Return},
                        {SDLK_CAPSLOCK, KeyCode::None},
                        {SDLK_KP_5, KeyCode::None}};
    for (const Row& r : rows)
        EXPECT_EQ(KeyFromSdl(r.sdl), r.key) << SDL_GetKeyName(r.sdl);

    Feed(Key(SDLK_ESCAPE, true));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape)) << "Esc reaches the game as Escape (pause)";
    Feed(Key(SDLK_ESCAPE, true, /*repeat*/ true));
    Frame();
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape)) << "auto-repeat is not a new press";
    Feed(Key(SDLK_ESCAPE, false));
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));

    Feed(Key(SDLK_d, true));
    Frame();
    Frame();
    // Only the sign is checked, so the test does not fix how fast the axis rises.
    EXPECT_GT(input.GetAxis("Horizontal"), 0.0f) << "D drives the horizontal axis";
}

TEST_F(Translator, ResizeFocusLossAndClose) {
    Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080));
    // Both sizes change while the event is translated; no latch is needed.
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(input.screenWidth(), 1920);
    EXPECT_EQ(input.screenHeight(), 1080);
    Feed(MouseButton(true, 0, 0));
    Frame();
    // The click is at the window's top edge, so y is 1080 - 0; the old height would give 720.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(0, 1080)) << "positions follow the new size";

    Feed(Key(SDLK_w, true));
    Frame();
    ASSERT_TRUE(input.GetKey(KeyCode::W));
    // Neither the W key nor the left button gets an up event here. Focus loss alone must release
    // the key and end the touch, as Canceled and not Ended, so it can be told from a real lift.
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::W)) << "a key held while the window lost focus is let go";
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);

    EXPECT_TRUE(translator.Translate(Motion(5, 5), &input));
    // Translate returns false once the program should end, and true for an ordinary event such as
    // the motion above.
    EXPECT_FALSE(translator.Translate(Window(SDL_WINDOWEVENT_CLOSE), &input));
    EXPECT_TRUE(translator.quitRequested());
    // A fresh translator, because the first one has already been asked to quit.
    SdlEventTranslator other;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(other.Translate(quit, nullptr)) << "quit without an input system attached";
    Screen::SetSize(1280, 720);
}

TEST(TranslatorFocus, TheWindowsFocusReachesTheShareSheet) {
    Engine engine;
    LocalSharing& share = engine.AddSystem<LocalSharing>();
    std::vector<bool> seen;
    share.AddFocusListener([&](bool f) { seen.push_back(f); });
    SdlEventTranslator translator;
    // The translator gets neither the engine nor an input system, so focus has to reach the share
    // sheet without them.
    translator.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr);
    EXPECT_FALSE(share.hasFocus());
    translator.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr);
    EXPECT_TRUE(share.hasFocus());
    // One call per change, in order, and none at the time the listener was added.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

} // namespace

namespace {
SDL_Event PadAxis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
SDL_Event PadButton(SDL_JoystickID which, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}
SDL_Event PadRemoved(SDL_JoystickID which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}
} // namespace

TEST_F(Translator, ControllerEventsOfTheControllerInUseReachTheInput) {
    // A reference, so the checks below see the state of the latest frame.
    const GameController& pad = input.controller();
    // Makes id 7 the controller in use. Events are matched by their `which` field, so those sent
    // with id 8 must leave no trace.
    translator.controllers().Attach(7, &input);
    Feed(PadAxis(7, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Feed(PadAxis(7, SDL_CONTROLLER_AXIS_RIGHTY, -32768)); // pushed up: SDL counts y downwards
    Feed(PadAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    Feed(PadButton(7, SDL_CONTROLLER_BUTTON_A, true));
    Feed(PadButton(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    Feed(PadAxis(8, SDL_CONTROLLER_AXIS_LEFTX, 32767)); // another controller: not the one in use
    Feed(PadButton(8, SDL_CONTROLLER_BUTTON_B, true));
    Frame();
    EXPECT_TRUE(pad.connected());
    EXPECT_FLOAT_EQ(pad.GetAxis(ControllerAxis::RightX), 1.0f);
    // Sint16 reaches one step further down than up: 32768 / 32767 is about 1.00003, too far off
    // for this check, so a full push must come out as 1 in both directions.
    EXPECT_FLOAT_EQ(pad.GetAxis(ControllerAxis::RightY), 1.0f);
    // 16384 / 32767 is about 0.50002, well within the tolerance.
    EXPECT_NEAR(pad.GetAxis(ControllerAxis::TriggerRight), 0.5f, 1e-3);
    EXPECT_EQ(pad.GetAxis(ControllerAxis::LeftX), 0.0f);
    EXPECT_TRUE(pad.GetButtonDown(ControllerButton::A));
    EXPECT_TRUE(pad.GetButton(ControllerButton::DPadLeft));
    EXPECT_FALSE(pad.GetButton(ControllerButton::B));

    Feed(PadRemoved(8)); // not ours: nothing changes
    Frame();
    EXPECT_TRUE(pad.connected());
    Feed(PadRemoved(7));
    Frame();
    EXPECT_FALSE(pad.connected());
    // The button was never released and the stick never centred by an event; removal itself must
    // clear both, or the game would keep seeing them held.
    EXPECT_FALSE(pad.GetButton(ControllerButton::DPadLeft));
    EXPECT_EQ(pad.GetAxis(ControllerAxis::RightX), 0.0f);
    EXPECT_FALSE(translator.controllers().attached());
}
