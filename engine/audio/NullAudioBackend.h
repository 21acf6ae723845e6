#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays into silence: voices start, run for their length at their pitch on the frame clock and end,
/// so the game behaves the same with no audio device (headless runs, machines without sound).
class NullAudioBackend : public AudioBackend {
public:
    NullAudioBackend() : m_mixer(44100, 2) {}

    const char* Name() const override { return "null"; }
    bool HasDevice() const override { return false; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override {
        return m_mixer.Start(clip, settings);
    }
    void Stop(VoiceId voice) override { m_mixer.Stop(voice); }
    void StopAll() override { m_mixer.StopAll(); }
    void Change(VoiceId voice, const VoiceSettings& settings) override { m_mixer.Change(voice, settings); }
    bool IsPlaying(VoiceId voice) const override { return m_mixer.IsPlaying(voice); }
    void SetMasterVolume(float volume) override { m_mixer.SetMasterVolume(volume); }
    float masterVolume() const override { return m_mixer.masterVolume(); }
    void Advance(double realSeconds) override {
        m_mixer.Advance(realSeconds);
        m_mixer.Collect();
        m_clock += realSeconds > 0 ? realSeconds : 0;
    }

    /// Real seconds this backend has been advanced by.
    double clock() const { return m_clock; }
    const AudioMixer& mixer() const { return m_mixer; }

protected:
    AudioMixer m_mixer;
    double m_clock = 0;
};

} // namespace engine
