#include "RifleRig.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace game::testing;
using engine::Vec3;

namespace {

/// The rig's body with its feet `startHeight` over a floor (top face at y = 0), or over a ramp tilted by
/// `slopeDegrees` about the x axis (rising toward +z). The input reader is off: the tests drive the body
/// directly.
struct BodyRig {
    RifleRig rig;
    CharacterMotor& motor;
    engine::CharacterController& body;

    explicit BodyRig(float startHeight, float slopeDegrees = 0)
        : rig(0), motor(*rig.motor), body(*rig.player->GetComponent<engine::CharacterController>()) {
        rig.player->GetComponent<FPSInputController>()->SetEnabled(false);
        engine::GameObject* floor = rig.engine.CreateGameObject("Floor");
        floor->transform().SetRotation(engine::math::Euler(-slopeDegrees, 0, 0));
        floor->transform().SetPosition(Vec3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->size = Vec3(200, 1, 200);
        // The capsule (height 2) hangs 1 unit below the object's position.
        rig.player->transform().SetPosition(Vec3(0, startHeight + 1.0f, 0));
        motor.movement.velocity = Vec3(0);
        rig.Frames(1);
    }

    /// Steps until the body is grounded; the number of steps, or -1.
    int StepsUntilGrounded(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            rig.Frames(1);
            if (motor.grounded) return i;
        }
        return -1;
    }
};

} // namespace

TEST(CharacterMotor, BoostedSpeedLimitsFormAnEllipse) {
    RifleRig rig(0);
    CharacterMotor& m = *rig.motor;
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection(Vec3(0, 0, 1)), 5);
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection(Vec3(0, 0, -1)), 5);
    EXPECT_EQ(m.MaxSpeedInDirection(Vec3(0)), 0);
    m.boostMults = 1.7f;
    EXPECT_NEAR(m.MaxSpeedInDirection(Vec3(0, 0, 1)), 5 * 4.913f, 1e-3); // ≈ 24.6
    EXPECT_NEAR(m.MaxSpeedInDirection(Vec3(1, 0, 0)), 8.5f, 1e-4);
    m.boostMults = 0; // bad data: no speed rather than a division by zero
    EXPECT_EQ(m.MaxSpeedInDirection(Vec3(1, 0, 0)), 0);
}

TEST(CharacterMotor, FallsWithTwiceGravityUpToTheFallSpeedCap) {
    BodyRig f(500);
    EXPECT_FALSE(f.motor.grounded);
    std::vector<float> vy;
    for (int i = 0; i < 30; ++i) {
        f.rig.Frames(1);
        vy.push_back(f.motor.movement.velocity.y);
    }
    const float step = 2 * 10 * float(kFrame); // 1.25 units/s per update
    EXPECT_NEAR(vy[1] - vy[0], -step, 1e-3);
    EXPECT_NEAR(vy[5] - vy[4], -step, 1e-3);
    for (float v : vy)
        EXPECT_GE(v, -20.0f - 1e-4f);
    EXPECT_NEAR(vy.back(), -20.0f, 1e-4);
}

TEST(CharacterMotor, JumpFromFlatGroundStartsAtJumpSpeed) {
    BodyRig f(0.2f);
    ASSERT_GT(f.StepsUntilGrounded(), 0);
    f.rig.Frames(4);
    ASSERT_TRUE(f.motor.grounded);
    f.motor.inputJump = true;
    f.rig.Frames(1);
    EXPECT_TRUE(f.motor.IsJumping());
    EXPECT_FALSE(f.motor.grounded);
    EXPECT_NEAR(f.motor.movement.velocity.y, std::sqrt(2 * 1.6f * 10), 1e-3); // ≈ 5.66
    EXPECT_NEAR(f.motor.movement.velocity.x, 0, 1e-4);
    EXPECT_NEAR(f.motor.movement.velocity.z, 0, 1e-4);

    // Holding lifts against half of the doubled pull; letting go ends the lift at once.
    f.rig.Frames(1);
    float held = f.motor.movement.velocity.y;
    f.motor.inputJump = false;
    f.rig.Frames(1);
    float released = f.motor.movement.velocity.y;
    EXPECT_NEAR(held - std::sqrt(32.0f), -10 * float(kFrame), 1e-3);
    EXPECT_NEAR(released - held, -20 * float(kFrame), 1e-3);
    EXPECT_GT(f.StepsUntilGrounded(), 0);
    EXPECT_FALSE(f.motor.IsJumping());
}

TEST(CharacterMotor, AJumpPressCountsOnlyWhenAtMostAFifthOfASecondOld) {
    int landing;
    {
        BodyRig calibrate(3);
        landing = calibrate.StepsUntilGrounded();
        ASSERT_GT(landing, 6);
    }
    // The first grounded update after the landing step decides; `early` steps are counted back
    // from that update.
    struct Row {
        int early;
        bool release;
        bool jumps;
    };
    for (Row r : {Row{2, false, true}, Row{3, false, true}, Row{4, false, false}, Row{2, true, false}}) {
        BodyRig f(3);
        int pressAt = landing + 1 - r.early;
        for (int step = 1; step <= landing + 2; ++step) {
            if (step == pressAt) f.motor.inputJump = true;
            if (r.release && step == pressAt + 1) f.motor.inputJump = false;
            f.rig.Frames(1);
            if (step == landing) {
                ASSERT_TRUE(f.motor.grounded) << "landing step moved";
            }
        }
        EXPECT_EQ(f.motor.IsJumping(), r.jumps) << r.early * kFrame << " s, release " << r.release;
    }
}

TEST(CharacterMotor, SlidesDownATooSteepSlope) {
    {
        BodyRig f(0.6f, 60);
        f.StepsUntilGrounded();
        f.rig.Frames(12);
        EXPECT_TRUE(f.motor.TooSteep());
        EXPECT_TRUE(f.motor.IsSliding());
        Vec3 v = f.motor.movement.velocity;
        EXPECT_LT(v.z, -3.0f) << "slides toward -z, down the ramp";
        EXPECT_GT(engine::math::Magnitude(Vec3(v.x, 0, v.z)), 5.0f) << "faster than walking";
    }
    {

        // Input across the slope steers fully.
        BodyRig across(0.6f, 60);
        across.StepsUntilGrounded();
        across.motor.inputMoveDirection = Vec3(1, 0, 0);
        across.rig.Frames(12);
        EXPECT_GT(across.motor.movement.velocity.x, 3.0f);
    }

    // A walkable slope does not slide.
    BodyRig gentle(0.2f, 20);
    gentle.StepsUntilGrounded();
    gentle.rig.Frames(8);
    EXPECT_FALSE(gentle.motor.IsSliding());
    EXPECT_NEAR(engine::math::Magnitude(gentle.motor.movement.velocity), 0, 0.05f);
}
