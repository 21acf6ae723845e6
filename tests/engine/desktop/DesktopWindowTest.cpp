// The window itself, on SDL's offscreen video driver (no display needed).
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screen.h"
#ifdef SNIPER_HAVE_DEVTOOLS
#include "engine/core/Engine.h"
#include "engine/devtools/DevOverlay.h"
#endif

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Gives each test an open window of 640 by 360. A skip in SetUp also keeps the test body from
// running, so the tests may take the window as open.
class Window : public ::testing::Test {
protected:
    DesktopWindow window;
    void SetUp() override {
        // The final 0 leaves a driver already set in the environment alone. SDL reads the variable
        // when its video starts, so this has to come before Open.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!window.Open("test", 640, 360)) GTEST_SKIP() << "no offscreen SDL video here";
    }
    // Takes the event by value to have something to point at; SDL_PushEvent copies it into the
    // queue.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

TEST_F(Window, OpensAtItsSizeAndFeedsQueuedEventsToInput) {
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    InputSystem input;
    // Attaching an input system passes it the window size at once, before any event is pumped.
    window.SetInput(&input);
    EXPECT_EQ(input.screenWidth(), 640);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_f;
    Push(key);
    EXPECT_TRUE(window.PumpEvents());
    // Pumped events show up as key states only after Latch has closed the frame.
    input.Latch(1.0f / 60);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::F));

    auto context = window.CreateRenderContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->MakeCurrent());
    EXPECT_EQ(context->width(), 640);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.PumpEvents()) << "closing the window ends the loop";
}

TEST_F(Window, FrameSecondsAreMeasuredAndCapped) {
    window.SetMaxFrameSeconds(0.05);
    const double first = window.FrameSeconds();
    EXPECT_NEAR(first, 1.0 / 60.0, 1e-9) << "the first frame has no previous one";
    // 120 ms is well over the 50 ms cap, so the result is exactly the cap.
    SDL_Delay(120);
    EXPECT_DOUBLE_EQ(window.FrameSeconds(), 0.05) << "a stall is capped";
    // The next frame counts from the last call. If the 70 ms cut from the stall were carried over,
    // this frame would reach the cap again and fail the check below.
    SDL_Delay(10);
    const double dt = window.FrameSeconds();
    EXPECT_GE(dt, 0.009);
    EXPECT_LT(dt, 0.05);
}

#ifdef SNIPER_HAVE_DEVTOOLS
TEST_F(Window, F1TogglesTheDeveloperOverlay) {
    Engine engine;
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // Gives the otherwise empty scene one object while the overlay is drawn.
    engine.CreateGameObject("Probe");
    InputSystem input;
    window.SetInput(&input);
    DevOverlay overlay;
    ASSERT_TRUE(overlay.Attach(window));
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    Push(f1);
    window.PumpEvents();
    EXPECT_TRUE(overlay.visible());
    input.Latch(1.0f / 60);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::F1)) << "the overlay keeps its own key";
    overlay.RecordFrame(0.016);
    window.Present(); // draws the overlay over an empty frame and swaps
    // The same key-down again with no key-up between. Its repeat flag is 0, so it counts as a new
    // press and hides the overlay.
    Push(f1);
    window.PumpEvents();
    EXPECT_FALSE(overlay.visible());
}
#endif

} // namespace

namespace {

/// A controller made by SDL's virtual joystick driver: the window's event pump opens it and its
/// buttons and sticks reach the input system.
TEST_F(Window, AControllerPluggedInReachesTheInput) {
    // SDL passes a controller's presses only to a window with the focus, which an offscreen window
    // never gets.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // This is a device index, not the instance id that controller events carry; the id is looked
    // up from it further down.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    if (!SDL_IsGameController(device)) {
        // Detached before skipping, so that the device does not stay around for later tests.
        SDL_JoystickDetachVirtual(device);
        GTEST_SKIP() << "the virtual joystick is not seen as a game controller here";
    }
    InputSystem input;
    window.SetInput(&input);
    window.PumpEvents();
    input.Latch(1.0f / 60);
    ASSERT_TRUE(input.controller().connected());

    // Drive the device the window opened.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    // SDL finds only joysticks that are already open, so null would mean that the window had not
    // opened the device. The pointer is borrowed and is not closed here.
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    for (int i = 0; i < 3; ++i) { // the virtual device reports over a few updates
        SDL_JoystickUpdate();
        window.PumpEvents();
    }
    // Latched once, after all the pumps. GetButtonDown holds for a single frame, so latching
    // inside the loop could use up the press before it is checked.
    input.Latch(1.0f / 60);
    EXPECT_TRUE(input.controller().GetButtonDown(ControllerButton::A));
    EXPECT_FLOAT_EQ(input.controller().GetAxis(ControllerAxis::RightX), 1.0f);

    // Button A is still held when the device goes. No release is sent, yet it must read as up
    // afterwards.
    SDL_JoystickDetachVirtual(device);
    window.PumpEvents();
    input.Latch(1.0f / 60);
    EXPECT_FALSE(input.controller().connected());
    EXPECT_FALSE(input.controller().GetButton(ControllerButton::A));
    // The hint applies to the whole process, so it is switched off again for the tests that
    // follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

} // namespace
