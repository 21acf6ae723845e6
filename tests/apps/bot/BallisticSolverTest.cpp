#include "bot/BallisticSolver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sniper::bot {
namespace {

using engine::Vec3;
namespace math = engine::math;

struct Case {
    const char* name;
    Vec3 gravity, wind, target, velocity;
};

// Drop, wind and a moving target, alone and together: the solved direction, flown the way the
// physics flies a round, must meet the target where it will be when the round gets there.
TEST(BallisticSolver, TheSolvedRoundMeetsTheTarget) {
    const Case cases[] = {
        {"still air, no drop", Vec3(0), Vec3(0), Vec3(0, -12, 150), Vec3(0)},
        {"drop over 300 m", Vec3(0, -9.81f, 0), Vec3(0), Vec3(20, -12, 300), Vec3(0)},
        {"crosswind", Vec3(0), Vec3(4, 0, 0), Vec3(0, 0, 250), Vec3(0)},
        {"a runner", Vec3(0), Vec3(0), Vec3(-10, -12, 200), Vec3(4, 0, 0)},
        {"all at 400 m", Vec3(0, -9.81f, 0), Vec3(-3, 0, 1), Vec3(60, -15, 395), Vec3(-1.5f, 0, 1.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ballistics b;
        b.gravity = c.gravity;
        b.wind = c.wind;
        b.startDelay = 0.025f;
        const Vec3 from(0, 0, 0);
        AimSolution s = SolveAim(b, from, {c.target, c.velocity});
        EXPECT_LT(s.miss, 0.01f);
        const Vec3 goal = c.target + c.velocity * s.flightTime;
        EXPECT_LT(math::Distance(s.meetPoint, goal), 0.01f);
        // Flown on its own, the round passes the goal within a centimetre.
        std::vector<Vec3> path = FlyRound(b, from, s.direction, math::Distance(from, goal) + 10);
        float nearest = 1e9f;
        for (size_t i = 1; i < path.size(); ++i) {
            Vec3 a = path[i - 1], seg = path[i] - a;
            float u = math::Clamp(math::Dot(goal - a, seg) / math::Dot(seg, seg), 0.0f, 1.0f);
            nearest = std::min(nearest, math::Distance(a + seg * u, goal));
        }
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST(BallisticSolver, HoldsOverForDropAndIntoTheWind) {
    Ballistics b;
    b.gravity = Vec3(0, -9.81f, 0);
    b.wind = Vec3(5, 0, 0);
    const Vec3 target(0, 0, 300);
    AimSolution s = SolveAim(b, Vec3(0), {target, Vec3(0)});
    // About g t² / 2 high and w t² / 2 to the left over the 0.38 s flight.
    const float t = s.flightTime;
    EXPECT_NEAR(t, 300.0f / 790.0f, 0.01f);
    const Vec3 aimAt = s.direction * (300.0f / s.direction.z);
    EXPECT_NEAR(aimAt.y, 0.5f * 9.81f * t * t, 0.05f);
    EXPECT_NEAR(aimAt.x, -0.5f * 5.0f * t * t, 0.05f);
}

TEST(BallisticSolver, LeadsAMovingTargetByItsTravelDuringTheFlight) {
    Ballistics b;
    b.gravity = Vec3(0);
    const MovingPoint runner{Vec3(0, 0, 200), Vec3(3, 0, 0)};
    AimSolution s = SolveAim(b, Vec3(0), runner);
    EXPECT_NEAR(s.meetPoint.x, 3.0f * s.flightTime, 0.01f);
    EXPECT_GT(s.direction.x, 0.0f);
}

} // namespace
} // namespace sniper::bot
