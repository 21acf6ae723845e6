#include "SpecialActorsFixture.h"

#include "game/actors/SpawnTarget.h"
#include "game/level/LevelManager.h"
#include "tests/game/state/RecordingStore.h"

#include <algorithm>

using engine::Vec3;
namespace math = engine::math;

namespace {

struct Spawner {
    engine::GameObject* runner;
    game::SpawnTarget* spawn;
    std::vector<engine::GameObject*> from, to;
};

/// Spawn points along z = -20 and goal points along z = 20, `goals` of them for `starts` spawns.
Spawner Build(specialtest::SpecialFixture& f, int starts, int goals, int interval, bool withPerson = true) {
    Spawner s;
    f.LoadSquare();
    s.runner = specialtest::TemplatePerson(f, withPerson);
    s.spawn = f.Object("Spawner")->AddComponent<game::SpawnTarget>();
    s.spawn->InstanceObject = s.runner;
    s.spawn->TimerInterval = interval;
    for (int i = 0; i < starts; ++i) {
        s.from.push_back(f.Object(("From" + std::to_string(i)).c_str(), Vec3(-10.0f + 8 * i, 0, -20)));
        s.spawn->InstPos.emplace_back(s.from.back());
    }
    for (int i = 0; i < goals; ++i) {
        s.to.push_back(f.Object(("To" + std::to_string(i)).c_str(), Vec3(-10.0f + 8 * i, 0, 20)));
        s.spawn->TargetPos.emplace_back(s.to.back());
    }
    return s;
}

} // namespace

// Every TimerInterval s (the first wave too) one running target leaves each spawn point, unturned,
// for the goal point of the same index, and gets there.
TEST(SpawnTarget, SendsAWaveOfRunnersEveryInterval) {
    specialtest::SpecialFixture f;
    Spawner s = Build(f, 2, 2, 3);
    f.Frames(140); // 2.8 s
    EXPECT_TRUE(specialtest::People(f).empty());
    f.Frames(15); // past 3 s
    std::vector<game::PedistrinSystem*> wave = specialtest::People(f);
    ASSERT_EQ(wave.size(), 2u);
    for (game::PedistrinSystem* p : wave) {
        const Vec3 at = p->transform().position();
        const int j = at.x < -5 ? 0 : 1;
        EXPECT_LT(math::Distance(at, s.from[size_t(j)]->transform().position()), 0.6f);
        EXPECT_LT(math::Angle(p->transform().rotation(), math::Identity()) , 1.0f);
        EXPECT_TRUE(p->enabled());
        EXPECT_TRUE(p->Run);
        ASSERT_FALSE(p->m_postions.empty());
        EXPECT_EQ(p->m_postions[0].Get(), s.to[size_t(j)]);
        EXPECT_EQ(p->m_Agent->speed, 5.0f);
        EXPECT_NE(p->m_Agent.Get(), s.runner->GetComponent<engine::NavMeshAgent>()) << "its own agent";
    }
    EXPECT_EQ(s.runner->GetComponent<game::PedistrinSystem>()->m_postions[0]->name(), "RunnerHome")
        << "the template keeps its route";
    // They run the 40 m in about 8 s; meanwhile further waves follow.
    f.Frames(500);
    const std::vector<game::PedistrinSystem*> all = specialtest::People(f);
    EXPECT_EQ(all.size(), 8u) << "waves at 3, 6, 9 and 12 s";
    for (game::PedistrinSystem* p : wave) {
        Vec3 d = p->transform().position() - p->m_postions[0]->transform().position();
        EXPECT_LT(math::Magnitude(Vec3(d.x, 0, d.z)), 1.5f);
    }
}

