#pragma once
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseBlender.h"
#include "engine/core/Component.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Clip player: named clips played, stopped, cross-faded and blended by weight onto the object and
/// its descendants (the rifles' "Idle", "Shoot", "Reload", "Bolt").
///
/// Clips come from the animation library by the names in `clips` (resolved when the component wakes
/// and again at its start, for names set after waking) or are added in code with AddClip. The
/// AnimationSystem advances every enabled player once per frame, after the per-frame calls, by the
/// scaled frame time: a time scale of 0 freezes it. A clip started during a frame's per-frame calls
/// is first posed in that frame's animation phase.
///
/// Playing a clip that is already playing keeps its time (use Rewind, or Stop first, to restart),
/// so calling Play every frame lets it run. How a Once clip ends: AnimationState::normalizedTime. States left
/// at weight 0 by a cross-fade are stopped. An unknown clip name is logged and refused. Players always
/// animate, seen by a camera or not. Main thread only.
class Animation : public Component {
    ENGINE_COMPONENT(Animation)
public:
    std::string clip; ///< the current (default) clip: what Play() plays, also at start; "" for none
    std::vector<std::string> clips; ///< animation library names of the clips this player owns
    bool playAutomatically = true;  ///< play `clip` at start

    // --- clips ---
    /// Adds (or replaces) a clip under `name` (the clip's own name when empty). False for a null
    /// clip or an empty name. Clips added in code are not part of the field table: copies of the
    /// object only get the library clips named in `clips`.
    bool AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return int(m_states.size()); }
    /// nullptr when there is no clip of that name.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return GetState(name); }

    // --- playback ---
    /// Plays the default clip `clip`. False when it is not one of this player's clips.
    bool Play();
    /// Plays `name` at full weight and stops every other clip.
    bool Play(const std::string& name);
    /// Fades `name` in to weight 1 and every other playing clip out to 0 over `fadeLength` seconds
    /// (linearly); the faded-out clips stop when they reach 0. A fade of 0 or less is Play(name).
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    /// Fades `name` toward `targetWeight` over `fadeLength` seconds, leaving the others as they are.
    void Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    /// Plays `name` once every clip playing now has stopped (at once when none plays).
    void PlayQueued(const std::string& name);
    /// Stops every clip (rewound to 0); the transforms keep their last pose.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);

    bool IsPlaying(const std::string& name) const;
    /// Any clip playing.
    bool isPlaying() const;

    /// Moves every playing clip on by `dt` seconds, runs fades, stops finished clips and poses the
    /// transforms. The AnimationSystem calls it; tests may too.
    void Advance(float dt);
    /// Poses the transforms from the playing clips without moving time.
    void Sample();

    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::deque<std::string> m_queued;
    PoseBlender m_blender;
    bool m_registered = false;

    void ResolveConfiguredClips();
    AnimationState* Require(const std::string& name, const char* operation);
    void Bind(AnimationState& state);

    // Field-table entry points (the method table binds void members).
    void PlayNamed(std::string name) { Play(name); }
    void PlayDefault() { Play(); }
    void CrossFadeNamed(std::string name) { CrossFade(name); }
    void StopAll() { Stop(); }
    friend void EngineDescribe(TypeBuilder<Animation>& b);
};

} // namespace engine
