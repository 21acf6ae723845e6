#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

/// Mixes weighted clip samples and writes them onto transforms.
///
/// Each animated transform has one slot. A pose is built with BeginPose, any number of Accumulate
/// calls and one Apply. Per property, with W the summed weight of the samples that set it and A
/// their weighted average: the transform's value v becomes lerp(v, A, min(W, 1) × layerWeight)
/// (slerp for rotations). So weights that add up to 1 or more pose exactly the average, and smaller
/// ones leave the rest of the value as it was; applying a second layer over the first with a layer
/// weight below 1 overrides it only partly. Properties that no sample sets are left alone.
class PoseBlender {
public:
    /// Slot of each track of a clip; -1 where the track's transform was not found.
    using Binding = std::vector<int>;

    /// Finds the transforms of the clip's tracks below `root`. A missing one is logged and skipped.
    Binding Bind(const AnimationClip& clip, Transform& root);
    /// Forgets every slot (bindings made before are invalid afterwards).
    void Reset() { m_slots.clear(); }

    void BeginPose();
    void Accumulate(const AnimationClip& clip, const Binding& binding, float localTime, float weight);
    void Apply(float layerWeight = 1.0f);

    size_t slotCount() const { return m_slots.size(); }

private:
    struct Slot {
        Handle<GameObject> target;
        Vec3 position{0}, positionWeight{0};
        Vec3 scale{0}, scaleWeight{0};
        Vec4 rotation{0}; ///< weighted quaternion sum, x y z w, signs aligned to the first sample
        float rotationWeight = 0;
        bool touched = false;
    };
    std::vector<Slot> m_slots;
    TrackSample m_sample;
};

} // namespace engine
