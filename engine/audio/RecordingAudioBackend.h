#pragma once
#include "engine/audio/NullAudioBackend.h"

#include <string>
#include <vector>

namespace engine {

/// A silent backend that remembers what it was asked to do, for tests and the scenario runner.
class RecordingAudioBackend : public NullAudioBackend {
public:
    struct PlayRecord {
        std::string clip; ///< clip name
        float volume = 0; ///< gain the voice started with (after distance and listener, before master)
        float pitch = 0;  ///< playback rate it started with
        bool loop = false;
        double time = 0;   ///< backend clock (real seconds) when it started
        VoiceId voice = 0; ///< 0 when the mixer refused it
    };

    const char* Name() const override { return "recording"; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void SetMasterVolume(float volume) override;
    void Stop(VoiceId voice) override;

    const std::vector<PlayRecord>& plays() const { return m_plays; }
    /// Every master volume the backend was given, in order.
    const std::vector<float>& masterVolumes() const { return m_masterVolumes; }
    int stopCount() const { return m_stops; }
    /// Current settings of a sounding voice (what a device would be using now).
    std::optional<VoiceState> Voice(VoiceId voice) const { return m_mixer.State(voice); }
    /// Plays of one clip.
    int CountPlays(const std::string& clip) const;
    void Clear();

private:
    std::vector<PlayRecord> m_plays;
    std::vector<float> m_masterVolumes;
    int m_stops = 0;
};

} // namespace engine
