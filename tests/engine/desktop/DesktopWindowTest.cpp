// The window itself, on SDL's offscreen video driver (no display needed).
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screen.h"
#include "engine/app/GameStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <filesystem>
#ifdef SNIPER_HAVE_DEVTOOLS
#include "engine/core/Engine.h"
#include "engine/devtools/DevOverlay.h"
#endif

#include <cstdlib>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace engine;

namespace {

class Window : public ::testing::Test {
protected:
    DesktopWindow window;
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment, so the tests can
        // also be run on another one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Skipping here also keeps the test body from running, so the tests may rely on an open
        // window of 640 x 360.
        if (!window.Open("test", 640, 360)) GTEST_SKIP() << "no offscreen SDL video here";
    }
    // SDL copies the event into its queue, so callers may pass temporaries or push the same
    // variable again.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

TEST_F(Window, OpensAtItsSizeAndFeedsQueuedEventsToInput) {
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    InputSystem input;
    window.SetInput(&input);
    // No event has been pumped yet: SetInput by itself has to hand over the window's size.
    EXPECT_EQ(input.screenWidth(), 640);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_f;
    Push(key);
    EXPECT_TRUE(window.PumpEvents());
    // The tests pump first, then latch, then ask: the pump delivers the events and the latch makes
    // them this frame's input.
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
    // The cap of 0.05 s lies above the 1/60 s expected from the first call, so that value comes
    // through uncapped.
    window.SetMaxFrameSeconds(0.05);
    const double first = window.FrameSeconds();
    EXPECT_NEAR(first, 1.0 / 60.0, 1e-9) << "the first frame has no previous one";
    SDL_Delay(120);
    // About 120 ms have passed since the last call, which the cap cuts to exactly 50 ms.
    EXPECT_DOUBLE_EQ(window.FrameSeconds(), 0.05) << "a stall is capped";
    // Under a cap far above it a short frame reads as measured (a loaded machine may stretch the
    // sleep well past its 10 ms, never past seconds).
    window.SetMaxFrameSeconds(5);
    SDL_Delay(10);
    const double dt = window.FrameSeconds();
    // The bound sits 1 ms below the 10 ms sleep to leave room for the clock's granularity.
    EXPECT_GE(dt, 0.009);
    EXPECT_LT(dt, 5.0);
}

#ifdef SNIPER_HAVE_DEVTOOLS
TEST_F(Window, F1TogglesTheDeveloperOverlay) {
    Engine engine;
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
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
    // The overlay is visible at this point, so Present goes through its drawing and not just the
    // swap.
    overlay.RecordFrame(0.016);
    window.Present(); // draws the overlay over an empty frame and swaps
    // The same key-down is pushed a second time with no key-up between: the press alone toggles
    // the overlay.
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
    // Axes and buttons are created up to SDL's controller maximums, so the controller constants
    // can serve as indices below. The final 0 means no hats.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    if (!SDL_IsGameController(device)) {
        // The virtual device belongs to the whole process, so it is removed before skipping;
        // otherwise later tests would find it plugged in.
        SDL_JoystickDetachVirtual(device);
        GTEST_SKIP() << "the virtual joystick is not seen as a game controller here";
    }
    InputSystem input;
    window.SetInput(&input);
    // Attaching only queued the news of a device. This pump is where the window opens it.
    window.PumpEvents();
    input.Latch(1.0f / 60);
    ASSERT_TRUE(input.controller().connected());

    // Drive the device the window opened.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    // SDL finds a joystick by instance id only while it is open, so a result here also shows that
    // the window opened the device.
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // 32767 is the top of SDL's axis range and must arrive as exactly 1.0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    for (int i = 0; i < 3; ++i) { // the virtual device reports over a few updates
        SDL_JoystickUpdate();
        window.PumpEvents();
    }
    input.Latch(1.0f / 60);
    EXPECT_TRUE(input.controller().GetButtonDown(ControllerButton::A));
    EXPECT_FLOAT_EQ(input.controller().GetAxis(ControllerAxis::RightX), 1.0f);

    // Button A is still held when the device goes. The checks below need it to read as up, so a
    // controller that vanishes cannot leave a button stuck.
    SDL_JoystickDetachVirtual(device);
    window.PumpEvents();
    input.Latch(1.0f / 60);
    EXPECT_FALSE(input.controller().connected());
    EXPECT_FALSE(input.controller().GetButton(ControllerButton::A));
    // Hints are process-wide, so background events are switched off again for the tests that
    // follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

} // namespace

namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the top.
// The default device must differ from SDL_MOUSE_TOUCHID, which marks touches made up from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

/// The phone's events, pushed into SDL's queue and read back through the window's own pump.
class PhoneEvents : public Window {
protected:
    InputSystem input;
    void SetUp() override {
        Window::SetUp();
        // A skip inside the base SetUp returns only from that function, so it is checked again
        // here before the window is used.
        if (IsSkipped()) return;
        window.SetInput(&input);
    }
    // Stands for one frame of input: everything pushed since the last call lands in the same
    // latch.
    void Pump() {
        window.PumpEvents();
        input.Latch(1.0f / 60);
    }
    // Takes the input system's own touch number, not SDL's finger id, and gives null when there is
    // no such touch. It hides the free function of the same name, hence ::Finger in the tests.
    const Touch* Finger(int id) const { return input.FindTouch(id); }
};

TEST_F(PhoneEvents, TwoFingersAimAndFireAtOnce) {
    // The window is 640 x 360: the aiming finger goes down on the left, the firing one on the right.
    Push(::Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
    // The first press gets a frame of its own, so the move in the next frame is reported as Moved
    // and not as part of the press.
    Pump();
    Push(::Finger(SDL_FINGERMOTION, 1001, 0.30f, 0.45f));
    Push(::Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.75f));
    Pump();
    ASSERT_EQ(input.touchCount(), 2) << "both fingers are touches of their own";
    const Touch* aim = Finger(1);
    const Touch* fire = Finger(2);
    ASSERT_TRUE(aim && fire);
    EXPECT_EQ(aim->phase, TouchPhase::Moved);
    // (0.30 - 0.25) * 640 = 32. For y the direction flips: SDL's value falls from 0.5 to 0.45,
    // which gives +0.05 * 360 = 18.
    EXPECT_NEAR(aim->deltaPosition.x, 32, 1e-3) << "a twentieth of the width";
    EXPECT_NEAR(aim->deltaPosition.y, 18, 1e-3) << "up the screen is up";
    EXPECT_EQ(fire->phase, TouchPhase::Began);
    // 0.9 * 640 = 576 across, and (1 - 0.75) * 360 = 90 up from the bottom edge.
    EXPECT_NEAR(fire->position.x, 576, 1e-3);
    EXPECT_NEAR(fire->position.y, 90, 1e-3) << "y counts from the bottom";
    EXPECT_FALSE(input.GetMouseButton(0)) << "no mouse is made up from the first finger";

    // Letting go of the aiming finger frees its number for the next finger down.
    Push(::Finger(SDL_FINGERUP, 1001, 0.30f, 0.45f));
    Pump();
    // A lifted finger can still be found for the frame in which it ends. SDL's ids 1001 and 2002
    // have become touches 1 and 2, and 3003 then takes over number 1.
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Finger(2)->phase, TouchPhase::Stationary);
    Push(::Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f));
    Pump();
    ASSERT_NE(Finger(1), nullptr);
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Began);
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(PhoneEvents, APinchSpreadsTwoFingers) {
    Push(::Finger(SDL_FINGERDOWN, 5, 0.45f, 0.5f));
    Push(::Finger(SDL_FINGERDOWN, 6, 0.55f, 0.5f));
    Pump();
    ASSERT_EQ(input.touchCount(), 2);
    const float before = glm::distance(input.GetTouch(0).position, input.GetTouch(1).position);
    Push(::Finger(SDL_FINGERMOTION, 5, 0.35f, 0.5f));
    Push(::Finger(SDL_FINGERMOTION, 6, 0.65f, 0.5f));
    Pump();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    const float after = glm::distance(input.GetTouch(0).position, input.GetTouch(1).position);
    // The fingers are 0.1 of the width apart at first, 0.1 * 640 = 64, and 0.3 apart after the
    // spread, 0.3 * 640 = 192.
    EXPECT_NEAR(before, 64, 1e-3);
    EXPECT_NEAR(after, 192, 1e-3);

    // Focus lost with both down: both are canceled, and fingers that go down later start afresh.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Pump();
    // A canceled touch stays in the list for this one frame, so game code can see that it ended;
    // the next latch drops it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    Push(::Finger(SDL_FINGERMOTION, 5, 0.2f, 0.5f));
    Pump();
    EXPECT_EQ(input.touchCount(), 0) << "a move of a forgotten finger is not a new touch";
}

