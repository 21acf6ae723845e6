/*
 * Gives the rigid bodies found through its object one common velocity, a single time, when the
 * component starts; nothing is applied afterwards.
 */
#include "game/weapon/RagdollForce.h"

#include "engine/physics/Rigidbody.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RagdollForce, engine::Component) {
    b.Field("startingVelocity", &RagdollForce::startingVelocity, "units/s for every body of the corpse");
}

void RagdollForce::Start() {
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>())
        body->SetVelocity(startingVelocity);
}

} // namespace game
