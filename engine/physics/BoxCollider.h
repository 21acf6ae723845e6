#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 center{0}; ///< box centre in the object's local space, units
    Vec3 size{
        1}; ///< full edge lengths before the object's scale, units; non-positive edges disable the shape

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    Vec3 ShapeCenter() const override { return center; }
    std::array<float, 8> ShapeParams() const override { return {size.x, size.y, size.z, 0, 0, 0, 0, 0}; }
};

} // namespace engine
