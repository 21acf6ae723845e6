/*
 * Steps Animator components through engine frames and checks the current state, the clip weights
 * and where the posed object ends up. The clips hold or move x by known amounts, so a position
 * read after a frame shows which blend produced it. A fixture registers clips and a controller in
 * the AnimationLibrary, names that controller on an Animator, and the test then sets parameters
 * and steps frames; the JSON refusal test needs no engine. The library is shared by the whole
 * process and AnimFixture clears it when built and when destroyed, so two fixtures must not be
 * alive at once.
 */
#include "AnimFixture.h"

#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace animtest;

namespace {

/// A person: clips that hold x at a value per motion, and a controller with trigger, any-state,
/// bool and exit-time transitions.
struct PersonFixture : AnimFixture {
    // Member initialisers run after the AnimFixture base is built, so the scene is already loaded
    // when the person is created in it.
    GameObject* person = engine.CreateGameObject("Person");
    Animator* animator = nullptr;

    PersonFixture() {
        // Each looping or one-shot clip has its own x, so X() alone identifies the pose: 0 idle, 1
        // walk, 2 run, 3 attack, 5 death. A blend lands between them by weight.
        AnimationLibrary::RegisterClip(HoldX("PersonIdle", 0, 1.0f));
        AnimationLibrary::RegisterClip(HoldX("PersonWalk", 1, 1.0f));
        AnimationLibrary::RegisterClip(HoldX("PersonRun", 2, 0.5f));
        AnimationLibrary::RegisterClip(HoldX("PersonDeath", 5, 1.0f, WrapMode::Once));
        AnimationLibrary::RegisterClip(HoldX("PersonAttack", 3, 0.6f, WrapMode::Once));

        auto c = std::make_shared<AnimatorController>("Person");
        AnimatorLayer& base = c->AddLayer("Base");
        // No default state is named, so the tests rely on the first state added, Idle, being the
        // one an animator starts in. Keep it first.
        base.AddState("Idle", "PersonIdle");
        base.AddState("Walk", "PersonWalk");
        base.AddState("Run", "PersonRun");
        // Hold lets the state's time run on past the end of the one-shot clip while the pose stays
        // at x 5, which the death test measures.
        base.AddState("Death", "PersonDeath", 1, AnimatorLoop::Hold);
        base.AddState("Attack", "PersonAttack");
        base.AddState("Hidden");
        // The only fade among the trigger transitions that leave Idle: 0.25 s, which at 0.05 s a
        // frame gives weight steps of 0.2.
        EXPECT_TRUE(c->AddTransition(0, "Idle", "Walk", "Walk", 0.25f));
        EXPECT_TRUE(c->AddTransition(0, "Walk", "Run", "Run", 0));
        EXPECT_TRUE(c->AddTransition(0, "Walk", "Idle", "Idle", 0));
        EXPECT_TRUE(c->AddTransition(0, "Run", "Idle", "Idle", 0));
        // "Next" leads from Idle to Walk and also from Walk to Run. If setting it twice counted as
        // two triggers, the person would end in Run instead of Walk.
        EXPECT_TRUE(c->AddTransition(0, "Idle", "Walk", "Next", 0));
        EXPECT_TRUE(c->AddTransition(0, "Walk", "Run", "Next", 0));
        EXPECT_TRUE(c->AddTransition(0, "*", "Death", "Death", 0.1f));
        EXPECT_TRUE(c->AddTransition(0, "*", "Hidden", "Hide", 0));
        // This transition is tested by a bool instead of a trigger, so it is filled in by hand. A
        // transition does not use the bool up: it holds for as long as Armed is true.
        AnimatorTransition arm;
        arm.from = base.FindState("Idle");
        arm.to = base.FindState("Attack");
        arm.conditions.push_back(
            {c->AddParameter("Armed", AnimatorParameterType::Bool), AnimatorConditionMode::If, 0});
        arm.duration = 0;
        EXPECT_TRUE(c->AddTransition(0, arm));
        // The way back has no condition at all, only an exit time: normalised time 1.0, which is
        // 0.6 s into PersonAttack.
        AnimatorTransition back;
        back.from = base.FindState("Attack");
        back.to = base.FindState("Idle");
        back.exitTime = 1.0f;
        back.duration = 0;
        EXPECT_TRUE(c->AddTransition(0, back));
        EXPECT_FALSE(c->AddTransition(0, "Idle", "Nowhere", "Walk")) << "unknown state";
        EXPECT_TRUE(AnimationLibrary::RegisterController(c));

        // The component is added before its controller has a name, so one frame is run here to
        // have the animator bound and in Idle before a test touches it.
        animator = person->AddComponent<Animator>();
        animator->controller = "Person";
        Frames(1);
    }
    std::string State() const { return animator->GetCurrentStateName(0); }
    float X() const { return person->transform().localPosition().x; }
};

} // namespace

