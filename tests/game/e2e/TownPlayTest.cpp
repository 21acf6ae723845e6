// The town played as a player would: the statement closed, a person aimed at through the view, the
// fire button pressed; the bullet decides the mission. Missions 1-3 and the endless mode are won and
// lost this way, and the getaway car runs its whole cycle in the missions scene.
#include "E2eHarness.h"

using gametest::Session;

namespace {

// A one-target mission runs its kill shot in bullet time: the bullet lands about 2 s later and the
// result panel opens some 8 s after the shot.
const char* const kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

std::string Head(const std::string& scene, int level) {
    return R"({"scene": ")" + scene + R"(", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" +
           std::to_string(level) + R"(}, "seed": 5, "fps": 60, )";
}

/// Aim at `part` of the object at `path` and press the fire button at `at`.
std::string Shot(double at, const std::string& path, const std::string& part = "Spine") {
    const std::string t = std::to_string(at);
    return R"({"at": )" + t + R"(, "aim": {"path": ")" + path + R"("}, "part": ")" + part + R"("},
              {"at": )" + t + R"(, "press": "CanvasControls.m_shootButton"})";
}

std::string Q(const std::string& text) {
    return "\"" + text + "\"";
}

Session PlayChecked(const std::string& doc) {
    Session s = e2e::Play(doc);
    EXPECT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    return s;
}

const std::string kPanels = R"("CanvasControls.m_Panels[2].active", "CanvasControls.m_Panels[3].active")";
const std::string kM1 = "Missions/Mission 1/";

} // namespace

TEST(TownPlay, ShootingTheTargetCompletesMissionOneWithItsSaves) {
    Session s = PlayChecked(Head("Kestrova 1", 0) + R"("duration": 14, "steps": [)" + kClose + "," +
                            Shot(4, kM1 + "Targets/Courier", "Head") + R"(,
        {"at": 8, "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots"], "as": "shot"},
        {"at": 8, "read": ["PedistrinSystem.Died", "PedistrinSystem.once", "PedistrinSystem.Run"],
         "on": {"path": "Missions/Mission 1/Targets/Courier"}, "as": "courier"},
        {"at": 8, "read": ["PedistrinSystem.Run", "PedistrinSystem.m_Agent.speed"],
         "on": {"path": "Missions/Mission 1/Pedestrians/Walker 7"}, "as": "walker"},
        {"at": 13.5, "read": [)" + kPanels + R"(], "as": "end"}
    ], "read": ["CanvasControls.m_FailedReason.text"]})");
    EXPECT_EQ(s.At("readings>shot>LevelManager.totalKilled"), "1");
    EXPECT_EQ(s.At("readings>shot>LevelManager.HeadSshots"), "1");
    EXPECT_EQ(s.At("readings>courier>PedistrinSystem.Died"), "true");
    EXPECT_EQ(s.At("readings>courier>PedistrinSystem.once"), "true");
    // The first kill alarms every person of the mission: the crowd runs.
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.Run"), "true");
    EXPECT_GT(e2e::Number(s, "readings>walker>PedistrinSystem.m_Agent.speed"), 3.0);
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "false");
    EXPECT_EQ(s.At("prefs>Kills"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>TotalScores"), R"({"int":500})");
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":600})");
    EXPECT_EQ(s.At("prefs>HeadShot"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>LevelCompleted"), R"({"int":1})");
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q(""));
}

TEST(TownPlay, ShootingAPasserByFailsTheMission) {
    Session s = PlayChecked(Head("Kestrova 1", 0) + R"("duration": 14, "steps": [)" + kClose + "," +
                            Shot(4, kM1 + "Pedestrians/Walker 20") + R"(,
        {"at": 8, "read": ["PedistrinSystem.Died", "PedistrinSystem.enabled"],
         "on": {"path": "Missions/Mission 1/Pedestrians/Walker 20"}, "as": "walker"},
        {"at": 13.5, "read": [)" + kPanels + R"(], "as": "end"}
    ], "read": ["CanvasControls.m_FailedReason.text", "LevelManager.totalKilled"]})");
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.Died"), "true");
    EXPECT_EQ(s.At("readings>walker>PedistrinSystem.enabled"), "false");
    EXPECT_EQ(s.At("end>CanvasControls.m_FailedReason.text"), Q("You have Killed an Innocent Person"));
    EXPECT_EQ(s.At("readings>end>CanvasControls.m_Panels[2].active"), "true");
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "0");
    EXPECT_EQ(s.At("prefs>Kills"), "<missing>");
}
