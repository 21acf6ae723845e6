// What a level saves when its result panels open, the badge popups, the countdown display, pause
// and the panel buttons, played in the game's scenes.
#include "ScenarioHarness.h"

using gametest::RunTable;

namespace {

// Wraps the pieces into one scenario document. `prefs` is the inside of a JSON object without its
// braces, `steps` the inside of an array without its brackets, and `read` a complete array.
// Nothing is escaped, so each piece must already be valid JSON; empty `prefs` or `steps` give {}
// and [].
std::string S(const std::string& scene, const std::string& prefs, const std::string& steps, double duration,
              const std::string& read) {
    // At 20 frames a second a step of scenario time is 0.05 s, so times that differ by less, such
    // as two steps at 1.5 and 1.52, can't be told apart reliably. The duration is written with six
    // decimals, which JSON accepts.
    return R"({"scene": ")" + scene + R"(", "prefs": {)" + prefs + R"(}, "fps": 20, "duration": )" +
           std::to_string(duration) + R"(, "steps": [)" + steps + R"(], "read": )" + read + "}";
}
// Builds `n` kills half a second apart: Kills(3, 2) reports them at 2.0, 2.5 and 3.0, so the last
// falls at from + (n - 1) * 0.5. Row durations and reading times are chosen from that last kill,
// so changing the count or start means checking them too.
std::string Kills(int n, double from) {
    std::string out;
    // The comma goes before each step but the first, so the list has none at either end. A caller
    // that adds more steps writes its own comma between them.
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + std::string(R"({"at": )") + std::to_string(from + i * 0.5) +
               R"(, "call": "LevelManager.TargetEliminated"})";
    return out;
}
// The values read when a session ends; the rows find them under "end>" followed by the same text.
// The line break inside the raw string is plain JSON white space.
const std::string kResults = R"(["CanvasControls.m_HeadShots.text", "CanvasControls.m_Scores.text",
    "CanvasControls.m_Cash.text", "CanvasControls.m_Jems.text", "CanvasControls.m_Time.text"])";

} // namespace

