// The special actors as shipped in the real play scenes, played as scripted sessions.
#include "ScenarioHarness.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "game/actors/PedistrinSystem.h"
#include "game/level/LevelManager.h"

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

// Mission 12 puts the player on one of four spots of its parking deck, where he stays standing:
// exactly one vantage point is switched on, and over a few sessions each of the four is chosen.
TEST(SpecialScenes, MissionTwelveChoosesOneOfFourVantagePoints) {
    std::set<int> chosen;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        KeptSession k = PlayKept(Session("Kestrova 1", 11, seed, 3, "",
                                         R"(["PlayerPositioner.Postions", "CharacterMotor.grounded"])"));
        const gametest::Session& s = k.s;
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("errors"), "[]");
        EXPECT_EQ(s.At("end>CharacterMotor.grounded"), "true");
        int on = -1, count = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string p = s.At("end>PlayerPositioner.Postions");
            const std::string entry = R"({"active":true,"name":"Spot )" + std::to_string(i + 1) + R"("})";
            if (p.find(entry) != std::string::npos) {
                on = i;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << s.At("end>PlayerPositioner.Postions");
        chosen.insert(on);
        engine::GameObject* player = k.engine->Find("Player");
        engine::GameObject* point =
            k.engine->Find("Missions/Mission 12/Vantage Spots/Spot " + std::to_string(on + 1));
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
    KeptSession k = PlayKept(Session("Kestrova 1", 11, 3, 2,
                                     R"({"at": 1, "call": "PlayerPositioner.ApplyEffect", "args": [1]},
                                        {"at": 1, "read": "PlayerPositioner.Postions[1].active", "as": "p"})",
                                     R"(["PlayerPositioner.Postions[1].active"])"));
    ASSERT_EQ(k.s.code, 0) << k.s.error;
    EXPECT_EQ(k.s.At("errors"), "[]");
    EXPECT_EQ(k.s.At("end>PlayerPositioner.Postions[1].active"), "true");
    engine::GameObject* player = k.engine->Find("Player");
    engine::GameObject* point =
        k.engine->Find("Missions/Mission 12/Vantage Spots/Spot 2");
    ASSERT_TRUE(player && point);
    const engine::Vec3 d = player->transform().position() - point->transform().position();
    EXPECT_LT(engine::math::Magnitude(engine::Vec3(d.x, 0, d.z)), 0.3f);
}

namespace {

/// People in the scene that are copies made by a spawner or the replacement (scene roots named as
/// their template).
int Runners(engine::Engine& e) {
    int n = 0;
    for (auto* p : e.FindObjectsOfType<game::PedistrinSystem>())
        n += p->transform().parent() == nullptr && p->gameObject().name().rfind("Runner", 0) == 0;
    return n;
}

} // namespace

// Mission 4: the bodyguard stands at his post; his controller raises the gun and from then on he
// fires from a cover spot (flash on), runs to another and fires again. Shot dead he freezes, and
// the one-target mission is won.
TEST(SpecialScenes, TheBodyguardOfMissionFourFiresFromCoverAndMoves) {
    const std::string guard = R"("on": {"path": "Missions/Mission 4/Targets/Target 1"})";
    std::string steps;
    for (int t = 2; t <= 40; t += 1)
        steps += std::string(steps.empty() ? "" : ",") + R"({"at": )" + std::to_string(t) +
                 R"(, "read": ["SpecailAI.enabled", "SpecailAI.once", "SpecailAI.GunFlash.active", "SpecailAI.a"],
                     "as": "t)" + std::to_string(t) + R"(", )" + guard + "}";
    steps += R"(, {"at": 40.5, "set": "PedistrinSystem.Died", "value": true, )" + guard + "}";
    steps += R"(, {"at": 41, "read": "SpecailAI.GunFlash.active", "as": "dead", )" + guard + "}";
    KeptSession k = PlayKept(Session("Kestrova 1", 3, 5, 46, steps,
                                     R"(["SpecailAI.GunFlash.active", "CanvasControls.m_Panels[3].active",
                                         "LevelManager.totalKilled"])"));
    const gametest::Session& s = k.s;
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    int flashOn = 0, flashOff = 0;
    std::set<std::string> spots;
    bool enabled = false;
    for (int t = 2; t <= 40; ++t) {
        const std::string at = "readings>t" + std::to_string(t) + ">";
        enabled = enabled || s.At(at + "SpecailAI.enabled") == "true";
        if (s.At(at + "SpecailAI.once") != "true") continue;
        (s.At(at + "SpecailAI.GunFlash.active") == "true" ? flashOn : flashOff) += 1;
        spots.insert(s.At(at + "SpecailAI.a"));
    }
    EXPECT_TRUE(enabled) << "armed at his post";
    EXPECT_GT(flashOn, 3);
    EXPECT_GT(flashOff, 1);
    EXPECT_GE(spots.size(), 2u) << "moved between cover spots";
    EXPECT_EQ(s.At("end>SpecailAI.GunFlash.active"), s.At("readings>dead>SpecailAI.GunFlash.active"));
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "1");
    EXPECT_EQ(s.At("end>CanvasControls.m_Panels[3].active"), "true");
}

