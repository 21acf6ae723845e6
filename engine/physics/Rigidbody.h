#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

class PhysicsSystem;
namespace detail {
struct BodyState;
struct Access;
} // namespace detail

/// Puts its object under the physics simulation. The non-trigger colliders on the object and on its
/// children (down to the next Rigidbody) form the body's shape; the body's origin is the object's
/// position, and its pose is written back to the transform after every physics step. A body with
/// no collider is simulated as a small sphere so that it still falls and takes forces.
///
/// Moving the transform from code teleports the body (its velocity is kept). A kinematic body
/// follows its transform only and pushes dynamic bodies away; forces do nothing to it.
/// Disabling the component (or deactivating its object) takes the body out of the world; its
/// colliders become static until it is enabled again.
///
/// Drag slows the body each physics step by the factor max(0, 1 − drag × step length); angular
/// drag does the same to the rotation.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;           ///< kg; values below 1e-7 are raised to it with a log line
    float drag = 0.0f;           ///< linear damping per second, >= 0
    float angularDrag = 0.05f;   ///< angular damping per second, >= 0
    bool useGravity = true;      ///< the world's gravity pulls the body
    bool isKinematic = false;    ///< moved by its transform only
    bool freezeRotation = false; ///< the simulation never turns the body

    Rigidbody();
    ~Rigidbody() override;

    /// Linear velocity, world units per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity, radians per second around each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// World position of the body's origin (the object's position).
    Vec3 position() const;

    /// Force modes as in ForceMode; Force and Acceleration act during the next physics step.
    /// Ignored on a kinematic body or one that is not in the world.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point (adds the torque it implies).
    void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
    /// A blast at `position`: pushes the body away from it with `force` × (1 − distance / radius),
    /// nothing beyond `radius` (a radius of 0 or less reaches everywhere at full force). The push
    /// is aimed from a point `upwardsModifier` below the blast, which lifts bodies as a car
    /// explosion should. Distance is measured to the body's origin.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Puts a sleeping body back into the simulation.
    void WakeUp();
    bool IsSleeping() const;
    bool inWorld() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend struct detail::Access;
    friend class Collider;
    std::unique_ptr<detail::BodyState> m_state;
    Vec3 m_velocity{0}; ///< kept while the body is out of the world
    Vec3 m_angularVelocity{0};

    // Wrappers for the field and method tables.
    void AddForceDefault(const Vec3& force) { AddForce(force); }
    void AddTorqueDefault(const Vec3& torque) { AddTorque(torque); }
    static Vec3 GetVelocity(const Rigidbody& r) { return r.velocity(); }
    static void PutVelocity(Rigidbody& r, const Vec3& v) { r.SetVelocity(v); }
    static Vec3 GetAngularVelocity(const Rigidbody& r) { return r.angularVelocity(); }
    static void PutAngularVelocity(Rigidbody& r, const Vec3& v) { r.SetAngularVelocity(v); }
    friend void EngineDescribe(TypeBuilder<Rigidbody>& b);
};

} // namespace engine
