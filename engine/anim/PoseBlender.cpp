/*
 * Adds weighted clip samples into a table of slots, one slot per target object, and writes the
 * averages to local transforms. Bind turns track paths into slot indices once, so Accumulate needs
 * no path lookup. BeginPose must run before the first Accumulate of a new pose, because Accumulate
 * adds to whatever sums are there. Apply blends from the transform's current value, so lower
 * layers have to be applied before higher ones.
 */
#include "engine/anim/PoseBlender.h"

#include "engine/core/Log.h"

namespace engine {

PoseBlender::Binding PoseBlender::Bind(const AnimationClip& clip, Transform& root) {
    Binding binding;
    binding.reserve(clip.tracks().size());
    for (const AnimationTrack& track : clip.tracks()) {
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t) {
            Log::Warning(Str("animation clip '", clip.name(), "': no object '", track.path, "' below '",
                             root.gameObject().name(), "'; that track is skipped"));
            // The -1 keeps the binding parallel to the clip's tracks, so index i in Accumulate
            // still means track i.
            binding.push_back(-1);
            continue;
        }
        GameObject* target = &t->gameObject();
        int slot = -1;
        // Clips that animate the same object get the same slot, which is what lets their samples
        // average together.
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].target == target) slot = int(i);
        if (slot < 0) {
            slot = int(m_slots.size());
            m_slots.push_back(Slot{});
            m_slots.back().target = target;
        }
        binding.push_back(slot);
    }
    return binding;
}

void PoseBlender::BeginPose() {
    for (Slot& s : m_slots) {
        if (!s.touched) continue;
        s.position = s.positionWeight = s.scale = s.scaleWeight = Vec3(0);
        s.rotation = Vec4(0);
        s.rotationWeight = 0;
        s.touched = false;
    }
}

void PoseBlender::Accumulate(const AnimationClip& clip, const Binding& binding, float localTime,
                             float weight) {
    // Written as a negated test so that a NaN weight is refused too.
    if (!(weight > 0)) return;
    size_t n = std::min(binding.size(), clip.tracks().size());
    for (size_t i = 0; i < n; ++i) {
        if (binding[i] < 0 || size_t(binding[i]) >= m_slots.size()) continue;
        clip.SampleTrack(i, localTime, m_sample);
        if (!m_sample.mask) continue;
        Slot& s = m_slots[size_t(binding[i])];
        s.touched = true;
        for (int axis = 0; axis < 3; ++axis) {
            // The shift relies on the Y and Z flags being the next two bits above the X flag.
            if (m_sample.mask & (TrackSample::PosX << axis)) {
                s.position[axis] += m_sample.position[axis] * weight;
                s.positionWeight[axis] += weight;
            }
            if (m_sample.mask & (TrackSample::ScaleX << axis)) {
                s.scale[axis] += m_sample.scale[axis] * weight;
                s.scaleWeight[axis] += weight;
            }
        }
        if (m_sample.mask & TrackSample::Rot) {
            Vec4 q(m_sample.rotation.x, m_sample.rotation.y, m_sample.rotation.z, m_sample.rotation.w);
            // q and -q are the same rotation; summing them as they come could cancel out.
            if (s.rotationWeight > 0 && glm::dot(q, s.rotation) < 0) q = -q;
            s.rotation += q * weight;
            s.rotationWeight += weight;
        }
    }
}

void PoseBlender::Apply(float layerWeight) {
    if (!(layerWeight > 0)) return;
    for (Slot& s : m_slots) {
        if (!s.touched) continue;
        GameObject* obj = s.target.Get();
        if (!obj) continue;
        Transform& t = obj->transform();
        // Example: samples 2 and 4 at weight 0.25 each give sum 1.5 and w 0.5, so the average is
        // 3. With layerWeight 1 the amount is 0.5, and a current value of 1 becomes 2.
        auto mix = [layerWeight](float current, float sum, float w) {
            float amount = std::min(w, 1.0f) * layerWeight;
            return current + (sum / w - current) * std::min(amount, 1.0f);
        };
        if (s.positionWeight != Vec3(0)) {
            Vec3 p = t.localPosition();
            for (int axis = 0; axis < 3; ++axis)
                if (s.positionWeight[axis] > 0)
                    p[axis] = mix(p[axis], s.position[axis], s.positionWeight[axis]);
            if (p != t.localPosition()) t.SetLocalPosition(p);
        }
        if (s.scaleWeight != Vec3(0)) {
            Vec3 sc = t.localScale();
            for (int axis = 0; axis < 3; ++axis)
                if (s.scaleWeight[axis] > 0) sc[axis] = mix(sc[axis], s.scale[axis], s.scaleWeight[axis]);
            if (sc != t.localScale()) t.SetLocalScale(sc);
        }
        if (s.rotationWeight > 0) {
            float len = glm::length(s.rotation);
            // Rotations that nearly cancel leave a sum with no usable direction; the current
            // rotation is then kept.
            if (len > 1e-6f) {
                Vec4 n = s.rotation / len;
                // The Quat constructor takes w first, while the sum stores it last.
                Quat pose(n.w, n.x, n.y, n.z);
                float amount = std::min(std::min(s.rotationWeight, 1.0f) * layerWeight, 1.0f);
                Quat r = amount >= 1.0f ? pose : math::Slerp(t.localRotation(), pose, amount);
                if (r != t.localRotation()) t.SetLocalRotation(r);
            }
        }
    }
}

} // namespace engine
