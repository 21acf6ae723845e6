/*
 * Calls StaticType on the collider base, then on the concrete colliders and Rigidbody, so that one
 * call to RegisterPhysicsTypes reaches every component type included here.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Collider::StaticType();
    BoxCollider::StaticType();
    SphereCollider::StaticType();
    CapsuleCollider::StaticType();
    MeshCollider::StaticType();
    CharacterController::StaticType();
    Rigidbody::StaticType();
}

} // namespace engine
