#pragma once
#include "engine/core/Component.h"

namespace game {

/// Spins its object about its own axes at a constant rate (the cars' wheels). A halting car
/// disables it, which stops the wheels where they are.
class RotateObj : public engine::Component {
    ENGINE_COMPONENT(RotateObj)
public:
    float rotationSpeedX = 90; ///< degrees/s about the object's own x axis
    float rotationSpeedY = 0;  ///< degrees/s about its own y axis
    float rotationSpeedZ = 0;  ///< degrees/s about its own z axis

protected:
    void Update() override;
};

} // namespace game
