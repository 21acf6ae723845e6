#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBlender.h"

#include <memory>
#include <string>

namespace engine {

class Animation;

/// Playback of one named clip inside an Animation player: time, speed, weight, wrap mode.
///
/// Owned by its Animation; a pointer to it stays valid until that clip is removed or replaced or the player
/// is destroyed. Do not keep one across frames.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return m_name; }
    const AnimationClip& clip() const { return *m_clip; }
    /// Seconds.
    float length() const { return m_clip->length(); }

    /// Seconds played since the clip started; not wrapped, so a looping clip in its third round
    /// reads more than 2 lengths.
    double time() const { return m_time; }
    void SetTime(double seconds);
    /// time / length. It passes 1 when a looping or clamped clip plays on. A Once clip that reached
    /// its end reports its final value (1 or a little more) through the following frame and then
    /// stops, rewound to 0: so a check such as "normalised time > 0.9" made in the frame after the
    /// end still sees it, whatever the frame rate. A zero-length clip reads 1 once it has played.
    double normalizedTime() const;
    void SetNormalizedTime(double value);

    /// Multiplies the frame time; 0 holds the clip, negative plays it backwards (clamped at 0).
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = std::isfinite(speed) ? speed : 1.0f; }
    /// Blend weight, 0..1 for ordinary use; a fade in progress overrides it each frame.
    float weight() const { return m_weight; }
    void SetWeight(float weight);
    /// Playing (advanced and posed each frame).
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    WrapMode wrapMode() const { return m_wrap; }
    void SetWrapMode(WrapMode mode) { m_wrap = mode; }
    /// A Once clip that reached its end and stops at the next advance.
    bool finished() const { return m_finished; }

private:
    friend class Animation;

    std::string m_name;
    std::shared_ptr<const AnimationClip> m_clip;
    double m_time = 0;
    float m_speed = 1;
    float m_weight = 0;
    bool m_enabled = false;
    WrapMode m_wrap = WrapMode::Once;
    bool m_finished = false;
    bool m_fading = false;
    float m_fadeTarget = 0;
    float m_fadeRate = 0; ///< weight per second
    bool m_stopWhenFaded = false;
    PoseBlender::Binding m_binding;
    bool m_bound = false;

    void Reset(); ///< stopped, rewound, weight 0, no fade
};

} // namespace engine
