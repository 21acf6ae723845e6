// The frame cap's pacing on a clock of the test's own: frames of a given cost, waits that may
// oversleep, and how the schedule takes a slow frame and a change of cap.
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeClock final : engine::FramePacer::Clock {
    double now = 100;
    double oversleep = 0; ///< every wait lasts this much longer than asked
    int sleeps = 0;
    double Now() override { return now; }
    void Sleep(double seconds) override {
        ++sleeps;
        now += seconds + oversleep;
    }
};

/// Runs frames that each cost `work[i]` seconds (the last entry repeats) and returns the times at
/// which each frame ended (after its wait).
std::vector<double> RunFrames(engine::FramePacer& pacer, FakeClock& clock, int frames, std::vector<double> work) {
    std::vector<double> ends;
    for (int i = 0; i < frames; ++i) {
        clock.now += work[std::min(size_t(i), work.size() - 1)];
        pacer.Pace(clock);
        ends.push_back(clock.now);
    }
    return ends;
}

} // namespace

TEST(FramePacer, HoldsTheCappedRateAndNeverWaitsUncapped) {
    struct Case {
        const char* what;
        int fps;
        double work, oversleep;
        double expectSeconds; ///< for 61 frames (60 slots after the first)
    } cases[] = {
        {"30 fps, light frames", 30, 0.010, 0, 2.0},
        {"60 fps, light frames", 60, 0.004, 0, 1.0},
        {"30 fps, waits that oversleep by 3 ms", 30, 0.010, 0.003, 2.0},
        {"30 fps, frames heavier than a slot: as fast as they go", 30, 0.050, 0, 3.0},
        {"uncapped", 0, 0.004, 0, 0.24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FramePacer pacer;
        pacer.SetTargetFps(c.fps);
        FakeClock clock;
        clock.oversleep = c.oversleep;
        const std::vector<double> ends = RunFrames(pacer, clock, 61, {c.work});
        // One oversleep may still be pending at the end; the schedule does not drift.
        EXPECT_NEAR(ends.back() - ends.front(), c.expectSeconds, c.oversleep + 1e-6);
        if (c.fps == 0) {
            EXPECT_EQ(clock.sleeps, 0);
        }
    }
}

TEST(FramePacer, ASlowFrameIsNotFollowedByABurst) {
    engine::FramePacer pacer;
    pacer.SetTargetFps(30);
    FakeClock clock;
    // Light frames, one that takes a quarter of a second, then light frames again.
    std::vector<double> work(10, 0.005);
    work.push_back(0.25);
    work.push_back(0.005);
    const std::vector<double> ends = RunFrames(pacer, clock, 16, work);
    for (size_t i = 11; i < ends.size(); ++i)
        EXPECT_NEAR(ends[i] - ends[i - 1], 1.0 / 30, 1e-9) << "frame " << i;
}

TEST(FramePacer, AChangeOfCapTakesEffectAtOnce) {
    engine::FramePacer pacer;
    FakeClock clock;
    pacer.SetTargetFps(60);
    std::vector<double> ends = RunFrames(pacer, clock, 5, {0.002});
    EXPECT_NEAR(ends[4] - ends[3], 1.0 / 60, 1e-9);
    pacer.SetTargetFps(30);
    ends = RunFrames(pacer, clock, 5, {0.002});
    EXPECT_NEAR(ends[4] - ends[3], 1.0 / 30, 1e-9);
    pacer.SetTargetFps(0);
    const int sleeps = clock.sleeps;
    ends = RunFrames(pacer, clock, 5, {0.002});
    EXPECT_EQ(clock.sleeps, sleeps);
    EXPECT_NEAR(ends[4] - ends[3], 0.002, 1e-9);
}
