#pragma once
#include "engine/math/Math.h"
#include "engine/nav/NavArea.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

enum class NavPathStatus;

/// Where a query met the mesh.
struct NavMeshHit {
    Vec3 position{0};   ///< nearest point on the mesh
    float distance = 0; ///< metres from the point asked about
    NavArea area = kNavNotWalkable; ///< area number of the polygon met
    uint64_t polygon = 0; ///< polygon reference, for the navigation system
};

/// A loaded navigation mesh and a query object over it. Owns the file bytes the tiles live in.
/// Not copyable; queries are for the main thread.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Reads a baked file. Returns nullptr with a reason in `error` when the file is missing,
    /// truncated, damaged, of another format version or otherwise unusable; never crashes on
    /// bad bytes.
    static std::unique_ptr<NavMesh> LoadFile(const std::string& path, std::string& error);
    static std::unique_ptr<NavMesh> LoadMemory(std::vector<uint8_t> bytes, std::string& error);

    /// The nearest point of the mesh, among polygons of the areas in `areaMask`, inside a box of
    /// half size `halfExtents` around `point`. False when there is none.
    bool FindNearest(const Vec3& point, const Vec3& halfExtents, uint16_t areaMask, NavMeshHit& hit) const;
    /// Nearest point within `maxDistance` metres (straight-line). False when there is none.
    bool SamplePosition(const Vec3& point, float maxDistance, uint16_t areaMask, NavMeshHit& hit) const;

    /// The corners of the shortest way over the mesh from `from` to `to`, both ends first moved to
    /// their nearest mesh point within `halfExtents` (among polygons of `areaMask`): the first
    /// corner is the start, the last the end (or, for a Partial path, the reachable point nearest
    /// to it). Invalid, with no corners, when either end has no mesh point near it. The way is the
    /// cheapest one under `costs` (the shortest when every area costs 1).
    NavPathStatus CalculatePath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, uint16_t areaMask,
                                std::vector<Vec3>& corners, const NavAreaCosts& costs = NavAreaCosts()) const;

    /// The height-detail triangles of every polygon, three corners each (for drawing and checks).
    std::vector<Vec3> Triangles() const;
    /// Vertices of the height detail as the bake built them (corners shared by a polygon and its
    /// detail counted once per polygon).
    int DetailVertexCount() const;

    int tileCount() const { return m_tileCount; }
    int polygonCount() const { return m_polyCount; }
    float agentRadius() const { return m_agentRadius; }
    float agentHeight() const { return m_agentHeight; }

    dtNavMesh* detour() const { return m_mesh; }
    dtNavMeshQuery* query() const { return m_query; }

private:
    NavMesh() = default;
    std::vector<uint8_t> m_bytes; ///< tile data lives here; Detour writes its links into it
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    int m_tileCount = 0;
    int m_polyCount = 0;
    float m_agentRadius = 0, m_agentHeight = 0;
};

} // namespace engine
