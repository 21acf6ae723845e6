#pragma once
// Records that the physics service hands to game code: ray hits, collision and controller contacts,
// the controller's collision flags and the ways a force can be applied.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class CharacterController;

/// Layer masks: bit n selects layer n.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask(0);
/// The mask most game casts use: every layer but 2 (the layer nothing hits by default).
constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask(1) << 2);

/// One ray hit. The pointers stay valid until the end of the frame (removals happen there); keep
/// a Handle when the hit must be remembered longer.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr; ///< the collider's object
    Rigidbody* rigidbody = nullptr;   ///< the body the collider belongs to, if any
    Vec3 point{0};                    ///< world position of the hit
    Vec3 normal{0};                   ///< unit surface normal at the hit, pointing back toward the ray
    float distance = 0;               ///< from the ray's origin to the point, world units
};

/// What a collision-enter call receives: the other side of a new contact.
struct Collision {
    static constexpr const char* kRecordName = "Collision";
    Handle<Collider> collider;     ///< the other collider
    Handle<GameObject> gameObject; ///< the other collider's object
    Handle<Rigidbody> rigidbody;   ///< the other collider's body, empty when it has none
    Vec3 point{0};                 ///< first contact point, world space
    Vec3 normal{0};                ///< unit contact normal, pointing from the other side to this one
    Vec3 relativeVelocity{0};      ///< this side's velocity minus the other's at the point, units/s

    template <class B> static void Describe(B& b) {
        b.Field("collider", &Collision::collider)
            .Field("gameObject", &Collision::gameObject)
            .Field("rigidbody", &Collision::rigidbody)
            .Field("point", &Collision::point)
            .Field("normal", &Collision::normal)
            .Field("relativeVelocity", &Collision::relativeVelocity);
    }
};

/// One contact of a character controller's move.
struct ControllerColliderHit {
    static constexpr const char* kRecordName = "ControllerColliderHit";
    Handle<CharacterController> controller; ///< the controller that moved
    Handle<Collider> collider;              ///< what it touched
    Handle<GameObject> gameObject;          ///< the touched collider's object
    Vec3 point{0};                          ///< contact point, world space
    Vec3 normal{0};                         ///< unit surface normal at the contact
    Vec3 moveDirection{0};                  ///< unit direction of the whole requested move
    float moveLength = 0; ///< distance the controller had travelled in this move at the contact

    template <class B> static void Describe(B& b) {
        b.Field("controller", &ControllerColliderHit::controller)
            .Field("collider", &ControllerColliderHit::collider)
            .Field("gameObject", &ControllerColliderHit::gameObject)
            .Field("point", &ControllerColliderHit::point)
            .Field("normal", &ControllerColliderHit::normal)
            .Field("moveDirection", &ControllerColliderHit::moveDirection)
            .Field("moveLength", &ControllerColliderHit::moveLength);
    }
};

/// Sides of a character controller that touched something during its last move (bit flags).
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

/// How AddForce / AddTorque interpret their vector.
enum class ForceMode {
    Force,          ///< mass-dependent, spread over the next physics step (units: newtons)
    Impulse,        ///< mass-dependent, applied at once (momentum)
    VelocityChange, ///< mass-independent, applied at once (units/s)
    Acceleration,   ///< mass-independent, spread over the next physics step (units/s²)
};
std::span<const EnumEntry> EnumEntries(ForceMode*);

} // namespace engine
