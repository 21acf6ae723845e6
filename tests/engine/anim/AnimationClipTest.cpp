/*
 * Checks how animation clips map time to values and how they are built, from single keys or from
 * JSON. Most tests work on bare clips; the pose test adds a small object hierarchy and an
 * Animation component and advances it by hand, so no engine frame is stepped. The JSON tests pair
 * a document that loads with many that must be refused for a stated reason. AnimationLibrary is
 * shared static state, so the test that loads into it uses the fixture that clears it before and
 * after.
 */
#include "AnimFixture.h"

#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace animtest;

TEST(AnimationClipTime, WrapModesMapPlayingTimeToClipTime) {
    struct Case {
        WrapMode wrap;
        double playing;
        float expected;
    };
    // The clip is 2 s long. Once and ClampForever clamp to 0..2, while Loop takes the remainder,
    // so 4.0 lands on 0 and not on the end. PingPong repeats after 4 s: 2.5 is 0.5 s into the way
    // back and reads 1.5.
    const Case cases[] = {
        {WrapMode::Once, 0.5, 0.5f},         {WrapMode::Once, 3.0, 2.0f},     {WrapMode::Once, -1.0, 0.0f},
        {WrapMode::ClampForever, 7.5, 2.0f}, {WrapMode::Loop, 2.5, 0.5f},     {WrapMode::Loop, 4.0, 0.0f},
        {WrapMode::PingPong, 2.5, 1.5f},     {WrapMode::PingPong, 4.5, 0.5f}, {WrapMode::PingPong, 1.0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AnimationClip::LocalTime(c.playing, 2.0f, c.wrap), c.expected, 1e-5)
            << WrapModeName(c.wrap) << " at " << c.playing;
    // Zero length is a case of its own, because a remainder by zero is not a number.
    EXPECT_EQ(AnimationClip::LocalTime(5.0, 0.0f, WrapMode::Loop), 0.0f) << "a zero-length clip stays at 0";
}

TEST(AnimationClipBuild, KeysMustMoveForwardAndRotationKindsDoNotMix) {
    AnimationClip clip("c");
    EXPECT_TRUE(clip.AddKey("a", AnimatedProperty::PositionX, 0.0f, 1.0f));
    EXPECT_TRUE(clip.AddKey("a", AnimatedProperty::PositionX, 0.5f, 2.0f));
    EXPECT_FALSE(clip.AddKey("a", AnimatedProperty::PositionX, 0.5f, 3.0f)) << "same time twice";
    EXPECT_FALSE(clip.AddKey("a", AnimatedProperty::PositionX, 0.2f, 3.0f)) << "going back";
    EXPECT_TRUE(clip.AddEulerKey("a", 0.0f, Vec3(0, 10, 0)));
    // Track "a" already has an Euler key, so this fails on its kind; the time 1.0 would be fine.
    // Track "b" is new, so the next call fails on the quaternion alone.
    EXPECT_FALSE(clip.AddRotationKey("a", 1.0f, math::Identity())) << "quaternion keys on an Euler track";
    EXPECT_FALSE(clip.AddRotationKey("b", 0.0f, Quat(0, 0, 0, 0))) << "not a rotation";
    // A refused key must leave no trace: had the rotation key at 1.0 counted, the length would be
    // 1.0.
    EXPECT_FLOAT_EQ(clip.length(), 0.5f) << "without a set length the last key ends the clip";

    // Euler tracks turn in the engine's axis order.
    AnimationClip turn("turn");
    turn.AddEulerKey("", 0, Vec3(0));
    // The angles blend per axis, so halfway is (30, 60, 120). A slerp between the two end
    // rotations would follow one shortest arc instead.
    turn.AddEulerKey("", 1, Vec3(60, 120, 240));
    TrackSample s;
    turn.SampleTrack(0, 0.5f, s);
    EXPECT_NEAR(math::Angle(s.rotation, math::Euler(30, 60, 120)), 0, 0.05f);
    clip.SetLength(2.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
}

// A two-bone arm: Shoulder/Upper/Lower/Tip with bones one unit long along x. The clip bends both
// joints about z and slides the upper bone; quaternion keys turn the tip. Posed halfway, every
// world position must follow from the hierarchy.
TEST(AnimationPose, TwoBoneChainPosesThroughTheHierarchy) {
    AnimFixture f;
    GameObject* shoulder = f.engine.CreateGameObject("Shoulder");
    GameObject* upper = f.engine.CreateGameObject("Upper", &shoulder->transform());
    GameObject* lower = f.engine.CreateGameObject("Lower", &upper->transform());
    GameObject* tip = f.engine.CreateGameObject("Tip", &lower->transform());
    // Lower and Tip have no position keys, so these offsets must survive posing; the expected
    // positions rely on them.
    lower->transform().SetLocalPosition({1, 0, 0});
    tip->transform().SetLocalPosition({1, 0, 0});
    tip->transform().SetLocalScale({2, 2, 2});

    auto clip = std::make_shared<AnimationClip>("Bend", 1.0f, WrapMode::ClampForever);
    // Paths are relative to the object that carries the Animation component, so Shoulder does not
    // appear in them.
    clip->AddEulerKey("Upper", 0, Vec3(0, 0, 0));
    clip->AddEulerKey("Upper", 1, Vec3(0, 0, 90));
    clip->AddKey("Upper", AnimatedProperty::PositionY, 0, 0);
    clip->AddKey("Upper", AnimatedProperty::PositionY, 1, 2);
    clip->AddEulerKey("Upper/Lower", 0, Vec3(0, 0, 0));
    clip->AddEulerKey("Upper/Lower", 1, Vec3(0, 0, 90));
    clip->AddRotationKey("Upper/Lower/Tip", 0, math::Identity());
    clip->AddRotationKey("Upper/Lower/Tip", 1, math::AngleAxis(90, Vec3(0, 1, 0)));
    clip->AddKey("Upper/Lower/Tip", AnimatedProperty::ScaleY, 0, 1);
    clip->AddKey("Upper/Lower/Tip", AnimatedProperty::ScaleY, 1, 5);

    auto* anim = shoulder->AddComponent<Animation>();
    anim->AddClip(clip);
    ASSERT_TRUE(anim->Play("Bend"));
    // Advance moves the clip and poses the objects, so the transforms can be read straight after
    // it. 0.5 is the midpoint of the 1 s clip.
    anim->Advance(0.5f);

    // Upper's y runs from 0 to 2 and is at 1 here. Lower sits one unit along Upper's 45 degree
    // turn, and Tip adds Lower's own 45, hence q45 twice. Tip's rotation and scale do not move its
    // own origin.
    Quat q45 = math::Euler(0, 0, 45);
    Vec3 upperWorld(0, 1, 0);
    Vec3 lowerWorld = upperWorld + q45 * Vec3(1, 0, 0);
    Vec3 tipWorld = lowerWorld + q45 * q45 * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::length(upper->transform().position() - upperWorld), 0, 1e-4);
    EXPECT_NEAR(glm::length(lower->transform().position() - lowerWorld), 0, 1e-4);
    EXPECT_NEAR(glm::length(tip->transform().position() - tipWorld), 0, 1e-4);
    // The whole bend is 90 degrees at the tip, whatever the handedness: the tip's direction from the
    // lower joint is perpendicular to the upper bone's rest direction.
    EXPECT_NEAR(glm::dot(glm::normalize(tip->transform().position() - lowerWorld), Vec3(1, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(math::Angle(tip->transform().localRotation(), math::Identity()), 45, 1e-2)
        << "slerped halfway";
    EXPECT_NEAR(glm::length(tip->transform().localScale() - Vec3(2, 3, 2)), 0, 1e-5)
        << "scale y keyed 1 to 5 reads 3 halfway; the unkeyed axes keep their value";
}

TEST(AnimationClipJson, LoadsTheDocumentedForm) {
    AnimationClip clip;
    std::string error;
    ASSERT_TRUE(AnimationClip::FromJson(R"({
        "name": "Bolt", "length": 0.8, "wrap": "PingPong",
        "tracks": [
          { "path": "Bolt/Handle", "position": { "z": [[0, 0], [0.4, -0.1]] }, "euler": { "z": [[0, 0], [0.4, 90]] } },
          { "path": "", "rotation": [[0, [0, 0, 0, 2]], [0.8, [0, 0.7071068, 0, 0.7071068]]], "scale": { "x": [[0, 1]] } }
        ] })",
                                        clip, error))
        << error;
    EXPECT_EQ(clip.name(), "Bolt");
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
    EXPECT_EQ(clip.wrapMode(), WrapMode::PingPong);
    ASSERT_EQ(clip.tracks().size(), 2u);
    TrackSample s;
    // Halfway between the keys at 0 and 0.4, z is half of -0.1 and the turn is half of 90 degrees.
    // The mask names only what is keyed, and an Euler track with just z still counts as a
    // rotation.
    clip.SampleTrack(0, 0.2f, s);
    EXPECT_EQ(s.mask, unsigned(TrackSample::PosZ | TrackSample::Rot));
    EXPECT_NEAR(s.position.z, -0.05f, 1e-6);
    EXPECT_NEAR(math::Angle(s.rotation, math::Euler(0, 0, 45)), 0, 1e-2);
    // The first key is identity times 2 and the second a quarter turn about y, so the midpoint is
    // 45 degrees.
    clip.SampleTrack(1, 0.4f, s);
    EXPECT_NEAR(math::Angle(s.rotation, math::Identity()), 45, 1e-2)
        << "the unnormalised first key was normalised";
}

TEST(AnimationClipJson, RefusesBadInputWithAReason) {
    struct Case {
        const char* json;
        const char* reason; ///< part of the error text
    };
    // The reason ties a refusal to the rule behind it. Indices count from 0, so x[2] is the third
    // key, which repeats the time 0.5. Several track cases also give no length, yet must be
    // refused for the track.
    const Case cases[] = {
        {R"({"name": "a", "length": 1)", "malformed JSON"},
        {R"([1, 2])", "expected an object"},
        {R"({"length": 1})", "'name'"},
        {R"({"name": "a", "length": 1, "speed": 2})", "unknown key 'speed'"},
        {R"({"name": "a", "length": -1})", "length: must be above 0"},
        {R"({"name": "a"})", "no length"},
        {R"({"name": "a", "length": 1, "wrap": "Forever"})", "wrap"},
        {R"({"name": "a", "tracks": [{"position": {"x": [[0, 1]]}}]})", "tracks[0]: 'path'"},
        {R"({"name": "a", "tracks": [{"path": "", "position": {"x": [[0, 1], [0.5, 2], [0.5, 3]]}}]})",
         "tracks[0].position.x[2]: key times must increase"},
        {R"({"name": "a", "tracks": [{"path": "", "position": {"w": [[0, 1]]}}]})", "unknown key 'w'"},
        {R"({"name": "a", "tracks": [{"path": "", "position": {"x": [[0, "one"]]}}]})",
         "value: expected a number"},
        {R"({"name": "a", "tracks": [{"path": "", "position": {"x": [[-1, 0]]}}]})", "negative"},
        {R"({"name": "a", "tracks": [{"path": "", "position": {"x": []}}]})", "non-empty list"},
        {R"({"name": "a", "tracks": [{"path": "", "rotation": [[1, [0, 0, 0, 0]]]}]})", "zero quaternion"},
        {R"({"name": "a", "tracks": [{"path": "", "rotation": [[1, [0, 0, 1]]]}]})", "[x, y, z, w]"},
        {R"({"name": "a", "tracks": [{"path": "", "euler": {"x": [[1, 0]]}, "rotation": [[1, [0, 0, 0, 1]]]}]})",
         "exclude each other"},
        {R"({"name": "a", "tracks": [{"path": "p", "euler": {"x": [[1, 0]]}}, {"path": "p"}]})",
         "second track"},
    };
    for (const Case& c : cases) {
        AnimationClip clip("untouched", 3.0f);
        // Made anew per case, so a reason left by an earlier one cannot satisfy the search below.
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(c.json, clip, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << "\n  gave: " << error;
        EXPECT_EQ(clip.name(), "untouched") << "a refused clip leaves the target alone";
    }
}

TEST(AnimationLibraryJson, ALibraryFileIsTakenWholeOrNotAtAll) {
    AnimFixture f;
    std::string error;
    // The first clip is valid and the second has text as its length, so registering clips while
    // parsing would leave "Good" behind.
    EXPECT_FALSE(AnimationLibrary::LoadJson(R"({"clips": [{"name": "Good", "length": 1},
                                                           {"name": "Bad", "length": "long"}]})",
                                            error));
    EXPECT_NE(error.find("clips[1]"), std::string::npos) << error;
    EXPECT_EQ(AnimationLibrary::FindClip("Good"), nullptr) << "nothing of a refused file is registered";

    ASSERT_TRUE(AnimationLibrary::LoadJson(R"({"clips": [{"name": "Walk", "length": 1, "wrap": "Loop"}],
        "controllers": [{"name": "Person", "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]}]}]})",
                                           error))
        << error;
    ASSERT_NE(AnimationLibrary::FindClip("Walk"), nullptr);
    EXPECT_EQ(AnimationLibrary::FindClip("Walk")->wrapMode(), WrapMode::Loop);
    EXPECT_NE(AnimationLibrary::FindController("Person"), nullptr);
    EXPECT_FALSE(AnimationLibrary::LoadFile("/nonexistent/anim.json", error));
    EXPECT_NE(error.find("/nonexistent/anim.json"), std::string::npos);
}
