// The same session with the same seed plays the same way twice: people walk the same paths, the
// same shots land, the same rewards are saved, the same lines are logged.
#include "ScenarioHarness.h"

using gametest::Play;
using gametest::Session;

TEST(Determinism, TheSameSessionAndSeedGiveTheSameResult) {
    // A mission with its crowd walking and a shot fired into it, and the training range played
    // through by the demo bot's kind of session.
    const std::string sessions[] = {
        R"json({"scene": "Kestrova 1", "prefs": {"CurrentLevel": 0, "Controls": 1}, "seed": 11, "fps": 30,
            "duration": 12,
            "steps": [{"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
                      {"at": 6, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Head"},
                      {"at": 6, "press": "CanvasControls.m_shootButton"},
                      {"at": 5, "read": ["PedistrinSystem.position", "PedistrinSystem.rotation"],
                       "on": {"path": "Missions/Mission 1/Targets/Target 1"}, "as": "courier"}],
            "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots", "CanvasControls.m_Panels[2].active",
                     "CanvasControls.m_Panels[3].active", "CanvasControls.m_FailedReason.text"]})json",
        R"json({"scene": "ENDLESS", "prefs": {"Controls": 1}, "seed": 3, "fps": 30, "duration": 20,
            "steps": [{"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}}],
            "read": ["LevelManager.MissedCounter", "CanvasControls.m_ScoreText.text"]})json",
    };
    for (const std::string& doc : sessions) {
        Session first = Play(doc), second = Play(doc);
        ASSERT_EQ(first.code, 0) << first.error;
        ASSERT_EQ(second.code, 0) << second.error;
        EXPECT_EQ(first.At("errors"), "[]");
        EXPECT_EQ(engine::WriteJson(first.result, -1), engine::WriteJson(second.result, -1));
    }
}