// Completing a mission is a first completion when "CurrentLevel" equals "LevelCompleted": it then
// raises "LevelCompleted" by one and pays gems. The replay of mission 2 with 5 completed still
// adds its score but leaves gems and progress alone. On missions the result panel comes 3 s after
// the last kill and in training 1 s after, so each duration has to reach past that moment, or the
// end reading sees the texts from before the panel.
TEST(LevelSaves, CompletePanelTable) {
    // The totals include the badge's reward, the panel's texts don't. For mission 4, three kills
    // make 1500 and two head shots add 200, so the panel shows 1700; the badge's 500 coins bring
    // "TotalCash" to 2200, and gems go 10 + 2 + 2 = 14. Training pays 2500 + 300 = 2800 the first
    // time and 2500 on a replay. In the limit row cash has room for only 47 more, so a 500 kill
    // must stop at 2147483647 and not wrap to a negative number.
    RunTable({
        {"first completion of mission 4: badge 1, time left running",
         S("Kestrova 1", R"("CurrentLevel": 4, "LevelCompleted": 4, "TotalJems": 10)",
           R"({"at": 0, "set": "LevelManager.m_levels[4].TimmerNumber", "value": 90},
              {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},
              {"at": 1.9, "set": "LevelManager.HeadSshots", "value": 2},)" +
               Kills(3, 2) +
               R"(,{"at": 6.5, "read": ["BadgeReward.Coins.text", "BadgeReward.Jems.text", "BadgeReward.Status.text"], "as": "badge"})",
           7, kResults),
         {{"end>CanvasControls.m_HeadShots.text", R"("2")"},
          {"end>CanvasControls.m_Scores.text", R"("500 * 3 = 1500")"},
          {"end>CanvasControls.m_Cash.text", R"("1700")"},
          {"end>CanvasControls.m_Jems.text", R"("10 + 2 = 12")"},
          {"end>CanvasControls.m_Time.text", R"("5")"},
          {"prefs>HeadShot", R"({"int":2})"},
          {"prefs>TotalScores", R"({"int":1500})"},
          {"prefs>TotalCash", R"({"int":2200})"},
          {"prefs>TotalJems", R"({"int":14})"},
          {"prefs>LevelCompleted", R"({"int":5})"},
          {"readings>badge>BadgeReward.Coins.text", R"("500")"},
          {"readings>badge>BadgeReward.Jems.text", R"("2")"},
          {"readings>badge>BadgeReward.Status.text", R"("Dear  You Have Won the Sharpshooter Badge")"},
          {"time>time_scale", "1.0"}}},
        {"replaying mission 2: no gems, no progress, time stopped, no time row",
         S("Kestrova 1", R"("CurrentLevel": 2, "LevelCompleted": 5, "TotalJems": 7)", Kills(2, 2), 6.5,
           kResults),
         {{"end>CanvasControls.m_Jems.text", R"("0")"},
          {"end>CanvasControls.m_Time.text", R"("")"},
          {"prefs>TotalJems", R"({"int":7})"},
          {"prefs>LevelCompleted", R"({"int":5})"},
          {"prefs>TotalScores", R"({"int":1000})"},
          {"time>time_scale", "0.0"}}},
        {"training first completion: badge 0 once, no gems from the panel",
         S("Training", R"("PlayerName": "Ann")",
           Kills(5, 2) + R"(,{"at": 5.5, "read": ["BadgeReward.Status.text"], "as": "b"})", 6, kResults),
         {{"prefs>Training", R"({"int":1})"},
          {"prefs>TotalScores", R"({"int":2500})"},
          {"prefs>TotalCash", R"({"int":2800})"},
          {"prefs>TotalJems", R"({"int":1})"},
          {"prefs>LevelCompleted", "<missing>"},
          {"readings>b>BadgeReward.Status.text", R"("Dear Ann You Have Won the Rookie Marksman Badge")"}}},
        {"training replayed: no badge",
         S("Training", R"("Training": 1)", Kills(5, 2), 6, kResults),
         {{"prefs>TotalCash", R"({"int":2500})"}, {"prefs>TotalJems", "<missing>"}}},
        {"failed panel saves nothing",
         S("Kestrova 1", R"("CurrentLevel": 2, "TotalScores": 40)",
           R"({"at": 2, "call": "LevelManager.TargetEliminated"}, {"at": 2.2, "call": "LevelManager.MissionFailed"})",
           6, R"(["CanvasControls.m_Panels[2].active"])"),
         {{"end>CanvasControls.m_Panels[2].active", "true"},
          {"prefs>TotalScores", R"({"int":40})"},
          {"prefs>Kills", R"({"int":1})"},
          {"time>time_scale", "0.0"}}},
        {"a saved mission index out of range plays, completes and saves mission 0",
         S("Kestrova 1", R"("CurrentLevel": 25, "LevelCompleted": 0, "TotalJems": 3)",
           R"({"at": 0, "set": "LevelManager.m_levels[0].NumberofTargets", "value": 1},
              {"at": 0, "set": "LevelManager.m_levels[0].IsTargetBased", "value": true},)" + Kills(1, 2),
           5.5, kResults),
         {{"end>CanvasControls.m_Jems.text", R"("3 + 2 = 5")"},
          {"prefs>LevelCompleted", R"({"int":1})"},
          {"prefs>TotalJems", R"({"int":5})"}}},
        {"counters at the 32-bit limit stay there",
         S("Kestrova 1", R"("CurrentLevel": 2, "LevelCompleted": 2, "TotalJems": 2147483647, "TotalCash": 2147483600)",
           R"({"at": 0, "set": "LevelManager.m_levels[2].NumberofTargets", "value": 1},
              {"at": 0, "set": "LevelManager.m_levels[2].IsTargetBased", "value": true},)" + Kills(1, 2),
           5.5, kResults),
         {{"end>CanvasControls.m_Jems.text", R"("2147483647 + 2 = 2147483647")"},
          {"prefs>TotalJems", R"({"int":2147483647})"},
          {"prefs>TotalCash", R"({"int":2147483647})"},
          {"prefs>LevelCompleted", R"({"int":3})"}}},
        {"Next after a mission whose saved index was out of range goes on to mission 1",
         S("Kestrova 1", R"("CurrentLevel": 2147483647)",
           R"({"at": 0, "set": "LevelManager.m_levels[0].NumberofTargets", "value": 1},
              {"at": 0, "set": "LevelManager.m_levels[0].IsTargetBased", "value": true},)" + Kills(1, 2) +
               R"(, {"at": 5.5, "call": "CanvasControls.NextFuntion"})",
           5.6, R"([])"),
         {{"prefs>CurrentLevel", R"({"int":1})"}, {"prefs>LevelCompleted", R"({"int":1})"}}},
        {"mission 19 first completion: badge 4, Next hidden",
         S("Kestrova 1", R"("CurrentLevel": 19, "LevelCompleted": 19)", Kills(1, 2), 5.5,
           R"(["CanvasControls.m_nextCompletepanel", "BadgeReward.Coins.text"])"),
         {{"end>CanvasControls.m_nextCompletepanel", R"({"active":false,"interactable":true})"},
          {"end>BadgeReward.Coins.text", R"("1500")"},
          {"prefs>LevelCompleted", R"({"int":20})"}}},
    });
}

