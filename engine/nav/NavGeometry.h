#pragma once
#include "engine/math/Math.h"
#include "engine/nav/NavArea.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangle soup to bake a navigation mesh from, with the area number of every triangle
/// (NavArea.h). World units are metres, y up. A triangle given a number that is no area number is
/// kept as ground nobody walks on (logged once).
class NavGeometry {
public:
    /// A flat or sloped four-cornered piece of ground, corners in order around its edge.
    /// The winding does not matter: the area says what the ground is.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, NavArea area);
    /// A horizontal rectangle at height y between (minX, minZ) and (maxX, maxZ).
    void AddRect(float minX, float minZ, float maxX, float maxZ, float y, NavArea area);
    /// An axis-aligned box turned by `yawDegrees` about its vertical centre line. Its top is
    /// `topArea`; sides and bottom are never walkable. Buildings use kNavNotWalkable for the top
    /// so that nobody walks on their roofs.
    void AddBox(const Vec3& min, const Vec3& max, NavArea topArea, float yawDegrees = 0);
    /// Triangles by index into `vertices`, all of one area. Indices out of range are refused
    /// (false) and nothing is added.
    bool AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices, NavArea area);

    const std::vector<float>& vertices() const { return m_vertices; } ///< x, y, z per vertex
    const std::vector<int>& triangles() const { return m_triangles; } ///< three indices per triangle
    const std::vector<NavArea>& areas() const { return m_areas; }     ///< one per triangle
    int triangleCount() const { return int(m_areas.size()); }
    bool empty() const { return m_areas.empty(); }

private:
    std::vector<float> m_vertices;
    std::vector<int> m_triangles;
    std::vector<NavArea> m_areas;
    bool m_badAreaLogged = false;

    int AddVertex(const Vec3& v);
    void AddTriangle(int a, int b, int c, NavArea area);
};

} // namespace engine
