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

INSTANTIATE_TEST_SUITE_P(Sizes, BulletTimeRender,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

} // namespace
