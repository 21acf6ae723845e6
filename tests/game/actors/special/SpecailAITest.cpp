#include "SpecialActorsFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/PedistrinSystem.h"
#include "game/actors/SpecailAI.h"

#include <memory>
#include <set>

using engine::Vec3;
namespace math = engine::math;

namespace {

/// An armed person in the middle of the square with four cover markers at its corners, each
/// marker turned its own way. Its controller goes to any of its states on the trigger of the same
/// name; `clipless` leaves the states without clips.
struct Gunman {
    specialtest::SpecialFixture f;
    engine::GameObject* person;
    engine::NavMeshAgent* agent;
    engine::Animator* anim;
    game::PedistrinSystem* walker;
    game::SpecailAI* ai;
    engine::GameObject* flash;
    std::vector<engine::GameObject*> markers;

    explicit Gunman(int markerCount = 4, bool clipless = false, const std::string& prefix = "Gunman.") {
        f.LoadSquare();
        auto c = std::make_shared<engine::AnimatorController>("Gunman");
        engine::AnimatorLayer& base = c->AddLayer("Base");
        for (const char* s : {"Idle", "Run", "Attack", "Death"}) {
            base.AddState(s, clipless ? "" : prefix + s);
            engine::AnimationLibrary::RegisterClip(engine::AnimationClip(prefix + s, 1.0f, engine::WrapMode::Loop));
        }
        for (const char* s : {"Idle", "Run", "Attack", "Death"})
            c->AddTransition(0, "*", s, s, 0);
        engine::AnimationLibrary::RegisterController(c);

        person = f.Object("Gunman", Vec3(0, 0, 0));
        agent = person->AddComponent<engine::NavMeshAgent>();
        agent->areas = actorstest::Areas({"Sidewalk"});
        agent->speed = 1.5f;
        anim = person->AddComponent<engine::Animator>();
        anim->controller = "Gunman";
        walker = person->AddComponent<game::PedistrinSystem>();
        walker->SetEnabled(false); // only its Died flag matters here
        flash = f.Object("Flash", Vec3(0, 1.5f, 0.5f), &person->transform());
        flash->SetActive(false);
        const Vec3 corners[4] = {{-12, 0, -12}, {12, 0, -12}, {12, 0, 12}, {-12, 0, 12}};
        for (int i = 0; i < markerCount; ++i) {
            engine::GameObject* m = f.Object(("Cover" + std::to_string(i)).c_str(), corners[i % 4]);
            m->transform().SetEulerAngles({0, 20.0f + 90.0f * i, 0});
            markers.push_back(m);
        }
        ai = person->AddComponent<game::SpecailAI>();
        ai->Anim = anim;
        ai->GunFlash = flash;
        ai->Agent = agent;
        ai->timetoStop = 2;
        for (auto* m : markers)
            ai->PostionstoMove.emplace_back(m);
        f.Frames(2);
    }

    float FacingError(int marker) const {
        return math::Angle(person->transform().rotation(), markers[size_t(marker)]->transform().rotation());
    }
    float DistanceTo(int marker) const {
        Vec3 d = person->transform().position() - markers[size_t(marker)]->transform().position();
        d.y = 0;
        return math::Magnitude(d);
    }
};

} // namespace

// Until its controller plays "Attack" (a clip of that name, with or without a library prefix) the
// armed person only stands: no flash, no plan, no move.
TEST(SpecailAI, StandsUntilTheAttackClipPlays) {
    struct Case {
        bool clipless;
        const char* prefix;
    };
    for (const Case& c : {Case{false, ""}, Case{false, "Gunman."}, Case{true, ""}}) {
        const bool clipless = c.clipless;
        Gunman g(4, clipless, c.prefix);
        g.f.Frames(150);
        EXPECT_FALSE(g.ai->once) << clipless;
        EXPECT_FALSE(g.flash->activeSelf());
        EXPECT_EQ(g.agent->speed, 0.0f);
        EXPECT_FALSE(g.ai->IsInvoking("NextPos"));
        EXPECT_EQ(g.anim->GetCurrentStateName(0), "Idle");
        // A layer that plays no clip holds the update before the "Attack" test.
        g.anim->SetTrigger("Attack");
        g.f.Frames(2);
        EXPECT_EQ(g.ai->once, !clipless) << clipless;
    }
}

