// The town played as a player would: the statement closed, a person aimed at through the view, the
// fire button pressed; the bullet decides the mission. Missions 1, 2 and 6 and the endless mode are
// won and lost this way, and the getaway car of mission 6 runs its whole cycle.
#include "E2eHarness.h"

using gametest::Session;

namespace {

// A one-target mission runs its kill shot in bullet time: the bullet lands about 2 s later and the
// result panel opens some 8 s after the shot.
const char* const kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

// Opens the session's JSON object and leaves it open: the text ends in a comma and a space, so the
// caller must go on with "duration" and "steps" and close the brace itself. `level` counts from 0:
// Head("Kestrova 1", 5, 20) starts mission 6 at 20 frames a second.
std::string Head(const std::string& scene, int level, int fps = 60) {
    return R"({"scene": ")" + scene + R"(", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" +
           std::to_string(level) + R"(}, "seed": 5, "fps": )" + std::to_string(fps) + ", ";
}

/// Aim at `part` of the object at `path` and press the fire button at `at`.
std::string Shot(double at, const std::string& path, const std::string& part = "Spine") {
    // Both steps carry the same time text (4 becomes "4.000000"), and the aim is listed ahead of
    // the press because the bullet leaves along the view as it stands. No comma follows the pair,
    // so callers put one between it and the next step.
    const std::string t = std::to_string(at);
    return R"({"at": )" + t + R"(, "aim": {"path": ")" + path + R"("}, "part": ")" + part + R"("},
              {"at": )" + t + R"(, "press": "CanvasControls.m_shootButton"})";
}

// Adds the quotes but escapes nothing, so it suits only texts without quotes or backslashes. Q("")
// gives a pair of quotes, a text that is there and empty, which differs from the "<missing>" of a
// key never written.
std::string Q(const std::string& text) {
    return "\"" + text + "\"";
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns a Session. After a failed run the caller's own checks therefore still execute and
// may add failures of their own.
Session PlayChecked(const std::string& doc) {
    Session s = e2e::Play(doc);
    EXPECT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    return s;
}

// Panel 2 is the one the tests expect on a lost mission, panel 3 on a won one. The text has no
// brackets, as it goes inside a "read" list.
const std::string kPanels = R"("CanvasControls.m_Panels[2].active", "CanvasControls.m_Panels[3].active")";
const std::string kM1 = "Missions/Mission 1/";

} // namespace

// The shot at 4 s has landed by the reads at 8 s, and the panel is due at about 12 s, so it is
// read at 13.5 s, just before the session ends at 14 s.
TEST(TownPlay, ShootingTheTargetCompletesMissionOneWithItsSaves) {
    Session s = PlayChecked(Head("Kestrova 1", 0) + R"("duration": 14, "steps": [)" + kClose + "," +
                            Shot(4, kM1 + "Targets/Target 1", "Head") + R"(,
        {"at": 8, "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots"], "as": "shot"},
        {"at": 8, "read": ["PedistrinSystem.Died", "PedistrinSystem.once", "PedistrinSystem.Run"],
         "on": {"path": "Missions/Mission 1/Targets/Target 1"}, "as": "courier"},
        {"at": 8, "read": ["PedistrinSystem.Run", "PedistrinSystem.m_Agent.speed"],
         "on": {"path": "Missions/Mission 1/Pedestrians/Walker 7"}, "as": "walker"},
        {"at": 13.5, "read": [)" + kPanels + R"(], "as": "end"}
    ], "read": ["CanvasControls.m_FailedReason.text"]})");
    EXPECT_EQ(s.At("readings>shot>LevelManager.totalKilled"), "1");
    EXPECT_EQ(s.At("readings>shot>LevelManager.HeadSshots"), "0") << "a body shot";
    EXPECT_EQ(s.At("readings>courier>PedistrinSystem.Died"), "true");
    EXPECT_EQ(s.At("readings>courier>PedistrinSystem.once"), "true");
    // The first kill alarms every person of the mission: the crowd runs.
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.Run"), "true");
    // The Run flag alone would not show that the navigation agent was sped up to match, so the
    // speed is checked too.
    EXPECT_GT(e2e::Number(s, "readings>walker>PedistrinSystem.m_Agent.speed"), 3.0);
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "false");
    // Saved values are compared with their type tag, so a kill count stored as another type fails
    // as well as a wrong number.
    EXPECT_EQ(s.At("prefs>Kills"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>TotalScores"), R"({"int":500})");
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":500})");
    EXPECT_EQ(s.At("prefs>HeadShot"), R"({"int":0})");
    // The save is the zero-based level plus one: level 0 stores 1 here, and levels 1 and 5 store 2
    // and 6 in the later tests.
    EXPECT_EQ(s.At("prefs>LevelCompleted"), R"({"int":1})");
    // An empty reason shows that no failure was announced on the way to the win.
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q(""));
}

