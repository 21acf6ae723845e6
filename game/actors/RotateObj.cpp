/*
 * Turns an object a little each frame by its three rates times the frame time, so the pace does
 * not depend on the frame rate: 90 degrees/s over 0.02 s gives 1.8 degrees.
 */
#include "game/actors/RotateObj.h"

#include "engine/core/Time.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RotateObj, engine::Component) {
    b.Field("rotationSpeedX", &RotateObj::rotationSpeedX, "degrees/s about the own x axis");
    b.Field("rotationSpeedY", &RotateObj::rotationSpeedY, "degrees/s about the own y axis");
    b.Field("rotationSpeedZ", &RotateObj::rotationSpeedZ, "degrees/s about the own z axis");
}

void RotateObj::Update() {
    const float dt = engine::Time::deltaTime();
    transform().Rotate(engine::Vec3(rotationSpeedX, rotationSpeedY, rotationSpeedZ) * dt,
                       engine::Space::Self);
}

} // namespace game
