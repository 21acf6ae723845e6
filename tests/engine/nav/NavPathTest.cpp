#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace engine;
using namespace navtest;

TEST(NavPath, CornersRunFromStartToEndOverTheWalkersGround) {
    NavWorld w;
    std::vector<Vec3> corners;
    // From the south sidewalk to the plaza: a walker must cross the road on the crossing.
    const Vec3 from{3, kKerb, 2}, to{22, kKerb, 30};
    ASSERT_EQ(w.nav.CalculatePath(from, to, corners, NavAreaMask(kWalker)), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(math::Distance(corners.front(), from), 0.3f);
    EXPECT_LT(math::Distance(corners.back(), to), 0.3f);
    bool onCrossing = false;
    float length = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i == 0) continue;
        length += math::Distance(corners[i - 1], corners[i]);
        // Where the way passes the middle of the road (z = 8).
        const Vec3 a = corners[i - 1], b = corners[i];
        if ((a.z - 8) * (b.z - 8) <= 0 && a.z != b.z) {
            const float x = a.x + (b.x - a.x) * (8 - a.z) / (b.z - a.z);
            onCrossing = x > 12.5f && x < 17.5f;
        }
    }
    EXPECT_TRUE(onCrossing) << "the way over the road is the crossing";
    EXPECT_GE(length, math::Distance(from, to) - 0.01f);
    // A driver may take the road straight up.
    ASSERT_EQ(w.nav.CalculatePath({5, 0, 8}, {34, 0, 35}, corners, NavAreaMask(kDriver)), NavPathStatus::Complete);
    EXPECT_LT(math::Distance(corners.back(), Vec3(34, 0, 35)), 0.3f);
}

TEST(NavPath, UnreachableEndsArePartialAndEndsOffTheMeshInvalid) {
    NavWorld w;
    std::vector<Vec3> corners;
    // The island has ground but no way to it: the path stops at the nearest reachable point.
    ASSERT_EQ(w.nav.CalculatePath({3, kKerb, 2}, {53, kKerb, 2}, corners, NavAreaMask(kWalker)),
              NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 40.0f);
    corners.assign(3, Vec3(1));
    EXPECT_EQ(w.nav.CalculatePath({3, kKerb, 2}, {200, 0, 200}, corners), NavPathStatus::Invalid);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(w.nav.CalculatePath({-100, 0, -100}, {3, kKerb, 2}, corners), NavPathStatus::Invalid);
    w.nav.UnloadNavMesh();
    EXPECT_EQ(w.nav.CalculatePath({3, kKerb, 2}, {22, kKerb, 30}, corners), NavPathStatus::Invalid);
}

TEST(NavMeshBake, ThreadsGiveTheSameFileAndOneTileNeedsNoBorder) {
    std::vector<uint8_t> one, many;
    std::string error;
    NavBakeSettings s = FixtureSettings();
    ASSERT_TRUE(NavMeshBaker::Bake(TownBlock(), s, one, error)) << error;
    s.threads = 4;
    ASSERT_TRUE(NavMeshBaker::Bake(TownBlock(), s, many, error)) << error;
    EXPECT_EQ(one, many);
    // One tile over everything, with the span filters off, still gives the same ground.
    s.tileSize = 0;
    s.filterSpans = false;
    ASSERT_TRUE(NavMeshBaker::Bake(TownBlock(), s, one, error)) << error;
    auto mesh = NavMesh::LoadMemory(one, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->tileCount(), 1);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({15, 0, 8}, 0.5f, kNavAllAreas, hit));
    EXPECT_EQ(hit.area, kCrossing);
    EXPECT_TRUE(mesh->SamplePosition({37.5f, 0, 39.5f}, 0.5f, kNavAllAreas, hit)) << "the far corner";
}

namespace {
/// Where a way first passes the middle of the road (z = 8), or -1 when it does not.
float RoadCrossingX(const std::vector<Vec3>& corners) {
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        if ((a.z - 8) * (b.z - 8) <= 0 && a.z != b.z) return a.x + (b.x - a.x) * (8 - a.z) / (b.z - a.z);
    }
    return -1;
}
} // namespace

TEST(NavAreaCost, DearGroundIsWalkedRoundForPathsAndTheCrowd) {
    NavWorld w;
    const std::vector<NavArea> anywhere{kRoad, kSidewalk, kCrossing};
    const Vec3 from{3, kKerb, 2}, to{22, kKerb, 30};
    std::vector<Vec3> corners;
    // At cost 1 everywhere the way cuts straight over the road, west of the crossing (x 13..17).
    ASSERT_EQ(w.nav.CalculatePath(from, to, corners, NavAreaMask(anywhere)), NavPathStatus::Complete);
    EXPECT_LT(RoadCrossingX(corners), 12.5f);
    // Road made dear: the way goes over the crossing instead, for queries and for agents.
    EXPECT_TRUE(w.nav.SetAreaCost(kRoad, 20));
    EXPECT_EQ(w.nav.areaCost(kRoad), 20);
    ASSERT_EQ(w.nav.CalculatePath(from, to, corners, NavAreaMask(anywhere)), NavPathStatus::Complete);
    const float x = RoadCrossingX(corners);
    EXPECT_GT(x, 12.5f);
    EXPECT_LT(x, 17.5f);
    NavMeshAgent* a = w.Spawn("Walker", from, anywhere);
    a->SetDestination(to);
    float crossedAt = -1;
    Vec3 last = from;
    ASSERT_TRUE(w.RunUntilArrived({a}, 40, [&] {
        const Vec3 now = a->transform().position();
        if (crossedAt < 0 && (last.z - 8) * (now.z - 8) <= 0 && last.z != now.z) crossedAt = now.x;
        last = now;
    }));
    EXPECT_GT(crossedAt, 12.0f);
    EXPECT_LT(crossedAt, 18.0f);
    // Costs below 1, not finite, or for no walkable area are refused and change nothing.
    for (auto [area, cost] : {std::pair{kRoad, 0.5f},
                              {kRoad, std::numeric_limits<float>::quiet_NaN()},
                              {kRoad, std::numeric_limits<float>::infinity()},
                              {0, 2.0f},
                              {16, 2.0f},
                              {-1, 2.0f}})
        EXPECT_FALSE(w.nav.SetAreaCost(area, cost)) << area << " " << cost;
    EXPECT_EQ(w.nav.areaCost(kRoad), 20);
}
