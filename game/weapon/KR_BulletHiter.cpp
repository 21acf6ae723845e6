/*
 * Leaves a decay effect where a bullet struck and offers a hit sound played from a short-lived
 * object. OnHit does not call AddAudio itself, so a zone that wants sound has to call it from its
 * own override.
 */
#include "game/weapon/KR_BulletHiter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_SoundOnHit.h"

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(KR_BulletHiter, engine::Component) {
    b.Field("ParticleHit", &KR_BulletHiter::ParticleHit, "impact effect template");
    b.Field("ParticleFlow", &KR_BulletHiter::ParticleFlow, "trail template carried by the bullet");
    b.Field("ParticleLifeTime", &KR_BulletHiter::ParticleLifeTime, "s the impact effect lives");
    b.Field("ParticleParticleFlowLifeTime", &KR_BulletHiter::ParticleParticleFlowLifeTime,
            "s the trail lives");
    b.Field("RootObject", &KR_BulletHiter::RootObject, "object whose DamageManager is damaged");
    b.Field("DecayFX", &KR_BulletHiter::DecayFX, "effect left at the hit");
    b.Field("DecayDuration", &KR_BulletHiter::DecayDuration, "s the decay effect lives");
    b.Field("Sounds", &KR_BulletHiter::Sounds, "hit sound clips");
}

void KR_BulletHiter::Awake() {
    if (!RootObject) RootObject = &transform().root().gameObject();
}

void KR_BulletHiter::OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) {
    if (!DecayFX) return;
    engine::GameObject* fx = engine::Instantiate(*DecayFX, hit.point, engine::math::Identity());
    // Tilts the effect slightly down from the flight direction: a bullet facing (0, 0, 1) gives
    // (0, -0.2, 1). The length test below keeps a zero vector, which has no direction, out of
    // SetForward.
    const Vec3 facing = bullet.transform().forward() - engine::math::Up() * 0.2f;
    if (engine::math::SqrMagnitude(facing) > 0) fx->transform().SetForward(facing);
    engine::Destroy(fx, DecayDuration);
}

void KR_BulletHiter::AddAudio(const Vec3& point) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* sound = engine.CreateGameObject("SoundHit");
    sound->transform().SetPosition(point);
    auto* source = sound->AddComponent<engine::AudioSource>();
    // KR_SoundOnHit starts the playback once it has chosen clip and pitch, so the source must not
    // start by itself.
    source->m_playOnAwake = false;
    auto* player = sound->AddComponent<KR_SoundOnHit>();
    player->audiosource = source;
    player->Sounds = Sounds;
    engine::Destroy(sound, 3.0f);
}

} // namespace game
