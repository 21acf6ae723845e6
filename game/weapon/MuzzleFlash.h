#pragma once
#include "engine/core/Component.h"

namespace engine {
class Light;
}

namespace game {

/// The muzzle light: it fades out at Speed intensity units per second. With the player's "Reduce
/// flashes" option on there is no flash at all: the light is out and the muzzle's sparks (the
/// particle effects on its object) are never shown.
class MuzzleFlash : public engine::Component {
    ENGINE_COMPONENT(MuzzleFlash)
public:
    float Speed = 1.0f;                      ///< intensity lost per second
    engine::Handle<engine::Light> lightComp; ///< the light on this object, taken at start

protected:
    /// Before the frame the flash is made in is drawn: put out when flashes are reduced.
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace game
