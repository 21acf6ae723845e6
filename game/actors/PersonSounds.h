#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class AudioSource;
} // namespace engine

namespace game {

class PedistrinSystem;

/// A person's own sounds: a footstep every stride length he covers on his agent, and one cry of
/// panic when he first breaks into a run (the alarm, a spawner). Quiet once he is dead.
class PersonSounds : public engine::Component {
    ENGINE_COMPONENT(PersonSounds)
public:
    engine::Handle<PedistrinSystem> Person;     ///< whose walking and running is heard
    engine::Handle<engine::AudioSource> Source; ///< a spatial source on the person
    std::string StepClip = "Footstep";          ///< one step
    std::string PanicClip = "Panic";            ///< the cry
    float StepLength = 0.6f;                    ///< metres between two footsteps

    // --- runtime ---
    float travelled = 0;   ///< metres since the last footstep
    bool panicked = false; ///< the cry has been heard
    int steps = 0;         ///< footsteps played

protected:
    void Update() override;
};

} // namespace game