// The first 0.05 s frame both takes the transition and advances the fade, so frame i shows weight
// 0.05 × i / 0.25 = 0.2 × i. Walk holds x at 1 and Idle at 0, which makes x equal to Walk's
// weight.
TEST(AnimatorTransitions, ATriggerCrossFadesToItsStateAndPosesByWeight) {
    PersonFixture f;
    EXPECT_EQ(f.State(), "Idle") << "the default state";
    EXPECT_EQ(f.animator->GetCurrentClipName(0), "PersonIdle");
    f.animator->SetTrigger("Walk");
    EXPECT_TRUE(f.animator->IsTriggerSet("Walk"));
    for (int i = 1; i <= 5; ++i) {
        f.Frames(1, 0.05);
        float w = std::min(0.2f * float(i), 1.0f);
        EXPECT_EQ(f.State(), "Walk") << "the destination is current from the first fading frame";
        EXPECT_NEAR(f.X(), w, 1e-4) << "frame " << i;
        auto clips = f.animator->GetCurrentClipInfo(0);
        ASSERT_FALSE(clips.empty());
        EXPECT_EQ(clips[0].clip, "PersonWalk");
        EXPECT_NEAR(clips[0].weight, w, 1e-4);
        // At the fifth frame the weight reaches 1 and the outgoing clip is dropped, so the
        // two-clip checks hold only for frames 1 to 4.
        if (i < 5) {
            EXPECT_TRUE(f.animator->IsInTransition(0));
            ASSERT_EQ(clips.size(), 2u);
            EXPECT_EQ(clips[1].clip, "PersonIdle");
            EXPECT_NEAR(clips[1].weight, 1 - w, 1e-4);
        }
    }
    EXPECT_FALSE(f.animator->IsTriggerSet("Walk")) << "used by the transition";
    EXPECT_FALSE(f.animator->IsInTransition(0));
    EXPECT_EQ(f.animator->GetCurrentClipInfo(0).size(), 1u);
    // Walk's own clock starts with the fade, not after it: five frames of 0.05 s on a 1 s clip
    // give 0.25.
    EXPECT_NEAR(f.animator->GetCurrentNormalizedTime(0), 0.25f, 1e-4);
}

TEST(AnimatorTransitions, ATriggerSetTwiceIsOneAndWaitsUntilAStateUsesIt) {
    PersonFixture f;
    f.animator->SetTrigger("Next");
    f.animator->SetTrigger("Next");
    // One frame is enough for Idle to Walk; the two extra frames would give a leftover trigger
    // time to move on to Run.
    f.Frames(3);
    EXPECT_EQ(f.State(), "Walk") << "Idle -> Walk once; a second trigger would have gone on to Run";

    f.animator->SetTrigger("Idle");
    f.Frames(1);
    EXPECT_EQ(f.State(), "Idle");
    f.animator->SetTrigger("Run"); // Idle has no Run transition: it stays set
    f.Frames(3);
    EXPECT_EQ(f.State(), "Idle");
    EXPECT_TRUE(f.animator->IsTriggerSet("Run"));
    // Run and Walk are now both set. Idle can use only Walk, and the frame ends there: Run is not
    // taken in the same frame but in the next one.
    f.animator->SetTrigger("Walk");
    f.Frames(1);
    EXPECT_EQ(f.State(), "Walk");
    // The default frame is 1/60 s, so the 0.25 s fade into Walk has barely begun when the waiting
    // Run trigger takes over. A running fade does not hold back the next transition.
    f.Frames(1);
    EXPECT_EQ(f.State(), "Run") << "the waiting trigger fires as soon as a state can use it";

    f.animator->SetTrigger("Idle");
    f.Frames(1);
    f.animator->SetTrigger("Run");
    f.animator->ResetTrigger("Run");
    f.animator->SetTrigger("Walk");
    // Two frames match the sequence above, where a waiting Run trigger fired on the second one;
    // staying in Walk therefore shows that the reset worked.
    f.Frames(2);
    EXPECT_EQ(f.State(), "Walk") << "a reset trigger is gone";

    f.animator->SetTrigger("Jump"); // not in the controller: logged, ignored
    EXPECT_FALSE(f.animator->IsTriggerSet("Jump"));
}

