// The status panel, the badge shelf and the rank line, and the online services component with the
// local stand-in signed in, signed out or failing.
#include "MenuSession.h"

using gametest::Session;
using namespace menutest;

namespace {
// The trailing slash lets callers append a child's name directly, as in kStatus + "Current/Badge".
const std::string kStatus = std::string(kPanels) + "StatusPanel/Frame/";
// The press comes at 1 s and the reads at 1.2 s, which at 30 fps leaves about six frames for the
// panel to open and fill its texts.
const char* const kOpenStatus =
    R"({"at": 1, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Status"}})";
// Every step here starts with a comma, so the result has to be appended after another step. Each
// badge is read into a group of its own, badge0 to badge4, because the five reads share the key
// Button.interactable and in one group the last would replace the others.
std::string Badges(double at) {
    std::string steps;
    for (int n = 0; n < 5; ++n)
        steps += "," + ReadOn(at, kStatus + "Badges/Badge" + std::to_string(n), "Button.interactable",
                              "badge" + std::to_string(n));
    return steps;
}
// The rival's score is seeded under this id. It has to be the board the online component posts to
// and reads from, or the rival would not count and the player could not come out second.
const char* const kBoard = "CgkIsniper_highest_score";
} // namespace

// Each row plays a session of its own from saved prefs, opens the panel and compares it with the
// row. With LevelCompleted 12 the panel must show 12 missions, 20 - 12 = 8 remaining, and badges 1
// and 2 earned; badge 0 follows Training instead of the mission count.
TEST(PlayerRecord, TheStatusPanelAndTheBadgeShelfShowTheSavedRecord) {
    struct Case {
        const char* what;
        bool newPlayer;
        const char* prefs;
        std::vector<std::string> rows; // head shots, kills, score, training, missions, remaining
        std::string earned;            // badge n earned: '1'
        // The badge shown as the current one, and its tint. Without training it stays badge_0 in
        // black, even in the row where 12 missions have earned badges 1 and 2; with training it is
        // the highest earned, badge_2 at 12 missions and badge_4 at 20.
        const char *picture, *color;
    } cases[] = {
        {"a new player", true, "", {"0", "0", "0", "InComplete", "0", "20"}, "00000", "badge_0",
         "[0.0,0.0,0.0,1.0]"},
        {"training done, 12 missions", false, R"("Training": 1, "LevelCompleted": 12, "HeadShot": 9, "Kills": 40, "TotalScores": 20000)",
         {"9", "40", "20000", "Completed", "12", "8"}, "11100", "badge_2", "[1.0,1.0,1.0,1.0]"},
        {"12 missions without training", false, R"("Training": 0, "LevelCompleted": 12)",
         {"0", "0", "0", "InComplete", "12", "8"}, "01100", "badge_0", "[0.0,0.0,0.0,1.0]"},
        {"everything", false, R"("Training": 1, "LevelCompleted": 20)", {"0", "0", "0", "Completed", "20", "0"}, "11111",
         "badge_4", "[1.0,1.0,1.0,1.0]"},
    };
    // Same order as Case::rows, since one index walks both: labels[3], the training text, is
    // checked against rows[3].
    const char* labels[] = {"PlayerHeadShotText", "PlayerKillsText", "PlayerScoreText",
                            "PlayerTrainingText", "PlayerMissionText", "PlayerRemainingText"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reads = R"({"at": 1.2, "read": [)";
        for (int i = 0; i < 6; ++i) reads += std::string(i ? "," : "") + "\"MainMenuManager." + labels[i] + "\"";
        reads += R"(], "as": "status"})";
        // A new player is on the name entry: the panel is opened directly.
        const std::string head = c.newPlayer ? R"({"scene": 0, "prefs": {"PrivacyAccepted": 1}, )" : Head(c.prefs);
        const std::string open = c.newPlayer ? R"({"at": 1, "call": "MainMenuManager.MainStatusBtn"})" : kOpenStatus;
        // Both reads of the current badge can share a group because their keys differ,
        // Image.m_picture and Image.m_color. Badges brings its own leading comma, so none is
        // written before it.
        Session s = PlayChecked(head + R"("fps": 30, "steps": [)" + open + "," + reads + Badges(1.2) + "," +
                                ReadOn(1.2, kStatus + "Current/Badge", "Image.m_picture", "current") + "," +
                                ReadOn(1.2, kStatus + "Current/Badge", "Image.m_color", "current") + "]}");
        // Readings come back as JSON text, so a label is compared with its quotes around it.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s.At(std::string("readings>status>MainMenuManager.") + labels[i]), "\"" + c.rows[size_t(i)] + "\"")
                << labels[i];
        // Character n of earned belongs to badge n: for 01100, badges 1 and 2 must be interactable
        // and the other three not. A boolean reads as a bare true or false, without quotes.
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(s.At("readings>badge" + std::to_string(n) + ">Button.interactable"),
                      c.earned[size_t(n)] == '1' ? "true" : "false")
                << "badge " << n;
        EXPECT_EQ(s.At("readings>current>Image.m_picture"), std::string("\"") + c.picture + "\"");
        EXPECT_EQ(s.At("readings>current>Image.m_color"), c.color);
    }
}

