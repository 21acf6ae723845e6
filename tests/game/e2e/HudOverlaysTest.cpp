// What lies over the view in the town: the markers judge front and behind from the player's view,
// and the overlays (markers, the scope with its read-out, the countdown, the banner) stand aside for
// the action camera, the replay and the panels that stop the game.
#include "E2eHarness.h"

using gametest::Session;

namespace {

const char* const kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

std::string Head(int level, double duration, int fps = 30) {
    return R"({"scene": "Kestrova 1", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" +
           std::to_string(level) + R"(}, "seed": 5, "fps": )" + std::to_string(fps) +
           R"(, "duration": )" + std::to_string(duration) + ", ";
}

std::string Marker(const std::string& target, double at, const std::string& as) {
    return R"({"at": )" + std::to_string(at) +
           R"(, "read": ["TargetMarker.pos", "TargetMarker.minX", "TargetMarker.maxX", "TargetMarker.Target.position"],
               "on": {"type": "TargetMarker", "where": {"Target": ")" + target + R"("}}, "as": ")" + as + R"("})";
}

double Num(const Session& s, const std::string& path) {
    return e2e::Number(s, path);
}

double MarkerX(const Session& s, const std::string& as) {
    const std::string text = s.At("readings>" + as + ">TargetMarker.pos");
    double x = 0, y = 0;
    return std::sscanf(text.c_str(), "[%lf,%lf]", &x, &y) == 2 ? x : std::nan("");
}

double TargetZ(const Session& s, const std::string& as) {
    const std::string text = s.At("readings>" + as + ">TargetMarker.Target.position");
    double x = 0, y = 0, z = 0;
    return std::sscanf(text.c_str(), "[%lf,%lf,%lf]", &x, &y, &z) == 3 ? z : std::nan("");
}

} // namespace

TEST(HudOverlays, TheMarkersLookFromThePlayersView) {
    // The endless mode is seen from a rooftop south of the town's centre, looking north; the second
    // stage's runner along the south side of the first road runs south of the centre, in plain view.
    const std::string runner = R"({"type": "PedistrinSystem", "where": {"m_PersonType": "Target"}, "nth": 0})";
    Session south = e2e::Play(R"({"scene": "ENDLESS", "prefs": {"Controls": 1, "Senstivity": 0.3}, "seed": 5,
        "fps": 30, "duration": 14.5, "steps": [
        {"at": 0.5, "set": "SpawnTarget.active", "value": true, "on": {"path": "Endless/Stages/Stage 2"}},)" +
                              std::string(kClose) + R"(,
        {"at": 14, "aim": )" + runner + R"(, "part": "Spine"},
        {"at": 14.3, "read": ["TargetMarker.pos", "TargetMarker.Target.position"],
         "on": {"type": "TargetMarker", "nth": 0}, "as": "south"}]})");
    ASSERT_EQ(south.code, 0) << south.error;
    EXPECT_EQ(south.At("errors"), "[]");
    ASSERT_LT(TargetZ(south, "south"), 0.0) << "the runner is not south of the centre";
    // Aimed at, he is marked where he stands: in the middle of the screen, not pinned to an edge.
    EXPECT_NEAR(MarkerX(south, "south"), 640, 60);

    // Turned round on the Station Street rooftop, the courier is behind the player: pinned to an edge.
    const std::string courier = "Missions/Mission 1/Targets/Target 1";
    Session behind = e2e::Play(Head(0, 3) + R"("steps": [)" + kClose + R"(,
        {"at": 2, "aim": {"path": ")" + courier + R"("}, "part": "Spine"},)" +
                               Marker(courier, 2.2, "ahead") + R"(,
        {"at": 2.3, "set": "FPSController.minimumX", "value": -360},
        {"at": 2.3, "set": "FPSController.maximumX", "value": 360},
        {"at": 2.3, "set": "FPSController.rotationX", "value": 180},
        {"at": 2.3, "set": "FPSController.rotationXtemp", "value": 180},)" +
                               Marker(courier, 2.8, "behind") + "]}");
    ASSERT_EQ(behind.code, 0) << behind.error;
    EXPECT_EQ(behind.At("errors"), "[]");
    EXPECT_NEAR(MarkerX(behind, "ahead"), 640, 60);
    const double x = MarkerX(behind, "behind");
    EXPECT_TRUE(x == Num(behind, "readings>behind>TargetMarker.minX") ||
                x == Num(behind, "readings>behind>TargetMarker.maxX"))
        << x;
}

