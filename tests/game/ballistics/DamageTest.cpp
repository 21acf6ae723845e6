// Hit zones and damage: the multipliers, the dead body, the training report and corpses.
#include "BallisticsFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ballistics;
using engine::Vec3;

TEST(Damage, ZoneDamageIsTheMultiplierTimesDamageTruncated) {
    struct Case {
        float mult;
        int damage, expected;
    } cases[] = {{1.0f, 10, 10},
                 {3.0f, 10, 30},
                 {2.5f, 10, 25},
                 {2.5f, 3, 7},
                 // Multipliers from scene data whose product leaves the int range stop at its ends.
                 {1e30f, 100, std::numeric_limits<int>::max()},
                 {-1e30f, 100, std::numeric_limits<int>::min()},
                 {std::numeric_limits<float>::infinity(), 0, 0},
                 {1e30f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const Case& c : cases)
        EXPECT_EQ(game::Hit_Body::ZoneDamage(c.mult, c.damage), c.expected) << c.mult;
}

namespace {
/// A range with a referee: a bullet at the head from 50 units, fired on the next frame.
struct Range : BallisticsFixture {
    game::LevelManager* referee;
    explicit Range(int scene = 1) : BallisticsFixture(scene) {
        referee = MakeReferee();
        Steps(1); // the referee starts
    }
    game::KR_Bullet* ShootAt(const Dummy& d, engine::GameObject* zone) {
        const Vec3 from = zone->transform().position() - Vec3(0, 0, 50);
        game::KR_Bullet* b = Fire(from, {0, 0, 1});
        Steps(6);
        (void)d;
        return b;
    }
};
} // namespace

TEST(Damage, HeadAndBodyZonesThroughABullet) {
    Range r;
    Dummy d = r.MakeDummy({0, 0, 60});
    r.ShootAt(d, d.body);
    EXPECT_EQ(d.damage->hp, 90);
    EXPECT_TRUE(d.damage->m_body);
    r.ShootAt(d, d.head);
    EXPECT_EQ(d.damage->hp, 60);
    EXPECT_FALSE(d.damage->m_head) << "a Hit_Head sets no flag";
    EXPECT_EQ(r.referee->HeadSshots, 0) << "and counts no head shot";
    EXPECT_NEAR(d.damage->distancedamage, 50.0f - 0.15f, 0.05f);
}

TEST(Damage, HitPointsStayInTheIntRangeWhateverTheMultiplier) {
    Range r;
    Dummy d = r.MakeDummy({0, 0, 60});
    struct Case {
        int hp, damage, expected;
    } cases[] = {{5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                 {1, std::numeric_limits<int>::max(), 1 - std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::max(), -10, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        d.damage->hp = c.hp;
        d.damage->ApplyDamage(c.damage, Vec3(0), 10.0f);
        EXPECT_EQ(d.damage->hp, c.expected) << c.hp << " - " << c.damage;
    }
}

TEST(Damage, ASecondHitOnTheDeadChangesNothingButAHeadShotStillCounts) {
    Range r;
    Dummy d = r.MakeDummy({0, 0, 60}, /*headNamedBody=*/true);
    d.damage->hp = 5;
    d.damage->DeathTime = 30; // stays in the scene to be hit again
    r.ShootAt(d, d.head);
    EXPECT_EQ(d.damage->hp, -5);
    EXPECT_EQ(r.referee->totalKilled, 1);
    EXPECT_EQ(r.referee->HeadSshots, 1);
    r.ShootAt(d, d.head);
    EXPECT_EQ(d.damage->hp, -5);
    EXPECT_EQ(r.referee->totalKilled, 1) << "reported once";
    EXPECT_EQ(r.referee->HeadSshots, 2) << "a dead head still counts";
}

TEST(Damage, TrainingReportsAtOnceAfterTheCorpseReplacedTheBodyAndOnlyOnce) {
    Range r;
    engine::GameObject* corpseTemplate = r.engine.templateStore().CreateObject("Corpse");
    r.engine.templateStore().CreateObject("Head", &corpseTemplate->transform());
    Dummy d = r.MakeDummy({0, 0, 60});
    d.head->transform().SetLocalEulerAngles({0, 40, 0});
    d.damage->deadbody = {nullptr, nullptr, corpseTemplate}; // the head zone's suffix is 2
    d.damage->hp = 20;
    // The body goes once its corpse stands in for it: keep what the checks compare with.
    const engine::Handle<engine::GameObject> body(d.root);
    const engine::Quat headRotation = d.head->transform().rotation();
    const engine::Vec3 headPosition = d.head->transform().position();
    // Straight down through head and body: one ray, two zones, one kill.
    r.Fire({0, 15, 60}, {0, -1, 0});
    r.Steps(1);
    EXPECT_EQ(r.referee->totalKilled, 1);
    EXPECT_EQ(r.referee->SpecificNumber, 4);
    EXPECT_TRUE(!body || !body->activeSelf()) << "the corpse replaced the body before the report";
    engine::GameObject* corpse = r.engine.Find("Corpse(Clone)");
    ASSERT_NE(corpse, nullptr);
    engine::Transform* bone = corpse->transform().Find("Head");
    ASSERT_NE(bone, nullptr);
    EXPECT_LT(engine::math::Angle(bone->rotation(), headRotation), 0.01f) << "bone by bone";
    EXPECT_LT(engine::math::Distance(bone->position(), headPosition), 1e-4f);
    r.Steps(3);
    EXPECT_EQ(r.referee->totalKilled, 1);
}

TEST(Damage, WithoutACorpseForTheSuffixALaterFrameReplacesTheBody) {
    Range r;
    engine::GameObject* corpseTemplate = r.engine.templateStore().CreateObject("Corpse");
    Dummy d = r.MakeDummy({0, 0, 60});
    d.damage->deadbody = {corpseTemplate}; // nothing at suffix 2
    d.damage->DeathTime = 30;
    d.damage->hp = 20;
    r.Fire({0, 1.7f, 10}, {0, 0, 1});
    r.Steps(1); // flight starts, nothing within the muzzle ray
    int frames = 0;
    while (d.damage->hp > 0 && frames < 10) {
        // A physics step only: the kill arrives, the per-frame update has not run yet.
        r.engine.Frame(0.02);
        ++frames;
    }
    ASSERT_LE(d.damage->hp, 0);
    EXPECT_EQ(r.referee->totalKilled, 1);
    // The per-frame update after the killing step replaced the body by the only corpse there is.
    EXPECT_FALSE(d.root->activeSelf());
    EXPECT_NE(r.engine.Find("Corpse(Clone)"), nullptr);
}

TEST(Damage, OutsideTrainingTheControllerHearsNothingFromTheBody) {
    for (int scene : {2, 3}) {
        Range r(scene);
        Dummy d = r.MakeDummy({0, 0, 60});
        d.damage->hp = 20;
        r.ShootAt(d, d.head);
        // Killed: its hit points are gone, or the body already made way for its corpse.
        EXPECT_TRUE(!d.damage || d.damage->hp <= 0);
        EXPECT_EQ(r.referee->totalKilled, 0) << scene;
    }
}
