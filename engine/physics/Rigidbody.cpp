/*
 * Passes velocities, forces and pose queries to the Bullet body in m_state. Enabling registers the
 * component with the current PhysicsSystem and disabling unregisters it; the state's index tells
 * whether it is in the world. The velocity setters store their value here first and then hand it
 * to a live, non-kinematic body, while the getters use the same test to choose between body and
 * stored copy. The explosion and force-at-a-point calls end in AddForce and AddTorque, which do
 * nothing without a dynamic body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {
using detail::FromBt;
using detail::ToBt;

namespace {
// The numbers must match the order of the ForceMode enumerators, since nothing ties this table to
// the enum.
const EnumEntry kForceModes[] = {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 3}};
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace
std::span<const EnumEntry> EnumEntries(ForceMode*) {
    return kForceModes;
}

// The velocities are properties rather than plain fields, so a write through the table passes the
// finite check and reaches the live body. The two force entries bind one-argument wrappers because
// a member function pointer does not carry default arguments.
ENGINE_DEFINE_COMPONENT(Rigidbody, Component) {
    b.Field("mass", &Rigidbody::mass, "kg");
    b.Field("drag", &Rigidbody::drag, "linear damping per second");
    b.Field("angularDrag", &Rigidbody::angularDrag, "angular damping per second");
    b.Field("useGravity", &Rigidbody::useGravity, "the world's gravity pulls the body");
    b.Field("isKinematic", &Rigidbody::isKinematic, "moved by its transform only");
    b.Field("freezeRotation", &Rigidbody::freezeRotation, "the simulation never turns the body");
    b.Property("velocity", &Rigidbody::GetVelocity, &Rigidbody::PutVelocity, "units/s, world space");
    b.Property("angularVelocity", &Rigidbody::GetAngularVelocity, &Rigidbody::PutAngularVelocity,
               "radians/s around the world axes");
    b.Method("AddForce", &Rigidbody::AddForceDefault);
    b.Method("AddTorque", &Rigidbody::AddTorqueDefault);
    b.Method("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::Rigidbody() : m_state(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    // A negative index means the body is not registered, so there is nothing to take out.
    // Current() may be null when the engine is already gone.
    if (m_state->index >= 0)
        if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem* p = PhysicsSystem::Current();
    if (!p) {
        Log::Warning(Str("Physics: no physics system; rigid body on ", transform().Path(), " is inert"));
        return;
    }
    p->Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

bool Rigidbody::inWorld() const {
    return m_state->index >= 0;
}

Vec3 Rigidbody::velocity() const {
    // A kinematic body answers with the stored value even though a Bullet body may exist.
    if (m_state->body && !isKinematic) return FromBt(m_state->body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v)) {
        Log::Warning(Str("Physics: refused a non-finite velocity on ", transform().Path()));
        return;
    }
    m_velocity = v;
    if (m_state->body && !isKinematic) {
        m_state->body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body when its velocity is set, so without this the new
        // velocity would have no visible effect.
        m_state->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (m_state->body && !isKinematic) return FromBt(m_state->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w)) {
        Log::Warning(Str("Physics: refused a non-finite angular velocity on ", transform().Path()));
        return;
    }
    m_angularVelocity = w;
    if (m_state->body && !isKinematic) {
        // With frozen rotation the live body gets zero, while m_angularVelocity still holds the
        // requested value.
        m_state->body->setAngularVelocity(ToBt(freezeRotation ? Vec3(0) : w));
        m_state->body->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    if (m_state->body) return FromBt(m_state->body->getWorldTransform().getOrigin());
    return transform().position();
}

void Rigidbody::WakeUp() {
    if (m_state->body) m_state->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return m_state->body && !m_state->body->isActive();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = m_state->body.get();
    if (!b || isKinematic) return;
    if (!Finite(force)) {
        Log::Warning(Str("Physics: refused a non-finite force on ", transform().Path()));
        return;
    }
    // Comes after the finite check so that a refused force does not wake the body. A sleeping body
    // is not integrated and would ignore the push.
    b->activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of
        // 3 on a mass of 2 is applied as force 6 and yields 3 again.
        b->applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        // An impulse changes the velocity at once by impulse / mass: 10 on a mass of 2 adds 5
        // units/s.
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + f);
        break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = m_state->body.get();
    if (!b || isKinematic || freezeRotation) return;
    if (!Finite(torque)) {
        Log::Warning(Str("Physics: refused a non-finite torque on ", transform().Path()));
        return;
    }
    b->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t);
        break;
    case ForceMode::Acceleration: {
        // Torque = I × α; the inverse inertia of a body with a zero axis cannot be inverted there.
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        // The inverse of the inverse inertia is the world inertia tensor. Where that inertia is 2
        // around an axis, a request for 3 rad/s² becomes a torque of 6.
        if (std::abs(inv.determinant()) > 1e-12f) b->applyTorque(inv.inverse() * t);
        break;
    }
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    btRigidBody* b = m_state->body.get();
    if (!b || isKinematic) return;
    // Both vectors are checked before anything is applied, so a bad point cannot leave the linear
    // push without its torque.
    if (!Finite(force) || !Finite(point)) {
        Log::Warning(Str("Physics: refused a non-finite force on ", transform().Path()));
        return;
    }
    AddForce(force, mode);
    // The lever arm runs from the centre of mass to the point. With arm (1, 0, 0) and force (0, 0,
    // 2) the torque is (0, -2, 0); a force aimed through the centre gives none.
    const Vec3 r = point - FromBt(b->getCenterOfMassPosition());
    AddTorque(glm::cross(r, force), mode == ForceMode::Acceleration ? ForceMode::Force : mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = m_state->body.get();
    if (!b || isKinematic) return;
    // An infinite radius is let through: distance / radius is then 0 and the scale stays 1, the
    // same as for a radius of 0 or less.
    if (!std::isfinite(force) || !Finite(position) || std::isnan(radius) || !std::isfinite(upwardsModifier)) {
        Log::Warning(Str("Physics: refused a non-finite explosion on ", transform().Path()));
        return;
    }
    const Vec3 centre = FromBt(b->getCenterOfMassPosition());
    const float distance = glm::length(centre - position);
    float scale = 1.0f;
    if (radius > 0) {
        if (distance > radius) return;
        // Linear falloff: force 100 at distance 4 with radius 10 is scaled by 0.6 and pushes with
        // 60.
        scale = 1.0f - distance / radius;
    }
    // Only the direction uses the lowered point; the falloff keeps the true distance. A body 3
    // units to the side with a modifier of 4 is pushed along (0.6, 0.8, 0).
    Vec3 dir = centre - (position - Vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body sitting on the blast is thrown straight up.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    AddForce(dir * (force * scale), mode);
}

} // namespace engine
