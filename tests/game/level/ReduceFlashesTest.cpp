// "Reduce flashes": the rifle's muzzle flash as the game ships it never shows, and an explosion's
// fireball and light come up softer; with the option off both are as they always were.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "game/level/FlashSoftener.h"
#include "game/state/GameOptions.h"
#include "tests/game/state/RecordingStore.h"

#include "GameServices.h"

#include <gtest/gtest.h>

namespace {

struct Stage {
    game::testing::RecordingStore store;
    engine::Engine engine;
    engine::SceneLoader loader{SNIPER_SOURCE_DIR "/assets"};
    explicit Stage(bool reduce) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        sniper::RegisterEngineTypes();
        game::GameOptions::Set(game::Option::ReduceFlashes, reduce ? 1 : 0);
        engine.SetSceneList({{"Stage", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
};

/// What the player would see of an effect in the frame it appears: light given and particles drawn.
struct Seen {
    float light = 0;
    size_t particles = 0;
    float brightest = 0; ///< of the particles' colours at birth, r + g + b
};

Seen Look(engine::GameObject& root) {
    Seen s;
    for (auto* l : root.GetComponentsInChildren<engine::Light>())
        if (l->isActiveAndEnabled()) s.light += l->intensity;
    for (auto* p : root.GetComponentsInChildren<engine::ParticleEffect>())
        if (p->isActiveAndEnabled()) {
            s.particles += p->particleCount();
            s.brightest = std::max(s.brightest, (p->startColor.r + p->startColor.g + p->startColor.b) * p->startColor.a);
        }
    return s;
}

} // namespace

TEST(ReduceFlashes, TheShippedMuzzleFlashShowsNothingWhenOn) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce flashes on" : "off");
        Stage s(reduce);
        std::string error;
        engine::GameObject* flash = s.loader.LoadTemplate("templates/muzzle_flash.json", error);
        ASSERT_TRUE(flash) << error;
        engine::GameObject* shot = engine::Instantiate(*flash);
        ASSERT_TRUE(shot);
        const Seen seen = Look(*shot);
        if (reduce) {
            EXPECT_EQ(seen.light, 0);
            EXPECT_EQ(seen.particles, 0u);
        } else {
            EXPECT_GT(seen.light, 3.0f);
            EXPECT_GT(seen.particles, 0u);
        }
        s.engine.Frame(1.0 / 60); // and it stays dark while it lives
        if (reduce) {
            EXPECT_EQ(Look(*shot).light, 0);
        }
    }
}

TEST(ReduceFlashes, AnExplosionComesUpSofterWhenOn) {
    // A car's explosion as the scenes build it: a fireball and a flash of light, switched on when the
    // car is destroyed.
    Seen seen[2];
    for (bool reduce : {false, true}) {
        Stage s(reduce);
        engine::GameObject* e = s.engine.CreateGameObject("Explosion");
        e->SetActive(false);
        engine::GameObject* fire = s.engine.CreateGameObject("Fire");
        fire->transform().SetParent(&e->transform());
        auto* particles = fire->AddComponent<engine::ParticleEffect>();
        particles->burst = 40;
        particles->emissionRate = 30;
        particles->looping = true;
        particles->startColor = {1, 0.6f, 0.1f, 1};
        fire->AddComponent<game::FlashSoftener>();
        engine::GameObject* light = s.engine.CreateGameObject("Flash");
        light->transform().SetParent(&e->transform());
        light->AddComponent<engine::Light>()->intensity = 4;
        light->AddComponent<game::FlashSoftener>()->LightScale = 0.25f;
        e->SetActive(true);
        seen[reduce] = Look(*e);
    }
    EXPECT_FLOAT_EQ(seen[0].light, 4);
    EXPECT_EQ(seen[0].particles, 40u);
    EXPECT_FLOAT_EQ(seen[1].light, 1);
    EXPECT_EQ(seen[1].particles, 20u);
    EXPECT_LT(seen[1].brightest, 0.5f * seen[0].brightest);
}
