#pragma once
#include "engine/core/GameObject.h"

namespace engine {

/// The ears of the scene, usually on a camera. Only an enabled listener on an active object hears;
/// with several, the one enabled last counts (the action camera switches the others off and its own
/// on). Spatial sounds fade with their distance to it.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    /// The master volume, 0..1, process-wide like the device's. Out-of-range values are clamped and NaN
    /// is logged and refused; the current engine's audio service applies it at once.
    static float volume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    /// Stores a checked volume; false when refused.
    static bool StoreVolume(float volume);
};

} // namespace engine
