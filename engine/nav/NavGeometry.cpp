/*
 * Builds an indexed triangle soup in flat arrays. Every shape ends in AddTriangle, which appends
 * three indices and one area together, so the number of areas is the number of triangles. Quads
 * and boxes store fresh vertices for each face instead of sharing them.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/Log.h"

namespace engine {

int NavGeometry::AddVertex(const Vec3& v) {
    m_vertices.insert(m_vertices.end(), {v.x, v.y, v.z});
    return int(m_vertices.size() / 3 - 1);
}

void NavGeometry::AddTriangle(int a, int b, int c, NavArea area) {
    if (!NavAreaValid(area)) {
        if (!m_badAreaLogged)
            Log::Warning(Str("navigation geometry: area ", area, " is no area number (0 to ", kNavLastArea,
                             "); its ground is not walkable"));
        m_badAreaLogged = true;
        area = kNavNotWalkable;
    }
    m_triangles.insert(m_triangles.end(), {a, b, c});
    m_areas.push_back(area);
}

void NavGeometry::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, NavArea area) {
    const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c), id = AddVertex(d);
    // The quad is split along the a-c diagonal, so four corners that are not in one plane fold
    // there.
    AddTriangle(ia, ib, ic, area);
    AddTriangle(ia, ic, id, area);
}

void NavGeometry::AddRect(float minX, float minZ, float maxX, float maxZ, float y, NavArea area) {
    AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}, area);
}

void NavGeometry::AddBox(const Vec3& min, const Vec3& max, NavArea topArea, float yawDegrees) {
    const Vec3 centre = (min + max) * 0.5f;
    const Quat turn = math::AngleAxis(yawDegrees, math::Up());
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Corner 5 (binary 101) takes max x, min y and max z.
        Vec3 p{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        c[i] = centre + turn * (p - centre);
    }
    // Corner i: bit 0 = +x, bit 1 = +y, bit 2 = +z.
    AddQuad(c[2], c[6], c[7], c[3], topArea);         // top
    AddQuad(c[0], c[1], c[5], c[4], kNavNotWalkable); // bottom
    AddQuad(c[0], c[2], c[3], c[1], kNavNotWalkable); // -z
    AddQuad(c[4], c[5], c[7], c[6], kNavNotWalkable); // +z
    AddQuad(c[0], c[4], c[6], c[2], kNavNotWalkable); // -x
    AddQuad(c[1], c[3], c[7], c[5], kNavNotWalkable); // +x
}

bool NavGeometry::AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                          NavArea area) {
    // Both checks come before the first append, so a refused mesh leaves the arrays untouched.
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertices.size()) return false;
    // Incoming indices count from the mesh's own first vertex. With 8 vertices already stored, its
    // index 2 becomes 10.
    const int base = int(m_vertices.size() / 3);
    for (const Vec3& v : vertices)
        AddVertex(v);
    for (size_t i = 0; i < indices.size(); i += 3)
        AddTriangle(base + int(indices[i]), base + int(indices[i + 1]), base + int(indices[i + 2]), area);
    return true;
}

} // namespace engine
