#pragma once
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// The eye that level-of-detail decisions are made for: where the player's view is and how wide it
/// is, so that a system can tell how large something appears on the screen.
struct DetailView {
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float tanHalfFov = 0.57735f; ///< tangent of half the vertical field of view
    float aspect = 16.0f / 9.0f; ///< width over height

    /// The share of half the screen's height that a sphere of `radius` metres at `centre` covers
    /// (1: from the middle to the top edge); 0 when the sphere is wholly outside the view.
    float ScreenFraction(const Vec3& centre, float radius) const {
        const Vec3 d = centre - position;
        const float depth = glm::dot(d, forward);
        if (depth <= -radius) return 0.0f;
        const float halfHeight = std::max(depth, 0.0f) * tanHalfFov;
        const float halfWidth = halfHeight * aspect;
        // A sphere's reach beyond a side plane, taken loosely (the planes lean outward).
        const float slack = radius * 1.5f;
        if (std::fabs(glm::dot(d, up)) > halfHeight + slack) return 0.0f;
        if (std::fabs(glm::dot(d, right)) > halfWidth + slack) return 0.0f;
        if (depth <= radius) return 1.0f; // at the eye: as large as it gets
        return radius / halfHeight;
    }
};

} // namespace engine
