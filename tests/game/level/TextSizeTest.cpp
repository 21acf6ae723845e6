// The player's text size on the play screens and the menu as the scenes ship them: at Large and
// Largest the labels are drawn bigger, and a label that fits its box at Normal still fits it, on
// a 16:9 and a wide phone screen.
#include "ScenarioHarness.h"

#include "engine/assets/SdlFile.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const kFont = SNIPER_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf";
const char* const kBoldFont = SNIPER_SOURCE_DIR "/assets/fonts/DejaVuSans-Bold.ttf";

bool LoadFont(engine::FontAtlas& font, const char* path) {
    std::string bytes, error;
    return engine::SdlFile::ReadAll(path, 1 << 24, bytes, error) && font.Load(bytes, path);
}

struct Drawn {
    std::string text;
    float asked = 0;  ///< the label's own size on this screen (Normal)
    float drawn = 0;  ///< the size it is drawn at
    bool fits = true; ///< every glyph inside its box
};

/// The text commands of the last frame of a session, with the size each is drawn at.
std::vector<Drawn> PlayAndMeasure(const std::string& scene, const std::string& prefs, const std::string& steps,
                                  int width, int height, const engine::FontAtlas fonts[2]) {
    const std::string json = R"({"scene": ")" + scene + R"(", "prefs": {)" + prefs +
                             R"(}, "fps": 20, "duration": 3, "steps": [)" + steps + "]}";
    gametest::Session session;
    auto engine = gametest::PlayKeeping(json, session, width, height);
    EXPECT_TRUE(engine) << session.error;
    if (!engine) return {};
    EXPECT_EQ(session.code, 0) << session.error;
    EXPECT_EQ(session.At("errors"), "[]") << "every step ran";
    std::vector<Drawn> out;
    std::vector<engine::GlyphQuad> glyphs;
    const engine::UiSystem* ui = engine->GetSystem<engine::UiSystem>();
    // The canvases' labels, and the rifle's zeroing label that the scope draws on the overlay (the
    // overlay's other labels, the stand-ins' screens, keep their own sizes).
    std::vector<const engine::UiDrawCommand*> commands;
    for (const engine::UiDrawCommand& c : ui->DrawList().commands)
        commands.push_back(&c);
    for (const engine::UiDrawCommand& c : ui->OverlayList().commands)
        if (!c.runs.empty() && c.runs[0].text.starts_with("H ")) commands.push_back(&c);
    const size_t canvasCommands = ui->DrawList().commands.size();
    for (size_t i = 0; i < commands.size(); ++i) {
        const engine::UiDrawCommand& c = *commands[i];
        if (c.kind != engine::UiDrawCommand::Kind::Text) continue;
        Drawn d;
        for (const engine::TextRun& r : c.runs)
            d.text += r.text;
        d.asked = i >= canvasCommands ? c.fontSize / ui->textScale() : c.minFontSize > 0 ? c.minFontSize : c.fontSize;
        d.drawn = engine::FittedFontSize(c, &fonts[0], &fonts[1]);
        glyphs.clear();
        engine::LayoutText(c, &fonts[0], &fonts[1], glyphs);
        for (const engine::GlyphQuad& g : glyphs) {
            // A glyph's ink may reach a little past its advance (a T's bar): a few hundredths of its size.
            const float slack = std::max(2.0f, 0.05f * d.drawn);
            if (g.rect.x < c.rect.x - slack || g.rect.x + g.rect.w > c.rect.x + c.rect.w + slack ||
                g.rect.y < c.rect.y - slack || g.rect.y + g.rect.h > c.rect.y + c.rect.h + slack)
                d.fits = false;
        }
        out.push_back(d);
    }
    return out;
}

struct Screen {
    std::string name, scene, prefs, steps;
};

} // namespace

