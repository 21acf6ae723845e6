#include "AnimFixture.h"

#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace animtest;

namespace {

/// Plays a clip the way the rifle's bolt state does: Play() every frame, then the threshold check.
class ThresholdWatcher : public Component {
    ENGINE_COMPONENT(ThresholdWatcher)
public:
    std::string clipName = "Bolt";
    float threshold = 0.9f;
    bool replay = true; ///< call Play() every frame before checking
    int64_t crossedFrame = -1;
    double seenValue = 0;

protected:
    void Update() override {
        auto* anim = gameObject().GetComponent<Animation>();
        if (crossedFrame >= 0 || !anim) return;
        if (replay) anim->Play(clipName);
        AnimationState* s = anim->GetState(clipName);
        if (s && s->normalizedTime() > threshold) {
            crossedFrame = Time::frameCount();
            seenValue = s->normalizedTime();
        }
    }
};
ENGINE_DEFINE_COMPONENT(ThresholdWatcher, Component) {}

struct PlayerFixture : AnimFixture {
    GameObject* rifle = engine.CreateGameObject("Rifle");
    Animation* anim = rifle->AddComponent<Animation>();
    ThresholdWatcher* watcher = nullptr;
    PlayerFixture() { Frames(1); }
    /// Frames counted from the first one after the clip starts.
    int64_t Start(float length, float threshold, bool replay, WrapMode wrap = WrapMode::Once) {
        anim->AddClip(HoldX("Bolt", 0, length, wrap));
        watcher = rifle->AddComponent<ThresholdWatcher>();
        watcher->threshold = threshold;
        watcher->replay = replay;
        anim->Play("Bolt");
        return Time::frameCount();
    }
};

} // namespace

TEST(AnimationNormalisedTime, ThresholdsAreSeenAtTheExpectedFrame) {
    // The clip starts before frame 1; the watcher reads it in frame k's per-frame calls, after k - 1
    // advances, so it sees (k - 1) × dt / length.
    struct Case {
        float length;
        float threshold;
        double fps;
        int64_t frame; ///< frames after the start at which the watcher first sees the threshold passed
    };
    const Case cases[] = {
        {1.2f, 0.5f, 50, 32},  // 31 advances × 0.02 / 1.2 = 0.517 (30 give exactly 0.5, not above)
        {1.2f, 0.9f, 60, 66},  // 65 / 72 = 0.903
        {1.2f, 0.35f, 60, 27}, // 26 / 72 = 0.361
        {0.8f, 0.9f, 60, 45},  // 44 / 48 = 0.917
        {0.5f, 0.75f, 30, 13}, // 12 / 15 = 0.8
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        int64_t start = f.Start(c.length, c.threshold, true);
        f.Frames(int(c.fps * c.length) + 5, 1.0 / c.fps);
        EXPECT_EQ(f.watcher->crossedFrame - start, c.frame) << c.length << " s, threshold " << c.threshold;
    }
}

TEST(AnimationNormalisedTime, AOnceClipReportsItsEndForOneFrameThenStops) {
    // At 3 frames per second a 1 s bolt clip jumps from 0.67 to past its end in one advance: the
    // check made every frame must still see it, even while Play() is called again each frame.
    {
        PlayerFixture f;
        f.Start(1.0f, 0.9f, true);
        AnimationState* s = f.anim->GetState("Bolt");
        f.Frames(3, 1.0 / 3.0); // advances to 1/3, 2/3, 1.0
        EXPECT_GE(s->normalizedTime(), 1.0 - 1e-6);
        EXPECT_TRUE(f.anim->IsPlaying("Bolt")) << "still playing until the next advance";
        f.Frames(1, 1.0 / 3.0);
        EXPECT_GE(f.watcher->crossedFrame, 0) << "the frame after the end saw normalised time > 0.9";
        EXPECT_GE(f.watcher->seenValue, 1.0 - 1e-6);
        EXPECT_FALSE(f.anim->IsPlaying("Bolt"));
        EXPECT_FALSE(f.anim->isPlaying());
        EXPECT_EQ(s->normalizedTime(), 0.0) << "a stopped clip is rewound";
    }
    // A clamped clip plays on past 1 and keeps its last pose; a looping one counts its rounds.
    PlayerFixture c;
    c.Start(1.0f, 1.5f, false, WrapMode::ClampForever);
    c.Frames(8, 0.25);
    EXPECT_TRUE(c.anim->IsPlaying("Bolt"));
    EXPECT_NEAR(c.anim->GetState("Bolt")->normalizedTime(), 2.0, 1e-6);
    EXPECT_GE(c.watcher->crossedFrame, 0);
}

