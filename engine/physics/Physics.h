#pragma once
#include "engine/physics/PhysicsTypes.h"

#include <span>

namespace engine {

/// Static shorthands on the current engine's PhysicsSystem. Without one they find nothing (and log
/// once).
class Physics {
public:
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                        LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
                        LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = true);
    /// Unsorted; valid until the next query (see PhysicsSystem::RaycastAll).
    static std::span<const RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance = 1e6f,
                                                  LayerMask layerMask = kDefaultRaycastLayers,
                                                  bool queryTriggers = true);
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
};

} // namespace engine
