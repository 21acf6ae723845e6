#pragma once
// Exact ray entry into the convex primitives the colliders build. Private to engine/physics.
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionShape;

namespace engine::detail {

enum class RayEntry {
    Hit,     ///< the ray enters the shape: fraction and normal are exact
    Miss,    ///< it does not (or it starts inside the shape)
    Unknown, ///< not a primitive this knows: keep what the world's test found
};

/// Where the ray from `from` to `to` enters the shape of `object` (its compound child `child`,
/// when the object is a body). A start on the surface, within a tenth of a millimetre inside,
/// counts as outside. `fraction` is along from..to, `normal` in world space, unit length.
RayEntry ExactRayEntry(const btCollisionObject& object, int child, const btVector3& from, const btVector3& to,
                       float& fraction, btVector3& normal);

/// The shape a ray meets on `object` (the compound child `child` of a body); nullptr when the child
/// does not exist.
const btCollisionShape* RayShapeOf(const btCollisionObject& object, int child);
/// Boxes, spheres and capsules: ExactRayEntry solves them without the world's test.
bool IsExactRayShape(const btCollisionShape* shape);

} // namespace engine::detail
