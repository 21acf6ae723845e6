#pragma once
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
struct Collision;
} // namespace engine

namespace game {

/// The spent casing: it rattles when it lands (one clip of Sounds picked at random, pitched with
/// the time scale) and may leave an impact effect.
class ShellDrop : public engine::Component {
    ENGINE_COMPONENT(ShellDrop)
public:
    engine::Handle<engine::AudioSource>
        audiosource; ///< own audio source, adopted at start when Sounds is not empty
    engine::Handle<engine::GameObject> ParticleHit; ///< impact-effect template, removed after 3 s
    std::vector<std::string> Sounds;                ///< landing clips

    void OnCollisionEnter(const engine::Collision& collision);

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
