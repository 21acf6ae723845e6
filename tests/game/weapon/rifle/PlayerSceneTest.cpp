// The player rig as the play scenes carry it: the Player object of the mission scene, loaded with
// the real templates and rifle clips next to a bare HUD, then played through its keys.
#include "RecordingStore.h"

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/level/CanvasControls.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunAndSettings.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/RifleModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace game;

namespace {

// A set RIFLE_ASSETS wins over the source tree's assets folder, even when it is set to an empty
// string, since only null is tested.
std::string AssetFolder() {
    if (const char* custom = std::getenv("RIFLE_ASSETS")) return custom;
    return std::string(SNIPER_SOURCE_DIR) + "/assets";
}

// A file that cannot be opened gives an empty text and no error of its own, so the caller notices
// only when it parses the result.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys and values are parallel lists: the index of the first matching key picks the value. The
// pointer leads into the record's own list, so erasing or adding fields can leave it dangling.
engine::Value* FieldOf(engine::Value::Record& r, const std::string& key) {
    for (size_t i = 0; i < r.keys.size(); ++i)
        if (r.keys[i] == key) return &r.values[i];
    return nullptr;
}

/// Drops the bullet template from every rifle: the bullet's flight is not part of the rig.
void DropBullets(engine::Value& object) {
    engine::Value::Record& r = object.AsRecord();
    if (engine::Value* components = FieldOf(r, "components"))
        for (engine::Value& c : components->AsList()) {
            engine::Value::Record& fields = c.AsRecord();
            for (size_t i = 0; i < fields.keys.size(); ++i)
                if (fields.keys[i] == "Bullets") {
                    // Key and value go at the same index, or every later field of the component
                    // would be paired with the wrong value. The erase shifts the list under the
                    // loop, hence the break after one hit.
                    fields.keys.erase(fields.keys.begin() + long(i));
                    fields.values.erase(fields.values.begin() + long(i));
                    break;
                }
        }
    if (engine::Value* children = FieldOf(r, "children"))
        for (engine::Value& child : children->AsList())
            DropBullets(child);
}

/// The Player object of a scene file, with a bare Canvas for the loadout's HUD reference and a
/// floor to stand on.
engine::Value PlayerDocument(const std::string& sceneFile, std::string& error) {
    // Failure is reported through the error text, with an empty value returned beside it. Only the
    // scene's top-level objects are searched for the Player.
    engine::Value scene;
    if (!engine::ParseJson(ReadFile(sceneFile), scene, error)) return {};
    engine::Value::List objects;
    for (const engine::Value& o : scene.AsRecord().Find("objects")->AsList())
        if (o.AsRecord().Find("name")->AsText() == "Player") {
            objects.push_back(o);
            // The loop variable is const, so the bullets are stripped from the element just added
            // to the list.
            DropBullets(objects.back());
        }
    if (objects.empty()) {
        error = sceneFile + " has no Player";
        return {};
    }
    std::string extra;
    engine::Value stub;
    // The floor is 1 thick and centred at y = -0.5, which puts its top face at y = 0.
    ParseJson(R"([{"name": "Canvas", "components": [{"type": "CanvasControls"}], "children": [{"name": "Markers"}]},
                  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]}])",
              stub, extra);
    for (const engine::Value& o : stub.AsList())
        objects.push_back(o);
    engine::Value::Record doc;
    doc.Set("objects", engine::Value(std::move(objects)));
    return engine::Value(std::move(doc));
}

// Member order matters: the store is built before the engine and outlives it, and the input
// reference is taken from an engine that must already exist. Call Load once before Run or Player.
struct PlayerScene {
    game::testing::RecordingStore store;
    engine::Engine engine;
    engine::InputSystem& input;
    engine::SceneLoader loader{AssetFolder()};
    engine::Value document;

    PlayerScene() : input(engine.AddSystem<engine::InputSystem>()) {
        engine.AddSystem<engine::PhysicsSystem>();
        engine.AddSystem<engine::AnimationSystem>();
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterRifleTypes();
        CanvasControls::StaticType();
    }

