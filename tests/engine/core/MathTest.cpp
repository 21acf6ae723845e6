/*
 * Fixes the conventions that the math helpers must keep: which way positive angles turn, in what
 * order Euler angles combine, and how results are clamped or wrapped. The tests run tables of
 * inputs and compare vectors component by component within a tolerance, as the rotations go
 * through floating-point trigonometry.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MathEuler, AxisConventions) {
    struct Case {
        Vec3 euler;
        Vec3 forward; // where the forward axis ends up
        Vec3 up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}}, // positive pitch tips forward down
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},  // positive yaw turns right
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}}, // roll leaves forward alone
        {{30, 90, 0},
         {std::cos(30 * math::kDeg2Rad), -0.5f, 0},
         {std::sin(30 * math::kDeg2Rad), std::cos(30 * math::kDeg2Rad), 0}},
    };
    // The last case fixes the order, pitch before yaw. Pitch 30 takes forward to (0, -0.5, 0.87)
    // and yaw 90 then swings z onto x, giving (0.87, -0.5, 0). With yaw first, forward would lie
    // on the pitch axis and stay at (1, 0, 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quat q = math::Euler(c.euler);
        ExpectVec(q * math::Forward(), c.forward);
        ExpectVec(q * math::Up(), c.up);
    }
}

TEST(MathEuler, ReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},    {{45, 180, 0}, {45, 180, 0}}, {{0, 0, -45}, {0, 0, 315}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Angles come back in degrees after a round trip through a quaternion, so the tolerance is
        // wider than for unit vectors.
        ExpectVec(math::EulerAngles(math::Euler(c.in)), c.out, 1e-2f);
    }
}

TEST(MathHelpers, InterpolationTable) {
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2.0f), 10.0f); // clamped
    EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(math::MoveTowards(9, 10, 3), 10);
    // The result is the signed short way round: from 350 to 10 is +20 across zero, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(math::InverseLerp(5, 5, 7), 0);
    EXPECT_FLOAT_EQ(math::Repeat(-1, 360), 359);
    EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90, 1e-4);
    EXPECT_NEAR(math::Angle(math::Euler(0, 30, 0), math::Euler(0, 90, 0)), 60, 1e-3);
}

TEST(MathLookRotation, PointsForwardAlongDirection) {
    Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 d : dirs) {
        // The directions include one that is not of unit length and two that are parallel to the
        // up axis, where up alone cannot determine the roll.
        Quat q = math::LookRotation(d);
        ExpectVec(q * math::Forward(), math::Normalized(d));
    }
    // Straight up keeps the world's right axis, like a pure pitch of -90.
    ExpectVec(math::LookRotation({0, 1, 0}) * math::Right(), {1, 0, 0});
}
