// The kill cam the player controls, in the shipped scenes: the option's three entries, a tap that
// skips bullet time, and the complete panel's replay of the last kill.
#include "E2eHarness.h"

#include <cmath>
#include <cstdio>

using gametest::Session;

namespace {

const char* const kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";
// The follow preset, so that every run films the same way.
const char* const kFollow =
    R"({"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false, "on": {"path": "ActionCamera"}})";
const char* const kCam = R"("on": {"path": "ActionCamera"})";

std::string Head(const std::string& scene, int level, int killCam, double duration) {
    return R"({"scene": ")" + scene + R"(", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" +
           std::to_string(level) + R"(, "OptKillCam": )" + std::to_string(killCam) +
           R"(}, "seed": 5, "fps": 60, "duration": )" + std::to_string(duration) + ", ";
}

std::string Shot(double at, const std::string& path) {
    const std::string t = std::to_string(at);
    return R"({"at": )" + t + R"(, "aim": {"path": ")" + path + R"("}, "part": "Head"},
              {"at": )" + t + R"(, "press": "CanvasControls.m_shootButton"})";
}

std::string At(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", t);
    return buf;
}

Session PlayChecked(const std::string& doc) {
    Session s = e2e::Play(doc);
    EXPECT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    return s;
}

bool ReadVec(const Session& s, const std::string& path, double out[3]) {
    const std::string text = s.At(path);
    return std::sscanf(text.c_str(), "[%lf,%lf,%lf]", &out[0], &out[1], &out[2]) == 3;
}

const std::string kM1 = "Missions/Mission 1/Targets/Target 1";
const std::string kM3 = "Missions/Mission 3/Targets/Target 1";

} // namespace

TEST(KillCam, EachEntryDecidesWhenTheActionCameraIsOn) {
    // Mission 1 has one target (the rule switches the camera on at once), mission 3 two (on only
    // for the last), the endless mode never, the range always.
    struct Row {
        const char* scene;
        int level, mode;
        const char* on;
    };
    const Row rows[] = {
        {"Kestrova 1", 0, 0, "true"}, {"Kestrova 1", 0, 1, "true"}, {"Kestrova 1", 0, 2, "false"},
        {"Kestrova 1", 2, 0, "false"}, {"Kestrova 1", 2, 1, "true"}, {"Kestrova 1", 2, 2, "false"},
        {"ENDLESS", 0, 0, "false"},    {"ENDLESS", 0, 1, "true"},    {"Training", 0, 0, "true"},
        {"Training", 0, 2, "false"},   {"Training", 0, 7, "true"} /* a damaged value plays as the rule */,
    };
    std::vector<gametest::ScenarioCase> cases;
    for (const Row& r : rows)
        cases.push_back({std::string(r.scene) + " " + std::to_string(r.level) + " entry " + std::to_string(r.mode),
                         Head(r.scene, r.level, r.mode, 2.5) +
                             R"("steps": [{"at": 2, "read": "LevelManager.ActionCamera.active", "as": "on"}]})",
                         {{"readings>on>LevelManager.ActionCamera.active", r.on}}});
    gametest::RunTable(cases);
}

TEST(KillCam, AlwaysFilmsEveryHitAndNeverFilmsNone) {
    struct Row {
        const char* name;
        int level, mode;
        std::string target;
        const char* filmed;
    };
    const Row rows[] = {
        {"the first of two targets, decisive shots only", 2, 0, kM3, "false"},
        {"the first of two targets, always", 2, 1, kM3, "true"},
        {"the only target, never", 0, 2, kM1, "false"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string reads;
        for (int i = 0; i < 20; ++i)
            reads += R"(, {"at": )" + At(4.05 + i * 0.05) + R"(, "read": "KR_ActionCamera.InAction", )" + kCam +
                     R"(, "as": "f)" + std::to_string(i) + "\"}";
        // Over before a complete panel would stop the game clock.
        Session s = PlayChecked(Head("Kestrova 1", r.level, r.mode, 6.5) + R"("steps": [)" + kFollow + "," + kClose +
                                "," + Shot(4, r.target) + reads + R"(], "read": ["LevelManager.totalKilled"]})");
        bool filmed = false;
        for (int i = 0; i < 20; ++i)
            filmed = filmed || s.At("readings>f" + std::to_string(i) + ">KR_ActionCamera.InAction") == "true";
        EXPECT_EQ(filmed ? "true" : "false", std::string(r.filmed));
        EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "1") << "the kill counts either way";
        if (r.mode == 2) {
            // No slow motion: the game clock kept up with the real one.
            EXPECT_NEAR(e2e::Number(s, "time>game"), e2e::Number(s, "time>real"), 0.05);
        }
    }
}

