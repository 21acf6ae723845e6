/*
 * Each test queues raw input events, calls Latch to turn them into the state of one frame, and
 * compares the getters with what that frame should show. Most tests own a bare InputSystem and
 * latch it themselves; the facade test adds one to an Engine and lets Frame do it. Since queued
 * events show only after the next latch, the order queue, latch, check matters. State carries over
 * from frame to frame within a test, so a step cannot be moved or dropped without changing what
 * the later ones see.
 */
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// One frame of the touch script. A row without events is latched all the same, which shows what a
// finger does when nothing arrives.
struct Step {
    const char* what;
    std::vector<std::tuple<int, Vec2, TouchAction>> events;      ///< queued before the latch
    std::vector<std::tuple<int, TouchPhase, Vec2, Vec2>> expect; ///< finger, phase, position, delta
};

TEST(InputTouches, PhasesAndDeltasAcrossFrames) {
    using A = TouchAction;
    using P = TouchPhase;
    // The rows share one system, so each starts from the fingers the row above left behind. A
    // delta spans the whole frame: from (10, 10), moves to (15, 10) and (18, 14) give (8, 4),
    // while 100 to 110 and back to 100 gives zero and so Stationary. An Up brings its own
    // position, hence the last delta of 2 from 18 to 20. A Cancel's position is ignored: finger 2
    // stays at (100, 50) although the event says (0, 0).
    const std::vector<Step> steps = {
        {"down", {{1, {10, 10}, A::Down}}, {{1, P::Began, {10, 10}, {0, 0}}}},
        {"still", {}, {{1, P::Stationary, {10, 10}, {0, 0}}}},
        {"two moves add up",
         {{1, {15, 10}, A::Move}, {1, {18, 14}, A::Move}},
         {{1, P::Moved, {18, 14}, {8, 4}}}},
        {"second finger",
         {{2, {100, 50}, A::Down}},
         {{1, P::Stationary, {18, 14}, {0, 0}}, {2, P::Began, {100, 50}, {0, 0}}}},
        {"move back to start is stationary",
         {{2, {110, 50}, A::Move}, {2, {100, 50}, A::Move}},
         {{1, P::Stationary, {18, 14}, {0, 0}}, {2, P::Stationary, {100, 50}, {0, 0}}}},
        {"lift with a last move",
         {{1, {20, 14}, A::Up}},
         {{1, P::Ended, {20, 14}, {2, 0}}, {2, P::Stationary, {100, 50}, {0, 0}}}},
        {"ended finger gone; unknown finger ignored",
         {{7, {1, 1}, A::Move}, {8, {1, 1}, A::Up}},
         {{2, P::Stationary, {100, 50}, {0, 0}}}},
        {"cancel", {{2, {0, 0}, A::Cancel}}, {{2, P::Canceled, {100, 50}, {0, 0}}}},
        {"tap within one frame: began",
         {{3, {5, 5}, A::Down}, {3, {5, 5}, A::Up}},
         {{3, P::Began, {5, 5}, {0, 0}}}},
        {"tap within one frame: ended next", {}, {{3, P::Ended, {5, 5}, {0, 0}}}},
        {"all gone", {}, {}},
    };
    InputSystem in;
    for (const Step& s : steps) {
        for (auto& [id, pos, action] : s.events)
            in.QueueTouch(id, pos, action);
        in.Latch(1.0f / 60);
        // A wrong count must end the test here, because the loop below indexes the touches by the
        // expected list. It also relies on their order: finger 1, down first, stays ahead of
        // finger 2.
        ASSERT_EQ(in.touchCount(), int(s.expect.size())) << s.what;
        for (size_t i = 0; i < s.expect.size(); ++i) {
            auto& [id, phase, pos, delta] = s.expect[i];
            const Touch& t = in.GetTouch(int(i));
            EXPECT_EQ(t.fingerId, id) << s.what;
            EXPECT_EQ(t.phase, phase) << s.what;
            EXPECT_EQ(t.position, pos) << s.what;
            EXPECT_EQ(t.deltaPosition, delta) << s.what;
        }
    }
    EXPECT_EQ(in.GetTouch(5).fingerId, -1); // out of range: an empty touch, not a crash
}

// The mouse goes through the same phases as a finger, while the button getters report the same
// press alongside.
TEST(InputTouches, MouseLeftButtonIsFingerZero) {
    InputSystem in;
    in.QueueMouseMotion({3, 3}); // hovering: no touch
    in.Latch(0.016f);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.mousePosition(), Vec2(3, 3));
    in.QueueMouseButton(0, true, {10, 20});
    in.Latch(0.016f);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    in.QueueMouseMotion({14, 23});
    in.Latch(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the press at (10, 20), not from the hover at (3, 3): (14, 23) minus (10, 20)
    // is (4, 3).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(4, 3));
    EXPECT_TRUE(in.GetMouseButton(0));
    in.QueueMouseButton(0, false, {14, 23});
    in.Latch(0.016f);
    // The touch is still listed in the frame of the release, so a reader can see it end.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.QueueMouseButton(1, true, {0, 0}); // right button: no touch
    in.Latch(0.016f);
    // Zero shows two things at once: the ended touch has been dropped, and the right button has
    // not started another.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.GetMouseButton(1));
}