TEST(AnimationPlayback, PlayKeepsARunningClipStopRewindsUnknownNamesAreRefused) {
    PlayerFixture f;
    f.anim->AddClip(HoldX("Idle", 0, 2.0f));
    f.anim->AddClip(HoldX("Shoot", 1, 0.5f, WrapMode::Once));
    ASSERT_TRUE(f.anim->Play("Idle"));
    f.Frames(6, 0.1);
    EXPECT_TRUE(f.anim->Play("Idle"));
    EXPECT_NEAR(f.anim->GetState("Idle")->time(), 0.6, 1e-5) << "Play on a playing clip does not restart it";
    EXPECT_TRUE(f.anim->Play("Shoot"));
    EXPECT_FALSE(f.anim->IsPlaying("Idle")) << "Play stops the others";
    EXPECT_EQ(f.anim->GetState("Idle")->time(), 0.0);
    f.Frames(1, 0.1);
    EXPECT_NEAR(f.rifle->transform().localPosition().x, 1.0f, 1e-6);
    f.anim->Stop();
    EXPECT_FALSE(f.anim->isPlaying());
    f.Frames(1, 0.1);
    EXPECT_NEAR(f.rifle->transform().localPosition().x, 1.0f, 1e-6) << "a stop keeps the last pose";

    EXPECT_FALSE(f.anim->Play("Missing"));
    f.anim->CrossFade("Missing", 0.3f);
    EXPECT_FALSE(f.anim->isPlaying()) << "unknown clips change nothing";
    f.anim->clip = "";
    EXPECT_FALSE(f.anim->Play()) << "no default clip";

    // A queued clip waits for the one-shot to finish.
    f.anim->Play("Shoot");
    f.anim->PlayQueued("Idle");
    f.Frames(5, 0.1); // Shoot ends at 0.5 s
    EXPECT_FALSE(f.anim->IsPlaying("Idle"));
    f.Frames(1, 0.1);
    EXPECT_TRUE(f.anim->IsPlaying("Idle"));
    EXPECT_FALSE(f.anim->IsPlaying("Shoot"));
}

TEST(AnimationCrossFade, WeightsRampLinearlyAndTheFadedClipsStop) {
    PlayerFixture f;
    f.anim->AddClip(HoldX("Idle", 0, 1.0f));
    f.anim->AddClip(HoldX("Reload", 10, 3.0f, WrapMode::Once));
    f.anim->AddClip(HoldX("Aim", 0, 1.0f));
    f.anim->Play("Idle");
    f.anim->Blend("Aim", 0.5f, 0); // a second clip blended in by weight
    f.Frames(2, 0.1);
    f.anim->CrossFade("Reload", 0.5f);
    for (int i = 1; i <= 5; ++i) {
        f.Frames(1, 0.1);
        float w = 0.2f * float(i);
        EXPECT_NEAR(f.anim->GetState("Reload")->weight(), w, 1e-5) << "frame " << i;
        EXPECT_NEAR(f.anim->GetState("Idle")->weight(), 1 - w, 1e-5) << "frame " << i;
        EXPECT_NEAR(f.anim->GetState("Aim")->weight(), std::max(0.5f - w, 0.0f), 1e-5) << "frame " << i;
        // Posed by weight: Reload holds x at 10, the others at 0, normalised by the summed weight.
        float sum = w + (1 - w) + std::max(0.5f - w, 0.0f);
        EXPECT_NEAR(f.rifle->transform().localPosition().x, 10 * w / sum, 1e-4) << "frame " << i;
    }
    EXPECT_FALSE(f.anim->IsPlaying("Idle")) << "faded out to 0: stopped";
    EXPECT_FALSE(f.anim->IsPlaying("Aim"));
    EXPECT_EQ(f.anim->GetState("Idle")->time(), 0.0);
    EXPECT_TRUE(f.anim->IsPlaying("Reload"));
    EXPECT_NEAR(f.rifle->transform().localPosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(f.anim->GetState("Reload")->normalizedTime(), 0.5 / 3.0, 1e-5) << "a new clip starts at 0";
}

TEST(AnimationTimeScale, ZeroFreezesPlayback) {
    PlayerFixture f;
    f.anim->AddClip(HoldX("Idle", 0, 1.0f));
    f.anim->Play("Idle");
    f.Frames(3, 0.1);
    Time::SetTimeScale(0);
    f.Frames(10, 0.1);
    EXPECT_NEAR(f.anim->GetState("Idle")->time(), 0.3, 1e-5);
    Time::SetTimeScale(0.5f);
    f.Frames(2, 0.1);
    EXPECT_NEAR(f.anim->GetState("Idle")->time(), 0.4, 1e-5) << "scaled time";
}

TEST(AnimationFields, LibraryClipsNamedInSceneDataPlayAtStart) {
    AnimFixture f;
    AnimationLibrary::RegisterClip(HoldX("GunIdle", 4, 1.0f));
    GameObject* gun = f.engine.CreateGameObject("Gun");
    auto* anim = gun->AddComponent<Animation>(); // wakes at once, before the fields below are set
    const FieldList& fields = Animation::StaticType().Fields();
    std::string error;
    ASSERT_TRUE(
        fields.Find("clips")->set(anim, Value(Value::List{Value("GunIdle"), Value("NotThere")}), error));
    ASSERT_TRUE(fields.Find("clip")->set(anim, Value("GunIdle"), error));
    f.Frames(1);
    EXPECT_EQ(anim->GetClipCount(), 1) << "the unknown name is logged and skipped";
    EXPECT_TRUE(anim->IsPlaying("GunIdle"));
    EXPECT_NEAR(gun->transform().localPosition().x, 4.0f, 1e-6);

    // Disabled players are not advanced; a destroyed one leaves the system.
    anim->SetEnabled(false);
    double t = anim->GetState("GunIdle")->time();
    f.Frames(2);
    EXPECT_EQ(anim->GetState("GunIdle")->time(), t);
    EXPECT_EQ(f.system->animationCount(), 0u);
    anim->SetEnabled(true);
    EXPECT_EQ(f.system->animationCount(), 1u);
    f.engine.Destroy(gun);
    f.Frames(1);
    EXPECT_EQ(f.system->animationCount(), 0u);
}
