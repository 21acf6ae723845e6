// The shine and pulse effects on a small fixture: one object with an image.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/menu/GrowAndShrink.h"
#include "game/menu/ShiningItem.h"

#include <gtest/gtest.h>

namespace {
// Callers wrap their lambda in a std::function because a constructor's template argument cannot be
// written out. Effect is deduced from the function's parameter type, which a bare lambda would not
// allow.
struct EffectWorld {
    engine::Engine engine;
    engine::GameObject* object = nullptr;
    template <class Effect> explicit EffectWorld(std::function<void(Effect&)> setUp) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        // The loader captures this, so an EffectWorld must stay at its address while the engine
        // can still load the scene. It fills in object during LoadSceneNow below, which is why
        // tests can use it straight after construction.
        engine.SetSceneList({{"Effects", [this, setUp](engine::Scene& scene, std::string&) {
                                  object = scene.CreateObject("Button");
                                  object->AddComponent<engine::Image>();
                                  // The set-up runs before the first frame, so the bounds and
                                  // speeds a test picks are in place before any movement is
                                  // measured.
                                  setUp(*object->AddComponent<Effect>());
                                  return true;
                              }}});
        engine.LoadSceneNow(0);
    }
};
} // namespace

TEST(GrowAndShrink, GrowsAndShrinksToItsBoundsExactlyAtItsSpeed) {
    EffectWorld w(std::function<void(game::GrowAndShrink&)>([](game::GrowAndShrink&) {}));
    auto* pulse = w.object->GetComponent<game::GrowAndShrink>();
    double t = 0, reachedTop = -1, reachedBottom = -1;
    // The full course takes 125 seconds, so the limit of 130 lets it finish but still ends the
    // loop if the pulse gets stuck.
    while (t < 130 && reachedBottom < 0) {
        w.engine.Frame(0.1);
        t += 0.1;
        EXPECT_FLOAT_EQ(w.object->transform().localScale().x, pulse->currentRatio);
        // The comparison is exact on purpose: the ratio has to land on the bound itself, not just
        // come near it or step over it.
        if (reachedTop < 0 && pulse->currentRatio == 2.0f) reachedTop = t;
        if (reachedTop >= 0 && pulse->currentRatio == 0.5f) reachedBottom = t;
        ASSERT_LE(pulse->currentRatio, 2.0f);
        ASSERT_GE(pulse->currentRatio, 0.5f);
    }
    // 1.0 to 2.0 at 0.02 a second, then 2.0 to 0.5.
    EXPECT_NEAR(reachedTop, 50, 0.25);
    // The distance of 1.5 at 0.02 a second takes 75 seconds. The tolerance of 0.25 allows two and
    // a half frames of 0.1.
    EXPECT_NEAR(reachedBottom - reachedTop, 75, 0.25);
}

TEST(GrowAndShrink, StopsAfterTheCurrentGrowAndShrinkWhenToldTo) {
    EffectWorld w(std::function<void(game::GrowAndShrink&)>([](game::GrowAndShrink& g) {
        g.approachSpeed = 1;
        g.growthBound = 1.5f;
        g.shrinkBound = 0.8f;
    }));
    auto* pulse = w.object->GetComponent<game::GrowAndShrink>();
    for (int i = 0; i < 3; ++i) w.engine.Frame(0.1); // growing
    // The stop request comes at about 1.3, in the middle of the growth. What remains is 0.2 up to
    // 1.5 and 0.7 down to 0.8, about 0.9 seconds, well inside the 40 frames that follow.
    pulse->keepGoing = false;
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
        w.engine.Frame(0.1);
        grew = grew || pulse->currentRatio == 1.5f;
    }
    EXPECT_TRUE(grew) << "the grow phase finishes";
    EXPECT_FLOAT_EQ(pulse->currentRatio, 0.8f) << "and so does the shrink, then it stops";
    // Two more seconds would lift the ratio visibly off 0.8 if another growth had begun.
    for (int i = 0; i < 20; ++i) w.engine.Frame(0.1);
    EXPECT_FLOAT_EQ(pulse->currentRatio, 0.8f);
}

TEST(ShiningItem, SweepsTheBandFromMinToMaxThenHidesItForATenthOfASecond) {
    EffectWorld w(std::function<void(game::ShiningItem&)>([](game::ShiningItem& s) {
        s.Min = 0;
        s.Max = 1;
        s.shiningTime = 1;
    }));
    auto* image = w.object->GetComponent<engine::Image>();
    float highest = 0;
    double hiddenFor = 0, firstHidden = -1, shownAgain = -1, t = 0;
    // Sixty frames of 0.02 make 1.2 seconds: the one-second sweep, the 0.1 second gap and the
    // start of the second sweep.
    for (int i = 0; i < 60; ++i) {
        w.engine.Frame(0.02);
        t += 0.02;
        highest = std::max(highest, image->GetMaterialFloat("_TimeController"));
        // The band is hidden by setting its width to zero, so the width tells the two phases
        // apart.
        const bool hidden = image->GetMaterialFloat("_Width") == 0;
        if (hidden && firstHidden < 0) firstHidden = t;
        if (hidden) hiddenFor += 0.02;
        if (!hidden && firstHidden >= 0 && shownAgain < 0) shownAgain = t;
        if (firstHidden < 0) {
            EXPECT_FLOAT_EQ(image->GetMaterialFloat("_Width"), 0.2f);
        }
    }
    EXPECT_FLOAT_EQ(highest, 1.0f) << "the band reaches Max at the end of the sweep";
    EXPECT_NEAR(firstHidden, 1.0, 0.05) << "a one-second sweep";
    ASSERT_GT(shownAgain, 0) << "the next sweep starts";
    EXPECT_NEAR(shownAgain - firstHidden, 0.1, 0.03) << "after the band was hidden for 0.1 s";
    // Disabling the object ends the routines: nothing moves any more.
    w.object->SetActive(false);
    // The second sweep is under way here, so a routine that was still running would move this
    // value during the next 0.4 seconds.
    const float at = image->GetMaterialFloat("_TimeController");
    for (int i = 0; i < 20; ++i) w.engine.Frame(0.02);
    EXPECT_FLOAT_EQ(image->GetMaterialFloat("_TimeController"), at);
}