// Takes the same steps as the winning session with a walker as the victim, so the difference in
// outcome comes from who was hit.
TEST(TownPlay, ShootingAPasserByFailsTheMission) {
    Session s = PlayChecked(Head("Kestrova 1", 0) + R"("duration": 14, "steps": [)" + kClose + "," +
                            Shot(4, kM1 + "Pedestrians/Walker 8") + R"(,
        {"at": 8, "read": ["PedistrinSystem.Died", "PedistrinSystem.enabled"],
         "on": {"path": "Missions/Mission 1/Pedestrians/Walker 8"}, "as": "walker"},
        {"at": 13.5, "read": [)" + kPanels + R"(], "as": "end"}
    ], "read": ["CanvasControls.m_FailedReason.text", "LevelManager.totalKilled"]})");
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.Died"), "true");
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.enabled"), "false");
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q("You have Killed an Innocent Person"));
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "true");
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "0");
    // The key must be absent, not zero: a failed mission leaves no career kill entry behind, even
    // though a person died.
    EXPECT_EQ(s.At("prefs>Kills"), "<missing>");
}

namespace {

const std::string kM2 = "Missions/Mission 2/Targets/";
const std::string kM6 = "Missions/Mission 6/Targets/";
// Built from kM6, so it must stay below it: strings at namespace scope in one file are initialised
// in the order they are written.
const std::string kCar = kM6 + "Getaway Car";

// `paths` must arrive already quoted and separated by commas, and `label` becomes the middle part
// of the result key, as in "readings>car>CarScript.m_agent.isStopped". With `on` left empty the
// step has no "on" member at all, rather than one with an empty path.
std::string Reads(double at, const std::string& label, const std::string& paths, const std::string& on = "") {
    return R"({"at": )" + std::to_string(at) + R"(, "read": [)" + paths + R"(], "as": ")" + label + "\"" +
           (on.empty() ? std::string() : R"(, "on": {"path": ")" + on + R"("})") + "}";
}

} // namespace

TEST(TownPlay, MissionTwoIsWonByTheShotAndLostWhenTheInformantReachesTheBank) {
    Session won = PlayChecked(Head("Kestrova 1", 1) + R"("duration": 16, "steps": [)" + kClose + "," +
                              Shot(6, kM2 + "Target 1") + "," + Reads(15.8, "end", kPanels) + "]}");
    EXPECT_EQ(won.At("readings>end>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(won.At("prefs>LevelCompleted"), R"({"int":2})");

    // No shot is fired here, so the informant is left to reach the bank. The lower frame rate
    // keeps the long wait cheap: 58 s at 20 frames a second is 1160 frames, against 3480 at 60.
    Session lost = PlayChecked(Head("Kestrova 1", 1, 20) + R"("duration": 58, "steps": [)" + kClose + "," +
                               Reads(57.8, "end", kPanels) + R"(], "read": ["CanvasControls.m_FailedReason.text",
                               "LevelManager.totalTimer"]})");
    EXPECT_EQ(lost.At("end>CanvasControls.m_FailedReason.text"), Q("You have Missed the Target he is long gone"));
    EXPECT_EQ(lost.At("readings>end>CanvasControls.m_Panels[2].active"), "true");
    EXPECT_LT(e2e::Number(lost, "end>LevelManager.totalTimer"), 60) << "he got away before the countdown ran out";
}

