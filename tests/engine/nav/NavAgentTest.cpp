/*
 * These tests send NavMeshAgent components across the baked town block and judge them by where
 * their objects go. Each test spawns agents in a NavWorld of its own with the areas they may use,
 * sets destinations and runs frames until they arrive or time runs out. A callback per frame
 * catches breaches that the final position would hide. Planning and movement happen inside frames,
 * so results are read only after at least one. Later tests disturb the object from outside and
 * check that object, agent and crowd stay in step.
 */
#include "NavFixture.h"

#include "engine/core/Reflection.h"
#include "engine/nav/NavModule.h"

#include <cmath>

using namespace engine;
using namespace navtest;

namespace {
// The union of the fixture's two road rectangles, grown by 5 cm to absorb rounding. The second
// starts at z 4, not 12, so the two overlap at the corner and leave no seam. Change it together
// with TownBlock.
bool OnRoad(const Vec3& p) {
    const float e = 0.05f;
    return (p.x >= -e && p.x <= 38 + e && p.z >= 4 - e && p.z <= 12 + e) ||
           (p.x >= 30 - e && p.x <= 38 + e && p.z >= 4 - e && p.z <= 40 + e);
}
} // namespace

TEST(NavMeshAgent, WalkerCrossesAtTheCrossingArrivesAndFacesItsWay) {
    NavWorld w;
    NavMeshAgent* a = w.Spawn("Walker", {5, kKerb, 2}, kWalker);
    EXPECT_TRUE(a->isOnNavMesh());
    // The road at z 4..12 lies between start and goal, and a walker may not use it, so the
    // crossing at x 13..17 is the only way over.
    a->SetDestination({25, kKerb, 20});
    // Planned during the navigation step: unknown until then.
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), NavMeshAgent::kUnknownDistance);

    bool crossedElsewhere = false;
    float facing = -1;
    const bool arrived = w.RunUntilArrived({a}, 40, [&] {
        const Vec3 p = a->transform().position();
        // Only the middle of the road is judged: half a metre is left out at either kerb, and x
        // may stray 0.1 past the crossing.
        if (p.z > 4.5f && p.z < 11.5f && (p.x < 12.9f || p.x > 17.1f)) crossedElsewhere = true;
        const Vec3 v = a->velocity();
        // A slow agent has no clear heading, so only frames above 1 m/s count, and the last of
        // them decides. Starting at -1 makes the test fail if the walker never gets that fast.
        if (math::Magnitude(v) > 1.0f)
            facing = std::min(1.0f, math::Dot(a->transform().forward(), math::Normalized(v)));
    });
    ASSERT_TRUE(arrived) << "left at " << a->remainingDistance();
    EXPECT_FALSE(crossedElsewhere);
    EXPECT_GT(facing, 0.9f);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(math::Distance(a->transform().position(), {25, kKerb, 20}), 1.0f);
}

TEST(NavMeshAgent, UnreachableDestinationsNeverArrive) {
    // The island has mesh of its own, so the target is found but the path falls short of it. The
    // roof and the far point have no mesh near them, so there is no path at all.
    struct Case {
        const char* what;
        Vec3 target;
        NavPathStatus status;
    } cases[] = {
        {"island nothing connects to", {53, kKerb, 2}, NavPathStatus::Partial},
        {"rooftop", {7, 6, 23}, NavPathStatus::Invalid},
        {"far off the mesh", {200, 0, 200}, NavPathStatus::Invalid},
    };
    for (const Case& c : cases) {
        NavWorld w;
        NavMeshAgent* a = w.Spawn("Walker", {30, kKerb, 2}, kWalker);
        a->SetDestination(c.target);
        // Runs all 900 frames, since Arrived accepts only a Complete path, however near the agent
        // gets.
        EXPECT_FALSE(w.RunUntilArrived({a}, 15)) << c.what;
        EXPECT_EQ(a->pathStatus(), c.status) << c.what;
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_EQ(a->remainingDistance(), NavMeshAgent::kUnknownDistance) << c.what;
            EXPECT_FALSE(a->hasPath()) << c.what;
        }
    }
}