TEST(TextSize, LabelsGrowAndStillFitTheirBoxes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FontAtlas fonts[2];
    ASSERT_TRUE(LoadFont(fonts[0], kFont));
    ASSERT_TRUE(LoadFont(fonts[1], kBoldFont));
    const std::string mission = R"("CurrentLevel": 4, "LevelCompleted": 9, "Controls": 1)";
    const std::string close = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";
    const std::string menu =
        R"("FirstTime": 1, "PlayerName": "Viktor", "PrivacyAccepted": 1, "Training": 1, "LevelCompleted": 3, "TotalCash": 12450)";
    const std::vector<Screen> screens = {
        {"HUD", "Kestrova 1", mission, close},
        {"statement", "Kestrova 1", mission, ""},
        {"scope with the readout", "Kestrova 1", mission + R"(, "OptReadout": 1)",
         close + R"(, {"at": 2, "slide": "CanvasControls.m_ZoomSlider", "value": 20})"},
        {"pause", "Kestrova 1", mission, close + R"(, {"at": 2, "call": "CanvasControls.PauseFuntion"})"},
        {"complete", "Kestrova 1", mission,
         close + R"(, {"at": 2, "call": "LevelManager.TargetEliminated"},
                     {"at": 2.1, "call": "LevelManager.TargetEliminated"},
                     {"at": 2.2, "call": "LevelManager.TargetEliminated"})"},
        {"menu home", "Menu", menu, ""},
        {"menu settings", "Menu", menu,
         R"({"at": 0.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Modes/Play"}},
            {"at": 1.0, "press": "Button", "on": {"path": "MenuCanvas/Panels/MissionPanel/Settings"}})"},
        {"menu options", "Menu", menu,
         R"({"at": 0.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Modes/Play"}},
            {"at": 0.9, "press": "Button", "on": {"path": "MenuCanvas/Panels/MissionPanel/Settings"}},
            {"at": 1.3, "press": "Button", "on": {"path": "MenuCanvas/Panels/SettingsPanel/Frame/Options"}})"},
    };
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name + " at " + std::to_string(width) + "x" + std::to_string(height));
            const std::vector<Drawn> normal = PlayAndMeasure(s.scene, s.prefs, s.steps, width, height, fonts);
            ASSERT_GE(normal.size(), 2u);
            if (s.name.starts_with("scope")) {
                EXPECT_TRUE(std::any_of(normal.begin(), normal.end(), [](const Drawn& d) { return d.text.starts_with("H "); }))
                    << "the rifle's zeroing label is up";
            }
            for (int size : {1, 2}) {
                SCOPED_TRACE(size == 1 ? "Large" : "Largest");
                const std::vector<Drawn> larger =
                    PlayAndMeasure(s.scene, s.prefs + R"(, "OptTextSize": )" + std::to_string(size), s.steps,
                                   width, height, fonts);
                ASSERT_EQ(larger.size(), normal.size()) << "the same labels are up";
                const float scale = size == 1 ? 1.25f : 1.5f;
                int grown = 0;
                for (size_t i = 0; i < normal.size(); ++i) {
                    SCOPED_TRACE("\"" + normal[i].text + "\"");
                    ASSERT_EQ(larger[i].text, normal[i].text);
                    EXPECT_FLOAT_EQ(larger[i].asked, normal[i].asked);
                    EXPECT_GE(larger[i].drawn, normal[i].drawn - 0.01f) << "never smaller than at Normal";
                    EXPECT_LE(larger[i].drawn, normal[i].asked * scale + 0.01f);
                    if (normal[i].fits) {
                        EXPECT_TRUE(larger[i].fits) << "drawn at " << larger[i].drawn;
                    }
                    if (larger[i].drawn >= normal[i].drawn * (1 + 0.6f * (scale - 1))) ++grown;
                }
                // Most labels have room to grow; the ones boxed tightly keep their size.
                EXPECT_GE(grown * 2, int(normal.size())) << grown << " of " << normal.size() << " grew";
            }
        }
    }
}
