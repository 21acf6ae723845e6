/*
 * Checks everything that depends on the engine's clock: delayed calls, fixed steps, the time scale
 * and coroutine waits. Most tests are tables that build a fresh fixture per case, set the scale or
 * schedule work between frames, and then step frames of known length. The expected numbers follow
 * from adding up the frame times, scaled or real, until the due time is reached.
 */
#include "TestComponents.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

namespace {
struct TimeFixture : EngineFixture {
    Recorder* r;
    // One frame runs here, so the recorder has already started when a test schedules its calls.
    TimeFixture() {
        r = engine.CreateGameObject("G")->AddComponent<Recorder>();
        Frames(1);
    }
    /// Runs frames of 0.1 s and returns the number of Ping calls seen after each.
    std::vector<int> Trace(int frames) {
        // The entries are running totals and not calls per frame, so a number that repeats means
        // nothing ran in that frame.
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(0.1);
            out.push_back(r->calls);
        }
        return out;
    }
};
} // namespace

TEST(DelayedCalls, ScheduleCancelAndRepeat) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> setup;
        std::vector<int> expect; // calls after each 0.1 s frame
    } cases[] = {
        {"once after 0.25", [](Recorder& r) { r.Invoke("Ping", 0.25f); }, {0, 0, 1, 1, 1}},
        {"cancel by name",
         [](Recorder& r) {
             r.Invoke("Ping", 0.15f);
             r.CancelInvoke("Ping");
         },
         {0, 0, 0, 0, 0}},
        {"cancel all",
         [](Recorder& r) {
             r.Invoke("Ping", 0.05f);
             r.InvokeRepeating("Ping", 0.05f, 0.1f);
             r.CancelInvoke();
         },
         {0, 0, 0}},
        {"other name untouched",
         [](Recorder& r) {
             // Cancelling goes by method name, so the pending Ping survives and runs in the second
             // frame, at 0.2 s.
             r.Invoke("Ping", 0.15f);
             r.CancelInvoke("SelfCancel");
         },
         {0, 1, 1}},
        {"repeating", [](Recorder& r) { r.InvokeRepeating("Ping", 0.05f, 0.2f); }, {1, 1, 2, 2, 3}},
        {"unknown method ignored", [](Recorder& r) { r.Invoke("Nope", 0.05f); }, {0, 0}},
        {"self-cancel drops twins",
         [](Recorder& r) {
             // The call due at 0.05 s cancels the other two before they fall due, so the total
             // stays at 1.
             r.Invoke("SelfCancel", 0.05f);
             r.Invoke("SelfCancel", 0.15f);
             r.Invoke("SelfCancel", 0.25f);
         },
         {1, 1, 1, 1}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeFixture f;
        c.setup(*f.r);
        // The length of the expected list sets the number of frames. The repeating case is due at
        // 0.05, 0.25 and 0.45 s, and frames ending at 0.1 to 0.5 s therefore show 1, 1, 2, 2, 3.
        EXPECT_EQ(f.Trace(int(c.expect.size())), c.expect);
        // A repeating call stays queued after it runs; the one-shot, cancelled and unknown ones
        // must leave nothing behind. The name is a char pointer, and wrapping one side in
        // std::string makes this compare text instead of addresses.
        EXPECT_EQ(f.engine.pendingInvokeCount(), c.name == std::string("repeating") ? 1u : 0u);
    }
}

TEST(DelayedCalls, FollowTheTimeScale) {
    struct Case {
        float scale;
        std::vector<int> expect;
    } cases[] = {
        {1.0f, {0, 1, 1, 1, 1}},
        {0.5f, {0, 0, 1, 1, 1}}, // half the pace: 0.125 s of game time takes 0.25 s
        {0.0f, {0, 0, 0, 0, 0}}, // suspended
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scale);
        TimeFixture f;
        Time::SetTimeScale(c.scale);
        // The delay counts scaled time. At half scale each frame adds 0.05 s, so the sum passes
        // 0.125 s in the third frame, at 0.15 s.
        f.r->Invoke("Ping", 0.125f);
        EXPECT_EQ(f.Trace(5), c.expect);
    }
}

TEST(DelayedCalls, DroppedWithTheirSceneAndOwner) {
    TimeFixture f;
    f.r->Invoke("Ping", 0.5f);
    Handle<Recorder> h(f.r);
    // The scene changes in the next frame, well before the call is due at 0.5 s, so it must be
    // dropped and not run on a removed recorder.
    f.engine.LoadScene("Other");
    f.Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(f.engine.pendingInvokeCount(), 0u);
}

TEST(DelayedCalls, StillRunOnADisabledComponent) {
    TimeFixture f;
    f.r->Invoke("Ping", 0.05f);
    // Disabling ends Update calls but leaves the schedule alone; a caller that wants no more
    // delayed calls has to cancel them.
    f.r->SetEnabled(false);
    EXPECT_EQ(f.Trace(2), (std::vector<int>{1, 1}));
}