TEST(KillCam, ATapHandsTheViewBackAtOnceAndTheRulesKeepTheirTiming) {
    // Bullet time of mission 1's only target; a finger goes down on the view during the follow.
    std::string reads;
    for (int i = 0; i < 60; ++i)
        reads += R"(, {"at": )" + At(4.4 + i / 60.0) + R"(, "read": ["LevelManager.totalKilled"], "as": "k)" +
                 std::to_string(i) + "\"}";
    for (int i = 0; i < 50; ++i)
        reads += R"(, {"at": )" + At(6.6 + i * 0.05) + R"(, "read": ["CanvasControls.m_Panels[3].active"], "as": "p)" +
                 std::to_string(i) + "\"}";
    Session s = PlayChecked(Head("Kestrova 1", 0, 0, 9.2) + R"("steps": [)" + kFollow + "," + kClose + "," +
                            Shot(4, kM1) + R"(,
        {"at": 4.3, "read": ["KR_ActionCamera.InAction", "KR_ActionCamera.MainCamera.enabled"], "as": "before"},
        {"at": 4.35, "touch": [{"id": 0, "phase": "began", "pos": [500, 300]}]},
        {"at": 4.36, "read": ["KR_ActionCamera.InAction", "KR_ActionCamera.MainCamera.enabled",
                              "KR_ActionCamera.timeSetByKRK", "CanvasControls.m_Panels[0].active"], "as": "tap"},
        {"at": 4.36, "read": "Camera.enabled", "on": {"path": "Player/Camera"}, "as": "player"},
        {"at": 4.37, "touch": [{"id": 0, "phase": "ended", "pos": [500, 300]}]})" +
                            reads + R"(], "read": ["LevelManager.totalKilled", "LevelManager.SpecificNumber"]})");
    EXPECT_EQ(s.At("readings>before>KR_ActionCamera.InAction"), "true");
    EXPECT_EQ(s.At("readings>before>KR_ActionCamera.MainCamera.enabled"), "true");
    // Read as the frame after the tap begins: the view is the player's again.
    EXPECT_EQ(s.At("readings>tap>KR_ActionCamera.InAction"), "false");
    EXPECT_EQ(s.At("readings>tap>KR_ActionCamera.MainCamera.enabled"), "false");
    EXPECT_EQ(s.At("readings>tap>KR_ActionCamera.timeSetByKRK"), "false");
    EXPECT_EQ(s.At("readings>tap>CanvasControls.m_Panels[0].active"), "true");
    EXPECT_EQ(s.At("readings>player>Camera.enabled"), "true");
    // The bullet flies on at normal speed and still kills; no take-over follows it.
    double kill = -1;
    for (int i = 0; i < 60 && kill < 0; ++i)
        if (s.At("readings>k" + std::to_string(i) + ">LevelManager.totalKilled") == "1") kill = 4.4 + i / 60.0;
    ASSERT_GT(kill, 0) << "the shot killed within a second of the tap";
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "1");
    // The complete panel comes 3 game seconds after the kill, as after a full bullet time: at normal
    // speed that is 3 real seconds now (a full bullet time takes some 8 s from the shot).
    double opened = -1;
    for (int i = 0; i < 50 && opened < 0; ++i)
        if (s.At("readings>p" + std::to_string(i) + ">CanvasControls.m_Panels[3].active") == "true") opened = 6.6 + i * 0.05;
    ASSERT_GT(opened, 0);
    EXPECT_NEAR(opened - kill, 3.0, 0.1);
}

