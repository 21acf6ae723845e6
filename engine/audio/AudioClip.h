#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A named, immutable piece of 16-bit PCM sound: mono or interleaved stereo at its own sample rate.
/// Clips are shared (std::shared_ptr<const AudioClip>) between the library and the voices playing them,
/// so a clip outlives its library entry while it still sounds.
class AudioClip {
public:
    /// `sampleRate` > 0 and `channels` 1 or 2 are required; samples that do not fill a last whole
    /// frame are dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
              bool loopable = false);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    /// Sample frames (one sample per channel each).
    int frames() const { return int(m_samples.size()) / m_channels; }
    /// Seconds at pitch 1.
    float length() const { return float(frames()) / float(m_sampleRate); }
    /// Made to repeat without a seam (ambient beds).
    bool loopable() const { return m_loopable; }
    const std::vector<int16_t>& samples() const { return m_samples; }

    /// Largest absolute sample value (0..32768).
    int Peak() const;
    /// Root mean square of the samples on the 0..1 scale.
    float Rms() const;
    /// FNV-1a over the format and the samples: equal clips give equal hashes.
    uint64_t ContentHash() const;

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::vector<int16_t> m_samples;
    bool m_loopable;
};

} // namespace engine
