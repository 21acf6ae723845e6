// The first start played with a game controller alone, through the shipped menu and the missions
// scene: A accepts the offered name, the d-pad and the left stick move the focus over the pages, A
// presses, B steps back, Start pauses; in the level the right stick turns the view and the right
// trigger fires.
#include "ScenarioHarness.h"

namespace {

std::string Pad(double at, const std::string& control, const std::string& options = "") {
    return R"({"at": )" + std::to_string(at) + R"(, "controller": ")" + control + "\"" +
           (options.empty() ? "" : ", " + options) + "},";
}
std::string Read(double at, const std::string& as, const std::string& paths) {
    return R"({"at": )" + std::to_string(at) + R"(, "read": [)" + paths + R"(], "as": ")" + as + R"("},)";
}

TEST(ControllerFlow, FirstStartToAMissionAndAShotWithTheControllerAlone) {
    const std::string steps =
        Pad(0.2, "a") + // ACCEPT on the privacy notice
        Pad(0.4, "a") + // the name field offers "Agent"; A on CONTINUE accepts it
        Read(0.5, "home", R"("MainMenuManager.m_currentPanel", "MainMenuManager.PlayerNameText.text")") +
        // Two seconds in, the first daily reward opens over the home page; B closes it.
        Read(2.3, "reward", R"("MainMenuManager.m_currentPanel")") + Pad(2.4, "b") +
        Pad(2.6, "a") + // PLAY
        Read(2.7, "list", R"("MainMenuManager.m_currentPanel", "MainMenuManager.MissionText.text")") +
        Pad(2.8, "b") + // back home
        Read(2.9, "back", R"("MainMenuManager.m_currentPanel")") +
        Pad(3.0, "a") +                                      // PLAY again
        Pad(3.2, "leftx", R"("value": 0.9, "hold": 0.1)") + // the stick leans right: the next arrow
        Pad(3.4, "a") +                                      // mission 1
        Read(3.5, "mission", R"("MainMenuManager.MissionText.text", "MainMenuManager.MissionNumber.text")") +
        Pad(3.6, "dpleft") + // back onto the card's PLAY
        Pad(3.7, "a") +      // the rifle panel
        Read(3.8, "rifles", R"("MainMenuManager.m_currentPanel")") +
        Pad(3.9, "a") + // Select: the missions scene loads
        Read(5.6, "statement", R"("CanvasControls.m_Panels[4].active")") +
        Pad(5.7, "a") + // Go on the mission statement
        Read(5.8, "going", R"("CanvasControls.m_Panels[4].active")") +
        Pad(6.0, "start") + Read(6.1, "paused", R"("CanvasControls.paused")") + Pad(6.2, "b") +
        Read(6.3, "resumed", R"("CanvasControls.paused")") +
        Read(6.4, "before", R"("FPSController.rotationX", "GunHanddle.CurrentGun.AmmoIn")") +
        Pad(6.4, "rightx", R"("value": 1.0, "hold": 0.5)") +
        Read(7.2, "turned", R"("FPSController.rotationX")") +
        Pad(7.2, "righttrigger", R"("value": 1.0, "hold": 0.1)") +
        Read(7.7, "shot", R"("GunHanddle.CurrentGun.AmmoIn", "GunHanddle.CurrentGun.gunState")") +
        // The left trigger zooms: fully pulled, to the scope's closest; let go, back out.
        Pad(7.7, "lefttrigger", R"("value": 1.0)") +
        Read(7.8, "zoomed", R"("GunHanddle.CurrentGun.Zooming", "GunHanddle.CurrentGun.ZoomFOVLists[0]", "CanvasControls.m_ZoomSlider.m_minValue")") +
        Pad(7.8, "lefttrigger", R"("value": 0.0)") +
        Read(7.9, "unzoomed", R"("GunHanddle.CurrentGun.Zooming")");
    const std::string scenario = R"({"scene": "Menu", "seed": 5, "duration": 8.0, "devices": {"controller": true},
        "steps": [)" + steps.substr(0, steps.size() - 1) + "]}";
    gametest::Session s = gametest::Play(scenario);
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>home>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("readings>home>MainMenuManager.PlayerNameText.text"), R"("Agent")");
    EXPECT_EQ(s.At("readings>list>MainMenuManager.m_currentPanel"), "3");
    EXPECT_EQ(s.At("readings>list>MainMenuManager.MissionText.text"), R"("TRAINING")");
    EXPECT_EQ(s.At("readings>back>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("readings>mission>MainMenuManager.MissionText.text"), R"("MISSION")");
    EXPECT_EQ(s.At("readings>mission>MainMenuManager.MissionNumber.text"), R"("1")");
    EXPECT_EQ(s.At("readings>rifles>MainMenuManager.m_currentPanel"), "4");
    EXPECT_EQ(s.At("readings>reward>MainMenuManager.m_currentPanel"), "10");
    EXPECT_EQ(s.At("readings>statement>CanvasControls.m_Panels[4].active"), "true");
    EXPECT_EQ(s.At("readings>going>CanvasControls.m_Panels[4].active"), "false");
    EXPECT_EQ(s.At("readings>paused>CanvasControls.paused"), "true");
    EXPECT_EQ(s.At("readings>resumed>CanvasControls.paused"), "false");
    EXPECT_EQ(s.At("scene>name"), R"("Kestrova 1")");
    EXPECT_EQ(s.At("prefs>PlayerName"), R"({"text":"Agent"})");
    EXPECT_EQ(s.At("prefs>CurrentLevel"), R"({"int":0})");
    // The right stick turned the view, the right trigger fired the chambered round.
    EXPECT_EQ(s.At("readings>before>FPSController.rotationX"), "0.0");
    EXPECT_GT(std::stof(s.At("readings>turned>FPSController.rotationX")), 20.0f);
    EXPECT_EQ(s.At("readings>before>GunHanddle.CurrentGun.AmmoIn"), "1");
    EXPECT_EQ(s.At("readings>shot>GunHanddle.CurrentGun.AmmoIn"), "0");
    EXPECT_EQ(s.At("readings>shot>GunHanddle.CurrentGun.gunState"), "1") << "the bolt's cooldown after a shot";
    EXPECT_EQ(s.At("readings>zoomed>GunHanddle.CurrentGun.Zooming"), "true");
    EXPECT_EQ(s.At("readings>zoomed>GunHanddle.CurrentGun.ZoomFOVLists[0]"),
              s.At("readings>zoomed>CanvasControls.m_ZoomSlider.m_minValue"));
    EXPECT_EQ(s.At("readings>unzoomed>GunHanddle.CurrentGun.Zooming"), "false");
}

} // namespace

