#pragma once
#include "engine/physics/Collider.h"

#include <functional>
#include <vector>

namespace engine {

/// The player's body: an upright capsule moved only by Move, never by the simulation. It is also a
/// collider (rays see it, dynamic bodies bump into it); its capsule ignores the transform's rotation
/// and scale.
///
/// Move sweeps the capsule through the world (collide and slide, a few iterations): it climbs steps
/// up to stepOffset and slopes up to slopeLimit, slides along walls, and stops against slopes
/// steeper than slopeLimit (it never climbs them; the game slides the body down those itself using
/// the reported normal). Triggers and colliders on the controller's own object are passed through.
/// Every contact is reported to `onColliderHit` and as "OnControllerColliderHit" (argument: a
/// ControllerColliderHit) to the components of the object that declare it in their method table.
class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    float slopeLimit = 45.0f;  ///< steepest walkable slope, degrees from horizontal (0-90)
    float stepOffset = 0.3f;   ///< highest step climbed, units (at most height - 2 × radius is used)
    Vec3 center{0};            ///< capsule centre relative to the object's position, units
    float height = 2.0f;       ///< capsule length end to end, units (at least 2 × radius is used)
    float radius = 0.5f;       ///< capsule radius, units
    float skinWidth = 0.02f;   ///< gap kept between the capsule and what it touches, units
    float minMoveDistance = 0; ///< moves shorter than this do nothing, units

    /// Called for every contact of Move, before the method-table delivery.
    std::function<void(const ControllerColliderHit&)> onColliderHit;

    /// Moves by `offset` (world units) and returns the CollisionFlags touched during the move.
    /// A non-finite offset is refused with a log line (no move, flags None).
    int Move(const Vec3& offset);

    /// The last move touched something below.
    bool isGrounded() const { return (m_flags & CollisionBelow) != 0; }
    int collisionFlags() const { return m_flags; }
    /// Distance actually moved in the last Move divided by the frame (or physics step) length.
    Vec3 velocity() const { return m_velocity; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    Vec3 ShapeCenter() const override { return center; }
    void WorldShapePose(Vec3& position, Quat& rotation) const override;
    Vec3 WorldShapeScale() const override { return Vec3(1); }
    std::array<float, 8> ShapeParams() const override {
        return {radius, height, center.x, center.y, center.z, 0, 0, 0};
    }
    bool CanJoinBody() const override { return false; }

private:
    /// Reports the move's contacts, stopping once a handler has destroyed this controller.
    void DeliverHits(const std::vector<ControllerColliderHit>& hits);

    int m_flags = CollisionNone;
    Vec3 m_velocity{0};
};

} // namespace engine
