#pragma once
#include <cstdint>

namespace engine {

/// The process-wide random source, seedable for repeatable runs.
class Random {
public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float value();
};

} // namespace engine
