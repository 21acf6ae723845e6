#pragma once
#include "engine/nav/NavGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// How a navigation mesh is cut from geometry. Lengths in metres, angles in degrees.
struct NavBakeSettings {
    float cellSize = 0.2f;             ///< horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;           ///< vertical voxel size
    float agentRadius = 0.3f;          ///< walls and drops are kept this far away
    float agentHeight = 1.8f;          ///< clearance needed above the ground
    float agentMaxClimb = 0.4f;        ///< steps (kerbs) up to this height are walked over
    float agentMaxSlope = 45.0f;       ///< steeper ground is not walkable
    int tileSize = 128;                ///< cells per tile side; 0 or less: one tile for everything
    float regionMinSize = 4.0f;        ///< cells; smaller islands are dropped (side length of a square)
    float regionMergeSize = 20.0f;     ///< cells; smaller regions are merged into neighbours
    float edgeMaxLength = 12.0f;       ///< longest polygon edge along a wall
    float edgeMaxError = 1.3f;         ///< cells; how far a contour may stray from the voxels
    float detailSampleDistance = 6.0f; ///< cells; 0 for no height detail
    float detailSampleMaxError = 1.0f; ///< cell heights
    /// Drops walkable spans under low obstacles, on ledges and under low ceilings before the mesh is
    /// built. Off keeps every span the geometry gives (some engines' bakes work that way).
    bool filterSpans = true;
    /// Tiles baked at the same time, each on its own thread; 1 bakes on the caller's thread.
    int threads = 1;
};

/// Bakes navigation meshes, tile by tile (on several threads when the settings ask for them); a
/// town takes about a second on one thread, so bake offline and ship the file. A tileSize of 0 or
/// less bakes one tile over everything, without the border tiles need to meet their neighbours.
class NavMeshBaker {
public:
    /// Builds the mesh and writes it to `out` in the file layout of NavMeshFile.h.
    /// False with a reason when the geometry or the settings cannot give a mesh (nothing walkable,
    /// bad settings, too many polygons); `out` is then left empty.
    static bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings, std::vector<uint8_t>& out,
                     std::string& error);
    /// Writes bytes to a file (replacing it). False with a reason on any file error.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
};

} // namespace engine