// The shot at 4 s comes while the passenger is still on foot, and the car and its wheel are read
// at 10 s, well after the bullet has landed.
TEST(TownPlay, MissionSixIsWonByShootingThePassengerOnFoot) {
    Session s = PlayChecked(Head("Kestrova 1", 5) + R"("duration": 16, "steps": [)" + kClose + "," +
                            Shot(4, kM6 + "Target 1") + "," +
                            Reads(10, "car", R"("CarScript.m_agent.isStopped")", kCar) + "," +
                            Reads(10, "wheel", R"("RotateObj.enabled")", kCar + "/WheelFrontLeft") + "," +
                            Reads(15.8, "end", kPanels) + R"(], "read": ["LevelManager.totalKilled"]})");
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "1");
    // The passenger died on foot: the car halted with its wheels.
    EXPECT_EQ(s.At("readings>car>CarScript.m_agent.isStopped"), "true");
    EXPECT_EQ(s.At("readings>wheel>RotateObj.enabled"), "false");
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("prefs>LevelCompleted"), R"({"int":6})");
}

TEST(TownPlay, TheGetawayCarRunsItsWholeCycle) {
    // The car is read every half second; the person it calls is read through the car until he has
    // boarded (reads after that name a removed person and are left out).
    const std::string car = R"("CarScript.currentpos", "CarScript.Died", "CarScript.Target", "CarScript.m_agent.isStopped",
                                "CarScript.KeyObject.OutSources")";
    std::string steps = kClose;
    const int kReads = 50;
    // Samples run from 5 s to 29.5 s and are labelled c0 to c49. Each one brings its own leading
    // comma, which works because `steps` already holds the closing of the statement.
    for (int i = 0; i < kReads; ++i)
        steps += "," + Reads(5 + i * 0.5, "c" + std::to_string(i), car);
    // Calls Play directly instead of PlayChecked, since the later samples name a person who has
    // been removed and an empty error list is not required here.
    Session s = e2e::Play(Head("Kestrova 1", 5, 20) + R"("duration": 44, "steps": [)" + steps + "," +
                          Reads(43.8, "end", kPanels) + R"(], "read": ["CanvasControls.m_FailedReason.text"]})");
    ASSERT_EQ(s.code, 0) << s.error;
    // Turns a sample number and a field into a result key: at(3, "Died") looks up
    // "readings>c3>CarScript.Died".
    auto at = [&](int i, const char* field) { return s.At("readings>c" + std::to_string(i) + ">CarScript." + field); };
    int pickup = -1, boarded = -1;
    for (int i = 0; i < kReads; ++i) {
        // On the car, Died turning true marks the stop at the pickup point, and only the first
        // such sample is kept.
        if (pickup < 0 && at(i, "Died") == "true") pickup = i;
        // A null Target counts only once the pickup has been found, so one read earlier is not
        // taken for boarding. Both tests can match in the same pass, which the later check that
        // boarded exceeds pickup rejects.
        if (pickup >= 0 && boarded < 0 && at(i, "Target") == "null") boarded = i;
    }
    // Sample 0 is refused as well as -1, because the next check reads the sample before the
    // pickup.
    ASSERT_GT(pickup, 0) << "it reached its pickup point";
    EXPECT_EQ(at(pickup - 1, "m_agent.isStopped"), "false") << "driving before it";
    // At the pickup point: stopped, waiting, its person called over (walking to him).
    EXPECT_EQ(at(pickup, "currentpos"), "1");
    EXPECT_EQ(at(pickup, "m_agent.isStopped"), "true");
    EXPECT_EQ(at(pickup, "KeyObject.OutSources"), "true");
    ASSERT_GT(boarded, pickup) << "he boarded";
    // He boarded (and is gone): the car drives on, and setting off for its last point fails.
    EXPECT_EQ(at(boarded, "Died"), "false");
    EXPECT_EQ(at(boarded, "m_agent.isStopped"), "false");
    EXPECT_EQ(at(boarded, "currentpos"), "2");
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q("You have Missed the Target he is long gone"));
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "true");
}

