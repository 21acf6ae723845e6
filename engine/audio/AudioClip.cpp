/*
 * Holds the samples of a sound and measures them: loudest value, average level and a hash for
 * comparing clips. The measures read every sample on each call, so their cost grows with the
 * clip's length.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
                     bool loopable)
    : m_name(std::move(name)), m_sampleRate(sampleRate > 0 ? sampleRate : 1),
      m_channels(channels == 2 ? 2 : 1), m_samples(std::move(samples)), m_loopable(loopable) {
    // With asserts compiled out, the corrected values above apply; a rate of at least 1 keeps
    // length() from dividing by zero.
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    // A half frame at the end would make the mixer read past the buffer.
    m_samples.resize(m_samples.size() - m_samples.size() % size_t(m_channels));
}

int AudioClip::Peak() const {
    int peak = 0;
    // Widened to int first, as the absolute value of -32768 does not fit in 16 bits.
    for (int16_t s : m_samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

float AudioClip::Rms() const {
    if (m_samples.empty()) return 0.0f;
    double sum = 0;
    for (int16_t s : m_samples)
        sum += double(s) * double(s);
    return float(std::sqrt(sum / double(m_samples.size())) / 32768.0);
}

// The name and the loop flag are left out. Values go in low byte first, so the hash does not
// depend on the machine's byte order.
uint64_t AudioClip::ContentHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    auto mix32 = [&mix](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            mix(uint8_t(v >> (8 * i)));
    };
    mix32(uint32_t(m_sampleRate));
    mix32(uint32_t(m_channels));
    for (int16_t s : m_samples) {
        mix(uint8_t(uint16_t(s) & 0xff));
        mix(uint8_t(uint16_t(s) >> 8));
    }
    return h;
}

} // namespace engine
