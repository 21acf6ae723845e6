#pragma once
#include "engine/core/Component.h"

namespace engine {
class Light;
}

namespace game {

/// The muzzle light: it fades out at Speed intensity units per second.
class MuzzleFlash : public engine::Component {
    ENGINE_COMPONENT(MuzzleFlash)
public:
    float Speed = 1.0f;                      ///< intensity lost per second
    engine::Handle<engine::Light> lightComp; ///< the light on this object, taken at start

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
