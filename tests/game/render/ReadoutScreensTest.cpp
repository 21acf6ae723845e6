// The scope's ballistic readout drawn headless on the training range, the right-hand layout on a
// desktop's screen and the left-hand one on a wide phone's: with the option on the readout's boxes
// and marks are drawn, and the picture differs from the one with the option off nowhere else. With
// SNIPER_SCREENSHOT_DIR set the pictures with the readout are kept there (how docs/screenshots is
// made).
#include "RenderHarness.h"
#include "GameServices.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/weapon/BallisticReadout.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Compares one pixel's red, green and blue and leaves alpha out. Here y counts from the
    // bottom, as in the UI rects, while the rows are stored from the top: at 1280x720, x 0 and y 0
    // read row 719, byte 719 x 1280 x 4 = 3681280. Both pictures must have the same size and x, y
    // must lie inside it, as nothing is checked here.
    bool Same(const Picture& o, int x, int y) const {
        const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4; // rows are top-down
        return rgba[i] == o.rgba[i] && rgba[i + 1] == o.rgba[i + 1] && rgba[i + 2] == o.rgba[i + 2];
    }
};

// Asks stb for four channels whatever the file holds, so the buffer is w x h x 4 bytes. A file
// that cannot be read gives an empty rgba.
Picture Load(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* img = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!img) return p;
    p.rgba.assign(img, img + size_t(p.w) * size_t(p.h) * 4);
    stbi_image_free(img);
    return p;
}

// One run's outcome. It stays empty when there is no GL context, which the test reads as a reason
// to skip.
struct Drawn {
    Picture picture;
    std::vector<engine::UiRect> readout; ///< the readout's drawn parts, screen pixels
    bool shown = false;
};

class ReadoutScreens : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ReadoutScreens, DrawTheReadoutAndNothingElse) {
    // Plain names, not a structured binding: the lambda below captures them, which clang before 16
    // refuses.
    const int width = GetParam().first;
    const int height = GetParam().second;
    // The width picks the layout too: 1280 sets "Controls" to 1 and moves m_ZoomSlider, the other
    // size sets 0 and moves m_ZoomSlider2.
    const bool right = width == 1280;
    const char* keep = std::getenv("SNIPER_SCREENSHOT_DIR");
    const std::string temp = (std::filesystem::temp_directory_path() / "sniper-readout-screens").string();
    std::filesystem::create_directories(temp);
    // Plays the whole scenario on an engine of its own. Seed, frame rate and steps are the same
    // for both calls, so OptReadout is the one setting that can make the pictures differ. The
    // lambda returns a value, which rules out ASSERT macros inside it; hence the EXPECTs and early
    // returns.
    auto draw = [&](bool on) {
        Drawn d;
        const sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
        std::string error;
        std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
        EXPECT_NE(engine, nullptr) << error;
        if (!engine) return d;
        auto* render = engine->GetSystem<engine::RenderSystem>();
        if (!render || !render->hasContext()) return d;
        const std::string name =
            std::string("readout-scope") + (right ? "" : "-" + std::to_string(width)) + ".png";
        // Only the picture with the readout goes to the kept folder; its counterpart goes to the
        // temporary one, as "off-readout-scope.png" at 1280 wide.
        const std::string file = (on && keep ? std::string(keep) : temp) + "/" + (on ? "" : "off-") + name;
        engine::ScenarioRunner runner(*engine, options.assetFolder);
        sniper::WireScenarioVerbs(runner);
        // The best scope, zoomed all the way in on the farthest dummy's head in the range's wind.
        const std::string doc =
            std::string(
                R"({"scene": "Training", "seed": 5, "fps": 30, "duration": 4.7, "prefs": {"Controls": )") +
            (right ? "1" : "0") + R"(, "Senstivity": 0.3, "Graphics": 2, "SniperZoom": 3, "OptReadout": )" +
            (on ? "1" : "0") + R"(}, "steps": [
              {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
              {"at": 2.0, "slide": "CanvasControls.)" +
            (right ? "m_ZoomSlider" : "m_ZoomSlider2") + R"(", "value": 5},
              {"at": 4.5, "aim": {"path": "Targets/Dummy 7"}, "part": "Head"},
              {"at": 4.6, "screenshot": ")" +
            file + R"("}]})";
        engine::Value parsed, result;
        EXPECT_TRUE(engine::ParseJson(doc, parsed, error)) << error;
        EXPECT_TRUE(runner.Parse(parsed, error)) << error;
        EXPECT_EQ(runner.Run(result, error), engine::ScenarioRunner::kRan) << error;
        EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("errors"), -1), "[]");
        d.picture = Load(file);
        // The parts are measured after the run has ended at 4.7 seconds, some three frames after
        // the screenshot at 4.6, so they fit the picture as long as the readout holds still.
        if (auto* readout = engine->FindObjectOfType<game::BallisticReadout>()) {
            d.shown = readout->shown;
            // Marks that are unset or hidden are left out. The rect of a hidden mark would excuse
            // changes in a place where nothing of the readout is drawn.
            for (engine::GameObject* part :
                 {readout->Panel.Get(), readout->HoldMark ? &readout->HoldMark->gameObject() : nullptr,
                  readout->DropMark ? &readout->DropMark->gameObject() : nullptr,
                  readout->DriftMark ? &readout->DriftMark->gameObject() : nullptr})
                if (part && part->activeInHierarchy())
                    if (auto* rt = part->GetComponent<engine::RectTransform>())
                        d.readout.push_back(rt->rect());
        }
        return d;
    };
    Drawn on = draw(true);
    // An empty picture without a failed check means that there was no context. If a check did
    // fail, the test goes on and stops at the width below.
    if (on.picture.rgba.empty() && !testing::Test::HasFailure())
        GTEST_SKIP() << "no headless GL on this machine";
    Drawn off = draw(false);
    // The loop below indexes both pictures by width and height, so a picture that is missing or of
    // another width must end the test here.
    ASSERT_EQ(on.picture.w, width);
    ASSERT_EQ(off.picture.w, width);
    EXPECT_TRUE(on.shown);
    EXPECT_FALSE(off.shown);
    ASSERT_GE(on.readout.size(), 2u) << "the boxes and the hold mark";

    // Each rect is widened by 2 pixels, so soft edges count as part of the readout: a part at x
    // 100, 50 wide, takes in 98 to 152.
    auto inReadout = [&](int x, int y) {
        for (const engine::UiRect& r : on.readout)
            if (float(x) >= r.x - 2 && float(x) <= r.x + r.w + 2 && float(y) >= r.y - 2 &&
                float(y) <= r.y + r.h + 2)
                return true;
        return false;
    };
    size_t inside = 0, changedInside = 0, changedOutside = 0;
    // y runs from the bottom, the direction in which both inReadout and Same take it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool same = on.picture.Same(off.picture, x, y);
            if (inReadout(x, y)) {
                ++inside;
                changedInside += !same;
            } else {
                changedOutside += !same;
            }
        }
    // More than a third of the covered pixels must change: of 9000, at least 3001. Outside, a
    // single changed pixel fails the test.
    EXPECT_GT(changedInside, inside / 3) << "the readout is not drawn";
    EXPECT_EQ(changedOutside, 0u) << "the readout changes the picture outside its own parts";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadoutScreens,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& size) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "1280x720" with an x.
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

} // namespace
