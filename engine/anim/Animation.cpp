/*
 * Plays named clips on an object by mixing weighted states into one pose. Awake and Start turn the
 * configured names into entries of m_states, and the play, fade and stop calls then change flags,
 * weights and rates on those entries without touching the pose. Advance does the moving: it steps
 * time and fades, starts a queued clip once no state is enabled, and ends in Sample, which writes
 * the mix through m_blender.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animation, Component) {
    b.Field("clip", &Animation::clip, "default clip name, played by Play() and at start");
    b.Field("clips", &Animation::clips, "animation library names of the clips");
    b.Field("playAutomatically", &Animation::playAutomatically, "play the default clip at start");
    b.Method("Play", &Animation::PlayNamed);
    b.Method("PlayDefault", &Animation::PlayDefault);
    b.Method("CrossFade", &Animation::CrossFadeNamed);
    b.Method("Stop", &Animation::StopAll);
}

void Animation::Awake() {
    ResolveConfiguredClips();
}

void Animation::OnEnable() {
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) {
        system->Register(*this);
        m_registered = true;
    }
}

// The engine is checked again because it may be gone by now. The flag is cleared either way, so a
// second call does nothing.
void Animation::OnDisable() {
    if (m_registered && Engine::HasCurrent())
        if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) system->Unregister(*this);
    m_registered = false;
}

void Animation::Start() {
    // Picks up names added to clips since Awake; those already resolved are skipped.
    ResolveConfiguredClips();
    // The GetState test keeps a missing default clip from warning a second time through Play.
    if (playAutomatically && !clip.empty() && GetState(clip)) Play();
}

void Animation::ResolveConfiguredClips() {
    for (const std::string& name : clips) {
        if (name.empty() || GetState(name)) continue;
        auto found = AnimationLibrary::FindClip(name);
        if (!found) {
            Log::Warning(Str("Animation on '", gameObject().name(), "': no clip '", name,
                             "' in the animation library"));
            continue;
        }
        // The configured name is passed as the key, so GetState finds the state by it even if the
        // clip calls itself something else.
        AddClip(std::move(found), name);
    }
}

bool Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, const std::string& name) {
    if (!newClip) return false;
    // Must be copied before newClip is moved into the state below.
    std::string key = name.empty() ? newClip->name() : name;
    if (key.empty()) {
        Log::Warning("Animation.AddClip: a clip needs a name");
        return false;
    }
    auto state = std::make_unique<AnimationState>(key, std::move(newClip));
    for (auto& existing : m_states)
        if (existing->name() == key) {
            // Replacing destroys the old state with its time and weight, so pointers GetState
            // returned for this name become invalid.
            existing = std::move(state);
            return true;
        }
    m_states.push_back(std::move(state));
    return true;
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(m_states, [&](const auto& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    for (auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::Require(const std::string& name, const char* operation) {
    AnimationState* s = GetState(name);
    if (!s)
        Log::Warning(Str("Animation.", operation, " on '", gameObject().name(), "': no clip '", name, "'"));
    return s;
}

// Runs from Sample the first time a state contributes; later samples reuse the stored binding.
void Animation::Bind(AnimationState& state) {
    if (state.m_bound) return;
    state.m_binding = m_blender.Bind(*state.m_clip, transform());
    state.m_bound = true;
}

bool Animation::Play() {
    if (clip.empty()) return false;
    return Play(clip);
}

// The target is the one state not reset: it keeps its m_time, so playing a clip that already runs
// does not restart it.
bool Animation::Play(const std::string& name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return false;
    for (auto& s : m_states)
        if (s.get() != target) s->Reset();
    target->m_enabled = true;
    target->m_weight = 1;
    target->m_fading = false;
    target->m_stopWhenFaded = false;
    m_queued.clear();
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    // Written as a negation so that NaN takes the immediate path along with zero and negative
    // lengths.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return;
    // Rate for a full 0 to 1 change: with a fadeLength of 0.5 it is 2 per second, so a state at
    // weight 0.5 is out after 0.25 s.
    float rate = 1.0f / fadeLength;
    for (auto& s : m_states) {
        AnimationState& st = *s;
        if (&st == target || !st.m_enabled) continue;
        st.m_fading = true;
        st.m_fadeTarget = 0;
        st.m_fadeRate = rate;
        st.m_stopWhenFaded = true;
    }
    // A target that is already enabled keeps its time and fades up from its present weight.
    if (!target->m_enabled) {
        target->m_enabled = true;
        target->m_time = 0;
        target->m_weight = 0;
        target->m_finished = false;
    }
    target->m_fading = true;
    target->m_fadeTarget = 1;
    target->m_fadeRate = rate;
    target->m_stopWhenFaded = false;
    m_queued.clear();
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* target = Require(name, "Blend");
    if (!target) return;
    if (!target->m_enabled) {
        target->m_enabled = true;
        target->m_time = 0;
        target->m_weight = 0;
        target->m_finished = false;
    }
    // Non-finite and negative weights become 0; there is no upper limit of 1.
    targetWeight = std::isfinite(targetWeight) ? std::max(targetWeight, 0.0f) : 0.0f;
    // Unlike a state faded out by CrossFade, one blended to 0 stays enabled and its time runs on.
    target->m_stopWhenFaded = false;
    if (!(fadeLength > 0)) {
        target->m_weight = targetWeight;
        target->m_fading = false;
        return;
    }
    target->m_fading = true;
    target->m_fadeTarget = targetWeight;
    // Unlike in CrossFade, the fade takes the whole fadeLength: from 0.25 to 0.75 in 0.5 s gives 1
    // per second.
    target->m_fadeRate = std::fabs(targetWeight - target->m_weight) / fadeLength;
}

void Animation::PlayQueued(const std::string& name) {
    if (!Require(name, "PlayQueued")) return;
    if (!isPlaying()) {
        Play(name);
        return;
    }
    m_queued.push_back(name);
}

void Animation::Stop() {
    for (auto& s : m_states)
        s->Reset();
    m_queued.clear();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->Reset();
}

void Animation::Rewind() {
    for (auto& s : m_states)
        s->SetTime(0);
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->SetTime(0);
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->m_enabled;
}

bool Animation::isPlaying() const {
    for (const auto& s : m_states)
        if (s->m_enabled) return true;
    return false;
}

void Animation::Advance(float dt) {
    // A bad step counts as 0, so the pose is still sampled.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (auto& ptr : m_states) {
        AnimationState& s = *ptr;
        if (!s.m_enabled) continue;
        // A Once clip that ended during the previous advance has been readable at its end for one
        // frame's per-frame calls; now it stops.
        if (s.m_finished) {
            s.Reset();
            continue;
        }
        s.m_time += double(dt) * s.m_speed;
        // A clip played backwards holds at 0 and stays enabled, since only a positive speed sets
        // m_finished.
        if (s.m_time < 0) s.m_time = 0;
        if (s.m_wrap == WrapMode::Once && s.m_speed > 0 && s.m_time >= s.length()) s.m_finished = true;
        if (s.m_fading) {
            float step = s.m_fadeRate * dt;
            if (s.m_weight < s.m_fadeTarget)
                s.m_weight = std::min(s.m_weight + step, s.m_fadeTarget);
            else
                s.m_weight = std::max(s.m_weight - step, s.m_fadeTarget);
            // Float steps can stop a hair short of the target: close enough is there.
            if (std::fabs(s.m_weight - s.m_fadeTarget) <= 1e-5f) {
                // Snapping to the exact target lets the test for weight 0 below succeed.
                s.m_weight = s.m_fadeTarget;
                s.m_fading = false;
                if (s.m_stopWhenFaded && s.m_weight <= 0) {
                    // Its last contribution was already 0: stopping changes no pose.
                    s.Reset();
                    continue;
                }
            }
        }
    }
    // Comes after the loop so that a clip stopped in this call makes way at once, and the queued
    // one is sampled in the same frame.
    if (!m_queued.empty() && !isPlaying()) {
        std::string next = std::move(m_queued.front());
        m_queued.pop_front();
        Play(next);
    }
    Sample();
}

void Animation::Sample() {
    m_blender.BeginPose();
    bool any = false;
    for (auto& ptr : m_states) {
        AnimationState& s = *ptr;
        if (!s.m_enabled || !(s.m_weight > 0)) continue;
        Bind(s);
        // Advance lets m_time run past the clip's length; the wrap mode is applied only here.
        float local = AnimationClip::LocalTime(s.m_time, s.length(), s.m_wrap);
        m_blender.Accumulate(*s.m_clip, s.m_binding, local, s.m_weight);
        any = true;
    }
    // With no contributing state nothing is applied, so stopping every clip does not by itself
    // move the object.
    if (any) m_blender.Apply();
}

} // namespace engine