// CompletePanelTable reads the labels' texts, which can be right while a label or one of its
// parents is switched off. Reading activeInHierarchy covers the parents as well.
TEST(LevelSaves, CompletePanelShowsItsRows) {
    // Each result row's label is on screen, except the time row on a level without a countdown.
    const std::string shown = R"(["CanvasControls.m_HeadShots.activeInHierarchy",
        "CanvasControls.m_Scores.activeInHierarchy", "CanvasControls.m_Cash.activeInHierarchy",
        "CanvasControls.m_Jems.activeInHierarchy", "CanvasControls.m_Time.activeInHierarchy",
        "CanvasControls.m_Panels[3].active"])";
    // The two mission rows are replays, with "LevelCompleted" above "CurrentLevel". The countdown
    // row sets a timer and crosses the mission statement panel before the first kill, as the first
    // row of CompletePanelTable does.
    struct Row {
        std::string name, scene, prefs, steps;
        double duration;
        // Whether the time row is expected; true only for the mission given a countdown.
        bool timeShown;
    } rows[] = {
        {"training, no countdown", "Training", "", Kills(5, 2), 6, false},
        {"mission without countdown", "Kestrova 1", R"("CurrentLevel": 2, "LevelCompleted": 5)", Kills(2, 2),
         6.5, false},
        {"mission with countdown", "Kestrova 1", R"("CurrentLevel": 4, "LevelCompleted": 9)",
         R"({"at": 0, "set": "LevelManager.m_levels[4].TimmerNumber", "value": 90},
            {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},)" +
             Kills(3, 2),
         7, true},
    };
    // Each row is a table of its own, so a session that fails to run ends only that RunTable call
    // and the other rows are still played.
    for (const Row& r : rows) {
        // Session::At returns compact JSON, so a flag is compared as the bare word, without
        // quotes.
        const std::string time = r.timeShown ? "true" : "false";
        RunTable({{r.name, S(r.scene, r.prefs, r.steps, r.duration, shown),
                   {{"end>CanvasControls.m_Panels[3].active", "true"},
                    {"end>CanvasControls.m_HeadShots.activeInHierarchy", "true"},
                    {"end>CanvasControls.m_Scores.activeInHierarchy", "true"},
                    {"end>CanvasControls.m_Cash.activeInHierarchy", "true"},
                    {"end>CanvasControls.m_Jems.activeInHierarchy", "true"},
                    {"end>CanvasControls.m_Time.activeInHierarchy", time}}}});
    }
}

TEST(LevelSaves, BadgeMilestones) {
    // Each first completion that brings "LevelCompleted" to a milestone raises its badge.
    struct Row {
        // Used as both "CurrentLevel" and "LevelCompleted", which makes this a first completion:
        // mission 9 brings "LevelCompleted" to 10, mission 14 to 15. The milestones at 5 and 20
        // are covered by CompletePanelTable.
        int mission;
        // The popup's label texts, kept as strings and put in quotes when compared, because a text
        // value comes back from Session::At with its JSON quotes.
        std::string cash, gems;
    } rows[] = {{9, "800", "3"}, {14, "1000", "3"}};
    for (const Row& r : rows) {
        std::string m = std::to_string(r.mission);
        // The mission is set at time 0 to be target based with one target, so a single kill
        // completes it whatever its own goal is. That kill comes at 2 s, the panel at about 5 s,
        // and the session ends at 5.5 s with the popup still up.
        RunTable({{"milestone after mission " + m,
                   S("Kestrova 1", R"("CurrentLevel": )" + m + R"(, "LevelCompleted": )" + m,
                     R"({"at": 0, "set": "LevelManager.m_levels[)" + m +
                         R"(].NumberofTargets", "value": 1}, {"at": 0, "set": "LevelManager.m_levels[)" + m +
                         R"(].IsTargetBased", "value": true},)" + Kills(1, 2),
                     5.5, R"(["BadgeReward.Coins.text", "BadgeReward.Jems.text"])"),
                   {{"end>BadgeReward.Coins.text", "\"" + r.cash + "\""},
                    {"end>BadgeReward.Jems.text", "\"" + r.gems + "\""}}}});
    }
}

