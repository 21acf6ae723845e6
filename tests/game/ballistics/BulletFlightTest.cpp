// The simulated bullet: muzzle ray, flight rays, candidate filtering and order, prediction and wind.
#include "BallisticsFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ballistics;
using engine::Vec3;
using game::KR_Bullet;

namespace {

std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

} // namespace

TEST(BulletFlight, HitRayIsNeverShorterThanTwoUnits) {
    struct Case {
        bool first;
        float firstLength, running, expected;
    } cases[] = {
        {true, 20, 0.2f, 20},      {true, 1, 50, 2},  {false, 20, 0.2f, 2},
        {false, 20, 15.8f, 15.8f}, {false, 20, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KR_Bullet::HitRayLength(c.first, c.firstLength, c.running), c.expected);
}

TEST(BulletFlight, FiringConeIsStrictlySixtyDegrees) {
    const Vec3 o(0), fwd(0, 0, 1);
    struct Case {
        Vec3 point;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, true},       {{5.7f, 0, 10}, true}, // about 29.7 degrees
        {{17.4f, 0, 10}, false},                         // about 60.1 degrees
        {{0, -17.4f, 10}, false},                        // any side
        {{0, 0, -10}, false},                            // behind
    };
    for (const Case& c : cases)
        EXPECT_EQ(KR_Bullet::InFiringCone(o, fwd, c.point), c.inside) << c.point.x;
}

TEST(BulletFlight, ZoneWithinMuzzleRangeIsHitBeforeFlightWithoutPresetHitOrDetection) {
    BallisticsFixture f;
    RecordingPreset* rec = f.MakeRecorder();
    f.MakeActionCamera({rec});
    Dummy near = f.MakeDummy({0, -1.7f, 10});
    Dummy far = f.MakeDummy({0, -1.7f, 60}, false, "Far");
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1});
    f.Steps(1);
    EXPECT_TRUE(b->firsthited);
    EXPECT_FALSE(b->hited);
    EXPECT_TRUE(b->destroyed);
    EXPECT_EQ(near.damage->hp, 70); // head zone: 3 x 10
    EXPECT_EQ(rec->events, std::vector<std::string>{"Shoot"});
    f.Steps(10);
    EXPECT_EQ(far.damage->hp, 100) << "no hit rays after the bullet is destroyed";
    EXPECT_EQ(rec->events, std::vector<std::string>{"Shoot"});
}

TEST(BulletFlight, FlightHitCallsTargetHitedAndEachColliderOnce) {
    BallisticsFixture f;
    RecordingPreset* rec = f.MakeRecorder();
    f.MakeActionCamera({rec});
    Dummy d = f.MakeDummy({0, -1.7f, 100});
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1});
    b->DestroyWhenHit = false;
    f.Steps(12);
    EXPECT_TRUE(b->hited);
    EXPECT_FALSE(b->firsthited);
    EXPECT_EQ(d.damage->hp, 70);
    EXPECT_EQ(b->hitcount, 1);
    EXPECT_EQ(Only(rec->events, "TargetHited"), std::vector<std::string>{"TargetHited Head"});
    EXPECT_EQ(Only(rec->events, "FirstDetected"), std::vector<std::string>{"FirstDetected Head"});
}

TEST(BulletFlight, AllCandidatesOnOneRayAreProcessedNearestFirst) {
    // Three plates crossed in one step (15.8 units), created far side first so the world's order
    // is not the distance order.
    BallisticsFixture f;
    RecordingPreset* rec = f.MakeRecorder();
    f.MakeActionCamera({rec});
    const char* names[] = {"C", "B", "A"};
    const float z[] = {108, 104, 100};
    for (int i = 0; i < 3; ++i)
        f.Box(names[i], {0, 0, z[i]}, {2, 2, 0.2f})->gameObject().AddComponent<game::Hit_Normal>();
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1});
    f.Steps(12);
    EXPECT_TRUE(b->destroyed);
    EXPECT_EQ(b->hitcount, 3);
    EXPECT_EQ(Only(rec->events, "TargetHited"),
              (std::vector<std::string>{"TargetHited A", "TargetHited B", "TargetHited C"}));
}

