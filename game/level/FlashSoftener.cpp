#include "game/level/FlashSoftener.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "game/state/GameOptions.h"

#include <cmath>

namespace game {

ENGINE_DEFINE_COMPONENT(FlashSoftener, engine::Component) {
    b.Field("LightScale", &FlashSoftener::LightScale, "multiplies the light's intensity");
    b.Field("ParticleScale", &FlashSoftener::ParticleScale, "multiplies particle counts and brightness");
    b.Field("softened", &FlashSoftener::softened, "runtime: toned down");
    b.Method("Soften", &FlashSoftener::Soften);
}

void FlashSoftener::Awake() {
    if (GameOptions::On(Option::ReduceFlashes)) Soften();
}

void FlashSoftener::Soften() {
    if (softened) return;
    softened = true;
    const float lightScale = engine::math::Clamp01(LightScale);
    const float scale = engine::math::Clamp01(ParticleScale);
    if (auto* light = gameObject().GetComponent<engine::Light>()) light->intensity *= lightScale;
    auto* effect = gameObject().GetComponent<engine::ParticleEffect>();
    if (!effect) return;
    for (engine::Color* c : {&effect->startColor, &effect->endColor}) {
        c->r *= scale;
        c->g *= scale;
        c->b *= scale;
        c->a *= 0.5f + 0.5f * scale;
    }
    effect->burst = int(std::lround(float(effect->burst) * scale));
    effect->emissionRate *= scale;
    // An effect that played when it woke has already thrown its full burst: throw the smaller one.
    if (effect->isPlaying()) {
        effect->Clear();
        effect->Play();
    }
}

} // namespace game
