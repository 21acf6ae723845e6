// The accessibility options as a player sees them, drawn headless in the shipped scenes: the HUD,
// the menu's and the pause panel's options at the largest text size, a subtitle at the bottom of
// the screen, and the target marker in each palette. With SNIPER_SCREENSHOT_DIR set the pictures
// are also written there (docs/screenshots holds the committed ones; tools/shots/pngstrip.py makes
// the palettes' strip).
#include "RenderHarness.h"
#include "GameServices.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/MarkerPalettes.h"
#include "game/level/Subtitles.h"
#include "game/level/TargetMarker.h"
#include "game/weapon/BallisticReadout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Size {
    friend void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }
    int w, h;
    const char* suffix; ///< file name suffix of the screenshots
    float shotFactor;   ///< screenshot size as a share of the screen
};

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    /// Pixels inside `r` (screen pixels, origin bottom-left) that `match`.
    template <class F> int Count(const engine::UiRect& r, F match) const {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(height, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(width, int(r.x + r.w)); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += match(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

class AccessibilityRender : public testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (const char* dir = std::getenv("SNIPER_SCREENSHOT_DIR")) m_shots = dir;
    }

    /// Plays `steps` in `scene` with `prefs` and the screen of this size, and draws the frame at
    /// `seconds`, the last one (only that frame is drawn, as headless runs do). With a screenshot
    /// folder, writes it as `shot` + the size's suffix.
    bool Play(const std::string& scene, const std::string& prefs, const std::string& steps, double seconds,
              const std::string& shot) {
        m_runner.reset();
        m_engine.reset();
        const sniper::ServiceOptions options = rendertest::DrawingOptions(GetParam().w, GetParam().h);
        std::string error;
        m_engine = sniper::MakeGameEngine(options, error);
        EXPECT_TRUE(m_engine) << error;
        if (!m_engine) return false;
        m_render = m_engine->GetSystem<engine::RenderSystem>();
        if (!m_render || !m_render->hasContext()) return false;
        m_runner = std::make_unique<engine::ScenarioRunner>(*m_engine, options.assetFolder);
        sniper::WireScenarioVerbs(*m_runner);
        engine::Value doc, result;
        const std::string at = std::to_string(seconds);
        const std::string json = R"({"scene": ")" + scene + R"(", "prefs": {)" + prefs +
                                 R"(}, "seed": 5, "fps": 30, "duration": )" + std::to_string(seconds + 0.01) +
                                 R"(, "steps": [)" + steps + (steps.empty() ? "" : ", ") + R"({"at": )" + at +
                                 R"(, "screenshot": "frame.png"}]})";
        EXPECT_TRUE(engine::ParseJson(json, doc, error)) << error;
        EXPECT_TRUE(m_runner->Parse(doc, error)) << error;
        EXPECT_EQ(m_runner->Run(result, error), 0) << error;
        const engine::Value::Record& r = result.AsRecord();
        if (const engine::Value* errors = r.Find("errors")) {
            EXPECT_EQ(engine::WriteJson(*errors, -1), "[]") << "every step ran";
        }
        EXPECT_TRUE(m_render->ReadPixels(m_picture.rgba, m_picture.width, m_picture.height));
        if (!m_shots.empty() && !shot.empty())
            m_render->Capture(m_shots + "/" + shot + GetParam().suffix + ".png", GetParam().shotFactor);
        return true;
    }

    std::string m_shots;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::ScenarioRunner> m_runner;
    engine::RenderSystem* m_render = nullptr;
    Picture m_picture;
};

const std::string kMission = R"("Controls": 1, "Senstivity": 0.3, "CurrentLevel": 1, "LevelCompleted": 9, "Graphics": 2)";
const std::string kMenu =
    R"("FirstTime": 1, "PlayerName": "Viktor", "PrivacyAccepted": 1, "Training": 1, "LevelCompleted": 3)";
const std::string kMenuOptions = R"({"at": 0.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Modes/Play"}},
    {"at": 0.9, "press": "Button", "on": {"path": "MenuCanvas/Panels/MissionPanel/Settings"}},
    {"at": 1.3, "press": "Button", "on": {"path": "MenuCanvas/Panels/SettingsPanel/Frame/Options"}})";
const std::string kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

bool Whiteish(uint8_t r, uint8_t g, uint8_t b) {
    return r > 200 && g > 200 && b > 200;
}

TEST_P(AccessibilityRender, TheHudAndTheMenuAtTheLargestText) {
    if (!Play("Kestrova 1", kMission + R"(, "OptTextSize": 2)", "", 1.9, "hud-statement-largest-text"))
        GTEST_SKIP() << "no headless GL on this machine";
    // The statement's text is drawn larger than at its own size (it has the room).
    auto* statement = m_engine->Find("Canvas/Panels/Statement/Frame");
    ASSERT_NE(statement, nullptr);
    ASSERT_TRUE(statement->activeInHierarchy());
    ASSERT_TRUE(Play("Kestrova 1", kMission + R"(, "OptTextSize": 2)", kClose, 2.5, "hud-largest-text"));
    ASSERT_TRUE(Play("Menu", kMenu + R"(, "OptTextSize": 2)", kMenuOptions, 1.6, "menu-options-largest-text"));
    auto* options = m_engine->Find("MenuCanvas/Panels/SettingsPanel/Options");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->activeInHierarchy());
    // The same page on the pause panel, during play.
    ASSERT_TRUE(Play("Kestrova 1", kMission + R"(, "OptTextSize": 2)", kClose + R"(,
        {"at": 2.0, "call": "CanvasControls.PauseFuntion"},
        {"at": 2.3, "press": "Button", "on": {"path": "Canvas/Panels/Pause/Frame/Buttons/Options"}})",
                     2.6, "pause-options-largest-text"));
    auto* pauseOptions = m_engine->Find("Canvas/Panels/Pause/Options");
    ASSERT_NE(pauseOptions, nullptr);
    EXPECT_TRUE(pauseOptions->activeInHierarchy());
}

