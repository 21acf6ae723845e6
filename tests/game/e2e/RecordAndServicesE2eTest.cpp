// From the menu to the training range and back, as a player would: the range's badge lands on the
// menu's shelf, its achievement is unlocked in the online services' screen, and the lifetime score
// puts the player first on the leaderboard.
#include "E2eHarness.h"

using gametest::Session;

namespace {

// A returning player who has accepted the privacy notice and taken every timed reward.
const char* const kPrefs = R"("prefs": {"FirstTime": 1, "PlayerName": "Ann", "PrivacyAccepted": 1, "Controls": 1,
    "Senstivity": 0.3, "BuyedSniper0": 1, "BuyedSniperZoom0": 1, "oneTimeTime": 1, "totalRewardGet": 7, "Gotit": 7})";
// The range starts a moment after the rifle is selected (the loading screen): its steps are
// shifted by this much.
constexpr double kRangeStart = 3.0;

std::string At(double t) {
    return std::to_string(kRangeStart + t);
}
std::string Shot(double t, const std::string& dummy, const std::string& part) {
    return R"({"at": )" + At(t) + R"(, "aim": {"path": "Targets/)" + dummy + R"("}, "part": ")" + part + R"("},
              {"at": )" + At(t) + R"(, "press": "CanvasControls.m_shootButton"})";
}
std::string Press(double at, const std::string& path) {
    return R"({"at": )" + std::to_string(at) + R"(, "press": "Button", "on": {"path": ")" + path + R"("}})";
}

Session PlayTheRangeAndReturn(const std::string& services) {
    const std::string home = "MenuCanvas/Panels/HomePanel/";
    const std::string status = "MenuCanvas/Panels/StatusPanel/Frame/";
    std::string doc = std::string(R"({"scene": 0, "seed": 5, "fps": 30, "duration": )") + At(27) +
                      R"(, "services": )" + services + ", " + kPrefs + R"(, "steps": [)" +
                      Press(1.0, home + "Modes/Training") + "," +
                      Press(1.5, "MenuCanvas/Panels/ShopPanel/Card/SelectButton") + "," +
                      R"({"at": )" + At(1.0) + R"(, "set": "KR_ActionCamera.RandomIndex", "value": false},
                         {"at": )" + At(1.0) + R"(, "set": "KR_ActionCamera.PresetIndex", "value": 0},)" +
                      Press(kRangeStart + 1.5, "Canvas/Panels/Statement/Frame/Close") + "," +
                      Shot(2, "Dummy 1", "Head") + "," + Shot(7, "Dummy 2", "Head") + "," +
                      Shot(9.5, "Dummy 3", "Head") + "," + Shot(12, "Lane 4/Slider/Dummy 4", "Head") + "," +
                      Shot(14.5, "Dummy 5", "Head") + "," + Shot(17, "Dummy 5", "Body") + "," +
                      R"({"at": )" + At(19.5) + R"(, "read": "BadgeReward.Status.text", "as": "won"},)" +
                      R"({"at": )" + At(20) + R"(, "press": "Button", "on": {"type": "Button", "where": {"name": "Collect"}}},)" +
                      Press(kRangeStart + 20.5, "Canvas/Panels/Complete/Frame/Buttons/Home") + "," +
                      Press(kRangeStart + 23, home + "Buttons/Status") + "," +
                      R"({"at": )" + At(23.2) + R"(, "read": ["MainMenuManager.PlayerRank", "MainMenuManager.PlayerTrainingText"], "as": "menu"},
                         {"at": )" + At(23.2) + R"(, "read": "Button.interactable", "on": {"path": ")" + status +
                      R"(Badges/Badge0"}, "as": "badge0"},
                         {"at": )" + At(23.2) + R"(, "read": ["Image.m_picture", "Image.m_color"], "on": {"path": ")" +
                      status + R"(Current/Badge"}, "as": "current"},
                         {"at": )" + At(23.5) + R"(, "call": "MainMenuManager.BackButton"},)" +
                      Press(kRangeStart + 24, home + "Buttons/Achievements") + R"(]})";
    return e2e::Play(doc);
}