TEST(AnimatorTransitions, AnyStateReachesDeathFromEveryStateButDoesNotRestartIt) {
    // Play() puts the person straight into each starting state, with no need for a path of
    // triggers. The fixture is rebuilt in each round, so no trigger or fade carries over.
    for (const char* from : {"Idle", "Walk", "Run", "Attack"}) {
        PersonFixture f;
        ASSERT_TRUE(f.animator->Play(from));
        f.Frames(1);
        f.animator->SetTrigger("Death");
        f.Frames(1);
        EXPECT_EQ(f.State(), "Death") << "from " << from;
    }
    PersonFixture f;
    f.animator->SetTrigger("Death");
    // 30 × 0.05 s on the 1 s death clip gives a normalised time of about 1.5. Re-entering Death
    // would drop it to about 0.05 after the next frame; going on gives 1.55, and the 20 frames
    // that follow bring it to about 2.55.
    f.Frames(30, 0.05);
    float before = f.animator->GetCurrentNormalizedTime(0);
    f.animator->SetTrigger("Death");
    f.Frames(1, 0.05);
    EXPECT_NEAR(f.animator->GetCurrentNormalizedTime(0), before + 0.05f, 1e-4) << "Death is not re-entered";
    f.Frames(20, 0.05);
    EXPECT_GT(f.animator->GetCurrentNormalizedTime(0), 2.0f) << "a held state plays on past its end";
    EXPECT_EQ(f.X(), 5.0f);
    EXPECT_EQ(f.animator->GetCurrentClipName(0), "PersonDeath");

    // "Hide" has a zero duration, so Death is gone within the same frame and leaves no fading clip
    // in the list checked below.
    f.animator->SetTrigger("Hide");
    f.Frames(1);
    EXPECT_EQ(f.State(), "Hidden");
    EXPECT_EQ(f.animator->GetCurrentClipName(0), "");
    EXPECT_TRUE(f.animator->GetCurrentClipInfo(0).empty()) << "a state without a clip plays no clip";
    EXPECT_TRUE(f.animator->GetCurrentClipInfo(3).empty()) << "a layer out of range reads empty";
    EXPECT_EQ(f.animator->GetCurrentStateName(-1), "");
}

TEST(AnimatorTransitions, BoolConditionsAndExitTimes) {
    PersonFixture f;
    f.animator->SetBool("Armed", true);
    // The frame that enters Attack also advances it by 0.15 s, a quarter of its 0.6 s clip. The
    // three frames below therefore bring it exactly to the end.
    f.Frames(1, 0.15);
    ASSERT_EQ(f.State(), "Attack");
    auto clips = f.animator->GetCurrentClipInfo(0);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0].clip, "PersonAttack") << "what an armed actor waits for";
    // Armed has to be cleared while Attack still plays. If it stayed true, Idle would pass the arm
    // condition again after the return and the last check would find Attack.
    f.animator->SetBool("Armed", false);
    f.Frames(3, 0.15); // 0.6 s of a 0.6 s clip: normalised 1.0 is reached only after this frame's check
    EXPECT_EQ(f.State(), "Attack");
    f.Frames(1, 0.15);
    EXPECT_EQ(f.State(), "Idle") << "exit time 1 reached";
    f.Frames(3, 0.15);
    EXPECT_EQ(f.State(), "Idle") << "Armed is false now";
}

