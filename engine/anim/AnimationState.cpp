/*
 * Holds the playback record of one clip; setting the time withdraws a reached end, setting a
 * weight by hand cancels a running fade, and disabling rewinds.
 */
#include "engine/anim/AnimationState.h"

namespace engine {

// The clip must not be null; m_wrap may read m_clip because that member is declared first.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : m_name(std::move(name)), m_clip(std::move(clip)), m_wrap(m_clip->wrapMode()) {}

void AnimationState::SetTime(double seconds) {
    m_time = std::isfinite(seconds) ? seconds : 0;
    m_finished = false;
}

double AnimationState::normalizedTime() const {
    float len = length();
    // 3 seconds into a 2 second clip reads 1.5.
    if (len > 0) return m_time / len;
    return m_finished ? 1.0 : 0.0;
}

void AnimationState::SetNormalizedTime(double value) {
    SetTime(value * length());
}

void AnimationState::SetWeight(float weight) {
    m_weight = std::isfinite(weight) ? std::max(weight, 0.0f) : 0.0f;
    m_fading = false;
}

void AnimationState::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    if (enabled) {
        m_enabled = true;
    } else {
        Reset();
    }
}

void AnimationState::Reset() {
    m_enabled = false;
    m_time = 0;
    m_weight = 0;
    m_finished = false;
    m_fading = false;
    m_stopWhenFaded = false;
}

} // namespace engine
