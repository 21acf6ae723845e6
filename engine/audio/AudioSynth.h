#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A small deterministic synthesiser for the game's sound effects: layers of enveloped noise and
/// tones are added into one mono buffer, then turned into a 16-bit clip. The same calls with the
/// same seed give the same samples bit for bit.
///
/// Times are seconds from the start of the buffer, frequencies Hz, amplitudes on the -1..1 scale.
/// Layers that reach past the end are cut there.
class AudioSynth {
public:
    /// Shape of a layer's loudness: rises over `attack`, then falls exponentially with time constant
    /// `decay` (the level is 1/e after `decay` seconds), and is cut at the layer's duration.
    struct Envelope {
        float attack = 0.001f;
        float decay = 0.1f;
    };

    AudioSynth(int sampleRate, float seconds, uint32_t seed);

    int sampleRate() const { return m_rate; }
    float seconds() const { return float(m_buffer.size()) / float(m_rate); }

    /// Noise band-limited to lowHz..highHz (one-pole filters; lowHz 0 keeps the bass, highHz at or
    /// above half the sample rate keeps the treble).
    void AddNoise(float start, float duration, float amplitude, Envelope env, float lowHz, float highHz);
    /// A sine whose frequency glides exponentially from `fromHz` to `toHz` over the layer.
    void AddTone(float start, float duration, float amplitude, Envelope env, float fromHz, float toHz);
    /// Brown (integrated) noise rumble at a steady level: traffic, wind.
    void AddRumble(float start, float duration, float amplitude, float smoothHz);
    /// One-pole low-pass over the whole buffer.
    void LowPass(float hz);
    /// Soft saturation with drive > 0: loud layers compress instead of clipping.
    void Saturate(float drive);
    /// Scales so that the largest sample is `peak` (0..1). A silent buffer stays silent.
    void Normalise(float peak);
    /// Blends the last `seconds` into the start so that the buffer repeats without a click, then drops
    /// them.
    void MakeLoop(float seconds);

    const std::vector<float>& buffer() const { return m_buffer; }
    std::shared_ptr<const AudioClip> ToClip(std::string name, bool loopable = false) const;

private:
    int m_rate;
    std::vector<float> m_buffer;
    uint64_t m_state;

    float NextNoise(); ///< white noise in -1..1
    int Index(float seconds) const;
    static float Gain(const Envelope& env, float t);
};

} // namespace engine
