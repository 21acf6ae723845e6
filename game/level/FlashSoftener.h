#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

/// Tones down a bright effect (an explosion's fireball and its flash of light, an armed person's
/// muzzle light) when the player has "Reduce flashes" on: the light on its object is dimmed and the
/// particle effect on its object emits fewer, darker and more transparent particles. Put it after
/// the light or particle effect it softens, so that it comes on after them, in the frame the effect
/// appears. It follows the option each time its object comes on, so an effect switched on and off
/// again (a muzzle light) shows the option as it is now, also after a change on the pause panel.
/// With the option off it changes nothing.
class FlashSoftener : public engine::Component {
    ENGINE_COMPONENT(FlashSoftener)
public:
    float LightScale = 0.3f;    ///< multiplies the light's intensity
    float ParticleScale = 0.5f; ///< multiplies the particle counts and the particles' brightness

    bool softened = false; ///< runtime: the effect is toned down now

    /// Tones the effect down now, whatever the option says (no more when it already is).
    void Soften();
    /// Puts the effect back as it was before it was toned down.
    void Restore();

protected:
    void OnEnable() override;

private:
    /// What the effect was before it was first toned down.
    struct Original {
        float intensity = 0;
        engine::Color start, end;
        int burst = 0;
        float rate = 0;
    } m_original;
    bool m_kept = false; ///< m_original holds the effect's own values
};

} // namespace game