// The menu starts three times in one run, at 0, 2 and 4 s. The saved 7000 lies below the rival's
// 90000, so the rank is 2 once the score is posted. The reads at 1, 3 and 4.1 s catch the state
// before the post, after it, and right after a reload.
TEST(OnlineServices, SignedInTheLifetimeScoreIsPostedAndTheRankShown) {
    // The first start signs in; the score goes up at the next start, and the rank follows.
    Session s = PlayChecked(
        Head(R"("TotalScores": 7000)", std::string(R"({"leaderboard": [{"board": ")") + kBoard +
                                           R"(", "player": "rival", "name": "Rival", "score": 90000}]})") +
        R"("fps": 30, "steps": [{"at": 1, "read": ["PlayGamesCode.rankLooded", "MainMenuManager.PlayerRank"], "as": "first"},
            {"at": 2, "load": 0},
            {"at": 3, "read": ["PlayGamesCode.rankLooded", "PlayGamesCode.RankNo", "MainMenuManager.PlayerRank"], "as": "second"},
            {"at": 3.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Leaderboard"}},
            {"at": 4, "load": 0},
            {"at": 4.1, "read": "MainMenuManager.PlayerRank", "as": "third"}]})");
    EXPECT_EQ(s.At("readings>first>PlayGamesCode.rankLooded"), "false") << "not on the board yet";
    EXPECT_EQ(s.At("readings>first>MainMenuManager.PlayerRank"), R"("")");
    EXPECT_EQ(s.At("readings>second>PlayGamesCode.rankLooded"), "true");
    EXPECT_EQ(s.At("readings>second>PlayGamesCode.RankNo"), "2");
    EXPECT_EQ(s.At("readings>second>MainMenuManager.PlayerRank"), R"("You Rank is 2")");
    EXPECT_EQ(s.At("readings>third>MainMenuManager.PlayerRank"), R"("You Rank is 2")") << "shown at once once known";
    EXPECT_EQ(LogLines(s, "(Quenmarsh) Signed in!"), 2) << "from the start and from the first rank request";
    EXPECT_EQ(LogLines(s, "Retrieved 1 scores"), 2) << "the rival only, at the first start";
    // Once, although two starts follow the first: with the rank already known, the start at 4 s
    // does not fetch the scores again.
    EXPECT_EQ(LogLines(s, "Retrieved 2 scores"), 1);
    // One post for each of the later starts, at 2 s and 4 s.
    EXPECT_EQ(LogLines(s, "(Quenmarsh) Leaderboard update success: True"), 2);
    EXPECT_EQ(LogLines(s, "online services: leaderboard screen open: #1 Rival 90000, #2 Player 7000"), 1);
    // One instance for the run: the later menus' copies removed themselves.
    EXPECT_EQ(LogLines(s, "online services: client activated"), 1);
}

// Both modes must look the same to the player, so they share one set of expectations. The menu is
// started twice, at 0 and 2.5 s, to show that a reload does not post the score or invent a rank
// either.
TEST(OnlineServices, SignedOutOrFailingNothingIsReportedAndTheScreensAskForSignIn) {
    for (const char* mode : {"signed_out", "failing"}) {
        SCOPED_TRACE(mode);
        Session s = PlayChecked(
            Head(R"("TotalScores": 7000)", std::string(R"({"online": ")") + mode + "\"}") +
            R"("fps": 30, "steps": [
                {"at": 1, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Leaderboard"}},
                {"at": 1.5, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Achievements"}},
                {"at": 2, "call": "PlayGamesCode.achievementactive", "args": [1]},
                {"at": 2.5, "load": 0}], "duration": 4, "read": ["PlayGamesCode.rankLooded", "MainMenuManager.PlayerRank"]})");
        // Start and the rank request sign in at the first start, and again at the second; each
        // screen button starts one more.
        EXPECT_EQ(LogLines(s, "online services: sign-in requested"), 5);
        // As many failures as requests: no sign-in is left unanswered.
        EXPECT_EQ(LogLines(s, "(Quenmarsh) Sign-in failed..."), 5);
        EXPECT_EQ(LogLines(s, "Cannot show leaderboard: not authenticated"), 1);
        EXPECT_EQ(LogLines(s, "Cannot show Achievements, not logged in"), 1);
        EXPECT_EQ(LogLines(s, "(Quenmarsh) Welcome Unlock"), 0);
        // The text stops before the outcome, so a post that was tried and failed would be counted
        // too.
        EXPECT_EQ(LogLines(s, "Leaderboard update"), 0);
        // Matches the log line of the leaderboard screen as well as that of the achievements
        // screen.
        EXPECT_EQ(LogLines(s, "screen open"), 0);
        EXPECT_EQ(s.At("end>PlayGamesCode.rankLooded"), "false");
        EXPECT_EQ(s.At("end>MainMenuManager.PlayerRank"), R"("")");
    }
}

// Numbers 0 and 14 lie just outside the valid range of 1 to 13. 13 is sent twice to show the
// repeat, and 3 is an ordinary number from the middle.
TEST(OnlineServices, OnlyTheThirteenAchievementNumbersUnlockAndEachOnce) {
    Session s = PlayChecked(Head("") + R"("fps": 30, "steps": [
        {"at": 1, "call": "PlayGamesCode.achievementactive", "args": [0]},
        {"at": 1, "call": "PlayGamesCode.achievementactive", "args": [14]},
        {"at": 1, "call": "PlayGamesCode.achievementactive", "args": [13]},
        {"at": 1.2, "call": "PlayGamesCode.achievementactive", "args": [13]},
        {"at": 1.4, "call": "PlayGamesCode.achievementactive", "args": [3]},
        {"at": 1.6, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Achievements"}}]})");
    // Three accepted calls, 13, 13 and 3: the repeat still reports success, but the two checks
    // below find a single unlock for each achievement. 0 and 14 report nothing.
    EXPECT_EQ(LogLines(s, "(Quenmarsh) Welcome Unlock: True"), 3);
    EXPECT_EQ(LogLines(s, "online services: achievement unlocked: CgkIsniper_unlocked_last_gun"), 1);
    EXPECT_EQ(LogLines(s, "online services: achievement unlocked: CgkIsniper_professional"), 1);
    EXPECT_EQ(LogLines(s, "achievements screen open; unlocked: Professional, The last gun"), 1);
}
