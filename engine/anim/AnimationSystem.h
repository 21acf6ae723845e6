#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class Animation;
class Animator;

/// Advances every enabled Animation and Animator once per frame in the animation phase (after the
/// per-frame calls, delayed calls and routines), by the scaled frame time.
///
/// Players register themselves when enabled and leave when disabled, so add this system before
/// scenes are loaded. Players are advanced in the order they were enabled. Main thread only.
///
/// Every Animator's state machine moves on each frame, but its bones are posed at a rate that
/// falls with its size on the screen (the engine's detail view): every frame when it is large,
/// every second or fourth frame when it is small, and not at all while it is out of sight. Whatever
/// needs the bones where they are now asks for them (PoseNear, PoseAll): the physics queries do,
/// so that a bullet's ray and a shot's prediction meet the hit zones as they stand. Without a
/// detail view every Animator is posed every frame.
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

    /// Poses now every Animator whose pose is behind its state and which stands within `reach`
    /// metres of the segment from `from` to `to`.
    void PoseNear(const Vec3& from, const Vec3& to, float reach);
    /// Poses now every Animator whose pose is behind its state.
    void PoseAll();
    /// Animators posed in the last animation phase, and those left behind (small or out of sight).
    size_t posedCount() const { return m_posed; }
    size_t behindCount() const { return m_behind.size(); }

    /// The screen share (DetailView::ScreenFraction of a person-sized sphere) at and above which
    /// an Animator is posed every frame, and every second frame; below it, every fourth.
    static constexpr float kEveryFrame = 0.06f, kEverySecondFrame = 0.025f;

private:
    std::vector<Handle<Animation>> m_animations;
    std::vector<Handle<Animator>> m_animators;
    std::vector<Animator*> m_behind; ///< stepped but not posed in this frame (unregistering removes)
    size_t m_posed = 0;
};

} // namespace engine
