/*
 * Fades the light on its object by a steady amount of frame time until it is out. Start looks the
 * light up once and Update does nothing without it; with reduced flashes, Awake has already zeroed
 * it, leaving nothing to fade.
 */
#include "game/weapon/MuzzleFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "game/state/GameOptions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MuzzleFlash, engine::Component) {
    b.Field("Speed", &MuzzleFlash::Speed, "intensity lost per second");
    b.Field("lightComp", &MuzzleFlash::lightComp, "runtime: the light");
}

void MuzzleFlash::Awake() {
    if (!GameOptions::On(Option::ReduceFlashes)) return;
    if (auto* light = gameObject().GetComponent<engine::Light>()) {
        light->intensity = 0;
        light->SetEnabled(false);
    }
    // Switched off before they wake and emit, so not one spark is drawn.
    for (engine::ParticleEffect* sparks : gameObject().GetComponentsInChildren<engine::ParticleEffect>(true))
        sparks->SetEnabled(false);
}

void MuzzleFlash::Start() {
    lightComp = gameObject().GetComponent<engine::Light>();
}

void MuzzleFlash::Update() {
    engine::Light* light = lightComp.Get();
    if (!light) return;
    // At Speed 1 an intensity of 2 lasts about 2 s. The last step may dip below zero, which the
    // next frame resets to 0.
    if (light->intensity > 0)
        light->intensity -= Speed * engine::Time::deltaTime();
    else
        light->intensity = 0;
}

} // namespace game