TEST_F(PhoneEvents, MouseEventsMadeUpFromTouchesAreDropped) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks a mouse event made from a touch with this mouse id, and a touch made from the
    // mouse with SDL_MOUSE_TOUCHID. Both directions are tried, since letting either through would
    // count one press twice.
    press.button.which = SDL_TOUCH_MOUSEID;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    Push(press);
    SDL_Event synthetic = ::Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Push(synthetic);
    Pump();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
    // With this hint at 0, SDL does not make mouse events out of touches in the first place; the
    // events above are pushed by hand to test the filter too.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
}

TEST_F(PhoneEvents, TheBackButtonIsEscape) {
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    Push(back);
    Pump();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    // Only the type changes; the key fields stay, so the release names the same key as the press.
    back.type = SDL_KEYUP;
    Push(back);
    Pump();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(PhoneEvents, SensorReadingsFeedTheAccelerometerAndGyroscope) {
    // The offscreen driver has no sensors: stand-ins with made-up instance ids, as a phone's would be.
    constexpr SDL_SensorID kAccel = 9001, kGyro = 9002;
    // Readings are matched by instance id, so the ids attached here must be the ones the events
    // carry in their which field.
    window.translator().sensors().Attach(kAccel, SDL_SENSOR_ACCEL, &input);
    window.translator().sensors().Attach(kGyro, SDL_SENSOR_GYRO, &input);
    auto reading = [](SDL_SensorID id, float x, float y, float z, Uint64 micros) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = id;
        e.sensor.data[0] = x;
        e.sensor.data[1] = y;
        e.sensor.data[2] = z;
        e.sensor.timestamp_us = micros;
        return e;
    };
    // SDL reports m/s² and gives +gravity on z when lying face up. The input system counts in g
    // with the opposite sign, hence -1.
    Push(reading(kAccel, 0, 0, SDL_STANDARD_GRAVITY, 1000)); // lying face up
    Push(reading(kGyro, 0, 0, 0, 1000));
    // The turn is rate times the time between two readings: 101000 - 1000 microseconds is 0.1 s,
    // so 1 rad/s gives 0.1 rad. The reading before it serves as the starting time.
    Push(reading(kGyro, 0, 1.0f, 0, 101000)); // turning about y at 1 rad/s for 0.1 s
    Pump();
    input.gyroscope().SetEnabled(true);
    EXPECT_TRUE(input.gyroscope().supported());
    EXPECT_NEAR(input.acceleration().z, -1.0f, 1e-6) << "face up reads -1 g on z";
    EXPECT_NEAR(input.acceleration().x, 0.0f, 1e-6);
    EXPECT_EQ(input.gyroscope().rotationRate(), Vec3(0, 1, 0));
    // A turn of 0.1 rad about y has y = sin(0.05), about 0.04998, and w = cos(0.05), about
    // 0.99875.
    const Quat expected = glm::angleAxis(0.1f, Vec3(0, 1, 0));
    EXPECT_NEAR(input.gyroscope().attitude().y, expected.y, 1e-5);
    EXPECT_NEAR(input.gyroscope().attitude().w, expected.w, 1e-5);

    // A reading that is not a number leaves the last good one.
    Push(reading(kAccel, NAN, 0, 0, 2000));
    Pump();
    EXPECT_NEAR(input.acceleration().z, -1.0f, 1e-6);
}

TEST_F(PhoneEvents, TextInputIsOnOnlyWhileAFieldWantsIt) {
    window.PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no on-screen keyboard over the game";
    input.SetTextEntryWanted(true);
    // The wish takes effect in the pump, not in the setter, so each change is followed by a pump
    // before SDL is asked.
    window.PumpEvents();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Ana", sizeof(text.text.text));
    Push(text);
    Pump();
    EXPECT_EQ(input.inputString(), "Ana");
    input.SetTextEntryWanted(false);
    window.PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

} // namespace

