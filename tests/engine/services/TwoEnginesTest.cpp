// Two engines, one after the other, in one process: what the first registers, installs or sets
// dies with it, and what is set up while no engine runs serves both.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/app/GameStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

std::unique_ptr<KeyValueStore> OpenStore(const std::string& folder) {
    std::string error;
    auto store = KeyValueStore::Open(folder + "/saved-state.db", "saved", error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

/// Fills the current engine's libraries, screen and saved state with one of everything.
void SetUpEverything(KeyValueStore& store) {
    ASSERT_TRUE(MeshLibrary::Register("crate", procedural::Cube()));
    ASSERT_TRUE(TextureLibrary::Register("rust", 1, 1, {150, 60, 20, 255}));
    MaterialLibrary::Register("Shiny", Material{});
    ASSERT_TRUE(AnimationLibrary::RegisterClip(AnimationClip("Wave", 1.0f)));
    Screen::SetSize(640, 480);
    PlayerPrefs::Install(&store);
    PlayerPrefs::SetInt("TotalCash", 5);
}

} // namespace

TEST(TwoEngines, WhatTheFirstSetsUpDiesWithIt) {
    char pattern[] = "/tmp/sniper-two-engines-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    {
        auto first = std::make_unique<Engine>();
        std::unique_ptr<KeyValueStore> store = OpenStore(folder);
        ASSERT_NE(store, nullptr);
        SetUpEverything(*store);
        EXPECT_NE(MeshLibrary::Find("crate"), nullptr);
        EXPECT_EQ(Screen::width(), 640);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5);
        // The session ends without taking its store away, and the store goes before the engine.
        store.reset();
        first.reset();
    }

    Engine second;
    EXPECT_EQ(MeshLibrary::Find("crate"), nullptr);
    EXPECT_EQ(TextureLibrary::Find("rust"), nullptr);
    EXPECT_EQ(MaterialLibrary::Find("Shiny"), nullptr);
    EXPECT_EQ(AnimationLibrary::FindClip("Wave"), nullptr);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Nothing reaches the first engine's store, which is gone.
    EXPECT_EQ(PlayerPrefs::Installed(), nullptr);
    PlayerPrefs::SetInt("TotalCash", 6);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
    // The built-in meshes and pictures are every engine's.
    EXPECT_NE(MeshLibrary::Find("cube"), nullptr);
    EXPECT_NE(TextureLibrary::Find("white"), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(TwoEngines, WhatIsSetUpOutsideEnginesServesEachUnderItsOwn) {
    ASSERT_FALSE(Engine::HasCurrent());
    ASSERT_TRUE(MeshLibrary::Register("barrel", procedural::Cylinder()));
    ASSERT_TRUE(AnimationLibrary::RegisterClip(AnimationClip("Sway", 2.0f)));
    const uint64_t shared = MeshLibrary::FindEntry("barrel")->revision;
    {
        Engine first;
        ASSERT_NE(MeshLibrary::Find("barrel"), nullptr);
        EXPECT_EQ(AnimationLibrary::FindClip("Sway")->length(), 2.0f);
        // The engine's own registration comes first, with a revision of its own (a renderer
        // uploads it afresh), and leaves the process's as it was.
        ASSERT_TRUE(MeshLibrary::Register("barrel", procedural::Capsule()));
        ASSERT_TRUE(AnimationLibrary::RegisterClip(AnimationClip("Sway", 3.0f)));
        EXPECT_NE(MeshLibrary::FindEntry("barrel")->revision, shared);
        EXPECT_EQ(AnimationLibrary::FindClip("Sway")->length(), 3.0f);
        const std::vector<std::string> names = MeshLibrary::Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "barrel"), 1);
    }
    {
        Engine second;
        EXPECT_EQ(MeshLibrary::FindEntry("barrel")->revision, shared);
        EXPECT_EQ(AnimationLibrary::FindClip("Sway")->length(), 2.0f);
    }
    AnimationLibrary::Clear();
    EXPECT_EQ(AnimationLibrary::FindClip("Sway"), nullptr);
}

TEST(TwoEngines, AStoreInstalledOutsideEnginesIsUsedUntilAnEngineHasItsOwn) {
    char pattern[] = "/tmp/sniper-two-engines-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::unique_ptr<KeyValueStore> outside = OpenStore(folder);
    ASSERT_NE(outside, nullptr);
    PlayerPrefs::Install(outside.get());
    {
        Engine first;
        PlayerPrefs::SetInt("Level", 3);
        EXPECT_EQ(outside->GetInt("Level"), 3);

        std::filesystem::create_directories(folder + "/own");
        std::unique_ptr<KeyValueStore> own = OpenStore(folder + "/own");
        ASSERT_NE(own, nullptr);
        PlayerPrefs::Install(own.get());
        PlayerPrefs::SetInt("Level", 4);
        EXPECT_EQ(own->GetInt("Level"), 4);
        EXPECT_EQ(outside->GetInt("Level"), 3);
        // Taking the engine's store away leaves the one from outside.
        PlayerPrefs::Install(nullptr);
        EXPECT_EQ(PlayerPrefs::Installed(), outside.get());
    }
    PlayerPrefs::Install(nullptr);
    EXPECT_EQ(PlayerPrefs::Installed(), nullptr);
    std::filesystem::remove_all(folder);
}
