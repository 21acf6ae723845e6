/*
 * Exposes a sphere's centre and radius as fields and builds its Bullet shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SphereCollider, Collider) {
    b.Field("center", &SphereCollider::center, "sphere centre in local space, units");
    b.Field("radius", &SphereCollider::radius, "radius before scale, units");
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    float r = radius * std::max(scale.x, std::max(scale.y, scale.z));
    // Written negated so that a NaN radius is refused too.
    if (!(r > 0)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

} // namespace engine
