#include "SpecialActorsFixture.h"

#include "game/actors/PlayerPositioner.h"

#include <set>

using engine::Vec3;

namespace {

struct Rooftops {
    engine::GameObject* player;
    std::vector<engine::GameObject*> points;
    game::PlayerPositioner* positioner;
};

/// A player and `count` inactive vantage points, point i at (10 i, 20, 0) facing 30 i degrees.
Rooftops Build(specialtest::SpecialFixture& f, int count) {
    Rooftops r;
    r.player = f.Object("Player", Vec3(0, 1, -50));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* p = f.Object(("Vantage" + std::to_string(i)).c_str(), Vec3(10.0f * i, 20, 0));
        p->transform().SetLocalEulerAngles({5, 30.0f * i, 0});
        p->SetActive(false);
        r.points.push_back(p);
    }
    r.positioner = f.Object("Positioner")->AddComponent<game::PlayerPositioner>();
    r.positioner->PlayerObject = r.player;
    for (auto* p : r.points)
        r.positioner->Postions.emplace_back(p);
    return r;
}

int PointHoldingPlayer(const Rooftops& r) {
    for (size_t i = 0; i < r.points.size(); ++i)
        if (engine::math::Distance(r.player->transform().position(), r.points[i]->transform().position()) < 1e-4f)
            return int(i);
    return -1;
}

} // namespace

// At start the player lands on one of the first four points, standing and facing as it does; that
// point is switched on and the rest are left alone. A fifth point is never chosen.
TEST(PlayerPositioner, StartPutsThePlayerOnOneOfTheFirstFourVantagePoints) {
    std::set<int> chosen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        specialtest::SpecialFixture f;
        engine::Random::Seed(seed);
        Rooftops r = Build(f, 5);
        f.Frames(1);
        const int at = PointHoldingPlayer(r);
        ASSERT_GE(at, 0) << seed;
        ASSERT_LT(at, 4) << seed;
        chosen.insert(at);
        EXPECT_LT(engine::math::Angle(r.player->transform().localRotation(), r.points[size_t(at)]->transform().localRotation()),
                  0.01f);
        for (size_t i = 0; i < r.points.size(); ++i)
            EXPECT_EQ(r.points[i]->activeSelf(), int(i) == at) << seed << " point " << i;
    }
    EXPECT_EQ(chosen.size(), 4u);
}

TEST(PlayerPositioner, ApplyEffectMovesThePlayerAndWorkOnChoosesAgain) {
    specialtest::SpecialFixture f;
    Rooftops r = Build(f, 4);
    f.Frames(1);
    r.positioner->ApplyEffect(2);
    EXPECT_EQ(PointHoldingPlayer(r), 2);
    EXPECT_TRUE(r.points[2]->activeSelf());
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(r.positioner->CallMethod("WorkOn"));
        seen.insert(PointHoldingPlayer(r));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// Scene data with fewer than four points (or a hole in the list) must not reach past it: the
// choice is refused with a log line and the player stays where he is.
TEST(PlayerPositioner, AChoiceBeyondTheListIsRefusedAndLogged) {
    specialtest::SpecialFixture f;
    specialtest::LogCatcher log;
    Rooftops r = Build(f, 2);
    r.positioner->Postions.emplace_back(nullptr);
    f.Frames(1); // start chooses among four of which only two exist
    const Vec3 was = r.player->transform().position();
    for (int num : {-1, 2, 3, 4}) {
        r.positioner->ApplyEffect(num);
        EXPECT_EQ(r.player->transform().position(), was) << num;
    }
    EXPECT_TRUE(log.Has("no vantage point 3"));
    EXPECT_TRUE(log.Has("no vantage point 2"));
}