TEST(HudOverlays, TheOverlaysStandAsideForTheActionCameraTheReplayAndThePanels) {
    auto reads = [](double at, const std::string& as) {
        return R"({"at": )" + std::to_string(at) +
               R"(, "read": ["HudOverlays.Overlays[0].active", "HudOverlays.Overlays[2].active",
                   "HudOverlays.covered", "KR_ActionCamera.MainCamera.enabled", "KillReplay.playing"], "as": ")" + as +
               R"("})";
    };
    // Mission 2 has a countdown; its informant is shot from the hotel balcony, in bullet time.
    Session s = e2e::Play(Head(1, 16, 30) + R"("steps": [)" + kClose + "," + reads(1.9, "play") + R"(,
        {"at": 2, "aim": {"path": "Missions/Mission 2/Targets/Target 1"}, "part": "Head"},
        {"at": 2, "press": "CanvasControls.m_shootButton"},)" +
                          reads(2.6, "bullet time") + R"(,
        {"at": 14, "press": "Button", "on": {"path": "Canvas/Panels/Complete/Frame/Replay"}},)" +
                          reads(14.5, "replay") + "]}");
    ASSERT_EQ(s.code, 0) << s.error;
    auto at = [&](const std::string& as, const std::string& field) { return s.At("readings>" + as + ">" + field); };
    // In play they show.
    EXPECT_EQ(at("play", "HudOverlays.covered"), "false");
    EXPECT_EQ(at("play", "HudOverlays.Overlays[0].active"), "true");
    EXPECT_EQ(at("play", "HudOverlays.Overlays[2].active"), "true") << "mission 2's countdown";
    // In bullet time they are off, and so in the replay over the complete panel.
    EXPECT_EQ(at("bullet time", "KR_ActionCamera.MainCamera.enabled"), "true");
    EXPECT_EQ(at("bullet time", "HudOverlays.Overlays[0].active"), "false");
    EXPECT_EQ(at("bullet time", "HudOverlays.Overlays[2].active"), "false");
    EXPECT_EQ(at("replay", "KillReplay.playing"), "true");
    EXPECT_EQ(at("replay", "HudOverlays.Overlays[0].active"), "false");
}

TEST(HudOverlays, TheViewsReturnBringsThemBackAndThePauseCoversThem) {
    auto reads = [](double at, const std::string& as) {
        return R"({"at": )" + std::to_string(at) +
               R"(, "read": ["HudOverlays.Overlays[0].active", "HudOverlays.Overlays[2].active", "HudOverlays.covered"],
                   "as": ")" + as + R"("})";
    };
    // Mission 7 needs two of four: after the first kill the view comes back to a running game.
    Session s = e2e::Play(Head(6, 12, 30) + R"("steps": [)" + kClose + R"(,
        {"at": 2, "set": "LevelManager.ActionCamera.active", "value": true},
        {"at": 2.1, "aim": {"path": "Missions/Mission 7/Targets/Target 1"}, "part": "Head"},
        {"at": 2.1, "press": "CanvasControls.m_shootButton"},)" +
                          reads(2.8, "bullet time") + R"(,
        {"at": 8, "call": "KR_ActionCamera.SkipBulletTime"},)" +
                          reads(8.5, "back") + R"(,
        {"at": 9, "call": "CanvasControls.PauseFuntion"},)" +
                          reads(9.5, "paused") + "]}");
    ASSERT_EQ(s.code, 0) << s.error;
    auto at = [&](const std::string& as, const std::string& field) { return s.At("readings>" + as + ">" + field); };
    EXPECT_EQ(at("bullet time", "HudOverlays.covered"), "true");
    EXPECT_EQ(at("bullet time", "HudOverlays.Overlays[2].active"), "false");
    EXPECT_EQ(at("back", "HudOverlays.covered"), "false");
    EXPECT_EQ(at("back", "HudOverlays.Overlays[0].active"), "true");
    EXPECT_EQ(at("back", "HudOverlays.Overlays[2].active"), "true") << "the countdown comes back";
    EXPECT_EQ(at("paused", "HudOverlays.covered"), "true");
    EXPECT_EQ(at("paused", "HudOverlays.Overlays[0].active"), "false");
    EXPECT_EQ(at("paused", "HudOverlays.Overlays[2].active"), "false");
}

TEST(HudOverlays, AKillIsCalledOutOnceTheViewIsBack) {
    // Mission 7 goes on after a kill: a head shot on one of the smugglers, in bullet time.
    auto session = [](const std::string& prefs) {
        std::string steps = std::string(kClose) + R"(,
            {"at": 2, "set": "LevelManager.ActionCamera.active", "value": true},
            {"at": 2.1, "aim": {"path": "Missions/Mission 7/Targets/Target 1"}, "part": "Head"},
            {"at": 2.1, "press": "CanvasControls.m_shootButton"})";
        for (int i = 0; i < 40; ++i)
            steps += R"(, {"at": )" + std::to_string(2.2 + i * 0.25) +
                     R"(, "read": ["HitCallout.showing", "HitCallout.Label.text", "KR_ActionCamera.MainCamera.enabled"], "as": "f)" +
                     std::to_string(i) + "\"}";
        return e2e::Play(R"({"scene": "Kestrova 1", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": 6)" + prefs +
                         R"(}, "seed": 5, "fps": 30, "duration": 12.5, "steps": [)" + steps +
                         R"(], "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots"]})");
    };
    Session s = session("");
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    int shownInBulletTime = 0, shown = 0;
    std::string word;
    for (int i = 0; i < 40; ++i) {
        const std::string f = "readings>f" + std::to_string(i) + ">";
        if (s.At(f + "HitCallout.showing") != "true") continue;
        ++shown;
        word = s.At(f + "HitCallout.Label.text");
        if (s.At(f + "KR_ActionCamera.MainCamera.enabled") == "true") ++shownInBulletTime;
    }
    EXPECT_GE(shown, 3) << "shown after the view came back";
    EXPECT_LE(shown, 8) << "for a moment only";
    EXPECT_EQ(shownInBulletTime, 0);
    ASSERT_EQ(s.At("end>LevelManager.totalKilled"), "1");
    // The word says what the kill was.
    EXPECT_EQ(word, s.At("end>LevelManager.HeadSshots") == "1" ? "\"Head shot\"" : "\"Target down\"");

    Session calm = session(R"(, "OptReduceFlashes": 1)");
    ASSERT_EQ(calm.code, 0) << calm.error;
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(calm.At("readings>f" + std::to_string(i) + ">HitCallout.showing"), "true") << "reduce flashes is on";
}
