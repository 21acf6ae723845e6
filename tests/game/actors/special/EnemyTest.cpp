#include "SpecialActorsFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/physics/CharacterController.h"
#include "game/actors/Enemy.h"

#include <cmath>
#include <set>

using engine::Vec3;
namespace math = engine::math;

namespace {

struct Creature {
    engine::GameObject* object;
    engine::CharacterController* body;
    game::Enemy* enemy;
};

/// A creature standing (feet at y) on whatever is below, with "Run" and "Idle" clips.
Creature Make(specialtest::SpecialFixture& f, Vec3 at) {
    Creature c;
    c.object = f.Object("Creature", at);
    c.body = c.object->AddComponent<engine::CharacterController>();
    c.body->height = 1.0f;
    c.body->radius = 0.3f;
    c.body->center = Vec3(0, 0.5f, 0);
    auto* clips = c.object->AddComponent<engine::Animation>();
    clips->AddClip(std::make_shared<engine::AnimationClip>("Run", 1.0f, engine::WrapMode::Loop));
    clips->AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f, engine::WrapMode::Loop));
    c.enemy = c.object->AddComponent<game::Enemy>();
    return c;
}

float Heading(const engine::GameObject* g) {
    const Vec3 fwd = g->transform().forward();
    return std::atan2(fwd.x, fwd.z) * 57.29578f;
}

} // namespace

// A fresh plan: a whole-number spot in [-200, 199] on both axes, 100 to 499 frames of thinking,
// running or standing; the plan's frames then count down one per frame.
TEST(Enemy, PlansASpotAFewHundredFramesAhead) {
    std::set<int> states;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        specialtest::SpecialFixture f;
        engine::Random::Seed(seed);
        f.Floor();
        Creature c = Make(f, Vec3(0, 0.05f, 0));
        f.Frames(1);
        const auto& e = *c.enemy;
        EXPECT_GE(e.timethink, 100);
        EXPECT_LE(e.timethink, 499);
        for (float v : {e.targetPosition.x, e.targetPosition.z}) {
            EXPECT_GE(v, -200.0f);
            EXPECT_LE(v, 199.0f);
            EXPECT_EQ(v, std::floor(v));
        }
        EXPECT_FLOAT_EQ(e.targetPosition.y, c.object->transform().position().y);
        states.insert(e.state);
        const int think = e.timethink;
        f.Frames(3);
        EXPECT_EQ(e.timethink, think - 3);
    }
    EXPECT_EQ(states, (std::set<int>{0, 1}));
}

// Running, it turns to the spot and heads there at Speed; standing, it turns but stays put. The
// matching clip fades in either way.
TEST(Enemy, RunsTowardItsSpotOrStandsFacingIt) {
    for (int state : {0, 1}) {
        specialtest::SpecialFixture f;
        f.Floor();
        Creature c = Make(f, Vec3(0, 0.05f, 0));
        f.Frames(2); // lands on the floor
        c.enemy->timethink = 1000;
        c.enemy->targetPosition = Vec3(100, 0, 0);
        c.enemy->state = state;
        const Vec3 from = c.object->transform().position();
        f.Frames(100); // 2 s
        const Vec3 moved = c.object->transform().position() - from;
        EXPECT_NEAR(Heading(c.object), 90.0f, 2.0f) << state;
        auto* clips = c.object->GetComponent<engine::Animation>();
        if (state == 0) {
            EXPECT_NEAR(moved.x, 2 * 3.0f, 0.6f); // Speed 3, after a short blend in
            EXPECT_NEAR(moved.z, 0.0f, 0.3f);
            EXPECT_TRUE(clips->IsPlaying("Run"));
            EXPECT_FALSE(clips->IsPlaying("Idle"));
        } else {
            EXPECT_LT(math::Magnitude(Vec3(moved.x, 0, moved.z)), 0.01f);
            EXPECT_EQ(c.enemy->moveDirection.x, 0.0f);
            EXPECT_TRUE(clips->IsPlaying("Idle"));
            EXPECT_FALSE(clips->IsPlaying("Run"));
        }
    }
}

// Off the ground the fall speed grows by 90 × GravityMult per second; on landing it is kept, so the
// creature goes on pressing down at the speed it last fell with (and stays on the floor).
TEST(Enemy, FallsFasterAndKeepsItsFallSpeedAfterLanding) {
    specialtest::SpecialFixture f;
    f.Floor();
    Creature c = Make(f, Vec3(0, 3, 0));
    c.enemy->GravityMult = 0.5f;
    c.enemy->timethink = 1000;
    c.enemy->state = 1;
    f.Frames(1);
    EXPECT_NEAR(c.enemy->fallvelocity, -0.5f * 90 * 0.02f, 1e-4f);
    ASSERT_TRUE(f.FramesUntil([&] { return c.enemy->isGrounded; }, 3.0));
    const float landed = c.enemy->fallvelocity;
    EXPECT_LT(landed, -5.0f);
    f.Frames(20);
    EXPECT_TRUE(c.enemy->isGrounded);
    EXPECT_EQ(c.enemy->fallvelocity, landed);
    EXPECT_EQ(c.enemy->moveDirection.y, landed);
    EXPECT_NEAR(c.object->transform().position().y, 0.0f, 0.1f);
}

// The ground check needs a collider; without one the creature never counts as grounded, and
// without a character collider it has nothing to move (said once in the log) and stays put.
TEST(Enemy, WithoutABodyItFallsOnPaperButNeverMoves) {
    specialtest::SpecialFixture f;
    specialtest::LogCatcher log;
    f.Floor();
    engine::GameObject* g = f.Object("Ghost", Vec3(0, 0.05f, 0));
    auto* e = g->AddComponent<game::Enemy>();
    e->timethink = 1000;
    e->targetPosition = Vec3(50, 0, 0);
    f.Frames(10);
    EXPECT_FALSE(e->isGrounded);
    EXPECT_LT(e->fallvelocity, 0.0f);
    EXPECT_EQ(g->transform().position(), Vec3(0, 0.05f, 0));
    EXPECT_EQ(e->Myself.Get(), g);
    int lines = 0;
    for (const auto& l : log.lines)
        lines += l.find("no CharacterController") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
