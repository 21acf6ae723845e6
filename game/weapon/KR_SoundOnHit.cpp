/*
 * Plays one random clip at start and then keeps its pitch tied to the time scale while the object
 * lives. The player and the clips must be set before Start runs, or the component stays silent.
 */
#include "game/weapon/KR_SoundOnHit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game {

ENGINE_DEFINE_COMPONENT(KR_SoundOnHit, engine::Component) {
    b.Field("audiosource", &KR_SoundOnHit::audiosource, "the audio player");
    b.Field("Sounds", &KR_SoundOnHit::Sounds, "clips, one picked at random");
}

float KR_SoundOnHit::PitchFor(float timeScale) {
    // A time scale of 0.2 gives pitch 0.5 and 1 gives 1; there is no upper limit.
    return std::max(timeScale, 0.5f);
}

void KR_SoundOnHit::Start() {
    if (!audiosource || Sounds.empty()) return;
    audiosource->SetPitch(PitchFor(engine::Time::timeScale()));
    audiosource->SetClip(Sounds[size_t(engine::Random::Range(0, int(Sounds.size())))]);
    audiosource->SetLoop(false);
    audiosource->Play();
}

void KR_SoundOnHit::Update() {
    if (!audiosource || Sounds.empty()) return;
    audiosource->SetPitch(PitchFor(engine::Time::timeScale()));
}

} // namespace game