TEST(AnimatorTime, TimeScaleZeroAndSpeedZeroHoldTheAnimation) {
    PersonFixture f;
    f.animator->SetTrigger("Walk");
    // Two frames of 0.05 s leave the 0.25 s fade at weight 0.4, so both the clip's clock and the
    // blend are still moving when time is stopped.
    f.Frames(2, 0.05);
    float t = f.animator->GetCurrentNormalizedTime(0);
    float x = f.X();
    Time::SetTimeScale(0);
    f.Frames(10, 0.05);
    EXPECT_EQ(f.animator->GetCurrentNormalizedTime(0), t);
    EXPECT_EQ(f.X(), x) << "the fade is frozen too";
    // Normal time has to come back before the animator's own speed is tried; otherwise the frozen
    // clock would hide what speed does.
    Time::SetTimeScale(1);
    f.animator->speed = 0;
    f.Frames(10, 0.05);
    EXPECT_EQ(f.animator->GetCurrentNormalizedTime(0), t);
    f.animator->speed = 2;
    // Speed multiplies the frame time: 0.05 s × 2 on the 1 s Walk clip adds 0.1.
    f.Frames(1, 0.05);
    EXPECT_NEAR(f.animator->GetCurrentNormalizedTime(0), t + 0.1f, 1e-4);
}

TEST(AnimatorControllerJson, LoadsAndPlaysTheDocumentedForm) {
    // The fixture supplies the clips that the JSON names and an animator to play them; its own
    // controller is replaced below.
    PersonFixture f;
    AnimatorController c;
    std::string error;
    ASSERT_TRUE(AnimatorController::FromJson(R"({
        "name": "Guard",
        "parameters": { "Speed": "Float" },
        "layers": [
          { "name": "Base", "default": "Walk",
            "states": [ { "name": "Idle", "clip": "PersonIdle" }, { "name": "Walk", "clip": "PersonWalk", "speed": 2 },
                        { "name": "Run", "clip": "PersonRun", "loop": true } ],
            "transitions": [ { "from": "Walk", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 3 } ] },
                             { "from": "*", "to": "Idle", "trigger": "Stop", "duration": 0 } ] },
          { "name": "Upper", "weight": 0.5, "states": [ { "name": "Aim", "clip": "PersonAttack" } ] }
        ] })",
                                             c, error))
        << error;
    // The new controller takes effect at once: the layer count and both starting states are read
    // before another frame runs. The base layer starts in Walk because the document names it as
    // default, although Idle is listed first.
    f.animator->SetController(std::make_shared<const AnimatorController>(std::move(c)));
    EXPECT_EQ(f.animator->layerCount(), 2);
    EXPECT_EQ(f.animator->GetCurrentStateName(0), "Walk");
    EXPECT_EQ(f.animator->GetCurrentStateName(1), "Aim");
    // Walk advances 0.1 s × 2 = 0.2 of its 1 s clip. The base layer poses x at 1 and the upper one
    // at 3 with weight 0.5, so x is 1 + 2 × 0.5 = 2.
    f.Frames(1, 0.1);
    EXPECT_NEAR(f.animator->GetCurrentNormalizedTime(0), 0.2f, 1e-5) << "state speed 2";
    EXPECT_NEAR(f.X(), 1 + (3 - 1) * 0.5f, 1e-4) << "the upper layer overrides by its weight";
    // The threshold is 3 and the mode is Greater, so 2 must stay in Walk and 4 must move on to
    // Run.
    f.animator->SetFloat("Speed", 2);
    f.Frames(1, 0.1);
    EXPECT_EQ(f.State(), "Walk");
    f.animator->SetFloat("Speed", 4);
    f.Frames(1, 0.1);
    EXPECT_EQ(f.State(), "Run");
    // "Stop" is missing from the document's parameters; being named as a transition's trigger is
    // enough to make it one.
    f.animator->SetTrigger("Stop");
    f.Frames(1, 0.1);
    EXPECT_EQ(f.State(), "Idle");
}

