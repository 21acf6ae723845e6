/*
 * Forwards static calls to whichever PhysicsSystem is current at that moment, looked up anew each
 * time through one helper. With no system, queries report no hits, gravity falls back to a
 * constant and setting it has no effect.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsSystem* System() {
    PhysicsSystem* p = PhysicsSystem::Current();
    // One flag serves all callers for the life of the process, so losing the system again later
    // logs nothing more.
    static bool warned = false;
    if (!p && !warned) {
        warned = true;
        Log::Warning("Physics: queried without a physics system; nothing is found");
    }
    return p;
}
} // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, bool queryTriggers) {
    PhysicsSystem* p = System();
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                      bool queryTriggers) {
    RaycastHit hit;
    // Passing the local hit selects the other overload; its details are dropped and only the yes
    // or no is returned.
    return Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

std::span<const RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool queryTriggers) {
    PhysicsSystem* p = System();
    if (!p) return {};
    return p->RaycastAll(origin, direction, maxDistance, layerMask, queryTriggers);
}

Vec3 Physics::gravity() {
    PhysicsSystem* p = System();
    return p ? p->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsSystem* p = System()) p->SetGravity(g);
}

} // namespace engine
