#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace physicstest;

namespace {

/// A player capsule (height 2, radius 0.5, step 0.3, limit 45°) standing with its feet at `feet`.
struct ControllerWorld : PhysicsFixture {
    CharacterController* cc = nullptr;
    std::vector<ControllerColliderHit> hits;
    ControllerWorld() { Box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
    void Spawn(Vec3 feet) {
        GameObject* g = engine.CreateGameObject("Player");
        g->transform().SetPosition(feet + Vec3(0, 1, 0));
        cc = g->AddComponent<CharacterController>();
        cc->onColliderHit = [this](const ControllerColliderHit& h) { hits.push_back(h); };
    }
    float Feet() const { return cc->transform().position().y - 1; }
    /// Walks like the game's motor: each step a horizontal move plus a push down to keep contact.
    int Walk(Vec3 horizontal, int steps) {
        int flags = 0;
        for (int i = 0; i < steps; ++i)
            flags = cc->Move(horizontal + Vec3(0, -0.35f, 0));
        return flags;
    }
    /// A ramp rising along +x from x = 2, `degrees` steep, wide in z.
    void Ramp(float degrees) {
        GameObject* g = engine.CreateGameObject("Ramp");
        const float len = 20;
        const float a = degrees * math::kDeg2Rad;
        // The box's top face is the slope; its low edge lies at x = 2, y = 0.
        g->transform().SetRotation(math::AngleAxis(degrees, {0, 0, 1}));
        g->transform().SetPosition(Vec3(2, 0, 0) + Vec3(std::cos(a), std::sin(a), 0) * (len / 2) +
                                   Vec3(std::sin(a), -std::cos(a), 0) * 0.5f);
        g->AddComponent<BoxCollider>()->size = {len, 1, 20};
        physics.SyncTransforms();
    }
};

} // namespace

TEST(CharacterController, StandsOnFlatGroundGroundedWithBelowFlag) {
    ControllerWorld w;
    w.Spawn({0, 0.5f, 0}); // half a unit up: falls to the floor
    int flags = 0;
    for (int i = 0; i < 10; ++i)
        flags = w.cc->Move({0, -0.2f, 0});
    EXPECT_EQ(flags, CollisionBelow);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.Feet(), 0.0f, 0.05f);
    ASSERT_FALSE(w.hits.empty());
    const ControllerColliderHit& h = w.hits.back();
    EXPECT_EQ(h.collider.Get()->gameObject().name(), "Floor");
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(h.moveDirection.y, -1.0f, 1e-4f);
    EXPECT_NEAR(h.point.y, 0.0f, 0.01f);

    // Walking on the flat: stays grounded and covers the distance; velocity is distance / step.
    w.hits.clear();
    EXPECT_EQ(w.Walk({0.1f, 0, 0}, 20), CollisionBelow);
    EXPECT_NEAR(w.cc->transform().position().x, 2.0f, 0.01f);
    EXPECT_NEAR(w.Feet(), 0.0f, 0.05f);
    // Up in the air: nothing touched.
    EXPECT_EQ(w.cc->Move({0, 1, 0}), CollisionNone);
    EXPECT_FALSE(w.cc->isGrounded());
    // Refused input moves nothing.
    Vec3 before = w.cc->transform().position();
    EXPECT_EQ(w.cc->Move({NAN, 0, 0}), CollisionNone);
    EXPECT_EQ(w.cc->transform().position(), before);
}

