// The shot card's figures against the bullet's own flight: a round fired level on the range at a
// plate, at three ranges, with and without a crosswind.
#include "BallisticsFixture.h"

#include "game/actors/CarScript.h"
#include "game/weapon/KillReplay.h"
#include "game/weapon/ShotCard.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;

namespace {

/// The flown path, one point per physics step, and where it crosses the plane z = `face`.
struct Flown {
    std::vector<Vec3> points;
    bool crossed = false;
    Vec3 at{0};
    Vec3 velocity{0};
    float time = 0;
};

// Walks consecutive pairs of points and stops at the first pair that starts short of the face and
// ends on or past it; a path that does not get there leaves `crossed` false. `step` must be the
// interval between points, since time and velocity are both scaled by it.
void Cross(Flown& f, float face, float step) {
    for (size_t i = 1; i < f.points.size(); ++i) {
        const Vec3 a = f.points[i - 1], b = f.points[i];
        if (a.z < face && b.z >= face) {
            // The condition above makes the divisor positive. With a face at 60 and points at z =
            // 48 and 64, k is 12 / 16 = 0.75; if those are points 3 and 4, the time is 3.75 * 0.02
            // = 0.075 s.
            const float k = (face - a.z) / (b.z - a.z);
            f.at = a + (b - a) * k;
            f.velocity = (b - a) / step;
            f.time = (float(i - 1) + k) * step;
            f.crossed = true;
            return;
        }
    }
}

struct Range {
    ballistics::BallisticsFixture s;
    game::KillReplay* replay = nullptr;
    game::ShotCard* card = nullptr;

    Range() {
        replay = s.engine.CreateGameObject("KillReplay")->AddComponent<game::KillReplay>();
        replay->Tail = 0.1f;
        card = s.engine.CreateGameObject("ShotCard")->AddComponent<game::ShotCard>();
    }

    /// A plate 6 m square, `thick` deep, its face at z = `face`, that dies of one hit.
    engine::GameObject* Plate(float face, float thick = 0.5f, bool car = false) {
        engine::GameObject* root = s.engine.CreateGameObject("Plate");
        auto* dm = root->AddComponent<game::DamageManager>();
        dm->hp = 1;
        if (car) root->AddComponent<game::CarScript>();
        // The centre sits half the depth behind the face, so the near side is exactly at `face`:
        // 60 with a depth of 0.5 puts the centre at 60.25.
        auto* box = s.Box("Face", Vec3(0, 0, face + thick / 2), Vec3(6, 6, thick), &root->transform());
        box->gameObject().AddComponent<game::Hit_Body>();
        return root;
    }

    /// Fires a level round from (0, 1, 0) along +z with gravity under `wind`, recording its path.
    Flown Shoot(Vec3 wind, float face) {
        game::KR_Bullet* bullet = s.Fire(Vec3(0, 1, 0), Vec3(0, 0, 1), true);
        // Set between Fire and the first step, so the wind acts on the whole flight.
        bullet->WindSpeed = wind;
        // A handle, because the round can be destroyed while the loop runs: it then tests false,
        // where a raw pointer would dangle.
        engine::Handle<engine::GameObject> round(&bullet->gameObject());
        Flown f;
        f.points.push_back(Vec3(0, 1, 0));
        s.Steps(1); // the round starts
        // Cross takes point i to be i steps old: the muzzle is point 0 and the position after the
        // first step point 1. The cap of 200 steps ends the loop after 4 s if the round is still
        // there.
        for (int i = 0; i < 200 && round; ++i) {
            f.points.push_back(round->transform().position());
            s.Steps(1);
        }
        s.Steps(20); // the replay keeps the kill
        Cross(f, face, 0.02f);
        return f;
    }
};

} // namespace

