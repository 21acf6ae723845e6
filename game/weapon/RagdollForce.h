#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

/// On a corpse template: when the corpse starts, every rigid body in it gets a starting velocity
/// (the body falls the way the shot pushed it).
class RagdollForce : public engine::Component {
    ENGINE_COMPONENT(RagdollForce)
public:
    engine::Vec3 startingVelocity{0, 0, 0}; ///< units/s given to every rigid body of the corpse

protected:
    void Start() override;
};

} // namespace game