namespace {

TEST(ControllerFlow, AServicesScreenOverTheMenuTakesTheControllersB) {
    const std::string steps =
        R"({"at": 0.3, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Achievements"}},)" +
        Pad(1.0, "b") + // closes the achievements screen, not the home page
        Read(1.1, "closed", R"("MainMenuManager.m_currentPanel")") +
        Pad(1.2, "b") + // now the home page's back step: the quit question
        Read(1.3, "quit", R"("MainMenuManager.m_currentPanel")");
    const std::string scenario = R"({"scene": "Menu", "duration": 1.4, "devices": {"controller": true},
        "prefs": {"FirstTime": 1, "PlayerName": "Ilse", "PrivacyAccepted": 1}, "steps": [)" +
                                 steps.substr(0, steps.size() - 1) + "]}";
    gametest::Session s = gametest::Play(scenario);
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>closed>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("readings>quit>MainMenuManager.m_currentPanel"), "8");
}

} // namespace

namespace {

TEST(ControllerFlow, AOrBCutsBulletTimeAndTheReplayShortButThePressThatStartsAReplayDoesNot) {
    // Mission 1's only target shot through the head; A during the follow gives the view back. On
    // the complete panel the focus goes up from Next to "Replay the kill", A starts the replay (and
    // must not end it in the same frame), B ends it.
    const std::string steps =
        R"({"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false, "on": {"path": "ActionCamera"}},)"
        R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},)"
        R"({"at": 4.0, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Head"},)"
        R"({"at": 4.0, "press": "CanvasControls.m_shootButton"},)"
        R"({"at": 4.3, "read": ["KR_ActionCamera.InAction"], "as": "filming"},)" +
        Pad(4.35, "a") + Read(4.36, "skipped", R"("KR_ActionCamera.InAction", "CanvasControls.m_Panels[0].active")") +
        Read(9.0, "panel", R"("CanvasControls.m_Panels[3].active", "KillReplay.ReplayButton.active")") +
        Pad(9.1, "dpup") + Pad(9.2, "dpup") + Pad(9.3, "a") +
        Read(9.4, "replaying", R"("KillReplay.playing", "CanvasControls.m_Panels[3].active")") + Pad(10.0, "b") +
        Read(10.05, "ended", R"("KillReplay.playing", "CanvasControls.m_Panels[3].active")");
    const std::string scenario =
        R"({"scene": "Kestrova 1", "seed": 5, "fps": 60, "duration": 10.2, "devices": {"controller": true},
        "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": 0, "OptKillCam": 0}, "steps": [)" +
        steps.substr(0, steps.size() - 1) + "]}";
    gametest::Session s = gametest::Play(scenario);
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>filming>KR_ActionCamera.InAction"), "true");
    EXPECT_EQ(s.At("readings>skipped>KR_ActionCamera.InAction"), "false");
    EXPECT_EQ(s.At("readings>skipped>CanvasControls.m_Panels[0].active"), "true");
    EXPECT_EQ(s.At("readings>panel>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("readings>panel>KillReplay.ReplayButton.active"), "true");
    EXPECT_EQ(s.At("readings>replaying>KillReplay.playing"), "true");
    EXPECT_EQ(s.At("readings>replaying>CanvasControls.m_Panels[3].active"), "false");
    EXPECT_EQ(s.At("readings>ended>KillReplay.playing"), "false");
    EXPECT_EQ(s.At("readings>ended>CanvasControls.m_Panels[3].active"), "true");
}

} // namespace