TEST(ShotCard, FiguresMatchTheFlightAcrossRangesAndWinds) {
    struct Case {
        float range;
        Vec3 wind;
    };
    const Case cases[] = {
        {60, Vec3(0)}, {60, Vec3(4, 0, 0)},       //
        {200, Vec3(0)}, {200, Vec3(-2.5f, 0, 0)}, //
        {450, Vec3(0)}, {450, Vec3(3, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m, wind " << c.wind.x);
        Range r;
        r.Plate(c.range);
        const Flown f = r.Shoot(c.wind, c.range);
        ASSERT_TRUE(f.crossed);
        ASSERT_EQ(r.card->shotsRead, 1) << "the kill was read once";
        const Vec3 from(0, 1, 0);
        EXPECT_NEAR(r.card->drop, from.y - f.at.y, 0.01f);
        EXPECT_NEAR(r.card->drift, f.at.x - from.x, 0.01f);
        // The straight line from muzzle to crossing, so drop and drift make it slightly longer
        // than the plate's distance.
        EXPECT_NEAR(r.card->range, glm::length(f.at - from), 0.01f);
        EXPECT_NEAR(r.card->flightTime, f.time, 0.001f);
        EXPECT_NEAR(r.card->impactSpeed, glm::length(f.velocity), 0.1f);
        EXPECT_EQ(r.card->zone, "Body");
        // The figures themselves: a round that falls and is carried with the wind, not against it.
        EXPECT_GT(r.card->drop, 0.0f);
        // Up to 5 mm either way counts as no drift. In still air both comparisons must be false,
        // which holds the drift within that band; a wind of 4 needs the first true and the second
        // false.
        EXPECT_EQ(r.card->drift > 0.005f, c.wind.x > 0) << r.card->drift;
        EXPECT_EQ(r.card->drift < -0.005f, c.wind.x < 0) << r.card->drift;
        EXPECT_LT(r.card->impactSpeed, 790.0f * 1.01f);
    }
}

TEST(ShotCard, NamesTheZoneAndReadsOnlyKills) {
    {
        ballistics::BallisticsFixture s;
        auto* replay = s.engine.CreateGameObject("KillReplay")->AddComponent<game::KillReplay>();
        replay->Tail = 0.1f;
        auto* card = s.engine.CreateGameObject("ShotCard")->AddComponent<game::ShotCard>();
        ballistics::Dummy d = s.MakeDummy(Vec3(0, 0, 50));
        d.damage->hp = 1000;
        s.Fire(Vec3(0, 1.7f, 0), Vec3(0, 0, 1));
        s.Steps(40);
        EXPECT_EQ(card->shotsRead, 0) << "a shot that did not kill makes no card";
        EXPECT_TRUE(card->zone.empty());
        d.damage->hp = 1;
        s.Fire(Vec3(0, 1.7f, 0), Vec3(0, 0, 1));
        s.Steps(40);
        EXPECT_EQ(card->shotsRead, 1);
        EXPECT_EQ(card->zone, "Head");
        EXPECT_NEAR(card->drop, 0.0f, 0.01f) << "no gravity, no wind: on the line";
        EXPECT_NEAR(card->range, 50.0f - 0.15f, 0.05f) << "to the head's face";
    }
    {
        Range r;
        r.Plate(80, 0.5f, true);
        r.Shoot(Vec3(0), 80);
        EXPECT_EQ(r.card->zone, "Car");
    }
}

TEST(ShotCard, ATrackWithoutAHitHasNoFigures) {
    game::ShotTrack t;
    game::ShotFigures f;
    f.range = 7;
    EXPECT_FALSE(game::ShotCard::Measure(t, f));
    t.Sample(0, {Vec3(0), engine::math::Identity()}, {});
    // A sample alone gives a start but no hit, so Measure still refuses; the 7 set beforehand
    // shows that a refusal leaves the range as it was.
    EXPECT_FALSE(game::ShotCard::Measure(t, f));
    EXPECT_EQ(f.range, 7) << "untouched";
    // Measured from the sample at the origin: drop is 0 - (-1) = 1 and drift is 3 - 0 = 3.
    t.AddMark(game::ShotTrack::Event::TargetHited, 0.5f, -1, Vec3(3, -1, 100));
    ASSERT_TRUE(game::ShotCard::Measure(t, f));
    EXPECT_FLOAT_EQ(f.drop, 1.0f);
    EXPECT_FLOAT_EQ(f.drift, 3.0f);
}
