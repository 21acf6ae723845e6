// A run over a copy of the assets reads that copy and nothing else: every file the asset reader
// opens while the menu and a mission load and play lies inside the copy, and the mission's
// navigation mesh, its area table, the clips, the fonts and the pictures are among them.
#include "GameServices.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/SdlFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(AssetRoot, ACopyOfTheAssetsIsTheOnlyFolderRead) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const fs::path copy = fs::temp_directory_path() / ("asset_root_copy_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy(SNIPER_SOURCE_DIR "/assets", copy / "assets", fs::copy_options::recursive);
    const std::string root = (copy / "assets").string();

    std::set<std::string> opened;
    engine::SdlFile::SetOpenObserver([&](const std::string& path) { opened.insert(path); });
    {
        sniper::ServiceOptions options;
        options.sound = false;
        options.assetFolder = root;
        std::string error;
        auto engine = sniper::MakeGameEngine(options, error);
        ASSERT_TRUE(engine) << error;
        // Fonts and pictures are read where something is drawn: with a headless GL context.
        auto* render = engine->GetSystem<engine::RenderSystem>();
        const bool draws = render && render->hasContext();
        for (const char* scene : {"Menu", "Kestrova 1"}) {
            const int index = engine->FindSceneIndex(scene);
            ASSERT_GE(index, 0) << scene;
            ASSERT_TRUE(engine->LoadSceneNow(index)) << scene;
            for (int i = 0; i < 30; ++i)
                engine->Frame(1.0 / 30);
        }
        std::vector<std::string> wanted = {"asset-index.txt", "scenes.json", "scenes/menu.json", "scenes/missions.json",
                                           "nav/town.nav", "nav/areas.json", "animations/people.json"};
        if (draws) {
            wanted.push_back("fonts/DejaVuSans.ttf");
            wanted.push_back("fonts/DejaVuSans-Bold.ttf");
            wanted.push_back("pictures/mission_card_1.png");
        }
        for (const std::string& name : wanted)
            EXPECT_TRUE(opened.count(root + "/" + name)) << name << " was not read from the copy";
    }
    engine::SdlFile::SetOpenObserver(nullptr);
    for (const std::string& path : opened)
        EXPECT_EQ(path.rfind(root + "/", 0), 0u) << path << " lies outside the copy";
    fs::remove_all(copy);
}

} // namespace