TEST(BulletFlight, HitCountMaxCutsARayAndTheCutCandidateIsNeverHitLater) {
    BallisticsFixture f;
    auto* a = f.Box("A", {0, 0, 100}, {2, 2, 0.2f});
    auto* bz = f.Box("B", {0, 0, 101}, {2, 2, 0.2f});
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1});
    b->HitCountMax = 1;
    b->DestroyWhenHit = false;
    f.Steps(12);
    EXPECT_EQ(b->hitcount, 1);
    ASSERT_EQ(b->hittedList.size(), 2u) << "the cut candidate was recorded";
    // Recorded in the order the world reports the hits, which is not by distance.
    const bool both = (b->hittedList[0].Get() == a && b->hittedList[1].Get() == bz) ||
                      (b->hittedList[0].Get() == bz && b->hittedList[1].Get() == a);
    EXPECT_TRUE(both);
}

TEST(BulletFlight, TagsPassThroughOrEndTheBullet) {
    struct Case {
        const char* tag;
        bool destroyed;
        int hits;
    } cases[] = {{"Player", false, 0}, {"Untagged", false, 1}, {"scene", true, 1}};
    for (const Case& c : cases) {
        BallisticsFixture f;
        f.Box("Wall", {0, 0, 100}, {4, 4, 1}, nullptr, c.tag);
        KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1});
        b->DestroyWhenHit = false;
        f.Steps(12);
        EXPECT_EQ(b->destroyed, c.destroyed) << c.tag;
        EXPECT_EQ(b->hitcount, c.hits) << c.tag;
    }
}

TEST(BulletFlight, PointsOffTheFiringLineAreNeverHitEvenAfterHoming) {
    // The bullet is locked onto a zone 90 degrees off its firing line; homing turns it there, but
    // the cone seen from the creation point still refuses the hit.
    BallisticsFixture f;
    Dummy side = f.MakeDummy({60, -1.7f, 1});
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1}, false, 100.0f);
    f.Steps(1);
    b->targetLocked = side.head;
    b->targetLockedOffset = Vec3(0);
    f.Steps(60);
    EXPECT_GT(b->transform().position().x, 50.0f) << "homing did turn the bullet";
    EXPECT_EQ(side.damage->hp, 100);
    EXPECT_FALSE(b->hited);
}

TEST(BulletFlight, WindIsAnAccelerationInFlight) {
    BallisticsFixture f;
    KR_Bullet* b = f.Fire({0, 0, 0}, {0, 0, 1}, false, 100.0f);
    b->WindSpeed = Vec3(5, 0, 0);
    f.Steps(1);
    engine::Rigidbody* body = b->gameObject().GetComponent<engine::Rigidbody>();
    f.Steps(50); // one second of physics steps
    EXPECT_NEAR(body->velocity().x, 5.0f, 0.11f);
    EXPECT_NEAR(body->velocity().z, 100.0f, 0.01f);
}

TEST(BulletFlight, PredictionLocksOnlyWhereTheWindCarriesThePath) {
    // 100 units/s along z under gravity: at z = 50 the path has dropped 1.23 and, with a wind of 200
    // units/s² along x, drifted 25 units.
    for (bool windy : {true, false}) {
        BallisticsFixture f;
        // Wide, with its face where a 1-unit prediction ray reaches: once the drift makes the steps
        // longer than a unit, the rays leave gaps.
        auto* plate = f.Box("Plate", {25, -1.23f, 50}, {16, 4, 3});
        plate->gameObject().AddComponent<game::Hit_Normal>();
        engine::GameObject* g = f.engine.CreateGameObject("Bullet");
        auto* body = g->AddComponent<engine::Rigidbody>();
        body->useGravity = true;
        auto* b = g->AddComponent<KR_Bullet>();
        b->MuzzleVelocity = 100;
        b->Homing = false;
        if (windy) b->WindSpeed = Vec3(200, 0, 0);
        f.Steps(1);
        EXPECT_EQ(b->targetLocked.Get() == &plate->gameObject(), windy) << "windy " << windy;
    }
}

TEST(BulletFlight, WithoutPresetThePredictionKeepsTheLastZoneOnThePath) {
    // Two plates on a straight path: without a preset nothing reports, so the lock moves on.
    BallisticsFixture f;
    f.Box("Near", {0, -0.05f, 40}, {3, 3, 0.2f})->gameObject().AddComponent<game::Hit_Normal>();
    auto* farPlate = f.Box("Far", {0, -0.3f, 90}, {3, 3, 0.2f});
    farPlate->gameObject().AddComponent<game::Hit_Normal>();
    engine::GameObject* g = f.engine.CreateGameObject("Bullet");
    g->AddComponent<engine::Rigidbody>();
    auto* b = g->AddComponent<KR_Bullet>();
    b->FirstRaylength = 2;
    f.Steps(1);
    EXPECT_EQ(b->targetLocked.Get(), &farPlate->gameObject());
}
