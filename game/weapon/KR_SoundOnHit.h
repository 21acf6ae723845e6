#pragma once
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

/// The voice of one hit: plays one of its clips once at start, with the pitch following the time
/// scale (never below 0.5) so that bullet time lowers the sound.
class KR_SoundOnHit : public engine::Component {
    ENGINE_COMPONENT(KR_SoundOnHit)
public:
    engine::Handle<engine::AudioSource> audiosource; ///< the object's audio player
    std::vector<std::string> Sounds;                 ///< clip names, one picked at random

    /// Pitch for a time scale: the scale, raised to 0.5 if lower.
    static float PitchFor(float timeScale);

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
