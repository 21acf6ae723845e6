// What a phone does to the game, played through scenarios: the app sent to the background and
// brought back, and a screen with a cut-out.
#include "RenderHarness.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonValue.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Keeps the engine alive past the run, so a test can still look into its systems, as
// ExpectClearOfTheCutOut does. A code of -1 means that the scenario did not get as far as running,
// and error then holds the reason.
struct Played {
    std::unique_ptr<engine::Engine> engine;
    engine::Value result;
    int code = -1;
    std::string error;
    // Walks down nested records, one part of the key per '>', and gives the value found as JSON
    // text, so a string comes back in its quotes. "readings>away" looks up "readings", then "away"
    // inside it. The dot is no separator, which leaves names such as "CanvasControls.paused"
    // whole. A part that is not there, or a step into something that is no record, gives
    // "<missing>".
    std::string At(const std::string& key) const {
        const engine::Value* v = &result;
        for (size_t start = 0;;) {
            const size_t end = key.find('>', start);
            if (v->GetKind() != engine::Value::Kind::Record) return "<missing>";
            v = v->AsRecord().Find(key.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (!v) return "<missing>";
            if (end == std::string::npos) return engine::WriteJson(*v, -1);
            start = end + 1;
        }
    }
};

/// Plays a session that draws only the frames it captures, on a screen of the given size.
Played Play(const std::string& json, int width, int height) {
    Played p;
    sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
    p.engine = sniper::MakeGameEngine(options, p.error);
    if (!p.engine) return p;
    engine::ScenarioRunner runner(*p.engine, options.assetFolder);
    sniper::WireScenarioVerbs(runner);
    engine::Value doc;
    // A document that does not parse is not handed to the runner. Either failure returns with code
    // still -1, which the callers' check for 0 turns into a test failure.
    if (!engine::ParseJson(json, doc, p.error) || !runner.Parse(doc, p.error)) return p;
    p.code = runner.Run(p.result, p.error);
    return p;
}

// A file that cannot be opened reads as an empty string, so callers check the size before they
// trust a comparison.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tries a small context that is not kept. The drawing tests ask first, to be skipped and not
// failed on a machine without headless GL.
bool CanDraw() {
    std::string error;
    return engine::CreateHeadlessGlContext(16, 16, error) != nullptr;
}

TEST(PhonePlatform, SentToTheBackgroundTheLevelPausesAndComesBackAsItWas) {
    if (!CanDraw()) GTEST_SKIP() << "no headless GL on this machine";
    const std::string folder = rendertest::PictureFolder("phone-platform");
    const std::string before = folder + "/lifecycle-paused-before.png", after = folder + "/lifecycle-paused-after.png";
    // The folder can outlive a run, so pictures from an earlier one are deleted; otherwise they
    // could stand in for screenshots that this run failed to take.
    std::remove(before.c_str());
    std::remove(after.c_str());
    // The level is played when a call comes in; the player comes back to the paused game, which is
    // sent away once more.
    Played p = Play(R"({"scene": "Training", "fps": 20, "steps": [
        {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
        {"at": 2, "read": ["CanvasControls.paused", "CanvasControls.m_currentPanel"], "as": "playing"},
        {"at": 2.05, "app": "background"},
        {"at": 2.1, "read": ["CanvasControls.paused", "CanvasControls.m_currentPanel"], "as": "away"},
        {"at": 2.5, "app": "foreground"},
        {"at": 3, "screenshot": ")" + before + R"("},
        {"at": 3.2, "app": "background"},
        {"at": 3.3, "app": "lowmemory"},
        {"at": 3.5, "app": "foreground"},
        {"at": 4, "screenshot": ")" + after + R"("},
        {"at": 4.2, "read": ["CanvasControls.paused", "CanvasControls.m_currentPanel"], "as": "back"},
        {"at": 4.5, "app": "terminating"},
        {"at": 5, "read": "CanvasControls.paused", "as": "never"}]})",
                    1280, 720);
    // The code is 0 even though the last step is not run: a step cut off by the end of the app is
    // reported under "errors", checked below.
    ASSERT_EQ(p.code, 0) << p.error;
    // The comparison is on exact text, so the order of the names in the "read" step matters here.
    EXPECT_EQ(p.At("readings>playing"), R"({"CanvasControls.paused":false,"CanvasControls.m_currentPanel":0})");
    EXPECT_EQ(p.At("readings>away"), R"({"CanvasControls.paused":true,"CanvasControls.m_currentPanel":1})")
        << "the level paused through its own pause panel";
    EXPECT_EQ(p.At("readings>back"), R"({"CanvasControls.paused":true,"CanvasControls.m_currentPanel":1})")
        << "coming back shows the paused game; a second trip away does not resume it";
    EXPECT_EQ(p.At("time>time_scale"), "0.0");
    const std::string log = p.At("log");
    EXPECT_NE(log.find("Saved state: committed"), std::string::npos);
    EXPECT_NE(log.find("render: graphics released"), std::string::npos);
    EXPECT_NE(log.find("Saved state: closed for the end of the app"), std::string::npos);
    // Steps count from 0, so 12 is the thirteenth and last one, the read at 5 seconds.
    EXPECT_EQ(p.At("errors"), R"(["steps[12] (read): not run: the app was terminated"])");
    // Termination comes at 4.5 seconds, and 4.5 x 20 fps = 90. The time spent in the background is
    // part of that count.
    EXPECT_EQ(p.At("time>frames"), "90") << "no frame runs after the app was terminated";

    const std::string a = Bytes(before), b = Bytes(after);
    // Two missing files would both read as empty and compare equal; a real size for the first
    // rules that out for both.
    ASSERT_GT(a.size(), 1000u);
    // EXPECT_TRUE on the comparison keeps the raw PNG bytes out of the failure message, where
    // EXPECT_EQ would print them. The pictures are a second apart, so they can match only because
    // the game is paused in both.
    EXPECT_TRUE(a == b) << "the paused game drawn after the graphics were lost and rebuilt is the same picture";
}