namespace {

/// Writes down the app events it is told of.
class AppEventRecorder final : public EngineSystem {
public:
    const char* Name() const override { return "AppEventRecorder"; }
    // Keeps the events in order of arrival, so the test can check the whole sequence and that none
    // came twice.
    void AppStateChanged(AppEvent event) override { events.push_back(event); }
    std::vector<AppEvent> events;
};

// A missing file counts as empty and does not throw, so the log passes the later check whether it
// was emptied or deleted.
std::uintmax_t SizeOr0(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

/// SDL's application events through the window's own pump, on an engine that draws into the
/// window and keeps a store.
TEST_F(Window, TheAppSentAwayAndBackKeepsItsStoreAndItsPicture) {
    Engine engine;
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    auto& input = engine.AddSystem<InputSystem>();
    window.SetInput(&input);
    auto& recorder = engine.AddSystem<AppEventRecorder>();
    engine.AddSystem<GameStoreKeeper>();
    auto& render = engine.AddSystem<RenderSystem>(window.CreateRenderContext());
    if (!render.hasContext()) GTEST_SKIP() << "the renderer does not start on this window's GL";

    // A folder of this process's own: other runs of the suite on the machine use the same temp folder.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("lifecycle_store-" + std::to_string(getpid()));
    // A process id can be reused, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(folder);
    std::string error;
    auto store = KeyValueStore::Open((folder / "state.db").string(), "PlayerPrefs", error);
    ASSERT_NE(store, nullptr) << error;
    // PlayerPrefs gets a plain pointer while the test keeps ownership, so the store has to live
    // for as long as it is installed.
    PlayerPrefs::Install(store.get());
    PlayerPrefs::SetInt("TotalCash", 250);
    const std::filesystem::path wal = folder / "state.db-wal";
    // Without this check, the later test for an empty log could pass though nothing had ever been
    // written to it.
    ASSERT_GT(SizeOr0(wal), 0u) << "the write waits in the write-ahead log";

    GameObject* cam = engine.CreateGameObject("Camera");
    cam->transform().SetPosition({0, 2, -5});
    cam->AddComponent<Camera>()->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    GameObject* box = engine.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->mesh = "cube";
    box->AddComponent<MeshRenderer>()->color = {0.9f, 0.4f, 0.1f, 1};
    std::vector<uint8_t> before, after;
    int w = 0, h = 0;
    // Nothing in the scene moves, so this picture can later be compared byte for byte with the one
    // drawn after the return.
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(render.ReadPixels(before, w, h));

    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 1;
    Push(finger);
    window.PumpEvents();
    engine.Frame(1.0 / 60);
    ASSERT_EQ(input.touchCount(), 1);

    Push(app(SDL_APP_WILLENTERBACKGROUND));
    Push(app(SDL_APP_DIDENTERBACKGROUND));
    // Going to the background must not end the loop; only quitting or termination makes the pump
    // return false.
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_TRUE(engine.appState().inBackground());
    EXPECT_EQ(SizeOr0(wal), 0u) << "the store was committed into its file";
    EXPECT_TRUE(render.graphicsReleased());
    // This frame runs while the graphics are released, so the engine has to get through it without
    // drawing. It also latches the canceled touch.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled) << "a finger down when the app left never comes up";

    Push(app(SDL_APP_WILLENTERFOREGROUND));
    Push(app(SDL_APP_DIDENTERFOREGROUND));
    window.PumpEvents();
    EXPECT_FALSE(engine.appState().inBackground());
    EXPECT_FALSE(render.graphicsReleased());
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(render.ReadPixels(after, w, h));
    EXPECT_TRUE(after == before) << "the frame after coming back is the frame before";

    Push(app(SDL_APP_LOWMEMORY));
    window.PumpEvents();
    Push(app(SDL_APP_TERMINATING));
    EXPECT_FALSE(window.PumpEvents()) << "the system ending the app ends the loop";
    EXPECT_EQ(PlayerPrefs::Installed(), nullptr) << "nothing more is written while the app ends";
    EXPECT_EQ(recorder.events,
              (std::vector<AppEvent>{AppEvent::WillEnterBackground, AppEvent::DidEnterBackground,
                                     AppEvent::WillEnterForeground, AppEvent::DidEnterForeground,
                                     AppEvent::LowMemory, AppEvent::Terminating}));
    // The first store is still open here, so the value is read through a second handle and has to
    // come from the files.
    auto reopened = KeyValueStore::Open((folder / "state.db").string(), "PlayerPrefs", error);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("TotalCash"), 250);
    // Both handles are closed before the folder is deleted, so no open database is left on removed
    // files.
    store.reset();
    reopened.reset();
    std::filesystem::remove_all(folder);
}

} // namespace