TEST(NavMeshAgent, SpeedZeroStandsAndTheStoppedFlagHoldsThePath) {
    NavWorld w;
    NavMeshAgent* idle = w.Spawn("Idle", {5, kKerb, 2}, kWalker);
    idle->speed = 0;
    idle->SetDestination({30, kKerb, 2});
    NavMeshAgent* stopper = w.Spawn("Stopper", {5, kKerb, 3}, kWalker);
    stopper->SetDestination({30, kKerb, 3});
    const Vec3 idleStart = idle->transform().position();

    w.Frames(60);
    EXPECT_LT(math::Distance(idle->transform().position(), idleStart), 0.05f);
    // Speed zero stops the movement, not the planning.
    EXPECT_EQ(idle->pathStatus(), NavPathStatus::Complete);
    EXPECT_GT(stopper->transform().position().x, 6.0f);

    stopper->SetStopped(true);
    // Lets the stop take effect before the position is noted as the reference.
    w.Frames(1);
    const Vec3 held = stopper->transform().position();
    w.Frames(120);
    EXPECT_LT(math::Distance(stopper->transform().position(), held), 0.05f);
    EXPECT_TRUE(stopper->hasPath());
    EXPECT_EQ(math::Magnitude(stopper->velocity()), 0.0f);

    stopper->SetStopped(false);
    // No new SetDestination: the path kept during the stop carries the agent on.
    EXPECT_TRUE(w.RunUntilArrived({stopper}, 20));
}

TEST(NavMeshAgent, TwoWalkersPassEachOtherOnOneSidewalk) {
    NavWorld w;
    // Both walk the line z 2 towards each other, so they meet head on unless one of them gives
    // way.
    NavMeshAgent* east = w.Spawn("East", {3, kKerb, 2}, kWalker, 0.4f);
    NavMeshAgent* west = w.Spawn("West", {35, kKerb, 2}, kWalker, 0.4f);
    east->SetDestination({35, kKerb, 2});
    west->SetDestination({3, kKerb, 2});
    float closest = 1e9f;
    const bool arrived = w.RunUntilArrived({east, west}, 40, [&] {
        closest =
            std::min(closest, math::Distance(east->transform().position(), west->transform().position()));
    });
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, 0.7f); // the radii sum to 0.8; a little squeeze is allowed, passing through is not
}

TEST(NavMeshAgent, CarKeepsToTheRoadAroundThePlaza) {
    NavWorld w;
    NavMeshAgent* car = w.Spawn("Car", {2, 0, 8}, kDriver, 1.0f);
    car->speed = 8;
    // The straight line from (2, 8) to (34, 36) runs over the plaza; the car has to round the
    // corner by the road leg at x 30..38.
    car->SetDestination({34, 0, 36});
    bool offRoad = false;
    EXPECT_TRUE(
        w.RunUntilArrived({car}, 30, [&] { offRoad = offRoad || !OnRoad(car->transform().position()); }));
    EXPECT_FALSE(offRoad);

    // A walker's destination on the road is not a place a car can be sent past the plaza's edge.
    car->SetDestination({20, kKerb, 30});
    w.Frames(10);
    EXPECT_NE(car->pathStatus(), NavPathStatus::Complete);
}

