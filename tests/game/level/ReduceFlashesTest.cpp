// "Reduce flashes": the rifle's muzzle flash as the game ships it never shows, an explosion's
// fireball and light and an armed target's muzzle light come up softer; with the option off all are
// as they always were. (The game has no white flash on a hit: hits throw dust or blood.)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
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

namespace {

/// The first object called `name` in a scene document, or null.
const engine::Value* FindObject(const engine::Value& v, const std::string& name) {
    if (v.GetKind() == engine::Value::Kind::Record) {
        const engine::Value::Record& r = v.AsRecord();
        if (const engine::Value* n = r.Find("name"); n && n->GetKind() == engine::Value::Kind::Text && n->AsText() == name)
            return &v;
        for (const engine::Value& child : r.values)
            if (const engine::Value* found = FindObject(child, name)) return found;
    } else if (v.GetKind() == engine::Value::Kind::List) {
        for (const engine::Value& child : v.AsList())
            if (const engine::Value* found = FindObject(child, name)) return found;
    }
    return nullptr;
}

} // namespace

TEST(ReduceFlashes, AnArmedTargetsMuzzleLightFollowsTheOptionEachTimeItFires) {
    // The armed target's muzzle light as the missions ship it, switched on for each spell of fire;
    // the player changes the option on the pause panel between spells.
    engine::Value missions;
    std::string error;
    ASSERT_TRUE(engine::ReadJsonFile(SNIPER_SOURCE_DIR "/assets/scenes/missions.json", missions, error)) << error;
    const engine::Value* shipped = FindObject(missions, "GunFlash");
    ASSERT_NE(shipped, nullptr) << "the missions have an armed target";
    // Built by Set: in `Record{{"objects"}, {List{...}}}` clang reads the inner braces as a copy of
    // the list, not as a list of one list, and "objects" would hold the object itself.
    engine::Value::Record record;
    record.Set("objects", engine::Value(engine::Value::List{*shipped}));
    const engine::Value doc(record);

    Stage s(false);
    engine::Scene& scene = s.engine.activeScene();
    ASSERT_TRUE(s.loader.BuildScene(doc, "missions.json", scene, error)) << error;
    engine::GameObject* flash = scene.FindByPath("GunFlash");
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(flash->activeSelf());
    const struct {
        bool reduce;
        float light;
    } spells[] = {{false, 3.0f}, {true, 0.75f}, {true, 0.75f}, {false, 3.0f}, {true, 0.75f}};
    for (const auto& spell : spells) {
        game::GameOptions::Set(game::Option::ReduceFlashes, spell.reduce ? 1 : 0);
        flash->SetActive(true);
        EXPECT_FLOAT_EQ(Look(*flash).light, spell.light) << (spell.reduce ? "reduced" : "classic");
        flash->SetActive(false);
    }
}
