/*
 * Dims a light and thins a particle effect on one object while the option to reduce flashes is on.
 * The option is read each time the object comes on, and the result is either Soften or Restore.
 * Both are guarded by the softened flag, and both work from one copy of the effect's own values,
 * taken at the first softening.
 */
#include "game/level/FlashSoftener.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "game/state/GameOptions.h"

#include <cmath>

namespace game {

ENGINE_DEFINE_COMPONENT(FlashSoftener, engine::Component) {
    b.Field("LightScale", &FlashSoftener::LightScale, "multiplies the light's intensity");
    b.Field("ParticleScale", &FlashSoftener::ParticleScale, "multiplies particle counts and brightness");
    b.Field("softened", &FlashSoftener::softened, "runtime: toned down now");
    b.Method("Soften", &FlashSoftener::Soften);
    b.Method("Restore", &FlashSoftener::Restore);
}

void FlashSoftener::OnEnable() {
    if (GameOptions::On(Option::ReduceFlashes))
        Soften();
    else
        Restore();
}

// The colours are scaled in place, so the early return keeps a second call from darkening them
// again. Values are copied once, before the first change; Restore puts those same values back, so
// later rounds start from them.
void FlashSoftener::Soften() {
    if (softened) return;
    softened = true;
    auto* light = gameObject().GetComponent<engine::Light>();
    auto* effect = gameObject().GetComponent<engine::ParticleEffect>();
    if (!m_kept) {
        m_kept = true;
        if (light) m_original.intensity = light->intensity;
        // Passing the intensity back in keeps the value stored from the light just above, since
        // this assignment replaces the whole struct.
        if (effect) m_original = {m_original.intensity, effect->startColor, effect->endColor, effect->burst,
                                  effect->emissionRate};
    }
    const float lightScale = engine::math::Clamp01(LightScale);
    const float scale = engine::math::Clamp01(ParticleScale);
    if (light) light->intensity = m_original.intensity * lightScale;
    if (!effect) return;
    for (engine::Color* c : {&effect->startColor, &effect->endColor}) {
        c->r *= scale;
        c->g *= scale;
        c->b *= scale;
        // Alpha falls more slowly than brightness: a scale of 0.5 halves the colour but leaves
        // 0.75 of the alpha, and a scale of 0 still leaves half.
        c->a *= 0.5f + 0.5f * scale;
    }
    effect->burst = int(std::lround(float(m_original.burst) * scale));
    effect->emissionRate = m_original.rate * scale;
    // An effect that played when it woke has already thrown its full burst: throw the smaller one.
    if (effect->isPlaying()) {
        effect->Clear();
        effect->Play();
    }
}

void FlashSoftener::Restore() {
    if (!softened) return;
    softened = false;
    if (auto* light = gameObject().GetComponent<engine::Light>()) light->intensity = m_original.intensity;
    if (auto* effect = gameObject().GetComponent<engine::ParticleEffect>()) {
        effect->startColor = m_original.start;
        effect->endColor = m_original.end;
        effect->burst = m_original.burst;
        effect->emissionRate = m_original.rate;
    }
}

} // namespace game
