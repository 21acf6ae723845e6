// A data folder that cannot hold the saved state: said once in the log and once on screen, and
// play goes on without saving.
#include "GameServices.h"
#include "engine/app/GameStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
int NoticesOnScreen(engine::Engine& engine) {
    int found = 0;
    for (const engine::UiDrawCommand& c : engine.GetSystem<engine::UiSystem>()->OverlayList().commands)
        for (const engine::TextRun& run : c.runs)
            found += run.text == engine::GameStore::kNotice;
    return found;
}
} // namespace

TEST(StoreNotice, AnUnwritableDataFolderIsSaidOnceOnScreenAndInTheLog) {
    char pattern[] = "/tmp/sniper-notice-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::ofstream(folder + "/file") << "x";
    // The data folder would be inside a plain file: nothing can be made there, even as root.
    engine::AppPaths::SetDataFolder(folder + "/file/data");
    std::vector<std::string> lines;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int sink = engine::Log::AddSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });

    std::string error;
    std::unique_ptr<engine::KeyValueStore> store = engine::GameStore::OpenAndInstall(error);
    EXPECT_EQ(store, nullptr);
    std::unique_ptr<engine::KeyValueStore> again = engine::GameStore::OpenAndInstall(error);
    EXPECT_EQ(again, nullptr);
    // Play goes on: writes are dropped, said once.
    engine::PlayerPrefs::SetInt("TotalCash", 5);
    engine::PlayerPrefs::SetInt("TotalCash", 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCash"), 0);

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sniper::ServiceOptions options;
    options.render = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
    ASSERT_NE(engine, nullptr) << error;
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->Frame(1.0 / 60);
    EXPECT_EQ(NoticesOnScreen(*engine), 1);
    for (int i = 0; i < 60 * 7; ++i)
        engine->Frame(1.0 / 60);
    EXPECT_EQ(NoticesOnScreen(*engine), 0) << "the notice is short";
    engine::Log::RemoveSink(sink);

    int saved = 0, dropped = 0;
    for (const std::string& line : lines) {
        saved += line.find("progress cannot be saved") != std::string::npos;
        dropped += line.find("dropped the write") != std::string::npos;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dropped, 1);
    engine::AppPaths::SetDataFolder("");
    std::filesystem::remove_all(folder);
}
