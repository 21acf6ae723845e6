#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    Vec3 center{0};      ///< sphere centre in the object's local space, units
    float radius = 0.5f; ///< before the object's scale, units; non-positive disables the shape

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    Vec3 ShapeCenter() const override { return center; }
    std::array<float, 8> ShapeParams() const override { return {radius, 0, 0, 0, 0, 0, 0, 0}; }
};

} // namespace engine
