#pragma once
#include "engine/core/Component.h"

namespace game {

/// Tones down a bright effect (an explosion's fireball and its flash of light) when the player has
/// "Reduce flashes" on: the light on its object is dimmed and the particle effect on its object
/// emits fewer, darker and more transparent particles. Put it after the light or particle effect it
/// softens, so that it wakes after them, in the frame the effect appears. With the option off it
/// changes nothing.
class FlashSoftener : public engine::Component {
    ENGINE_COMPONENT(FlashSoftener)
public:
    float LightScale = 0.3f;    ///< multiplies the light's intensity
    float ParticleScale = 0.5f; ///< multiplies the particle counts and the particles' brightness

    bool softened = false; ///< runtime: the effect has been toned down (once)

    /// Tones the effect down now, whatever the option says (once).
    void Soften();

protected:
    void Awake() override;
};

} // namespace game
