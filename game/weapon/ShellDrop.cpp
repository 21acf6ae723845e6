/*
 * Gives a casing its landing sound and impact effect, both triggered by collisions. Start picks
 * the audio source, Update keeps its pitch equal to the time scale, and the collision handler
 * plays through it.
 */
#include "game/weapon/ShellDrop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ShellDrop, engine::Component) {
    b.Field("audiosource", &ShellDrop::audiosource, "own audio source");
    b.Field("ParticleHit", &ShellDrop::ParticleHit, "impact effect template");
    b.Field("Sounds", &ShellDrop::Sounds, "landing clips");
    b.Method("OnCollisionEnter", &ShellDrop::OnCollisionEnter);
}

void ShellDrop::Start() {
    auto* own = gameObject().GetComponent<engine::AudioSource>();
    // Without clips the handle is left as it was, so the object's own source is not repitched by
    // Update.
    if (own && !Sounds.empty()) audiosource = own;
}

void ShellDrop::Update() {
    if (audiosource) audiosource->SetPitch(engine::Time::timeScale());
}

void ShellDrop::OnCollisionEnter(const engine::Collision&) {
    if (audiosource && !Sounds.empty())
        audiosource->PlayOneShot(Sounds[size_t(engine::Random::Range(0, int(Sounds.size())))]);
    // Independent of the sound, and run on every collision entered, so a bouncing casing can leave
    // several effects.
    if (ParticleHit) {
        engine::Engine& engine = engine::Engine::Current();
        engine::GameObject* effect =
            engine.Instantiate(*ParticleHit, transform().position(), transform().rotation());
        if (effect) engine.Destroy(effect, 3.0f);
    }
}

} // namespace game
