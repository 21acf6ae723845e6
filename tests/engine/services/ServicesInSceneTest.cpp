// One scene file that configures a component of every service; the engine runs it for a second.
#include "engine/anim/AnimModule.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioModule.h"
#include "tests/engine/audio/TestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Crate", "position": [0, 3, 0], "components": [
     {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2.0}]},
  {"name": "Walker", "components": [{"type": "NavMeshAgent", "speed": 2.5, "areas": [2, 3]}]},
  {"name": "Flag", "components": [{"type": "Animation", "clip": "Wave", "clips": ["Wave"], "playAutomatically": true}],
   "children": [{"name": "Cloth"}]},
  {"name": "Radio", "components": [{"type": "AudioListener"},
     {"type": "AudioSource", "clip": "UiClick", "playOnAwake": true, "volume": 0.5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
     {"name": "Volume", "components": [{"type": "RectTransform"},
        {"type": "Slider", "m_minValue": 0, "m_maxValue": 10, "m_value": 7, "m_wholeNumbers": true}]}]}
]})";
} // namespace

TEST(ServicesInScene, EveryServiceTakesItsComponentsFromTheFile) {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    AnimationClip wave("Wave", 1.0f, WrapMode::Loop);
    wave.AddKey("Cloth", AnimatedProperty::PositionY, 0.0f, 0.0f);
    wave.AddKey("Cloth", AnimatedProperty::PositionY, 0.5f, 1.0f);
    wave.AddKey("Cloth", AnimatedProperty::PositionY, 1.0f, 0.0f);
    ASSERT_TRUE(AnimationLibrary::RegisterClip(std::move(wave)));

    Engine engine;
    engine.AddSystem<InputSystem>();
    engine.AddSystem<UiSystem>();
    engine.AddSystem<PhysicsSystem>();
    engine.AddSystem<NavigationSystem>();
    engine.AddSystem<AnimationSystem>();
    auto recording = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* sink = recording.get();
    audiotest::AddTestClips(engine.AddSystem<AudioSystem>(std::move(recording)).clips());
    Value doc;
    std::string error;
    ASSERT_TRUE(ParseJson(kScene, doc, error)) << error;
    SceneLoader loader("");
    engine.SetSceneList(
        {{"Yard", [&](Scene& s, std::string& e) { return loader.BuildScene(doc, "yard.json", s, e); }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60);

    // Physics: the crate fell onto the floor and rests on it.
    EXPECT_NEAR(engine.Find("Crate")->transform().position().y, 0.5f, 0.1f);
    // Navigation: the agent has the file's settings (no mesh is loaded, so it waits off the mesh).
    auto* agent = engine.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_EQ(agent->areas.size(), 2u);
    // Animation: the clip named in the file plays and moves the child it names.
    auto* flag = engine.Find("Flag")->GetComponent<Animation>();
    EXPECT_TRUE(flag->IsPlaying("Wave"));
    for (int i = 0; i < 15; ++i)
        engine.Frame(1.0 / 60); // a quarter into the next loop
    EXPECT_NEAR(engine.Find("Flag/Cloth")->transform().localPosition().y, 0.5f, 0.1f);
    // Audio: the source played its clip once when it woke.
    EXPECT_EQ(sink->CountPlays("UiClick"), 1);
    // UI: the slider kept its value within its whole-number range.
    EXPECT_FLOAT_EQ(engine.Find("Canvas/Volume")->GetComponent<Slider>()->value(), 7.0f);
}
