/*
 * Keeps one master volume for the process and reports listeners to the audio service as they are
 * switched on and off. Without a current engine the volume is still stored and the listener calls
 * do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float g_masterVolume = 1.0f;

AudioSystem* CurrentAudio() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}
} // namespace

ENGINE_DEFINE_COMPONENT(AudioListener, Component) {}

float AudioListener::volume() {
    return g_masterVolume;
}

bool AudioListener::StoreVolume(float volume) {
    // std::clamp would let NaN through, so it is caught first; positive infinity passes and is
    // clamped to 1.
    if (std::isnan(volume)) {
        Log::Warning("audio: refused a master volume that is not a number");
        return false;
    }
    g_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

void AudioListener::SetVolume(float volume) {
    if (!StoreVolume(volume)) return;
    if (AudioSystem* audio = CurrentAudio()) audio->PushMasterVolume();
}

void AudioListener::OnEnable() {
    if (AudioSystem* audio = CurrentAudio()) audio->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = CurrentAudio()) audio->RemoveListener(*this);
}

} // namespace engine
