#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {

class Animation;
class Animator;

/// Advances every enabled Animation and Animator once per frame in the animation phase (after the
/// per-frame calls, delayed calls and routines), by the scaled frame time.
///
/// Players register themselves when enabled and leave when disabled, so add this system before
/// scenes are loaded. Players are advanced in the order they were enabled. Main thread only.
class AnimationSystem : public EngineSystem {
public:
    const char* Name() const override { return "animation"; }
    void AfterUpdate() override;

    void Register(Animation& animation);
    void Unregister(Animation& animation);
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    size_t animationCount() const { return m_animations.size(); }
    size_t animatorCount() const { return m_animators.size(); }

private:
    std::vector<Handle<Animation>> m_animations;
    std::vector<Handle<Animator>> m_animators;
};

} // namespace engine