TEST(AnimatorControllerJson, RefusesBadInputWithAReason) {
    const char* ok = R"("states": [{"name": "A"}, {"name": "B"}])";
    // Wraps a transition list in an otherwise valid document with states A and B and a bool On, so
    // a refusal can only come from the transitions passed in.
    auto doc = [&](std::string transitions) {
        return std::string(R"({"name": "C", "parameters": {"On": "Bool"}, "layers": [{"name": "L", )") + ok +
               R"(, "transitions": [)" + transitions + "]}]}";
    };
    // Each pair is a document and a piece of the error it must give. The piece is searched for
    // inside the message, so wording around it may change, but the reason and the path to the bad
    // key may not.
    const std::string cases[][2] = {
        {R"({"name": "C", "layers": [)", "malformed JSON"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}]}]})", "'name' is required"},
        {R"({"name": "C", "layers": []})", "'layers' must be a non-empty list"},
        {R"({"name": "C", "layers": [{"name": "L", "states": []}]})", "'states' must be a non-empty list"},
        {R"({"name": "C", "layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "used twice"},
        {R"({"name": "C", "layers": [{"name": "L", "default": "Z", "states": [{"name": "A"}]}]})",
         "default: no state 'Z'"},
        {R"({"name": "C", "layers": [{"name": "L", "weight": 2, "states": [{"name": "A"}]}]})",
         "weight: must lie in 0..1"},
        {R"({"name": "C", "parameters": {"X": "Vector"}, "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "parameters.X: expected Trigger, Bool or Float"},
        {R"({"name": "C", "layers": [{"name": "L", "states": [{"name": "A", "loop": "yes"}]}]})",
         "loop: expected true or false"},
        {doc(R"({"from": "A", "to": "Z", "trigger": "t"})"), "transitions[0].to: no state 'Z'"},
        {doc(R"({"from": "Q", "to": "B", "trigger": "t"})"), "transitions[0].from: no state 'Q'"},
        {doc(R"({"from": "A", "to": "B"})"), "needs a trigger, a condition or an exit time"},
        {doc(R"({"from": "A", "to": "B", "trigger": "On"})"), "not a trigger"},
        {doc(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Off", "mode": "If"}]})"),
         "unknown parameter 'Off'"},
        {doc(R"({"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "Greater"}]})"),
         "cannot be tested that way"},
        {doc(R"({"from": "A", "to": "B", "trigger": "t", "duration": -1})"),
         "duration: must not be negative"},
        {doc(R"({"from": "A", "to": "B", "trigger": "t", "fade": 1})"), "unknown key 'fade'"},
    };
    for (const auto& c : cases) {
        // The output starts with a name of its own, which shows that a failed load leaves the
        // caller's controller as it was.
        AnimatorController ctrl("untouched");
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(c[0], ctrl, error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << "\n  gave: " << error;
        EXPECT_EQ(ctrl.name(), "untouched");
    }
    // The same wrapper loads when its transition is valid, which confirms that the refusals above
    // are not caused by the wrapper itself.
    AnimatorController good;
    std::string error;
    EXPECT_TRUE(AnimatorController::FromJson(
        doc(R"({"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "IfNot"}]})"), good,
        error))
        << error;
}

TEST(AnimatorCopies, EachCopyOfATemplatePersonHasItsOwnStateMachine) {
    PersonFixture f;
    // The template lives in the engine's template store, not in the scene, and its controller is
    // named before copying. Each copy therefore wakes with the name in place, unlike the fixture's
    // person.
    GameObject* tmpl = f.engine.templateStore().CreateObject("Runner");
    tmpl->AddComponent<Animator>()->controller = "Person";
    GameObject* a = f.engine.Instantiate(*tmpl);
    GameObject* b = f.engine.Instantiate(*tmpl);
    auto* animA = a->GetComponent<Animator>();
    auto* animB = b->GetComponent<Animator>();
    ASSERT_NE(animA, animB);
    EXPECT_EQ(animA->GetCurrentStateName(0), "Idle") << "the copy bound its controller when it woke";
    // Only the first copy is triggered. A state machine shared through the template would move
    // both, and "Next" has no fade, so one frame takes x fully to 1.
    animA->SetTrigger("Next");
    f.Frames(1);
    EXPECT_EQ(animA->GetCurrentStateName(0), "Walk");
    EXPECT_EQ(animB->GetCurrentStateName(0), "Idle");
    EXPECT_EQ(f.system->animatorCount(), 3u) << "the two copies and the fixture's person; never the template";
    EXPECT_NEAR(a->transform().localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().x, 0.0f, 1e-5);
}

