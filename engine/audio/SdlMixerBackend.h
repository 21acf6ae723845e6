#pragma once
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

/// Sound on the audio device through SDL_mixer. The device callback renders our own mixer (pitch as
/// a playback rate needs resampling per voice, which SDL_mixer's fixed chunks cannot do mid-sound),
/// so SDL_mixer opens the device, converts the format and drives the callback.
///
/// At most one is open at a time (SDL_mixer has one device).
class SdlMixerBackend : public AudioBackend {
public:
    /// Opens the default device; nullptr with the reason in `error` when there is none or it fails.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "SDL_mixer"; }
    bool HasDevice() const override { return true; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override {
        return m_mixer->Start(clip, settings);
    }
    void Stop(VoiceId voice) override { m_mixer->Stop(voice); }
    void StopAll() override { m_mixer->StopAll(); }
    void Change(VoiceId voice, const VoiceSettings& settings) override { m_mixer->Change(voice, settings); }
    bool IsPlaying(VoiceId voice) const override { return m_mixer->IsPlaying(voice); }
    void SetMasterVolume(float volume) override { m_mixer->SetMasterVolume(volume); }
    float masterVolume() const override { return m_mixer->masterVolume(); }
    /// The device clock moves the voices; this only releases finished ones.
    void Advance(double) override { m_mixer->Collect(); }

    const AudioMixer& mixer() const { return *m_mixer; }

private:
    explicit SdlMixerBackend(std::unique_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {}
    std::unique_ptr<AudioMixer> m_mixer;
};

} // namespace engine