TEST_P(AccessibilityRender, ASubtitleAtTheBottomOfTheScreen) {
    // The first kill alarms the crowd; the screams are captioned.
    if (!Play("Kestrova 1", kMission + R"(, "OptSubtitles": 1, "OptTextSize": 1)",
              kClose + R"(, {"at": 2.0, "call": "LevelManager.TargetEliminated"})", 3.2, "subtitles"))
        GTEST_SKIP() << "no headless GL on this machine";
    game::Subtitles* subtitles = m_engine->FindObjectOfType<game::Subtitles>();
    ASSERT_NE(subtitles, nullptr);
    EXPECT_EQ(subtitles->Showing(), std::vector<std::string>{"[Screaming]"});
    ASSERT_TRUE(subtitles->Box && subtitles->Box->activeInHierarchy());
    const engine::UiRect box = subtitles->Label->screenRect();
    EXPECT_LT(box.y + box.h, GetParam().h * 0.4f) << "low on the screen, under the view's centre";
    EXPECT_GT(m_picture.Count(box, Whiteish), 100) << "the caption's letters are drawn";

    // Through the scope with the readout on, the caption sits above the readout's boxes.
    ASSERT_TRUE(Play("Kestrova 1", kMission + R"(, "OptSubtitles": 1, "OptTextSize": 1, "OptReadout": 1)",
                     kClose + R"(, {"at": 1.8, "slide": "CanvasControls.m_ZoomSlider", "value": 20},
                                   {"at": 2.0, "call": "LevelManager.TargetEliminated"})",
                     3.2, "subtitles-readout"));
    subtitles = m_engine->FindObjectOfType<game::Subtitles>();
    auto* readout = m_engine->FindObjectOfType<game::BallisticReadout>();
    ASSERT_TRUE(subtitles && readout && readout->Panel && readout->Panel->activeInHierarchy());
    ASSERT_TRUE(subtitles->Box && subtitles->Box->activeInHierarchy());
    const engine::UiRect caption = subtitles->Box->GetComponent<engine::Image>()->screenRect();
    for (const engine::Image* part : readout->Panel->GetComponentsInChildren<engine::Image>()) {
        const engine::UiRect r = part->screenRect();
        EXPECT_GE(caption.y, r.y + r.h) << "the caption clears the readout's " << part->gameObject().name();
    }
    EXPECT_GT(m_picture.Count(subtitles->Label->screenRect(), Whiteish), 100) << "the caption's letters are drawn";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AccessibilityRender,
                         testing::Values(Size{1280, 720, "", 1.0f}, Size{2400, 1080, "-phone", 0.6f}),
                         [](const auto& param) { return std::to_string(param.param.w) + "x" + std::to_string(param.param.h); });

class MarkerPaletteRender : public AccessibilityRender {};

TEST_P(MarkerPaletteRender, TheMarkerIsDrawnInEachPalette) {
    for (int palette = 0; palette < 4; ++palette) {
        SCOPED_TRACE("palette " + std::to_string(palette));
        const std::string steps = kClose + R"(, {"at": 3.4, "aim": {"path": "Missions/Mission 2/Targets/Target 1"}, "part": "Spine"})";
        if (!Play("Kestrova 1", kMission + R"(, "OptMarkerPalette": )" + std::to_string(palette), steps, 3.6,
                  "marker-palette-" + std::to_string(palette)))
            GTEST_SKIP() << "no headless GL on this machine";
        auto* marker = m_engine->FindObjectOfType<game::TargetMarker>();
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->img);
        const engine::UiRect r = marker->img->screenRect();
        // The fill's colour: the standard arrow's red, else the palette's tint.
        const engine::Color fill = palette == 0 ? engine::Color{0.92f, 0.03f, 0.02f, 1}
                                                : game::MarkerLookFor(game::MarkerPalette(palette)).tint;
        const int filled = m_picture.Count(r, [&](uint8_t cr, uint8_t cg, uint8_t cb) {
            return std::abs(cr - fill.r * 255) < 40 && std::abs(cg - fill.g * 255) < 40 && std::abs(cb - fill.b * 255) < 40;
        });
        EXPECT_GT(filled, int(r.w * r.h * 0.06f)) << "the marker's fill in its colour at " << r.x << ", " << r.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, MarkerPaletteRender, testing::Values(Size{1280, 720, "", 1.0f}),
                         [](const auto&) { return std::string("1280x720"); });

} // namespace
