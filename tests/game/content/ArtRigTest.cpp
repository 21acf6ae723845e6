// People, rifles and cars as object trees: the bones and pivots the game and the clips rely on.
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/content/CarArt.h"
#include "game/content/PersonArt.h"
#include "game/content/ProceduralArt.h"
#include "game/content/RifleArt.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;
using namespace game;

namespace {

// The art is registered once for the suite, while each test builds its trees in a fresh engine
// with one empty scene.
class ArtRig : public ::testing::Test {
protected:
    Engine engine;
    static void SetUpTestSuite() { RegisterProceduralArt(); }
    void SetUp() override {
        engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
        ASSERT_TRUE(engine.LoadSceneNow(0));
    }
    /// Every track of the clip names a transform below `root`.
    static void ExpectPathsExist(const std::string& clipName, const Transform& root) {
        // A clip addresses what it moves by path text, so renaming a bone or pivot breaks the link
        // without a compile error. This helper finds such breaks.
        auto clip = AnimationLibrary::FindClip(clipName);
        ASSERT_TRUE(clip) << clipName;
        // A clip without tracks would pass the loop below with nothing checked.
        EXPECT_FALSE(clip->tracks().empty()) << clipName;
        for (const AnimationTrack& track : clip->tracks())
            EXPECT_NE(root.Find(track.path), nullptr) << clipName << " poses missing '" << track.path << "'";
    }
    static void ExpectMeshesRegistered(const Transform& t) {
        // Walks the tree depth first. A transform without a MeshFilter is a plain pivot and is
        // fine; one with a filter holds only the mesh's name, so a misspelt name would first show
        // up at this lookup.
        if (auto* f = t.gameObject().GetComponent<MeshFilter>()) {
            EXPECT_NE(MeshLibrary::Find(f->mesh), nullptr) << t.Path() << " names " << f->mesh;
        }
        for (Transform* child : t.children())
            ExpectMeshesRegistered(*child);
    }
};

TEST_F(ArtRig, PersonHasTheBonesHitZonesNeedAndItsClipsPoseOnlyThem) {
    GameObject* person = BuildArt(PersonArt(7), engine.activeScene());
    const Transform& root = person->transform();
    for (const char* bone :
         {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/LeftArm", "Hips/Spine/RightArm",
          "Hips/Spine/LeftArm/LeftForeArm", "Hips/Spine/RightArm/RightForeArm", "Hips/LeftUpLeg",
          "Hips/RightUpLeg", "Hips/LeftUpLeg/LeftLeg", "Hips/RightUpLeg/RightLeg"})
        EXPECT_NE(root.Find(bone), nullptr) << bone;
    EXPECT_EQ(root.Find("Hips/Spine/Head")->gameObject().name(), "Head");
    ExpectMeshesRegistered(root);
    // Clip names are the state name behind "Person.", so "Walk" needs "Person.Walk". A new state
    // is covered as soon as it is in the list.
    for (const std::string& state : PersonStateNames())
        ExpectPathsExist("Person." + state, root);

    // Standing person: head at about 1.6-1.8 m, feet on the ground.
    const float headY = root.Find("Hips/Spine/Head")->position().y;
    // The bounds apply to the origin of the Head transform, which is where the head is attached,
    // and not to the top of the head.
    EXPECT_GT(headY, 1.4f);
    EXPECT_LT(headY, 1.7f);
    EXPECT_NEAR(root.Find("Hips/LeftUpLeg/LeftLeg/LeftFoot")->position().y, 0.06f, 0.03f);
}

TEST_F(ArtRig, SeedsVaryThePersonAndRepeatExactly) {
    std::set<std::string> looks;
    for (uint32_t seed = 0; seed < 24; ++seed) {
        // Two separate calls with one seed must agree, so the look may depend on nothing but the
        // seed.
        const PersonLook a = PersonLookFromSeed(seed), b = PersonLookFromSeed(seed);
        EXPECT_EQ(a.shirt, b.shirt);
        EXPECT_EQ(a.build, b.build);
        const ArtNode node = PersonArt(seed);
        // The key joins the torso's mesh name with one channel each of shirt, trousers and skin.
        // People who differ only elsewhere count as the same, so the set can understate the
        // variety but not overstate it.
        looks.insert(node.Find("Hips/Spine")->mesh + std::to_string(a.shirt.r) +
                     std::to_string(a.trousers.g) + std::to_string(a.skin.b));
    }
    // At least 17 of the 24 have to differ, which leaves room for a few chance repeats.
    EXPECT_GT(looks.size(), 16u) << "24 seeds give a varied crowd";
}

TEST_F(ArtRig, PersonControllerFollowsTriggersAndNeverLeavesDeath) {
    GameObject* person = BuildArt(PersonArt(3), engine.activeScene());
    auto* animator = person->AddComponent<Animator>();
    animator->controller = "Person";
    // A step of zero time makes the animator look up its controller from the name, so the pointer
    // can be checked before any time passes.
    animator->Advance(0);
    ASSERT_NE(animator->runtimeController(), nullptr);
    // Three frames at a thirtieth of a second give a transition 0.1 seconds to finish before the
    // state is read.
    auto step = [&](int frames = 3) {
        for (int i = 0; i < frames; ++i)
            animator->Advance(1.0f / 30.0f);
    };
    step();
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    // The order visits each living state, goes back to Idle and ends in Walk, which the check
    // after the loop depends on.
    for (const char* state : {"Walk", "Run", "Attack", "Idle", "Walk"}) {
        animator->SetTrigger(state);
        step();
        EXPECT_EQ(animator->GetCurrentStateName(0), state);
        EXPECT_EQ(animator->GetCurrentClipName(0), std::string("Person.") + state);
    }
    // A trigger for the state it is already in is used up there, not kept for later.
    animator->SetTrigger("Walk");
    step();
    animator->SetTrigger("Idle");
    // Ten frames leave time for a Walk trigger that had been kept to fire from Idle and pull the
    // person back into Walk.
    step(10);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");

    // Copied before the trigger, because the Death clip then moves this same transform.
    const Vec3 standingHips = person->transform().Find("Hips")->localPosition();
    animator->SetTrigger("Death");
    // Two seconds, so that the fall has played out before the height of the hips is compared with
    // 40 percent of standing.
    step(60);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Death");
    EXPECT_LT(person->transform().Find("Hips")->localPosition().y, standingHips.y * 0.4f)
        << "the body lies down";
    // None of the living states may be reachable from Death, so each trigger is tried in turn on
    // the same body.
    for (const char* state : {"Idle", "Walk", "Run", "Attack"}) {
        animator->SetTrigger(state);
        step();
        EXPECT_EQ(animator->GetCurrentStateName(0), "Death") << state << " revived a dead person";
    }
}

TEST_F(ArtRig, RiflesHaveScopeHolderFirstAndClipsFitEveryRifle) {
    for (int i = 0; i < kRifleCount; ++i) {
        GameObject* rifle = BuildArt(RifleArt(i), engine.activeScene());
        const Transform& root = rifle->transform();
        ExpectMeshesRegistered(root);
        ASSERT_GE(root.childCount(), 2);
        // The holder is fetched by position and not by name, so adding another child in front of
        // it breaks this.
        const Transform* holder = root.GetChild(0);
        EXPECT_EQ(holder->gameObject().name(), "ScopeHolder");
        // Must stop the test on a mismatch, since GetChild(3) below relies on the count.
        ASSERT_EQ(holder->childCount(), kScopeVariantCount);
        int shown = 0;
        for (Transform* scope : holder->children())
            shown += scope->gameObject().activeSelf();
        // Together with the next check this settles which scope rifles 6 and 7 show: exactly one
        // is on, and it is number 3.
        EXPECT_EQ(shown, 1) << "rifle " << i;
        EXPECT_EQ(holder->GetChild(3)->gameObject().activeSelf(), i >= 6) << "rifles 6 and 7 carry scope 3";
        for (const char* pivot :
             {"Model/Action/Bolt", "Model/MagazineWell/Magazine", "Model/ShellSpawn", "Model/MuzzlePoint"})
            EXPECT_NE(root.Find(pivot), nullptr) << pivot;
        // The four clips are shared by all rifles, so each model has to offer the same pivot paths
        // however different its shape.
        for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"})
            ExpectPathsExist(clip, root);
        // The muzzle is in front of everything else.
        EXPECT_GT(root.Find("Model/MuzzlePoint")->localPosition().z, 0.6f);
    }
    struct Length {
        const char* clip;
        float seconds;
    };
    for (Length l : {Length{"Shoot", 0.25f}, Length{"Bolt", 0.9f}, Length{"Reload", 2.0f}})
        EXPECT_FLOAT_EQ(AnimationLibrary::FindClip(l.clip)->length(), l.seconds) << l.clip;
    EXPECT_EQ(AnimationLibrary::FindClip("Idle")->wrapMode(), WrapMode::Loop);
    // A bad rifle number falls back to rifle 0 instead of reading past the table.
    EXPECT_EQ(RifleArt(8).name, "Rifle0");
    // Both sides of the valid range are tried. A negative number does not wrap round to the last
    // rifle, unlike the car styles.
    EXPECT_EQ(RifleArt(-1).name, "Rifle0");
}

TEST_F(ArtRig, BoltClipPullsTheBoltBackWhenTheCaseFlies) {
    auto bolt = AnimationLibrary::FindClip("Bolt");
    ASSERT_TRUE(bolt);
    const AnimationTrack* track = bolt->FindTrack("Model/Action/Bolt");
    ASSERT_NE(track, nullptr);
    // SampleTrack wants an index while FindTrack gives a pointer. The subtraction is valid because
    // the pointer refers to an element of the clip's own contiguous track list.
    size_t index = size_t(track - bolt->tracks().data());
    TrackSample atCase, atEnd;
    // The sample times are fractions of the clip: with its length of 0.9 seconds they fall at
    // 0.315 and 0.81 seconds.
    bolt->SampleTrack(index, 0.35f * bolt->length(), atCase);
    bolt->SampleTrack(index, 0.9f * bolt->length(), atEnd);
    // The muzzle lies towards positive z, so a negative z means the bolt has been drawn back.
    EXPECT_LT(atCase.position.z, -0.05f) << "open at the case throw";
    EXPECT_NEAR(atEnd.position.z, 0.0f, 1e-4f) << "closed by the end of the cycle";
    // The bolt has to be turned back to rest as well as pushed forward.
    EXPECT_NEAR(math::Angle(atEnd.rotation, math::Identity()), 0.0f, 0.1f);
}

TEST_F(ArtRig, CarsHaveFourWheelsOnTheGround) {
    for (int style = 0; style < kCarStyleCount; ++style) {
        GameObject* car = BuildArt(CarArt(style, style + 2), engine.activeScene());
        ExpectMeshesRegistered(car->transform());
        const char* wheels[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
        for (const char* w : wheels) {
            const Transform* wheel = car->transform().Find(w);
            ASSERT_NE(wheel, nullptr) << w;
            const MeshData* tyre = MeshLibrary::Find("car_wheel");
            Vec3 lo, hi;
            tyre->Bounds(lo, hi);
            // The lowest point of the tyre is its centre height minus its scaled radius: a radius
            // of 0.3 at scale 1.1 needs the centre at 0.33. Using hi.y as the radius relies on the
            // mesh being centred on its pivot.
            EXPECT_NEAR(wheel->localPosition().y - hi.y * wheel->localScale().y, 0.0f, 0.01f)
                << "tyre touches y = 0";
        }
        // Fixes the car's directions: left is negative x and the front is positive z.
        EXPECT_LT(car->transform().Find("WheelFrontLeft")->localPosition().x, 0);
        EXPECT_GT(car->transform().Find("WheelFrontLeft")->localPosition().z, 0);
    }
    // Style -1 has to come out as the last style, 2. The % operator alone would keep the minus
    // sign in C++, so the wrap has to allow for negative numbers.
    EXPECT_EQ(CarArt(-1, 100).Find("Body")->mesh, "car_body_2") << "styles wrap";
}

} // namespace
