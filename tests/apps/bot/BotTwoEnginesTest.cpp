// The bot plays the same mission twice in one process, each time in an engine of its own: the
// second game sees only its own people (nothing of the first, whose objects are gone).
#include "GameServices.h"
#include "bot/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(BotTwoEngines, PlaysTheSameMissionAlikeInEachEngine) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string lines[2];
    for (std::string& line : lines) {
        sniper::ServiceOptions options;
        options.render = false;
        options.assetFolder = SNIPER_SOURCE_DIR "/assets";
        std::string error;
        std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(engine, nullptr) << error;
        sniper::bot::AutoplayOptions autoplay;
        autoplay.what = "1";
        ::testing::internal::CaptureStdout();
        const int code = sniper::bot::RunAutoplay(*engine, autoplay);
        line = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0) << line;
    }
    EXPECT_NE(lines[0].find("won in"), std::string::npos) << lines[0];
    // The same seed and the same input give the same game; only the wall time differs.
    auto played = [](const std::string& line) { return line.substr(0, line.find(" [")); };
    EXPECT_EQ(played(lines[1]), played(lines[0]));
}