TEST(FixedStep, StepsFollowAccumulatedScaledTime) {
    struct Case {
        float scale, step;
        double frame;
        int frames;
        int expectSteps;
    } cases[] = {
        {1.0f, 0.02f, 1.0 / 60, 60, 50},  // 1 s at 60 fps, 50 steps
        {0.5f, 0.02f, 1.0 / 60, 60, 25},  // half speed
        {0.0f, 0.02f, 1.0 / 60, 60, 0},   // paused
        {1.0f, 0.01f, 1.0 / 60, 60, 100}, // shorter step length
        {1.0f, 0.02f, 1.0, 1, 16},        // one long frame: capped
    };
    // The step count is frames times frame length times scale, divided by the step: half speed
    // gives 0.5 s / 0.02 = 25. The single frame of 1 s would need 50 steps, but the engine stops
    // at 16.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.step << " " << c.frame);
        TimeFixture f;
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.step);
        // The fixture's own first frame may already have stepped, so the difference is what
        // counts.
        int before = f.r->fixedUpdates;
        for (int i = 0; i < c.frames; ++i)
            f.engine.Frame(c.frame);
        // One step of slack, because a remainder in the accumulated time can move a step across
        // the last frame.
        EXPECT_NEAR(f.r->fixedUpdates - before, c.expectSteps, 1);
    }
}

TEST(FixedStep, TimeValuesAreProcessWide) {
    TimeFixture f;
    Time::SetTimeScale(0.25f);
    Time::SetFixedDeltaTime(0.005f);
    Time::SetTimeScale(-1);     // refused
    Time::SetFixedDeltaTime(0); // refused
    // A refused value leaves the earlier setting in place; it is not clamped or reset.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    f.engine.Frame(0.1);
    // Game time is the frame length times the scale, 0.1 * 0.25 = 0.025, while the unscaled value
    // keeps the full 0.1.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

namespace {
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    bool flag = false;
    // Logs, suspends on the chosen wait and logs the frame in which it resumed. The kind is passed
    // by value and so lives in the coroutine's own state, but the body uses this after resuming,
    // so the component must still exist then.
    Routine Run(RoutineWait::Kind kind) {
        log.push_back("begin");
        switch (kind) {
        case RoutineWait::Kind::NextFrame:
            co_await NextFrame();
            break;
        case RoutineWait::Kind::EndOfFrame:
            co_await WaitForEndOfFrame();
            break;
        case RoutineWait::Kind::GameSeconds:
            co_await WaitForSeconds(0.25);
            break;
        case RoutineWait::Kind::RealSeconds:
            co_await WaitForSecondsRealtime(0.25);
            break;
        case RoutineWait::Kind::Condition:
            // The condition is evaluated again while the routine waits, so it must read the member
            // and not a copy of flag.
            co_await WaitUntil([this] { return flag; });
            break;
        default:
            break;
        }
        log.push_back("end@" + std::to_string(Time::frameCount()));
    }
};
ENGINE_DEFINE_COMPONENT(Waiter, Component) {}
} // namespace

TEST(Routines, WaitKinds) {
    using K = RoutineWait::Kind;
    struct Case {
        K kind;
        float scale;
        int endFrame; // frames are 0.1 s; the routine starts after frame 1
    } cases[] = {
        {K::NextFrame, 1, 2},
        {K::EndOfFrame, 1, 2},     // started between frames: ends at the end of the next one
        {K::GameSeconds, 1, 4},    // 0.25 s: due at the third frame after start (t = 0.3)
        {K::GameSeconds, 0.5f, 6}, // half pace
        {K::RealSeconds, 0.0f, 4}, // real time ignores the time scale
        {K::Condition, 1, 4},      // the flag is raised after frame 3
    };
    // With 0.1 s frames, 0.25 s of game time is reached after three frames at full scale, in frame
    // 4. At half scale it takes five frames of 0.05 s, ending in frame 6.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " scale " << c.scale);
        EngineFixture f;
        auto* w = f.engine.CreateGameObject("W")->AddComponent<Waiter>();
        f.engine.Frame(0.1);
        // Set after the first frame and before the routine starts, so the whole wait runs at the
        // scale under test.
        Time::SetTimeScale(c.scale);
        w->StartCoroutine(w->Run(c.kind));
        EXPECT_EQ(w->log.size(), 1u); // ran at once up to its wait
        for (int frame = 2; frame <= 8; ++frame) {
            // Raised between frames 3 and 4, so frame 4 is the first that can see the condition
            // hold.
            if (frame == 4) w->flag = true;
            f.engine.Frame(0.1);
        }
        ASSERT_EQ(w->log.size(), 2u);
        EXPECT_EQ(w->log[1], "end@" + std::to_string(c.endFrame));
    }
}

TEST(Routines, StoppedWhenTheirObjectIsDeactivated) {
    EngineFixture f;
    auto* w = f.engine.CreateGameObject("W")->AddComponent<Waiter>();
    f.Frames(1);
    w->StartCoroutine(w->Run(RoutineWait::Kind::GameSeconds));
    EXPECT_EQ(f.engine.routineCount(), 1u);
    w->gameObject().SetActive(false);
    // The routine is dropped inside SetActive, without a frame in between, and switching the
    // object on again does not bring it back.
    EXPECT_EQ(f.engine.routineCount(), 0u);
    w->gameObject().SetActive(true);
    f.Frames(10);
    EXPECT_EQ(w->log.size(), 1u); // never finished
}