// An outcome waits before its panel opens, and a second outcome posted during the wait replaces
// the first, so only one of panels 2 (failed) and 3 (completed) may be active at the end. Both
// orders are played, since either one alone would also pass if one kind of outcome simply
// outranked the other.
TEST(LevelSaves, OutcomeMailboxLastPostWins) {
    // The mission rows set no target count, so they rely on mission 0 being completed by one kill.
    // In the training row the fifth kill comes at 4.0 s; the panel must be closed at 4.9 and open
    // at 5.1, which pins the delay to one second. Moving the kills means moving both readings.
    RunTable({
        {"completion then failure within 3 s ends failed",
         S("Kestrova 1", R"("CurrentLevel": 0)",
           R"({"at": 2, "call": "LevelManager.TargetEliminated"},
              {"at": 3, "set": "CanvasControls.m_FailedReason.text", "value": "You have Killed an Innocent Person"},
              {"at": 3, "call": "LevelManager.MissionFailed"})",
           6,
           R"(["CanvasControls.m_Panels[2].active", "CanvasControls.m_Panels[3].active", "CanvasControls.m_FailedReason.text"])"),
         {{"end>CanvasControls.m_Panels[2].active", "true"},
          {"end>CanvasControls.m_Panels[3].active", "false"},
          {"end>CanvasControls.m_FailedReason.text", R"("You have Killed an Innocent Person")"}}},
        {"failure then completion ends completed",
         S("Kestrova 1", R"("CurrentLevel": 0)",
           R"({"at": 2, "call": "LevelManager.MissionFailed"}, {"at": 3, "call": "LevelManager.TargetEliminated"})",
           6, R"(["CanvasControls.m_Panels[2].active", "CanvasControls.m_Panels[3].active"])"),
         {{"end>CanvasControls.m_Panels[2].active", "false"},
          {"end>CanvasControls.m_Panels[3].active", "true"}}},
        {"training: the fifth kill opens the panel one second later",
         S("Training", "",
           Kills(5, 2) + R"(,{"at": 4.9, "read": ["CanvasControls.m_Panels[3].active"], "as": "before"})",
           5.1, R"(["CanvasControls.m_Panels[3].active"])"),
         {{"readings>before>CanvasControls.m_Panels[3].active", "false"},
          {"end>CanvasControls.m_Panels[3].active", "true"}}},
    });
}

// The countdown starts when the mission statement panel is crossed, here at 1.5 s, and its first
// tick counts at once. By 60.55 s, 59 s later, the display is down to 0 : 1, and `totalTimer`
// stands at 60 when the session ends at 61 s.
TEST(LevelSaves, CountdownDisplayAndTicks) {
    // The second row calls the display directly: 59 gives minutes 0 and seconds 59, 125 gives 2
    // and 5. Seconds aren't padded to two digits. Each reading shares its time with the call
    // before it, so the row needs steps of equal time to run in the order listed.
    RunTable({
        {"shown at once, 1 after T-1 s, ticks counted",
         S("Kestrova 1", R"("CurrentLevel": 1)",
           // The informant of this mission would get away before the countdown ends: he stays.
           R"({"at": 0, "set": "PedistrinSystem.FailIfReachedEnable", "value": false,
               "on": {"path": "Missions/Mission 2/Targets/Target 1"}},
              {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},
              {"at": 1.55, "read": ["CanvasControls.m_Minutes.text", "CanvasControls.m_Seconds.text", "CanvasControls.m_Panels[5].active"], "as": "start"},
              {"at": 60.55, "read": ["CanvasControls.m_Minutes.text", "CanvasControls.m_Seconds.text"], "as": "last"})",
           61, R"(["LevelManager.totalTimer"])"),
         {{"readings>start>CanvasControls.m_Minutes.text", R"("1 : ")"},
          {"readings>start>CanvasControls.m_Seconds.text", R"("0")"},
          {"readings>start>CanvasControls.m_Panels[5].active", "true"},
          {"readings>last>CanvasControls.m_Minutes.text", R"("0 : ")"},
          {"readings>last>CanvasControls.m_Seconds.text", R"("1")"},
          {"end>LevelManager.totalTimer", "60"}}},
        {"display table",
         S("Kestrova 1", "",
           R"({"at": 1, "call": "CanvasControls.TimmerShow", "args": [59]},
              {"at": 1, "read": ["CanvasControls.m_Minutes.text", "CanvasControls.m_Seconds.text"], "as": "59"},
              {"at": 1.1, "call": "CanvasControls.TimmerShow", "args": [125]},
              {"at": 1.1, "read": ["CanvasControls.m_Minutes.text", "CanvasControls.m_Seconds.text"], "as": "125"})",
           1.2, "[]"),
         {{"readings>59>CanvasControls.m_Minutes.text", R"("0 : ")"},
          {"readings>59>CanvasControls.m_Seconds.text", R"("59")"},
          {"readings>125>CanvasControls.m_Minutes.text", R"("2 : ")"},
          {"readings>125>CanvasControls.m_Seconds.text", R"("5")"}}},
    });
}