// Down and up are edges that hold for a single latch; GetKey is the level between them.
TEST(InputKeys, EdgesLastOneFrame) {
    InputSystem in;
    in.QueueKey(KeyCode::F, true);
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetKey(KeyCode::F));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::F));
    in.QueueKey(KeyCode::F, true); // repeat while held
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetKey(KeyCode::F));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::F));
    in.QueueKey(KeyCode::F, false);
    in.Latch(0.016f);
    EXPECT_FALSE(in.GetKey(KeyCode::F));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::F));
    // Latching with nothing queued is what clears the up edge.
    in.Latch(0.016f);
    EXPECT_FALSE(in.GetKeyUp(KeyCode::F));

    // A press shorter than a frame is still held for one frame, then released.
    in.QueueKey(KeyCode::R, true);
    in.QueueKey(KeyCode::R, false);
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::R));
    EXPECT_TRUE(in.GetKey(KeyCode::R));
    // Nothing new is queued here. The up edge comes from the release that was held back a frame so
    // that the press could be seen.
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::R));
    EXPECT_FALSE(in.GetKey(KeyCode::R));

    // The lookup does not need the enumerator's capitals, and an unknown name yields None instead
    // of an error.
    EXPECT_EQ(KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("F"), KeyCode::F);
    EXPECT_EQ(KeyCodeFromName("nope"), KeyCode::None);
}

TEST(InputAxes, RampTowardKeysAndFallBack) {
    InputSystem in;
    const float dt = 0.1f; // sensitivity and gravity 3/s: 0.3 per frame
    struct Row {
        const char* what;
        std::vector<std::pair<KeyCode, bool>> keys;
        float horizontal;
    };
    // One row is one frame of 0.1 s. Holding D climbs by 0.3 to 0.9 and then stops at 1 instead of
    // 1.2; letting go falls by 0.3 to 0.7. The left arrow first discards that 0.7 and then ramps,
    // giving -0.3, not 0.4. With D down as well the target is 0, and -0.3 falls back to it in one
    // frame.
    const std::vector<Row> rows = {
        {"D held", {{KeyCode::D, true}}, 0.3f},
        {"still held", {}, 0.6f},
        {"", {}, 0.9f},
        {"capped at 1", {}, 1.0f},
        {"released: gravity", {{KeyCode::D, false}}, 0.7f},
        {"opposite snaps to 0 first", {{KeyCode::LeftArrow, true}}, -0.3f},
        {"both held cancel out", {{KeyCode::D, true}}, 0.0f},
    };
    for (const Row& r : rows) {
        for (auto [k, down] : r.keys)
            in.QueueKey(k, down);
        in.Latch(dt);
        // Compared with a tolerance because repeated float steps of 0.3 need not land exactly on
        // the decimal values.
        EXPECT_NEAR(in.GetAxis("Horizontal"), r.horizontal, 1e-5f) << r.what;
    }
    // D and the left arrow are both still down after the last row, so the raw value is their sum,
    // 0.
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    // An unknown axis reads as one at rest.
    EXPECT_EQ(in.GetAxis("NoSuchAxis"), 0.0f);

    // Space drives "Jump", whose edge and level follow the same one-frame rule as a key's.
    in.QueueKey(KeyCode::Space, true);
    in.Latch(dt);
    EXPECT_TRUE(in.GetButton("Jump"));
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.Latch(dt);
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
}

TEST(InputSensors, GyroscopeReadsOnlyWhenSupportedAndOn) {
    InputSystem in;
    const Quat q = math::Euler(10, 20, 0);
    in.SetGyroscope(q, {1, 2, 3});
    in.Latch(0.016f);
    // Switching it on is not enough: without support the attitude stays identity, although a
    // reading was already latched.
    in.gyroscope().SetEnabled(true);
    EXPECT_FALSE(in.gyroscope().supported());
    EXPECT_EQ(in.gyroscope().attitude(), math::Identity());
    in.SetGyroscopeSupported(true);
    in.SetAcceleration({0.1f, -0.2f, -1});
    EXPECT_EQ(in.acceleration(), Vec3(0)); // not before the next frame
    in.Latch(0.016f);
    // This is the reading set before support was declared, so it was kept meanwhile and not
    // discarded.
    EXPECT_EQ(in.gyroscope().attitude(), q);
    EXPECT_EQ(in.gyroscope().rotationRate(), Vec3(1, 2, 3));
    EXPECT_EQ(in.acceleration(), Vec3(0.1f, -0.2f, -1));
    in.gyroscope().SetEnabled(false);
    // Switching off takes effect at once, with no latch in between.
    EXPECT_EQ(in.gyroscope().attitude(), math::Identity());
}

