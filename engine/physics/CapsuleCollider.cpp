/*
 * Exposes the capsule's fields and builds the Bullet capsule class that matches its axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
const EnumEntry kDirections[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
}
// The pointer only picks the overload for this enum and is never read.
std::span<const EnumEntry> EnumEntries(CapsuleDirection*) {
    return kDirections;
}

ENGINE_DEFINE_COMPONENT(CapsuleCollider, Collider) {
    b.Field("center", &CapsuleCollider::center, "capsule centre in local space, units");
    b.Field("radius", &CapsuleCollider::radius, "units");
    b.Field("height", &CapsuleCollider::height, "total length end to end, units");
    b.Field("direction", &CapsuleCollider::direction, "axis along the length: X, Y or Z");
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) {
    const int axis = int(direction);
    const float along = scale[axis];
    // The other two axes follow by wrapping round: for Z (2) they are 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = radius * across;
    if (!(r > 0) || !(along >= 0)) return nullptr;
    // Bullet wants the length without the caps: height 2 and radius 0.5 leave 1. A height below
    // both caps gives 0, a sphere.
    const float cylinder = std::max(0.0f, height * along - 2 * r);
    switch (direction) {
    case CapsuleDirection::X:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case CapsuleDirection::Z:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    case CapsuleDirection::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace engine
