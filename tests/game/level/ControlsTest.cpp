// The controls a player holds in a level, played in the mission scene as shipped.
#include "ScenarioHarness.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/level/CanvasControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Mission 1, statement closed; with another finger resting on the look area from the start, a
/// finger goes down at `down`, slides to `to` in eight moves and lifts.
gametest::Session Slide(float downX, float downY, float toX, float toY) {
    std::string steps = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
        {"at": 2.3, "touch": [{"id": 1, "phase": "began", "pos": [400, 200]}]},
        {"at": 2.4, "read": ["CanvasControls.m_ZoomSlider", "FPSController.rotationX"], "as": "before"},
        {"at": 2.5, "touch": [{"id": 0, "phase": "began", "pos": [)" +
                        std::to_string(downX) + ", " + std::to_string(downY) + "]}]}";
    float x = downX, y = downY;
    for (int i = 1; i <= 8; ++i) {
        const float nx = downX + (toX - downX) * float(i) / 8, ny = downY + (toY - downY) * float(i) / 8;
        steps += R"(, {"at": )" + std::to_string(2.5 + 0.05 * i) + R"(, "touch": [{"id": 0, "phase": "moved", "pos": [)" +
                 std::to_string(nx) + ", " + std::to_string(ny) + R"(], "delta": [)" + std::to_string(nx - x) + ", " +
                 std::to_string(ny - y) + "]}]}";
        x = nx;
        y = ny;
    }
    steps += R"(, {"at": 3.0, "touch": [{"id": 0, "phase": "ended", "pos": [)" + std::to_string(x) + ", " +
             std::to_string(y) + "]}]}";
    steps += R"(, {"at": 3.6, "read": ["CanvasControls.m_ZoomSlider", "FPSController.rotationX"], "as": "after"})";
    return gametest::Play(R"({"scene": "Kestrova 1", "seed": 4, "fps": 30, "duration": 3.7,
        "prefs": {"CurrentLevel": 0, "Controls": 1, "Senstivity": {"float": 1}}, "steps": [)" + steps + "]}");
}

double Number(const gametest::Session& s, const std::string& path) {
    return std::stod(s.At(path));
}

} // namespace

TEST(Controls, ADragThatStartsOnTheZoomKnobMovesTheSliderAndNeverTheView) {
    // The right-hand layout's zoom slider stands at x 922..978, its knob at the top of the track
    // (unzoomed, 30) about 490 px above the bottom of a 1280x720 screen. The finger takes the knob
    // down the track and then wanders off across the look area, while a thumb rests on the look
    // area (so the look area is held: only the knob's finger could turn the view).
    gametest::Session knob = Slide(950, 488, 700, 300);
    ASSERT_EQ(knob.code, 0) << knob.error;
    EXPECT_EQ(knob.At("errors"), "[]");
    EXPECT_LT(Number(knob, "readings>after>CanvasControls.m_ZoomSlider"),
              Number(knob, "readings>before>CanvasControls.m_ZoomSlider") - 5)
        << "the knob follows the finger down its track";
    EXPECT_NEAR(Number(knob, "readings>after>FPSController.rotationX"),
                Number(knob, "readings>before>FPSController.rotationX"), 0.5)
        << "only the aiming sway may move the view";

    // The same slide started on the look area turns the view and leaves the zoom alone.
    gametest::Session look = Slide(600, 488, 350, 300);
    ASSERT_EQ(look.code, 0) << look.error;
    EXPECT_EQ(Number(look, "readings>after>CanvasControls.m_ZoomSlider"), 30);
    EXPECT_LT(Number(look, "readings>after>FPSController.rotationX"), -20);
}

TEST(Controls, TheScopeStaysRoundAndTheFireButtonOnScreenAtEverySizeAndAspect) {
    // From a small 16:9 window to 21:9, 4:3 and a wide phone: the scope picture keeps its shape
    // (drawn to the screen's height, centred, black beside it) and the HUD's fire button lies
    // inside the screen.
    struct Size {
        int w, h;
    };
    for (Size size : {Size{960, 540}, Size{1280, 576}, Size{2560, 1080}, Size{1024, 768}, Size{2560, 1440},
                      Size{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        gametest::Session s;
        auto engine = gametest::PlayKeeping(R"({"scene": "Kestrova 1", "seed": 4, "fps": 30, "duration": 2.6,
            "prefs": {"CurrentLevel": 0, "Controls": 1},
            "steps": [{"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
                      {"at": 2.0, "key": "Equals"}]})",
                                            s, size.w, size.h);
        ASSERT_TRUE(engine) << s.error;
        ASSERT_EQ(s.code, 0) << s.error;
        const auto* ui = engine->GetSystem<engine::UiSystem>();
        ASSERT_TRUE(ui);
        const engine::UiDrawCommand* scope = nullptr;
        for (const engine::UiDrawCommand& c : ui->DrawList().commands)
            if (c.picture.rfind("scope_overlay_", 0) == 0) scope = &c;
        ASSERT_TRUE(scope) << "the scope is up";
        EXPECT_NEAR(scope->rect.w / scope->rect.h, 1024.0f / 576.0f, 1e-3) << "the picture keeps its shape";
        EXPECT_NEAR(scope->rect.h, float(size.h), 1.0f);
        EXPECT_NEAR(scope->rect.x + scope->rect.w * 0.5f, size.w * 0.5f, 1.0f) << "centred on the aim point";

        auto* hud = engine->FindObjectOfType<game::CanvasControls>();
        ASSERT_TRUE(hud && hud->m_shootButton);
        const engine::UiRect fire = hud->m_shootButton->screenRect();
        EXPECT_GE(fire.x, 0);
        EXPECT_GE(fire.y, 0);
        EXPECT_LE(fire.x + fire.w, float(size.w));
        EXPECT_LE(fire.y + fire.h, float(size.h));
    }
}

TEST(Controls, EscClosesExactlyTheTopMostThingOnScreen) {
    // Each row: a session that puts something on screen, then one Esc (and in some rows a second),
    // and what must be open after each. The phone's back button arrives as the same key.
    const std::string close = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";
    const std::string level = R"("scene": "Kestrova 1", "prefs": {"CurrentLevel": 0}, "seed": 4, "fps": 30)";
    // A returning player: named, the notice accepted, every timed reward taken (no popup).
    const std::string menu = R"("scene": 0, "seed": 4, "fps": 30, "prefs": {"FirstTime": 1, "PlayerName": "Ann",
        "PrivacyAccepted": 1, "oneTimeTime": 1, "totalRewardGet": 7, "Gotit": 7})";
    const std::string pause = R"(CanvasControls.m_Panels[1].activeInHierarchy)";
    const std::string statement = R"(CanvasControls.m_Panels[4].activeInHierarchy)";
    const std::string pauseOptions = R"(OptionsPages.m_Options.activeInHierarchy)";
    const std::string pauseMain = R"(OptionsPages.m_Main.activeInHierarchy)";
    struct Row {
        const char* what;
        std::string head, setup;
        std::vector<std::pair<std::string, std::string>> afterFirst, afterSecond;
    };
    const Row rows[] = {
        {"the statement: nothing opens under it", level, "",
         {{statement, "true"}, {pause, "false"}}, {{statement, "true"}, {pause, "false"}}},
        {"the bare HUD: the pause panel opens, then closes", level, close,
         {{pause, "true"}}, {{pause, "false"}}},
        {"the pause panel's options page: back to the pause panel, then the game", level,
         close + R"(, {"at": 1.8, "key": "Escape"}, {"at": 2.0, "call": "OptionsPages.ShowOptions", "on": {"path": "Canvas/Panels/Pause"}})",
         {{pause, "true"}, {pauseOptions, "false"}, {pauseMain, "true"}}, {{pause, "false"}}},
        {"the menu's options page: back to settings, not past it", menu,
         R"({"at": 0.5, "call": "MainMenuManager.MainSettingBtn"},
            {"at": 0.7, "call": "OptionsPages.ShowOptions", "on": {"path": "MenuCanvas/Panels/SettingsPanel"}})",
         {{"MainMenuManager.m_currentPanel", "6"}, {pauseOptions, "false"}},
         {{"MainMenuManager.m_currentPanel", "2"}}},
        {"the leaderboard over the home page: it closes, the quit question waits for the next Esc", menu,
         R"({"at": 1.0, "call": "MainMenuManager.MainLeaderBoard"})",
         {{"MainMenuManager.m_currentPanel", "2"}}, {{"MainMenuManager.m_currentPanel", "8"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto reads = [](const std::vector<std::pair<std::string, std::string>>& want) {
            std::string list;
            for (const auto& [path, value] : want) list += (list.empty() ? "\"" : ", \"") + path + "\"";
            return "[" + list + "]";
        };
        std::string steps = r.setup.empty() ? "" : r.setup + ", ";
        steps += R"({"at": 2.5, "key": "Escape"}, {"at": 2.7, "read": )" + reads(r.afterFirst) +
                 R"(, "as": "first"}, {"at": 2.9, "key": "Escape"}, {"at": 3.1, "read": )" + reads(r.afterSecond) +
                 R"(, "as": "second"})";
        gametest::Session s = gametest::Play("{" + r.head + R"(, "duration": 3.2, "steps": [)" + steps + "]}");
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("errors"), "[]");
        for (const auto& [path, value] : r.afterFirst)
            EXPECT_EQ(s.At("readings>first>" + path), value) << "after one Esc: " << path;
        for (const auto& [path, value] : r.afterSecond)
            EXPECT_EQ(s.At("readings>second>" + path), value) << "after two: " << path;
    }
}
