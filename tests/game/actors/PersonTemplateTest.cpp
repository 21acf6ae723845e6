// The people as the scenes ship them: every look's walker template loads, carries what a person
// needs, and its gait clips fit its agent's speeds (the planted foot does not slide).
#include "ActorsFixture.h"
#include "engine/data/SceneLoader.h"
#include "game/actors/PersonSounds.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/Hit_Body.h"

#include "GameServices.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kLooks[] = {"courier", "banker", "heavy", "woman", "tourist", "dealer", "elder", "student"};

struct Stage {
    engine::Engine engine;
    engine::SceneLoader loader{SNIPER_SOURCE_DIR "/assets"};
    Stage() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        sniper::RegisterEngineTypes();
        game::RegisterPersonAnimations();
        engine.AddSystem<engine::AnimationSystem>();
        engine.SetSceneList({{"Stage", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
    engine::GameObject* Copy(const std::string& look) {
        std::string error;
        engine::GameObject* t = loader.LoadTemplate("templates/people/walker_" + look + ".json", error);
        EXPECT_TRUE(t) << error;
        return t ? engine::Instantiate(*t) : nullptr;
    }
};

engine::Transform* Find(engine::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name) return &root;
    for (engine::Transform* c : root.children())
        if (engine::Transform* f = Find(*c, name)) return f;
    return nullptr;
}

} // namespace

TEST(PersonTemplates, EveryLookIsAWholePerson) {
    Stage s;
    for (const char* look : kLooks) {
        SCOPED_TRACE(look);
        engine::GameObject* p = s.Copy(look);
        ASSERT_TRUE(p);
        auto* person = p->GetComponent<game::PedistrinSystem>();
        ASSERT_TRUE(person);
        EXPECT_TRUE(person->m_Agent);
        EXPECT_TRUE(person->m_Anim);
        EXPECT_GT(person->m_RunSpeed, 2 * person->m_WalkSpeed);
        auto* damage = p->GetComponent<game::DamageManager>();
        ASSERT_TRUE(damage);
        EXPECT_EQ(damage->deadbody.size(), 1u);
        EXPECT_TRUE(damage->deadbody[0]) << "a corpse";
        EXPECT_TRUE(p->GetComponent<game::PersonSounds>());
        // The person reports his death before his damage manager swaps in the corpse.
        const auto& comps = p->components();
        auto index = [&](const engine::Component* c) {
            for (size_t i = 0; i < comps.size(); ++i)
                if (comps[i].get() == c) return int(i);
            return -1;
        };
        EXPECT_LT(index(person), index(damage));
        // Head and body zones.
        engine::Transform* head = Find(p->transform(), "Head");
        engine::Transform* spine = Find(p->transform(), "Spine");
        ASSERT_TRUE(head && spine);
        EXPECT_TRUE(head->gameObject().GetComponent<game::Hit_Body>());
        EXPECT_TRUE(spine->gameObject().GetComponent<game::Hit_Body>());
    }
}

TEST(PersonTemplates, TheGaitsFitTheAgentSpeeds) {
    for (const char* gait : {"Walk", "Run"}) {
        for (const char* look : {"courier", "heavy", "elder"}) {
            SCOPED_TRACE(std::string(gait) + " " + look);
            Stage s;
            engine::GameObject* p = s.Copy(look);
            ASSERT_TRUE(p);
            auto* person = p->GetComponent<game::PedistrinSystem>();
            const float speed = std::string(gait) == "Walk" ? person->m_WalkSpeed : person->m_RunSpeed;
            person->SetEnabled(false);
            person->m_Anim->SetTrigger(gait);
            engine::Transform* feet[2] = {Find(p->transform(), "LeftFoot"), Find(p->transform(), "RightFoot")};
            ASSERT_TRUE(feet[0] && feet[1]);
            const double dt = 1.0 / 120.0;
            for (int i = 0; i < 60; ++i) // past the cross-fade
                s.engine.Frame(dt);
            // Over two seconds the root moves at the agent's speed. Whenever one foot is clearly the
            // lower (planted) one it should mostly stay put on the ground: the median of its speed
            // over the ground stays well below the body's.
            std::vector<double> ground;
            engine::Vec3 last[2] = {feet[0]->position(), feet[1]->position()};
            for (int i = 0; i < 240; ++i) {
                p->transform().SetPosition(p->transform().position() + engine::Vec3(0, 0, speed * float(dt)));
                s.engine.Frame(dt);
                const engine::Vec3 now[2] = {feet[0]->position(), feet[1]->position()};
                const int down = now[0].y < now[1].y ? 0 : 1;
                if (std::abs(now[0].y - now[1].y) > 0.03f)
                    ground.push_back(std::abs(now[down].z - last[down].z) / dt);
                last[0] = now[0];
                last[1] = now[1];
            }
            ASSERT_GT(ground.size(), 60u);
            std::sort(ground.begin(), ground.end());
            const double median = ground[ground.size() / 2];
            EXPECT_LT(median, 0.2 * speed) << "the planted foot slides at " << median << " m/s under a body at "
                                           << speed << " m/s";
        }
    }
}
