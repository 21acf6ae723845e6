#pragma once
#include "engine/audio/AudioMixer.h"

#include <memory>

namespace engine {

/// Where the audio service sends its sounds: a device, nowhere, or a test's recorder.
/// All calls come from the game thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// For the log: "SDL_mixer", "null", "recording".
    virtual const char* Name() const = 0;
    /// True when sound reaches a real (or the dummy) audio device.
    virtual bool HasDevice() const = 0;

    /// Starts a clip; 0 when it cannot be played.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    /// New volume, pitch and loop flag for a sounding voice; unknown voices are ignored.
    virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    /// Once per frame with the real seconds the frame lasted. Backends without a device clock move
    /// their voices on by this much; every backend releases finished voices here.
    virtual void Advance(double realSeconds) = 0;
};

} // namespace engine