// Mission 14: the spawner makes the mission target-based one second in; its runners come in
// waves and three kills win it.
TEST(SpecialScenes, MissionFourteenTurnsTargetBasedAndItsRunnersComeInWaves) {
    const std::string record = "LevelManager.m_levels[13].IsTargetBased";
    KeptSession k = PlayKept(Session("Kestrova 1", 13, 2, 17.5,
                                     R"({"at": 0.9, "read": ")" + record + R"(", "as": "before"},
                                        {"at": 1.1, "read": ")" + record + R"(", "as": "after"})",
                                     R"(["SpawnTarget.TimerInterval", "SpawnTarget.InstanceObject"])"));
    const gametest::Session& s = k.s;
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    EXPECT_EQ(s.At("readings>before>" + record), "false");
    EXPECT_EQ(s.At("readings>after>" + record), "true");
    EXPECT_EQ(Runners(*k.engine), 4) << "waves at 8 and 16 s, two runners each";
    int kills = 0;
    for (auto* p : k.engine->FindObjectsOfType<game::PedistrinSystem>())
        if (p->transform().parent() == nullptr && kills < 3) {
            p->Died = true;
            ++kills;
        }
    ASSERT_EQ(kills, 3);
    for (int i = 0; i < 90; ++i)
        k.engine->Frame(0.05);
    auto* referee = k.engine->FindObjectOfType<game::LevelManager>();
    ASSERT_TRUE(referee);
    EXPECT_EQ(referee->totalKilled, 3);
    EXPECT_EQ(referee->SpecificNumber, game::LevelManager::kCompleted) << "completed";
}

// Endless: a bystander collapses 6 s in, and 2 s later a runner bolts from where he fell; when he
// reaches the end of the sidewalk he has got away, and the miss is counted.
TEST(SpecialScenes, EndlessBystanderCollapsesAndARunnerBolts) {
    KeptSession k = PlayKept(Session("ENDLESS", 0, 4, 8.5, R"({"at": 5.8, "read": "reimporter.Import", "as": "before"})",
                                     R"(["reimporter.Import"])"));
    ASSERT_EQ(k.s.code, 0) << k.s.error;
    EXPECT_EQ(k.s.At("readings>before>reimporter.Import"), R"({"active":true,"name":"Runner"})");
    EXPECT_EQ(k.s.At("errors"), R"(["read reimporter.Import: no live reimporter"])")
        << "the replacement has removed itself";
    engine::GameObject* bystander = k.engine->Find("Collapse/Bystander");
    engine::GameObject* from = k.engine->Find("Collapse/Bolt From");
    engine::GameObject* to = k.engine->Find("Collapse/Bolt To");
    ASSERT_TRUE(bystander && from && to);
    EXPECT_EQ(bystander->GetComponent<engine::Animator>()->GetCurrentStateName(0), "Death");
    EXPECT_TRUE(bystander->activeSelf()) << "his object stays";
    game::PedistrinSystem* bolter = nullptr;
    for (auto* p : k.engine->FindObjectsOfType<game::PedistrinSystem>())
        if (!p->m_postions.empty() && p->m_postions[0].Get() == to) bolter = p;
    ASSERT_TRUE(bolter) << "one runner heads for the end of the sidewalk";
    EXPECT_LT(engine::math::Distance(bolter->transform().position(), from->transform().position()), 3.0f);
    EXPECT_TRUE(bolter->Run);
    auto* referee = k.engine->FindObjectOfType<game::LevelManager>();
    ASSERT_TRUE(referee);
    EXPECT_EQ(referee->MissedCounter, 0);
    for (int i = 0; i < 20 * 22; ++i) // to 30.5 s: 46 m at a run lie behind him
        k.engine->Frame(0.05);
    EXPECT_LT(engine::math::Distance(bolter->transform().position(), to->transform().position()), 1.5f);
    EXPECT_FALSE(bolter->enabled()) << "got away";
    EXPECT_GE(referee->MissedCounter, 1);
    int bolters = 0;
    for (auto* p : k.engine->FindObjectsOfType<game::PedistrinSystem>(true))
        bolters += !p->m_postions.empty() && p->m_postions[0].Get() == to;
    EXPECT_EQ(bolters, 1) << "one replacement only";
}
