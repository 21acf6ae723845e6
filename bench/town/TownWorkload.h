#pragma once
// The town workload of the side-by-side benchmark: random streams, the block layout and walkable
// samples, exactly as the other engine's benchmark defines them (same draws in the same order), so
// that both build the same town and shoot the same people.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace town {

constexpr uint32_t kSeed = 20240601u;
constexpr int kStreamLayout = 1, kStreamShots = 2, kStreamMicro = 3, kStreamCrowd = 4, kStreamPersonBase = 100;

/// xorshift32 (13, 17, 5), one stream per purpose; 16 outputs are thrown away at the start.
struct Rng {
    uint32_t s;
    Rng(uint32_t seed, uint64_t stream) {
        const uint32_t x = seed ^ uint32_t((stream * 0x9E3779B9ull) & 0xFFFFFFFFull);
        s = x ? x : 0x6D2B79F5u;
        for (int i = 0; i < 16; ++i)
            Next();
    }
    uint32_t Next() {
        uint32_t x = s;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return s = x;
    }
    double Uniform() { return Next() / 4294967296.0; }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    int Index(int n) { return int(Uniform() * n); }
};

constexpr double kHalf = 200, kCell = 20, kMargin = 1, kSampleLimit = 198;
constexpr int kGrid = 20;

/// One building per 20 m cell: centre (cx, h / 2, cz), footprint sx by sz, height h.
struct Building {
    double cx, cz, sx, sz, h;
};

inline std::vector<Building> MakeLayout() {
    Rng r(kSeed, kStreamLayout);
    std::vector<Building> out;
    for (int iz = 0; iz < kGrid; ++iz)
        for (int ix = 0; ix < kGrid; ++ix) {
            const double sx = r.Range(10, 14), sz = r.Range(10, 14), h = r.Range(6, 24);
            out.push_back({-kHalf + kCell * ix + kCell * 0.5, -kHalf + kCell * iz + kCell * 0.5, sx, sz, h});
        }
    return out;
}

inline double LayoutChecksum(const std::vector<Building>& layout) {
    double s = 0;
    for (const Building& b : layout)
        s += b.sx + b.sz + b.h;
    return s;
}

/// Not within 1 m of the footprint of its own cell's building.
inline bool Walkable(const std::vector<Building>& layout, double x, double z) {
    const int ix = int(std::clamp(std::floor((x + kHalf) / kCell), 0.0, double(kGrid - 1)));
    const int iz = int(std::clamp(std::floor((z + kHalf) / kCell), 0.0, double(kGrid - 1)));
    const Building& b = layout[size_t(iz * kGrid + ix)];
    return !(std::abs(x - b.cx) < b.sx * 0.5 + kMargin && std::abs(z - b.cz) < b.sz * 0.5 + kMargin);
}

struct Point {
    float x, z;
};

/// Draws (x, z) around (cx, cz) within r until the point is walkable.
inline Point SampleWalkable(const std::vector<Building>& layout, Rng& r, double cx, double cz, double radius) {
    for (;;) {
        const double x = std::clamp(cx + r.Range(-radius, radius), -kSampleLimit, kSampleLimit);
        const double z = std::clamp(cz + r.Range(-radius, radius), -kSampleLimit, kSampleLimit);
        if (Walkable(layout, x, z)) return {float(x), float(z)};
    }
}

} // namespace town
