/*
 * Builds a mono sound in a float buffer and converts it to a 16-bit clip. The Add methods turn
 * seconds into sample indices and sum their layer onto what is there, while LowPass, Saturate,
 * Normalise and MakeLoop rework the whole buffer, so the order of calls shapes the result. Noise
 * layers draw from one shared generator state, so adding or lengthening one changes the noise of
 * those after it.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Coefficient of a one-pole low-pass at `hz`.
float PoleCoefficient(float hz, int rate) {
    // With 0 a filter never moves from its starting level of 0. Higher frequencies bring the
    // coefficient towards 1, where the output follows the input exactly.
    if (hz <= 0) return 0.0f;
    return 1.0f - std::exp(-kTwoPi * hz / float(rate));
}
} // namespace

// The constant keeps seed 0 from giving an all-zero state, which xorshift could never leave.
AudioSynth::AudioSynth(int sampleRate, float seconds, uint32_t seed)
    : m_rate(sampleRate > 0 ? sampleRate : 22050),
      m_buffer(size_t(std::max(0.0f, seconds) * float(sampleRate > 0 ? sampleRate : 22050)), 0.0f),
      m_state(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xD1B54A32D192ED03ull)) {}

float AudioSynth::NextNoise() {
    // xorshift64*: fast, and ours, so every platform makes the same noise.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const uint64_t r = m_state * 2685821657736338717ull;
    // The top 24 bits give 0..2^24-1, so the result runs from -1 to just below 1; 2^23 gives
    // exactly 0.
    return float(double(r >> 40) / double(1ull << 23) - 1.0);
}

int AudioSynth::Index(float seconds) const {
    // The buffer size itself is a valid result because callers use it as an exclusive end. In a
    // one-second buffer at 22050 Hz, 0.5 gives 11025 and 1.5 gives 22050.
    return std::clamp(int(std::lround(double(seconds) * m_rate)), 0, int(m_buffer.size()));
}

float AudioSynth::Gain(const Envelope& env, float t) {
    if (env.attack > 0 && t < env.attack) return t / env.attack;
    // Decay counts from the end of the attack, so the two parts meet at 1. With attack 0.01 and
    // decay 0.1, t = 0.005 gives 0.5 and t = 0.11 gives about 0.37. A decay of 0 or less holds the
    // level at 1.
    const float after = t - std::max(0.0f, env.attack);
    return env.decay > 0 ? std::exp(-after / env.decay) : 1.0f;
}

void AudioSynth::AddNoise(float start, float duration, float amplitude, Envelope env, float lowHz,
                          float highHz) {
    const int begin = Index(start), end = Index(start + duration);
    const bool keepTreble = highHz >= 0.5f * float(m_rate);
    const float lp = keepTreble ? 1.0f : PoleCoefficient(highHz, m_rate);
    const float hp = PoleCoefficient(lowHz, m_rate);
    float low = 0, bass = 0;
    for (int i = begin; i < end; ++i) {
        const float white = NextNoise();
        low += lp * (white - low);
        bass += hp * (low - bass);
        // Taking the slower filter's output away from the faster one's leaves the band between
        // them.
        const float band = lowHz > 0 ? low - bass : low;
        m_buffer[size_t(i)] += amplitude * Gain(env, float(i - begin) / float(m_rate)) * band;
    }
}

void AudioSynth::AddTone(float start, float duration, float amplitude, Envelope env, float fromHz,
                         float toHz) {
    const int begin = Index(start), end = Index(start + duration);
    // The logarithm needs positive frequencies, and an empty layer would make span 0.
    if (end <= begin || fromHz <= 0 || toHz <= 0) return;
    const float span = float(end - begin) / float(m_rate);
    const float ratio = std::log(toHz / fromHz);
    double phase = 0;
    for (int i = begin; i < end; ++i) {
        const float t = float(i - begin) / float(m_rate);
        // Equal times give equal ratios: from 400 to 100 Hz, the halfway point is 200.
        const float hz = fromHz * std::exp(ratio * std::min(1.0f, t / span));
        // Phase is summed in cycles, so the wave stays continuous while the frequency glides;
        // wrapping it to 0..1 keeps precision in long tones.
        phase += double(hz) / m_rate;
        phase -= std::floor(phase);
        m_buffer[size_t(i)] += amplitude * Gain(env, t) * std::sin(kTwoPi * float(phase));
    }
}

void AudioSynth::AddRumble(float start, float duration, float amplitude, float smoothHz) {
    const int begin = Index(start), end = Index(start + duration);
    const float a = PoleCoefficient(smoothHz, m_rate);
    float level = 0, drift = 0;
    // The low-pass of white noise, with its slow drift removed so it never wanders off centre.
    const float leak = PoleCoefficient(smoothHz * 0.05f, m_rate);
    // The layer is held apart because its peak must be known before it can be scaled to
    // `amplitude`.
    std::vector<float> layer(size_t(std::max(0, end - begin)));
    // Starts above 0 so that a silent layer does not divide by zero.
    float peak = 1e-6f;
    for (int i = begin; i < end; ++i) {
        level += a * (NextNoise() - level);
        drift += leak * (level - drift);
        layer[size_t(i - begin)] = level - drift;
        peak = std::max(peak, std::fabs(level - drift));
    }
    for (size_t i = 0; i < layer.size(); ++i)
        m_buffer[size_t(begin) + i] += amplitude * layer[i] / peak;
}

void AudioSynth::LowPass(float hz) {
    const float a = PoleCoefficient(hz, m_rate);
    float y = 0;
    for (float& s : m_buffer) {
        y += a * (s - y);
        s = y;
    }
}

void AudioSynth::Saturate(float drive) {
    if (drive <= 0) return;
    // Makes full scale map to full scale: at drive 2 a sample of 1 stays 1, while 0.5 rises to
    // about 0.79.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : m_buffer)
        s = std::tanh(s * drive) * norm;
}

void AudioSynth::Normalise(float peak) {
    float largest = 0;
    for (float s : m_buffer)
        largest = std::max(largest, std::fabs(s));
    if (largest <= 0) return;
    const float k = std::clamp(peak, 0.0f, 1.0f) / largest;
    for (float& s : m_buffer)
        s *= k;
}

void AudioSynth::MakeLoop(float seconds) {
    // At most half the buffer, so the head being written never overlaps the tail being read.
    const int overlap = std::min(Index(seconds), int(m_buffer.size()) / 2);
    if (overlap <= 0) return;
    const size_t tail = m_buffer.size() - size_t(overlap);
    // Equal-power cross-fade: the tail fades out over the head's fade in.
    for (int i = 0; i < overlap; ++i) {
        const float t = (float(i) + 0.5f) / float(overlap);
        const float in = std::sin(0.5f * std::numbers::pi_v<float> * t);
        const float out = std::cos(0.5f * std::numbers::pi_v<float> * t);
        // The new first sample is almost entirely the one at `tail`, which used to follow the last
        // sample kept, so the wrap-around is smooth.
        m_buffer[size_t(i)] = m_buffer[size_t(i)] * in + m_buffer[tail + size_t(i)] * out;
    }
    m_buffer.resize(tail);
}

std::shared_ptr<const AudioClip> AudioSynth::ToClip(std::string name, bool loopable) const {
    std::vector<int16_t> pcm(m_buffer.size());
    // Clamping comes first, since larger values would not fit in 16 bits.
    for (size_t i = 0; i < m_buffer.size(); ++i)
        pcm[i] = int16_t(std::lrint(std::clamp(m_buffer[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<const AudioClip>(std::move(name), m_rate, 1, std::move(pcm), loopable);
}

} // namespace engine