    /// Loads the rig; false with the reason in `error`.
    bool Load(std::string& error) {
        // The animation library is shared by the whole process, so clips left by an earlier load
        // are cleared first.
        engine::AnimationLibrary::Clear();
        if (!engine::AnimationLibrary::LoadFile(AssetFolder() + "/animations/rifle_clips.json", error))
            return false;
        document = PlayerDocument(AssetFolder() + "/scenes/missions.json", error);
        // PlayerDocument signals failure only through this text, so the caller must pass in an
        // empty string.
        if (!error.empty()) return false;
        // The builder captures this and reads the document member when the scene is loaded, so
        // both must still be in place then.
        engine.SetSceneList({{"Rig", [this](engine::Scene& into, std::string& e) {
                                  return loader.BuildScene(document, "player rig", into, e);
                              }}});
        if (!engine.LoadSceneNow(0)) {
            error = "the rig does not load (see the log)";
            return false;
        }
        // The fixed step equals the frame length used by Run. 1/32 is exact in binary, so adding
        // up steps brings no rounding drift.
        engine::Time::SetFixedDeltaTime(1.0f / 32.0f);
        return true;
    }
    // Partial frames are cut off: 1.25 s gives 40 frames, while 0.1 s gives 3.2 and so runs 3.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 32); ++i)
            engine.Frame(1.0 / 32.0);
    }
    engine::GameObject& Player() { return *engine.Find("Player"); }
};

} // namespace

TEST(PlayerScene, RigLoadsAndPlaysTheSavedRifle) {
    PlayerScene s;
    // The saved choices go in before Load, so the loadout finds them when it starts: rifle 3 and
    // zoom 2 are expected back below as Guns[3] and Scope2.
    s.store.SetInt(SavedKeys::Sniper, 3);
    s.store.SetInt(SavedKeys::SniperZoom, 2);
    s.store.SetFloat(SavedKeys::Senstivity, 0.3f);
    std::string error;
    ASSERT_TRUE(s.Load(error)) << error;

    engine::GameObject& player = s.Player();
    auto* holder = player.GetComponent<GunHanddle>();
    auto* loadout = player.GetComponent<GunAndSettings>();
    auto* view = player.GetComponent<FPSController>();
    ASSERT_TRUE(holder && loadout && view && player.GetComponent<CharacterMotor>());
    ASSERT_EQ(holder->Guns.size(), 8u);
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(holder->FPScamera.Get(), main);
    ASSERT_TRUE(view->GunView);
    EXPECT_EQ(view->GunView->cullingMask, 1 << 8) << "the gun-view camera draws only the rifle layer";
    EXPECT_FALSE(main->SeesLayer(8));

    for (int i = 0; i < 8; ++i) {
        Gun& gun = *holder->Guns[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_GE(gun.ZoomFOVLists.size(), 5u);
        EXPECT_EQ(gun.gameObject().layer(), 8);
        EXPECT_TRUE(gun.Shell && gun.ShellSpawn && gun.MuzzleFX && gun.MuzzlePoint);
        EXPECT_GT(gun.ClipSize, 0);
    }

    s.Run(1.25);
    Gun* gun = loadout->m_CurrentGun.Get();
    ASSERT_EQ(gun, holder->Guns[3].Get());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(holder->Guns[size_t(i)]->gameObject().activeSelf(), i == 3) << i;
    engine::Transform* scope = gun->transform().Find("ScopeHolder/Scope2");
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->gameObject().activeInHierarchy());
    auto* anim = gun->gameObject().GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"})
        EXPECT_NE(anim->GetState(clip), nullptr) << clip;
    // With the floor's top at y = 0, a body that had dropped through it would be below this height
    // by now.
    EXPECT_GT(player.transform().position().y, 0.5f) << "the body stands on the floor";

    // F fires once, the bolt cycle chambers the next round.
    int clip = gun->Clip;
    // The key stays down for three frames, and its release is queued for the next Run. The shot
    // empties the chamber, so AmmoIn is 0 during the cooldown.
    s.input.QueueKey(engine::KeyCode::F, true);
    s.Run(0.1);
    s.input.QueueKey(engine::KeyCode::F, false);
    EXPECT_EQ(gun->gunState, game::Gun::kCooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
    // One second beyond the cooldown leaves room for the bolt cycle. The chambered round comes out
    // of the clip, so a clip lower by exactly one also shows that the held key fired a single
    // shot.
    s.Run(gun->CooldownTime + 1.0);
    EXPECT_EQ(gun->gunState, game::Gun::kReady);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, clip - 1);
}
