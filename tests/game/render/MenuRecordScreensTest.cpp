// The menu's record and rewards screens drawn headless at a desktop's and a phone's size: the
// status panel with its badges, the timed rewards, the privacy notice, and the online services'
// achievements and leaderboard screens. Each picture is checked for content; with
// SNIPER_SCREENSHOT_DIR set they are also kept there (how docs/screenshots is made).
#include "RenderHarness.h"
#include "GameServices.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/WallClock.h"
#include "game/state/StoredDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// One row of the test's table. Except for the name, the strings are pieces of JSON pasted
// unchanged into the scenario document, so prefs and steps must bring their own inner commas and
// quotes and must not end with a comma.
struct Screen {
    const char* name;
    std::string prefs;    // saved values besides the returning player's
    std::string services; // the stand-ins' behaviour
    std::string steps;    // steps before the picture, which is taken at 3.5 s
};

const char* const kBoard = "CgkIsniper_highest_score";

// Builds the services value as text; a comma goes before each row but the first, and the players
// become p0 to p7. The loop's 8 must match both arrays. The 42000 points saved for the status and
// leaderboard screens lie between p2's 47000 and p3's 39500, so the player's score falls inside
// the list and not at an end.
std::string Rivals() {
    const char* names[] = {"Viktor", "Mara", "Deadeye", "Kestrel", "Nadia", "Old Tom", "Ghost", "Rook"};
    const int scores[] = {88000, 61500, 47000, 39500, 31000, 18500, 9000, 2500};
    std::string rows;
    for (int i = 0; i < 8; ++i)
        rows += std::string(i ? "," : "") + R"({"board": ")" + kBoard + R"(", "player": "p)" + std::to_string(i) +
                R"(", "name": ")" + names[i] + R"(", "score": )" + std::to_string(scores[i]) + "}";
    return R"({"leaderboard": [)" + rows + "]}";
}

// Counts back from the same moment at which the scenario's clock starts, so the two dates must be
// changed together. DaysBeforeStart(3) encodes 26 February 2026, 09:30.
std::string DaysBeforeStart(double days) {
    return game::StoredDateTime::Encode(engine::WallClock::Ticks(2026, 3, 1, 9, 30, 0) -
                                            int64_t(days * double(engine::WallClock::TicksPerDay)),
                                        0);
}

// Starts with a comma because it is appended to a non-empty prefs text. The daily rewards screen
// leaves it out and sets the same three keys itself, with 2 in place of 7.
const char* const kDone = R"(, "oneTimeTime": 1, "totalRewardGet": 7, "Gotit": 7)";

std::vector<Screen> Screens() {
    return {
        {"menu-status", std::string(R"("Training": 1, "LevelCompleted": 12, "HeadShot": 31, "Kills": 57, "TotalScores": 42000, "TotalCash": 18450, "TotalJems": 7)") + kDone,
         Rivals(), R"({"at": 1, "load": 0}, {"at": 2.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Status"}})"},
        {"menu-daily-rewards", R"("TotalCash": 2400, "oneTimeTime": 1, "totalRewardGet": 2, "Gotit": 2, "sysString": ")" + DaysBeforeStart(3) + "\"",
         "{}", ""},
        {"menu-privacy", std::string(R"("FirstTime": 1)") + kDone, "{}", ""},
        {"menu-achievements", std::string(R"("Training": 1)") + kDone, "{}",
         R"({"at": 1, "call": "PlayGamesCode.achievementactive", "args": [1]},
            {"at": 1, "call": "PlayGamesCode.achievementactive", "args": [2]},
            {"at": 1, "call": "PlayGamesCode.achievementactive", "args": [8]},
            {"at": 3, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Achievements"}})"},
        {"menu-leaderboard", std::string(R"("TotalScores": 42000)") + kDone, Rivals(),
         R"({"at": 1, "load": 0}, {"at": 3, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Leaderboard"}})"},
    };
}

class MenuRecordScreens : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuRecordScreens, AreDrawnWithTheirContent) {
    const auto [width, height] = GetParam();
    const std::string folder = rendertest::PictureFolder("sniper-menu-screens");
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        const sniper::ServiceOptions options = rendertest::DrawingOptions(width, height);
        std::string error;
        // Each screen gets an engine of its own, so no page, saved value or service state carries
        // over from the screen before.
        std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(engine, nullptr) << error;
        auto* render = engine->GetSystem<engine::RenderSystem>();
        if (!render || !render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
        // The width in the name keeps the two sizes from overwriting each other in the shared
        // folder: menu-status.png at 1280, menu-status-2400.png at 2400.
        const std::string file = folder + "/" + screen.name + (width == 1280 ? "" : "-" + std::to_string(width)) + ".png";
        engine::ScenarioRunner runner(*engine, options.assetFolder);
        sniper::WireScenarioVerbs(runner);
        // The privacy screen gets neither of the two common flags. Its own prefs set FirstTime
        // again, so PrivacyAccepted is the one that stays unset. The closing screenshot step needs
        // a comma before it only when the screen has steps of its own.
        std::string doc = R"({"scene": 0, "fps": 30, "clock": {"start": "2026-03-01T09:30:00"}, "services": )" +
                          screen.services + R"(, "prefs": {"PlayerName": "Ann", )" +
                          (std::string(screen.name) == "menu-privacy" ? "" : R"("FirstTime": 1, "PrivacyAccepted": 1, )") +
                          screen.prefs + R"(}, "steps": [)" + screen.steps + (screen.steps.empty() ? "" : ",") +
                          R"({"at": 3.5, "screenshot": ")" + file + R"("}]})";
        engine::Value parsed, result;
        ASSERT_TRUE(engine::ParseJson(doc, parsed, error)) << error;
        ASSERT_TRUE(runner.Parse(parsed, error)) << error;
        ASSERT_EQ(runner.Run(result, error), engine::ScenarioRunner::kRan) << error;
        // A completed run is not enough: the errors list in its result must be empty as well.
        EXPECT_EQ(engine::WriteJson(*result.AsRecord().Find("errors"), -1), "[]");
        std::error_code ec;
        // Existence is asserted before the size is read, because file_size with an error code
        // reports failure as the largest possible number, which would pass the lower bound below.
        ASSERT_TRUE(std::filesystem::exists(file, ec));
        EXPECT_GT(std::filesystem::file_size(file, ec), 20000u) << "a picture with something in it";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuRecordScreens,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& size) { return std::to_string(size.param.first) + "x" + std::to_string(size.param.second); });

} // namespace
