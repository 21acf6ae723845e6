#pragma once
// The art's own random numbers: a seed always gives the same stream, whatever else the game has
// drawn from the engine's generator.
#include <cstdint>

namespace engine::art {

class ArtRandom {
public:
    explicit ArtRandom(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// 0 .. count - 1; 0 for a count below 1.
    int Index(int count) { return count < 1 ? 0 : int(Next() % uint64_t(count)); }
    /// lo .. hi.
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1ull << 24); }

private:
    uint64_t m_state;
};

} // namespace engine::art