int LogLines(const Session& s, const std::string& words) {
    int n = 0;
    for (const engine::Value& line : s.result.AsRecord().Find("log")->AsList())
        n += line.AsText().find(words) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace

TEST(RecordAndServices, TheRangesBadgeReachesTheShelfTheAchievementsAndTheLeaderboard) {
    Session s = PlayTheRangeAndReturn("{}");
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>won>BadgeReward.Status.text"), R"("Dear Ann You Have Won the Rookie Marksman Badge")");
    EXPECT_EQ(s.At("prefs>Training"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>TotalScores"), R"({"int":2500})");
    // Back in the menu: badge 0 on the shelf and shown as the current badge, the rank line.
    EXPECT_EQ(s.At("readings>badge0>Button.interactable"), "true");
    EXPECT_EQ(s.At("readings>current>Image.m_picture"), R"("badge_0")");
    EXPECT_EQ(s.At("readings>current>Image.m_color"), "[1.0,1.0,1.0,1.0]");
    EXPECT_EQ(s.At("readings>menu>MainMenuManager.PlayerTrainingText"), R"("Completed")");
    EXPECT_EQ(s.At("readings>menu>MainMenuManager.PlayerRank"), R"("You Rank is 1")");
    // The achievement, unlocked from the range's badge, is in the services' screen.
    EXPECT_EQ(LogLines(s, "online services: achievement unlocked: CgkIsniper_trainee"), 1);
    EXPECT_EQ(LogLines(s, "(Quenmarsh) Welcome Unlock: True"), 1);
    EXPECT_EQ(LogLines(s, "online services: achievements screen open; unlocked: Trainee"), 1);
}

TEST(RecordAndServices, SignedOutTheBadgeStillPaysButNoAchievementIsReported) {
    Session s = PlayTheRangeAndReturn(R"({"online": "signed_out"})");
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>won>BadgeReward.Status.text"), R"("Dear Ann You Have Won the Rookie Marksman Badge")");
    // 500 a kill, 100 a head shot and the badge's 300 cash and 1 gem.
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":3200})");
    EXPECT_EQ(s.At("prefs>TotalJems"), R"({"int":1})");
    EXPECT_EQ(s.At("readings>badge0>Button.interactable"), "true");
    EXPECT_EQ(s.At("readings>menu>MainMenuManager.PlayerRank"), R"("")");
    EXPECT_EQ(LogLines(s, "achievement unlocked"), 0);
    EXPECT_EQ(LogLines(s, "Welcome Unlock"), 0);
    EXPECT_EQ(LogLines(s, "Cannot show Achievements, not logged in"), 1);
}

TEST(RecordAndServices, ATapOnTheServicesScreenDoesNotReachTheMenuUnderIt) {
    // The achievements screen covers the home panel; the player taps where the Play button lies
    // under it (the button's middle on the 1280x720 screen).
    const std::string doc = std::string(R"({"scene": 0, "fps": 30, "duration": 2.5, )") + kPrefs + R"(, "steps": [)" +
                            Press(1.0, "MenuCanvas/Panels/HomePanel/Buttons/Achievements") + R"(,
        {"at": 1.5, "touch": [{"id": 0, "phase": "began", "pos": [1030, 490]}]},
        {"at": 1.6, "touch": [{"id": 0, "phase": "ended", "pos": [1030, 490]}]},
        {"at": 2.0, "read": "MainMenuManager.m_currentPanel", "as": "after"}]})";
    Session s = e2e::Play(doc);
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(LogLines(s, "achievements screen open"), 1);
    EXPECT_EQ(s.At("readings>after>MainMenuManager.m_currentPanel"), "2") << "still the home panel";
}
