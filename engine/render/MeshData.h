#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangles of one mesh on the CPU, in the object's local units.
///
/// Winding: a triangle (a, b, c) faces the side where Cross(b - a, c - a) points (clockwise as seen
/// from its front in our left-handed world); back faces are culled. FixWinding() enforces this from
/// the vertex normals for generators that do not want to think about it.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; ///< one per position, unit length
    std::vector<Vec2> uvs;     ///< one per position; empty means all (0, 0)
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    /// Positions, normals and uvs agree in count and every index is in range.
    bool IsValid() const;
    /// Swaps any triangle whose face normal disagrees with the average of its vertex normals.
    void FixWinding();
    /// Appends another mesh moved by `transform`.
    void Append(const MeshData& other, const Mat4& transform);
    /// Adds one quad with corners c ± r ± u facing `normal`, uv 0..uvScale.
    void AddQuad(const Vec3& centre, const Vec3& halfRight, const Vec3& halfUp, const Vec3& normal,
                 Vec2 uvScale = Vec2(1));
    void Bounds(Vec3& min, Vec3& max) const;
};

} // namespace engine