TEST(CharacterController, SlopesUnderTheLimitAreWalkedOverItNeverClimbed) {
    struct Row {
        float degrees;
        bool climbs;
    } rows[] = {{20, true}, {40, true}, {55, false}, {70, false}};
    for (const Row& row : rows) {
        ControllerWorld w;
        w.Ramp(row.degrees);
        w.Spawn({0, 0, 0});
        w.Walk({0.05f, 0, 0}, 120); // 6 units toward and up the ramp
        const float x = w.cc->transform().position().x;
        if (row.climbs) {
            EXPECT_GT(x, 5.0f) << row.degrees;
            EXPECT_GT(w.Feet(), (x - 2 - 0.5f) * std::tan(row.degrees * math::kDeg2Rad) * 0.8f)
                << row.degrees;
            EXPECT_TRUE(w.cc->isGrounded()) << row.degrees;
        } else {
            EXPECT_LT(w.Feet(), 0.35f) << row.degrees; // at most the step height at the foot
            EXPECT_LT(x, 2.6f) << row.degrees;
            // The steep face is reported with its normal so that the game can slide the body.
            bool sawSteep = false;
            for (const auto& h : w.hits)
                if (h.normal.y > 0.1f && h.normal.y < std::cos(45 * math::kDeg2Rad)) sawSteep = true;
            EXPECT_TRUE(sawSteep) << row.degrees;
        }
    }
}

TEST(CharacterController, StepsUpToStepOffsetAreClimbedHigherOnesBlock) {
    struct Row {
        float height;
        bool climbs;
    } rows[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {1.0f, false}};
    for (const Row& row : rows) {
        ControllerWorld w;
        w.Box("Step", {5, row.height / 2, 0}, {4, row.height, 10});
        w.Spawn({0, 0, 0});
        int flags = w.Walk({0.1f, 0, 0}, 40);
        const float x = w.cc->transform().position().x;
        if (row.climbs) {
            EXPECT_GT(x, 3.5f) << row.height;
            EXPECT_NEAR(w.Feet(), row.height, 0.05f) << row.height;
        } else {
            EXPECT_NEAR(x, 3.0f - 0.5f, 0.05f) << row.height; // the capsule's side against the face
            EXPECT_NEAR(w.Feet(), 0.0f, 0.05f) << row.height;
            EXPECT_TRUE(flags & CollisionSides) << row.height;
        }
    }
}

TEST(CharacterController, WallsStopAndSlideWithSidesFlag) {
    ControllerWorld w;
    w.Box("Wall", {0, 1, 3}, {20, 2, 1}); // face at z = 2.5
    w.Spawn({0, 0, 0});
    // Diagonal into the wall: the part into it is removed, the part along it is kept.
    int flags = 0;
    for (int i = 0; i < 40; ++i)
        flags = w.cc->Move({0.1f, -0.35f, 0.1f});
    const Vec3 p = w.cc->transform().position();
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_TRUE(flags & CollisionBelow);
    EXPECT_NEAR(p.z, 2.5f - 0.5f, 0.05f);
    EXPECT_GT(p.x, 3.5f); // slid along
    EXPECT_LE(w.cc->velocity().z, 0.01f);
    bool sawWall = false;
    for (const auto& h : w.hits)
        if (h.gameObject.Get() && h.gameObject.Get()->name() == "Wall")
            sawWall = std::abs(h.normal.z + 1) < 1e-2f;
    EXPECT_TRUE(sawWall);
}

TEST(CharacterController, CeilingStopsARiseWithAboveFlag) {
    ControllerWorld c;
    c.Box("Ceiling", {0, 3, 0}, {10, 1, 10}); // underside at y = 2.5
    c.Spawn({0, 0, 0});
    EXPECT_EQ(c.cc->Move({0, 2, 0}), CollisionAbove);
    EXPECT_NEAR(c.cc->transform().position().y + 1, 2.5f, 0.05f);
}

TEST(CharacterController, IgnoresTriggersAndIsSeenByRays) {
    ControllerWorld w;
    BoxCollider* zone = w.Box("Zone", {3, 1, 0}, {1, 2, 10});
    zone->isTrigger = true;
    w.Spawn({0, 0, 0});
    w.Walk({0.1f, 0, 0}, 50);
    EXPECT_NEAR(w.cc->transform().position().x, 5.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(w.physics.Raycast({5, 1, -5}, {0, 0, 1}, hit, 10, kAllLayers, false));
    EXPECT_EQ(hit.collider, w.cc);
}