namespace {
/// People in front of the view, far in front and behind it, each with a bone that a clip moves
/// along x by one unit a second, so a bone's x tells when it was last posed.
struct DetailFixture : AnimFixture {
    // Plain pointers to objects created in the fixture's engine; nothing here frees them.
    struct Person {
        Animator* animator;
        Transform* bone;
    };
    std::vector<Person> people;
    // Simulated time so far, which equals the x of a freshly posed bone as long as it stays below
    // 10 s, where Ramp starts over.
    float seconds = 0;

    DetailFixture() {
        auto ramp = std::make_shared<AnimationClip>("Ramp", 10.0f, WrapMode::Loop);
        // The keys name the child "Bone", while HoldX moves the animated object itself. The person
        // thus keeps its distance from the view, and only the bone's x rises, from 0 to 10 over 10
        // s.
        ramp->AddKey("Bone", AnimatedProperty::PositionX, 0, 0);
        ramp->AddKey("Bone", AnimatedProperty::PositionX, 10, 10);
        AnimationLibrary::RegisterClip(ramp);
        auto c = std::make_shared<AnimatorController>("Ramp");
        c->AddLayer("Base").AddState("Go", "Ramp");
        EXPECT_TRUE(AnimationLibrary::RegisterController(c));
        engine.SetDetailViewSource([](DetailView& view) {
            view = DetailView{}; // at the origin, looking along +z, 60 degrees high
            return true;
        });
        // The order fixes the indexes the test uses: 0 is near, 1 is far ahead, 2 is behind the
        // view.
        for (float z : {5.0f, 400.0f, -20.0f}) {
            GameObject* g = engine.CreateGameObject("Person");
            g->transform().SetPosition(Vec3(0, 0, z));
            GameObject* bone = engine.CreateGameObject("Bone", &g->transform());
            auto* a = g->AddComponent<Animator>();
            a->controller = "Ramp";
            people.push_back({a, &bone->transform()});
        }
    }
    // Frames must be stepped through here and not through Frames(), or `seconds` falls behind the
    // clip time it is compared with.
    void Run(int frames) {
        Frames(frames, 0.1);
        seconds += 0.1f * float(frames);
    }
    float BoneX(size_t i) const { return people[i].bone->localPosition().x; }
};
} // namespace

// Bones are posed at a rate set by the person's size on the screen: every frame when near, every
// fourth frame when far, never while out of sight; a ray's path poses those near it at once.
TEST(AnimatorDetail, PosingFollowsTheScreenSizeAndRaysAskForFreshPoses) {
    DetailFixture f;
    f.Run(1);
    for (int frame = 0; frame < 8; ++frame) {
        f.Run(1);
        const float now = f.seconds;
        EXPECT_NEAR(f.BoneX(0), now, 1e-3) << "near: posed every frame";
        // Posing every fourth frame at 0.1 s a frame allows a lag of up to 0.4 s, and x moves one
        // unit a second, so up to 0.4 units.
        EXPECT_GE(f.BoneX(1), now - 0.4f - 1e-3) << "far: at most four frames behind";
        EXPECT_NEAR(f.BoneX(2), 0, 1e-3) << "behind the view: not posed";
        EXPECT_TRUE(f.people[2].animator->poseStale());
    }
    EXPECT_EQ(f.people[2].animator->GetCurrentStateName(0), "Go") << "its state machine still runs";
    const float now = f.seconds;
    // The path runs along z at x = 5 with a radius of 0.5, past the person standing at x = 0, z =
    // -20. The second call moves the same path to x = 0. No frame runs in between, so `now` still
    // holds for both.
    f.system->PoseNear(Vec3(5, 1, -25), Vec3(5, 1, -15), 0.5f);
    EXPECT_NEAR(f.BoneX(2), 0, 1e-3) << "a ray five metres away leaves it";
    f.system->PoseNear(Vec3(0, 1, -25), Vec3(0, 1, -15), 0.5f);
    EXPECT_NEAR(f.BoneX(2), now, 1e-3) << "a ray through it poses it as it stands now";
    EXPECT_FALSE(f.people[2].animator->poseStale());
    // Another frame leaves the person behind the view out of date again, so PoseAll has something
    // to catch up.
    f.Run(1);
    f.system->PoseAll();
    for (size_t i = 0; i < f.people.size(); ++i)
        EXPECT_NEAR(f.BoneX(i), f.seconds, 1e-3) << "PoseAll catches everyone up: " << i;
}
