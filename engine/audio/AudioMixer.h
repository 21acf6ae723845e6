#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

/// Names one playing sound. 0 is never a voice.
using VoiceId = uint32_t;

/// What a voice is told when it starts and on every later change.
struct VoiceSettings {
    float volume = 1.0f; ///< gain 0..1 before the master volume
    float pitch = 1.0f;  ///< playback rate, 0..kMaxPitch; 0 holds the voice where it is
    bool loop = false;   ///< start over at the end instead of finishing
};

/// A voice as the mixer sees it now.
struct VoiceState {
    VoiceSettings settings;
    double position = 0; ///< seconds into the clip at pitch 1
    bool finished = false;
};

/// Our software mixer: any number of clips at any sample rate, each with its own volume and pitch,
/// mixed into interleaved 16-bit frames at the output rate. Pitch is a playback rate (resampled
/// with linear interpolation), so a voice at pitch 0.5 lasts twice as long and sounds an octave lower,
/// and a pitch change takes effect mid-sound.
///
/// Thread-safe: the device thread calls Render while the game thread starts, stops and changes
/// voices. Finished voices keep their clip until Collect (called on the game thread), so no clip
/// memory is released on the device thread.
class AudioMixer {
public:
    static constexpr float kMaxPitch = 4.0f;
    static constexpr int kMaxVoices = 64;

    /// `outputRate` > 0 frames per second, `outputChannels` 1 or 2.
    AudioMixer(int outputRate, int outputChannels);

    int outputRate() const { return m_rate; }
    int outputChannels() const { return m_channels; }

    /// Starts a voice; 0 for a null clip. When kMaxVoices are sounding the oldest non-looping voice
    /// makes room; with only looping voices the new one is refused (0).
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void StopAll();
    /// Out-of-range values are clamped (volume 0..1, pitch 0..kMaxPitch, NaN to 0).
    void Change(VoiceId voice, const VoiceSettings& settings);
    /// Started and not yet at its end (a held voice at pitch 0 counts as playing).
    bool IsPlaying(VoiceId voice) const;
    std::optional<VoiceState> State(VoiceId voice) const;
    /// Voices still sounding.
    int playingCount() const;

    /// 0..1, applied to the mix. Out-of-range values are clamped.
    void SetMasterVolume(float volume);
    float masterVolume() const;

    /// Overwrites `frames` output frames at `out` with the mix and moves every voice on.
    void Render(int16_t* out, int frames);
    /// Moves every voice on by `seconds` of output time without producing sound (no device).
    void Advance(double seconds);
    /// Drops finished voices and their clips. Game thread only.
    void Collect();

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0; ///< in clip frames
        uint64_t startOrder = 0;
        bool finished = false;
    };

    int m_rate;
    int m_channels;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<float> m_accumulator; ///< reused by Render
    float m_master = 1.0f;
    VoiceId m_nextId = 1;
    uint64_t m_startCounter = 0;

    Voice* FindLocked(VoiceId voice);
    const Voice* FindLocked(VoiceId voice) const;
    void MixVoiceLocked(Voice& v, float* acc, int frames);
    void MoveOnLocked(Voice& v, double clipFrames);
};

} // namespace engine
