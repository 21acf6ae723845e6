// The recorded shot behind the kill replay: bounded, spaced, blended between samples.
#include "game/weapon/ShotTrack.h"

#include <gtest/gtest.h>

using game::ShotTrack;
using engine::Vec3;

namespace {
ShotTrack::Pose At(float x) {
    return {Vec3(x, 0, 0), engine::math::Identity()};
}
} // namespace

TEST(ShotTrack, KeepsItsSpacingAndItsBound) {
    ShotTrack t;
    t.SetParts({ShotTrack::Look{}}, {At(0)});
    EXPECT_TRUE(t.Sample(0, At(0), {At(0)}));
    EXPECT_FALSE(t.Sample(0.001f, At(1), {At(1)})) << "closer than the spacing";
    EXPECT_FALSE(t.Sample(1.0f, At(1), {})) << "a sample without every part";
    // A forced sample takes the place of the close one before it (the first stays).
    EXPECT_TRUE(t.Sample(0.1f, At(10), {At(10)}));
    EXPECT_TRUE(t.Sample(0.105f, At(11), {At(11)}, true));
    EXPECT_EQ(t.samples(), 2);
    EXPECT_FLOAT_EQ(t.length(), 0.105f);
    EXPECT_FALSE(t.Sample(0.05f, At(5), {At(5)}, true)) << "never back in time";
    int taken = t.samples();
    for (int i = 1; i < 1000; ++i)
        taken += t.Sample(0.105f + i * ShotTrack::kSpacing, At(float(i)), {At(float(i))}) ? 1 : 0;
    EXPECT_EQ(taken, ShotTrack::kMaxSamples);
    EXPECT_TRUE(t.full());
    EXPECT_LE(t.bytes(), size_t(ShotTrack::kMaxSamples) * (sizeof(float) + 2 * sizeof(ShotTrack::Pose)));
    std::vector<ShotTrack::Look> many(ShotTrack::kMaxParts + 5);
    t.SetParts(many, {});
    EXPECT_EQ(int(t.parts.size()), ShotTrack::kMaxParts);
}

TEST(ShotTrack, BlendsBetweenSamplesAndHoldsAtTheEnds) {
    ShotTrack t;
    t.Sample(0, At(0), {});
    t.Sample(0.5f, At(10), {});
    t.Sample(1.0f, At(30), {});
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 5}, {0.75f, 20}, {1.0f, 30}, {7, 30}};
    for (auto [time, x] : cases)
        EXPECT_NEAR(t.BulletAt(time).position.x, x, 1e-4f) << time;
    // A target named late stands where it was first seen in every earlier sample.
    t.SetParts({ShotTrack::Look{}}, {At(3)});
    t.Sample(1.5f, At(40), {At(4)});
    EXPECT_NEAR(t.PartAt(0, 0.2f).position.x, 3, 1e-4f);
    EXPECT_NEAR(t.PartAt(0, 1.25f).position.x, 3.5f, 1e-4f);
    EXPECT_EQ(t.PartAt(1, 1.0f).position, Vec3(0)) << "no such part";
}
