// The whole first start as a player plays it with the mouse: name, home, settings, the mission
// list, mission 1, the rifle panel, the missions scene, the complete panel and home again, where
// the cash shown has grown. Press, type and slide work the controls; the shot is aimed with the aim
// step (the view turned onto the target, as a finger's drag would) and fired with the fire button.
#include "ScenarioHarness.h"

namespace {

TEST(MenuFlow, FirstStartToAMissionAndBackHome) {
    const std::string p = "MenuCanvas/Panels/";
    auto press = [&](double at, const std::string& path) {
        return R"({"at": )" + std::to_string(at) + R"(, "press": "Button", "on": {"path": ")" + path +
               R"("}},)";
    };
    std::string steps =
        R"({"at": 0.2, "type": "InputField", "on": {"path": ")" + p +
        R"(NamePanel/Frame/NameBox/NameField"}, "text": "Ilse"},)" +
        press(0.3, p + "NamePanel/Frame/Continue") + press(0.4, p + "HomePanel/Buttons/Settings") +
        R"({"at": 0.45, "slide": "MainMenuManager.m_Senstivity", "value": 0.55},)" +
        press(0.5, p + "SettingsPanel/Frame/Close") + press(0.6, p + "HomePanel/Modes/Play") +
        R"({"at": 0.65, "read": ["MainMenuManager.MissionText.text", "MainMenuManager.m_currentPanel"], "as": "list"},)" +
        press(0.7, p + "MissionPanel/Next") + press(0.8, p + "MissionPanel/Card/PlayButton") +
        R"({"at": 0.85, "read": ["MainMenuManager.m_currentPanel", "MainMenuManager.GunBtnText.text", "MainMenuManager.TotalCash.text"], "as": "rifles"},)" +
        press(0.9, p + "ShopPanel/Card/SelectButton") +
        R"({"at": 1.0, "read": ["LevelManager.name"], "as": "mission"},)" +
        press(2.6, "Canvas/Panels/Statement/Frame/Close") +
        // The shot: the view is turned onto the target's chest and the fire button pressed. The
        // courier waits at his stop while passers-by walk the same sidewalk; the shot is taken
        // when none of them is between the rooftop and him (a player waits for that moment too).
        R"({"at": 13.5, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Spine"},)" +
        R"({"at": 13.5, "press": "CanvasControls.m_shootButton"},)" +
        R"({"at": 22.0, "read": ["CanvasControls.m_Panels[3].active"], "as": "complete"},)" +
        press(22.1, "Canvas/Panels/Complete/Frame/Buttons/Home") +
        R"({"at": 22.3, "read": ["MainMenuManager.m_currentPanel"], "as": "home"})";
    const std::string scenario =
        R"({"scene": "Menu", "seed": 5, "duration": 22.5, "steps": [)" + steps +
        R"(], "read": ["MainMenuManager.m_currentPanel", "MainMenuManager.TotalCash.text",
                                   "MainMenuManager.PlayerNameText.text"]})";
    gametest::Session s = gametest::Play(scenario);
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>list>MainMenuManager.MissionText.text"), R"("TRAINING")");
    EXPECT_EQ(s.At("readings>rifles>MainMenuManager.m_currentPanel"), "4");
    EXPECT_EQ(s.At("readings>rifles>MainMenuManager.GunBtnText.text"), R"("Select")");
    EXPECT_EQ(s.At("readings>rifles>MainMenuManager.TotalCash.text"), R"("0")");
    EXPECT_EQ(s.At("readings>mission>LevelManager.name"), R"("LevelManager")") << "the missions scene is on";
    EXPECT_EQ(s.At("readings>complete>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("scene>name"), R"("Menu")");
    EXPECT_EQ(s.At("end>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("end>MainMenuManager.TotalCash.text"), R"("500")") << "500 for the kill";
    EXPECT_EQ(s.At("end>MainMenuManager.PlayerNameText.text"), R"("Ilse")");
    // The saved keys a returning player comes back to.
    EXPECT_EQ(s.At("prefs>FirstTime"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>PlayerName"), R"({"text":"Ilse"})");
    EXPECT_EQ(s.At("prefs>Senstivity"), R"({"float":0.55})");
    EXPECT_EQ(s.At("prefs>CurrentLevel"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>Sniper"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>SniperZoom"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":500})");
    EXPECT_EQ(s.At("prefs>Kills"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>TotalJems"), R"({"int":2})");
    EXPECT_EQ(s.At("prefs>LevelCompleted"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>Sniper7ReloadTime"), R"({"int":7})");
}

} // namespace