// Pausing stops game time, while the scenario's own clock goes on and its steps still run. Buttons
// that leave a stopped scene must start time again, which is why the Next and Home rows also check
// the time scale: a new scene would otherwise begin frozen.
TEST(LevelSaves, PauseAndPanelButtons) {
    const std::string pause =
        R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/HUD/PauseButton"}})";
    // In the first row the failure is posted at 1.6 s, during the pause. On running time its panel
    // would open at 4.6, so finding it closed at 6 shows the delay is held; after Resume at 6 it
    // opens at about 9, before the reading at 9.2. The tap row sends a real touch to a fixed
    // screen position, so it depends on the default screen size and on where the button is laid
    // out.
    RunTable({
        {"pause stops time, the countdown and delayed calls; resume goes on",
         S("Kestrova 1", R"("CurrentLevel": 1)",
           R"({"at": 1.2, "call": "LevelManager.CrossMissionStatementPanel"},
              {"at": 1.5, "call": "CanvasControls.PauseFuntion"},
              {"at": 1.6, "call": "LevelManager.MissionFailed"},
              {"at": 6, "read": ["LevelManager.totalTimer", "CanvasControls.m_Panels[1].active", "CanvasControls.m_Panels[2].active"], "as": "paused"},
              {"at": 6, "press": "Button", "on": {"path": "Canvas/Panels/Pause/Frame/Buttons/Resume"}},
              {"at": 9.2, "read": ["CanvasControls.m_Panels[2].active"], "as": "resumed"})",
           9.5, "[]"),
         {{"readings>paused>LevelManager.totalTimer", "1"},
          {"readings>paused>CanvasControls.m_Panels[1].active", "true"},
          {"readings>paused>CanvasControls.m_Panels[2].active", "false"},
          {"readings>resumed>CanvasControls.m_Panels[2].active", "true"}}},
        {"a tap on the pause button pauses",
         S("Kestrova 1", "",
           R"({"at": 0.5, "touch": [{"id": 0, "phase": "began", "pos": [60, 660]}]},
              {"at": 0.6, "touch": [{"id": 0, "phase": "ended", "pos": [60, 660]}]})",
           2, R"(["CanvasControls.paused", "CanvasControls.m_Panels[1].active"])"),
         {{"end>CanvasControls.paused", "true"},
          {"end>CanvasControls.m_Panels[1].active", "true"},
          {"time>time_scale", "0.0"}}},
        {"Next stores the next mission and reloads",
         S("Kestrova 1", R"("CurrentLevel": 5, "LevelCompleted": 9)",
           R"({"at": 2, "call": "LevelManager.TargetEliminated"},
              {"at": 5.5, "press": "CanvasControls.m_nextCompletepanel"})",
           6, "[]"),
         {{"prefs>CurrentLevel", R"({"int":6})"}, {"scene>index", "2"}, {"time>time_scale", "1.0"}}},
        {"Home loads the menu",
         S("ENDLESS", "", R"({"at": 1, "call": "CanvasControls.PauseFuntion"},
                             {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Pause/Frame/Buttons/Home"}})",
           2, "[]"),
         {{"scene>index", "0"}, {"time>time_scale", "1.0"}}},
        {"Restart reloads the same scene",
         S("Training", "", R"({"at": 1.5, "call": "LevelManager.MissionFailed"},
                             {"at": 5, "press": "Button", "on": {"path": "Canvas/Panels/Failed/Frame/Buttons/Restart"}},
                             {"at": 5.5, "read": ["CanvasControls.m_Panels[2].active"], "as": "after"})",
           6, "[]"),
         {{"scene>index", "1"}, {"readings>after>CanvasControls.m_Panels[2].active", "false"}}},
    });
    (void)pause;
}

