#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(12345);
    return gen;
}
} // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
}

float Random::value() {
    // 24 random bits give every float in [0, 1] that has an exact spacing of 2^-24, both ends included.
    uint64_t bits = Gen()() >> 40;
    return float(bits) / float((1u << 24) - 1);
}

} // namespace engine
