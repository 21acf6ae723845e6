// The whole first start as a player plays it with the mouse: name, home, settings, the mission
// list, mission 1, the rifle panel, the missions scene, the complete panel and home again, where
// the cash shown has grown. Only press, type and slide act on the game, except for the shot itself
// (see below).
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
        // The shot: mission 1's target gets its place in the town with the missions' content; until
        // then the referee is told of the kill the shot makes.
        R"({"at": 3.0, "call": "LevelManager.TargetEliminated"},)" +
        R"({"at": 6.5, "read": ["CanvasControls.m_Panels[3].active"], "as": "complete"},)" +
        press(6.6, "Canvas/Panels/Complete/Frame/Buttons/Home") +
        R"({"at": 6.7, "read": ["MainMenuManager.m_currentPanel"], "as": "home"})";
    const std::string scenario =
        R"({"scene": "Menu", "duration": 7.0, "steps": [)" + steps +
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
    EXPECT_EQ(s.At("end>MainMenuManager.TotalCash.text"), R"("500")");
    EXPECT_EQ(s.At("end>MainMenuManager.PlayerNameText.text"), R"("Ilse")");
    // The saved keys a returning player comes back to.
    EXPECT_EQ(s.At("prefs>FirstTime"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>PlayerName"), R"({"text":"Ilse"})");
    EXPECT_EQ(s.At("prefs>Senstivity"), R"({"float":0.55})");
    EXPECT_EQ(s.At("prefs>CurrentLevel"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>Sniper"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>SniperZoom"), R"({"int":0})");
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":500})");
    EXPECT_EQ(s.At("prefs>TotalJems"), R"({"int":2})");
    EXPECT_EQ(s.At("prefs>LevelCompleted"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>Sniper7ReloadTime"), R"({"int":7})");
}

} // namespace