// Before an engine exists the static functions answer with rest values, so game code may call them
// without checking first.
TEST(InputFacade, ReadsTheEnginesSystemAndRestsWithoutOne) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    EXPECT_FALSE(Input::gyroscopeSupported());
    Engine engine;
    // The scene's loader builds nothing and reports success, which gives the engine a live scene
    // to run frames in.
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    engine.LoadSceneNow(0);
    InputSystem& in = engine.AddSystem<InputSystem>();
    in.SetScreenSize(1920, 1080);
    in.SetScreenSize(0, 5); // refused
    in.QueueKey(KeyCode::F, true);
    in.QueueTouchDown(4, {1, 2});
    // Frame latches the system, so the test does not call Latch itself.
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // A refused size is refused whole: the 0 width also keeps the height of 5 from being taken.
    EXPECT_EQ(Input::screenWidth(), 1920);
    EXPECT_EQ(Input::screenHeight(), 1080);
    in.ReleaseAll();
    engine.Frame(1.0 / 60);
    // ReleaseAll ends a touch as Canceled, not Ended, so it cannot be taken for a finished tap. A
    // held key gets its ordinary up edge.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
}

} // namespace

TEST(InputController, ButtonsAxesAndTheCableAcrossFrames) {
    using B = ControllerButton;
    using X = ControllerAxis;
    InputSystem in;
    // Taken once and read after each latch, so the controller object has to stay the same one
    // throughout.
    const GameController& c = in.controller();

    // Nothing arrives from a controller that is not there.
    in.QueueControllerButton(B::A, true);
    in.QueueControllerAxis(X::RightX, 0.5f);
    in.Latch(0.016f);
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(c.GetButton(B::A));
    EXPECT_EQ(c.GetAxis(X::RightX), 0.0f);

    // Must be queued ahead of the values. The same kind of events without a connection left no
    // trace above; behind it they count in the same frame.
    in.QueueControllerConnected(true);
    in.QueueControllerAxis(X::RightX, 0.25f);
    in.QueueControllerAxis(X::RightX, 3.0f);        // the last value wins, clamped
    in.QueueControllerAxis(X::TriggerLeft, -0.5f);  // a trigger never reads below rest
    in.QueueControllerAxis(X::LeftY, std::nanf("")); // refused
    in.QueueControllerButton(B::A, true);
    in.QueueControllerButton(B::A, false); // a press within one frame is held for one frame
    in.Latch(0.016f);
    EXPECT_TRUE(c.connected());
    EXPECT_TRUE(c.connectedNow());
    EXPECT_EQ(c.GetAxis(X::RightX), 1.0f);
    EXPECT_EQ(c.GetAxis(X::TriggerLeft), 0.0f);
    EXPECT_EQ(c.GetAxis(X::LeftY), 0.0f);
    EXPECT_TRUE(c.GetButtonDown(B::A));
    EXPECT_TRUE(c.GetButton(B::A));

    in.QueueControllerButton(B::Start, true);
    in.Latch(0.016f);
    EXPECT_FALSE(c.connectedNow());
    // The release queued with the press a frame earlier comes out now, while connectedNow has
    // already dropped after its one frame.
    EXPECT_TRUE(c.GetButtonUp(B::A));
    EXPECT_FALSE(c.GetButton(B::A));
    EXPECT_TRUE(c.GetButtonDown(B::Start));
    EXPECT_EQ(c.GetAxis(X::RightX), 1.0f) << "an axis keeps its value until it moves";
    EXPECT_TRUE(c.AnyInput());

    // Taken away: Start is let go and the sticks rest.
    in.QueueControllerConnected(false);
    in.Latch(0.016f);
    EXPECT_TRUE(c.disconnectedNow());
    EXPECT_TRUE(c.GetButtonUp(B::Start));
    EXPECT_FALSE(c.GetButton(B::Start));
    EXPECT_EQ(c.GetAxis(X::RightX), 0.0f);
    EXPECT_FALSE(c.AnyInput());

    // Focus loss lets go too.
    in.QueueControllerConnected(true);
    in.QueueControllerButton(B::X, true);
    in.QueueControllerAxis(X::LeftX, -0.75f);
    in.Latch(0.016f);
    EXPECT_TRUE(c.GetButton(B::X));
    in.ReleaseAll();
    in.Latch(0.016f);
    EXPECT_FALSE(c.GetButton(B::X));
    EXPECT_EQ(c.GetAxis(X::LeftX), 0.0f);
    // ReleaseAll lets go of buttons and axes only; the connection is kept.
    EXPECT_TRUE(c.connected());

    EXPECT_EQ(ControllerButtonFromName("rightshoulder"), B::RightShoulder);
    EXPECT_EQ(ControllerAxisFromName("righttrigger"), X::TriggerRight);
    // Count is the answer for a name that matches no button.
    EXPECT_EQ(ControllerButtonFromName("jump"), B::Count);
    EXPECT_STREQ(ControllerButtonName(B::DPadLeft), "dpleft");
}