TEST(KillCam, TheReplayPlaysTheRecordedShotAndChangesNothingSaved) {
    // The same session twice, the second with two replays from the complete panel (one watched to
    // the end, one cut short by a tap): the store ends the same.
    std::string live, replay;
    for (int i = 0; i < 20; ++i)
        live += R"(, {"at": )" + At(4.1 + i * 0.05) + R"(, "read": "KR_Bullet.position", "as": "live)" +
                std::to_string(i) + "\"}";
    for (int i = 0; i < 30; ++i)
        replay += R"(, {"at": )" + At(13.3 + i * 0.05) + R"(, "read": ["MeshFilter.position", "MeshFilter.active"],
                   "on": {"path": "KillReplay Stand-ins/Bullet"}, "as": "rep)" + std::to_string(i) + "\"}";
    const std::string common = Head("Kestrova 1", 0, 0, 24) + R"("steps": [)" + kFollow + "," + kClose + "," +
                               Shot(4, kM1) + live + R"(, {"at": 12.9, "read": ["KillReplay.ReplayButton.active",
                                   "CanvasControls.m_Panels[3].active", "ShotCard.zone", "ShotCard.range",
                                   "ShotCard.shotsRead"], "as": "panel"})";
    const std::string end = R"(], "read": ["LevelManager.totalKilled", "KillReplay.playing", "CanvasControls.m_Panels[3].active",
                                          "KillReplay.ReplayButton.active"]})";
    Session plain = PlayChecked(common + end);
    Session watched = PlayChecked(common + R"(,
        {"at": 13.2, "press": "Button", "on": {"path": "Canvas/Panels/Complete/Frame/Replay"}},
        {"at": 14.0, "read": ["KillReplay.playing", "CanvasControls.m_Panels[3].active", "KR_ActionCamera.MainCamera.enabled",
                              "LevelManager.totalKilled"], "as": "during"},
        {"at": 19.5, "read": ["KillReplay.playing", "CanvasControls.m_Panels[3].active", "KR_ActionCamera.MainCamera.enabled"],
         "as": "after"},
        {"at": 20, "call": "KillReplay.Play"},
        {"at": 20.5, "read": "KillReplay.playing", "as": "again"},
        {"at": 20.6, "touch": [{"id": 0, "phase": "began", "pos": [640, 360]}]},
        {"at": 20.61, "read": ["KillReplay.playing", "CanvasControls.m_Panels[3].active"], "as": "tapped"},
        {"at": 20.7, "touch": [{"id": 0, "phase": "ended", "pos": [640, 360]}]})" +
                                  replay + end);
    EXPECT_EQ(plain.At("readings>panel>KillReplay.ReplayButton.active"), "true") << "a kill was recorded";
    EXPECT_EQ(plain.At("readings>panel>CanvasControls.m_Panels[3].active"), "true");
    // The shot card of the scene measured the kill.
    EXPECT_EQ(plain.At("readings>panel>ShotCard.shotsRead"), "1");
    const std::string zone = plain.At("readings>panel>ShotCard.zone");
    EXPECT_TRUE(zone == "\"Head\"" || zone == "\"Body\"") << zone;
    EXPECT_GT(std::stod(plain.At("readings>panel>ShotCard.range")), 10.0);

    EXPECT_EQ(watched.At("readings>during>KillReplay.playing"), "true");
    EXPECT_EQ(watched.At("readings>during>CanvasControls.m_Panels[3].active"), "false");
    EXPECT_EQ(watched.At("readings>during>KR_ActionCamera.MainCamera.enabled"), "true");
    EXPECT_EQ(watched.At("readings>during>LevelManager.totalKilled"), "1");
    EXPECT_EQ(watched.At("readings>after>KillReplay.playing"), "false") << "the replay ends by itself";
    EXPECT_EQ(watched.At("readings>after>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(watched.At("readings>after>KR_ActionCamera.MainCamera.enabled"), "false");
    EXPECT_EQ(watched.At("readings>again>KillReplay.playing"), "true");
    EXPECT_EQ(watched.At("readings>tapped>KillReplay.playing"), "false") << "a tap ends it";
    EXPECT_EQ(watched.At("readings>tapped>CanvasControls.m_Panels[3].active"), "true");

    // Nothing saved changed, no kill was counted, the game stayed stopped behind the panel.
    EXPECT_EQ(watched.At("prefs"), plain.At("prefs"));
    EXPECT_EQ(watched.At("end"), plain.At("end"));
    EXPECT_EQ(watched.At("time>time_scale"), "0.0");
    EXPECT_EQ(watched.At("time>game"), plain.At("time>game"));

    // The stand-in bullet flies the live bullet's path, from the muzzle toward the courier.
    std::vector<std::array<double, 3>> path;
    for (int i = 0; i < 20; ++i) {
        double p[3];
        if (ReadVec(watched, "readings>live" + std::to_string(i) + ">KR_Bullet.position", p)) path.push_back({p[0], p[1], p[2]});
    }
    ASSERT_GE(path.size(), 4u);
    int shown = 0;
    for (int i = 0; i < 30; ++i) {
        const std::string f = "readings>rep" + std::to_string(i) + ">";
        double p[3];
        if (watched.At(f + "MeshFilter.active") != "true" || !ReadVec(watched, f + "MeshFilter.position", p)) continue;
        ++shown;
        // The distance to the live path (its segments, the first and last drawn on past their ends:
        // the live readings start after the muzzle and end before the hit): within a few centimetres.
        double best = 1e9;
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            double d[3], q[3], dd = 0, t = 0;
            for (int c = 0; c < 3; ++c) {
                d[c] = path[k + 1][c] - path[k][c];
                q[c] = p[c] - path[k][c];
                dd += d[c] * d[c];
                t += d[c] * q[c];
            }
            t = dd > 0 ? t / dd : 0;
            if (k > 0) t = std::fmax(0.0, t);
            if (k + 2 < path.size()) t = std::fmin(1.0, t);
            double e = 0;
            for (int c = 0; c < 3; ++c)
                e += (q[c] - t * d[c]) * (q[c] - t * d[c]);
            best = std::fmin(best, std::sqrt(e));
        }
        EXPECT_LT(best, 0.05) << "replay frame " << i;
    }
    EXPECT_GE(shown, 5) << "the stand-in bullet is seen in flight";
}
