/*
 * Checks the timed swap of a scene person for a running copy of a template. Build wires the swap
 * component onto a walking person, and the tests then advance frames to just before and just after
 * the 6 s and 8 s marks, so an early or a late event fails. One test follows the runner to its
 * goal; the other breaks one input at a time and expects a log message and no copy.
 */
#include "SpecialActorsFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/actors/reimporter.h"

using engine::Vec3;
namespace math = engine::math;

namespace {

struct Replacement {
    engine::GameObject* old;
    engine::Animator* oldAnim;
    engine::GameObject* runner;
    engine::GameObject* start;
    engine::GameObject* stop;
    game::reimporter* swap;
};

// With withPerson false the template lacks its PedistrinSystem, which is the first fault case
// below.
Replacement Build(specialtest::SpecialFixture& f, bool withPerson = true) {
    Replacement r;
    f.LoadSquare();
    auto c = std::make_shared<engine::AnimatorController>("Walker");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Walk");
    base.AddState("Death");
    // The swap can only show the fall through this transition, so the state names here must match
    // those the tests read.
    c->AddTransition(0, "*", "Death", "Death", 0);
    engine::AnimationLibrary::RegisterController(c);
    r.old = f.Object("Passerby", Vec3(5, 0, 5));
    r.oldAnim = r.old->AddComponent<engine::Animator>();
    r.oldAnim->controller = "Walker";
    r.runner = specialtest::TemplatePerson(f, withPerson);
    r.start = f.Object("Door", Vec3(-15, 0, 0));
    r.stop = f.Object("Corner", Vec3(15, 0, 0));
    r.swap = r.old->AddComponent<game::reimporter>();
    r.swap->Anim = r.oldAnim;
    r.swap->Import = r.runner;
    r.swap->postionstart = r.start;
    r.swap->StopPos = r.stop;
    return r;
}

} // namespace

// 6 s in, the person falls; 2 s later one runner appears at the door and runs to the corner, and
// the replacement is gone from its object (which stays). Nothing more happens after that.
TEST(reimporter, ReplacesThePersonOnceAndRemovesItself) {
    specialtest::SpecialFixture f;
    Replacement r = Build(f);
    f.Frames(295); // 5.9 s
    EXPECT_EQ(r.oldAnim->GetCurrentStateName(0), "Walk");
    f.Frames(10);
    EXPECT_EQ(r.oldAnim->GetCurrentStateName(0), "Death");
    f.Frames(93); // 7.9 s
    EXPECT_TRUE(specialtest::People(f).empty());
    // 398 frames have run by now and 408 after this, which brackets the 8 s mark at 0.02 s a
    // frame.
    f.Frames(10);
    std::vector<game::PedistrinSystem*> people = specialtest::People(f);
    ASSERT_EQ(people.size(), 1u);
    game::PedistrinSystem* p = people[0];
    EXPECT_LT(math::Distance(p->transform().position(), r.start->transform().position()), 0.6f);
    EXPECT_TRUE(p->enabled());
    EXPECT_TRUE(p->Run);
    EXPECT_EQ(p->m_postions[0].Get(), r.stop);
    EXPECT_EQ(r.old->GetComponent<game::reimporter>(), nullptr);
    EXPECT_TRUE(r.old->activeSelf());

    // Ten more seconds are enough for the 30 units from door to corner, and would expose a second
    // spawn.
    f.Frames(500);
    EXPECT_EQ(specialtest::People(f).size(), 1u);
    EXPECT_LT(math::Distance(p->transform().position(), r.stop->transform().position()), 1.5f);
}

// A template without a person, or no spawn point: nobody appears, it says why and still goes.
TEST(reimporter, WithoutAUsableTemplateOrPointNobodyAppears) {
    for (int fault : {0, 1}) {
        specialtest::SpecialFixture f;
        specialtest::LogCatcher log;
        Replacement r = Build(f, fault != 0);
        if (fault == 1) r.swap->postionstart = nullptr;
        f.Frames(410);
        int copies = 0;
        // Agents are counted instead of persons, because a copy of the faulty template would have
        // no PedistrinSystem to find.
        for (auto* a : f.engine.FindObjectsOfType<engine::NavMeshAgent>())
            copies += &a->gameObject() != r.runner;
        EXPECT_EQ(copies, 0) << fault;
        EXPECT_EQ(r.old->GetComponent<game::reimporter>(), nullptr) << fault;
        EXPECT_TRUE(log.Has(fault == 0 ? "template has no PedistrinSystem" : "needs a spawn point")) << fault;
    }
}
