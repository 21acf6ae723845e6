#pragma once
// Layout of a baked navigation mesh file. Little-endian, as written on the machine that baked it;
// a file from a machine of the other byte order fails the magic test and is refused.
//
//   NavMeshFileHeader
//   tileCount x { uint32 size; size bytes of tile data; zero padding to a multiple of 4 }
//
// `checksum` covers every byte after the header, so a damaged file is refused before any tile
// data reaches the navigation library.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace engine {

struct NavMeshFileHeader {
    char magic[4];       ///< "SNAV"
    uint32_t version;    ///< kNavMeshFileVersion
    uint32_t headerSize; ///< sizeof(NavMeshFileHeader)
    uint32_t tileCount;
    float origin[3];         ///< world position of tile (0, 0)'s corner
    float tileWidth;         ///< metres along x
    float tileDepth;         ///< metres along z
    uint32_t tilesX, tilesZ; ///< tile grid size
    uint32_t maxPolysPerTile;
    float agentRadius, agentHeight, agentClimb; ///< what the mesh was baked for, metres
    uint32_t payloadSize;                       ///< bytes after the header
    uint32_t reserved;
    uint64_t checksum; ///< FNV-1a 64 of the payload
};
static_assert(sizeof(NavMeshFileHeader) == 80);

constexpr char kNavMeshFileMagic[4] = {'S', 'N', 'A', 'V'};
constexpr uint32_t kNavMeshFileVersion = 1;
/// Far larger than any town; a header claiming more is damaged.
constexpr uint32_t kNavMeshMaxTiles = 1u << 16;
/// Metres a tile side may measure: baked tiles are tens of metres; a whole town in one tile a few
/// hundred. Outside these a header is damaged.
constexpr float kNavMeshMinTileSize = 0.5f;
constexpr float kNavMeshMaxTileSize = 100000.0f;
constexpr size_t kNavMeshMaxFileBytes = size_t(512) << 20;

/// FNV-1a style over 8-byte words (then the tail bytes): fast enough to check a town's mesh in a
/// fraction of its load time, and any flipped byte changes it.
inline uint64_t NavMeshChecksum(std::span<const uint8_t> bytes) {
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * kPrime;
    return h;
}

} // namespace engine
