// The advertising stand-in: banner, interstitial and rewarded video as the game sees them.
#include "engine/platform/Advertising.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The engine gets one scene that loads at once, so that Frame has something to run. `engine` must
// stay declared above `ads`, because members are initialised in that order and the reference comes
// from it.
struct AdsWorld {
    Engine engine;
    LocalAdvertising& ads = engine.AddSystem<LocalAdvertising>();
    AdsWorld() {
        engine.SetSceneList({{"Level", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
    // Time passes in frames of a tenth of a second. Adding 0.5 rounds instead of cutting off, so
    // 3.5 s gives 35 frames even if the product lands just below a whole number.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 10 + 0.5); ++i)
            engine.Frame(0.1);
    }
};
} // namespace

TEST(LocalAdvertising, BannerAndInterstitial) {
    AdsWorld w;
    EXPECT_FALSE(w.ads.IsBannerShown());
    w.ads.RequestBanner();
    EXPECT_TRUE(w.ads.IsBannerShown());
    w.ads.HideBanner();
    EXPECT_FALSE(w.ads.IsBannerShown());

    w.ads.ShowInterstitial(); // nothing ready: nothing shown
    EXPECT_FALSE(w.ads.IsInterstitialShowing());
    w.ads.SetInterstitialReady(true);
    // Without refill nothing becomes ready again by itself, which the two later not-ready checks
    // rely on.
    w.ads.SetRefill(false);
    w.ads.ShowInterstitial();
    EXPECT_TRUE(w.ads.IsInterstitialShowing());
    EXPECT_FALSE(w.ads.IsInterstitialReady()) << "not ready while one is up, nor after without refill";
    UiDrawList list;
    w.ads.AppendDrawCommands(list, 1280, 720);
    EXPECT_FALSE(list.commands.empty());
    // The middle of a 1280 by 720 screen must not count as a tap on the close control.
    EXPECT_FALSE(w.ads.HitsClose(640, 360, 1280, 720));
    w.ads.CloseCard();
    EXPECT_FALSE(w.ads.IsInterstitialShowing());
    EXPECT_FALSE(w.ads.IsInterstitialReady());
    // The first show had nothing ready, so only the second one counts.
    EXPECT_EQ(w.ads.interstitialsShown(), 1);
}

TEST(LocalAdvertising, RewardedVideoCompletesOnceWatchedOrClosed) {
    struct Case {
        const char* what;
        double watch; // real seconds before anything else happens
        bool closeEarly;
        std::vector<bool> expect;
    } cases[] = {
        {"watched to the end", 3.5, false, {true}},
        {"closed before the end", 1.0, true, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w;
        w.ads.SetRewardedReady(true);
        // The length lies between the two watch times: 3.5 s runs past it, 1.0 s does not.
        w.ads.SetRewardedSeconds(3.0f);
        std::vector<bool> calls;
        w.ads.ShowRewardedVideo([&](bool watched) { calls.push_back(watched); });
        EXPECT_TRUE(w.ads.IsRewardedVideoShowing());
        w.Seconds(c.watch);
        if (c.closeEarly) w.ads.CloseCard();
        // Five more seconds outlast the video, so a second completion would appear as an extra
        // entry in `calls`.
        w.Seconds(5);
        EXPECT_EQ(calls, c.expect);
        EXPECT_FALSE(w.ads.IsRewardedVideoShowing());
    }
    AdsWorld w; // nothing ready: the completion says so at once
    std::vector<bool> calls;
    w.ads.ShowRewardedVideo([&](bool watched) { calls.push_back(watched); });
    // The braces make a list holding one false, not an empty one.
    EXPECT_EQ(calls, std::vector<bool>{false});
}