// The waves never end, so the people who are done (escaped and standing for good, or killed with
// the kill reported) would pile up for the whole run: each wave removes the oldest of them beyond
// the newest kFinishedKept. People still running are never removed.
TEST(SpawnTarget, KeepsOnlyTheNewestFinishedPeople) {
    specialtest::SpecialFixture f(3);
    Build(f, 2, 2, 1);
    std::vector<engine::Handle<engine::GameObject>> made; // in the order the waves made them
    engine::Handle<engine::GameObject> stillRunning;
    const int waves = 12;
    f.Frames(25); // each look half-way between two waves
    for (int wave = 0; wave < waves; ++wave) {
        f.Frames(50);
        for (game::PedistrinSystem* p : specialtest::People(f)) {
            // Handles, not addresses: a removed person's memory may hold a new one.
            if (std::any_of(made.begin(), made.end(), [&](const auto& h) { return h.Get() == &p->gameObject(); }))
                continue;
            made.emplace_back(&p->gameObject());
            if (!stillRunning) {
                stillRunning = &p->gameObject(); // left alone: he keeps running the whole time
            } else if (made.size() % 2 == 0) {
                p->SetEnabled(false); // escaped, or an innocent killed: stands for good
            } else {
                p->Died = true; // a target killed, his kill reported
                p->once = true;
            }
        }
    }
    ASSERT_EQ(made.size(), size_t(2 * waves));
    // The last wave removed all but the newest ten of the people finished before it came; its own two
    // were still running then.
    f.Frames(2);
    EXPECT_TRUE(stillRunning) << "a person still running is never removed";
    const size_t finishedBeforeLastWave = made.size() - 2 - 1;
    ASSERT_GT(finishedBeforeLastWave, game::SpawnTarget::kFinishedKept);
    const size_t removed = finishedBeforeLastWave - game::SpawnTarget::kFinishedKept;
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_EQ(bool(made[i]), i > removed) << "person " << i << " of " << made.size();
    EXPECT_EQ(specialtest::People(f).size(), 1 + game::SpawnTarget::kFinishedKept + 2);
}

// Spawn points beyond the goal list are skipped (said once), the rest still spawn; a template
// without a person spawns nobody (said once).
TEST(SpawnTarget, SkipsSpawnPointsWithoutAGoalAndTemplatesWithoutAPerson) {
    {
        specialtest::SpecialFixture f;
        specialtest::LogCatcher log;
        Build(f, 3, 2, 1);
        f.Frames(110);
        EXPECT_EQ(specialtest::People(f).size(), 4u);
        int lines = 0;
        for (const auto& l : log.lines)
            lines += l.find("spawn point 2 has no spawn or goal point") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    {
        specialtest::SpecialFixture f;
        specialtest::LogCatcher log;
        Spawner s = Build(f, 2, 2, 1, false);
        f.Frames(110);
        int copies = 0;
        for (auto* a : f.engine.FindObjectsOfType<engine::NavMeshAgent>())
            copies += &a->gameObject() != s.runner;
        EXPECT_EQ(copies, 0);
        int lines = 0;
        for (const auto& l : log.lines)
            lines += l.find("template has no PedistrinSystem") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

// In level index 13 the spawner makes the level target-based one second after the scene starts;
// in any other level it leaves the record alone.
TEST(SpawnTarget, LevelThirteenTurnsTargetBasedOneSecondAfterStart) {
    for (int level : {13, 12}) {
        game::testing::RecordingStore store;
        engine::PlayerPrefs::SetInt("CurrentLevel", level);
        specialtest::SpecialFixture f(2);
        auto* referee = f.Object("LevelManager")->AddComponent<game::LevelManager>();
        referee->m_levels.resize(20);
        Build(f, 1, 1, 30);
        f.Frames(48); // 0.96 s
        ASSERT_EQ(game::LevelManager::m_CurrentLevel, level);
        EXPECT_FALSE(referee->m_levels[13].IsTargetBased);
        f.Frames(4);
        EXPECT_EQ(referee->m_levels[13].IsTargetBased, level == 13) << level;
        EXPECT_FALSE(referee->m_levels[12].IsTargetBased);
    }
}
