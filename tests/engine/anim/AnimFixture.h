#pragma once
// A fresh engine with the animation system and an empty live scene, plus small clip makers.
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>

namespace animtest {

struct AnimFixture {
    engine::Engine engine;
    engine::AnimationSystem* system;
    AnimFixture() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::AnimationLibrary::Clear();
        system = &engine.AddSystem<engine::AnimationSystem>();
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
    ~AnimFixture() {
        engine::Time::SetTimeScale(1);
        engine::AnimationLibrary::Clear();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

/// A clip that holds the object's local x position at `x` for `length` seconds.
inline std::shared_ptr<const engine::AnimationClip> HoldX(const std::string& name, float x, float length,
                                                          engine::WrapMode wrap = engine::WrapMode::Loop) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
    clip->AddKey("", engine::AnimatedProperty::PositionX, 0, x);
    return clip;
}

} // namespace animtest
