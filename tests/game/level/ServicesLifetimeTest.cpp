// The game's services belong to the engine that installed them: nothing keeps one after its engine
// is gone. (Under AddressSanitizer a dangling service shows as a use after free.)
#include "GameServices.h"

#include "engine/core/Engine.h"
#include "engine/platform/Advertising.h"

#include <gtest/gtest.h>

TEST(ServicesLifetime, AdvertisingIsResolvedThroughTheEngineThatOwnsIt) {
    sniper::ServiceOptions options;
    options.render = false;
    options.sound = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    std::string error;
    const engine::Advertising* first = nullptr;
    {
        auto engine = sniper::MakeGameEngine(options, error);
        ASSERT_TRUE(engine) << error;
        auto* ads = engine->GetSystem<engine::LocalAdvertising>();
        ASSERT_TRUE(ads);
        EXPECT_EQ(&engine::Advertising::Get(), ads);
        engine::Advertising::Get().RequestBanner();
        EXPECT_TRUE(ads->IsBannerShown());
        first = ads;
    }
    // The engine is gone, and its service with it: what answers now is not the freed one.
    EXPECT_NE(&engine::Advertising::Get(), first);
    EXPECT_FALSE(engine::Advertising::Get().IsBannerShown());

    // A second engine answers with its own, fresh service.
    auto engine = sniper::MakeGameEngine(options, error);
    ASSERT_TRUE(engine) << error;
    EXPECT_EQ(&engine::Advertising::Get(), engine->GetSystem<engine::LocalAdvertising>());
    EXPECT_FALSE(engine::Advertising::Get().IsBannerShown());
}
