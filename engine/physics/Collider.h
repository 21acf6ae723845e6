#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsSystem;
namespace detail {
struct ColliderState;
struct Access;
} // namespace detail

/// Base of every collider. A collider is in the physics world while it is enabled and its object is
/// active; it then takes part in ray casts, contacts and character sweeps. It sits on its object's
/// layer (0-31) and follows the object's world pose and lossy scale.
///
/// A collider whose object, or an ancestor, carries an enabled Rigidbody is part of that body's
/// shape (the nearest body up the hierarchy wins) and moves with it; otherwise it is static and
/// moves only when its transform does (a hit zone on an animated bone). Trigger colliders never
/// become part of a body's shape: they follow their transform and report no contacts.
///
/// Shape fields (and the centre) changed at run time take effect at the next physics step, or at
/// once after PhysicsSystem::SyncTransforms().
class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    bool isTrigger = false; ///< reached by ray casts only when the query asks for triggers; no contacts

    Collider();
    ~Collider() override;

    /// The body this collider is part of, nullptr when it is static or not in the world.
    Rigidbody* attachedRigidbody() const;
    /// In the physics world right now.
    bool inWorld() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the shape for the given absolute world scale; nullptr when the shape is degenerate
    /// (it then stays out of the world until its fields change).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) = 0;
    /// Shape centre in the object's local space.
    virtual Vec3 ShapeCenter() const { return Vec3(0); }
    /// The numbers that define the shape; a change rebuilds it.
    virtual std::array<float, 8> ShapeParams() const = 0;
    /// World pose of the shape: by default the centre through the transform and its rotation.
    virtual void WorldShapePose(Vec3& position, Quat& rotation) const;
    /// Absolute scale applied to the shape: by default the transform's lossy scale.
    virtual Vec3 WorldShapeScale() const;
    /// Mesh colliders are static only.
    virtual bool CanJoinBody() const { return true; }

private:
    friend class PhysicsSystem;
    friend struct detail::Access;
    friend class Rigidbody;
    std::unique_ptr<detail::ColliderState> m_state;
};

} // namespace engine