// Once "Attack" plays it fires from marker 0 (flash on, standing, facing as the marker), runs at
// speed 4 to a random one of the four markers timetoStop s later with the flash off, and fires
// again when it is within 2 m of it.
TEST(SpecailAI, FiresFromAMarkerThenRunsToAnotherAndFiresAgain) {
    Gunman g;
    g.anim->SetTrigger("Attack");
    g.f.Frames(2);
    EXPECT_TRUE(g.ai->once);
    EXPECT_TRUE(g.ai->waiting);
    EXPECT_TRUE(g.flash->activeSelf());
    EXPECT_EQ(g.agent->speed, 0.0f);
    EXPECT_LT(g.FacingError(0), 0.5f);
    EXPECT_TRUE(g.ai->IsInvoking("NextPos"));

    // Still firing just before timetoStop runs out.
    g.f.Frames(95);
    EXPECT_TRUE(g.flash->activeSelf());
    ASSERT_TRUE(g.f.FramesUntil([&] { return !g.flash->activeSelf(); }, 0.2));
    EXPECT_EQ(g.agent->speed, game::SpecailAI::kRunSpeed);
    EXPECT_EQ(g.anim->GetCurrentStateName(0), "Run");
    EXPECT_GE(g.ai->a, 0);
    EXPECT_LT(g.ai->a, 4);
    EXPECT_EQ(g.agent->destination(), g.markers[size_t(g.ai->a)]->transform().position());
    EXPECT_TRUE(g.ai->waiting);
    g.f.Frames(26);
    EXPECT_FALSE(g.ai->waiting) << "0.5 s after setting off";

    // Several rounds: each time the flash comes on it stands within 2 m of its marker and faces as it.
    std::set<int> visited;
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(g.f.FramesUntil([&] { return g.flash->activeSelf(); }, 15.0)) << round;
        const int at = g.ai->a;
        visited.insert(at);
        EXPECT_LE(g.DistanceTo(at), 2.1f) << round;
        EXPECT_LT(g.FacingError(at), 0.5f) << round;
        EXPECT_EQ(g.agent->speed, 0.0f);
        EXPECT_LE(g.ai->dist, game::SpecailAI::kArrivalDistance);
        ASSERT_TRUE(g.f.FramesUntil([&] { return !g.flash->activeSelf(); }, 2.5)) << round;
    }
    EXPECT_GE(visited.size(), 2u);
}

// Killed while firing: its pending move is dropped and it freezes as it was, flash still showing.
// Killed while running: it runs no further round of firing.
TEST(SpecailAI, FreezesAtDeathWithItsFlashLeftAsItWas) {
    for (bool whileFiring : {true, false}) {
        Gunman g;
        g.anim->SetTrigger("Attack");
        g.f.Frames(2);
        if (!whileFiring) {
            ASSERT_TRUE(g.f.FramesUntil([&] { return !g.flash->activeSelf(); }, 3.0));
        }
        g.walker->Died = true;
        g.f.Frames(1);
        EXPECT_FALSE(g.ai->IsInvoking("NextPos"));
        EXPECT_FALSE(g.ai->IsInvoking("wait"));
        const int a = g.ai->a;
        const float dist = g.ai->dist;
        g.f.Frames(500); // 10 s
        EXPECT_EQ(g.flash->activeSelf(), whileFiring);
        EXPECT_EQ(g.ai->a, a);
        EXPECT_EQ(g.ai->dist, dist);
        EXPECT_EQ(g.agent->speed, whileFiring ? 0.0f : game::SpecailAI::kRunSpeed);
    }
}

// Scene data with only two markers: a run to a missing third or fourth one is skipped with a log
// line (it fires again from where it is), never read past the list.
TEST(SpecailAI, AChoiceOfAMissingMarkerIsSkippedAndLogged) {
    specialtest::LogCatcher log;
    Gunman g(2);
    EXPECT_TRUE(log.Has("needs four markers, it has 2"));
    g.anim->SetTrigger("Attack");
    g.f.Frames(2);
    int skipped = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(g.f.FramesUntil([&] { return !g.flash->activeSelf(); }, 3.0)) << round;
        EXPECT_LT(g.ai->a, 2);
        ASSERT_TRUE(g.f.FramesUntil([&] { return g.flash->activeSelf(); }, 20.0)) << round;
    }
    for (const auto& l : log.lines)
        skipped += l.find("has no marker") != std::string::npos;
    EXPECT_GT(skipped, 0);
}