TEST(NavMeshAgent, DeactivatedObjectLeavesTheCrowdAndRejoinsWhereItIsPut) {
    NavWorld w;
    NavMeshAgent* a = w.Spawn("Walker", {5, kKerb, 2}, kWalker);
    a->SetDestination({30, kKerb, 2});
    w.Frames(30);
    ASSERT_EQ(w.nav.crowdAgentCount(), 1);

    a->gameObject().SetActive(false);
    // Read without a frame in between: activation changes the crowd at once, in both directions.
    EXPECT_EQ(w.nav.crowdAgentCount(), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->remainingDistance(), NavMeshAgent::kUnknownDistance);
    a->transform().SetPosition({20, kKerb, 3});
    w.Frames(30);
    EXPECT_EQ(a->transform().position(), Vec3(20, kKerb, 3)); // nobody moves an inactive object

    a->gameObject().SetActive(true);
    EXPECT_EQ(w.nav.crowdAgentCount(), 1);
    EXPECT_TRUE(a->isOnNavMesh());
    w.Frames(1);
    EXPECT_NEAR(a->transform().position().x, 20, 0.2f);
    // The destination outlived the time spent inactive and is not set again.
    EXPECT_TRUE(w.RunUntilArrived({a}, 10)); // about 10 m to go; from the start it would be 25

    // Disabling the component does the same; destroying it leaves no agent behind.
    a->SetEnabled(false);
    EXPECT_EQ(w.nav.crowdAgentCount(), 0);
    a->SetEnabled(true);
    EXPECT_EQ(w.nav.crowdAgentCount(), 1);
    w.engine.Destroy(&a->gameObject());
    // Unlike disabling, destruction is checked only after a frame has run.
    w.Frames(1);
    EXPECT_EQ(w.nav.crowdAgentCount(), 0);
}

TEST(NavMeshAgent, MovedOrWarpedObjectsTakeTheirAgentAlong) {
    NavWorld w;
    NavMeshAgent* a = w.Spawn("Walker", {5, kKerb, 2}, kWalker);
    a->SetDestination({30, kKerb, 2});
    w.Frames(10);
    a->transform().SetPosition({25, kKerb, 2}); // a teleport by game code
    w.Frames(1);
    EXPECT_NEAR(a->transform().position().x, 25, 0.2f);
    // Four seconds suit the 5 m left from x 25. An agent still at its old place would have most of
    // 25 m to go.
    EXPECT_TRUE(w.RunUntilArrived({a}, 4));

    const Vec3 before = a->transform().position();
    a->Warp({200, 0, 200}); // nowhere near the mesh: refused
    EXPECT_EQ(a->transform().position(), before);
    a->Warp({5, 1.0f, 2});
    // Warp settles on the mesh near the given point: the height of 1.0 drops to the kerb while x
    // stays.
    EXPECT_NEAR(a->transform().position().y, kKerb, 0.2f);
    EXPECT_NEAR(a->transform().position().x, 5, 0.01f);
}

TEST(NavMeshAgent, FieldTableConfiguresAreasByNumber) {
    // Has to come before the lookup, which finds registered types by name.
    RegisterNavTypes();
    const TypeInfo* type = TypeRegistry::Find("NavMeshAgent");
    ASSERT_TRUE(type);
    NavWorld w;
    NavMeshAgent* a = w.Spawn("Car", {5, 0, 8}, kDriver);
    const FieldInfo* areas = type->Fields().Find("areas");
    ASSERT_TRUE(areas);
    std::string error;
    EXPECT_TRUE(areas->set(a, Value(Value::List{Value(kRoad)}), error)) << error;
    EXPECT_EQ(a->areaMask(), NavAreaBit(kRoad));
    // The engine knows numbers only: the names of the ground are the game's.
    EXPECT_FALSE(areas->set(a, Value(Value::List{Value("Road")}), error));
    // A refused value leaves the earlier mask in place.
    EXPECT_EQ(a->areaMask(), NavAreaBit(kRoad));
    ASSERT_TRUE(type->FindMethod("SetDestination"));
    // Road alone: the crossing at x 13..17 now cuts the road for this agent.
    EXPECT_TRUE(a->CallMethod("SetDestination", {Codec<Vec3>::To(Vec3(11, 0, 8))}));
    EXPECT_TRUE(w.RunUntilArrived({a}, 10));
    a->SetDestination({30, 0, 8});
    w.Frames(10);
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
}