// Both sessions save the same "TotalScores" of 900, so the endless scene showing 2 proves that its
// label takes the missed count and not the score.
TEST(LevelSaves, EndlessScoreShowsMissedTargets) {
    // The caption is a plain Text component, one of many in the scene, so the reading names its
    // object by path with "on"; the step's "as" then gives the name it is found under.
    RunTable({{"caption and count",
               S("ENDLESS", R"("TotalScores": 900)",
                 R"({"at": 1, "set": "LevelManager.MissedCounter", "value": 2},
                    {"at": 1.5, "read": ["Text.text"], "on": {"path": "Canvas/Panels/HUD/TopBar/Score/Caption"}, "as": "caption"})",
                 2, R"(["CanvasControls.m_ScoreText.text"])"),
               {{"readings>caption>Text.text", R"("Missed:")"},
                {"end>CanvasControls.m_ScoreText.text", R"("2")"}}},
              {"the other scenes show the score",
               S("Training", R"("TotalScores": 900)", "", 1, R"(["CanvasControls.m_ScoreText.text"])"),
               {{"end>CanvasControls.m_ScoreText.text", R"("900")"}}}});
}

TEST(LevelSaves, ResultPanelsShowAReadyInterstitial) {
    // The advertising stand-in is told by the session whether an interstitial is ready.
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        // Written out by hand because S has no place for "services". The failure at 1.5 s leaves
        // 3.5 s before the session ends, enough for the 3 s wait before the result panel.
        gametest::Session s = gametest::Play(
            std::string(
                R"({"scene": "Kestrova 1", "fps": 20, "duration": 5, "services": {"interstitial_ready": )") +
            (ready ? "true" : "false") +
            R"(}, "steps": [{"at": 1.5, "call": "LevelManager.MissionFailed"}]})");
        // The code starts at -1 and stays so when the engine can't be made or the JSON can't be
        // read, so this catches those cases too and prints their reason.
        ASSERT_EQ(s.code, 0) << s.error;
        const bool shown = s.At("log").find("advert: interstitial shown") != std::string::npos;
        // Compared both ways: a ready interstitial must be shown, and one that isn't ready must
        // not be.
        EXPECT_EQ(shown, ready);
    }
}

// Uses Play and not RunTable, because RunTable requires an empty "errors" list and this session is
// expected to end with an error in it.
TEST(LevelSaves, TheBadgePopupClosesWithItsControl) {
    // The fifth kill at 4 s opens the panel at about 5 s, the popup is read at 5.5, its control is
    // pressed at 6.0, and the end reading at 6.5 looks for the popup again.
    gametest::Session s =
        gametest::Play(R"({"scene": "Training", "fps": 20, "duration": 6.5, "steps": [)" + Kills(5, 2) +
                       R"(, {"at": 5.5, "read": ["BadgeReward.Coins.text"], "as": "up"},
             {"at": 6.0, "press": "Button", "on": {"path": "BadgeCanvas(Clone)/Shade/Frame/Collect"}}],
           "read": ["BadgeReward.Coins.text"]})");
    // A reading that finds no object is listed under "errors" and doesn't change the session's
    // code, so 0 is still expected here.
    ASSERT_EQ(s.code, 0) << s.error;
    // Shows that the popup was up before the press. Without this, a popup that never appeared
    // would give the same error at the end and the test would pass.
    EXPECT_EQ(s.At("readings>up>BadgeReward.Coins.text"), R"("300")");
    // The popup went with its own control; the end reading finds no popup left.
    EXPECT_NE(s.At("errors").find("no live BadgeReward"), std::string::npos) << s.At("errors");
}