/// Every UI draw of the last frame lies right of the cut-out.
void ExpectClearOfTheCutOut(const engine::Engine& engine, float cutOut) {
    const auto* ui = engine.GetSystem<engine::UiSystem>();
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_NE(ui, nullptr);
    // With no draws the loop below would check nothing and pass.
    ASSERT_FALSE(ui->DrawList().commands.empty());
    for (const engine::UiDrawCommand& c : ui->DrawList().commands) {
        // Names the draw in a failure message: its first run of text, or its picture when it has
        // no text.
        const std::string what = c.runs.empty() ? c.picture : c.runs.front().text;
        // Half a pixel of slack: with a cut-out of 100, a left edge at 99.5 passes and one at 99
        // fails.
        EXPECT_GE(c.rect.x, cutOut - 0.5f) << "'" << what << "' sits under the cut-out at x " << c.rect.x;
    }
}

TEST(PhonePlatform, TheMenuAndTheHudKeepClearOfACutOut) {
    if (!CanDraw()) GTEST_SKIP() << "no headless GL on this machine";
    const std::string folder = rendertest::PictureFolder("phone-platform");
    // The scene is pasted into the JSON as it stands, so a name carries its own quotes and an
    // index has none. In steps, '@' marks the place of the picture's path.
    struct Screen {
        const char* name;
        const char* scene;
        const char* steps;
    };
    const Screen screens[] = {
        {"menu", "0", R"({"at": 1, "screenshot": "@"})"},
        {"hud", "\"Training\"",
         R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
            {"at": 2, "screenshot": "@"})"},
        {"pause", "\"Training\"",
         R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
            {"at": 1.6, "call": "CanvasControls.PauseFuntion"}, {"at": 2, "screenshot": "@"})"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const std::string png = folder + "/cutout-left-" + s.name + "-2400x1080.png";
        std::string steps = s.steps;
        // Replaces the first '@' only, and each entry must have one: without it find gives npos
        // and replace throws.
        steps.replace(steps.find('@'), 1, png);
        Played p = Play(std::string(R"({"scene": )") + s.scene +
                            R"(, "fps": 20, "devices": {"insets": {"left": 100}}, "steps": [)" + steps + "]}",
                        2400, 1080);
        ASSERT_EQ(p.code, 0) << p.error;
        EXPECT_EQ(p.At("errors"), "[]");
        // The draw list is that of the last frame, so the screen under test must still be up when
        // the scenario ends.
        ExpectClearOfTheCutOut(*p.engine, 100);
        EXPECT_GT(Bytes(png).size(), 1000u);
    }
}

TEST(PhonePlatform, InsetsThatMakeNoSenseMakeTheFileBad) {
    // In turn: a negative inset, a side that does not exist, an inset wider than the 1280 pixel
    // screen, and an array in place of a record.
    for (const char* insets : {R"({"left": -1})", R"({"middle": 4})", R"({"left": 2000})", R"([100, 0, 0, 0])"}) {
        SCOPED_TRACE(insets);
        sniper::ServiceOptions options = rendertest::DrawingOptions(1280, 720);
        // Nothing is drawn, so this test needs no GL and has no CanDraw check.
        options.render = false;
        std::string error;
        auto engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(engine, nullptr) << error;
        engine::ScenarioRunner runner(*engine, options.assetFolder);
        sniper::WireScenarioVerbs(runner);
        engine::Value doc, result;
        ASSERT_TRUE(engine::ParseJson(std::string(R"({"scene": 0, "devices": {"insets": )") + insets + "}}", doc, error));
        // Parsing accepts the bad insets; it is Run that refuses them, with kBadFile and an error
        // naming the setting.
        ASSERT_TRUE(runner.Parse(doc, error)) << error;
        EXPECT_EQ(runner.Run(result, error), engine::ScenarioRunner::kBadFile);
        EXPECT_NE(error.find("devices.insets"), std::string::npos) << error;
    }
}

} // namespace
