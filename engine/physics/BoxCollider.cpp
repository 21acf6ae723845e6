/*
 * Exposes the box's fields and builds a Bullet box from the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider, Collider) {
    b.Field("center", &BoxCollider::center, "box centre in local space, units");
    b.Field("size", &BoxCollider::size, "full edge lengths before scale, units");
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) {
    Vec3 half = size * scale * 0.5f;
    // Written as a negation so that NaN edges are refused as well.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) return nullptr;
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet's default margin would eat into boxes thinner than 8 cm.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    // A half edge of 0.05 gives a margin of 0.01; from 0.2 on it stays at 0.04.
    shape->setMargin(std::min(0.04f, smallest * 0.2f));
    return shape;
}

} // namespace engine
