// The special actors as shipped in the real play scenes, played as scripted sessions.
#include "ScenarioHarness.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

#include <cmath>
#include <set>
#include <string>

namespace {

/// A session played as gametest::Play does, keeping the engine so the scene can be looked at after
/// the last frame.
struct KeptSession {
    gametest::Session s;
    std::unique_ptr<engine::Engine> engine;
};
KeptSession PlayKept(const std::string& scenarioJson) {
    KeptSession k;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::ServiceOptions options;
    options.render = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    k.engine = sniper::MakeGameEngine(options, k.s.error);
    if (!k.engine) return k;
    engine::ScenarioRunner runner(*k.engine, options.assetFolder);
    sniper::WireScenarioVerbs(runner);
    engine::Value doc;
    if (!engine::ParseJson(scenarioJson, doc, k.s.error) || !runner.Parse(doc, k.s.error)) return k;
    k.s.code = runner.Run(k.s.result, k.s.error);
    return k;
}

std::string Session(const std::string& scene, int level, int seed, double duration, const std::string& steps,
                    const std::string& read) {
    return R"({"scene": ")" + scene + R"(", "prefs": {"CurrentLevel": )" + std::to_string(level) +
           R"(}, "seed": )" + std::to_string(seed) + R"(, "fps": 20, "duration": )" + std::to_string(duration) +
           R"(, "steps": [)" + steps + R"(], "read": )" + read + "}";
}

} // namespace

// Mission 3 puts the player on one of its four rooftops, where he stays standing: exactly one
// vantage point is switched on, and over a few sessions each of the four is chosen.
TEST(SpecialScenes, MissionThreeChoosesOneOfFourVantagePoints) {
    std::set<int> chosen;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        KeptSession k = PlayKept(Session("Kestrova 1", 2, seed, 3, "",
                                         R"(["PlayerPositioner.Postions", "CharacterMotor.grounded"])"));
        const gametest::Session& s = k.s;
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("errors"), "[]");
        EXPECT_EQ(s.At("end>CharacterMotor.grounded"), "true");
        int on = -1, count = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string p = s.At("end>PlayerPositioner.Postions");
            const std::string entry = R"({"active":true,"name":"Vantage )" + std::to_string(i) + R"("})";
            if (p.find(entry) != std::string::npos) {
                on = i;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << s.At("end>PlayerPositioner.Postions");
        chosen.insert(on);
        engine::GameObject* player = k.engine->Find("Player");
        engine::GameObject* point = k.engine->Find("Missions/Mission 3/Pedestrians/Vantage Choice/Vantage Points/Vantage " +
                                                   std::to_string(on));
        ASSERT_TRUE(player && point);
        // Standing on that roof 3 s later (the body settles a little below the eye point).
        const engine::Vec3 d = player->transform().position() - point->transform().position();
        EXPECT_LT(engine::math::Magnitude(engine::Vec3(d.x, 0, d.z)), 0.3f);
        EXPECT_LT(std::fabs(d.y), 1.0f);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2, 3}));
}

// Other missions leave the chooser switched off with its mission.
TEST(SpecialScenes, OtherMissionsHaveNoVantageChoice) {
    gametest::Session s = gametest::Play(Session("Kestrova 1", 0, 1, 0.5, "", R"(["PlayerPositioner.Postions"])"));
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("end>PlayerPositioner.Postions"), "null");
}

// The scenario runner reaches the chooser's fields and operations like any other component's.
TEST(SpecialScenes, AScenarioCanMoveThePlayerToAChosenVantagePoint) {
    KeptSession k = PlayKept(Session("Kestrova 1", 2, 3, 2,
                                     R"({"at": 1, "call": "PlayerPositioner.ApplyEffect", "args": [1]},
                                        {"at": 1, "read": "PlayerPositioner.Postions[1].active", "as": "p"})",
                                     R"(["PlayerPositioner.Postions[1].active"])"));
    ASSERT_EQ(k.s.code, 0) << k.s.error;
    EXPECT_EQ(k.s.At("errors"), "[]");
    EXPECT_EQ(k.s.At("end>PlayerPositioner.Postions[1].active"), "true");
    engine::GameObject* player = k.engine->Find("Player");
    engine::GameObject* point =
        k.engine->Find("Missions/Mission 3/Pedestrians/Vantage Choice/Vantage Points/Vantage 1");
    ASSERT_TRUE(player && point);
    const engine::Vec3 d = player->transform().position() - point->transform().position();
    EXPECT_LT(engine::math::Magnitude(engine::Vec3(d.x, 0, d.z)), 0.3f);
}