// Fires the same three hull shots in both cases and moves only their start. From 21 s they go at
// 21, 22.6 and 24.2 s, the car is read at 25 s and the session ends at 26.5 s.
TEST(TownPlay, ShootingTheCarToPiecesCountsOnlyOnceHeIsAboard) {
    struct Case {
        const char* name;
        double first;       // time of the first of three shots
        int kills;
        const char* reason;
    };
    for (const Case& c : {Case{"before boarding", 10, 0, "You hit the Target before sitting in the car"},
                          Case{"after boarding", 21, 1, ""}}) {
        // Names the case in any failure below, since both cases share the same lines.
        SCOPED_TRACE(c.name);
        const double t = c.first;
        Session s = PlayChecked(Head("Kestrova 1", 5, 30) + R"("duration": )" + std::to_string(t + 5.5) +
                                // Bullet time off, so the three shots follow each other on the HUD.
                                R"(, "steps": [)" + kClose +
                                R"(, {"at": 2, "set": "LevelManager.ActionCamera.active", "value": false},)" +
                                Shot(t, kCar, "Hull") + "," +
                                Shot(t + 1.6, kCar, "Hull") + "," + Shot(t + 3.2, kCar, "Hull") + "," +
                                Reads(t + 4, "car", R"("DamageManager.hp", "CarScript.Explostion.active",
                                      "CarScript.m_agent.isStopped")", kCar) +
                                R"(], "read": ["LevelManager.totalKilled", "CanvasControls.m_FailedReason.text"]})");
        // The last hit may take the hit points past zero, so zero or less is accepted.
        EXPECT_LE(e2e::Number(s, "readings>car>DamageManager.hp"), 0);
        EXPECT_EQ(s.At("readings>car>CarScript.Explostion.active"), "true");
        EXPECT_EQ(s.At("readings>car>CarScript.m_agent.isStopped"), "true");
        EXPECT_EQ(s.At("end>LevelManager.totalKilled"), std::to_string(c.kills));
        EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q(c.reason));
    }
}

// The target is picked by component type and field values, a Target who is running at 16 s,
// instead of by a fixed path as in the missions.
TEST(TownPlay, EndlessPaysEachKillAndEndsAtTheThirdEscape) {
    const std::string runner = "Runner(Clone)";
    Session s = PlayChecked(Head("ENDLESS", 0, 20) + R"("duration": 70, "steps": [)" + kClose + "," +
                            R"({"at": 16, "aim": {"type": "PedistrinSystem", "where": {"Run": true, "m_PersonType": "Target"}}, "part": "Spine"},
                               {"at": 16, "press": "CanvasControls.m_shootButton"},)" +
                            Reads(26, "kill", R"("LevelManager.totalKilled", "LevelManager.MissedCounter")") + "," +
                            Reads(69.8, "end", kPanels) +
                            R"(], "read": ["LevelManager.MissedCounter", "CanvasControls.m_FailedReason.text"]})");
    EXPECT_EQ(s.At("readings>kill>LevelManager.totalKilled"), "1");
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":100})");
    // The session runs on to 70 s, so escapes beyond the third are allowed for.
    EXPECT_GE(e2e::Number(s, "end>LevelManager.MissedCounter"), 3);
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q("You have Missed 3 Targets GAMEOVER"));
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "true");
}
