/*
 * Ties a collider's enabled lifetime to the physics world: enabling hands it to the current
 * PhysicsSystem and disabling takes it back out. Membership is read from the shared ColliderState,
 * whose index is negative while the collider is out. The default pose and scale suit shapes that
 * follow their transform; a subclass may override both.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Collider, Component) {
    b.Field("isTrigger", &Collider::isTrigger,
            "reached by ray casts only when they ask for triggers; no contacts");
}

Collider::Collider() : m_state(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    // Normally OnDisable has taken it out already; this covers teardown paths that skip it.
    if (m_state->index >= 0)
        if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_state->body;
}
bool Collider::inWorld() const {
    return m_state->index >= 0;
}

void Collider::OnEnable() {
    PhysicsSystem* p = PhysicsSystem::Current();
    if (!p) {
        Log::Warning(Str("Physics: no physics system; collider on ", transform().Path(), " is inert"));
        return;
    }
    p->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

void Collider::WorldShapePose(Vec3& position, Quat& rotation) const {
    // The centre passes through scale too: at scale 2 a local centre of (0, 1, 0) lies 2 units
    // from the object's position.
    position = transform().TransformPoint(ShapeCenter());
    rotation = transform().rotation();
}

Vec3 Collider::WorldShapeScale() const {
    // A mirrored axis of -2 gives 2, as CreateShape expects absolute scale.
    return glm::abs(transform().lossyScale());
}

} // namespace engine
