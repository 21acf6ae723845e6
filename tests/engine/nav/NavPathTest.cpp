#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(hit.area, NavArea::Crossing);
    EXPECT_TRUE(mesh->SamplePosition({37.5f, 0, 39.5f}, 0.5f, kNavAllAreas, hit)) << "the far corner";
}
