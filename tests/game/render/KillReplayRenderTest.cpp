// The replay of the last kill drawn headless at a desktop's and a phone's size: mission 1's courier
// shot, the complete panel with its Replay button, then frames of the replay through the action
// camera. Each picture is checked for content; with SNIPER_SCREENSHOT_DIR set they are also kept
// there (how docs/screenshots is made).
#include "RenderHarness.h"
#include "GameServices.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The parameter is the screen's width and height in pixels.
class KillReplayRender : public testing::TestWithParam<std::pair<int, int>> {};

// The shot is fired at 4 s and the panel pictured at 13 s. Replay is pressed at 13.2 s, so the
// next two pictures, at 13.8 and 15.6 s, fall 0.6 and 2.4 s into the replay.
TEST_P(KillReplayRender, ThePanelAndTheReplayAreDrawn) {
    const auto [width, height] = GetParam();
    const std::string folder = rendertest::PictureFolder("sniper-kill-replay");
    const sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
    std::string error;
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
    ASSERT_NE(engine, nullptr) << error;
    auto* render = engine->GetSystem<engine::RenderSystem>();
    // Whether there is a GL context shows only once the engine has been built, so the skip comes
    // after it; an engine that fails to build is still a failure.
    if (!render || !render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
    // Keeps the sizes from overwriting each other in a shared folder: 1280 gives
    // kill-replay-panel.png, 2400 gives kill-replay-panel-2400.png.
    const std::string suffix = width == 1280 ? "" : "-" + std::to_string(width);
    // The order matters: the steps below refer to these by index, 0 for the panel, 1 for the
    // flight and 2 for the hit.
    const std::vector<std::string> files = {folder + "/kill-replay-panel" + suffix + ".png",
                                            folder + "/kill-replay-flight" + suffix + ".png",
                                            folder + "/kill-replay-hit" + suffix + ".png"};
    engine::ScenarioRunner runner(*engine, options.assetFolder);
    // The game's own verbs are added before the steps are parsed and run.
    sniper::WireScenarioVerbs(runner);
    // The follow preset films the shot; the replay is played from the panel's button.
    const std::string doc = R"({"scene": "Kestrova 1", "fps": 30, "seed": 5,
        "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": 0, "Graphics": 2},
        "steps": [
          {"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false, "on": {"path": "ActionCamera"}},
          {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
          {"at": 4, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Head"},
          {"at": 4, "press": "CanvasControls.m_shootButton"},
          {"at": 13, "screenshot": ")" + files[0] + R"("},
          {"at": 13.2, "press": "Button", "on": {"path": "Canvas/Panels/Complete/Frame/Replay"}},
          {"at": 13.8, "screenshot": ")" + files[1] + R"("},
          {"at": 13.8, "read": "KillReplay.playing", "as": "flight"},
          {"at": 15.6, "screenshot": ")" + files[2] + R"("},
          {"at": 15.6, "read": "KillReplay.playing", "as": "hit"}]})";
    engine::Value parsed, result;
    ASSERT_TRUE(engine::ParseJson(doc, parsed, error)) << error;
    ASSERT_TRUE(runner.Parse(parsed, error)) << error;
    ASSERT_EQ(runner.Run(result, error), engine::ScenarioRunner::kRan) << error;
    // A step that fails is listed here, so this is checked besides Run's return value.
    EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("errors"), -1), "[]");
    const std::string readings = engine::WriteJson(*result.AsRecord().Find("readings"), -1);
    // Both reads are taken at the same moments as the replay's pictures, which proves that these
    // show the replay and not the panel after it has ended.
    EXPECT_EQ(readings, R"({"flight":{"KillReplay.playing":true},"hit":{"KillReplay.playing":true}})");
    for (const std::string& file : files) {
        std::error_code ec;
        // Existence has to be asserted first: for a missing file file_size returns the largest
        // possible value along with the error code, and that would pass the size check below.
        ASSERT_TRUE(std::filesystem::exists(file, ec)) << file;
        // PNG packs a blank or single-coloured frame into very few bytes, so a large file means
        // varied content.
        EXPECT_GT(std::filesystem::file_size(file, ec), 20000u) << file << ": a picture with something in it";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KillReplayRender,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& size) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // x between the numbers, as in 2400x1080.
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

} // namespace
