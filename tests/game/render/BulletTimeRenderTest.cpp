// Bullet time drawn as the player sees it: mission 1's head shot on the courier, framed by the
// preset that stands beside the shot and watches him, at a desktop's and a phone's size. The lower
// part of the picture is the street he stands on (asphalt, sidewalk, people), not the pale haze
// of a sky seen from under the ground. With SNIPER_SCREENSHOT_DIR set the pictures are kept there.
#include "RenderHarness.h"
#include "GameServices.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonValue.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class BulletTimeRender : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BulletTimeRender, MissionOnesShotShowsTheStreet) {
    const auto [width, height] = GetParam();
    const std::string folder = rendertest::PictureFolder("sniper-bullet-time");
    const sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
    std::string error;
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
    ASSERT_NE(engine, nullptr) << error;
    auto* render = engine->GetSystem<engine::RenderSystem>();
    if (!render || !render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
    const std::string file = folder + "/bullet-time-mission-1" + (width == 1280 ? "" : "-" + std::to_string(width)) + ".png";
    engine::ScenarioRunner runner(*engine, options.assetFolder);
    sniper::WireScenarioVerbs(runner);
    const std::string doc = R"({"scene": "Kestrova 1", "fps": 30, "seed": 5, "duration": 2.65,
        "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": 0, "Graphics": 2},
        "steps": [
          {"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false, "on": {"path": "ActionCamera"}},
          {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": 1, "on": {"path": "ActionCamera"}},
          {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
          {"at": 2, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Head"},
          {"at": 2, "press": "CanvasControls.m_shootButton"},
          {"at": 2.6, "read": "KR_ActionCamera.MainCamera.enabled", "as": "taken"},
          {"at": 2.6, "screenshot": ")" + file + R"("}]})";
    engine::Value parsed, result;
    ASSERT_TRUE(engine::ParseJson(doc, parsed, error)) << error;
    ASSERT_TRUE(runner.Parse(parsed, error)) << error;
    ASSERT_EQ(runner.Run(result, error), engine::ScenarioRunner::kRan) << error;
    EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("errors"), -1), "[]");
    EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("readings"), -1),
              R"({"taken":{"KR_ActionCamera.MainCamera.enabled":true}})")
        << "the action camera has the view";

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(rgba, w, h));
    ASSERT_EQ(size_t(w) * size_t(h) * 4, rgba.size());
    // The bottom quarter (rows from the bottom up): mostly the darker greys of the street, where the
    // vanished world showed a pale haze brighter than any of them.
    size_t street = 0, total = 0;
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w; x += 4) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const int brightness = (p[0] + p[1] + p[2]) / 3;
            ++total;
            if (brightness < 170) ++street;
        }
    EXPECT_GT(street * 10, total * 7) << street << " of " << total << " pixels of the street; see " << file;
}

/// Frames of bullet time and of the replay in four missions: the rooftop's courier (1), the crane's
/// hacker at the cafe (8), the runner after the collapse (13) and the boss on Market Road (16).
/// Each is drawn through the follow preset; tools/shots/town_strips.py lays them out in strips.
TEST_P(BulletTimeRender, FramesOfFourMissionsShowTheTown) {
    const auto [width, height] = GetParam();
    const std::string folder = rendertest::PictureFolder("sniper-bullet-time");
    const sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
    struct Mission {
        int number;
        double shot;
        std::string aim;
    } missions[] = {
        {1, 2.0, R"({"path": "Missions/Mission 1/Targets/Target 1"})"},
        {8, 2.0, R"({"path": "Missions/Mission 8/Targets/Target 1"})"},
        {13, 12.0, R"({"type": "PedistrinSystem", "where": {"m_PersonType": "Target", "Died": false}})"},
        {16, 2.0, R"({"path": "Missions/Mission 16/Targets/Target 1"})"},
    };
    for (const Mission& m : missions) {
        SCOPED_TRACE("mission " + std::to_string(m.number));
        std::string error;
        std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(engine, nullptr) << error;
        auto* render = engine->GetSystem<engine::RenderSystem>();
        if (!render || !render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
        const std::string stem = folder + "/town-bullet-time-" + std::to_string(m.number) +
                                 (width == 1280 ? "" : "-" + std::to_string(width));
        engine::ScenarioRunner runner(*engine, options.assetFolder);
        sniper::WireScenarioVerbs(runner);
        auto at = [&](double t) { return std::to_string(m.shot + t); };
        // Small frames: five to a row in the strips.
        const std::string size = width == 1280 ? "0.4" : "0.25";
        const std::string doc = R"({"scene": "Kestrova 1", "fps": 30, "seed": 5, "duration": )" + at(14) + R"(,
            "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" + std::to_string(m.number - 1) + R"(, "Graphics": 2},
            "steps": [
              {"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false, "on": {"path": "ActionCamera"}},
              {"at": 1.0, "set": "LevelManager.ActionCamera.active", "value": true},
              {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
              {"at": )" + at(0) + R"(, "aim": )" + m.aim + R"(, "part": "Head"},
              {"at": )" + at(0) + R"(, "press": "CanvasControls.m_shootButton"},
              {"at": )" + at(0.5) + R"(, "screenshot": ")" + stem + R"(-a.png", "size": )" + size + R"(},
              {"at": )" + at(2.0) + R"(, "screenshot": ")" + stem + R"(-b.png", "size": )" + size + R"(},
              {"at": )" + at(4.0) + R"(, "screenshot": ")" + stem + R"(-c.png", "size": )" + size + R"(},
              {"at": )" + at(10.5) + R"(, "call": "CanvasControls.ActiveSpecificPanel", "args": [3]},
              {"at": )" + at(10.5) + R"(, "call": "KillReplay.Play"},
              {"at": )" + at(11.3) + R"(, "screenshot": ")" + stem + R"(-d.png", "size": )" + size + R"(},
              {"at": )" + at(12.6) + R"(, "screenshot": ")" + stem + R"(-e.png", "size": )" + size + R"(},
              {"at": )" + at(11.3) + R"(, "read": "KillReplay.playing", "as": "replay"}]})";
        engine::Value parsed, result;
        ASSERT_TRUE(engine::ParseJson(doc, parsed, error)) << error;
        ASSERT_TRUE(runner.Parse(parsed, error)) << error;
        ASSERT_EQ(runner.Run(result, error), engine::ScenarioRunner::kRan) << error;
        EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("errors"), -1), "[]");
        EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("readings"), -1), R"({"replay":{"KillReplay.playing":true}})");
        for (const char* frame : {"a", "b", "c", "d", "e"}) {
            std::error_code ec;
            const std::string file = stem + "-" + frame + ".png";
            ASSERT_TRUE(std::filesystem::exists(file, ec)) << file;
            EXPECT_GT(std::filesystem::file_size(file, ec), 5000u) << file << ": a picture with something in it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BulletTimeRender,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

} // namespace
