#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// Axis a capsule's length runs along, in the object's local space.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
std::span<const EnumEntry> EnumEntries(CapsuleDirection*);

/// A capsule: a cylinder with hemispherical ends. The radius scales with the larger of the two
/// scale axes across the capsule, the height with the axis along it.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    Vec3 center{0};      ///< capsule centre in the object's local space, units
    float radius = 0.5f; ///< units; non-positive disables the shape
    float height = 2.0f; ///< total length end to end, units; at least 2 × radius is used
    CapsuleDirection direction = CapsuleDirection::Y; ///< axis along the capsule's length

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    Vec3 ShapeCenter() const override { return center; }
    std::array<float, 8> ShapeParams() const override {
        return {radius, height, float(int(direction)), 0, 0, 0, 0, 0};
    }
};

} // namespace engine
